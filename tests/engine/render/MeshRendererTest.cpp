// Mesh renderers in a world: read from template JSON, drawn at their object's world pose,
// sharing meshes and materials so that alike renderers batch, copied with their objects, and
// leaving the frame's list when disabled or destroyed.
#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace {

// Follows a renderer from its JSON description to what is drawn: Spawn builds objects in the
// fixture's world, that world's RenderScene gathers their renderers, and the batching tests pass
// the gathered list on to a RenderQueue with a camera. Changes to a transform, tint or material
// are picked up by collecting again, and the queue has to be rebuilt after that. Object identity
// matters throughout, since many checks compare mesh and material pointers to tell sharing from
// copying.
const engine::Json k_Block = engine::Json::parse(R"({
    "name": "Block", "transform": {"position": [1, 2, 3]},
    "children": [{ "name": "Body", "transform": {"position": [0, 1, 0], "scale": [2, 2, 2]},
                   "components": [{ "type": "MeshRenderer",
                                    "m_Mesh": {"Shape": "RoundedBox", "Size": [1, 0.5, 1], "Radius": 0.1},
                                    "m_Material": {"Color": "#FF8000", "Pattern": "Stripes", "PatternCount": 4} }] }]
})");

class MeshRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before any Spawn, because the descriptions name their component type as text. It
        // runs for each test, so repeated registration has to work.
        engine::RenderScene::RegisterComponents();
        m_Content = std::make_shared<engine::Content>(TG_TEST_DATA "/render/content");
        m_World.SetContent(m_Content);
    }

    engine::SceneObject& Spawn(const engine::Json& node)
    {
        // The node is passed in directly; the path serves as the label that error and warning
        // texts begin with.
        return engine::InstantiateNode(m_World, node, m_Content.get(), "templates/Test.json");
    }

    // Refills the one list of the fixture and returns a reference to it, so a list or item
    // obtained earlier must not be relied on after the next call.
    engine::RenderList& Collect()
    {
        engine::RenderScene::Of(m_World).Collect(m_List);
        return m_List;
    }

    engine::World m_World;
    std::shared_ptr<engine::Content> m_Content;
    engine::RenderList m_List;
};

TEST_F(MeshRendererTest, TemplateRendererDrawsAtItsObjectsWorldPose)
{
    engine::SceneObject& block = Spawn(k_Block);
    const engine::RenderList& list = Collect();
    ASSERT_EQ(list.Size(), 1u);
    const engine::RenderItem& item = list.Items()[0];
    EXPECT_EQ(item.World, block.Find("Body")->GetTransform().LocalToWorld());
    // The fourth column is the translation: parent (1, 2, 3) plus child (0, 1, 0). The body's own
    // scale of 2 does not enter into it.
    EXPECT_EQ(glm::vec3(item.World[3]), glm::vec3(1, 3, 3));
    // A rounded box of that size: its farthest points are a rounding radius past the inner corners.
    EXPECT_NEAR(item.Geometry->Bounds().Radius, glm::length(glm::vec3(0.4f, 0.15f, 0.4f)) + 0.1f, 1e-3f);
    // 0x80 is 128, so green is 128 / 255, about 0.502 and not 0.5; alpha is absent from the text
    // and becomes 1.
    EXPECT_EQ(item.Surface->Color, glm::vec4(1, 128.0f / 255.0f, 0, 1));
    ASSERT_TRUE(item.Surface->MainTexture);
    EXPECT_EQ(item.Surface->MainTexture->Pixels().At(20, 0), glm::u8vec4(0, 0, 0, 255)) << "second stripe";
    // Moving the object moves what is drawn.
    block.GetTransform().SetPosition({0, 0, 10});
    EXPECT_EQ(glm::vec3(Collect().Items()[0].World[3]), glm::vec3(0, 1, 10));
}

TEST_F(MeshRendererTest, AlikeRenderersShareAndBatchUntilOneTakesItsOwnMaterial)
{
    std::vector<engine::MeshRenderer*> renderers;
    for (int i = 0; i < 5; ++i) {
        renderers.push_back(Spawn(k_Block).Find("Body")->GetComponent<engine::MeshRenderer>());
    }
    // Each Spawn reads the description anew, yet the first and the last renderer must end up with
    // the very same objects.
    EXPECT_EQ(renderers[0]->GetMesh(), renderers[4]->GetMesh());
    EXPECT_EQ(renderers[0]->SharedMaterial(), renderers[4]->SharedMaterial());
    renderers[1]->SetColor({0, 1, 0, 1});  // a tint keeps the batch
    engine::Camera camera;
    // The identity rotation looks along +z, so from z = -10 the bodies at (1, 3, 3) lie ahead.
    camera.SetPose({0, 2, -10}, glm::quat(1, 0, 0, 0));
    engine::RenderQueue queue;
    queue.Build(Collect(), camera);
    EXPECT_EQ(queue.BatchCount(), 1u);

    renderers[2]->OwnMaterial().Color = {0, 0, 1, 1};  // its own look: a batch of its own
    queue.Build(Collect(), camera);
    EXPECT_EQ(queue.BatchCount(), 2u);
    // Writing the own material of one renderer must not reach the shared one that the others still
    // draw with.
    EXPECT_EQ(renderers[0]->CurrentMaterial()->Color, glm::vec4(1, 128.0f / 255.0f, 0, 1));
}

TEST_F(MeshRendererTest, AFadingTintDrawsBlendedWithoutAMaterialOfItsOwn)
{
    // One mesh with no coarser forms, so that distance alone splits no batch.
    const auto box = std::make_shared<engine::Mesh>(engine::MeshBuilder::Box({1, 0.5f, 1}));
    std::vector<engine::MeshRenderer*> renderers;
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject& block = Spawn(k_Block);
        // Spaced along the view direction at z = 0, 5, 10 and 15, which gives the blended ones a
        // definite depth order.
        block.GetTransform().SetPosition({0, 0, 5.0f * static_cast<float>(i)});
        renderers.push_back(block.Find("Body")->GetComponent<engine::MeshRenderer>());
        renderers.back()->SetMesh(box);
    }
    // Renderers 1 and 3 fade while 0 and 2 stay opaque, so each group has a member of the other
    // between its own in depth.
    renderers[1]->SetColor({1, 1, 1, 0.4f});
    renderers[3]->SetColor({1, 1, 1, 0.8f});
    engine::Camera camera;
    camera.SetPose({0, 2, -10}, glm::quat(1, 0, 0, 0));
    engine::RenderQueue queue;
    queue.Build(Collect(), camera);

    const engine::Material* shared = renderers[0]->SharedMaterial().get();
    for (const engine::MeshRenderer* renderer : renderers) {
        EXPECT_EQ(renderer->CurrentMaterial(), shared) << "no material copy for a tint";
    }
    ASSERT_EQ(queue.Opaque().size(), 1u);
    EXPECT_EQ(queue.Opaque()[0].Count, 2u);
    ASSERT_EQ(queue.Transparent().size(), 1u) << "fading neighbours alike still share a batch";
    const engine::DrawBatch& faded = queue.Transparent()[0];
    EXPECT_EQ(faded.Surface, shared);
    // Ends the test on a wrong count, as the instance after First is read below.
    ASSERT_EQ(faded.Count, 2u);
    // Blending needs the background drawn first: renderer 3 at z = 15 with alpha 0.8 precedes
    // renderer 1 at z = 5 with 0.4, even inside one batch.
    EXPECT_EQ(queue.Instances()[faded.First].Color.a, 0.8f) << "the farther one first";
    EXPECT_EQ(queue.Instances()[faded.First + 1].Color.a, 0.4f);

    renderers[1]->SetColor({1, 1, 1, 1});  // faded back in: back in the opaque batch
    renderers[3]->SetColor({1, 1, 1, 1});
    queue.Build(Collect(), camera);
    EXPECT_EQ(queue.BatchCount(), 1u);
}

TEST_F(MeshRendererTest, DisabledAndDestroyedRenderersLeaveTheList)
{
    engine::SceneObject& a = Spawn(k_Block);
    engine::SceneObject& b = Spawn(k_Block);
    engine::SceneObject& c = Spawn(k_Block);
    EXPECT_EQ(Collect().Size(), 3u);
    // The renderer sits on the child, so switching off the parent has to take effect further down.
    // The next line switches off just the component.
    a.SetActive(false);
    b.Find("Body")->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    EXPECT_EQ(Collect().Size(), 1u);
    a.SetActive(true);
    EXPECT_EQ(Collect().Size(), 2u);
    m_World.Destroy(c);
    // The list is read after a tick, so the test holds whether the object goes at once or at the
    // end of the frame.
    m_World.Tick(1.0f / 60.0f);
    ASSERT_EQ(Collect().Size(), 1u);
    EXPECT_EQ(Collect().Items()[0].World, a.Find("Body")->GetTransform().LocalToWorld());
    // Only the first block counts: the second still exists but its renderer is disabled, and the
    // third is destroyed.
    EXPECT_EQ(engine::RenderScene::Of(m_World).RendererCount(), 1u);
}

TEST_F(MeshRendererTest, ClonesShareTheMeshAndCopyTheOwnMaterial)
{
    engine::SceneObject& gun = Spawn(k_Block);
    auto* original = gun.Find("Body")->GetComponent<engine::MeshRenderer>();
    // Own material and tint are both set before cloning, as they are copied separately and checked
    // separately below.
    original->OwnMaterial().Color = {0.2f, 0.2f, 0.2f, 1};
    original->SetColor({1, 0, 0, 1});
    engine::SceneObject& copy = engine::Clone(m_World, gun);
    auto* cloned = copy.Find("Body")->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetMesh(), original->GetMesh());
    EXPECT_EQ(cloned->SharedMaterial(), original->SharedMaterial());
    // A different object with equal content: editing the clone's look later leaves the original
    // alone.
    EXPECT_NE(cloned->CurrentMaterial(), original->CurrentMaterial());
    EXPECT_EQ(cloned->CurrentMaterial()->Color, glm::vec4(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(cloned->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(Collect().Size(), 2u);
}

TEST_F(MeshRendererTest, RunTimeMeshDrawsOnceSet)
{
    engine::SceneObject& track = Spawn(engine::Json::parse(
        R"({"name": "Track", "components": [{"type": "MeshRenderer", "m_Mesh": null, "m_Material": {"Texture": "textures/Tiles.png", "Nearest": true}}]})"));
    // A null mesh is a valid description; the renderer exists but contributes no item until it has
    // geometry.
    EXPECT_EQ(Collect().Size(), 0u);
    auto* renderer = track.GetComponent<engine::MeshRenderer>();
    auto mesh = std::make_shared<engine::Mesh>(engine::MeshBuilder::Quad({4, 40}));
    renderer->SetMesh(mesh);
    ASSERT_EQ(Collect().Size(), 1u);
    // The item refers to the mesh that was set, not to a duplicate.
    EXPECT_EQ(Collect().Items()[0].Geometry, mesh.get());
    const auto& texture = renderer->CurrentMaterial()->MainTexture;
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Pixels().At(1, 1), glm::u8vec4(255, 255, 255, 255));
    // The flag stands in the material's description but takes effect as the filter of its texture.
    EXPECT_EQ(texture->Filtering(), engine::Texture::Filter::Nearest);
}

TEST_F(MeshRendererTest, BadDescriptionsNameTheFileAndPlace)
{
    struct Case {
        const char* Component;
        const char* Message;
    };
    const Case cases[] = {
        {R"({"type": "MeshRenderer", "m_Mesh": {"Shape": "Teapot"}})",
         "templates/Test.json: /components/0/m_Mesh: unknown shape \"Teapot\""},
        {R"({"type": "MeshRenderer", "m_Mesh": {"Shape": "Box", "Colour": 1}})", "unknown field \"Colour\""},
        {R"({"type": "MeshRenderer", "m_Material": {"Pattern": "Plaid"}})", "unknown pattern \"Plaid\""},
        {R"({"type": "MeshRenderer", "m_Material": {"Color": "red"}})", "/components/0/m_Material/Color"},
    };
    for (const Case& c : cases) {
        // The inner braces make an array of one element, which is why the expected messages place
        // the problem at /components/0.
        const engine::Json node = {{"name", "Broken"}, {"components", {engine::Json::parse(c.Component)}}};
        try {
            Spawn(node);
            // Reached only when Spawn returns normally, so a description accepted by mistake fails
            // the test too.
            ADD_FAILURE() << "no error for " << c.Component;
        } catch (const engine::ContentError& error) {
            // A part of the text is enough, so most cases leave out the file label and the first
            // one checks it.
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
    }
    // Each failed Spawn has to take back whatever it had already added to the world's render
    // scene.
    EXPECT_EQ(engine::RenderScene::Of(m_World).RendererCount(), 0u) << "nothing is left behind";
}

TEST_F(MeshRendererTest, MissingTextureWarnsAndDrawsUntextured)
{
    // Must exist before the Spawn, since the warning is logged while the description is being
    // read.
    engine::LogCapture log;
    engine::SceneObject& object = Spawn(engine::Json::parse(
        R"({"name": "Sign", "components": [{"type": "MeshRenderer", "m_Mesh": {"Shape": "Quad"}, "m_Material": {"Texture": "textures/Missing.png"}}]})"));
    EXPECT_TRUE(log.Contains("templates/Test.json: /components/0/m_Material: texture \"textures/Missing.png\" cannot be read"));
    const engine::Material* material = object.GetComponent<engine::MeshRenderer>()->CurrentMaterial();
    ASSERT_NE(material, nullptr);
    // Unlike an unknown shape or pattern, an unreadable image does not stop the object: its
    // material remains, with no texture set.
    EXPECT_FALSE(material->MainTexture);
}

TEST_F(MeshRendererTest, EnvironmentReadsAsAConfigurationAsset)
{
    const engine::RenderEnvironment& environment = m_Content->GetAsset<engine::RenderEnvironment>("RunEnvironment");
    EXPECT_EQ(environment.SkyTopColor, glm::vec3(0.2f, 0.3f, 0.9f));
    EXPECT_FALSE(environment.FogEnabled);
    // Compared with a default-constructed environment rather than a number, so changing the
    // default does not break the test.
    EXPECT_FLOAT_EQ(environment.FogStart, engine::RenderEnvironment{}.FogStart) << "unset members keep their defaults";
}

}  // namespace
