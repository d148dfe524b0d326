#include "platform/runtime/ui/UiRenderer.h"

#include <imgui.h>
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
#include "platform/runtime/ui/TextSizes.h"

namespace spinville::runtime {

namespace {

// ---- the look ---------------------------------------------------------------------------

constexpr float kFontPixels = 56.0f;  // the atlas size; texts are drawn scaled from it
const ImWchar kGlyphRanges[] = {
#include "platform/runtime/ui/GlyphRanges.inc"
    0};
const ImVec4 kCard{0.11f, 0.12f, 0.17f, 0.9f};
const ImVec4 kVeil{0.04f, 0.05f, 0.09f, 0.4f};
// Behind the amounts over the 3D view: nearly solid, so trees and roofs do not show through.
const ImVec4 kPill{0.1f, 0.11f, 0.16f, 0.86f};

struct Look {
    ImVec4 face;
    float textAlpha;
};
// One green for actions, grey for what cannot be done now, red only for closing; a choice
// that is taken is green, one that is not is a quiet slate.
const Look kLooks[] = {
    {{0.26f, 0.63f, 0.31f, 1}, 1.0f},   // Action
    {{0.47f, 0.49f, 0.53f, 1}, 0.78f},  // Disabled
    {{0.86f, 0.3f, 0.27f, 1}, 1.0f},    // Close
    {{0.26f, 0.63f, 0.31f, 1}, 1.0f},   // Chosen
    {{0.27f, 0.3f, 0.38f, 1}, 0.85f},   // Choice
};

using Icon = UiElement::Icon;

// An amount's mark; the bolt takes `boltColour`, the others their own colours.
void drawIcon(ImDrawList* list, Icon icon, glm::vec2 centre, float radius, ImU32 boltColour) {
    if (icon == Icon::Coin)
        ui::coinIcon(list, centre, radius);
    else if (icon == Icon::Bolt)
        ui::boltIcon(list, centre, radius, boltColour);
    else if (icon == Icon::Hamster)
        ui::hamsterIcon(list, centre, radius);
}

ImU32 rgba(const Color& c, float alphaScale = 1) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alphaScale));
}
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
    ImVec4 wall{c.r, c.g, c.b, 1};
    float rounding = size.y * 0.12f;
    list->AddRectFilled(im(min), im(min + size), rgba(ImVec4(0.93f, 0.95f, 0.98f, 1)), rounding);
    glm::vec2 base = min + size * glm::vec2(0.22f, 0.46f);
    glm::vec2 baseSize = size * glm::vec2(0.56f, 0.38f);
    list->AddRectFilled(im(base), im(base + baseSize), rgba(wall));
    list->AddTriangleFilled(im(min + size * glm::vec2(0.14f, 0.48f)),
                            im(min + size * glm::vec2(0.5f, 0.18f)),
                            im(min + size * glm::vec2(0.86f, 0.48f)), rgba(darker(wall, 0.72f)));
    glm::vec2 door = min + size * glm::vec2(0.44f, 0.62f);
    list->AddRectFilled(im(door), im(door + size * glm::vec2(0.12f, 0.22f)),
                        rgba(darker(wall, 0.5f)));
    for (float x : {0.28f, 0.62f}) {
        glm::vec2 w = min + size * glm::vec2(x, 0.56f);
        list->AddRectFilled(im(w), im(w + size * glm::vec2(0.1f, 0.1f)),
                            rgba(ImVec4(1.0f, 0.93f, 0.6f, 1)));
    }
}

}  // namespace

// ---- drawing helpers ----------------------------------------------------------------------

bool ui::fontHolds(char32_t c) {
    for (const ImWchar* r = kGlyphRanges; r[0] != 0; r += 2)
        if (c >= r[0] && c <= r[1]) return true;
    return false;
}

namespace ui {

namespace {
FrameNotes* notes() {
    return static_cast<FrameNotes*>(ImGui::GetIO().UserData);
}
}  // namespace

void noteText(const std::string& text, glm::vec2 at, float lineHeight) {
    FrameNotes* frame = notes();
    if (!frame) return;
    std::string oneLine = text;
    std::replace_if(
        oneLine.begin(), oneLine.end(), [](char c) { return c == '\n' || c == '\t'; }, ' ');
    frame->texts.push_back({std::move(oneLine), at, emOf(lineHeight)});
}

float emOf(float lineHeight) {
    const FrameNotes* frame = notes();
    return lineHeight * (frame ? frame->emPerLine : 1.0f);
}

float textFloor() {
    const FrameNotes* frame = notes();
    return frame ? frame->textFloor : 0.0f;
}

void fittedText(ImDrawList* list, ImFont* font, const std::string& text, glm::vec2 min,
                glm::vec2 size, unsigned color, float maxSize, bool centred, float minSize) {
    if (text.empty() || size.x <= 2 || size.y <= 2) return;
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    glm::vec2 pad{std::min(size.y * 0.12f, size.x * 0.05f), size.y * 0.08f};
    glm::vec2 avail = size - pad * 2.0f;
    float fontSize = std::min(maxSize, avail.y * 0.82f);
    // Lines break between words only: the longest word must fit the width.
    for (const char* w = begin; w < end;) {
        const char* e = w;
        while (e < end && *e != ' ' && *e != '\n') ++e;
        float width = font->CalcTextSizeA(fontSize, FLT_MAX, 0, w, e).x;
        if (width > avail.x && width > 0) fontSize *= avail.x / width;
        w = e < end ? e + 1 : e;
    }
    minSize = std::max(minSize, textFloor());
    fontSize = std::max(fontSize, minSize);
    struct Line {
        const char* b;
        const char* e;
        float width;
    };
    std::vector<Line> lines;
    for (int attempt = 0; attempt < 14; ++attempt) {
        lines.clear();
        float widest = 0;
        float scale = fontSize / font->FontSize;
        // A word never breaks: one wider than the room (a text kept at the smallest size)
        // runs over instead.
        float wrapWidth = avail.x;
        for (const char* w = begin; w < end;) {
            const char* e = w;
            while (e < end && *e != ' ' && *e != '\n') ++e;
            wrapWidth = std::max(wrapWidth, font->CalcTextSizeA(fontSize, FLT_MAX, 0, w, e).x);
            w = e < end ? e + 1 : e;
        }
        for (const char* s = begin; s < end;) {
            // A little slack: a word that was sized to fit must not be broken by rounding.
            const char* e = font->CalcWordWrapPositionA(scale, s, end, wrapWidth * 1.03f + 2);
            if (e == s) e = s + 1;
            const char* lineEnd = e;
            if (const void* nl = std::memchr(s, '\n', static_cast<size_t>(e - s)))
                lineEnd = e = static_cast<const char*>(nl);
            float w = font->CalcTextSizeA(fontSize, FLT_MAX, 0, s, lineEnd).x;
            lines.push_back({s, lineEnd, w});
            widest = std::max(widest, w);
            s = e;
            while (s < end && (*s == ' ' || *s == '\n')) ++s;
        }
        float height = static_cast<float>(lines.size()) * fontSize * 1.08f;
        if ((height <= avail.y && widest <= avail.x) || fontSize < 6 || fontSize <= minSize) break;
        fontSize = std::max(fontSize * 0.9f, minSize);
    }
    float lineHeight = fontSize * 1.08f;
    float y = min.y + (size.y - lineHeight * static_cast<float>(lines.size())) * 0.5f;
    noteText(text, {min.x, y}, fontSize);
    float shadow = std::max(1.0f, fontSize * 0.06f);
    ImU32 shadowColor = IM_COL32(0, 0, 0, static_cast<int>(110 * ((color >> 24) & 0xFF) / 255));
    for (const Line& l : lines) {
        float x = centred ? min.x + (size.x - l.width) * 0.5f : min.x + pad.x;
        list->AddText(font, fontSize, ImVec2(x + shadow * 0.6f, y + shadow), shadowColor, l.b, l.e);
        list->AddText(font, fontSize, ImVec2(x, y), color, l.b, l.e);
        y += lineHeight;
    }
}

void coinIcon(ImDrawList* list, glm::vec2 center, float radius) {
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
    const glm::vec2 lower[] = {{-0.12f, -0.22f}, {0.58f, -0.22f}, {-0.22f, 1.0f}};
    glm::vec2 shadow = glm::vec2(0.1f, 0.12f) * radius;
    for (int pass = 0; pass < 2; ++pass) {
        glm::vec2 shift = pass == 0 ? shadow : glm::vec2(0);
        ImU32 c = pass == 0 ? IM_COL32(20, 40, 70, 150) : color;
        for (const glm::vec2* t : {upper, lower})
            list->AddTriangleFilled(im(center + t[0] * radius + shift),
                                    im(center + t[1] * radius + shift),
                                    im(center + t[2] * radius + shift), c);
    }
}

void gearIcon(ImDrawList* list, glm::vec2 center, float radius, unsigned color) {
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth; ++i) {
        float a = static_cast<float>(i) * 6.2831853f / kTeeth;
        glm::vec2 dir{std::cos(a), std::sin(a)}, side{-dir.y, dir.x};
        glm::vec2 inner = center + dir * radius * 0.62f, outer = center + dir * radius;
        float half = radius * 0.17f;
        list->AddQuadFilled(im(inner - side * half * 1.3f), im(outer - side * half),
                            im(outer + side * half), im(inner + side * half * 1.3f), color);
    }
    list->AddCircleFilled(im(center), radius * 0.74f, color, 32);
    list->AddCircleFilled(im(center), radius * 0.3f, IM_COL32(40, 44, 58, 255), 24);
}

void hamsterIcon(ImDrawList* list, glm::vec2 center, float radius) {
    const ImU32 fur = IM_COL32(244, 164, 96, 255), belly = IM_COL32(255, 243, 224, 255);
    const ImU32 ear = IM_COL32(230, 130, 110, 255), eye = IM_COL32(30, 24, 20, 255);
    for (float side : {-1.0f, 1.0f}) {
        list->AddCircleFilled(im(center + radius * glm::vec2(0.62f * side, -0.62f)), radius * 0.32f,
                              fur, 16);
        list->AddCircleFilled(im(center + radius * glm::vec2(0.62f * side, -0.62f)), radius * 0.17f,
                              ear, 12);
    }
    list->AddCircleFilled(im(center), radius * 0.9f, fur, 28);
    list->AddCircleFilled(im(center + radius * glm::vec2(0, 0.3f)), radius * 0.5f, belly, 24);
    for (float side : {-1.0f, 1.0f})
        list->AddCircleFilled(im(center + radius * glm::vec2(0.34f * side, -0.12f)), radius * 0.12f,
                              eye, 10);
    list->AddCircleFilled(im(center + radius * glm::vec2(0, 0.12f)), radius * 0.09f,
                          IM_COL32(240, 120, 140, 255), 8);
}

void card(ImDrawList* list, glm::vec2 min, glm::vec2 max, unsigned fill, float scale) {
    const float rounding = std::min(28.0f * scale, (max.y - min.y) * 0.3f);
    // A soft shadow a little below the card: five widening, fading layers, the darker ones
    // inside. Each band between two layers is drawn once, in the darkness of all the layers
    // over it, and the shadow's middle once in that of all five: the same shadow as the
    // layers piled up, at a fraction of the pixels blended (which is most of the UI's cost on
    // a software renderer at a phone's pixel ratio).
    constexpr int kLayers = 5;
    float alpha = static_cast<float>((fill >> 24) & 0xFF) / 255.0f;
    const glm::vec2 drop{0, 10.0f * scale};
    const float band = 4.0f * scale;
    float clear = 1.0f;  // the share of light that the layers from the outermost in let through
    for (int i = kLayers; i >= 1; --i) {
        clear *= 1.0f - alpha * static_cast<float>(34 - 5 * i) / 255.0f;
        ImU32 shade = IM_COL32(0, 0, 0, static_cast<int>((1.0f - clear) * 255.0f + 0.5f));
        if (i == 1) {
            list->AddRectFilled(im(min - band + drop), im(max + band + drop), shade,
                                rounding + band);
            break;
        }
        float middle = (static_cast<float>(i) - 0.5f) * band;
        list->AddRect(im(min - middle + drop), im(max + middle + drop), shade, rounding + middle, 0,
                      band);
    }
    list->AddRectFilled(im(min), im(max), fill, rounding);
    list->AddRect(im(min), im(max), IM_COL32(255, 255, 255, 30), rounding, 0,
                  std::max(1.0f, 2.5f * scale));
}

void buttonFace(ImDrawList* list, glm::vec2 min, glm::vec2 max, ButtonLook look, bool hovered,
                bool held, float scale) {
    const ImVec4 base = kLooks[static_cast<int>(look)].face;
    const bool live = look != ButtonLook::Disabled;
    const float rounding = std::min(26.0f * scale, (max.y - min.y) * 0.3f);
    const float lip = std::min(10.0f * scale, (max.y - min.y) * 0.1f);
    const float sink = live && held ? lip * 0.7f : 0.0f;
    list->AddRectFilled(im(min + glm::vec2(0, lip * 0.6f)), im(max + glm::vec2(0, lip * 0.5f)),
                        IM_COL32(0, 0, 0, 50), rounding);  // a faint drop shadow
    list->AddRectFilled(im(min + glm::vec2(0, lip)), im(max), rgba(darker(base, 0.62f)), rounding);
    glm::vec2 faceMin = min + glm::vec2(0, sink);
    glm::vec2 faceMax = max - glm::vec2(0, lip - sink);
    float lighten = live && hovered && !held ? 0.07f : 0.0f;
    list->AddRectFilled(im(faceMin), im(faceMax), rgba(base, lighten), rounding);
    // A gloss along the top of the face, no taller than on a standard button.
    float faceHeight = faceMax.y - faceMin.y;
    float glossTop = std::min(faceHeight * 0.08f, 10.0f * scale);
    float glossBottom = std::min(faceHeight * 0.42f, 56.0f * scale);
    list->AddRectFilled(im(faceMin + glm::vec2(rounding * 0.5f, glossTop)),
                        im(glm::vec2(faceMax.x - rounding * 0.5f, faceMin.y + glossBottom)),
                        IM_COL32(255, 255, 255, live ? 30 : 14), rounding * 0.6f);
}

// The notes ride on the ImGui context (its user data), as every control and text is drawn into
// one.
void keepNotesIn(FrameNotes* frame) {
    ImGui::GetIO().UserData = frame;
}

void noteControl(std::string name, glm::vec2 min, glm::vec2 size) {
    if (FrameNotes* frame = notes()) frame->controls.push_back({std::move(name), min, size});
}

bool button(ImDrawList* list, ImFont* font, const char* id, const std::string& text, glm::vec2 min,
            glm::vec2 size, ButtonLook look, float scale) {
    growToTouchSize(min, size);
    noteControl(text, min, size);
    ImGui::SetCursorScreenPos(im(min));
    bool released = ImGui::InvisibleButton(id, im(size));
    bool held = ImGui::IsItemActive();
    buttonFace(list, min, min + size, look, ImGui::IsItemHovered(), held, scale);
    float lip = std::min(10.0f * scale, size.y * 0.1f);
    float sink = look != ButtonLook::Disabled && held ? lip * 0.7f : 0.0f;
    ImU32 color = rgba(Color{1, 1, 1, kLooks[static_cast<int>(look)].textAlpha});
    fittedText(list, font, text, min + glm::vec2(0, sink), size - glm::vec2(0, lip), color,
               60 * scale, true, kMinTextCanvas * scale);
    return released && look != ButtonLook::Disabled;
}

float textWidth(ImFont* font, const std::string& text, float size) {
    return font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str()).x * 1.08f + size * 0.6f;
}

float slideIn(double age) {
    if (age >= kPanelInSeconds) return 0;
    float t = static_cast<float>(std::max(age, 0.0) / kPanelInSeconds);
    return (1 - t) * (1 - t) * (1 - t);  // eases out
}

}  // namespace ui

// ---- the UI layer -------------------------------------------------------------------------

UiRenderer::~UiRenderer() {
    if (!initialized_) return;
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool UiRenderer::init(SDL_Window* window, SDL_GLContext context, std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // pointer_ follows it instead
    ui::keepNotesIn(&notes_);
    if (!ImGui_ImplSDL2_InitForOpenGL(window, context) || !drawer_.init(error)) {
        if (error.empty()) error = "cannot start the UI layer (Dear ImGui)";
        return false;
    }
    initialized_ = true;
    if (std::optional<std::string> path = findFont()) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        font_ = io.Fonts->AddFontFromFileTTF(path->c_str(), kFontPixels, &config, kGlyphRanges);
        if (font_) notes_.emPerLine = ui::emPerLineHeightOfFile(*path).value_or(1.0f);
    }
    if (!font_) font_ = io.Fonts->AddFontDefault();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = ImVec2(0, 0);
    style.WindowBorderSize = 0;
    style.WindowRounding = 0;
    style.WindowMinSize = ImVec2(1, 1);
    style.Colors[ImGuiCol_WindowBg] = ImVec4(0, 0, 0, 0);
    return true;
}

void UiRenderer::processEvent(const SDL_Event& event) {
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        processButton(event);
        return;
    }
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        return;
    }
    // ImGui reads the keys only as they stand when a frame starts: a key that goes down and up
    // between two frames (a quick tap, a phone keyboard's backspace) would never be seen. So a
    // key changes at most once a frame; its further events wait, in order, for the next ones.
    const SDL_Scancode key = event.key.keysym.scancode;
    auto sameKey = [key](const SDL_Event& e) { return e.key.keysym.scancode == key; };
    const bool waits =
        std::find(keysChanged_.begin(), keysChanged_.end(), key) != keysChanged_.end() ||
        std::any_of(keysWaiting_.begin(), keysWaiting_.end(), sameKey);
    if (!waits) {
        keysChanged_.push_back(key);
        ImGui_ImplSDL2_ProcessEvent(&event);
    } else if (!event.key.repeat) {  // ImGui repeats a held key itself
        keysWaiting_.push_back(event);
    }
}

// As with the keys, ImGui sees the button only as it stands when a frame starts: a press and
// its release in one frame (a quick tap), or a release and the next press, would lose a tap.
// So the button changes once a frame, where it changed; its further changes wait their turn.
void UiRenderer::processButton(const SDL_Event& event) {
    if (event.button.button != SDL_BUTTON_LEFT) return;
    ButtonChange change{event.type == SDL_MOUSEBUTTONDOWN,
                        {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}};
    if (buttonChanged_ || !buttonWaiting_.empty()) {
        buttonWaiting_.push_back(change);
        return;
    }
    buttonChanged_ = true;
    buttonDown_ = change.down;
    buttonAt_ = change.at;
}

void UiRenderer::beginFrame(glm::vec2 pointer) {
    notes_.controls.clear();
    notes_.texts.clear();
    drawer_.makeFontTexture();
    ImGui_ImplSDL2_NewFrame();
    // Two frames can share a timestamp in a browser, which ImGui refuses.
    if (ImGui::GetIO().DeltaTime <= 0) ImGui::GetIO().DeltaTime = 1e-4f;
    // The game's input decides where the pointer is: the backend only follows a focused
    // window, and windows of test displays never get the focus.
    ImGuiIO& io = ImGui::GetIO();
    // Where the button changed this frame, the pointer is where it changed.
    io.MousePos = im(buttonChanged_ ? buttonAt_ : pointer);
    io.MouseDown[0] = buttonDown_;
    io.MouseDown[1] = io.MouseDown[2] = false;
    ImGui::NewFrame();
    keysChanged_.clear();
    buttonChanged_ = false;
    if (!buttonWaiting_.empty()) {
        buttonChanged_ = true;
        buttonDown_ = buttonWaiting_.front().down;
        buttonAt_ = buttonWaiting_.front().at;
        buttonWaiting_.erase(buttonWaiting_.begin());
    }
    std::vector<SDL_Event> waiting = std::move(keysWaiting_);
    keysWaiting_.clear();
    for (const SDL_Event& e : waiting) processEvent(e);
}

std::vector<GameObject*> UiRenderer::build(const Scene& scene, const CanvasFit& fit) {
    // Texts keep the canvas's proportions on a large screen, and a reader's size on a phone
    // (the UI is as wide as the canvas is drawn).
    notes_.textFloor = std::max(ui::kMinTextCanvas * fit.scale,
                                ui::smallestTextEm(kCanvasWidth * fit.scale) / notes_.emPerLine);
    scene_ = &scene;
    boxes_ = layoutUi(scene, fit);
    slidePanels(ImGui::GetTime(), fit.scale);
    std::vector<GameObject*> pressed;
    for (const UiBox& box : boxes_) {
        if (box.size.x < 1 || box.size.y < 1) continue;
        ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                                 ImGuiWindowFlags_NoFocusOnAppearing |
                                 ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav |
                                 ImGuiWindowFlags_NoScrollWithMouse;
        if (!box.blocking) flags |= ImGuiWindowFlags_NoInputs;
        ImGui::SetNextWindowPos(im(box.min));
        ImGui::SetNextWindowSize(im(box.size));
        ImGui::Begin(box.object->name().c_str(), nullptr, flags);
        // Stack the windows in drawing order, whatever was clicked last.
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        ImDrawList* list = ImGui::GetWindowDrawList();
        list->PushClipRectFullScreen();  // shadows and pills reach past the element
        drawBox(box, list, fit, pressed);
        if (decorate_) decorate_(list, box, fit.scale);
        list->PopClipRect();
        ImGui::End();
    }
    drawAbsentLines(scene, fit);
    return pressed;
}

void UiRenderer::drawAbsentLines(const Scene& scene, const CanvasFit& fit) {
    if (!absentLine_) return;
    for (const SceneObject& entry : scene.objects()) {
        const GameObject& object = *entry.object;
        if (!entry.ui || object.activeSelf()) continue;
        const UiBox* parent = shown(object.parent());
        if (!parent) continue;
        const std::string line = absentLine_(object);
        if (line.empty()) continue;
        const UiElement& ui = *entry.ui;
        // A quieter bar than the element it stands for: its lower part, beside what follows.
        const glm::vec2 min =
            parent->min + glm::vec2(ui.rect[0], ui.rect[1] + ui.rect[3] * 0.35f) * fit.scale;
        const glm::vec2 size = glm::vec2(ui.rect[2], ui.rect[3] * 0.65f) * fit.scale;
        ImGui::SetNextWindowPos(im(min));
        ImGui::SetNextWindowSize(im(size));
        ImGui::Begin(("##absent-" + object.name()).c_str(), nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground);
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        ImDrawList* list = ImGui::GetWindowDrawList();
        list->AddRectFilled(im(min), im(min + size), rgba(kPill),
                            std::min(30.0f * fit.scale, size.y * 0.3f));
        ui::fittedText(list, font_, line, min + size * glm::vec2(0.04f, 0.1f),
                       size * glm::vec2(0.92f, 0.8f), IM_COL32(255, 255, 255, 230),
                       50.0f * fit.scale, true);
        ImGui::End();
    }
}

// Panels (and the large buttons that stand alone on the canvas) slide up into place when they
// are shown, carrying what lies on them; the game's own timing is not touched.
void UiRenderer::slidePanels(double now, float scale) {
    std::vector<std::pair<const GameObject*, double>> seen;
    animating_ = false;
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const UiBox& box = boxes_[i];
        bool slides =
            box.depth == 1 && (box.kind == UiElement::Kind::Panel ||
                               (box.kind == UiElement::Kind::Button && box.object->label() &&
                                !box.object->label()->text.empty()));
        if (!slides) continue;
        double since = now;
        for (const auto& [object, t] : shownSince_)
            if (object == box.object) since = t;
        seen.emplace_back(box.object, since);
        float lift = ui::slideIn(now - since);
        if (lift <= 0) continue;
        animating_ = true;
        glm::vec2 offset{0, lift * 90.0f * scale};
        for (size_t j = i; j < boxes_.size() && (j == i || boxes_[j].depth > box.depth); ++j)
            boxes_[j].min += offset;
    }
    shownSince_ = std::move(seen);
}

bool UiRenderer::holdsLabels(const UiBox& button) const {
    return std::any_of(boxes_.begin(), boxes_.end(), [&](const UiBox& b) {
        return b.kind == UiElement::Kind::Label && b.object->parent() == button.object;
    });
}

const UiElement* UiRenderer::hiddenPill(const UiElement& label, const UiBox& box) const {
    const GameObject* other = label.pillUnlessShown;
    if (!other || !scene_ || other->parent() != box.object->parent()) return nullptr;
    const SceneObject* entry = scene_->entry(*other);
    return entry && entry->ui && entry->ui->pill ? &*entry->ui : nullptr;
}

const UiBox* UiRenderer::shown(const GameObject* object) const {
    if (!object) return nullptr;
    for (const UiBox& b : boxes_)
        if (b.object == object) return &b;
    return nullptr;
}

void UiRenderer::drawBox(const UiBox& box, ImDrawList* list, const CanvasFit& fit,
                         std::vector<GameObject*>& pressed) {
    GameObject& object = *box.object;
    const UiElement& element = *box.entry->ui;
    const float s = fit.scale;
    const glm::vec2 min = box.min, size = box.size, max = box.min + box.size;
    const float rounding = std::min(24.0f * s, size.y * 0.3f);
    const float minText = ui::kMinTextCanvas * s;
    switch (box.kind) {
        case UiElement::Kind::Panel: {
            if (element.color.a <= 0) break;
            ImU32 fill = hasDefaultFill(element) ? rgba(kCard) : rgba(element.color);
            ui::card(list, min, max, fill, s);
            break;
        }
        case UiElement::Kind::Image: {
            auto picture = pictures_.find(element.picture);
            if (picture != pictures_.end()) {
                // The texture's rows run bottom up.
                list->AddImageRounded(
                    reinterpret_cast<ImTextureID>(static_cast<intptr_t>(picture->second)), im(min),
                    im(max), ImVec2(0, 1), ImVec2(1, 0), IM_COL32_WHITE, rounding);
            } else if (element.pill) {
                list->AddRectFilled(im(min), im(max), rgba(kPill),
                                    std::min(30.0f * s, size.y * 0.5f));
            } else if (element.icon != Icon::None) {
                drawIcon(list, element.icon, min + size * 0.5f, std::min(size.x, size.y) * 0.45f,
                         rgba(element.color));
            } else if (element.standIn == UiElement::StandIn::House) {
                housePicture(list, min, size, element.color);
            } else {
                list->AddRectFilled(im(min), im(max), rgba(element.color), rounding);
            }
            break;
        }
        case UiElement::Kind::Label: {
            const TextLabel* label = object.label();
            if (!label) break;
            std::string text = label->text;
            if (shownText_)
                if (std::optional<std::string> shownText = shownText_(object)) text = *shownText;
            glm::vec2 labelSize = size;
            if (std::string caption = caption_ ? caption_(object) : ""; !caption.empty()) {
                // The label (and its pill) grows to the right to hold its caption.
                text += " " + caption;
                labelSize.x = std::max(size.x, ui::textWidth(font_, text, size.y * 0.66f));
            }
            // A narrow pill that stacks a count over the word for what it counts (the
            // hamsters') widens at both sides to hold the word.
            std::string word;
            float widen = 0;
            if (element.icon == Icon::Hamster && labelSize.x < labelSize.y * 1.6f && subtitle_)
                word = subtitle_(object);
            if (!word.empty()) {
                const float wordSize = ui::textFloor();
                const float wordWidth =
                    font_->CalcTextSizeA(wordSize, FLT_MAX, 0, word.c_str()).x + wordSize * 0.5f;
                widen = std::max(0.0f, wordWidth - labelSize.x) * 0.5f;
            }
            if (element.pill && !shown(element.pillUnlessShown)) {
                glm::vec2 pillMin = min - glm::vec2(widen, 0), pillMax = min + labelSize;
                pillMax.x += widen;
                if (const UiElement* other = hiddenPill(element, box)) {
                    // The pill keeps the box of the one it stands in for (the top bar's coin box
                    // keeps its size while the game hides it).
                    const glm::vec2 origin = min - glm::vec2(element.rect[0], element.rect[1]) * s;
                    pillMin = origin + glm::vec2(other->rect[0], other->rect[1]) * s;
                    pillMax = glm::max(pillMin + glm::vec2(other->rect[2], other->rect[3]) * s,
                                       min + labelSize);
                }
                if (const UiBox* other = shown(element.pillCovers)) {
                    pillMin = glm::min(pillMin, other->min);
                    pillMax = glm::max(pillMax, other->min + other->size);
                }
                list->AddRectFilled(im(pillMin), im(pillMax), rgba(kPill),
                                    std::min(30.0f * s, (pillMax.y - pillMin.y) * 0.5f));
            }
            Icon icon = element.icon;
            if (shown(element.iconUnlessShown)) icon = Icon::None;
            for (const std::string& notAnAmount : element.iconUnlessText)
                if (label->text == notAnAmount) icon = Icon::None;
            glm::vec2 textMin = min, textSize = labelSize;
            // A label with a mark keeps the mark's place even while it has none, so that the
            // amount does not jump (the bolt image takes that place for power prices).
            const bool marked = element.icon != Icon::None;
            // A narrow pill (the hamsters' count) stacks its mark over the text, so that the
            // count keeps the size of the amounts beside it.
            if (marked && icon == Icon::Hamster && textSize.x < textSize.y * 1.6f) {
                if (!word.empty()) {
                    // The count over what it counts, in place of the mark.
                    const float h = textSize.y, wide = textSize.x + 2 * widen;
                    const glm::vec2 at = min - glm::vec2(widen, 0);
                    ui::fittedText(list, font_, text, at + glm::vec2(0, h * 0.04f),
                                   {wide, h * 0.56f}, rgba(label->color), 60.0f * s, true, minText);
                    ui::fittedText(list, font_, word, at + glm::vec2(0, h * 0.52f),
                                   {wide, h * 0.42f}, rgba(label->color, 0.8f), 44.0f * s, true,
                                   minText);
                    break;
                }
                const float r = std::min(textSize.y * 0.17f, 30.0f * s);
                ui::hamsterIcon(list, {min.x + textSize.x * 0.5f, min.y + r * 1.25f}, r);
                ui::fittedText(list, font_, text, min + glm::vec2(0, r * 2.2f),
                               {textSize.x, textSize.y - r * 2.3f}, rgba(label->color), 60.0f * s,
                               true, minText);
                break;
            }
            if (marked) {
                float r = std::min(size.y * 0.3f, 30.0f * s);
                glm::vec2 c{min.x + r * 1.25f + 6 * s, min.y + size.y * 0.5f};
                drawIcon(list, icon, c, r, IM_COL32(120, 215, 255, 255));
                textMin.x += r * 2.5f + 6 * s;
                textSize.x -= r * 2.5f + 6 * s;
            }
            if (std::string subtitle = subtitle_ ? subtitle_(object) : ""; !subtitle.empty()) {
                // The label reaches up into the gap above it: its text on top, the subtitle in
                // a smaller line beneath.
                const float h = textSize.y;
                ui::fittedText(list, font_, text, textMin - glm::vec2(0, h * 0.5f),
                               {textSize.x, h * 0.9f}, rgba(label->color), 60.0f * s, true,
                               minText);
                ui::fittedText(list, font_, subtitle, textMin + glm::vec2(0, h * 0.38f),
                               {textSize.x, h * 0.62f}, rgba(label->color, 0.75f), 44.0f * s, true,
                               minText);
                break;
            }
            ui::fittedText(list, font_, text, textMin, textSize, rgba(label->color), 60.0f * s,
                           !marked && !element.alignLeft, minText);
            break;
        }
        case UiElement::Kind::Button: {
            const Button* button = object.button();
            const TextLabel* label = object.label();
            bool enabled = button && button->interactable && !(held_ && held_(object));
            ImGui::SetCursorScreenPos(im(min));
            ui::noteControl(object.name(), min, size);
            bool released = ImGui::InvisibleButton("press", im(size));
            bool hovered = ImGui::IsItemHovered();
            bool held = ImGui::IsItemActive();
            if (released && enabled) pressed.push_back(&object);
            std::string text = label ? label->text : "";
            if (text.empty()) {
                // A button with no text is a backdrop that closes what lies on it.
                list->AddRectFilled(im(min), im(max), rgba(kVeil));
                break;
            }
            // Under one of the runtime's panels a close button is quiet: only that panel's
            // own X is red.
            ui::ButtonLook look = !enabled || (dimmed_ && element.close) ? ui::ButtonLook::Disabled
                                  : element.close                        ? ui::ButtonLook::Close
                                                                         : ui::ButtonLook::Action;
            ui::buttonFace(list, min, max, look, hovered, held, s);
            float lip = std::min(10.0f * s, size.y * 0.1f);
            float sink = enabled && held ? lip * 0.7f : 0.0f;
            Color textColor = label ? label->color : Color{};
            const ImU32 color = rgba(textColor, kLooks[static_cast<int>(look)].textAlpha);
            const glm::vec2 face = size - glm::vec2(0, lip);
            const std::string caption = caption_ ? caption_(object) : "";
            if (caption.empty()) {
                ui::fittedText(list, font_, text, min + glm::vec2(0, sink), face, color, 64.0f * s,
                               true, minText);
                break;
            }
            if (holdsLabels(box)) {
                // Under the labels the button holds (the offline box's amount): the caption,
                // then the button's own text in its lower part.
                const float third = face.y / 3;
                ui::fittedText(list, font_, caption, min + glm::vec2(0, third * 1.05f),
                               {face.x, third * 0.8f}, IM_COL32(255, 255, 255, 235), 44.0f * s,
                               true, minText);
                ui::fittedText(list, font_, text, min + glm::vec2(0, sink + third * 1.95f),
                               {face.x, third}, color, 64.0f * s, true, minText);
                break;
            }
            // The game's text above, the caption in a smaller line beneath it.
            const glm::vec2 top{face.x, face.y * 0.58f}, bottom{face.x, face.y * 0.42f};
            ui::fittedText(list, font_, text, min + glm::vec2(0, sink + face.y * 0.04f), top, color,
                           60.0f * s, true, minText);
            ui::fittedText(list, font_, caption, min + glm::vec2(0, sink + top.y - face.y * 0.06f),
                           bottom, color, 44.0f * s, true, minText);
            break;
        }
    }
}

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
    float alpha = std::min(secondsLeft, 1.0f);
    list->AddRectFilled(im(min), im(min + size), rgba(ImVec4(0.55f, 0.16f, 0.14f, alpha)), 20 * s);
    ui::fittedText(list, font_, text, min, size, rgba(Color{1, 1, 1, alpha}), 44 * s, true);
    ImGui::End();
}

void UiRenderer::endFrame() {
    pointer_.follow(ImGui::GetMouseCursor());
    ImGui::Render();
}

void UiRenderer::draw(float factor) {
    ImDrawData* data = ImGui::GetDrawData();
    if (!data) return;
    drawer_.draw(*data, data->FramebufferScale.x * factor, data->FramebufferScale.y * factor);
}

}  // namespace spinville::runtime
