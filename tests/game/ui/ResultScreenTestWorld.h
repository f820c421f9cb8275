// A world for the result screen's tests: the shipped content, a save folder of its own, the
// save store, the game data tables and the UI canvas with every view (hidden), ticked at 60
// frames a second; plus a listener that counts NextLevelEvent.
#pragma once

#include "tests/game/runner/RunnerTestWorld.h"

#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/data/PlayerSaveData.h"
#include "game/data/SaveManager.h"
#include "game/ui/UIManager.h"
#include "support/RunApp.h"

#include "engine/core/SpriteLibrary.h"
#include "engine/platform/DataFolder.h"

#include <filesystem>
#include <string>

namespace result_test {

class ResultScreenTestWorld : public runner_test::RunnerTestWorld {
public:
    ResultScreenTestWorld() : m_Data(support::MakeTempDir("tg-result-"))
    {
        World().Services().Get<engine::DataFolder>().SetPath(m_Data);
        for (const char* manager : {"SaveManager", "DataManager", "UIManager"}) {
            (void)engine::Instantiate(World(), manager);
        }
        Record().GameLevel = 2;  // past the first level, whose reward is fixed
    }
    ~ResultScreenTestWorld() { std::filesystem::remove_all(m_Data); }
    ResultScreenTestWorld(const ResultScreenTestWorld&) = delete;
    ResultScreenTestWorld& operator=(const ResultScreenTestWorld&) = delete;

    // The shipped sprites (crates, gun icons, the shine), as the game session loads them.
    void LoadSprites()
    {
        (void)World().Services().Get<engine::SpriteLibrary>().AddFolder(World().GetContent().Resolve("sprites"));
    }
    [[nodiscard]] static Tallowgate::PlayerSaveData& Record()
    {
        return Tallowgate::SaveManager::Instance()->GetPlayerSaveData();
    }
    template <typename T>
    [[nodiscard]] static T& View()
    {
        T* view = Tallowgate::UIManager::Instance().GetView<T>();
        EXPECT_NE(view, nullptr) << "the UI canvas holds the view";
        return *view;
    }

private:
    std::string m_Data;
};

// Counts the requests for the next level.
class NextLevelCounter : public Tallowgate::IEventListener<Tallowgate::NextLevelEvent> {
public:
    NextLevelCounter() { Tallowgate::EventManager::Instance().Subscribe<Tallowgate::NextLevelEvent>(this); }
    ~NextLevelCounter() override { Tallowgate::EventManager::Instance().Unsubscribe<Tallowgate::NextLevelEvent>(this); }
    NextLevelCounter(const NextLevelCounter&) = delete;
    NextLevelCounter& operator=(const NextLevelCounter&) = delete;
    void OnEvent(Tallowgate::NextLevelEvent) override { ++Count; }
    int Count = 0;
};

}  // namespace result_test
