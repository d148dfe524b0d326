// The saved game has one size limit, the same for the writer and the reader: a write past it is
// refused with a warning, and the save on disk (and its copies) still open with what was there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/headless/MemoryLog.h"
#include "platform/store/GameStore.h"
#include "platform/store/SaveFileStore.h"
#include "tests/support/ScratchDir.h"

namespace spinville {
namespace {

using ::testing::HasSubstr;

// Checks both sides of the size limit: a write past it must cost one warning and leave the store
// usable, and contents that just fit must come back. The first test runs each write of a table in
// a fresh folder, closes the store and opens copies of its files. The second works out how long a
// text still fits, then writes it and reads it back.
constexpr size_t kLimit = save_format::kLargestBody;

StoredValue text(size_t size) {
    return StoredValue{StoredValue::Type::Text, 0, 0, std::string(size, 't')};
}

struct TooLarge {
    const char* what;
    std::function<void(KeyValueStore&)> write;
};

// A text as long as the limit is already too large, since its key needs room too. In the second
// entry Notes fits, and More, the other half, is the write refused.
const TooLarge kTooLarge[] = {
    {"one text past the limit", [](KeyValueStore& s) { s.setString("Notes", text(kLimit).text); }},
    {"a text that makes the whole save too large",
     [](KeyValueStore& s) {
         s.setString("Notes", text(kLimit / 2).text);
         s.setString("More", text(kLimit / 2).text);
     }},
    {"a replacement of the whole contents",
     [](KeyValueStore& s) {
         s.replaceAll({{"Notes", text(kLimit / 2)}, {"More", text(kLimit / 2)}});
     }},
};

TEST(SizeLimit, AWritePastItIsRefusedWithAWarningAndTheSaveStillOpens) {
    for (const TooLarge& write : kTooLarge) {
        SCOPED_TRACE(write.what);
        testing::ScratchDir dir;
        MemoryLog log;
        {
            GameStore opened = openGameStore(dir.path(), log);
            opened.store->setInt("Parsel", 3);
            opened.store->flush();
            write.write(*opened.store);
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_THAT(log.lines()[0].text, HasSubstr("larger than 64 MiB"));
            EXPECT_FALSE(opened.store->hasKey("More"));
            // The end of this block closes the store, and that flush brings 4 into good(1), which
            // held 3.
            opened.store->setInt("Parsel", 4);
        }
        for (const std::string& file :
             {SavePaths{dir.path()}.data(), SavePaths{dir.path()}.good(1)}) {
            // Alone in its folder, each file must open by its own contents.
            testing::ScratchDir copy;
            std::filesystem::copy_file(file, SavePaths{copy.path()}.data());
            MemoryLog copyLog;
            GameStore again = openGameStore(copy.path(), copyLog);
            EXPECT_FALSE(again.notice) << file << ": " << *again.notice;
            EXPECT_EQ(again.store->getInt("Parsel", 0), 4);
        }
    }
}

TEST(SizeLimit, ASaveJustUnderItIsWrittenAndRead) {
    testing::ScratchDir dir;
    MemoryLog log;
    // 5 and 6 are the lengths of the keys Notes and Parsel. An int takes a type byte and four
    // more; the 1 is the type byte of the text.
    const size_t room = save_format::kLargestBody - save_format::allBodySize(0) -
                        save_format::entrySize(5, 1) - save_format::entrySize(6, 5);
    {
        GameStore opened = openGameStore(dir.path(), log);
        opened.store->setInt("Parsel", 3);
        opened.store->setString("Notes", std::string(room, 'n'));
    }
    EXPECT_TRUE(log.lines().empty());
    GameStore again = openGameStore(dir.path(), log);
    EXPECT_FALSE(again.notice);
    EXPECT_EQ(again.store->getString("Notes", "").size(), room);
}

}  // namespace
}  // namespace spinville
