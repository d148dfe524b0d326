// Screenshots are drawn again at `superSize` times the window's resolution and written as PNG.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>

#include "platform/runtime/render/GlScreenCapture.h"
#include "platform/runtime/sdl/GlWindow.h"
#include "tests/support/Sanitizers.h"

namespace spinville::runtime {
namespace {

namespace fs = std::filesystem;

TEST(ScreenCapture, APictureIsTheFrameAtSuperSizeTimesTheWindow) {
    if (testing::builtWithSanitizers())
        GTEST_SKIP() << "the graphics driver's own leaks would fail the sanitizer build";
    // SDL picks its video driver from the environment when video starts, so this has to come
    // first; the offscreen driver needs no display.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    WindowSettings settings;
    settings.width = 64;
    settings.height = 48;
    settings.hidden = true;
    std::string error;
    auto window = GlWindow::open(settings, error);
    if (!window) {
        unsetenv("SDL_VIDEODRIVER");
        GTEST_SKIP() << "no OpenGL ES 3 context here: " << error;
    }

    // mkdtemp writes the directory's real name over the X's, so this must be a writable array, and
    // it is the path used from here on.
    char pattern[] = "/tmp/spinville-capture-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    GlScreenCapture capture(std::string(pattern) + "/pictures");
    capture.capture("screenshot0.png", 3);
    capture.capture("screenshot1.png", 0);  // no factor below one
    std::vector<std::pair<int, int>> drawnAt;
    // Two passes: the first, with 4 samples, takes the two requests above in order; the second,
    // with none, takes only the one queued at the end of the first.
    for (int msaa : {4, 0}) {
        capture.takePending(64, 48, msaa, [&](int w, int h, float) {
            drawnAt.push_back({w, h});
            glViewport(0, 0, w, h);
            glClearColor(0.2f, 0.6f, 1.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            // The lower left quarter red: the picture's rows run top down.
            glEnable(GL_SCISSOR_TEST);
            // glClear keeps to the scissor box, counted from the lower left: 96 by 72 pixels of
            // the 192 by 144 picture. Left enabled, the box would also clip the next picture's
            // blue clear.
            glScissor(0, 0, w / 2, h / 2);
            glClearColor(1, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        });
        if (msaa == 4) capture.capture("screenshot2.png", 2);
    }
    ASSERT_EQ(capture.written().size(), 3u);
    // 64x48 times 3 is 192x144, a factor of 0 draws as 1, and times 2 is 128x96. Three entries
    // also show that no request is drawn twice.
    EXPECT_EQ(drawnAt, (std::vector<std::pair<int, int>>{{192, 144}, {64, 48}, {128, 96}}));

    struct Expect {
        const char* file;
        int w, h;
    };
    for (Expect e : {Expect{"screenshot0.png", 192, 144}, Expect{"screenshot1.png", 64, 48},
                     Expect{"screenshot2.png", 128, 96}}) {
        fs::path path = fs::path(pattern) / "pictures" / e.file;
        int w = 0, h = 0, n = 0;
        // The last argument asks for three bytes a pixel whatever the file holds, which the
        // offsets below count on.
        unsigned char* p = stbi_load(path.c_str(), &w, &h, &n, 3);
        ASSERT_NE(p, nullptr) << e.file;
        EXPECT_EQ(w, e.w);
        EXPECT_EQ(h, e.h);
        auto at = [&](int x, int y) { return p + (static_cast<size_t>(y) * w + x) * 3; };
        // In the 192x144 picture this is row 141 from the top, inside the red quarter; a picture
        // saved upside down would be blue here.
        EXPECT_EQ(at(2, h - 3)[0], 255) << e.file << ": bottom left is red";
        EXPECT_EQ(at(2, h - 3)[2], 0);
        EXPECT_EQ(at(w - 3, 2)[2], 255) << e.file << ": top right is blue";
        stbi_image_free(p);
    }
    // Reset by hand because the end of the scope would come only after SDL_Quit.
    window.reset();
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
    fs::remove_all(pattern);
}

}  // namespace
}  // namespace spinville::runtime
