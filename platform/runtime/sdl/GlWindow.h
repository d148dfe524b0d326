#pragma once
// The game's window and its OpenGL ES 3.0 context, through SDL.
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>

namespace spinville::runtime {

struct WindowSettings {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;
    int msaa = 4;          // samples of the window's framebuffer; 0 or 1 for none
    std::string iconFile;  // a PNG for the window's icon; none when empty or unreadable
};

class GlWindow {
  public:
    // Opens the window; on failure returns null with a message for the player in `error`.
    static std::unique_ptr<GlWindow> open(const WindowSettings& settings, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    SDL_GLContext context() const { return context_; }
    // Window size in points (what mouse events use) and drawable size in pixels.
    void size(int& width, int& height) const;
    void drawableSize(int& width, int& height) const;
    void swap() { SDL_GL_SwapWindow(window_); }
    const char* videoDriver() const { return SDL_GetCurrentVideoDriver(); }

  private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace spinville::runtime
