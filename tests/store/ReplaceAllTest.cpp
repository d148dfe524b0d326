// Replacing the whole save (an import) only counts when the new contents reach the disk: a store
// that fell back to memory, or one whose file is full on a full disk, refuses it and keeps what
// it held, in the game and on the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SaveFixtures.h"
#include "platform/headless/MemoryLog.h"
#include "platform/store/GameStore.h"
#include "platform/store/SaveFileStore.h"
#include "tests/support/ScratchDir.h"

namespace spinville {
namespace {

TEST(ReplaceAll, IsRefusedWhenTheNewContentsCannotReachTheDisk) {
    struct Case {
        const char* what;
        bool ownDisk;
    };
    const Case cases[] = {
        {"a store that fell back to memory at its open", false},
        {"a file that must be rebuilt on a full disk", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ScratchDir dir;
        const std::string save = dir / "save";
        std::filesystem::create_directory(save);
        // 0: refused as it should be; else what went wrong.
        auto replaceAndCheck = [&]() -> int {
            if (c.ownDisk && !testing::mountSmallDisk(save, "12m")) return testing::kNoOwnMounts;
            MemoryLog log;
            const std::string big(1 << 20, 'b');
            {
                GameStore first = openGameStore(save, log);
                first.store->setInt("Parsel", 3);
                if (c.ownDisk)
                    for (int i = 0; i < 3; ++i) {
                        first.store->setString("Big", big);
                        first.store->commit();
                    }
            }
            if (!c.ownDisk) std::filesystem::create_directory(save + "/data.sav.build");
            GameStore opened = openGameStore(save, log);
            // Room in the file for small writes only, none on the disk for a new file. The disk
            // is filled once the store's sync thread is done with its files (the rebuilt ones
            // of play were put in place at the close): a replaced file it let go of later, or a
            // spare file it gave up on, would free room again.
            if (c.ownDisk) {
                if (!testing::nextFileReady(*opened.saveFile)) return 13;
                testing::fillUp(save);
            }
            StoredValue text;
            text.type = StoredValue::Type::Text;
            text.text = big + big;
            if (opened.store->replaceAll({{"Imported", text}})) return 10;
            if (opened.store->getInt("Parsel", 0) != 3 || opened.store->hasKey("Imported"))
                return 11;
            opened.store.reset();
            std::filesystem::remove(save + "/filler");
            std::filesystem::remove(save + "/data.sav.build");
            GameStore again = openGameStore(save, log);
            return again.store->getInt("Parsel", 0) == 3 && !again.store->hasKey("Imported") ? 0
                                                                                             : 12;
        };
        int result = c.ownDisk ? testing::withOwnMounts(replaceAndCheck) : replaceAndCheck();
        if (result == testing::kNoOwnMounts) {
            std::printf("skipped: %s (no mounts allowed here)\n", c.what);
            continue;
        }
        EXPECT_EQ(result, 0);
    }
}

}  // namespace
}  // namespace spinville
