// Batching of a frame's render list: instancing of shared mesh and material, see-through
// items far to near (faded tints among them) and sharing a batch where nothing overlaps them,
// coarser meshes for things drawn small, culling outside the view, and skipping of items that
// cannot draw. Plates and labels lying on opaque faces draw in one batch per material, stacked.
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshShape.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderQueue.h"

#include <glm/gtc/matrix_transform.hpp>  // Required for: glm::translate

#include <gtest/gtest.h>

#include <vector>

namespace {

glm::mat4 At(float x, float y, float z)
{
    return glm::translate(glm::mat4(1.0f), {x, y, z});
}

// A camera at the origin looking forward along the track.
class RenderQueueTest : public ::testing::Test {
protected:
    RenderQueueTest()
    {
        m_Camera.SetViewport(540, 960);
        m_Glass.Transparent = true;
        m_Smoke.Transparent = true;
        // Made before the plate, so its material sorts first by identity alone.
        m_Number.Transparent = true;
        m_Number.OnSolid = true;
        m_Number.Stack = 1;
        m_Plate.Transparent = true;
        m_Plate.OnSolid = true;
    }

    engine::Camera m_Camera;
    engine::Mesh m_Box = engine::MeshBuilder::Box({1, 1, 1});
    engine::Mesh m_Ball = engine::MeshBuilder::Sphere(0.5f, 8, 4);
    engine::Mesh m_Pill = engine::MeshBuilder::Capsule(0.2f, 1.0f, 8, 2);
    engine::Material m_Red;
    engine::Material m_Blue;
    engine::Material m_Glass;
    engine::Material m_Smoke;
    engine::Material m_Number;  // a label lying on a plate
    engine::Material m_Plate;   // a see-through plate lying on a block
    engine::RenderList m_List;
    engine::RenderQueue m_Queue;
};

TEST_F(RenderQueueTest, ItemsSharingMeshAndMaterialBecomeOneBatch)
{
    const engine::Mesh* meshes[] = {&m_Box, &m_Ball, &m_Pill};
    const engine::Material* materials[] = {&m_Red, &m_Blue};
    for (int i = 0; i < 300; ++i) {
        m_List.Add(*meshes[i % 3], *materials[(i / 3) % 2], At(0, 0, 5.0f + 0.1f * i), glm::vec4(float(i), 0, 0, 1));
    }
    m_Queue.Build(m_List, m_Camera);
    ASSERT_EQ(m_Queue.Opaque().size(), 6u);
    EXPECT_TRUE(m_Queue.Transparent().empty());
    ASSERT_EQ(m_Queue.Instances().size(), 300u);
    std::uint32_t next = 0;
    for (const engine::DrawBatch& batch : m_Queue.Opaque()) {
        EXPECT_EQ(batch.First, next) << "batches must tile the instance array";
        EXPECT_EQ(batch.Count, 50u);
        float previous = -1.0f;
        for (std::uint32_t k = batch.First; k < batch.First + batch.Count; ++k) {
            const int item = static_cast<int>(m_Queue.Instances()[k].Color.x);
            EXPECT_EQ(meshes[item % 3], batch.Geometry);
            EXPECT_EQ(materials[(item / 3) % 2], batch.Surface);
            EXPECT_GT(float(item), previous) << "a batch keeps the order the items were added in";
            EXPECT_EQ(m_Queue.Instances()[k].World, At(0, 0, 5.0f + 0.1f * item));
            previous = float(item);
        }
        next += batch.Count;
    }
}

TEST_F(RenderQueueTest, TransparentItemsDrawFarToNear)
{
    struct Placed {
        const engine::Material* Surface;
        float Z;
    };
    const Placed placed[] = {{&m_Glass, 10}, {&m_Smoke, 30}, {&m_Glass, 20}, {&m_Glass, 25}, {&m_Smoke, 5},
                             {&m_Smoke, 15}};
    for (const Placed& p : placed) {
        m_List.Add(m_Ball, *p.Surface, At(0, 0, p.Z), glm::vec4(p.Z));
    }
    m_List.Add(m_Box, m_Red, At(0, 0, 12));
    m_Queue.Build(m_List, m_Camera);
    EXPECT_EQ(m_Queue.Opaque().size(), 1u);
    // 30 smoke | 25, 20 glass (neighbours share a batch) | 15 smoke | 10 glass | 5 smoke.
    const std::vector<std::pair<const engine::Material*, std::uint32_t>> expected{
        {&m_Smoke, 1}, {&m_Glass, 2}, {&m_Smoke, 1}, {&m_Glass, 1}, {&m_Smoke, 1}};
    ASSERT_EQ(m_Queue.Transparent().size(), 5u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(m_Queue.Transparent()[i].Surface, expected[i].first) << "batch " << i;
        EXPECT_EQ(m_Queue.Transparent()[i].Count, expected[i].second) << "batch " << i;
    }
    // The instances of both glass batches are far to near too.
    std::vector<float> depths;
    for (const engine::DrawBatch& batch : m_Queue.Transparent()) {
        depths.push_back(m_Queue.Instances()[batch.First].Color.x);
    }
    EXPECT_EQ(depths, (std::vector<float>{30, 25, 15, 10, 5}));
    EXPECT_EQ(m_Queue.Instances()[m_Queue.Transparent()[1].First + 1].Color.x, 20.0f);
}

TEST_F(RenderQueueTest, SeeThroughItemsShareAnEarlierBatchOnlyWhereNothingDrawnSinceOverlapsThem)
{
    struct Placed {
        const engine::Material* Surface;
        float X;
        float Z;
    };
    // Glass on the left at 30 and 20 with smoke on the right at 25 between them: the near glass
    // overlaps nothing drawn since the far one and joins it. Smoke on the left at 12 then joins
    // the right-hand smoke (the last batch), and the glass at 10 in front of that smoke must
    // draw after it.
    const Placed placed[] = {{&m_Glass, -2, 30}, {&m_Smoke, 2, 25}, {&m_Glass, -2, 20}, {&m_Smoke, -2, 12},
                             {&m_Glass, -2, 10}};
    for (const Placed& p : placed) {
        m_List.Add(m_Ball, *p.Surface, At(p.X, 0, p.Z), glm::vec4(p.Z));
    }
    m_Queue.Build(m_List, m_Camera);
    const std::vector<std::pair<const engine::Material*, std::vector<float>>> expected{
        {&m_Glass, {30, 20}}, {&m_Smoke, {25, 12}}, {&m_Glass, {10}}};
    ASSERT_EQ(m_Queue.Transparent().size(), expected.size());
    std::uint32_t next = 0;
    for (std::size_t b = 0; b < expected.size(); ++b) {
        const engine::DrawBatch& batch = m_Queue.Transparent()[b];
        EXPECT_EQ(batch.Surface, expected[b].first) << "batch " << b;
        EXPECT_EQ(batch.First, next) << "batches must tile the instance array";
        std::vector<float> depths;
        for (std::uint32_t k = batch.First; k < batch.First + batch.Count; ++k) {
            depths.push_back(m_Queue.Instances()[k].Color.x);
        }
        EXPECT_EQ(depths, expected[b].second) << "batch " << b << " far to near";
        next += batch.Count;
    }
}

TEST_F(RenderQueueTest, ThingsDrawnSmallUseTheCoarserMeshOfTheirShape)
{
    engine::MeshShape shape;
    shape.Shape = "RoundedBox";
    shape.Size = {1.5f, 1.7f, 1.0f};
    shape.Radius = 0.1f;
    const std::shared_ptr<const engine::Mesh> block = engine::RenderAssets::SharedMesh(shape);
    ASSERT_TRUE(block);
    ASSERT_NE(block->Coarser(), nullptr) << "a rounded box has a coarser form";
    std::vector<const engine::Mesh*> forms{block.get()};
    for (; forms.back()->Coarser() != nullptr; forms.push_back(forms.back()->Coarser())) {
        EXPECT_LT(forms.back()->Coarser()->TriangleCount(), forms.back()->TriangleCount());
    }
    ASSERT_EQ(forms.size(), 5u) << "three rounding steps go down to one, then to one bevel, then to a plain box";
    EXPECT_EQ(forms[3]->TriangleCount(), 44u);
    EXPECT_EQ(forms.back()->TriangleCount(), 12u);

    struct Case {
        float Z;
        float Scale;
        bool SeeThrough;
        std::size_t Form;  // 0 the finest
    };
    const Case cases[] = {
        {1.2f, 1, false, 0},  // near: every rounding step shows
        {3, 1, false, 1},     // a little way off: two steps
        {12, 1, false, 2},    // down the track: one step
        {50, 1, false, 3},    // further: one bevel
        {50, 1, true, 3},     // see-through ones too
        {200, 1, false, 4},   // far: even the bevel is under a pixel
        {200, 150, false, 0}, // far but large
    };
    for (const Case& c : cases) {
        m_List.Clear();
        m_List.Add(*block, c.SeeThrough ? m_Glass : m_Red, glm::scale(At(0, 0, c.Z), glm::vec3(c.Scale)));
        m_Queue.Build(m_List, m_Camera);
        const std::span<const engine::DrawBatch> batches = c.SeeThrough ? m_Queue.Transparent() : m_Queue.Opaque();
        ASSERT_EQ(batches.size(), 1u) << "z " << c.Z;
        EXPECT_EQ(batches[0].Geometry, forms[c.Form]) << "z " << c.Z << " scale " << c.Scale;
    }
    // A mesh of its own, with no coarser form, always draws as it is.
    m_List.Clear();
    m_List.Add(m_Ball, m_Red, At(0, 0, 200));
    m_Queue.Build(m_List, m_Camera);
    ASSERT_EQ(m_Queue.Opaque().size(), 1u);
    EXPECT_EQ(m_Queue.Opaque()[0].Geometry, &m_Ball);
}

TEST_F(RenderQueueTest, ItemsOutsideTheViewAreCulled)
{
    m_Camera.SetClipPlanes(0.3f, 100.0f);
    struct Case {
        glm::vec3 Position;
        bool Visible;
    };
    const Case cases[] = {
        {{0, 0, 10}, true},       // ahead
        {{0, 0, -10}, false},     // behind
        {{0, 0, 100.5f}, true},   // straddles the far plane
        {{0, 0, 102}, false},     // beyond it
        {{60, 0, 10}, false},     // far off to the right
        {{3.9f, 0, 10}, true},    // centre just past the right edge (3.25), a corner inside
        {{0, 6.1f, 10}, true},    // centre just above the top edge (5.77)
        {{0, 6.9f, 10}, false},   // wholly above it
    };
    for (const Case& c : cases) {
        m_List.Clear();
        m_List.Add(m_Box, m_Red, At(c.Position.x, c.Position.y, c.Position.z));
        m_Queue.Build(m_List, m_Camera);
        EXPECT_EQ(m_Queue.Opaque().size(), c.Visible ? 1u : 0u) << c.Position.x << " " << c.Position.z;
        EXPECT_EQ(m_Queue.CulledCount(), c.Visible ? 0u : 1u);
    }
}

TEST_F(RenderQueueTest, CullingAccountsForScale)
{
    // A box 40 units wide centred far to the right still reaches into the view.
    m_List.Add(m_Box, m_Red, glm::scale(At(25, 0, 10), {40, 1, 1}));
    m_Queue.Build(m_List, m_Camera);
    EXPECT_EQ(m_Queue.Opaque().size(), 1u);
}

TEST_F(RenderQueueTest, ItemsThatCannotDrawAreSkipped)
{
    const engine::Mesh empty;
    engine::Mesh unmarked;  // arrays filled without MarkChanged: bounds unknown, never culled
    unmarked.Positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    unmarked.Indices = {0, 1, 2};
    m_List.Add(empty, m_Red, At(0, 0, 10));
    m_List.Add(unmarked, m_Red, At(0, 0, -50));
    m_Queue.Build(m_List, m_Camera);
    EXPECT_EQ(m_Queue.SkippedCount(), 1u);
    EXPECT_EQ(m_Queue.CulledCount(), 0u);
    EXPECT_EQ(m_Queue.Opaque().size(), 1u);
}

TEST_F(RenderQueueTest, RebuildingStartsAfresh)
{
    m_List.Add(m_Box, m_Red, At(0, 0, 10));
    m_List.Add(m_Box, m_Glass, At(0, 0, 10));
    m_Queue.Build(m_List, m_Camera);
    m_Queue.Build(m_List, m_Camera);
    EXPECT_EQ(m_Queue.BatchCount(), 2u);
    EXPECT_EQ(m_Queue.Instances().size(), 2u);
    m_List.Clear();
    m_Queue.Build(m_List, m_Camera);
    EXPECT_EQ(m_Queue.BatchCount(), 0u);
    EXPECT_TRUE(m_Queue.Instances().empty());
}

TEST_F(RenderQueueTest, TintAlphaChoosesThePass)
{
    struct Case {
        const char* what;
        const engine::Material* surface;
        float alpha;
        int pass;  // 0 opaque, 1 see-through, 2 left out, 3 on a solid face
    };
    const Case cases[] = {
        {"opaque material, opaque tint", &m_Red, 1.0f, 0},
        {"opaque material, tint just below opaque", &m_Red, 0.999f, 1},
        {"opaque material, half faded", &m_Red, 0.5f, 1},
        {"opaque material, faded out", &m_Red, 0.0f, 2},
        {"see-through material, opaque tint", &m_Glass, 1.0f, 1},
        {"see-through material, faded out", &m_Glass, 0.0f, 2},
        {"on a solid face, opaque tint", &m_Plate, 1.0f, 3},
        {"on a solid face, half faded", &m_Number, 0.5f, 3},
        {"on a solid face, faded out", &m_Number, 0.0f, 2},
    };
    for (const Case& c : cases) {
        m_List.Clear();
        m_List.Add(m_Box, *c.surface, At(0, 0, 10), {1, 1, 1, c.alpha});
        m_Queue.Build(m_List, m_Camera);
        EXPECT_EQ(m_Queue.Opaque().size(), c.pass == 0 ? 1u : 0u) << c.what;
        EXPECT_EQ(m_Queue.Transparent().size(), c.pass == 1 ? 1u : 0u) << c.what;
        EXPECT_EQ(m_Queue.SkippedCount(), c.pass == 2 ? 1u : 0u) << c.what;
        EXPECT_EQ(m_Queue.OnSolid().size(), c.pass == 3 ? 1u : 0u) << c.what;
    }
}

TEST_F(RenderQueueTest, PlatesAndNumbersOnBlocksDrawInOneBatchEachPlatesFirst)
{
    // Rows of blocks far to near, each with a plate and its number in front, and a glass pane
    // between every two rows covering the whole view: in the far-to-near pass plates, numbers
    // and panes would alternate, one batch each.
    constexpr int k_Rows = 8;
    for (int row = 0; row < k_Rows; ++row) {
        const float z = 40.0f - 4.0f * static_cast<float>(row);
        m_List.Add(m_Box, m_Red, At(0, 0, z), {float(row), 0, 0, 1});
        m_List.Add(m_Pill, m_Number, At(0, 0, z - 0.7f), {float(100 + row), 0, 0, 1});
        m_List.Add(m_Ball, m_Plate, At(0, 0, z - 0.6f), {float(200 + row), 0, 0, 1});
        m_List.Add(m_Box, m_Glass, glm::scale(At(0, 0, z - 2.0f), {40, 40, 0.1f}), {float(300 + row), 0, 0, 1});
    }
    m_Queue.Build(m_List, m_Camera);

    ASSERT_EQ(m_Queue.Opaque().size(), 1u);
    ASSERT_EQ(m_Queue.OnSolid().size(), 2u);
    ASSERT_EQ(m_Queue.Transparent().size(), 1u) << "nothing between the panes splits them any more";
    EXPECT_EQ(m_Queue.Transparent()[0].Count, static_cast<std::uint32_t>(k_Rows));
    EXPECT_EQ(m_Queue.BatchCount(), 4u);
    const engine::DrawBatch& plates = m_Queue.OnSolid()[0];
    const engine::DrawBatch& numbers = m_Queue.OnSolid()[1];
    EXPECT_EQ(plates.Surface, &m_Plate) << "the lower stack draws first whatever the materials' order";
    EXPECT_EQ(numbers.Surface, &m_Number);
    EXPECT_EQ(plates.Count, static_cast<std::uint32_t>(k_Rows));
    EXPECT_EQ(numbers.Count, static_cast<std::uint32_t>(k_Rows));
    // Opaque, then on solid faces, then see-through, tiling the instances.
    EXPECT_EQ(plates.First, m_Queue.Opaque()[0].Count);
    EXPECT_EQ(numbers.First, plates.First + plates.Count);
    EXPECT_EQ(m_Queue.Transparent()[0].First, numbers.First + numbers.Count);
    for (std::uint32_t k = 0; k < numbers.Count; ++k) {
        EXPECT_EQ(m_Queue.Instances()[plates.First + k].Color.x, float(200 + k)) << "scene order within a batch";
        EXPECT_EQ(m_Queue.Instances()[numbers.First + k].Color.x, float(100 + k));
    }
    for (const engine::DrawBatch& pane : m_Queue.Transparent()) {
        EXPECT_EQ(pane.Surface, &m_Glass) << "nothing on a solid face is left in the far-to-near pass";
    }
}

TEST_F(RenderQueueTest, FadingItemsBlendFarToNearAmongSeeThroughOnesWithTheSharedMaterial)
{
    // A row of red cartridges, two of them fading, with a glass ball between those two.
    const float alphas[] = {1.0f, 0.5f, 1.0f, 0.25f, 1.0f};
    for (int i = 0; i < 5; ++i) {
        m_List.Add(m_Box, m_Red, At(0, 0, 10.0f + 5.0f * static_cast<float>(i)), {float(i), 0, 0, alphas[i]});
    }
    m_List.Add(m_Ball, m_Glass, At(0, 0, 20), {9, 0, 0, 1});
    m_Queue.Build(m_List, m_Camera);

    ASSERT_EQ(m_Queue.Opaque().size(), 1u);
    EXPECT_EQ(m_Queue.Opaque()[0].Count, 3u) << "the opaque cartridges keep their batch";
    ASSERT_EQ(m_Queue.Transparent().size(), 3u);
    const float expected[] = {3, 9, 1};  // z 25, 20, 15
    for (std::size_t b = 0; b < 3; ++b) {
        const engine::DrawBatch& batch = m_Queue.Transparent()[b];
        EXPECT_EQ(batch.Count, 1u);
        EXPECT_EQ(m_Queue.Instances()[batch.First].Color.x, expected[b]) << "batch " << b;
    }
    EXPECT_EQ(m_Queue.Transparent()[0].Surface, &m_Red) << "a faded item draws with its own shared material";
    EXPECT_EQ(m_Queue.Transparent()[2].Surface, &m_Red);
    EXPECT_EQ(m_Queue.Instances()[m_Queue.Transparent()[0].First].Color.a, 0.25f) << "the tint reaches the GPU";
}

}  // namespace
