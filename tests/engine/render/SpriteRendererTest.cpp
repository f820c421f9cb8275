// Sprite renderers in a world without a window: the quad's size and tint, the sprite's shared
// unlit see-through material, a missing sprite that warns once and draws nothing, textures
// set in code, fills, signs of icon and text, loading from templates, clones, and leaving the
// render scene.
#include "engine/core/Log.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteLibrary.h"

#include <glm/gtc/matrix_transform.hpp>  // Required for: glm::scale
#include <gtest/gtest.h>

namespace {

// The size is deliberately not square and the roll is 30 degrees, so swapped axes or a lost
// rotation would show in the matrix checks. Other tests lean on these values too: the position (1,
// 0.5, 12), the name Circle and the size come back as expected results.
const engine::Json k_Coin = engine::Json::parse(R"({
    "name": "Coin", "transform": {"position": [1, 0.5, 12], "euler": [0, 0, 30]},
    "components": [{ "type": "SpriteRenderer", "m_Sprite": "Circle", "m_Color": "#FFD040",
                     "m_Size": [0.6, 0.4] }]
})");

// A gate's progress icon: the same sprite as the coin, half swept from the bottom.
const engine::Json k_GateIcon = engine::Json::parse(R"({
    "name": "GateIcon", "transform": {"position": [-1, 1.5, 14]},
    "components": [{ "type": "SpriteRenderer", "m_Sprite": "Circle", "m_Size": [0.8, 0.8],
                     "m_FillMethod": "Radial360", "m_FillAmount": 0.5, "m_FillOrigin": 0 }]
})");

// Tests spawn renderers into the fixture's world, change them through their setters, then collect
// the render scene and look at the items that come out. GoogleTest builds a new fixture for each
// test, so source counts start from zero.
class SpriteRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration comes first because the templates name their components by type string when
        // they are instantiated.
        engine::RenderScene::RegisterComponents();
        m_Content = std::make_shared<engine::Content>(TG_TEST_DATA "/render/content");
        m_World.SetContent(m_Content);
    }

    // The returned reference points at a component the world's object owns, so it must not be used
    // once that object is destroyed. The component pointer is dereferenced unchecked: the node has
    // to contain a SpriteRenderer. The path is just the name that content errors report, as the
    // bad-field test expects.
    engine::SpriteRenderer& Spawn(const engine::Json& node)
    {
        engine::SceneObject& object = engine::InstantiateNode(m_World, node, m_Content.get(), "templates/Test.json");
        return *object.GetComponent<engine::SpriteRenderer>();
    }

    // Refills the one shared list and returns a reference to it, so a second call replaces what
    // the first one showed. Copy an item to keep it across calls.
    const engine::RenderList& Collect()
    {
        engine::RenderScene::Of(m_World).Collect(m_List);
        return m_List;
    }

    engine::World m_World;
    std::shared_ptr<engine::Content> m_Content;
    engine::RenderList m_List;
};

TEST_F(SpriteRendererTest, DrawsTheSpriteOnATintedQuadOfItsSize)
{
    engine::SpriteRenderer& coin = Spawn(k_Coin);
    const auto items = Collect().Items();
    ASSERT_EQ(items.size(), 1u);
    const engine::RenderItem& item = items[0];
    EXPECT_EQ(item.Geometry, engine::SpriteRenderer::UnitQuad().get());
    // #FFD040 is 255, 208, 64, and a colour written without alpha comes out opaque.
    EXPECT_EQ(item.Color, glm::vec4(1, 208.0f / 255.0f, 64.0f / 255.0f, 1));
    // The size scales on the right of the object's matrix, so it acts along the quad's own axes
    // before the 30 degree roll. The other way round would stretch the rolled quad along the
    // world's axes.
    const glm::mat4 expected = coin.GetTransform().LocalToWorld() * glm::scale(glm::mat4(1), glm::vec3(0.6f, 0.4f, 1));
    for (int column = 0; column < 4; ++column) {
        EXPECT_NEAR(glm::distance(item.World[column], expected[column]), 0.0f, 1e-5f) << "column " << column;
    }
    ASSERT_NE(item.Surface, nullptr);
    EXPECT_TRUE(item.Surface->Transparent);
    EXPECT_FALSE(item.Surface->Lit);
    EXPECT_EQ(item.Surface->MainTexture, m_World.Services().Get<engine::SpriteLibrary>().Find("Circle")->Tex);
    EXPECT_EQ(item.Surface->TextureScale, glm::vec2(1.0f));
    EXPECT_EQ(item.Surface->TextureOffset, glm::vec2(0.0f));

    coin.SetColor({1, 1, 1, 0.5f});
    // The second column is the quad's up axis, whose length is its height. The roll does not
    // change a length and the object has no scale of its own, so a height of 2 reads back as 2.
    coin.SetSize({2, 2});
    EXPECT_EQ(Collect().Items()[0].Color.a, 0.5f);
    EXPECT_NEAR(glm::length(glm::vec3(Collect().Items()[0].World[1])), 2.0f, 1e-5f);
}

TEST_F(SpriteRendererTest, RenderersOfOneSpriteShareAMaterialAndBatch)
{
    std::vector<engine::SpriteRenderer*> coins;
    for (int i = 0; i < 4; ++i) {
        coins.push_back(&Spawn(k_Coin));
        // The coins stand at z 10, 11, 12 and 13, which fixes their order from far to near for the
        // batch counts below.
        coins.back()->GetTransform().SetPosition({0.0f, 0.5f, 10.0f + static_cast<float>(i)});
    }
    for (const engine::SpriteRenderer* coin : coins) {
        EXPECT_EQ(coin->CurrentMaterial(), coins[0]->CurrentMaterial());
    }
    engine::Camera camera;
    camera.SetPose({0, 2, 0}, glm::quat(1, 0, 0, 0));
    engine::RenderQueue queue;
    queue.Build(Collect(), camera);
    EXPECT_EQ(queue.BatchCount(), 1u);
    // The ring is at z 11, so the far to near order is circles at 13 and 12, the ring at 11, then
    // the circle at 10. Merging the circles across the ring would save a batch but break the depth
    // order that blending needs.
    coins[1]->SetSprite("Ring");
    queue.Build(Collect(), camera);
    EXPECT_EQ(queue.BatchCount(), 3u) << "far to near: circles, the ring between them, circles";
}

TEST_F(SpriteRendererTest, MissingSpriteWarnsOnceAndDrawsNothing)
{
    // The capture has to exist before the first spawn, or a warning given while the sprite is
    // being loaded would be missed and the count would come out wrong.
    engine::LogCapture log;
    const engine::Json node = engine::Json::parse(
        R"({"name": "Icon", "components": [{"type": "SpriteRenderer", "m_Sprite": "icons/NoSuchSpriteHere"}]})");
    engine::SpriteRenderer& first = Spawn(node);
    Spawn(node);
    for (int frame = 0; frame < 5; ++frame) {
        m_World.Tick(1.0f / 60.0f);
        EXPECT_TRUE(Collect().Empty());
    }
    // Switching the object off and on gives the renderer another chance to warn. The count must
    // still be one after two renderers, five frames and this.
    first.GetObject().SetActive(false);
    first.GetObject().SetActive(true);
    EXPECT_EQ(log.Count("icons/NoSuchSpriteHere"), 1);
    EXPECT_EQ(first.CurrentMaterial(), nullptr);
    // The second renderer still names the missing sprite, so the list grows to one item and not
    // two.
    first.SetSprite("Circle");
    EXPECT_EQ(Collect().Size(), 1u) << "a sprite that exists draws again";
}

TEST_F(SpriteRendererTest, TextureSetInCodeDrawsWholeAndNoneDrawsNothing)
{
    // Starting from a renderer that already has a named sprite shows that setting a texture clears
    // the name, and that a null texture later does not bring the circle back.
    engine::SpriteRenderer& icon = Spawn(k_Coin);
    const std::shared_ptr<engine::Texture> texture =
        engine::Texture::FromImage(engine::Image::Filled(8, 4, glm::u8vec4(10, 20, 30, 255)));
    icon.SetTexture(texture);
    EXPECT_EQ(icon.SpriteName(), "");
    ASSERT_EQ(Collect().Size(), 1u);
    EXPECT_EQ(Collect().Items()[0].Surface->MainTexture, texture);
    icon.SetTexture(nullptr);
    EXPECT_TRUE(Collect().Empty());
}

TEST_F(SpriteRendererTest, BillboardTurnsToTheMainCamera)
{
    engine::SceneObject& cameraObject = m_World.CreateObject("Camera");
    // Pitch and yaw together keep the camera's axes away from the world's, so a quad that never
    // turned would fail the checks.
    cameraObject.GetTransform().SetEulerAngles({28, -4.5f, 0});
    cameraObject.AddComponent<engine::SceneCamera>();
    engine::SpriteRenderer& coin = Spawn(k_Coin);
    coin.SetBillboard(true);
    const glm::mat4 world = Collect().Items()[0].World;
    EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(world[2])), cameraObject.GetTransform().Forward()), 1.0f, 1e-5f);
    // The coin's template rolls it by 30 degrees. Matching the camera's right axis as well as its
    // forward one proves that a billboard drops that roll. The columns are normalized because they
    // carry the sprite's size.
    EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(world[0])), cameraObject.GetTransform().Right()), 1.0f, 1e-5f);
    EXPECT_EQ(glm::vec3(world[3]), glm::vec3(1, 0.5f, 12));
}

TEST_F(SpriteRendererTest, ClonesCopyTheFieldsAndDestroyedOnesLeave)
{
    engine::SpriteRenderer& original = Spawn(k_Coin);
    // This flag is not in the template, so finding it on the clone shows that cloning copies the
    // live fields and does not go back to the template.
    original.SetBillboard(true);
    engine::SceneObject& copy = engine::Clone(m_World, original.GetObject());
    const auto* cloned = copy.GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->SpriteName(), "Circle");
    EXPECT_EQ(cloned->Color(), original.Color());
    EXPECT_EQ(cloned->Size(), glm::vec2(0.6f, 0.4f));
    EXPECT_TRUE(cloned->Billboard());
    EXPECT_EQ(cloned->CurrentMaterial(), original.CurrentMaterial());
    EXPECT_EQ(Collect().Size(), 2u);
    m_World.Destroy(original.GetObject());
    // The checks on the destroyed renderer wait for a tick. Afterwards it must be gone from the
    // scene's sources as well as from the drawn items, leaving the clone alone.
    m_World.Tick(1.0f / 60.0f);
    EXPECT_EQ(Collect().Size(), 1u);
    EXPECT_EQ(engine::RenderScene::Of(m_World).SourceCount(), 1u);
}

TEST_F(SpriteRendererTest, BadFieldValuesNameTheFileAndPlace)
{
    struct Case {
        const char* Component;
        const char* Message;
    };
    // Each component is wrong in a single field: too few numbers, a number for a string, a string
    // for a bool, an unreadable colour, an unknown fill method and a string for a number. The
    // message must give the file and the path to that field.
    const Case cases[] = {
        {R"({"type": "SpriteRenderer", "m_Size": [1]})", "templates/Test.json: /components/0/m_Size"},
        {R"({"type": "SpriteRenderer", "m_Sprite": 3})", "templates/Test.json: /components/0/m_Sprite"},
        {R"({"type": "SpriteRenderer", "m_Billboard": "yes"})", "templates/Test.json: /components/0/m_Billboard"},
        {R"({"type": "SpriteRenderer", "m_Color": "gold"})", "templates/Test.json: /components/0/m_Color"},
        {R"({"type": "SpriteRenderer", "m_FillMethod": "Spiral"})", "templates/Test.json: /components/0/m_FillMethod"},
        {R"({"type": "SpriteRenderer", "m_FillAmount": "full"})", "templates/Test.json: /components/0/m_FillAmount"},
    };
    for (const Case& c : cases) {
        // The inner braces wrap the parsed component in an array of one, hence the 0 in the
        // expected paths.
        const engine::Json node = {{"name", "Broken"}, {"components", {engine::Json::parse(c.Component)}}};
        try {
            engine::InstantiateNode(m_World, node, m_Content.get(), "templates/Test.json");
            // This failure is not fatal, so the remaining cases still run. An exception of another
            // type is not caught here and fails the test.
            ADD_FAILURE() << "no error for " << c.Component;
        } catch (const engine::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(engine::RenderScene::Of(m_World).SourceCount(), 0u) << "nothing is left behind";
}

// The corners of the piece `item` draws, in its quad's own units.
std::pair<glm::vec2, glm::vec2> PieceBounds(const engine::RenderItem& item)
{
    // The bounds start inside out so that the first vertex sets both. Geometry without vertices
    // would return them that way, with low above high.
    glm::vec2 low(1e9f);
    glm::vec2 high(-1e9f);
    for (const glm::vec3& p : item.Geometry->Positions) {
        low = glm::min(low, glm::vec2(p));
        high = glm::max(high, glm::vec2(p));
    }
    return {low, high};
}

TEST_F(SpriteRendererTest, AFillDrawsItsPieceWithTheSharedMaterial)
{
    engine::SpriteRenderer& coin = Spawn(k_Coin);
    engine::SpriteRenderer& icon = Spawn(k_GateIcon);
    ASSERT_EQ(Collect().Size(), 2u);
    // Taken by value, because the checks below collect again and refill the list. The coin was
    // spawned first, so the icon is item 1.
    const engine::RenderItem filled = Collect().Items()[1];
    EXPECT_NE(filled.Geometry, engine::SpriteRenderer::UnitQuad().get());
    EXPECT_EQ(filled.Geometry, icon.CurrentShape());
    EXPECT_EQ(filled.Surface, Collect().Items()[0].Surface) << "one material for the sprite, filled or not";
    const auto [low, high] = PieceBounds(filled);
    EXPECT_NEAR(glm::distance(low, glm::vec2(-0.5f)), 0.0f, 1e-5f) << "swept from the bottom clockwise: the left half";
    EXPECT_NEAR(glm::distance(high, glm::vec2(0.0f, 0.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec3(filled.World[0])), 0.8f, 1e-5f) << "scaled to the sprite's size";

    icon.SetFillAmount(0.25f);
    const auto [quarterLow, quarterHigh] = PieceBounds(Collect().Items()[1]);
    EXPECT_NEAR(glm::distance(quarterHigh, glm::vec2(0.0f)), 0.0f, 1e-5f) << "a quarter: the bottom left";

    icon.SetFillAmount(0.0f);
    EXPECT_EQ(Collect().Size(), 1u) << "filled to nothing draws nothing";

    // A full sprite goes back to the shared unit quad instead of a piece of its own. With the mesh
    // and material equal, the two can share a batch although their sizes differ, 0.6 by 0.4
    // against 0.8 by 0.8.
    icon.SetFillAmount(1.0f);
    icon.GetTransform().SetPosition(coin.GetTransform().Position() + glm::vec3(0.5f, 0, 0));
    ASSERT_EQ(Collect().Size(), 2u);
    EXPECT_EQ(Collect().Items()[1].Geometry, engine::SpriteRenderer::UnitQuad().get());
    engine::Camera camera;
    camera.SetPose({0, 2, 0}, glm::quat(1, 0, 0, 0));
    engine::RenderQueue queue;
    queue.Build(Collect(), camera);
    EXPECT_EQ(queue.BatchCount(), 1u) << "a full icon batches with the other sprites";
}

TEST_F(SpriteRendererTest, FillingUpKeepsThePiecesMemory)
{
    // A gate's icon fills with every hit during a run: its piece is rebuilt in the memory it
    // was made with, so a hit allocates nothing.
    engine::SpriteRenderer& icon = Spawn(k_GateIcon);
    // The piece is made at almost its smallest, so memory sized just for that fill would have to
    // grow in the loop and the data pointers would move.
    icon.SetFillAmount(0.01f);
    const engine::Mesh* piece = icon.CurrentShape();
    ASSERT_NE(piece, nullptr);
    const glm::vec3* positions = piece->Positions.data();
    const std::uint32_t* indices = piece->Indices.data();
    for (const float amount : {0.2f, 0.4f, 0.6f, 0.8f, 0.99f, 0.3f}) {
        icon.SetFillAmount(amount);
        ASSERT_EQ(icon.CurrentShape(), piece) << amount;
        EXPECT_EQ(piece->Positions.data(), positions) << "vertices moved at fill " << amount;
        EXPECT_EQ(piece->Indices.data(), indices) << "indices moved at fill " << amount;
        if (amount == 0.99f) {
            // From the bottom middle the sweep passes all four corners before it ends, which cuts
            // the fan into five triangles of three indices, 15 in all.
            EXPECT_EQ(piece->Indices.size(), 15u) << "nearly full: the biggest fan, five slices";
        }
    }
}

TEST_F(SpriteRendererTest, ClonesCopyTheFillAndDrawTheirOwnPiece)
{
    engine::SpriteRenderer& icon = Spawn(k_GateIcon);
    // Both values differ from what the template gives, so a clone made from the template's
    // settings would fail.
    icon.SetFillClockwise(false);
    icon.SetFillOrigin(2);
    engine::SceneObject& copy = engine::Clone(m_World, icon.GetObject());
    auto* cloned = copy.GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(cloned->FillMethod(), engine::FillMethod::Radial360);
    EXPECT_EQ(cloned->FillAmount(), 0.5f);
    EXPECT_EQ(cloned->FillOrigin(), 2);
    EXPECT_FALSE(cloned->FillClockwise());
    ASSERT_NE(cloned->CurrentShape(), nullptr);
    // The clone has a mesh of its own with equal vertices. Sharing the mesh would let a change to
    // one fill alter the other, which the last check rules out.
    EXPECT_NE(cloned->CurrentShape(), icon.CurrentShape());
    EXPECT_EQ(cloned->CurrentShape()->Positions, icon.CurrentShape()->Positions);

    cloned->SetFillAmount(0.75f);
    EXPECT_NE(cloned->CurrentShape()->Positions, icon.CurrentShape()->Positions) << "the copy fills on its own";
}

TEST_F(SpriteRendererTest, SignsOfIconAndTextDrawFarToNearTogether)
{
    // Two signs over the track, each an icon with a label in front of it.
    const engine::Json label = engine::Json::parse(
        R"({"name": "Label", "components": [{"type": "TextLabel", "m_Text": "+12", "m_LineHeight": 0.5}]})");
    // The label stands 0.1 nearer the camera than its icon. It is instantiated directly because
    // Spawn expects a SpriteRenderer on the node.
    for (const float z : {20.0f, 10.0f}) {
        engine::SpriteRenderer& icon = Spawn(k_GateIcon);
        icon.GetTransform().SetPosition({0, 1, z});
        engine::SceneObject& text = engine::InstantiateNode(m_World, label, m_Content.get(), "templates/Test.json");
        text.GetTransform().SetPosition({0, 1, z - 0.1f});
    }
    engine::Camera camera;
    camera.SetPose({0, 1, 0}, glm::quat(1, 0, 0, 0));
    engine::RenderQueue queue;
    queue.Build(Collect(), camera);
    EXPECT_TRUE(queue.Opaque().empty());
    // Four batches for four items means one instance in each. Grouping the icons and the labels by
    // kind would draw the near icon before the far label, out of depth order.
    ASSERT_EQ(queue.Transparent().size(), 4u);
    const float expected[] = {20.0f, 19.9f, 10.0f, 9.9f};  // each label over its own icon
    for (std::size_t b = 0; b < 4; ++b) {
        // First is the index of a batch's first instance, and the fourth matrix column holds that
        // instance's position.
        EXPECT_NEAR(queue.Instances()[queue.Transparent()[b].First].World[3].z, expected[b], 1e-5f) << "batch " << b;
    }
}

}  // namespace
