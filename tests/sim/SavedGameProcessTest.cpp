// spinville-sim as a process on a saved game: a signal from outside runs the pause handlers and
// syncs the save before it exits, and a second runner on the same save refuses to start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace spinville {
namespace {

using ::testing::HasSubstr;

// A runner with its script on a pipe that stays open and its standard output on another, so
// that the test can wait for the lines it prints; its standard error goes to a file.
class Runner {
  public:
    Runner(const std::string& store, const std::string& err) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            std::freopen(err.c_str(), "w", stderr);
            ::execl(SPINVILLE_SIM_BINARY, SPINVILLE_SIM_BINARY, "--store", store.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        script_ = in[1];
        output_ = out[0];
    }
    ~Runner() {
        if (script_ >= 0) ::close(script_);
        if (output_ >= 0) ::close(output_);
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    void say(const std::string& lines) {
        ASSERT_EQ(::write(script_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }
    // Waits until the runner has printed `line` (the sign that the script ran up to the echo
    // that prints it); false when it ended or went quiet for `limit` first.
    bool waitForLine(const std::string& line, std::chrono::seconds limit) {
        while (printed_.find(line + "\n") == std::string::npos)
            if (readMore(limit) != Read::Some) return false;
        return true;
    }
    // The exit status (128 + N for a signal it handled), or -1 when it did not end within
    // `limit`. Its output closes when it ends.
    int wait(std::chrono::seconds limit) {
        Read read = Read::Some;
        while (read == Read::Some) read = readMore(limit);
        int status = 0;
        if (read == Read::Quiet || ::waitpid(pid_, &status, 0) != pid_) return -1;
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    pid_t pid() const { return pid_; }

  private:
    enum class Read { Some, Closed, Quiet };
    Read readMore(std::chrono::seconds limit) {
        pollfd ready{output_, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(limit.count() * 1000)) <= 0) return Read::Quiet;
        char buffer[256];
        ssize_t n = ::read(output_, buffer, sizeof buffer);
        if (n <= 0) return Read::Closed;
        printed_.append(buffer, static_cast<size_t>(n));
        return Read::Some;
    }

    pid_t pid_ = -1;
    int script_ = -1;
    int output_ = -1;
    std::string printed_;
    bool exited_ = false;
};

std::string run(const std::string& store, const std::string& script) {
    std::string command = "printf '" + script + "' | " SPINVILLE_SIM_BINARY " --store " + store;
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
    return out;
}

class SavedGameProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/spinville-process-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

// The pause handler records the time for the offline credit: after the signal the save holds
// the time of the moment the game was ended, not the one of its launch.
TEST_F(SavedGameProcess, EachEndingSignalRunsThePauseHandlersAndSyncs) {
    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        std::string store = dir + "/store-" + std::to_string(sig);
        {
            Runner game(store, dir + "/err");
            game.say("launch\nclock +100\nwait 1\necho ready\n");
            ASSERT_TRUE(game.waitForLine("ready", std::chrono::seconds(60)));
            ::kill(game.pid(), sig);
            EXPECT_EQ(game.wait(std::chrono::seconds(10)), 128 + sig);
        }
        EXPECT_EQ(run(store, "store LAST_LOGIN\\n"), "LAST_LOGIN=1/1/2026 12:01:41 PM\n");
    }
}

// The threads of process `pid` other than its main one.
std::vector<pid_t> otherThreads(pid_t pid) {
    std::vector<pid_t> found;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task"))
        if (pid_t tid = std::stoi(task.path().filename().string()); tid != pid)
            found.push_back(tid);
    return found;
}

// A signal may be taken by any thread of the runner (here its store's sync thread) while the
// main one waits for the next line: the run still ends at once, with no more input, after
// its pause handlers and the sync.
TEST_F(SavedGameProcess, AnEndingSignalEndsTheWaitForInputWhicheverThreadTakesIt) {
    std::string store = dir + "/store";
    {
        Runner game(store, dir + "/err");
        game.say("launch\nclock +100\nwait 1\necho ready\n");
        ASSERT_TRUE(game.waitForLine("ready", std::chrono::seconds(60)));
        std::vector<pid_t> threads = otherThreads(game.pid());
        ASSERT_FALSE(threads.empty());
        ASSERT_EQ(::syscall(SYS_tgkill, game.pid(), threads.front(), SIGTERM), 0);
        EXPECT_EQ(game.wait(std::chrono::seconds(10)), 128 + SIGTERM);
    }
    EXPECT_EQ(run(store, "store LAST_LOGIN\\n"), "LAST_LOGIN=1/1/2026 12:01:41 PM\n");
}

TEST_F(SavedGameProcess, ASecondRunnerOnTheSameSaveRefusesWithOneLine) {
    std::string store = dir + "/store";
    Runner first(store, dir + "/first");
    first.say("launch\ntap buy1\nwait 0.3\necho playing\n");
    ASSERT_TRUE(first.waitForLine("playing", std::chrono::seconds(60)));
    std::string command = "echo launch | " SPINVILLE_SIM_BINARY " --store " + store + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    int status = ::pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_THAT(out, HasSubstr(store));
}

}  // namespace
}  // namespace spinville
