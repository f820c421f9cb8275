// The GL backend under a real context (Xvfb and Mesa in CI): a fixed scene of lit
// primitives, an instanced row and a textured label is drawn and compared with a reference
// image; probes at points the camera maths predicts check colours and orientation on their
// own, and small unlit scenes check faded tints, filled sprite pieces, and plates and numbers
// lying on a wall; a big frame handed to the driver in pieces draws the same picture. Without
// a display or a GL 3.3 context the tests are skipped with the reason.
// TG_UPDATE_REFERENCE=1 rewrites the reference image instead of comparing.
#include "engine/core/Log.h"
#include "support/GlTestWindow.h"
#include "engine/core/Math.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/FillQuad.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ProceduralTexture.h"

#include <glm/gtc/matrix_transform.hpp>  // Required for: glm::translate, glm::scale

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int k_Width = 360;
constexpr int k_Height = 480;
constexpr int k_ChannelTolerance = 12;         // per channel, for driver rounding
constexpr double k_AllowedDifferentShare = 0.005;  // edge pixels may differ between Mesa versions

glm::mat4 Place(const glm::vec3& position, const glm::vec3& euler = glm::vec3(0), const glm::vec3& scale = glm::vec3(1))
{
    return glm::scale(glm::translate(glm::mat4(1), position) * glm::mat4_cast(engine::EulerToQuat(euler)), scale);
}

std::shared_ptr<engine::Material> Colored(const glm::vec4& color)
{
    auto material = std::make_shared<engine::Material>();
    material->Color = color;
    return material;
}

// The label's texture: a blue-to-white gradient with a red mark in its top-left corner,
// so that a flipped or mirrored label shows.
engine::Image LabelImage()
{
    engine::Image image = engine::ProceduralTexture::Gradient(64, 32, {40, 80, 220, 255}, {255, 255, 255, 160});
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 16; ++x) {
            image.Set(x, y, {230, 20, 20, 255});
        }
    }
    return image;
}

// Everything the fixed scene needs, kept alive while it is drawn.
struct FixedScene {
    engine::Camera Camera;
    engine::RenderEnvironment Environment;
    std::vector<engine::Mesh> Meshes;
    std::vector<std::shared_ptr<engine::Material>> Materials;
    engine::RenderList List;
    glm::vec3 SphereCentre{0, 1, 2};
    glm::vec3 LabelMark{-1.3f, 3.3f, 3};  // inside the red corner of the label

    FixedScene()
    {
        Camera.SetViewport(k_Width, k_Height);
        Camera.SetFieldOfView(50.0f);
        Camera.SetPose({0, 5, -8.5f}, engine::EulerToQuat({22, 0, 0}));
        Environment.FogStart = 14.0f;  // near enough that the far end of the ground fades
        Environment.FogEnd = 40.0f;
        Meshes.reserve(16);
        Add(engine::MeshBuilder::Quad({12, 40}), Checker(), Place({0, 0, 16}, {90, 0, 0}));
        Add(engine::MeshBuilder::Box({1, 1, 1}), Colored({0.85f, 0.2f, 0.2f, 1}), Place({-3, 0.5f, 2}, {0, 30, 0}));
        Add(engine::MeshBuilder::RoundedBox({1, 1, 1}, 0.25f, 3), Colored({0.95f, 0.55f, 0.15f, 1}),
            Place({-1.5f, 0.5f, 2}, {0, -20, 0}));
        Add(engine::MeshBuilder::Sphere(0.6f, 24, 12), Colored({0.2f, 0.8f, 0.3f, 1}), Place(SphereCentre));
        Add(engine::MeshBuilder::Cylinder(0.45f, 1.2f, 24), Colored({0.2f, 0.4f, 0.9f, 1}), Place({1.5f, 0.6f, 2}));
        Add(engine::MeshBuilder::Cone(0.5f, 1.2f, 24), Colored({0.95f, 0.85f, 0.2f, 1}), Place({3, 0.6f, 2}));
        Add(engine::MeshBuilder::Capsule(0.3f, 1.4f, 16, 4), Colored({0.6f, 0.3f, 0.8f, 1}),
            Place({-3.5f, 0.7f, 6}, {0, 0, 90}));
        AddInstancedRow();
        AddLabel();
    }

    static std::shared_ptr<engine::Material> Checker()
    {
        auto material = Colored({1, 1, 1, 1});
        material->MainTexture = engine::Texture::FromImage(
            engine::ProceduralTexture::Checker(64, 2, {200, 200, 200, 255}, {120, 120, 130, 255}),
            engine::Texture::Filter::Nearest);
        material->TextureScale = {6, 20};
        return material;
    }

    void Add(engine::Mesh mesh, std::shared_ptr<engine::Material> material, const glm::mat4& world,
             const glm::vec4& tint = glm::vec4(1))
    {
        Meshes.push_back(std::move(mesh));
        Materials.push_back(std::move(material));
        List.Add(Meshes.back(), *Materials.back(), world, tint);
    }

    // Ten small blocks of one mesh and material with their own tints: one instanced draw.
    void AddInstancedRow()
    {
        Meshes.push_back(engine::MeshBuilder::Box({0.4f, 0.4f, 0.4f}));
        Materials.push_back(Colored({1, 1, 1, 1}));
        for (int i = 0; i < 10; ++i) {
            const float t = static_cast<float>(i) / 9.0f;
            List.Add(Meshes.back(), *Materials.back(), Place({-1.8f + 0.6f * static_cast<float>(i), 0.2f, 6}, {0, 45, 0}),
                     {1.0f - t, 0.5f, t, 1});
        }
    }

    void AddLabel()
    {
        auto material = Colored({1, 1, 1, 1});
        material->MainTexture = engine::Texture::FromImage(LabelImage(), engine::Texture::Filter::Nearest,
                                                           engine::Texture::Wrap::Clamp);
        material->Transparent = true;
        material->Lit = false;
        Add(engine::MeshBuilder::Quad({3, 1.5f}), std::move(material), Place({0, 2.8f, 3}));
    }
};

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::GlTestWindow gl = support::OpenGlTestWindow(k_Width, k_Height);
        if (!gl.window) {
            GTEST_SKIP() << gl.skipReason;
        }
        m_Window = std::move(gl.window);
        m_Renderer = engine::GlRenderer::Create();
        ASSERT_TRUE(m_Renderer) << "the shaders must build on any GL 3.3 driver";
    }

    engine::Image Draw(FixedScene& scene)
    {
        m_Renderer->Render(scene.List, scene.Camera, scene.Environment);
        std::optional<engine::Image> image = engine::Screenshot::ReadBackBuffer(k_Width, k_Height);
        EXPECT_TRUE(image);
        return image ? *image : engine::Image{};
    }

    static glm::u8vec4 Probe(const engine::Image& image, const engine::Camera& camera, const glm::vec3& world)
    {
        const glm::ivec2 pixel = glm::ivec2(glm::vec2(camera.WorldToScreen(world)));
        EXPECT_TRUE(pixel.x >= 0 && pixel.y >= 0 && pixel.x < image.Width && pixel.y < image.Height);
        return image.At(glm::clamp(pixel.x, 0, image.Width - 1), glm::clamp(pixel.y, 0, image.Height - 1));
    }

    std::unique_ptr<engine::Window> m_Window;
    std::unique_ptr<engine::GlRenderer> m_Renderer;
};

// Compares with the reference; on a mismatch writes the actual and a difference image into
// the test's working folder (the build tree) and fails naming both.
void ExpectMatchesReference(const engine::Image& actual, const std::string& name)
{
    const std::filesystem::path reference = std::filesystem::path(TG_TEST_DATA) / "render" / (name + ".png");
    if (const char* update = std::getenv("TG_UPDATE_REFERENCE"); update != nullptr && std::string(update) == "1") {
        ASSERT_TRUE(engine::Screenshot::WritePng(actual, reference));
        std::cout << "wrote the reference " << reference << "\n";
        return;
    }
    const std::optional<engine::Image> expected = engine::Image::LoadPng(reference);
    ASSERT_TRUE(expected) << "no reference image " << reference << "; run with TG_UPDATE_REFERENCE=1 to make it";
    ASSERT_EQ(expected->Width, actual.Width);
    ASSERT_EQ(expected->Height, actual.Height);
    engine::Image difference = engine::Image::Filled(actual.Width, actual.Height, {0, 0, 0, 255});
    int worst = 0;
    std::size_t different = 0;
    for (int y = 0; y < actual.Height; ++y) {
        for (int x = 0; x < actual.Width; ++x) {
            const glm::ivec4 d = glm::abs(glm::ivec4(actual.At(x, y)) - glm::ivec4(expected->At(x, y)));
            const int largest = std::max({d.r, d.g, d.b, d.a});
            worst = std::max(worst, largest);
            if (largest > k_ChannelTolerance) {
                ++different;
            }
            difference.Set(x, y, {glm::u8vec3(glm::min(d * 4, glm::ivec4(255))), 255});
        }
    }
    const std::size_t allowed =
        static_cast<std::size_t>(k_AllowedDifferentShare * static_cast<double>(actual.Width * actual.Height));
    if (different > allowed) {
        const std::filesystem::path out = std::filesystem::current_path() / "render_output";
        engine::Screenshot::WritePng(actual, out / (name + "_actual.png"));
        engine::Screenshot::WritePng(difference, out / (name + "_difference.png"));
        ADD_FAILURE() << different << " pixels differ by more than " << k_ChannelTolerance << " (worst " << worst
                      << ", allowed " << allowed << ") from " << reference << "; see " << out / (name + "_actual.png")
                      << " and " << out / (name + "_difference.png");
    }
}

TEST_F(GlRendererTest, FixedSceneMatchesTheReferenceImage)
{
    FixedScene scene;
    const engine::Image image = Draw(scene);
    ASSERT_TRUE(image.IsValid());
    ExpectMatchesReference(image, "lit_primitives");
}

TEST_F(GlRendererTest, ColoursLandWhereTheCameraPutsThem)
{
    FixedScene scene;
    const engine::Image image = Draw(scene);
    ASSERT_TRUE(image.IsValid());
    // The sphere is green, lit from above: its top is brighter than its bottom.
    const glm::u8vec4 sphere = Probe(image, scene.Camera, scene.SphereCentre);
    EXPECT_GT(sphere.g, sphere.r + 60) << "sphere centre";
    const glm::u8vec4 top = Probe(image, scene.Camera, scene.SphereCentre + glm::vec3(0, 0.45f, -0.3f));
    const glm::u8vec4 bottom = Probe(image, scene.Camera, scene.SphereCentre + glm::vec3(0, -0.45f, -0.3f));
    EXPECT_GT(top.g, bottom.g) << "the light comes from above";
    // The label's red mark shows at its top left: the texture is neither flipped nor mirrored.
    const glm::u8vec4 mark = Probe(image, scene.Camera, scene.LabelMark);
    EXPECT_GT(mark.r, 150);
    EXPECT_LT(mark.g, 100);
    const glm::u8vec4 otherCorner = Probe(image, scene.Camera, scene.LabelMark * glm::vec3(-1, 1, 1));
    EXPECT_LT(otherCorner.r, 150) << "the mark must not be mirrored to the right";
    // The sky at the top of the screen is the sky's colour, opaque.
    const glm::u8vec4 sky = image.At(k_Width / 2, 2);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_EQ(sky.a, 255);
}

TEST_F(GlRendererTest, SharedMeshAndMaterialDrawAsOneInstancedCall)
{
    FixedScene scene;
    Draw(scene);
    // Sky, ground, five primitives, capsule, the ten-block row and the label.
    EXPECT_EQ(m_Renderer->Queue().BatchCount(), 9u);
    EXPECT_EQ(m_Renderer->DrawCalls(), 10u);
    EXPECT_EQ(m_Renderer->Queue().Instances().size(), 18u);
}

TEST_F(GlRendererTest, ABigFrameIsHandedToTheDriverInPiecesAndDrawsTheSame)
{
    FixedScene scene;
    Draw(scene);
    EXPECT_EQ(m_Renderer->HandOvers(), 1u) << "a small frame goes over once, at its end";
    // Forty spheres in four colours under the ground: hidden, but every triangle of theirs is
    // set up, in four draws of 5,760 triangles each (more than one hand-over takes).
    scene.Meshes.push_back(engine::MeshBuilder::Sphere(0.5f, 24, 12));
    for (int colour = 0; colour < 4; ++colour) {
        scene.Materials.push_back(Colored({1, 0, 0.25f * static_cast<float>(colour), 1}));
        for (int i = 0; i < 10; ++i) {
            scene.List.Add(scene.Meshes.back(), *scene.Materials.back(),
                           Place({-2.0f + 0.4f * static_cast<float>(i), -1.5f, 6.0f + 2.0f * static_cast<float>(colour)}));
        }
    }
    const engine::Image image = Draw(scene);
    ASSERT_TRUE(image.IsValid());
    EXPECT_GE(m_Renderer->HandOvers(), 4u) << "the work goes to the driver as it is drawn, not only at the end";
    ExpectMatchesReference(image, "lit_primitives");
}

TEST_F(GlRendererTest, ChangedMeshesAndTexturesAreUploadedAgain)
{
    FixedScene scene;
    engine::Image before = Draw(scene);
    // Paint the sphere red through its vertex colours, and the label's mark green.
    engine::Mesh& sphere = scene.Meshes[3];
    sphere.SetColor({4, 0.1f, 0.1f, 1});
    sphere.MarkChanged();
    engine::Image label = LabelImage();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 16; ++x) {
            label.Set(x, y, {20, 230, 20, 255});
        }
    }
    auto texture = std::const_pointer_cast<engine::Texture>(scene.Materials.back()->MainTexture);
    ASSERT_TRUE(texture->SetPixels(label));
    const engine::Image after = Draw(scene);
    const glm::u8vec4 sphereBefore = Probe(before, scene.Camera, scene.SphereCentre);
    const glm::u8vec4 sphereAfter = Probe(after, scene.Camera, scene.SphereCentre);
    EXPECT_GT(sphereAfter.r, sphereBefore.r + 60);
    const glm::u8vec4 mark = Probe(after, scene.Camera, scene.LabelMark);
    EXPECT_GT(mark.g, mark.r + 60);
}

TEST_F(GlRendererTest, UnusedMeshesAndTexturesLeaveTheGpu)
{
    {
        FixedScene scene;
        Draw(scene);
        EXPECT_EQ(m_Renderer->CachedMeshCount(), 9u);
        EXPECT_EQ(m_Renderer->CachedTextureCount(), 2u);
    }
    // The scene is gone; a few seconds of frames without it free its GPU copies.
    const engine::RenderList empty;
    engine::Camera camera;
    camera.SetViewport(k_Width, k_Height);
    for (int frame = 0; frame < 480 && m_Renderer->CachedMeshCount() > 0; ++frame) {
        m_Renderer->Render(empty, camera, engine::RenderEnvironment{});
    }
    EXPECT_EQ(m_Renderer->CachedMeshCount(), 0u);
    EXPECT_EQ(m_Renderer->CachedTextureCount(), 0u);
    EXPECT_EQ(m_Renderer->DrawCalls(), 1u) << "only the sky";
}

TEST_F(GlRendererTest, BrokenMeshIsSkippedWithAWarning)
{
    FixedScene scene;
    engine::Mesh broken = engine::MeshBuilder::Box({1, 1, 1});
    broken.Indices.push_back(999);
    broken.Indices.push_back(0);
    broken.Indices.push_back(1);
    broken.MarkChanged();
    const auto material = Colored({1, 0, 1, 1});
    scene.List.Add(broken, *material, Place({0, 1, 2}));
    engine::LogCapture log;
    Draw(scene);
    EXPECT_TRUE(log.Contains("is not drawn: index 999 at 36 is past the 24 vertices"));
    EXPECT_EQ(m_Renderer->DrawCalls(), 10u) << "the broken mesh draws nothing";
    Draw(scene);
    EXPECT_EQ(log.Count("is not drawn"), 1) << "one warning per version of the mesh, not per frame";
}

TEST_F(GlRendererTest, FadedTintsBlendAndFilledPiecesCoverOnlyTheirPart)
{
    // Unlit, so that the colours are exact: a red wall, before it a half-faded green box (an
    // opaque material) and a green sprite filled half from the left.
    engine::Camera camera;
    camera.SetViewport(k_Width, k_Height);
    camera.SetPose({0, 0, -6}, glm::quat(1, 0, 0, 0));
    engine::RenderEnvironment environment;
    environment.FogEnabled = false;
    const auto unlit = [](const glm::vec4& color, bool seeThrough) {
        auto material = Colored(color);
        material->Lit = false;
        material->Transparent = seeThrough;
        return material;
    };
    const auto red = unlit({1, 0, 0, 1}, false);
    const auto green = unlit({0, 1, 0, 1}, false);
    const auto sprite = unlit({0, 1, 0, 1}, true);
    const engine::Mesh wall = engine::MeshBuilder::Quad({8, 8});
    const engine::Mesh box = engine::MeshBuilder::Box({1, 1, 1});
    engine::Mesh piece;
    engine::FillQuad::Build(engine::FillMethod::Horizontal, 0.5f, 0, true, piece);
    engine::RenderList list;
    list.Add(wall, *red, Place({0, 0, 2}));
    list.Add(box, *green, Place({-1, 0, 0}), {1, 1, 1, 0.5f});
    list.Add(piece, *sprite, Place({1, 0, 0}, glm::vec3(0), {1.2f, 1.2f, 1}));

    m_Renderer->Render(list, camera, environment);
    const std::optional<engine::Image> image = engine::Screenshot::ReadBackBuffer(k_Width, k_Height);
    ASSERT_TRUE(image);
    EXPECT_EQ(m_Renderer->Queue().Opaque().size(), 1u) << "only the wall is opaque";
    const glm::ivec4 faded(Probe(*image, camera, {-1, 0, -0.5f}));
    EXPECT_NEAR(faded.r, 128, k_ChannelTolerance) << "half the wall shows through the faded box";
    EXPECT_NEAR(faded.g, 128, k_ChannelTolerance);
    EXPECT_EQ(faded.a, 255) << "the back buffer stays opaque";
    const glm::ivec4 filled(Probe(*image, camera, {1 - 0.3f, 0.3f, 0}));
    EXPECT_EQ(filled, glm::ivec4(0, 255, 0, 255)) << "inside the filled half";
    const glm::ivec4 empty(Probe(*image, camera, {1 + 0.3f, 0.3f, 0}));
    EXPECT_EQ(empty, glm::ivec4(255, 0, 0, 255)) << "past the fill the wall shows";
}

TEST_F(GlRendererTest, PlatesAndNumbersOnAWallBlendOverItStackedAndUnderSeeThroughThingsInFront)
{
    // Unlit and half see-through, so every order of blending gives its own colour: a red
    // wall with a blue plate on it and a green number on the plate, a white pane in front of
    // part of the plate and an opaque yellow box in front of another part.
    engine::Camera camera;
    camera.SetViewport(k_Width, k_Height);
    camera.SetPose({0, 0, -6}, glm::quat(1, 0, 0, 0));
    engine::RenderEnvironment environment;
    environment.FogEnabled = false;
    const auto unlit = [](const glm::vec4& color, bool seeThrough, bool onSolid, int stack) {
        auto material = Colored(color);
        material->Lit = false;
        material->Transparent = seeThrough;
        material->OnSolid = onSolid;
        material->Stack = stack;
        return material;
    };
    const auto number = unlit({0, 1, 0, 0.5f}, true, true, 1);  // made first: its material sorts first
    const auto plate = unlit({0, 0, 1, 0.5f}, true, true, 0);
    const auto red = unlit({1, 0, 0, 1}, false, false, 0);
    const auto yellow = unlit({1, 1, 0, 1}, false, false, 0);
    const auto pane = unlit({1, 1, 1, 0.5f}, true, false, 0);
    const engine::Mesh wall = engine::MeshBuilder::Quad({8, 8});
    const engine::Mesh plateQuad = engine::MeshBuilder::Quad({2, 2});
    const engine::Mesh numberQuad = engine::MeshBuilder::Quad({0.6f, 0.6f});
    const engine::Mesh paneQuad = engine::MeshBuilder::Quad({1, 1});
    const engine::Mesh box = engine::MeshBuilder::Box({0.5f, 0.5f, 0.5f});
    engine::RenderList list;
    list.Add(paneQuad, *pane, Place({0.5f, 1, 0}));
    list.Add(numberQuad, *number, Place({-0.5f, 2, 1.96f}));
    list.Add(wall, *red, Place({0, 0, 2}));
    list.Add(box, *yellow, Place({-0.6f, 0.9f, 1}));
    list.Add(plateQuad, *plate, Place({0, 1.5f, 1.98f}));

    m_Renderer->Render(list, camera, environment);
    const std::optional<engine::Image> image = engine::Screenshot::ReadBackBuffer(k_Width, k_Height);
    ASSERT_TRUE(image);
    EXPECT_EQ(m_Renderer->Queue().OnSolid().size(), 2u);
    struct Case {
        const char* what;
        glm::vec3 at;
        glm::ivec4 expected;
    };
    const Case cases[] = {
        {"the plate alone over the wall", {0.5f, 2.2f, 1.98f}, {128, 0, 128, 255}},
        {"the number over the plate, not under it", {-0.5f, 2, 1.96f}, {64, 128, 64, 255}},
        {"the pane over the plate, not under it", {0.5f, 1, 0}, {191, 128, 191, 255}},
        {"the box hides the plate behind it", {-0.6f, 0.9f, 0.75f}, {255, 255, 0, 255}},
        {"the wall beside the plate", {2, -2, 2}, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        const glm::ivec4 seen(Probe(*image, camera, c.at));
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_NEAR(seen[channel], c.expected[channel], k_ChannelTolerance) << c.what << ", channel " << channel;
        }
    }
}

}  // namespace
