/*
 * Turns the command line into a SimOptions value, or into an error text if an argument is wrong.
 * One loop goes through the arguments, splits off a value attached with an equals sign or fetches
 * it from the next argument, and checks it before storing it. The first mistake ends the parsing,
 * so the caller gets either a complete set of options or nothing. Opening files and folders is
 * left to the caller.
 */
#include "sim/SimOptions.h"

#include <charconv>

#include "platform/headless/VirtualClock.h"

namespace spinville {

// The defaults named here are only text. The one for --now is set in parseSimOptions, so the two
// must change together.
const char* const kSimUsage =
    "usage: spinville-sim [OPTIONS] [SCRIPT]\n"
    "  SCRIPT            the script file; without it, or with -, standard input\n"
    "  --store DIR       use the on-disk store in DIR (created if missing)\n"
    "  --scene FILE      the scene file (default: the game's own scene)\n"
    "  --data DIR        the game's data folder (default: beside the program, or\n"
    "                    $SPINVILLE_DATA_DIR)\n"
    "  --locale TAG      locale of date texts and the decimal mark (default en-US)\n"
    "  --now \"YYYY-MM-DD HH:MM:SS\"  local wall-clock time at the start\n"
    "                    (default 2026-01-01 12:00:00)\n"
    "  --screen WxH      screen size in pixels (default 1080x1920)\n"
    "  --seed N          seed of the random integers (default 1)\n"
    "  --help            show this text\n"
    "  --version         show the version\n";

namespace {

// Accepts digits only, as from_chars takes no plus and, for an unsigned type, no minus. A number
// above max returns false but has already been written to out, so callers may use out only after
// true.
bool parseUnsigned(std::string_view text, uint64_t max, uint64_t& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && out <= max;
}

// Splits at the first x: "1080x1920" gives 1080 and 1920, while "1x2x3" fails because "2x3" is not
// a number. The results are written only once both are good, and the limit of 100000 keeps them
// within an int.
bool parseScreen(std::string_view text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    uint64_t w, h;
    if (!parseUnsigned(text.substr(0, x), 100000, w) ||
        !parseUnsigned(text.substr(x + 1), 100000, h))
        return false;
    if (w == 0 || h == 0) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

std::optional<SimOptions> parseSimOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    SimOptions options;
    options.now = *parseIsoLocalTime("2026-01-01 12:00:00");
    bool haveScript = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // Lets "--seed=5" stand for "--seed 5". The cut is at the first equals sign, so a value
        // may contain more of them.
        if (arg.rfind("--", 0) == 0) {
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        // Moves i on to the value it takes, so the loop does not read that value as an argument
        // again. An attached value may be empty, as in "--store=", which is why some options test
        // for that.
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--data") {
            if (!takeValue()) return std::nullopt;
            // The comma expression sets the error and returns nullopt in one statement.
            if (value.empty()) return error = "--data needs a directory", std::nullopt;
            options.dataDir = value;
        } else if (arg == "--store") {
            if (!takeValue()) return std::nullopt;
            if (value.empty()) return error = "--store needs a directory", std::nullopt;
            options.storeDir = value;
        } else if (arg == "--scene") {
            if (!takeValue()) return std::nullopt;
            options.scene = value;
        } else if (arg == "--locale") {
            if (!takeValue()) return std::nullopt;
            if (value.empty()) return error = "--locale needs a tag such as en-US", std::nullopt;
            options.locale = value;
        } else if (arg == "--now") {
            if (!takeValue()) return std::nullopt;
            auto t = parseIsoLocalTime(value);
            if (!t) {
                error = "--now: expected \"YYYY-MM-DD HH:MM:SS\", got \"" + value + "\"";
                return std::nullopt;
            }
            options.now = *t;
        } else if (arg == "--screen") {
            if (!takeValue()) return std::nullopt;
            if (!parseScreen(value, options.screenWidth, options.screenHeight)) {
                error = "--screen: expected WIDTHxHEIGHT in pixels, got \"" + value + "\"";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            if (!takeValue()) return std::nullopt;
            uint64_t seed;
            if (!parseUnsigned(value, UINT32_MAX, seed)) {
                error =
                    "--seed: expected a whole number from 0 to 4294967295, got \"" + value + "\"";
                return std::nullopt;
            }
            // The cast loses nothing, as parseUnsigned has held the seed to 32 bits.
            options.seed = static_cast<uint32_t>(seed);
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short for this branch and becomes the script name, which the usage
            // text gives as standard input.
            error = "unknown option " + arg;
            return std::nullopt;
        } else {
            // A separate flag is needed because an empty argument also counts as a script, so
            // testing options.script for emptiness would miss it.
            if (haveScript) {
                error = "only one script may be given (" + options.script + ", " + arg + ")";
                return std::nullopt;
            }
            options.script = arg;
            haveScript = true;
        }
    }
    return options;
}

}  // namespace spinville
