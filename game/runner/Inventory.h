// The money: the player's saved balance (spent on crates in the workshop, earned when a
// run's reward is claimed) and the reward of the current run, which starts at a fixed base
// and grows with every money pickup times the gun's income. Amounts are reckoned in 64 bits
// and kept within 0 to 2,147,483,647; a negative amount is refused with a warning.
#pragma once

#include "game/core/Singleton.h"

#include <cstdint>
#include <limits>

namespace Tallowgate {

class PlayerSaveData;

class Inventory final : public Singleton<Inventory> {
public:
    static constexpr int k_BaseRunReward = 300;    // every run's reward starts here
    static constexpr int k_FirstLevelReward = 527;  // what the first level always pays
    static constexpr int k_MaxMoney = std::numeric_limits<int>::max();

    // Sets and saves the balance; the money panel rolls to it. A negative total is refused.
    void UpdatePlayerMoney(int totalMoney);
    // A new visit to the workshop: the reward back at its base and open to pickups again, the
    // panel showing the balance.
    void Reset();
    // Whether the balance covers `price` (never a negative price).
    [[nodiscard]] bool Afford(int price) const;
    // Spends `money` if the balance covers it; false (and nothing changed) otherwise.
    bool SpendMoney(int money);
    // Adds `money` to the balance, which stops at k_MaxMoney.
    void EarnMoney(int money);
    // A pickup's value (whole) times the main gun's income, added to the run's reward and
    // pushed to the result screen. After EndRun pickups add nothing.
    void AddTmpMoney(int money);
    // The run is over (game over or the prize's stop): from now until Reset no pickup adds
    // to the reward, so the result screen's claim pays what the screen shows.
    void EndRun();
    // Pays the run's reward into the balance once: the reward is 0 afterwards.
    void ClaimLevelReward();

    [[nodiscard]] int Balance() const;
    [[nodiscard]] int TmpMoney() const { return m_TmpMoney; }
    [[nodiscard]] bool RunEnded() const { return m_RunEnded; }

protected:
    void AwakeInstance() override;

private:
    [[nodiscard]] PlayerSaveData* Record() const;
    static void ShowOnPanel(int money, bool roll);
    // The result screen's copy of the reward.
    void ShowOnResultScreen() const;
    // False (with a warning naming `operation`) for a negative amount.
    static bool IsAmount(std::int64_t money, const char* operation);

    int m_TmpMoney = k_BaseRunReward;
    bool m_RunEnded = false;
};

}  // namespace Tallowgate
