// The generated track and side conveyor: where their surfaces lie in the world, the one
// box both edges share, and a rebuild replacing the old objects.
#include "game/level/TerrainGenerator.h"

#include "game/level/LevelConveyor.h"
#include "game/level/LevelConveyorGenerator.h"
#include "tests/game/level/LevelTestWorld.h"

#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

using Tallowgate::LevelConveyor;
using Tallowgate::LevelConveyorGenerator;
using Tallowgate::TerrainGenerator;

struct Box {
    // The box starts inside out, so the first vertex replaces both corners. A box that took in no
    // vertex stays inside out and cannot match any expected bounds.
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
};

// The world-space bounds of what `object` draws.
Box WorldBounds(const engine::SceneObject& object)
{
    const auto* renderer = object.GetComponent<engine::MeshRenderer>();
    // EXPECT records the failure but lets the function go on, so the null case is caught again
    // below before the renderer is used.
    EXPECT_NE(renderer, nullptr) << object.Name();
    Box box;
    if (renderer == nullptr || !renderer->GetMesh()) {
        return box;
    }
    for (const glm::vec3& local : renderer->GetMesh()->Positions) {
        // Every vertex goes through the object's transform before it is measured, so the bounds
        // include the object's own placement as well as the shape of its mesh.
        const glm::vec3 world = object.GetTransform().TransformPoint(local);
        box.min = glm::min(box.min, world);
        box.max = glm::max(box.max, world);
    }
    return box;
}

void ExpectBox(const Box& box, const glm::vec3& min, const glm::vec3& max, const char* what)
{
    // Compares axis by axis, so a failure names the surface, the side and the axis (0 is x, 1 is
    // y, 2 is z).
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(box.min[i], min[i], 1e-4f) << what << " min axis " << i;
        EXPECT_NEAR(box.max[i], max[i], 1e-4f) << what << " max axis " << i;
    }
}

TEST(TerrainGenerator, TheTrackAndItsEdgesLieWhereTheDimensionsSay)
{
    level_test::LevelTestWorld env;
    const auto top = std::make_shared<engine::Material>();
    const auto side = std::make_shared<engine::Material>();
    engine::Ref<engine::SceneObject> slot;
    engine::SceneObject& terrain =
        TerrainGenerator::CreateTerrain(env.World(), {5.0f, 100.0f, 5.0f, 111.0f, 0.1f}, top, side, slot);

    EXPECT_EQ(slot.Get(), &terrain);
    EXPECT_EQ(terrain.Name(), "Terrain");
    EXPECT_EQ(terrain.Parent(), nullptr);
    EXPECT_EQ(terrain.GetTransform().Position(), glm::vec3(0.0f, 0.0f, -5.0f));
    // The width of 5 centred on x 0 gives -2.5 to 2.5. The surface starts 5 behind the origin and
    // ends at 100 + 111 = 211. Both y bounds are 0 because the track is a flat sheet.
    ExpectBox(WorldBounds(terrain), {-2.5f, 0.0f, -5.0f}, {2.5f, 0.0f, 211.0f}, "track");
    EXPECT_EQ(terrain.GetComponent<engine::MeshRenderer>()->SharedMaterial(), top);

    // An ASSERT, because both children are dereferenced right after it.
    ASSERT_EQ(terrain.Children().size(), 2u);
    const engine::SceneObject& left = *terrain.Child(0);
    const engine::SceneObject& right = *terrain.Child(1);
    EXPECT_EQ(left.Name(), "Edge");
    EXPECT_EQ(right.Name(), "Edge");
    // Each edge is centred on a border of the track and reaches 0.1 to either side in x and y:
    // -2.5 - 0.1 = -2.6 and -2.5 + 0.1 = -2.4. In z it runs the full length of the track.
    ExpectBox(WorldBounds(left), {-2.6f, -0.1f, -5.0f}, {-2.4f, 0.1f, 211.0f}, "left edge");
    ExpectBox(WorldBounds(right), {2.4f, -0.1f, -5.0f}, {2.6f, 0.1f, 211.0f}, "right edge");
    const auto* leftRenderer = left.GetComponent<engine::MeshRenderer>();
    const auto* rightRenderer = right.GetComponent<engine::MeshRenderer>();
    // Compares the mesh handles, not their contents: two equal boxes built separately would fail
    // here.
    EXPECT_EQ(leftRenderer->GetMesh(), rightRenderer->GetMesh()) << "one box for both edges";
    EXPECT_EQ(leftRenderer->SharedMaterial(), side);
    EXPECT_EQ(rightRenderer->SharedMaterial(), side);
}

TEST(TerrainGenerator, ARebuildReplacesTheTrackAtTheEndOfTheFrame)
{
    level_test::LevelTestWorld env;
    engine::Ref<engine::SceneObject> slot;
    const TerrainGenerator::TerrainDimensions dimensions{5.0f, 100.0f, 5.0f, 5.0f, 0.1f};
    engine::SceneObject& first = TerrainGenerator::CreateTerrain(env.World(), dimensions, nullptr, nullptr, slot);
    // A second reference to the first track, because the rebuild overwrites the slot and would
    // leave no way to see what became of the old object.
    const engine::Ref<engine::SceneObject> old = &first;
    engine::SceneObject& second = TerrainGenerator::CreateTerrain(env.World(), dimensions, nullptr, nullptr, slot);

    EXPECT_EQ(slot.Get(), &second);
    // Destruction is only requested by the rebuild. Until the next tick both tracks exist, and the
    // slot already names the new one.
    EXPECT_TRUE(old.Get() != nullptr && old->IsDestroyRequested());
    env.Tick();
    EXPECT_EQ(old.Get(), nullptr);
    // Checked again after the tick, since the removal of the old track must not clear the slot
    // that now belongs to the new one.
    EXPECT_EQ(slot.Get(), &second);
}

TEST(LevelConveyorGenerator, TheBeltRunsItsLengthWithBuffersAndStopsItemsBeyondItsEnd)
{
    level_test::LevelTestWorld env;
    const auto belt = std::make_shared<engine::Material>();
    engine::Ref<engine::SceneObject> slot;
    engine::SceneObject& object =
        LevelConveyorGenerator::CreateTerrain(env.World(), {-3.6f, 2.0f, 80.0f, 1.0f, 1.0f}, belt, slot);

    EXPECT_EQ(slot.Get(), &object);
    EXPECT_EQ(object.Name(), "LevelConveyor");
    // The belt is centred on x -3.6 with a width of 2, giving -4.6 to -2.6. The length of 80 gains
    // a buffer of 1 at each end, so z runs from -1 to 81.
    ExpectBox(WorldBounds(object), {-4.6f, 0.0f, -1.0f}, {-2.6f, 0.0f, 81.0f}, "belt");
    EXPECT_EQ(object.GetComponent<engine::MeshRenderer>()->SharedMaterial(), belt);
    const auto* conveyor = object.GetComponent<LevelConveyor>();
    ASSERT_NE(conveyor, nullptr);
    // The limit for items lies 1 past the drawn end of the belt: 81 + 1 = 82.
    EXPECT_FLOAT_EQ(conveyor->MaxZ(), 82.0f);
    EXPECT_EQ(LevelConveyor::Instance(), conveyor);
}

TEST(LevelConveyorGenerator, ARebuildHandsTheRegistrationToTheNewBeltOnceTheOldOneIsGone)
{
    level_test::LevelTestWorld env;
    engine::Ref<engine::SceneObject> slot;
    const LevelConveyorGenerator::ConveyorDimensions dimensions{-3.6f, 2.0f, 80.0f, 1.0f, 1.0f};
    // The returned belt is not needed; the call is there to fill the slot and register a first
    // belt for the rebuild to replace.
    LevelConveyorGenerator::CreateTerrain(env.World(), dimensions, nullptr, slot);
    // The old belt is being destroyed, so the new one registers at once.
    engine::SceneObject& second = LevelConveyorGenerator::CreateTerrain(env.World(), dimensions, nullptr, slot);
    // Before the tick the old belt still exists, but it no longer holds the registration.
    EXPECT_EQ(LevelConveyor::Instance(), second.GetComponent<LevelConveyor>());
    env.Tick();
    // The tick removes the old belt, and its going must not wipe out the registration of the new
    // one.
    EXPECT_EQ(LevelConveyor::Instance(), second.GetComponent<LevelConveyor>());
}

}  // namespace
