#pragma once
// The panel of the save-code flow, over everything but an advert: the exported code with where
// it went; the import box with a Paste button and, as the code is pasted, what it brings or
// what is wrong with it; the confirmation; the outcome. While it is open it takes every touch
// and every key (Delete typed into the import box must not erase the save).
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/runtime/ui/SaveCodeFlow.h"
#include "platform/runtime/ui/UiLayout.h"

struct ImFont;

namespace spinville::runtime {

// The rows the save codes add under the settings, in this order.
inline constexpr const char* kExportSaveLabel = "Export save";
inline constexpr const char* kImportSaveLabel = "Import save";

class SaveCodePanel {
  public:
    // `requestPaste` asks for the clipboard's text, which comes back through paste(), at once
    // or (in a page) later.
    SaveCodePanel(SaveCodeFlow& flow, std::function<void()> requestPaste)
        : flow_(flow), requestPaste_(std::move(requestPaste)) {}

    void build(ImFont* font, const CanvasFit& fit, glm::vec2 windowSize, double now);
    bool takesKeys() const { return flow_.open(); }
    // A text pasted into the import box; ignored unless the box is shown.
    void paste(const std::string& text);
    // Still sliding in: the frame rate stays up.
    bool animating(double now) const;
    // Called when the flow opens, for the slide.
    void opened(double now) { openedAt_ = now; }

  private:
    void showInBox(const std::string& code);

    SaveCodeFlow& flow_;
    std::function<void()> requestPaste_;
    std::vector<char> box_ = std::vector<char>(kBoxSize, '\0');
    double openedAt_ = 0;
    SaveCodeFlow::Step shown_ = SaveCodeFlow::Step::Closed;
    static constexpr size_t kBoxSize = 1 << 16;
};

// The code cut into lines of `width` characters, for showing; the code itself stays one line.
std::string wrappedCode(const std::string& code, size_t width);

}  // namespace spinville::runtime
