// The export and import rows of the settings: what the player sees at each step, and that an
// import replaces the save only once confirmed, between two frames.
#include <gtest/gtest.h>

#include "platform/runtime/ui/SaveCodeFlow.h"
#include "savecode/SaveCode.h"

namespace spinville::runtime {
namespace {

// Only the integer is set; the rest of the value keeps StoredValue's defaults.
StoredValue intValue(int32_t v) {
    StoredValue s;
    s.intValue = v;
    return s;
}

// What the hooks below were called with. They hold it by reference, so it must outlive the flow
// that uses them.
struct Recorded {
    std::string copied;
    int imports = 0;
    std::vector<StoredEntry> imported;
};

SaveCodeFlow::Hooks hooks(Recorded& r, bool fileWorks) {
    SaveCodeFlow::Hooks h;
    h.exportCode = [] { return encodeSaveCode({{"Parsel", intValue(2)}}); };
    h.copy = [&r](const std::string& code) { r.copied = code; };
    // A failure is an empty optional with the reason in `error`; the flow puts that reason in
    // brackets in its note.
    h.keepExport = [fileWorks](const std::string&, std::string& error) {
        if (!fileWorks) error = "Read-only file system";
        return fileWorks ? std::optional<std::string>("/save/spinville-save.txt") : std::nullopt;
    };
    // Counts its calls, so a test can tell an import that ran once from one that ran twice or too
    // early.
    h.import = [&r](const SaveCodeContents& code) {
        ++r.imports;
        r.imported = code.entries;
        ImportOutcome o;
        o.imported = true;
        o.message = "done";
        return o;
    };
    return h;
}

TEST(SaveCodeFlow, ExportShowsTheCodeCopiesItAndSaysWhereTheFileWent) {
    Recorded r;
    SaveCodeFlow flow(hooks(r, true));
    flow.openExport();
    EXPECT_EQ(flow.step(), SaveCodeFlow::Step::Export);
    EXPECT_EQ(flow.code(), encodeSaveCode({{"Parsel", intValue(2)}}));
    EXPECT_EQ(r.copied, flow.code());
    EXPECT_EQ(flow.note(), "Copied to the clipboard. Also saved as /save/spinville-save.txt.");
    // Emptied first, so the check below passes only if copyAgain() calls the copy hook again.
    r.copied.clear();
    flow.copyAgain();
    EXPECT_EQ(r.copied, flow.code());

    // Only the file fails here: the code is still copied, and the note tells the two results
    // apart.
    SaveCodeFlow failing(hooks(r, false));
    failing.openExport();
    EXPECT_EQ(failing.note(),
              "Copied to the clipboard. It could not be saved as a file (Read-only file system).");
    failing.close();
    EXPECT_FALSE(failing.open());
}

TEST(SaveCodeFlow, ImportChecksThePasteAsksFirstAndReplacesTheSaveBetweenFrames) {
    Recorded r;
    SaveCodeFlow flow(hooks(r, true));
    flow.openImport();
    EXPECT_FALSE(flow.canImport()) << "nothing pasted yet";

    flow.setPasted("my city");
    EXPECT_FALSE(flow.canImport());
    EXPECT_NE(flow.contents().error.find("not a Spinville save code"), std::string::npos);
    flow.askToConfirm();
    EXPECT_EQ(flow.step(), SaveCodeFlow::Step::Import) << "a bad code is never confirmed";

    const std::string code = encodeSaveCode({{"Parsel", intValue(5)}});
    // The line break that often comes along with a paste must not spoil the code.
    flow.setPasted(code + "\n");
    ASSERT_TRUE(flow.canImport()) << flow.contents().error;
    // The code holds just Parsel = 5, so the zeros and the 10 coins are what the summary gives for
    // absent entries.
    EXPECT_EQ(describe(flow.contents().summary), "5 parcels, 0 wheels, 0 hamsters and 10 coins");
    flow.askToConfirm();
    EXPECT_EQ(flow.step(), SaveCodeFlow::Step::Confirm);
    // Going back keeps the paste: the flow can ask again without another setPasted().
    flow.back();
    EXPECT_EQ(flow.step(), SaveCodeFlow::Step::Import);
    flow.askToConfirm();
    flow.confirm();
    EXPECT_EQ(flow.step(), SaveCodeFlow::Step::Importing);
    EXPECT_EQ(r.imports, 0) << "not in the middle of the frame that pressed the button";

    // The import hook runs here, not in confirm(). The second call finds nothing left to do, so
    // the count stays at 1.
    flow.finishImport();
    flow.finishImport();
    EXPECT_EQ(r.imports, 1);
    ASSERT_EQ(r.imported.size(), 1u);
    EXPECT_EQ(r.imported[0].first, "Parsel");
    EXPECT_EQ(flow.step(), SaveCodeFlow::Step::Result);
    EXPECT_TRUE(flow.imported());
    EXPECT_EQ(flow.result(), "done");
}

}  // namespace
}  // namespace spinville::runtime
