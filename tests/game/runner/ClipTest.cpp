// Clips on the track: filled by real bullets through the physics, sent off full or when the
// runner touches them, labelled with their own size, faded one clip at a time, and thrown
// away with a real tumble.
#include "game/runner/Clip.h"

#include "game/runner/ClipBullet.h"
#include "tests/game/level/TrackTestWorld.h"

#include "engine/core/Math.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

namespace {

using level_test::TrackTestWorld;
using Tallowgate::Clip;
using Tallowgate::ClipBullet;

// Tests here place a clip at this z in a fresh track world, so nothing carries over between them.
// Loading goes one of two ways: bullets fired one unit short of the clip and carried in by ticking
// the world, or direct AddBullet calls with no physics. The load count, label, applied state and
// cartridges are then read back from the clip itself. A clip becomes applied when it is full or
// when the runner reaches it.
constexpr float k_ClipZ = 6.0f;

// A clip of the shipped template with only its first `size` cartridges listed, as a template
// for a smaller clip would list them.
Clip& SmallClip(TrackTestWorld& track, int size, const glm::vec3& where)
{
    // Held by value, so the erase below edits a local tree and not the template that later clips
    // are made from.
    engine::Json node = track.World().GetContent().GetTemplate("Clip").root;
    engine::Json& bullets = node["components"][0]["m_Bullets"];
    // Size must not exceed the number of listed cartridges, or the start of the range passes its
    // end. With six listed and size 4, entries 4 and 5 go.
    bullets.erase(bullets.begin() + size, bullets.end());
    engine::SceneObject& object = engine::InstantiateNode(track.World(), node, &track.World().GetContent(), "test", "");
    object.GetTransform().SetPosition(where);
    return *object.GetComponent<Clip>();
}

TEST(ClipTest, SixHitsFillItAndTheSixthSendsItOffWithTheLabelAtSixOfSix)
{
    TrackTestWorld track;
    auto& clip = track.Place<Clip>("Clip", {0.0f, 0.0f, k_ClipZ});
    track.Tick(1);
    ASSERT_EQ(clip.Size(), 6);
    EXPECT_EQ(clip.NumText()->GetText(), "0/6");
    for (int shot = 1; shot <= 6; ++shot) {
        track.Fire(0.0f, k_ClipZ - 1.0f);
        track.Tick(10);
        EXPECT_EQ(clip.LoadCount(), shot);
        // Applied must be false after hits 1 to 5 and turn true exactly on hit 6.
        EXPECT_EQ(clip.Applied(), shot == 6) << "after hit " << shot;
    }
    EXPECT_EQ(clip.NumText()->GetText(), "6/6");
    track.Fire(0.0f, k_ClipZ - 1.0f);
    track.Tick(10);
    EXPECT_EQ(clip.LoadCount(), 6) << "a clip that was sent off lets bullets through";
}

TEST(ClipTest, TouchedByTheRunnerAfterThreeHitsItCarriesThreeAndHidesTheRest)
{
    TrackTestWorld track;
    auto& clip = track.Place<Clip>("Clip", {0.0f, 0.0f, k_ClipZ});
    // Three hits leave the clip half full, so only the runner's touch can be what applies it.
    for (int shot = 0; shot < 3; ++shot) {
        track.Fire(0.0f, k_ClipZ - 1.0f);
        track.Tick(10);
    }
    track.PutRunner(0.0f, k_ClipZ);
    track.Tick(2);
    ASSERT_TRUE(clip.Applied());
    EXPECT_EQ(clip.LoadCount(), 3);
    for (int i = 0; i < clip.Size(); ++i) {
        EXPECT_EQ(clip.BulletAt(i)->GetObject().ActiveSelf(), i < 3) << "cartridge " << i;
    }
    EXPECT_EQ(clip.PopBullet(), clip.BulletAt(2)) << "the last filled comes out first";
    EXPECT_EQ(clip.LoadCount(), 2);
}

TEST(ClipTest, APenetratingBulletFillsItOnceAndFliesOn)
{
    TrackTestWorld track;
    auto& clip = track.Place<Clip>("Clip", {0.0f, 0.0f, k_ClipZ});
    Tallowgate::Bullet& bullet = track.Fire(0.0f, k_ClipZ - 1.0f, 1.0f, true);
    track.Tick(20);
    EXPECT_EQ(clip.LoadCount(), 1);
    EXPECT_TRUE(bullet.IsActive());
    // The bullet started at z 5 and the clip stands at 6, so a z above 7 means it passed right
    // through.
    EXPECT_GT(bullet.GetTransform().Position().z, k_ClipZ + 1.0f);
}

TEST(ClipTest, TheLabelCountsAgainstTheClipsOwnSize)
{
    TrackTestWorld track;
    const int sizes[] = {6, 4};
    for (const int size : sizes) {
        Clip& clip = SmallClip(track, size, {0.0f, 0.0f, k_ClipZ});
        // Three stays below both sizes, so neither clip is sent off and the labels read 3/6 and
        // 3/4.
        for (int i = 0; i < 3; ++i) {
            clip.AddBullet();
        }
        EXPECT_EQ(clip.NumText()->GetText(), "3/" + std::to_string(size));
        EXPECT_FALSE(clip.Applied());
        // The next round puts its clip at the same spot, so this one is removed first.
        track.World().Destroy(clip.GetObject());
        track.Tick(1);
    }
}

TEST(ClipTest, WaitingCartridgesAreSeeThroughWithoutFadingAnyOtherClip)
{
    TrackTestWorld track;
    auto& first = track.Place<Clip>("Clip", {0.0f, 0.0f, k_ClipZ});
    auto& second = track.Place<Clip>("Clip", {2.0f, 0.0f, k_ClipZ});
    first.AddBullet();
    EXPECT_FLOAT_EQ(first.BulletAt(0)->Alpha(), 1.0f) << "filled";
    EXPECT_FLOAT_EQ(first.BulletAt(1)->Alpha(), ClipBullet::k_HintAlpha) << "waiting";
    first.BulletAt(1)->SetColorAlpha(0.2f);
    EXPECT_FLOAT_EQ(second.BulletAt(1)->Alpha(), ClipBullet::k_HintAlpha) << "another clip's cartridge";
    const engine::MeshRenderer* renderer = first.BulletAt(1)->Renderers().front().Get();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->CurrentMaterial(), nullptr);
    EXPECT_FLOAT_EQ(renderer->CurrentMaterial()->Color.a, 1.0f) << "the shared material keeps its alpha";
}

TEST(ClipTest, ThrownAwayItTumblesSeveralWholeTurnsAndIsGone)
{
    TrackTestWorld track;
    auto& clip = track.Place<Clip>("Clip", {0.0f, 0.0f, k_ClipZ});
    // The clip is expected to vanish during the loop, so its object is followed through a Ref that
    // can be tested for null.
    engine::Ref<engine::SceneObject> object = clip.GetObject();
    const glm::vec3 start = clip.GetTransform().Position();
    clip.Clear();
    float turned = 0.0f;  // degrees, summed frame by frame
    glm::quat last = clip.GetTransform().Rotation();
    for (int frame = 0; frame < 60 * 2 && object.Get(); ++frame) {
        track.Tick(1);
        if (!object.Get()) {
            break;
        }
        const glm::quat now = object->GetTransform().Rotation();
        // Adding up the small turn of each frame keeps whole turns; comparing only first and last
        // rotation would read two full turns as none.
        turned += glm::degrees(glm::angle(glm::inverse(last) * now));
        last = now;
        if (frame == 60) {
            EXPECT_LT(object->GetTransform().Position().x, start.x) << "it hops off to the left";
        }
    }
    EXPECT_GT(turned, 720.0f) << "a shortest-path turn would move it less than half a turn";
    track.Tick(5);
    EXPECT_EQ(object.Get(), nullptr);
}

}  // namespace
