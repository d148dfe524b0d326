/*
 * Turns the argument list into a DesktopOptions in one pass from left to right, and finds the
 * default screenshot folder. The first bad argument stops the pass: it sets the error text and
 * returns nullopt, so a half-filled result never reaches the caller. Options that take a value
 * consume the following argument as well. A repeated option overwrites its earlier value, except
 * for the save code options, which may appear once between them. Help and version merely set
 * flags, so a bad argument after them still fails.
 */
#include "platform/desktop/DesktopOptions.h"

#include <charconv>
#include <cstdlib>

namespace spinville::desktop {

// The defaults quoted here, such as 540x960 and 4 samples, are plain text that repeats the initial
// values in DesktopOptions; change both together.
const char* const kDesktopUsage =
    "Usage: spinville [OPTIONS]\n"
    "The Spinville game in a window.\n"
    "\n"
    "  --window WxH            window size in pixels (default 540x960, portrait)\n"
    "  --fullscreen            fill the screen\n"
    "  --locale TAG            locale of dates and the decimal mark (en-US, de-DE, ...;\n"
    "                          default: the system's)\n"
    "  --store DIR             folder of the saved game (default $XDG_DATA_HOME/spinville,\n"
    "                          else ~/.local/share/spinville)\n"
    "  --screenshots DIR       folder for the Space key's screenshots (default\n"
    "                          $XDG_PICTURES_DIR/spinville, else ~/Pictures/spinville)\n"
    "  --ads MODE              test adverts: normal, never-ready (no placement is ever\n"
    "                          ready) or fail (every advert fails)\n"
    "  --scene FILE            scene file (default: the game's own)\n"
    "  --data DIR              the game's data folder (default: beside the program, or\n"
    "                          $SPINVILLE_DATA_DIR)\n"
    "  --msaa N                anti-aliasing samples of the 3D view (default 4, 0 = off)\n"
    "  --resolution MODE       the 3D view's resolution: full, or auto (fewer pixels while\n"
    "                          frames run slow); default: the settings' choice (auto)\n"
    "  --seed N                seed of the game's random numbers\n"
    "  --benchmark-frames N    play N frames in the city and N in the hamster room with\n"
    "                          every building and wheel shown (in a store in memory),\n"
    "                          print frame times, start-up time and peak memory, exit\n"
    "  --stats                 at exit, print the average frame rate while active (touches,\n"
    "                          glides, panels) and while idle\n"
    "  --export-save FILE      write the saved game as a save code to FILE (- for standard\n"
    "                          output) and exit, without a window\n"
    "  --import-save FILE      replace the saved game with the save code in FILE (- for\n"
    "                          standard input) and exit, without a window; the replaced\n"
    "                          game is kept in the save folder as before-import-DATE.txt\n"
    "  --help                  show this text\n"
    "  --version               show the version\n"
    "\n"
    "Keys: Space saves a screenshot, Delete erases the saved game.\n"
    "The gear at the top right opens the settings (music, sounds, frame rate); they are kept\n"
    "in settings.json in the folder of the saved game.\n";

namespace {

// Accepts the text only when the number fills it: "12px" stops early at 'p', empty text has no
// digits, and a value beyond int gives a range error. A minus sign passes, so callers check the
// range themselves.
bool parseInt(const std::string& text, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Splits at the first 'x': "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// not a whole number. The width may already be written when the height fails, so the outputs count
// only on true.
bool parseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return parseInt(text.substr(0, x), width) && parseInt(text.substr(x + 1), height) &&
           width >= 64 && height >= 64 && width <= 16384 && height <= 16384;
}

}  // namespace

std::optional<DesktopOptions> parseDesktopOptions(const std::vector<std::string>& args,
                                                  std::string& error) {
    DesktopOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i onto the option's value, so the loop's own ++i then moves past it. Call it once
        // per option. The value is taken whatever it looks like, which lets "-" through as a file
        // name. The reference a still names the option afterwards, as the error texts need.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--window") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (!parseSize(*v, o.windowWidth, o.windowHeight)) {
                error = "--window: expected WxH (64 to 16384 each), got \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--export-save" || a == "--import-save") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            // Tests both fields, so a second export, a second import or a mix of the two is
            // refused. An empty name is reported first.
            if (v->empty() || o.exportSave || o.importSave) {
                error = v->empty() ? a + " needs a file name (- for standard input or output)"
                                   : "only one --export-save or --import-save at a time";
                return std::nullopt;
            }
            (a == "--export-save" ? o.exportSave : o.importSave) = *v;
        } else if (a == "--locale" || a == "--store" || a == "--screenshots" || a == "--scene" ||
                   a == "--data") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            // With empty values refused here, a set optional holds real text, and an empty scene
            // can keep meaning that none was given.
            if (v->empty()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            if (a == "--locale") o.locale = *v;
            if (a == "--store") o.storeDir = *v;
            if (a == "--screenshots") o.screenshotDir = *v;
            if (a == "--scene") o.scene = *v;
            if (a == "--data") o.dataDir = *v;
        } else if (a == "--ads") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (*v == "normal")
                o.ads = runtime::AdMode::Normal;
            else if (*v == "never-ready")
                o.ads = runtime::AdMode::NeverReady;
            else if (*v == "fail")
                o.ads = runtime::AdMode::Fail;
            else {
                error = "--ads: expected normal, never-ready or fail, got \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--resolution") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (*v != "full" && *v != "auto") {
                error = "--resolution: expected full or auto, got \"" + *v + "\"";
                return std::nullopt;
            }
            // "auto" stores false, which differs from leaving the option out: an absent value
            // leaves the choice to the player's setting.
            o.fullResolution = *v == "full";
        } else if (a == "--benchmark-frames" || a == "--msaa" || a == "--seed") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            // One int serves three options, each with its own range. A failed parse or a value out
            // of range falls through to the shared error: "--msaa 32" parses, fails n <= 16 and is
            // reported as "expected 0 to 16". Zero frames is refused because 0 in benchmarkFrames
            // means no benchmark. A seed can be at most the largest int.
            int n = 0;
            bool ok = parseInt(*v, n);
            if (a == "--benchmark-frames" && ok && n >= 1)
                o.benchmarkFrames = n;
            else if (a == "--msaa" && ok && n >= 0 && n <= 16)
                o.msaa = n;
            else if (a == "--seed" && ok && n >= 0)
                o.seed = static_cast<uint32_t>(n);
            else {
                error = a + ": expected " +
                        (a == "--msaa"   ? "0 to 16"
                         : a == "--seed" ? "a number >= 0"
                                         : "a number >= 1") +
                        ", got \"" + *v + "\"";
                return std::nullopt;
            }
        } else {
            // Arguments without a leading dash end here too, since the program takes no positional
            // ones.
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

std::string defaultScreenshotDirectory() {
    // A variable that is set but empty counts as unset; otherwise the result would be "/spinville"
    // at the root of the file system.
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures)
        return std::string(pictures) + "/spinville";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/Pictures/spinville";
    // Relative, so it lies under the directory the program was started in.
    return "screenshots";
}

}  // namespace spinville::desktop
