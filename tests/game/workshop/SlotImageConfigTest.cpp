// The badge backgrounds by level, taken in turn, and the configuration assets' lookups.
#include "game/workshop/AttachmentConfig.h"
#include "game/workshop/SlotImageConfig.h"
#include "game/workshop/TemplateConfig.h"

#include "engine/scene/Content.h"
#include "engine/scene/FieldList.h"

#include <gtest/gtest.h>

namespace {

using Tallowgate::SlotImageConfig;

// Fills a config from inline JSON through the class's own field list, so each test states its
// sprites beside its expectations.
SlotImageConfig Config(const engine::Json& body)
{
    SlotImageConfig config;
    engine::LoadContext ctx;
    ctx.file = "SlotImageConfigTest";
    engine::FieldList<SlotImageConfig>::Of().Load(body, config, ctx, {"type"});
    return config;
}

TEST(SlotImageConfig, LevelsTakeTheSpritesInTurn)
{
    const SlotImageConfig config = Config({{"m_SlotSprites", {"A", "B", "C"}}, {"SlotNormal", "N"}, {"SlotHighlighted", "H"}});
    struct Case {
        int Level;
        const char* Sprite;  // null: none
    };
    // Levels count from 1 and wrap round the three sprites: level 7 gives (7 - 1) % 3 = 0, so "A",
    // and level 9 gives 2, so "C". Levels below 1 must be refused before any remainder is taken:
    // -5 would give (-5 - 1) % 3 = 0 and wrongly find "A".
    const Case cases[] = {{1, "A"}, {2, "B"}, {3, "C"}, {4, "A"}, {7, "A"}, {9, "C"}, {0, nullptr}, {-1, nullptr}, {-5, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Level);
        const std::string* sprite = config.GetSprite(c.Level);
        if (c.Sprite == nullptr) {
            EXPECT_EQ(sprite, nullptr);
        } else {
            // Fatal, since the next line dereferences the pointer.
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(*sprite, c.Sprite);
        }
    }
    EXPECT_EQ(config.SlotNormal(), "N");
    EXPECT_EQ(config.SlotHighlighted(), "H");
}

TEST(SlotImageConfig, NoSpritesGiveNone)
{
    const SlotImageConfig config = Config({{"m_SlotSprites", engine::Json::array()}});
    // With an empty list even valid levels find nothing; a remainder by the list's size would
    // divide by zero here.
    for (const int level : {-1, 0, 1, 2, 100}) {
        EXPECT_EQ(config.GetSprite(level), nullptr) << level;
    }
}

TEST(SlotImageConfig, AttachmentAndTemplateConfigsFindTheirTemplates)
{
    const engine::Content content(TG_TEST_DATA "/../../assets");
    const auto& barrels = content.GetAsset<Tallowgate::AttachmentConfig>("BarrelAttachments");
    ASSERT_EQ(barrels.TemplateCount(), 4);
    struct Case {
        int Index;
        const char* Name;
    };
    // Index 4 is still valid although the count is 4, while 5 and -1 both give Barrel0 instead of
    // null.
    for (const Case& c : {Case{0, "Barrel0"}, Case{1, "Barrel1"}, Case{4, "Barrel4"}, Case{5, "Barrel0"}, Case{-1, "Barrel0"}}) {
        ASSERT_NE(barrels.GetTemplate(c.Index), nullptr) << c.Index;
        EXPECT_EQ(barrels.GetTemplate(c.Index)->name, c.Name) << c.Index;
    }
    const auto& all = content.GetAsset<Tallowgate::TemplateConfig>("WorkshopAttachments");
    ASSERT_NE(all.GetTemplate("Sight3"), nullptr);
    EXPECT_EQ(all.GetTemplate("Sight3")->name, "Sight3");
    EXPECT_EQ(all.GetTemplate("sight3"), nullptr) << "names match exactly";
    EXPECT_EQ(all.GetTemplate(0)->name, "Barrel0");
    // Unlike the barrels' lookup, an index outside this list gives null, and Count() is the first
    // one past its end.
    EXPECT_EQ(all.GetTemplate(-1), nullptr);
    EXPECT_EQ(all.GetTemplate(all.Count()), nullptr);
}

}  // namespace
