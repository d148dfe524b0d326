#include "platform/runtime/sdl/GlWindow.h"

#include <stb_image.h>

#include <cstdlib>
#include <memory>

namespace spinville::runtime {

namespace {

// The desktop entry's id: the window's class (X11's WM_CLASS, Wayland's app id) names it, so
// the desktop shows the entry's name and icon for the window.
constexpr const char* kDesktopId = SPINVILLE_DESKTOP_ID;

// The window's own icon, for desktops that take it from the window. A page's icons are its own
// files, so the browser build leaves out the image decoder and SDL's pixel conversions.
void setWindowIcon(SDL_Window* window, const std::string& path) {
#ifdef __EMSCRIPTEN__
    (void)window;
    (void)path;
#else
    if (path.empty()) return;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (icon) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
#endif
}

// True when SDL would run without a screen although nobody asked it to: SDL falls back to its
// offscreen driver when no display answers, and the game would then play in no window at all.
bool fellBackToNoScreen(const char* driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return false;
    std::string d = driver ? driver : "";
    return d == "offscreen" || d == "dummy" || d == "evdev";
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::open(const WindowSettings& settings, std::string& error) {
    // SDL reads these from the environment when it creates the window; a player's own win.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", kDesktopId, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopId, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display can be opened (") + SDL_GetError() +
                "). Run the game on a desktop, or set DISPLAY (X11) or WAYLAND_DISPLAY.";
        return nullptr;
    }
    if (fellBackToNoScreen(SDL_GetCurrentVideoDriver())) {
        error = std::string("no display can be opened: SDL found only its \"") +
                SDL_GetCurrentVideoDriver() +
                "\" driver. Run the game on a desktop, or set DISPLAY (X11) or WAYLAND_DISPLAY "
                "(SDL_VIDEODRIVER=offscreen runs it without a screen on purpose).";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    std::unique_ptr<GlWindow> w(new GlWindow);
    auto create = [&](int samples) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
        return SDL_CreateWindow("Spinville", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                settings.width, settings.height, flags);
    };
    w->window_ = create(settings.msaa);
    // Not every display offers multisampled windows: then the edges stay plain.
    if (!w->window_ && settings.msaa > 1) w->window_ = create(0);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    setWindowIcon(w->window_, settings.iconFile);
    // A player's resizing stops where the UI would draw smaller than on a 390-point-wide phone
    // (texts under 14 points): a wide window is as tall as that at least. A smaller window
    // asked for on purpose (--window) is left as it is.
    const int minWidth = 390, minHeight = 693;
    if (settings.width >= minWidth && settings.height >= minHeight)
        SDL_SetWindowMinimumSize(w->window_, minWidth, minHeight);
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Fails on some X servers (Xvfb among them); the game then simply runs unthrottled.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    return w;
}

GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::size(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void GlWindow::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

}  // namespace spinville::runtime
