// A run with a frame budget (as the script fuzzer gives one) stops at the frame past it as at a
// bad line, however long the script asks to wait.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "platform/locale/IcuLocale.h"
#include "platform/store/MemoryStore.h"
#include "sim/ScriptRunner.h"

namespace spinville {
namespace {

TEST(FrameBudget, ARunPastItsFrameBudgetStopsAsAtABadLine) {
    ComponentRegistry registry;
    std::string error;
    SimOptions options = *parseSimOptions({}, error);
    options.scene = SPINVILLE_SOURCE_DIR "/tests/fixtures/sim/plain.json";
    std::ostringstream out, err;
    ScriptRunner runner(
        options, registry, [](Log& log) { return std::make_unique<MemoryStore>(log); },
        makeIcuLocale("en-US"), out);
    runner.limitFrames(10);
    std::istringstream script(
        "launch\nwait 0.1\nframe 0.05\necho 6 frames\nwait 1e9\necho never\n");

    EXPECT_EQ(runner.run(script, err), 2);
    EXPECT_EQ(out.str(), "6 frames\n");
    EXPECT_EQ(err.str(), "line 5: the run's budget of 10 frames is used up\n");
}

}  // namespace
}  // namespace spinville
