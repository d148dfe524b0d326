// The renderer keeps what did not change from frame to frame (the settled objects' vertices, the
// triangles' indices): whatever the city does, a kept renderer must draw exactly what a new one
// draws from nothing.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/render/Animation.h"
#include "platform/runtime/render/Meshes.h"
#include "platform/runtime/render/Particles.h"
#include "platform/runtime/render/SceneRenderer.h"
#include "platform/runtime/sdl/GlWindow.h"
#include "tests/support/Sanitizers.h"

namespace spinville::runtime {
namespace {

constexpr int kWidth = 180, kHeight = 320;

std::vector<uint8_t> drawnPixels(SceneRenderer& renderer, const Scene& scene,
                                 const ModelShelf& models, const Animation& animation,
                                 const Particles& particles) {
    const float aspect = static_cast<float>(kWidth) / kHeight;
    renderer.prepare(scene, cameraPose(scene.mainCamera()), models, animation, particles, aspect);
    renderer.draw(kWidth, kHeight);
    std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

TEST(SceneRenderer, AKeptRendererDrawsEveryFrameAsANewOneWould) {
    if (spinville::testing::builtWithSanitizers())
        GTEST_SKIP() << "the graphics driver's own leaks would fail the sanitizer build";
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.hidden = true;
    settings.msaa = 0;
    std::string error;
    auto window = GlWindow::open(settings, error);
    if (!window) {
        unsetenv("SDL_VIDEODRIVER");
        GTEST_SKIP() << "no OpenGL ES 3 context here: " << error;
    }

    // The whole city at once, built and unbuilt looks together: walkers, turning parts, smoke.
    testing::GameScene game;
    Scene& scene = game.engine->scene();
    for (const SceneObject& entry : scene.objects()) entry.object->setActive(true);
    const ModelShelf models(game.registry);
    Animation animation;
    Particles particles;
    SceneRenderer kept;
    ASSERT_TRUE(kept.init(error)) << error;

    GameObject* pressed = nullptr;
    GameObject* hidden = nullptr;
    for (const SceneObject& entry : scene.objects())
        if (!entry.shape.model.empty() && entry.object->renderer()) {
            if (!pressed)
                pressed = entry.object.get();
            else if (!hidden)
                hidden = entry.object.get();
        }
    ASSERT_TRUE(pressed && hidden);

    constexpr float dt = 1.0f / 30;
    double time = 0;
    for (int frame = 0; frame < 24; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Changes that land between frames: a tap's squash, an object hidden and shown again.
        if (frame == 4) animation.press(*pressed);
        if (frame == 9) hidden->setActive(false);
        if (frame == 15) hidden->setActive(true);
        time += dt;
        animation.update(scene, dt);
        particles.update(scene, time, dt);
        const std::vector<uint8_t> keptPixels =
            drawnPixels(kept, scene, models, animation, particles);
        SceneRenderer fresh;
        ASSERT_TRUE(fresh.init(error)) << error;
        const std::vector<uint8_t> freshPixels =
            drawnPixels(fresh, scene, models, animation, particles);
        ASSERT_EQ(keptPixels, freshPixels);
    }
    window.reset();
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace spinville::runtime
