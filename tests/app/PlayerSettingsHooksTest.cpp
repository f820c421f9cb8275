// The player's settings reach the world's devices: haptics off in the file, no pulse counts.
#include "PlayerSettingsHooks.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/Haptics.h"

#include "support/ContentFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerSettingsHooks, TheFilesHapticsChoiceReachesTheWorldsHaptics)
{
    // Both values are tried because one alone could match what the haptics service does by default
    // and pass with the file ignored.
    for (const bool haptics : {false, true}) {
        SCOPED_TRACE(haptics ? "on" : "off");
        support::ContentFolder data;
        data.Write(std::string(Tallowgate::PlayerSettings::k_FileName),
                   std::string(R"({"volume": 0.5, "haptics": )") + (haptics ? "true" : "false") + "}");
        engine::World world;
        // The folder has to be set before the load: LoadPlayerSettings receives only the world, so
        // this service is how it finds the file written above.
        world.Services().Get<engine::DataFolder>().SetPath(data.Root());
        const Tallowgate::PlayerSettings settings = app::LoadPlayerSettings(world);
        EXPECT_EQ(settings.Volume, 0.5f);
        EXPECT_EQ(world.Services().Get<engine::Haptics>().Pulse(), haptics);
    }
}

}  // namespace
