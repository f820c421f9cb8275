// Masks of layers, built from numbers or from the names of the layer table.
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/scene/Layers.h"

#include <gtest/gtest.h>

namespace {

using engine::LayerMask;

constexpr int k_TestLayer = 29;  // a layer no shipped content uses

TEST(LayerMask, MaskFromNamesHoldsExactlyThoseLayers)
{
    // The name has to be in the layer table before FromNames looks it up.
    ASSERT_TRUE(engine::Layers::Define(k_TestLayer, "PhysicsTestLayer"));
    // Capturing starts before the mask is built, or the message about the unknown name would be
    // missed.
    engine::LogCapture log;
    const LayerMask mask = LayerMask::FromNames({"UI", "PhysicsTestLayer", "NoSuchLayer"});
    EXPECT_TRUE(log.Contains("no layer named \"NoSuchLayer\""));
    // Walking all layers shows that the unknown name neither adds a bit nor discards the two valid
    // ones.
    for (int layer = 0; layer < LayerMask::k_LayerCount; ++layer) {
        EXPECT_EQ(mask.Contains(layer), layer == engine::Layers::k_UI || layer == k_TestLayer) << layer;
    }
}

TEST(LayerMask, OutOfRangeLayersAreInNoMask)
{
    EXPECT_EQ(LayerMask::OfLayer(32), LayerMask::Nothing());
    EXPECT_EQ(LayerMask::OfLayer(-1), LayerMask::Nothing());
    EXPECT_FALSE(LayerMask::Everything().Contains(-1));
    EXPECT_FALSE(LayerMask::Everything().Contains(32));
    // 31 is the highest layer, the last bit of a 32-bit mask.
    EXPECT_TRUE(LayerMask::Everything().Contains(31));
}

TEST(LayerMask, CombinesLikeBits)
{
    const LayerMask a = LayerMask::OfLayer(3);
    // Layer 31 takes the top bit, hence the unsigned 1u in the shift below.
    const LayerMask b = LayerMask::OfLayer(31);
    EXPECT_EQ((a | b).Bits(), (1u << 3) | (1u << 31));
    EXPECT_EQ((a & b), LayerMask::Nothing());
    EXPECT_FALSE((~a).Contains(3));
    EXPECT_TRUE((~a).Contains(4));
}

}  // namespace
