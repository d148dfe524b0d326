// A save-code file dropped on the game or named on the command line is read only when it is a
// regular file: a named pipe without a writer, a device or a folder is refused at once with
// what it is, never waited on or read without end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/ui/SaveCodeReader.h"
#include "tests/support/ScratchDir.h"

namespace spinville::runtime {
namespace {

TEST(SaveCodeReader, ReadsOnlyARegularFile) {
    testing::ScratchDir dir("spinville-reader");
    const std::string code = dir.path() + "/my save.txt";
    std::ofstream(code) << "SPIN1.code\n";
    const std::string pipe = dir.path() + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink(pipe, dir.path() + "/link to the pipe");
    std::filesystem::create_directory(dir.path() + "/folder");
    struct Case {
        std::string path;
        const char* says;  // nullptr: read
    };
    const Case cases[] = {
        {code, nullptr},
        {pipe, "it is a named pipe"},
        {dir.path() + "/link to the pipe", "it is a named pipe"},
        {"/dev/zero", "it is a device"},
        {dir.path() + "/folder", "it is a folder"},
        {dir.path() + "/missing", "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        std::optional<std::string> text = readSaveCodeAt(c.path, error);
        if (!c.says) {
            EXPECT_EQ(text, "SPIN1.code\n") << error;
            continue;
        }
        EXPECT_FALSE(text);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace spinville::runtime
