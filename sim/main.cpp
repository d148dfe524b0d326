// spinville-sim: the game without a window, on a virtual clock, driven by a script.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <memory>

#include "platform/core/AssetPaths.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/QuitSignals.h"
#include "platform/locale/IcuLocale.h"
#include "platform/store/MemoryStore.h"
#ifndef __EMSCRIPTEN__
#include "platform/store/GameStore.h"
#endif
#include "sim/ScriptRunner.h"
#include "sim/SimOptions.h"

namespace {

// The script, from standard input ("-") or the named file. Natively it is read from its
// descriptor while the runner also waits for the signals that end it.
class ScriptFile {
  public:
    ScriptFile() = default;
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;
    ~ScriptFile() {
        // Only a descriptor above 0 is closed: -1 means nothing was opened, and 0 is standard
        // input, which this object did not open.
        if (fd_ > 0) ::close(fd_);
    }

    // Returns false when the script cannot be read. Natively lines_ is still null then, so lines()
    // may be called only after a true result.
    bool open(const std::string& name) {
#ifdef __EMSCRIPTEN__
        if (name == "-") {
            lines_ = std::make_unique<spinville::StreamLines>(std::cin);
            return true;
        }
        stream_.open(name);
        lines_ = std::make_unique<spinville::StreamLines>(stream_);
        return static_cast<bool>(stream_);
#else
        fd_ = name == "-" ? 0 : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        // Opening a directory read-only succeeds, so only the mode from fstat tells it from a
        // script. A descriptor already opened stays in fd_ on this early return, and the
        // destructor closes it.
        if (fd_ < 0 || ::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) return false;
        lines_ = std::make_unique<spinville::DescriptorLines>(fd_);
        return true;
#endif
    }
    spinville::ScriptLines& lines() {
        return *lines_;
    }

  private:
    int fd_ = -1;
    std::ifstream stream_;
    std::unique_ptr<spinville::ScriptLines> lines_;
};

}  // namespace

// Exit codes: 0 after help or version, 2 when the options, data, script or locale stop the run
// before it starts, 1 when the store is refused, otherwise whatever the runner returns.
int main(int argc, char** argv) {
    using namespace spinville;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<SimOptions> options = parseSimOptions(args, error);
    if (!options) {
        std::cerr << "spinville-sim: " << error << "\n" << kSimUsage;
        return 2;
    }
    if (options->help) {
        std::cout << kSimUsage;
        return 0;
    }
    if (options->version) {
        std::cout << "spinville-sim " << SPINVILLE_VERSION << "\n";
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // The node build has no on-disk store (no LMDB): it plays on the store in memory only.
    if (options->storeDir) {
        std::cerr << "spinville-sim: --store is not available in this build (no on-disk store); "
                     "leave it out to play on a store in memory\n";
        return 2;
    }
#endif
    if (options->dataDir) setDataDirectory(*options->dataDir);
    // The data directory is required only when the options name no scene. The check follows
    // setDataDirectory so that a directory given in the options counts.
    if (options->scene.empty() && !dataDirectory()) {
        std::cerr << "spinville-sim: " << dataNotFoundMessage() << "\n";
        return 2;
    }
    ScriptFile file;
    if (!file.open(options->script)) {
        std::cerr << "spinville-sim: cannot read script " << options->script << "\n";
        return 2;
    }
    std::unique_ptr<Locale> locale;
    try {
        locale = makeIcuLocale(options->locale);
    } catch (const UnknownLocale& e) {
        std::cerr << "spinville-sim: --locale: " << e.what() << "\n";
        return 2;
    }
    // Declared outside the try block, as are the script and makeStore, so that they outlive the
    // runner that uses them.
    ComponentRegistry registry;
    registerGameComponents(registry);
    // Carries the store's refusal out of makeStore, through the runner's code, to the handler at
    // the end of main. A local type keeps that handler from catching anything else.
    struct Refused {
        std::string line;
    };
    auto makeStore = [&](Log& log) -> std::unique_ptr<KeyValueStore> {
        if (!options->storeDir) return std::make_unique<MemoryStore>(log);
#ifdef __EMSCRIPTEN__
        return nullptr;  // refused above
#else
        GameStore opened = openGameStore(*options->storeDir, log);
        // A refusal ends the run, while a notice is only printed and play goes on with the opened
        // store.
        if (opened.refusal) throw Refused{*opened.refusal};
        if (opened.notice) std::cerr << "spinville-sim: " << *opened.notice << "\n";
        return std::move(opened.store);
#endif
    };
    try {
        ScriptRunner runner(*options, registry, makeStore, std::move(locale), std::cout);
        watchQuitSignals();
        return runner.run(file.lines(), std::cerr);
    } catch (const Refused& refused) {
        std::cerr << "spinville-sim: " << refused.line << "\n";
        return 1;
    }
}
