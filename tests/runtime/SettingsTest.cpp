// The player's settings: their small file beside the saved game, and what a bad file gives.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/runtime/app/Settings.h"
#include "tests/support/ScratchDir.h"

namespace spinville::runtime {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// The tests take the settings at two levels: first the conversion to and from text alone, then a
// SettingsModel over a storage, mostly a real file in a scratch folder. A model reads its storage,
// set() writes to it and returns whether the choice could be kept, and get() gives the value in
// force even when it could not. Warnings are collected in a vector that the models' callbacks
// share by reference, so it is cleared between cases to keep each count about one model.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Settings, EveryChoiceReadsBackFromItsText) {
    for (bool music : {false, true})
        for (bool sounds : {false, true})
            for (int rate : kFrameRateChoices)
                for (bool full : {false, true}) {
                    // Each combination goes out to text and back, so two fields swapped or one
                    // left out on either side would show up here.
                    Settings s{music, sounds, rate, full};
                    std::string problem;
                    EXPECT_EQ(settingsFromJson(settingsToJson(s), &problem), s);
                    EXPECT_EQ(problem, "");
                }
}

TEST(Settings, WhatIsWrongInTheTextKeepsItsDefaultAndIsNamed) {
    struct Case {
        const char* text;
        Settings expected;
        const char* problem;  // part of the problem's text; "" for none
    };
    const Case cases[] = {
        {"", {}, "not a JSON object"},
        {"{\"music\": fal", {}, "not a JSON object"},
        {"[true, false, 30]", {}, "not a JSON object"},
        {"{}", {}, ""},
        {"{\"music\": false, \"comment\": \"kept by hand\"}", {false, true, 60}, ""},
        {"{\"music\": 0, \"sounds\": false}", {true, false, 60}, "\"music\""},
        {"{\"sounds\": \"off\", \"frameRate\": 30}", {true, true, 30}, "\"sounds\""},
        {"{\"frameRate\": 45}", {}, "\"frameRate\""},
        {"{\"fullResolution\": true}", {true, true, 60, true}, ""},
        {"{\"fullResolution\": false}", {true, true, 60, false}, ""},  // Auto
        {"{\"fullResolution\": \"yes\"}", {}, "\"fullResolution\""},
        {"{\"frameRate\": 30.5}", {}, "\"frameRate\""},
        {"{\"frameRate\": 1e30}", {}, "\"frameRate\""},
        {"{\"frameRate\": 4294967326}", {}, "\"frameRate\""},  // not 30 once cut to 32 bits
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(settingsFromJson(c.text, &problem), c.expected) << c.text;
        if (*c.problem)
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << ": " << problem;
        else
            EXPECT_EQ(problem, "") << c.text;
    }
}

TEST(Settings, TheFileIsReplacedWholeAndSurvivesARestart) {
    ScratchDir dir("spinville-settings");
    const std::string path = settingsPathIn(dir.path());
    std::vector<std::string> warnings;
    auto warn = [&](const std::string& w) { warnings.push_back(w); };
    {
        // This model lives only inside the block, so what is read after it can only have come from
        // the file.
        SettingsModel model(std::make_unique<FileSettingsStorage>(path), warn);
        EXPECT_EQ(model.get(), Settings{});  // no file yet: the defaults, quietly
        EXPECT_FALSE(fs::exists(path));
        EXPECT_TRUE(model.set({false, true, 30}));
        // A second write over an existing file: sounds go from true to false, and the checks below
        // must find this value, not the first.
        EXPECT_TRUE(model.set({false, false, 30}));
    }
    // Only the file itself is left: no temporary beside it.
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir.path())) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], fs::path(path));
    // Read straight from the disk, without the storage class, so a mistake shared by its reading
    // and writing cannot hide.
    EXPECT_EQ(settingsFromJson(slurp(path)), (Settings{false, false, 30}));

    SettingsModel again(std::make_unique<FileSettingsStorage>(path), warn);
    EXPECT_EQ(again.get(), (Settings{false, false, 30}));
    EXPECT_TRUE(warnings.empty());
}

TEST(Settings, ABadOrUnwritableFileIsReportedAndTheGameKeepsTheChoice) {
    ScratchDir dir("spinville-settings");
    std::vector<std::string> warnings;
    auto warn = [&](const std::string& w) { warnings.push_back(w); };

    const std::string bad = settingsPathIn(dir.path());
    std::ofstream(bad) << "{\"music\": false, \"frameRate\": 144}";
    SettingsModel fromBad(std::make_unique<FileSettingsStorage>(bad), warn);
    // Only the rate of 144 is refused and becomes 60; music false from the same file is kept.
    EXPECT_EQ(fromBad.get(), (Settings{false, true, 60}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("frameRate"), std::string::npos);

    // A folder that is not there: nothing can be kept, the choice still holds for this run.
    warnings.clear();
    SettingsModel nowhere(
        std::make_unique<FileSettingsStorage>(settingsPathIn(dir.path() + "/missing")), warn);
    // Reading from a missing folder is as quiet as reading a missing file; the warning comes only
    // once set() fails.
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(nowhere.set({true, false, 30}));
    EXPECT_EQ(nowhere.get(), (Settings{true, false, 30}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot be kept"), std::string::npos);

    // A folder where the file should be: the defaults, and nothing can be kept there.
    warnings.clear();
    const std::string folder = dir.path() + "/taken";
    // This makes a folder at the settings file's own path, not just the one above it.
    fs::create_directories(settingsPathIn(folder));
    SettingsModel overFolder(std::make_unique<FileSettingsStorage>(settingsPathIn(folder)), warn);
    EXPECT_EQ(overFolder.get(), Settings{});
    EXPECT_FALSE(overFolder.set({false, false, 60}));
    // One more than for the missing folder: what stands in the file's place is reported too, and
    // first.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("is a folder"), std::string::npos) << warnings[0];
    EXPECT_TRUE(fs::is_directory(settingsPathIn(folder)));

    // A frame rate that is not offered falls back to the full rate.
    MemorySettingsStorage* memory = new MemorySettingsStorage;
    SettingsModel inMemory{std::unique_ptr<SettingsStorage>(memory)};
    // A rate of 7 does not make set() fail: the choice is accepted with the rate changed to 60.
    EXPECT_TRUE(inMemory.set({true, true, 7}));
    EXPECT_EQ(inMemory.get().frameRate, 60);
}

// Something other than a file in the settings' place: the game starts at once on the defaults
// (a named pipe without a writer would otherwise hold it before its first frame, with the save
// locked). It is left as it is: a choice made later holds for the run only.
TEST(Settings, SomethingOtherThanAFileGivesTheDefaultsAtOnce) {
    const std::pair<const char*, std::function<void(const std::string&)>> kPlaced[] = {
        {"a named pipe",
         [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"a device", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
    };
    for (const auto& [kind, place] : kPlaced) {
        SCOPED_TRACE(kind);
        ScratchDir dir("spinville-settings");
        const std::string path = settingsPathIn(dir.path());
        place(path);
        std::vector<std::string> warnings;
        SettingsModel model(std::make_unique<FileSettingsStorage>(path),
                            [&](const std::string& w) { warnings.push_back(w); });
        EXPECT_EQ(model.get(), Settings{});
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(kind), std::string::npos) << warnings[0];
        EXPECT_FALSE(model.set({false, true, 30}));
        EXPECT_EQ(model.get(), (Settings{false, true, 30}));
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(path)));
    }
}

}  // namespace
}  // namespace spinville::runtime
