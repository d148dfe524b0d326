#pragma once
// The settings panel, opened by the gear at the top right in both views: music on or off,
// sounds on or off, 30 or 60 frames a second, the 3D view's detail automatic or full. It belongs to
// the runtime, not to the scene: no game rule sees it, and while it is open it takes every touch
// (the game behind it is not tapped). Rows of further actions can be added below the settings.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/runtime/app/Settings.h"
#include "platform/runtime/ui/UiLayout.h"

struct ImFont;
struct ImDrawList;

namespace spinville::runtime {

struct ScreenRect {
    glm::vec2 min{0, 0}, size{0, 0};  // window pixels
    glm::vec2 centre() const { return min + size * 0.5f; }
};

class SettingsPanel {
  public:
    struct Action {
        std::string label;
        std::function<void()> run;
    };
    // A row with one button under the settings; the panel has room for two.
    void addAction(Action action) { actions_.push_back(std::move(action)); }
    // A line under the rows (where the platform keeps the saved game, say), asked for each
    // frame the panel is open; an empty line is not shown.
    void setFootnote(std::function<std::string()> footnote) { footnote_ = std::move(footnote); }

    // Builds the gear and, while the panel is open, the panel over everything but an advert.
    // A choice the player makes changes `settings`; true when it did.
    bool build(ImFont* font, const CanvasFit& fit, glm::vec2 windowSize, Settings& settings,
               double now);

    bool isOpen() const { return open_; }
    void close() { open_ = false; }
    // Still sliding in: the frame rate stays up.
    bool animating(double now) const;

    // Where the gear is, and where choice 0 or 1 of settings row 0 (music), 1 (sounds), 2
    // (frame rate) or 3 (3D detail) is once the panel has slid into place.
    static ScreenRect gearRect(const CanvasFit& fit);
    ScreenRect choiceRect(const CanvasFit& fit, int row, int choice) const;
    // Where the panel's close button is once the panel has slid into place.
    ScreenRect closeRect(const CanvasFit& fit) const;

  private:
    // The settings' rows and the actions' rows below them: the panel's height and so where
    // everything on it is.
    int rows() const;
    // The panel's height in canvas units.
    float height() const;
    bool buildPanel(ImFont* font, const CanvasFit& fit, glm::vec2 windowSize, Settings& settings,
                    double now);
    void buildGear(const CanvasFit& fit, double now);

    std::vector<Action> actions_;
    std::function<std::string()> footnote_;
    bool open_ = false;
    double openedAt_ = 0;
};

}  // namespace spinville::runtime
