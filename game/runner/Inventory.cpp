#include "game/runner/Inventory.h"

#include "game/data/PlayerSaveData.h"
#include "game/data/SaveManager.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerGun.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMoneyPanel.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tallowgate {

namespace {
// Whole-number money arithmetic that stays defined on extreme balances.
int ClampedSum(std::int64_t a, std::int64_t b)
{
    const std::int64_t sum = a + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The whole factor a pickup is multiplied by: halves go to the even neighbour, and the factor
// is held within 2^31 so that its product with any 32-bit amount stays within 64 bits.
std::int64_t IncomeFactor(float income)
{
    constexpr double k_Limit = 2147483648.0;
    const double rounded = std::nearbyint(static_cast<double>(income));
    return std::isnan(rounded) ? 0 : static_cast<std::int64_t>(std::clamp(rounded, -k_Limit, k_Limit));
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
    return record ? record->Money : 0;
}

void Inventory::ShowOnPanel(int money, bool roll)
{
    UIManager* ui = UIManager::Existing();
    UIMoneyPanel* panel = ui ? ui->GetView<UIMoneyPanel>() : nullptr;
    if (panel) {
        panel->UpdateMoney(money, roll);
    }
}

void Inventory::UpdatePlayerMoney(int totalMoney)
{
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
    ShowOnPanel(Balance(), false);
}

bool Inventory::Afford(int price) const
{
    return Balance() >= price;
}

bool Inventory::SpendMoney(int money)
{
    if (!Afford(money)) {
        return false;
    }
    UpdatePlayerMoney(ClampedSum(Balance(), -static_cast<std::int64_t>(money)));
    return true;
}

void Inventory::EarnMoney(int money)
{
    UpdatePlayerMoney(ClampedSum(Balance(), money));
}

void Inventory::AddTmpMoney(int money)
{
    std::int64_t amount = money;
    PlayerController* runner = PlayerController::Instance();
    if (const PlayerGun* gun = runner ? runner->MainGun() : nullptr) {
        amount *= IncomeFactor(gun->GetGunData().Income);  // 1.5 and 2.5 both pay double
    }
    m_TmpMoney = ClampedSum(m_TmpMoney, amount);
    const PlayerSaveData* record = Record();
    if (record && record->GameLevel == 1) {
        m_TmpMoney = k_FirstLevelReward;
    }
}

}  // namespace Tallowgate
