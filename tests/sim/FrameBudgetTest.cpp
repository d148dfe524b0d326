// A run with limits on its frames (as the script fuzzer gives one) stops at the first frame past
// them as at a bad line, however long the script asks to wait or a frame to last.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "platform/locale/IcuLocale.h"
#include "platform/store/MemoryStore.h"
#include "sim/ScriptRunner.h"

namespace spinville {
namespace {

// Runs `script` with a budget of 10 frames of at most 2 s; the exit status, output and errors.
struct LimitedRun {
    int status;
    std::string out, err;
};
LimitedRun runLimited(const std::string& text) {
    ComponentRegistry registry;
    std::string error;
    SimOptions options = *parseSimOptions({}, error);
    options.scene = SPINVILLE_SOURCE_DIR "/tests/fixtures/sim/plain.json";
    std::ostringstream out, err;
    ScriptRunner runner(
        options, registry, [](Log& log) { return std::make_unique<MemoryStore>(log); },
        makeIcuLocale("en-US"), out);
    runner.limitFrames(10, 2.0f);
    std::istringstream script(text);
    int status = runner.run(script, err);
    return {status, out.str(), err.str()};
}

TEST(FrameBudget, ARunPastItsFrameBudgetStopsAsAtABadLine) {
    LimitedRun r =
        runLimited("launch\nwait 0.1\nframe 0.05\necho 6 frames\nwait 1e9\necho never\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "6 frames\n");
    EXPECT_EQ(r.err, "line 5: the run's budget of 10 frames is used up\n");
}

TEST(FrameBudget, AFrameLongerThanTheLimitStopsTheRun) {
    LimitedRun r = runLimited("launch\nframe 2\necho 2 s\nframe 1e9\necho never\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "2 s\n");
    EXPECT_EQ(r.err, "line 4: the run's frames may last 2 s at most\n");
}

}  // namespace
}  // namespace spinville
