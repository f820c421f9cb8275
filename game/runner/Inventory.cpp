// The balance and the run's reward: saturating arithmetic, the income factor, the result
// screen's copy of the reward and the money panel.
#include "game/runner/Inventory.h"

#include "game/data/PlayerSaveData.h"
#include "game/data/SaveManager.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerGun.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMoneyPanel.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace Tallowgate {

namespace {
// Money is reckoned in 64 bits and kept to what a balance can hold: never below nothing,
// never past the largest 32-bit amount.
int ClampedMoney(std::int64_t amount)
{
    return static_cast<int>(std::clamp<std::int64_t>(amount, 0, Inventory::k_MaxMoney));
}

// The whole factor a pickup is multiplied by: halves go to the even neighbour, and the factor
// is held within 0 to 2^31 so that a pickup never takes money away and its product with any
// 32-bit amount stays within 64 bits.
std::int64_t IncomeFactor(float income)
{
    constexpr double k_Limit = 2147483648.0;
    const double rounded = std::nearbyint(static_cast<double>(income));
    return std::isnan(rounded) ? 0 : static_cast<std::int64_t>(std::clamp(rounded, 0.0, k_Limit));
}
}  // namespace

void Inventory::AwakeInstance()
{
    if (!Record()) {
        spdlog::error("Inventory: no save store; the balance reads as 0 and is not kept");
    }
}

PlayerSaveData* Inventory::Record() const
{
    SaveManager* saves = SaveManager::Instance();
    return saves ? &saves->GetPlayerSaveData() : nullptr;
}

int Inventory::Balance() const
{
    const PlayerSaveData* record = Record();
    return record ? ClampedMoney(record->Money) : 0;
}

bool Inventory::IsAmount(std::int64_t money, const char* operation)
{
    if (money < 0) {
        spdlog::warn("Inventory.{}: refused a negative amount ({}); the money is unchanged", operation, money);
        return false;
    }
    return true;
}

void Inventory::ShowOnPanel(int money, bool roll)
{
    UIManager* ui = UIManager::Existing();
    UIMoneyPanel* panel = ui ? ui->GetView<UIMoneyPanel>() : nullptr;
    if (panel) {
        panel->UpdateMoney(money, roll);
    }
}

void Inventory::ShowOnResultScreen() const
{
    UIManager* ui = UIManager::Existing();
    if (UIGameOver* screen = ui ? ui->GetView<UIGameOver>() : nullptr) {
        screen->SetRewardMoney(m_TmpMoney);
    }
}

void Inventory::UpdatePlayerMoney(int totalMoney)
{
    if (!IsAmount(totalMoney, "UpdatePlayerMoney")) {
        return;
    }
    PlayerSaveData* record = Record();
    if (!record) {
        spdlog::error("Inventory: no save store; {} money is not kept", totalMoney);
        return;
    }
    record->Money = totalMoney;
    ShowOnPanel(totalMoney, true);
    record->Save();
}

void Inventory::Reset()
{
    m_TmpMoney = k_BaseRunReward;
    m_RunEnded = false;
    ShowOnPanel(Balance(), false);
}

bool Inventory::Afford(int price) const
{
    return price >= 0 && Balance() >= price;
}

bool Inventory::SpendMoney(int money)
{
    if (!IsAmount(money, "SpendMoney") || !Afford(money)) {
        return false;
    }
    UpdatePlayerMoney(ClampedMoney(std::int64_t{Balance()} - money));
    return true;
}

void Inventory::EarnMoney(int money)
{
    if (IsAmount(money, "EarnMoney")) {
        UpdatePlayerMoney(ClampedMoney(std::int64_t{Balance()} + money));
    }
}

void Inventory::AddTmpMoney(int money)
{
    if (!IsAmount(money, "AddTmpMoney")) {
        return;
    }
    if (m_RunEnded) {
        if (money > 0) {
            spdlog::debug("Inventory: {} money picked up after the run ended is not added", money);
        }
        return;
    }
    std::int64_t amount = money;
    PlayerController* runner = PlayerController::Instance();
    if (const PlayerGun* gun = runner ? runner->MainGun() : nullptr) {
        amount *= IncomeFactor(gun->GetGunData().Income);  // 1.5 and 2.5 both pay double
    }
    m_TmpMoney = ClampedMoney(m_TmpMoney + amount);
    const PlayerSaveData* record = Record();
    if (record && record->GameLevel == 1) {
        m_TmpMoney = k_FirstLevelReward;
    }
    ShowOnResultScreen();
}

void Inventory::EndRun()
{
    m_RunEnded = true;
    ShowOnResultScreen();
}

void Inventory::ClaimLevelReward()
{
    const int reward = m_TmpMoney;
    m_TmpMoney = 0;  // paid before the balance moves: a claim made again meanwhile pays nothing
    ShowOnResultScreen();
    EarnMoney(reward);
}

}  // namespace Tallowgate
