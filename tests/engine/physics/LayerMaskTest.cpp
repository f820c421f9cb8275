// Layer names and numbers, and masks built from them.
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using engine::LayerMask;

TEST(LayerMask, NamesAndNumbersRoundTrip)
{
    for (const char* name : {"Default", "UI", "Player", "AttachmentItem", "MergePlatform"}) {
        const int layer = LayerMask::NameToLayer(name);
        ASSERT_TRUE(LayerMask::IsValidLayer(layer)) << name;
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
    }
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_NE(LayerMask::NameToLayer("AttachmentItem"), LayerMask::NameToLayer("MergePlatform"));
}

TEST(LayerMask, UnknownNamesAndNumbersAreNone)
{
    EXPECT_EQ(LayerMask::NameToLayer("player"), -1);  // names are case-sensitive
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(31), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::OfLayer(32), LayerMask::Nothing());
    EXPECT_EQ(LayerMask::OfLayer(-1), LayerMask::Nothing());
}

TEST(LayerMask, MaskFromNamesHoldsExactlyThoseLayers)
{
    engine::LogCapture log;
    const LayerMask mask = LayerMask::FromNames({"AttachmentItem", "MergePlatform", "NoSuchLayer"});
    EXPECT_TRUE(log.Contains("no layer named \"NoSuchLayer\""));
    for (int layer = 0; layer < LayerMask::k_LayerCount; ++layer) {
        const bool expected = layer == LayerMask::NameToLayer("AttachmentItem") ||
                              layer == LayerMask::NameToLayer("MergePlatform");
        EXPECT_EQ(mask.Contains(layer), expected) << layer;
    }
    EXPECT_FALSE(mask.Contains(-1));
    EXPECT_FALSE(mask.Contains(32));
}

TEST(LayerMask, CombinesLikeBits)
{
    const LayerMask a = LayerMask::OfLayer(3);
    const LayerMask b = LayerMask::OfLayer(31);
    EXPECT_EQ((a | b).Bits(), (1u << 3) | (1u << 31));
    EXPECT_EQ((a & b), LayerMask::Nothing());
    EXPECT_FALSE((~a).Contains(3));
    EXPECT_TRUE((~a).Contains(4));
    EXPECT_TRUE(LayerMask::Everything().Contains(31));
}

}  // namespace
