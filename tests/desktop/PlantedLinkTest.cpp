// Every file the game creates or replaces is made exclusively: a link planted at its name (or at
// the name of the temporary it is written to first) is never written through. The file outside
// the folder that the link points to keeps its bytes, a dangling link makes no file appear.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/SaveCodeFiles.h"
#include "platform/headless/MemoryLog.h"
#include "platform/runtime/app/NewFile.h"
#include "platform/runtime/app/Settings.h"
#include "platform/store/GameStore.h"
#include "platform/store/SaveFileStore.h"
#include "tests/support/ScratchDir.h"

namespace spinville::desktop {
namespace {

namespace fs = std::filesystem;
using runtime::FileSettingsStorage;
using runtime::Settings;
using runtime::SettingsModel;
using runtime::settingsPathIn;
using runtime::writeNewFile;

// Plants symbolic links where a writer will create its files, runs the writer, then looks at both
// ends of the link. Each writer helper takes a folder and returns the path it wrote, or nothing
// when it was refused, so one table can drive settings, save codes, pictures and the save itself.
// This reader gives an empty string for a file it cannot open, which the checks on contents then
// report as a failure.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The names a file written now under STEM-DATE.txt may take.
std::vector<std::string> stampedNames(const std::string& stem) {
    // The name holds the second of writing, which may pass between planting and writing, so the
    // next two seconds are covered as well: at 12:00:58 the names end in 120058, 120059 and
    // 120100.
    std::vector<std::string> names;
    for (int later = 0; later < 3; ++later) {
        std::time_t at = std::time(nullptr) + later;
        std::tm local{};
        localtime_r(&at, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
        names.push_back(stem + "-" + text + ".txt");
    }
    return names;
}

// A game on the save in `dir` plays, pauses twice (the two copies) and resets (its copy).
std::optional<std::string> playPauseAndReset(const std::string& dir, const std::string& kept) {
    MemoryLog log;
    GameStore opened = openGameStore(dir, log);
    // A store that is not saving to disk would leave no file to examine, so it counts as a failed
    // write.
    if (!opened.saveFile || !opened.saveFile->saving()) return std::nullopt;
    // The value differs between the two flushes, so each has a change to save.
    for (int parcels : {1, 2}) {
        opened.store->setInt("Parsel", parcels);
        opened.store->flush();
    }
    if (!opened.store->deleteAll()) return std::nullopt;
    return dir + "/" + kept;
}

std::optional<std::string> keepSettings(const std::string& dir) {
    SettingsModel model(std::make_unique<FileSettingsStorage>(settingsPathIn(dir)), {});
    // With a link at settings.json itself this is the expected way out: the model reports that the
    // settings were not kept.
    if (!model.set({false, true, 30})) return std::nullopt;
    return settingsPathIn(dir);
}

std::optional<std::string> exportCode(const std::string& dir) {
    std::string error;
    if (!writeSaveCodeFile(dir + "/my save.txt", "SPIN1.code", error)) return std::nullopt;
    return dir + "/my save.txt";
}

std::optional<std::string> takePicture(const std::string& dir) {
    std::string error;
    // The writer chooses the final name and returns it, so the test follows the picture even if
    // screenshot0.png is taken.
    return writeNewFile(dir, "screenshot0.png", "a picture", &error);
}

std::optional<std::string> keepNewCode(const std::string& dir, const char* stem) {
    std::string error;
    return writeNewSaveCodeFile(dir, stem, "SPIN1.code", error);
}

TEST(PlantedLink, NoFileTheGameWritesFollowsALinkAtItsName) {
    struct Case {
        std::vector<std::string> planted;  // names in the folder
        std::function<std::optional<std::string>(const std::string&)> write;
        bool refused;  // a link at the file's own name: the file is not written
    };
    auto game = [](const char* kept) {
        // `kept` is captured by value because the inner function runs long after the outer one has
        // returned.
        return [kept](const std::string& dir) { return playPauseAndReset(dir, kept); };
    };
    auto stamped = [](const char* stem) {
        return [stem](const std::string& dir) { return keepNewCode(dir, stem); };
    };
    // Only settings.json and the player's own export file are refused when the link sits at the
    // final name. In the other rows the write must succeed despite the link, either in its place
    // or under another name.
    const Case cases[] = {
        {{"settings.json.tmp"}, keepSettings, false},
        {{"settings.json"}, keepSettings, true},
        {{"my save.txt.tmp"}, exportCode, false},
        {{"my save.txt"}, exportCode, true},
        {{"screenshot0.png"}, takePicture, false},
        {stampedNames(kExportStem), stamped(kExportStem), false},
        {stampedNames(kBeforeImportStem), stamped(kBeforeImportStem), false},
        {{"data.sav.build"}, game("data.sav"), false},
        {{"data.sav"}, game("data.sav"), false},
        {{"good-1.sav.tmp", "good-1.sav.tmp.tmp"}, game("good-1.sav"), false},
        {{"good-1.sav"}, game("good-1.sav"), false},
        {{"good-2.sav"}, game("good-2.sav"), false},
        {{"before-reset.sav.tmp"}, game("before-reset.sav"), false},
        {{"before-reset.sav"}, game("before-reset.sav"), false},
    };
    for (const Case& c : cases) {
        for (bool dangling : {false, true}) {
            SCOPED_TRACE(c.planted[0] + (dangling ? ", a dangling link" : ", a link to a file"));
            testing::ScratchDir scratch("spinville-links");
            const std::string dir = scratch.path() + "/folder";
            const std::string outside = scratch.path() + "/outside";
            fs::create_directories(dir);
            // The temporary stream closes at the end of the statement, so the bytes are in the
            // file before the writer runs.
            if (!dangling) std::ofstream(outside) << "keep me";
            for (const std::string& name : c.planted) fs::create_symlink(outside, dir + "/" + name);

            std::optional<std::string> written = c.write(dir);
            if (dangling) {
                EXPECT_FALSE(fs::exists(outside)) << "a file appeared where the link points";
            } else {
                EXPECT_EQ(readFile(outside), "keep me");
            }
            if (c.refused) {
                EXPECT_FALSE(written);
                // Refused rows plant a single link, so checking the first name covers them.
                EXPECT_TRUE(fs::is_symlink(dir + "/" + c.planted[0])) << "the link stays as it was";
                continue;
            }
            ASSERT_TRUE(written);
            // symlink_status looks at the entry itself. A plain is_regular_file on the path would
            // follow a link left in place and accept the outside file as the one written.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(*written))) << *written;
            EXPECT_FALSE(readFile(*written).empty()) << *written;
        }
    }
}

}  // namespace
}  // namespace spinville::desktop
