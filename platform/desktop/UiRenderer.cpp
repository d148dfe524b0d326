/*
 * Draws the game's UI with Dear ImGui and reports which buttons were pressed. The calls of a frame
 * come in order: events, beginFrame() with the pointer, build() and notice(), endFrame(), then
 * draw(). build() lays out the scene's UI elements, gives each box of at least a pixel its own
 * borderless ImGui window and paints it with custom shapes instead of ImGui's widgets. Sizes are
 * in canvas units multiplied by the fit's scale, and text is shrunk until it fits its box. Nothing
 * reaches OpenGL before draw().
 */
#include "platform/desktop/UiRenderer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/AssetPaths.h"

namespace spinville::desktop {

namespace {

// ---- the look ---------------------------------------------------------------------------

constexpr float kFontPixels = 56.0f;  // the atlas size; texts are drawn scaled from it
const ImVec4 kCard{0.11f, 0.12f, 0.17f, 0.84f};
const ImVec4 kButton{0.28f, 0.68f, 0.36f, 1};
const ImVec4 kCloseButton{0.86f, 0.33f, 0.3f, 1};
const ImVec4 kDisabledButton{0.52f, 0.53f, 0.56f, 0.9f};
const ImVec4 kVeil{0.04f, 0.05f, 0.09f, 0.32f};

enum class Icon { None, Coin, Bolt };
struct IconLabel {
    std::string_view object;
    Icon icon;
};
// Labels that carry an amount get the amount's icon in front of the text.
constexpr IconLabel kIconLabels[] = {{"goldText", Icon::Coin},
                                     {"powerText", Icon::Bolt},
                                     {"coinArtisMiktari", Icon::Coin},
                                     {"powerArtisMiktari", Icon::Bolt}};
// Images drawn as an icon rather than a plain tile.
constexpr IconLabel kIconImages[] = {{"elektrikler", Icon::Bolt}};

// The first entry with exactly this object name wins; a name that is not in the table gets no
// icon.
Icon iconOf(std::string_view name, const IconLabel* table, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (table[i].object == name) return table[i].icon;
    return Icon::None;
}

ImU32 rgba(const Color& c, float alphaScale = 1) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alphaScale));
}
// `lighten` is added to each colour channel and capped at 1; alpha stays as it is.
ImU32 rgba(ImVec4 c, float lighten = 0) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::min(c.x + lighten, 1.0f),
                                                 std::min(c.y + lighten, 1.0f),
                                                 std::min(c.z + lighten, 1.0f), c.w));
}
ImVec4 darker(ImVec4 c, float f) {
    return {c.x * f, c.y * f, c.z * f, c.w};
}
ImVec2 im(glm::vec2 v) {
    return {v.x, v.y};
}

// The UI's font: DejaVu Sans Bold (Debian's fonts-dejavu-core) wherever the system keeps its
// fonts, else the phone's own; without either the UI falls back to ImGui's built-in font.
std::optional<std::string> findFont() {
    // Collects the places searched, for the message printed when neither font is found.
    std::vector<std::string> tried;
    if (auto found = findFontFile("DejaVuSans-Bold.ttf", &tried)) return found;
    const char* phone = "/system/fonts/Roboto-Bold.ttf";
    if (std::filesystem::exists(phone)) return phone;
    std::string where;
    for (const std::string& t : tried) where += (where.empty() ? "" : ", ") + t;
    std::fprintf(stderr,
                 "spinville: the font DejaVuSans-Bold.ttf is not in %s; install the "
                 "fonts-dejavu-core package. The UI uses a plain built-in font meanwhile.\n",
                 where.c_str());
    return std::nullopt;
}

// A little house in the building's colour, for the building pictures.
void housePicture(ImDrawList* list, glm::vec2 min, glm::vec2 size, const Color& c) {
    // Drops the colour's alpha, so the house is solid even for a see-through colour.
    ImVec4 wall{c.r, c.g, c.b, 1};
    float rounding = size.y * 0.12f;
    list->AddRectFilled(im(min), im(min + size), rgba(ImVec4(0.93f, 0.95f, 0.98f, 1)), rounding);
    // Positions are fractions of the tile. On a 300 pixel tile the wall starts at (66, 138) and is
    // 168 by 114, so it ends at 0.84 of the height.
    glm::vec2 base = min + size * glm::vec2(0.22f, 0.46f);
    glm::vec2 baseSize = size * glm::vec2(0.56f, 0.38f);
    list->AddRectFilled(im(base), im(base + baseSize), rgba(wall));
    list->AddTriangleFilled(im(min + size * glm::vec2(0.14f, 0.48f)),
                            im(min + size * glm::vec2(0.5f, 0.18f)),
                            im(min + size * glm::vec2(0.86f, 0.48f)), rgba(darker(wall, 0.72f)));
    // Ends at 0.62 + 0.22 = 0.84 of the height, level with the bottom of the wall; a change to one
    // needs the other.
    glm::vec2 door = min + size * glm::vec2(0.44f, 0.62f);
    list->AddRectFilled(im(door), im(door + size * glm::vec2(0.12f, 0.22f)),
                        rgba(darker(wall, 0.5f)));
    // The windows span 0.28 to 0.38 and 0.62 to 0.72 of the width, either side of the door at 0.44
    // to 0.56.
    for (float x : {0.28f, 0.62f}) {
        glm::vec2 w = min + size * glm::vec2(x, 0.56f);
        list->AddRectFilled(im(w), im(w + size * glm::vec2(0.1f, 0.1f)),
                            rgba(ImVec4(1.0f, 0.93f, 0.6f, 1)));
    }
}

}  // namespace

// ---- drawing helpers ----------------------------------------------------------------------

namespace ui {

// Draws `text` inside the box at the largest size it finds, up to `maxSize`. It starts from the
// height of one line, shrinks until the longest word fits the width, then wraps and shrinks
// further until all the lines fit. The block is centred vertically; `centred` concerns the
// horizontal placement. Empty text and boxes of two pixels or less draw nothing.
void fittedText(ImDrawList* list, ImFont* font, const std::string& text, glm::vec2 min,
                glm::vec2 size, unsigned color, float maxSize, bool centred) {
    if (text.empty() || size.x <= 2 || size.y <= 2) return;
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    glm::vec2 pad{std::min(size.y * 0.12f, size.x * 0.05f), size.y * 0.08f};
    glm::vec2 avail = size - pad * 2.0f;
    // For a box 100 high the padding leaves 84, and 0.82 of that is 68.9, so a maximum of 60 would
    // win here.
    float fontSize = std::min(maxSize, avail.y * 0.82f);
    // Lines break between words only: the longest word must fit the width.
    for (const char* w = begin; w < end;) {
        const char* e = w;
        while (e < end && *e != ' ' && *e != '\n') ++e;
        float width = font->CalcTextSizeA(fontSize, FLT_MAX, 0, w, e).x;
        // Width grows in proportion to the size: a word 300 wide at size 60 in a space of 200
        // brings the size down to 40. Later words are measured at the reduced size, so it can only
        // go down.
        if (width > avail.x && width > 0) fontSize *= avail.x / width;
        w = e < end ? e + 1 : e;
    }
    struct Line {
        const char* b;
        const char* e;
        float width;
    };
    std::vector<Line> lines;
    // Each pass wraps the text anew at the current size, since a smaller size can also mean fewer
    // lines. A pass that does not fit reduces the size by a tenth; below size 6 the layout is
    // accepted even if it overflows.
    for (int attempt = 0; attempt < 14; ++attempt) {
        lines.clear();
        float widest = 0;
        // The wrap function wants a factor relative to the font's own size, unlike the measuring
        // call below, which takes pixels.
        float scale = fontSize / font->FontSize;
        for (const char* s = begin; s < end;) {
            // A little slack: a word that was sized to fit must not be broken by rounding.
            const char* e = font->CalcWordWrapPositionA(scale, s, end, avail.x * 1.03f + 2);
            // Moves on by at least one byte, or a space too narrow for a single character would
            // loop forever.
            if (e == s) e = s + 1;
            const char* lineEnd = e;
            // A line break in the text before the wrap point ends the line there.
            if (const void* nl = std::memchr(s, '\n', static_cast<size_t>(e - s)))
                lineEnd = e = static_cast<const char*>(nl);
            float w = font->CalcTextSizeA(fontSize, FLT_MAX, 0, s, lineEnd).x;
            lines.push_back({s, lineEnd, w});
            widest = std::max(widest, w);
            // Spaces and line breaks at the break are swallowed, so the next line starts with a
            // word and several line breaks in a row act as one.
            s = e;
            while (s < end && (*s == ' ' || *s == '\n')) ++s;
        }
        float height = static_cast<float>(lines.size()) * fontSize * 1.08f;
        if ((height <= avail.y && widest <= avail.x) || fontSize < 6) break;
        fontSize *= 0.9f;
    }
    float lineHeight = fontSize * 1.08f;
    // Two lines of size 30 take 64.8 in a box 100 high, so the first starts 17.6 below the top.
    float y = min.y + (size.y - lineHeight * static_cast<float>(lines.size())) * 0.5f;
    float shadow = std::max(1.0f, fontSize * 0.06f);
    // The top byte of the packed colour is its alpha; scaling by it lets the shadow fade with the
    // text, from 110 for solid text to 55 at alpha 128.
    ImU32 shadowColor = IM_COL32(0, 0, 0, static_cast<int>(110 * ((color >> 24) & 0xFF) / 255));
    for (const Line& l : lines) {
        float x = centred ? min.x + (size.x - l.width) * 0.5f : min.x + pad.x;
        list->AddText(font, fontSize, ImVec2(x + shadow * 0.6f, y + shadow), shadowColor, l.b, l.e);
        list->AddText(font, fontSize, ImVec2(x, y), color, l.b, l.e);
        y += lineHeight;
    }
}

void coinIcon(ImDrawList* list, glm::vec2 center, float radius) {
    // Painted from back to front: a dark rim shifted down, the edge, the lighter face and a bar in
    // the middle.
    list->AddCircleFilled(im(center + glm::vec2(0, radius * 0.12f)), radius,
                          IM_COL32(150, 90, 10, 255), 24);
    list->AddCircleFilled(im(center), radius, IM_COL32(236, 170, 40, 255), 24);
    list->AddCircleFilled(im(center), radius * 0.72f, IM_COL32(255, 210, 80, 255), 24);
    list->AddRectFilled(im(center + radius * glm::vec2(-0.12f, -0.42f)),
                        im(center + radius * glm::vec2(0.12f, 0.42f)), IM_COL32(214, 140, 30, 255),
                        radius * 0.1f);
}

void boltIcon(ImDrawList* list, glm::vec2 center, float radius, unsigned color) {
    // Two overlapping wedges make the bolt.
    const glm::vec2 upper[] = {{0.22f, -1.0f}, {-0.58f, 0.16f}, {0.12f, 0.16f}};
    // Corners are in units of the radius with y pointing down, so the bolt reaches from -1 at the
    // top to 1 at the bottom.
    const glm::vec2 lower[] = {{-0.12f, -0.22f}, {0.58f, -0.22f}, {-0.22f, 1.0f}};
    glm::vec2 shadow = glm::vec2(0.1f, 0.12f) * radius;
    // Both shadows are painted before both wedges, so that the shadow of one wedge does not fall
    // on the other.
    for (int pass = 0; pass < 2; ++pass) {
        glm::vec2 shift = pass == 0 ? shadow : glm::vec2(0);
        ImU32 c = pass == 0 ? IM_COL32(20, 40, 70, 150) : color;
        for (const glm::vec2* t : {upper, lower})
            list->AddTriangleFilled(im(center + t[0] * radius + shift),
                                    im(center + t[1] * radius + shift),
                                    im(center + t[2] * radius + shift), c);
    }
}

}  // namespace ui

// ---- the UI layer -------------------------------------------------------------------------

UiRenderer::~UiRenderer() {
    // The flag is set once both backends have started. They are shut down before the context is
    // destroyed, because they keep their state in it.
    if (!initialized_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool UiRenderer::init(SDL_Window* window, SDL_GLContext context, std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names stop ImGui from keeping its settings and log files on disk.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, context) ||
        !ImGui_ImplOpenGL3_Init("#version 300 es")) {
        error = "cannot start the UI layer (Dear ImGui)";
        return false;
    }
    initialized_ = true;
    // Latin letters with the accents of the game's languages, punctuation and currency signs.
    static const ImWchar ranges[] = {0x0020, 0x024F, 0x2000, 0x206F, 0x20A0, 0x20CF, 0};
    // The font atlas keeps the pointer to `ranges` and reads it when it is built, which is later
    // than this call; that is why the array is static.
    if (std::optional<std::string> path = findFont()) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        font_ = io.Fonts->AddFontFromFileTTF(path->c_str(), kFontPixels, &config, ranges);
    }
    // Covers both cases: no font file was found, or the one found did not load.
    if (!font_) font_ = io.Fonts->AddFontDefault();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = ImVec2(0, 0);
    style.WindowBorderSize = 0;
    style.WindowRounding = 0;
    // build() accepts boxes down to one pixel, and ImGui would enlarge small windows to its own
    // larger minimum.
    style.WindowMinSize = ImVec2(1, 1);
    style.Colors[ImGuiCol_WindowBg] = ImVec4(0, 0, 0, 0);
    return true;
}

void UiRenderer::processEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
}

void UiRenderer::beginFrame(glm::vec2 pointer, bool buttonDown) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The game's input decides where the pointer is: the backend only follows a focused
    // window, and windows of test displays never get the focus.
    ImGuiIO& io = ImGui::GetIO();
    // Has to come after the SDL backend's NewFrame, which may set the mouse itself, and before
    // ImGui::NewFrame, which works out hovering and clicks from these values.
    io.MousePos = im(pointer);
    io.MouseDown[0] = buttonDown;
    io.MouseDown[1] = io.MouseDown[2] = false;
    ImGui::NewFrame();
}

// Must run between beginFrame() and endFrame(). Returns the enabled buttons released under the
// pointer in this frame, in drawing order; the pointers refer to the scene's own objects.
std::vector<GameObject*> UiRenderer::build(const Scene& scene, const CanvasFit& fit) {
    boxes_ = layoutUi(scene, fit);
    std::vector<GameObject*> pressed;
    for (const UiBox& box : boxes_) {
        if (box.size.x < 1 || box.size.y < 1) continue;
        ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                                 ImGuiWindowFlags_NoFocusOnAppearing |
                                 ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav |
                                 ImGuiWindowFlags_NoScrollWithMouse;
        // Such a box lets the pointer through to whatever lies beneath it.
        if (!box.blocking) flags |= ImGuiWindowFlags_NoInputs;
        ImGui::SetNextWindowPos(im(box.min));
        ImGui::SetNextWindowSize(im(box.size));
        // ImGui identifies windows by name, so names have to differ within a frame: a second box
        // with the same name would add to the first one's window.
        ImGui::Begin(box.object->name().c_str(), nullptr, flags);
        // Stack the windows in drawing order, whatever was clicked last.
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        drawBox(box, ImGui::GetWindowDrawList(), fit, pressed);
        ImGui::End();
    }
    return pressed;
}

// Paints one box into its window's draw list. Buttons also take input here, and a press is added
// to `pressed`.
void UiRenderer::drawBox(const UiBox& box, ImDrawList* list, const CanvasFit& fit,
                         std::vector<GameObject*>& pressed) {
    GameObject& object = *box.object;
    const UiElement& element = *box.entry->ui;
    const float s = fit.scale;
    const glm::vec2 min = box.min, size = box.size, max = box.min + box.size;
    // Limited by the height so that low boxes do not turn into pills: at scale 1 a box 40 high
    // gets 12 instead of 24.
    const float rounding = std::min(24.0f * s, size.y * 0.3f);
    switch (box.kind) {
        case UiElement::Kind::Panel: {
            // A fully transparent panel paints nothing, but its window exists and still stops the
            // pointer when the box is blocking.
            if (element.color.a <= 0) break;
            ImU32 fill = hasDefaultFill(element) ? rgba(kCard) : rgba(element.color);
            list->AddRectFilled(im(min), im(max), fill, rounding);
            list->AddRect(im(min), im(max), IM_COL32(255, 255, 255, 26), rounding, 0,
                          std::max(1.0f, 2.0f * s));
            break;
        }
        case UiElement::Kind::Image: {
            Icon icon = iconOf(object.name(), kIconImages, std::size(kIconImages));
            if (icon == Icon::Bolt) {
                ui::boltIcon(list, min + size * 0.5f, std::min(size.x, size.y) * 0.45f,
                             rgba(element.color));
            } else if (size.x == size.y && size.x >= 200 * s) {
                // A square image of at least 200 canvas units is taken for a building picture; at
                // scale 0.5 that means 100 pixels.
                housePicture(list, min, size, element.color);
            } else {
                list->AddRectFilled(im(min), im(max), rgba(element.color), rounding);
            }
            break;
        }
        case UiElement::Kind::Label: {
            const TextLabel* label = object.label();
            if (!label) break;
            Icon icon = iconOf(object.name(), kIconLabels, std::size(kIconLabels));
            glm::vec2 textMin = min, textSize = size;
            if (icon != Icon::None) {
                // For a label 100 high the radius is 36 and the icon covers 3.6 to 75.6 from the
                // left edge; the text starts at 86.4.
                float r = size.y * 0.36f;
                glm::vec2 c{min.x + r * 1.1f, min.y + size.y * 0.5f};
                if (icon == Icon::Coin)
                    ui::coinIcon(list, c, r);
                else
                    ui::boltIcon(list, c, r, IM_COL32(120, 215, 255, 255));
                textMin.x += r * 2.4f;
                textSize.x -= r * 2.4f;
            }
            // Text beside an icon is aligned left to stay next to it; without an icon it is
            // centred.
            ui::fittedText(list, font_, label->text, textMin, textSize, rgba(label->color),
                           60.0f * s, icon == Icon::None);
            break;
        }
        case UiElement::Kind::Button: {
            const Button* button = object.button();
            const TextLabel* label = object.label();
            // An element without a button component is shown as disabled.
            bool enabled = button && button->interactable;
            ImGui::SetCursorScreenPos(im(min));
            // Supplies the hit area and its state while the look is painted by hand below. ImGui
            // scopes the id to the window, so the same "press" serves all buttons. It returns true
            // when the mouse is released over the area it was pressed on.
            bool released = ImGui::InvisibleButton("press", im(size));
            bool hovered = ImGui::IsItemHovered();
            bool held = ImGui::IsItemActive();
            // A disabled button still takes the click, so it does not reach what lies behind, but
            // the press is not reported.
            if (released && enabled) pressed.push_back(&object);
            std::string text = label ? label->text : "";
            // Tested after the press was recorded, so that a backdrop reports its press too.
            if (text.empty()) {
                // A button with no text is a backdrop that closes what lies on it.
                list->AddRectFilled(im(min), im(max), rgba(kVeil));
                break;
            }
            // Disabled grey comes before the close colour, so a disabled "X" is grey as well.
            ImVec4 base = !enabled ? kDisabledButton : (text == "X" ? kCloseButton : kButton);
            // The lip is the dark strip under the face that gives the button depth. At scale 1 a
            // button 120 high has a lip of 10; while held, the face sinks by 7 and covers 7 to 117
            // instead of 0 to 110, keeping its height.
            float lip = std::min(10.0f * s, size.y * 0.1f);
            float sink = enabled && held ? lip * 0.7f : 0.0f;
            list->AddRectFilled(im(min + glm::vec2(0, lip)), im(max), rgba(darker(base, 0.62f)),
                                rounding);
            glm::vec2 faceMin = min + glm::vec2(0, sink);
            glm::vec2 faceMax = max - glm::vec2(0, lip - sink);
            float lighten = enabled && hovered && !held ? 0.07f : 0.0f;
            list->AddRectFilled(im(faceMin), im(faceMax), rgba(base, lighten), rounding);
            list->AddRectFilled(
                im(faceMin + glm::vec2(rounding * 0.5f, (faceMax.y - faceMin.y) * 0.08f)),
                im(glm::vec2(faceMax.x - rounding * 0.5f,
                             faceMin.y + (faceMax.y - faceMin.y) * 0.42f)),
                IM_COL32(255, 255, 255, enabled ? 28 : 12), rounding * 0.6f);
            Color textColor = label ? label->color : Color{};
            // Placed on the face rather than the box, so the text sinks together with it.
            ui::fittedText(list, font_, text, faceMin, faceMax - faceMin,
                           rgba(textColor, enabled ? 1.0f : 0.55f), 64.0f * s, true);
            break;
        }
    }
}

// Shows a message over the UI for as long as the caller's countdown runs. Call it after build(),
// whose windows would otherwise be brought in front of it. It takes no input, so clicks go to what
// is underneath.
void UiRenderer::notice(const std::string& text, float secondsLeft, const CanvasFit& fit) {
    if (text.empty() || secondsLeft <= 0) return;
    const float s = fit.scale;
    glm::vec2 min = fit.toWindow({40, 40}), size = glm::vec2(1000, 180) * s;
    ImGui::SetNextWindowPos(im(min));
    ImGui::SetNextWindowSize(im(size));
    ImGui::Begin("##notice", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImDrawList* list = ImGui::GetWindowDrawList();
    // Solid until the last second, then fading: with 0.25 seconds left the text has alpha 0.25 and
    // the background 0.92 * 0.25 = 0.23.
    float alpha = std::min(secondsLeft, 1.0f);
    list->AddRectFilled(im(min), im(min + size), rgba(ImVec4(0.55f, 0.16f, 0.14f, 0.92f * alpha)),
                        20 * s);
    ui::fittedText(list, font_, text, min, size, rgba(Color{1, 1, 1, alpha}), 44 * s, true);
    ImGui::End();
}

void UiRenderer::endFrame() {
    // Closes the frame and completes the draw lists; draw() sends them to OpenGL.
    ImGui::Render();
}

// Renders the finished frame into a target `factor` times the usual size, without a new layout: at
// factor 2 a UI laid out for 800 by 600 fills 1600 by 1200.
void UiRenderer::draw(float factor) {
    ImDrawData* data = ImGui::GetDrawData();
    // There is no draw data until a first frame has been ended.
    if (!data) return;
    ImVec2 saved = data->FramebufferScale;
    data->FramebufferScale = ImVec2(saved.x * factor, saved.y * factor);
    ImGui_ImplOpenGL3_RenderDrawData(data);
    // Restored so that the same frame can be drawn again with another factor without the factors
    // multiplying.
    data->FramebufferScale = saved;
}

}  // namespace spinville::desktop
