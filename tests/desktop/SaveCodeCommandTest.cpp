// `spinville --export-save` and `--import-save`: a save grown by play moves to another folder
// key by key and type by type, without a display; every refusal has its exit status and keeps
// the save as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/headless/MemoryLog.h"
#include "platform/store/GameStore.h"
#include "savecode/SaveCode.h"
#include "tests/support/OwnMounts.h"
#include "tests/support/ScratchDir.h"

namespace spinville::desktop {
namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct Finished {
    int status = -1;
    std::string out, err;
};

// Runs the program with `args`, no display, `input` on standard input.
Finished run(const std::string& program, const std::vector<std::string>& args,
             const std::string& work, const std::string& input = "") {
    auto quoted = [](const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    writeFile(work + "/in", input);
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + quoted(program);
    for (const std::string& a : args) command += " " + quoted(a);
    command +=
        " <" + quoted(work + "/in") + " >" + quoted(work + "/out") + " 2>" + quoted(work + "/err");
    Finished r;
    int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(work + "/out");
    r.err = readFile(work + "/err");
    return r;
}

Finished spinville(const std::vector<std::string>& args, const std::string& work,
                   const std::string& input = "") {
    return run(SPINVILLE_DESKTOP_BINARY, args, work, input);
}

std::vector<StoredEntry> entriesOf(const std::string& dir) {
    MemoryLog log;
    GameStore opened = openGameStore(dir, log);
    if (opened.notice) ADD_FAILURE() << *opened.notice;
    return opened.store->entries();
}

void expectIdentical(const std::vector<StoredEntry>& a, const std::vector<StoredEntry>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i].first);
        EXPECT_EQ(a[i].first, b[i].first);
        ASSERT_EQ(a[i].second.type, b[i].second.type);
        EXPECT_EQ(a[i].second.intValue, b[i].second.intValue);
        EXPECT_EQ(std::bit_cast<uint32_t>(a[i].second.floatValue),
                  std::bit_cast<uint32_t>(b[i].second.floatValue));
        EXPECT_EQ(a[i].second.text, b[i].second.text);
    }
}

std::vector<std::string> beforeImportCopies(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("before-import-"))
            found.push_back(e.path().string());
    return found;
}

class SaveCodeCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        work = scratch.path();
        played = work + "/played";
        // A save grown by play in the headless runner, on disk.
        Finished sim =
            run(SPINVILLE_SIM_BINARY,
                {"--store", played,
                 std::string(SPINVILLE_SOURCE_DIR) + "/tests/desktop/fixtures/grown-save.sim"},
                work);
        ASSERT_EQ(sim.status, 0) << sim.err;
    }
    testing::ScratchDir scratch{"spinville-savecode"};
    std::string work, played;
};

TEST_F(SaveCodeCommand, AGrownSaveMovesToAnotherFolderKeyByKeyAndTypeByType) {
    const std::vector<StoredEntry> grown = entriesOf(played);
    auto has = [&](std::string_view key, StoredValue::Type type) {
        return std::any_of(grown.begin(), grown.end(), [&](const StoredEntry& e) {
            return e.first == key && e.second.type == type;
        });
    };
    ASSERT_TRUE(has("LAST_LOGIN", StoredValue::Type::Text));
    ASSERT_TRUE(has("KATLANDI", StoredValue::Type::Text));
    ASSERT_TRUE(has("Coins", StoredValue::Type::Float));
    ASSERT_TRUE(has("Parsel", StoredValue::Type::Int));

    const std::string file = work + "/my save.txt";
    Finished exported = spinville({"--store", played, "--export-save", file}, work);
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.out.find("3 parcels, 2 wheels"), std::string::npos) << exported.out;
    const std::string code = readFile(file);
    EXPECT_TRUE(code.starts_with("SPIN1.")) << code;
    EXPECT_EQ(code.find('\n'), code.size() - 1) << "one line";
    Finished toStandardOutput = spinville({"--store", played, "--export-save", "-"}, work);
    EXPECT_EQ(toStandardOutput.status, 0);
    EXPECT_EQ(toStandardOutput.out, code);

    const std::string other = work + "/other";
    Finished imported = spinville({"--store", other, "--import-save", file}, work);
    ASSERT_EQ(imported.status, 0) << imported.err;
    expectIdentical(entriesOf(other), grown);
    EXPECT_NE(imported.out.find("3 parcels, 2 wheels"), std::string::npos) << imported.out;

    // The save the import replaced (here an empty one) is kept, named in the message, and an
    // import of that copy undoes the import.
    std::vector<std::string> copies = beforeImportCopies(other);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(imported.out.find(copies[0]), std::string::npos) << imported.out;
    EXPECT_EQ(readFile(copies[0]), encodeSaveCode({}) + "\n");
    Finished undo = spinville({"--store", other, "--import-save", "-"}, work, readFile(copies[0]));
    ASSERT_EQ(undo.status, 0) << undo.err;
    EXPECT_TRUE(entriesOf(other).empty());
    EXPECT_EQ(beforeImportCopies(other).size(), 2u) << "each import keeps its own copy";
}

TEST_F(SaveCodeCommand, EachOutcomeHasItsExitStatusAndARefusalChangesNothing) {
    const std::string good = work + "/good.txt";
    writeFile(good, encodeSaveCode({}) + "\n");
    writeFile(work + "/foreign.txt", "Hello, here is my city!\n");
    fs::create_directories(work + "/empty");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string input;
        int status;
        const char* says;  // on standard error
    };
    const Case cases[] = {
        {"export without a file", {"--store", played, "--export-save"}, "", 2, "needs a value"},
        {"import of an empty name",
         {"--store", played, "--import-save", ""},
         "",
         2,
         "needs a file name"},
        {"both at once", {"--export-save", "-", "--import-save", good}, "", 2, "only one"},
        {"an unknown locale",
         {"--locale", "xx-Nowhere", "--store", played, "--export-save", "-"},
         "",
         2,
         "unknown locale"},
        {"export of a folder without a save",
         {"--store", work + "/empty", "--export-save", "-"},
         "",
         1,
         "there is no saved game in"},
        {"export of a save folder that is not there",
         {"--store", work + "/absent", "--export-save", "-"},
         "",
         1,
         "(no such folder)"},
        {"export to a folder that is not there",
         {"--store", played, "--export-save", work + "/missing/save.txt"},
         "",
         1,
         "cannot write"},
        {"import of a missing file",
         {"--store", played, "--import-save", work + "/nope.txt"},
         "",
         1,
         "cannot open"},
        {"import of a text that is no code",
         {"--store", played, "--import-save", work + "/foreign.txt"},
         "",
         1,
         "not a Spinville save code"},
        {"import of a cut code from standard input",
         {"--store", played, "--import-save", "-"},
         encodeSaveCode({}).substr(0, 12),
         1,
         "truncated"},
        {"import into a folder that cannot hold a save",
         {"--store", good + "/store", "--import-save", good},
         "",
         1,
         "cannot be saved"},
    };
    const std::vector<StoredEntry> before = entriesOf(played);
    {
        // While a game plays the save, neither command touches it.
        MemoryLog log;
        GameStore playing = openGameStore(played, log);
        ASSERT_TRUE(playing.store);
        for (const char* option : {"--export-save", "--import-save"}) {
            Finished r = spinville({"--store", played, option, good}, work);
            EXPECT_EQ(r.status, 1) << option;
            EXPECT_NE(r.err.find("Another game is already playing"), std::string::npos) << r.err;
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Finished r = spinville(c.args, work, c.input);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        if (c.status == 1 && c.args.size() > 2 && c.args[2] == "--import-save") {
            EXPECT_NE(r.err.find("not changed"), std::string::npos) << r.err;
        }
    }
    EXPECT_TRUE(fs::is_empty(work + "/empty")) << "an export writes nothing where no save is";
    {
        // Started without standard output, the export says so rather than writing the code
        // into whatever file took its number.
        std::string command = std::string("env -u DISPLAY ") + SPINVILLE_DESKTOP_BINARY +
                              " --store " + played + " --export-save - >&- 2>" + work + "/err";
        int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
        EXPECT_NE(readFile(work + "/err").find("standard output: it is closed"), std::string::npos);
        for (const auto& file : fs::directory_iterator(played))
            EXPECT_EQ(readFile(file.path()).find("SPIN1."), std::string::npos) << file.path();
    }
    expectIdentical(entriesOf(played), before);
    EXPECT_TRUE(beforeImportCopies(played).empty()) << "nothing was replaced, nothing kept";
    EXPECT_FALSE(fs::exists(work + "/absent")) << "an export makes no save folder";
}

// Every file of a save folder with its bytes, to show that nothing there changed.
std::map<std::string, std::string> folderContents(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "game.lock") files[e.path().filename()] = readFile(e.path());
    return files;
}

// The save of `played` alone in a folder of its own (in place of a launch of its own there).
void copySave(const std::string& played, const std::string& to) {
    fs::create_directories(to);
    fs::copy_file(played + "/data.sav", to + "/data.sav", fs::copy_options::overwrite_existing);
}

// An import the disk cannot take: the store falls back to memory at its open, so nothing of the
// code would be kept. Refused with the reason, exit status 1, the folder exactly as it was (no
// copy of the save it did not replace).
TEST_F(SaveCodeCommand, AnImportThatCannotReachTheDiskIsRefusedAndChangesNothing) {
    const std::string code = work + "/code.txt";
    writeFile(code,
              encodeSaveCode({{"Parsel", StoredValue{StoredValue::Type::Int, 9, 0, ""}}}) + "\n");
    struct Case {
        const char* what;
        bool ownDisk;  // a small disk of its own, filled up
        const char* reason;
    };
    const Case cases[] = {
        {"a folder in the way of the fresh save file", false, "File exists"},
        {"a full disk", true, "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string store = work + "/" + std::to_string(&c - cases);
        fs::create_directories(store);
        // 0: refused as it should be; 77: no mounts here; else what went wrong.
        auto importAndCheck = [&]() -> int {
            if (c.ownDisk && !testing::mountSmallDisk(store, "6m")) return testing::kNoOwnMounts;
            copySave(played, store);
            if (c.ownDisk) {
                testing::fillUp(store);
            } else {
                fs::create_directory(store + "/data.sav.build");
            }
            const auto before = folderContents(store);
            Finished r = spinville({"--store", store, "--import-save", code}, work);
            if (r.status != 1) return 10;
            if (r.err.find(c.reason) == std::string::npos) return 11;
            if (r.err.find("not changed") == std::string::npos) return 12;
            if (r.out.find("now holds") != std::string::npos) return 13;
            if (folderContents(store) != before) return 14;
            return 0;
        };
        int result = c.ownDisk ? testing::withOwnMounts(importAndCheck) : importAndCheck();
        if (result == testing::kNoOwnMounts) {
            std::printf("skipped: %s (no mounts allowed here)\n", c.what);
            continue;
        }
        EXPECT_EQ(result, 0) << "see " << work << "/err: " << readFile(work + "/err");
    }
}

// An export only reads: the save folder keeps every byte (no fresh data.sav is written), and
// a folder the player may not write exports all the same, without a word about saving.
TEST_F(SaveCodeCommand, AnExportOnlyReadsTheSave) {
    const auto before = folderContents(played);
    Finished exported = spinville({"--store", played, "--export-save", work + "/a.txt"}, work);
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_TRUE(folderContents(played) == before) << "the save folder changed";
    EXPECT_EQ(exported.err, "");

    int result = testing::withOwnMounts([&]() -> int {
        if (!testing::mountReadOnly(played)) return testing::kNoOwnMounts;
        Finished r = spinville({"--store", played, "--export-save", work + "/b.txt"}, work);
        if (r.status != 0) return 10;
        if (r.err.find("cannot be saved") != std::string::npos) return 11;
        if (!r.err.empty()) return 12;
        return readFile(work + "/b.txt") == readFile(work + "/a.txt") ? 0 : 13;
    });
    if (result == testing::kNoOwnMounts) GTEST_SKIP() << "no mounts allowed here";
    EXPECT_EQ(result, 0) << readFile(work + "/err");
}

// A game killed as a rebuild handed its file over plays on from `data.sav.next` alone: the
// export gives that game, as a launch would open it, and leaves the folder as it was.
TEST_F(SaveCodeCommand, AnExportGivesWhatALaunchWouldPlayOn) {
    const std::vector<StoredEntry> grown = entriesOf(played);
    for (const char* copy : {"good-1.sav", "good-2.sav"}) fs::remove(played + "/" + copy);
    fs::rename(played + "/data.sav", played + "/data.sav.next");
    const auto before = folderContents(played);
    Finished exported = spinville({"--store", played, "--export-save", work + "/code.txt"}, work);
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err, "");
    EXPECT_TRUE(folderContents(played) == before) << "the save folder changed";
    fs::create_directories(work + "/moved");
    Finished imported =
        spinville({"--store", work + "/moved", "--import-save", work + "/code.txt"}, work);
    ASSERT_EQ(imported.status, 0) << imported.err;
    expectIdentical(entriesOf(work + "/moved"), grown);
}

// The code goes to a file beside FILE that takes its place only once it is whole: a full disk
// leaves the FILE that was there intact, says so, and leaves no half-written file behind.
TEST_F(SaveCodeCommand, AnExportThatFailsLeavesTheOldFileIntact) {
    const std::string disk = work + "/disk";
    fs::create_directories(disk);
    int result = testing::withOwnMounts([&]() -> int {
        if (!testing::mountSmallDisk(disk, "64k")) return testing::kNoOwnMounts;
        const std::string file = disk + "/my save.txt";
        writeFile(file, "SPIN1.the-code-of-last-week\n");
        testing::fillUp(disk);
        Finished r = spinville({"--store", played, "--export-save", file}, work);
        if (r.status != 1) return 10;
        if (r.err.find("left as it was") == std::string::npos) return 11;
        if (readFile(file) != "SPIN1.the-code-of-last-week\n") return 12;
        for (const auto& e : fs::directory_iterator(disk))
            if (e.path().filename() != "my save.txt" && e.path().filename() != "filler") return 13;
        return 0;
    });
    if (result == testing::kNoOwnMounts) GTEST_SKIP() << "no mounts allowed here";
    EXPECT_EQ(result, 0) << readFile(work + "/err");
}

// An import reads a regular file or standard input; anything else is refused with a message at
// once, never waited on (a named pipe without a writer hung the command).
TEST_F(SaveCodeCommand, AnImportReadsOnlyARegularFileOrStandardInput) {
    const std::string pipe = work + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directories(work + "/folder");
    struct Case {
        std::string file;
        const char* says;
    };
    const Case cases[] = {
        {pipe, "a named pipe"},
        {work + "/folder", "a folder"},
        {"/dev/zero", "a device"},
    };
    const auto before = folderContents(played);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The time limit only keeps a hang from stopping the suite.
        Finished r =
            run("timeout",
                {"20", SPINVILLE_DESKTOP_BINARY, "--store", played, "--import-save", c.file}, work);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("not changed"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(folderContents(played) == before);
}

}  // namespace
}  // namespace spinville::desktop
