/*
 * Gives a render test its window, then draws a world into it and keeps the frame as a picture.
 * Failure comes back in the returned struct: a null window carries its skip reason, a missing
 * camera leaves the file unwritten. The window has to outlive the drawing, since its context is
 * what the renderer draws with.
 */
#include "support/GlTestWindow.h"

#include "engine/platform/Screenshot.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SceneCamera.h"

#include <cstdlib>

namespace support {

GlTestWindow OpenGlTestWindow(int width, int height)
{
    if (std::getenv("DISPLAY") == nullptr) {
        return {nullptr, "no DISPLAY: run the render tests under xvfb-run"};
    }
    engine::WindowSettings settings;
    settings.Width = width;
    settings.Height = height;
    settings.Resizable = false;
    settings.VSync = false;
    std::unique_ptr<engine::Window> window = engine::Window::Create(settings);
    if (!window) {
        return {nullptr, "no window with an OpenGL 3.3 core context on this display"};
    }
    return {std::move(window), {}};
}

DrawnPicture DrawMainCamera(engine::World& world, engine::GlRenderer& renderer, glm::ivec2 size,
                            std::string_view fileName)
{
    DrawnPicture picture;
    engine::RenderScene& scene = engine::RenderScene::Of(world);
    scene.SetViewport(size);
    engine::RenderList list;
    scene.Collect(list);
    // Counted before the camera is looked up, so a world without one still reports its items.
    picture.items = list.Size();
    picture.camera = engine::SceneCamera::Main(world);
    if (picture.camera == nullptr) {
        return picture;
    }
    renderer.Render(list, picture.camera->View(), engine::RenderEnvironment{});
    picture.file = std::filesystem::current_path() / "render_output" / fileName;
    std::filesystem::create_directories(picture.file.parent_path());
    // Captured after the render, at the same size as the viewport.
    picture.written = engine::Screenshot::Capture(size.x, size.y, picture.file);
    return picture;
}

}  // namespace support
