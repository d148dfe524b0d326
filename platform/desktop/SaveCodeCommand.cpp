#include "platform/desktop/SaveCodeCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "display/AmountFormat.h"
#include "platform/desktop/SaveCodeFiles.h"
#include "platform/headless/MemoryLog.h"
#include "platform/locale/IcuLocale.h"
#include "platform/store/GameStore.h"
#include "platform/store/SaveFileStore.h"
#include "savecode/SaveCode.h"
#include "savecode/SaveTransfer.h"

namespace spinville::desktop {

namespace {

void complain(const std::string& message) {
    std::fprintf(stderr, "spinville: %s\n", message.c_str());
}

// The amount texts of the messages use the decimal mark of the game's locale.
bool setUpDecimalMark(const DesktopOptions& options) {
    std::string tag = options.locale ? *options.locale : systemLocaleTag();
    try {
        setAmountDecimalMark(makeIcuLocale(tag)->decimalMark());
    } catch (const UnknownLocale&) {
        if (options.locale) {
            complain("--locale: unknown locale \"" + tag + "\"");
            return false;
        }
    }
    return true;
}

// The store on disk in `dir`; nullptr (with the reason told) when the saved game there cannot
// be opened, a game plays it now, or it could not be written to the disk, rather than working
// on the store in memory that the game then falls back to.
std::unique_ptr<KeyValueStore> openSave(const std::string& dir, MemoryLog& log) {
    GameStore opened = openGameStore(dir, log);
    if (opened.refusal) complain(*opened.refusal);
    if (opened.notice) complain(*opened.notice);
    log.take();  // the notice has said it
    if (!opened.store || !opened.saveFile || !opened.saveFile->saving()) return nullptr;
    return std::move(opened.store);
}

// What a launch would play on in `dir`, from whichever of its files a launch would take, read
// without writing anything there.
std::unique_ptr<KeyValueStore> readSave(const std::string& dir, MemoryLog& log) {
    GameStore read = readGameStore(dir, log);
    if (read.refusal) complain(*read.refusal);
    if (read.notice) complain(*read.notice);
    log.take();
    return std::move(read.store);
}

int exportTo(const std::string& dir, const std::string& file, MemoryLog& log) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(dir, ignored)) {
        complain("there is no saved game in " + dir + " (no such folder).");
        return 1;
    }
    std::unique_ptr<KeyValueStore> store = readSave(dir, log);
    if (!store) return 1;
    std::vector<StoredEntry> entries = store->entries();
    if (entries.empty()) {
        complain("there is no saved game in " + dir + ".");
        return 1;
    }
    std::string code = encodeSaveCode(entries);
    std::string error;
    if (!writeSaveCodeFile(file, code, error)) {
        complain(error);
        return 1;
    }
    if (file != "-")
        std::printf("Wrote the save code of %s to %s (%zu characters): %s.\n", dir.c_str(),
                    file.c_str(), code.size(), describe(summarize(entries)).c_str());
    return 0;
}

int importFrom(const std::string& dir, const std::string& file, MemoryLog& log) {
    std::string error;
    std::optional<std::string> text = readSaveCodeFile(file, error);
    if (!text) {
        complain(error + "; the saved game was not changed.");
        return 1;
    }
    SaveCodeContents contents = readSaveCode(*text);
    if (!contents.ok()) {
        complain((file == "-" ? "standard input" : file) + ": " + contents.error +
                 " The saved game was not changed.");
        return 1;
    }
    std::unique_ptr<KeyValueStore> store = openSave(dir, log);
    if (!store) {
        complain("The save code was not imported; the saved game was not changed.");
        return 1;
    }
    auto keep = [&dir](const std::string& code, std::string& why) {
        return writeNewSaveCodeFile(dir, kBeforeImportStem, code, why);
    };
    ImportOutcome outcome = importSave(*store, contents, keep);
    if (!outcome.imported) {
        complain(outcome.message);
        return 1;
    }
    std::printf("%s\n", outcome.message.c_str());
    return 0;
}

}  // namespace

int runSaveCodeCommand(const DesktopOptions& options) {
    if (!setUpDecimalMark(options)) return 2;
    const std::string dir = options.storeDir ? *options.storeDir : defaultStoreDirectory();
    MemoryLog log;
    int status = options.exportSave ? exportTo(dir, *options.exportSave, log)
                                    : importFrom(dir, *options.importSave, log);
    // What the store itself reported, for a write that failed.
    if (status != 0)
        for (const auto& line : log.take()) complain(line.text);
    return status;
}

}  // namespace spinville::desktop
