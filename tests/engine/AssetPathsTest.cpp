// Where the binaries find the game's data and the UI's font.
#include "platform/core/AssetPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchDir.h"

namespace spinville {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::ScratchDir;

// An output stream does not create folders, so the parents are made first. The content is an empty
// JSON object.
void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "{}";
}

// The normalising works on the text alone: "p/bin/../share" becomes "p/share" without a look at
// the disk, and links stay unresolved. The lookup's results are compared as strings, so the
// expected paths need this form.
std::string resolved(const fs::path& p) {
    return p.lexically_normal().string();
}

// Each case: the files of an installed tree, where the binary runs, what is found.
TEST(DataDirectory, IsFoundBesideTheExecutableInEachInstalledLayout) {
    struct Case {
        const char* name;
        std::vector<const char*> files;
        const char* exeDir;
        const char* found;  // nullptr: nothing
    };
    const Case cases[] = {
        {"make install", {"share/spinville/scene/main.json"}, "bin", "share/spinville"},
        {"Debian games",
         {"share/games/spinville/scene/main.json"},
         "games",
         "share/games/spinville"},
        {"both: the plain layout first",
         {"share/spinville/scene/main.json", "share/games/spinville/scene/main.json"},
         "bin",
         "share/spinville"},
        {"a folder without the scene does not count",
         {"share/spinville/audio/x.wav", "share/games/spinville/scene/main.json"},
         "games",
         "share/games/spinville"},
        {"nothing installed", {"share/other/scene/main.json"}, "bin", nullptr},
    };
    for (const Case& c : cases) {
        ScratchDir prefix("spinville-data");
        for (const char* f : c.files) touch(fs::path(prefix.path()) / f);
        // The files of a case all lie under share/, so the binary's folder has to be made
        // separately.
        fs::create_directories(fs::path(prefix.path()) / c.exeDir);
        // The inputs are the option, the environment value and the binary's folder. The first two
        // are empty here, so the folder alone decides: from prefix/bin the lookup reaches
        // prefix/share/spinville.
        DataLookup lookup = findDataDirectory({"", "", prefix.path() + "/" + c.exeDir});
        if (c.found) {
            // ASSERT ends the test on failure, which keeps the next line from dereferencing an
            // empty result.
            ASSERT_TRUE(lookup.dir) << c.name;
            EXPECT_EQ(*lookup.dir, resolved(fs::path(prefix.path()) / c.found)) << c.name;
        } else {
            EXPECT_FALSE(lookup.dir) << c.name;
            // With nothing found, both candidates must be reported in search order, the plain
            // layout first.
            EXPECT_EQ(lookup.tried, (std::vector<std::string>{
                                        resolved(fs::path(prefix.path()) / "share/spinville"),
                                        resolved(fs::path(prefix.path()) / "share/games/spinville"),
                                    }))
                << c.name;
        }
    }
}

TEST(DataDirectory, TheOptionWinsOverTheEnvironmentWhichWinsOverTheInstalledTree) {
    ScratchDir prefix("spinville-data");
    // This tree alone would satisfy the lookup, so only precedence can make the given paths win
    // below.
    touch(fs::path(prefix.path()) / "share/spinville/scene/main.json");
    std::string bin = prefix.path() + "/bin";
    fs::create_directories(bin);
    EXPECT_EQ(*findDataDirectory({"/opt/given", "/env/given", bin}).dir, "/opt/given");
    EXPECT_EQ(*findDataDirectory({"", "/env/given", bin}).dir, "/env/given");
    // Taken as given even when missing: the scene loader then names the file it cannot open.
    EXPECT_EQ(*findDataDirectory({"", "/env/given", ""}).dir, "/env/given");
    EXPECT_FALSE(findDataDirectory({"", "", ""}).dir);
}

// The build tree's bin/ has share/spinville beside it, a link to the source tree's assets/.
TEST(DataDirectory, ABinaryOfTheBuildTreeFindsTheSourceTreesAssets) {
    // A value set in the caller's shell would win over the build tree, so the variable must be out
    // of play here.
    ScopedEnv noEnv(kDataDirEnv, nullptr);
    DataLookup lookup = findDataDirectory(dataLookupInputs());
    ASSERT_TRUE(lookup.dir);
    // canonical() follows links on both sides; as plain text the two paths would differ.
    EXPECT_EQ(fs::canonical(*lookup.dir), fs::canonical(SPINVILLE_SOURCE_DIR "/assets"));
}

TEST(DataDirectory, TheMessageForNoDataNamesWhereItLookedAndHowToPointAtIt) {
    std::string message = dataNotFoundMessage(findDataDirectory({"", "", "/usr/games"}));
    // This path does not contain "share/spinville", so the next check needs the plain layout to be
    // named as well.
    EXPECT_NE(message.find("/usr/share/games/spinville"), std::string::npos) << message;
    EXPECT_NE(message.find("share/spinville"), std::string::npos) << message;
    EXPECT_NE(message.find("--data DIR"), std::string::npos) << message;
    EXPECT_NE(message.find("SPINVILLE_DATA_DIR"), std::string::npos) << message;
}

TEST(FontLookup, SearchesTheFontFoldersOfTheDataDirectoriesThroughTheirSubfolders) {
    ScratchDir home("spinville-fonts");
    fs::path user = fs::path(home.path()) / "user";
    fs::path system1 = fs::path(home.path()) / "system1";
    fs::path system2 = fs::path(home.path()) / "system2";
    touch(system2 / "fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    touch(system1 / "fonts/other/Other.ttf");
    ScopedEnv dataHome("XDG_DATA_HOME", user.c_str());
    // The doubled colon leaves an empty entry in the list. It must add no folder, as the count at
    // the end shows.
    std::string dirs = system1.string() + "::" + system2.string();
    ScopedEnv dataDirs("XDG_DATA_DIRS", dirs.c_str());

    std::vector<std::string> tried;
    auto found = findFontFile("DejaVuSans-Bold.ttf", &tried);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (system2 / "fonts/truetype/dejavu/DejaVuSans-Bold.ttf").string());
    // What is recorded is the fonts folder where the search began, not the subfolder that held the
    // file.
    EXPECT_EQ(tried.back(), (system2 / "fonts").string());

    // The player's own fonts come before the system's.
    touch(user / "fonts/DejaVuSans-Bold.ttf");
    EXPECT_EQ(*findFontFile("DejaVuSans-Bold.ttf"), (user / "fonts/DejaVuSans-Bold.ttf").string());

    tried.clear();
    EXPECT_FALSE(findFontFile("Missing.ttf", &tried));
    // The data folder adds an entry of its own only when there is one.
    EXPECT_EQ(tried.size(), dataDirectory() ? 4u : 3u);  // the data folder's, user, system1, 2
}

}  // namespace
}  // namespace spinville
