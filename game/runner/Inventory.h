// The money: the player's saved balance (spent on crates in the workshop, earned when a
// run's reward is claimed) and the reward of the current run, which starts at a fixed base
// and grows with every money pickup times the gun's income.
#pragma once

#include "game/core/Singleton.h"

#include <cstdint>

namespace Tallowgate {

class PlayerSaveData;

class Inventory final : public Singleton<Inventory> {
public:
    static constexpr int k_BaseRunReward = 300;    // every run's reward starts here
    static constexpr int k_FirstLevelReward = 527;  // what the first level always pays

    // Sets and saves the balance; the money panel rolls to it.
    void UpdatePlayerMoney(int totalMoney);
    // A new visit to the workshop: the reward back at its base, the panel showing the balance.
    void Reset();
    [[nodiscard]] bool Afford(int price) const;
    // Spends `money` if the balance covers it; false (and nothing changed) otherwise.
    bool SpendMoney(int money);
    void EarnMoney(int money);
    // A pickup's value (whole) times the main gun's income, added to the run's reward.
    void AddTmpMoney(int money);
    void ClaimLevelReward() { EarnMoney(m_TmpMoney); }

    [[nodiscard]] int Balance() const;
    [[nodiscard]] int TmpMoney() const { return m_TmpMoney; }

protected:
    void AwakeInstance() override;

private:
    [[nodiscard]] PlayerSaveData* Record() const;
    static void ShowOnPanel(int money, bool roll);

    int m_TmpMoney = k_BaseRunReward;
};

}  // namespace Tallowgate
