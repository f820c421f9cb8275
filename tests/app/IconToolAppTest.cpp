/*
 * Checks the pictures that --render-icons writes, by running the app and reading the PNG files
 * back. The configuration assets supply the sprite paths, so the test looks for each file where
 * the game's own tables list it. Pixel comparisons then measure how much of a picture is drawn on
 * and how far two crates differ. A second test removes one crate from a copied configuration and
 * expects an error naming it.
 */
#include "game/core/Constant.h"
#include "game/core/GameSession.h"
#include "game/data/CratesConfig.h"
#include "game/data/GunsConfig.h"
#include "support/RunApp.h"

#include "engine/core/Image.h"
#include "engine/scene/Content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Channels further apart than this read as another colour.
constexpr int k_ColourStep = 24;

// Compares red, green and blue and ignores alpha. One channel is enough: 100 against 124 is a step
// of 24 and counts as the same colour, 100 against 125 does not.
bool Differs(glm::u8vec4 a, glm::u8vec4 b)
{
    for (int c = 0; c < 3; ++c) {
        if (std::abs(int(a[c]) - int(b[c])) > k_ColourStep) {
            return true;
        }
    }
    return false;
}

// The share of pixels unlike the top-left one (the studio's background).
double Covered(const engine::Image& image)
{
    // Relies on the drawing leaving the top-left corner free; whatever colour is there counts as
    // background.
    const glm::u8vec4 background = image.At(0, 0);
    int covered = 0;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            covered += Differs(image.At(x, y), background) ? 1 : 0;
        }
    }
    // For a 256 by 256 picture the divisor is 65536, so a share of 0.05 is about 3277 pixels.
    return double(covered) / double(image.Width * image.Height);
}

// The share of pixels where two pictures of one size show different colours.
double Unlike(const engine::Image& a, const engine::Image& b)
{
    int unlike = 0;
    // Walks the first picture's size and reads the second at the same places, so both must have
    // equal dimensions. The caller asserts 256 by 256 for each crate first.
    for (int y = 0; y < a.Height; ++y) {
        for (int x = 0; x < a.Width; ++x) {
            unlike += Differs(a.At(x, y), b.At(x, y)) ? 1 : 0;
        }
    }
    return double(unlike) / double(a.Width * a.Height);
}

// A file that cannot be read marks the test as failed with the reason, but does not stop it: the
// caller gets an empty image and carries on.
engine::Image ReadSprite(const fs::path& file)
{
    std::string reason;
    std::optional<engine::Image> image = engine::Image::ReadPng(file, reason);
    EXPECT_TRUE(image.has_value()) << file << ": " << reason;
    return image.value_or(engine::Image{});
}

TEST(IconToolApp, DrawsEverySpriteWhereItsConfigurationListsItAndEveryCrateLooksItsOwn)
{
    const fs::path assets = Tallowgate::GameSession::DefaultAssetsFolder();
    const engine::Content content(assets);
    const auto& guns = content.GetAsset<Tallowgate::GunsConfig>(Constant::Asset::GunsConfig);
    const auto& crates = content.GetAsset<Tallowgate::CratesConfig>(Constant::Asset::CratesConfig);
    const fs::path out = support::MakeTempDir("tg-icons-");

    const support::AppResult run = support::RunApp({"--render-icons", out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    for (const std::string& path : guns.IconSprites()) {
        const engine::Image icon = ReadSprite(out / (path + ".png"));
        EXPECT_EQ(icon.Width, 256) << path;
        EXPECT_GT(Covered(icon), 0.05) << path << ": the gun is drawn";
    }
    // Fixes the number of crates, so a shortened list cannot pass by leaving fewer pictures to
    // check.
    ASSERT_EQ(crates.CrateSprites().size(), 8u);
    std::vector<engine::Image> drawn;
    for (const std::string& path : crates.CrateSprites()) {
        drawn.push_back(ReadSprite(out / (path + ".png")));
        ASSERT_EQ(drawn.back().Width, 256) << path;
        ASSERT_EQ(drawn.back().Height, 256) << path;
        // Big enough to read at a button's size, yet wholly inside the picture.
        EXPECT_GT(Covered(drawn.back()), 0.25) << path;
        EXPECT_LT(Covered(drawn.back()), 0.85) << path;
    }
    // Distinct at a glance: most of what either crate covers shows another colour in the other.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // Starting after i compares each pair once and no crate with itself: 28 pairs for 8
        // crates.
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            // The larger share sets the bar. If two crates cover 0.40 and 0.60 of their pictures,
            // more than 0.5 * 0.60 = 0.30 of all pixels must differ.
            EXPECT_GT(Unlike(drawn[i], drawn[j]), 0.5 * std::max(Covered(drawn[i]), Covered(drawn[j])))
                << crates.CrateSprites()[i] << " and " << crates.CrateSprites()[j] << " look alike";
        }
    }
    fs::remove_all(out);
}

TEST(IconToolApp, NamesACrateWhoseSpriteTheConfigurationDoesNotList)
{
    // The configuration is edited below, so the test works on a copy and passes it with --assets.
    const fs::path assets = support::CopyToTempDir(Tallowgate::GameSession::DefaultAssetsFolder().string(), "tg-icons-");
    const fs::path config = assets / "config/CratesConfig.json";
    std::ifstream in(config);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the same file is opened again for truncation and rewriting.
    in.close();
    // The trailing comma goes with the entry so that the list stays valid JSON, which needs Crate5
    // to have another entry after it.
    const std::string listed = "\"crates/Crate5\",";
    ASSERT_NE(text.find(listed), std::string::npos);
    text.erase(text.find(listed), listed.size());
    std::ofstream(config, std::ios::trunc) << text;
    const fs::path out = assets / "drawn";

    const support::AppResult run = support::RunApp({"--render-icons", out.string(), "--assets", assets.string()});
    // One missing entry fails the whole run, even though the remaining crates are drawn.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Icons: crate Crate5 has no sprite listed in its configuration"), std::string::npos)
        << run.output;
    EXPECT_TRUE(fs::exists(out / "crates/Crate6.png")) << "the others are still drawn";
    fs::remove_all(assets);
}

}  // namespace
