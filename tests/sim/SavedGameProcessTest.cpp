// spinville-sim as a process on a saved game: a signal from outside runs the pause handlers and
// syncs the save before it exits, and a second runner on the same save refuses to start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace spinville {
namespace {

using ::testing::HasSubstr;

// A runner with its script on a pipe that stays open, its standard output and error in files.
class Runner {
  public:
    Runner(const std::string& store, const std::string& out) {
        int in[2];
        if (::pipe(in) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::close(in[1]);
            std::string err = out + ".err";
            std::freopen(out.c_str(), "w", stdout);
            std::freopen(err.c_str(), "w", stderr);
            ::execl(SPINVILLE_SIM_BINARY, SPINVILLE_SIM_BINARY, "--store", store.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        script_ = in[1];
    }
    ~Runner() {
        if (script_ >= 0) ::close(script_);
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    void say(const std::string& lines) {
        ASSERT_EQ(::write(script_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }
    // The exit status (128 + N for a signal it handled), or -1 when it did not end in time.
    int wait(std::chrono::seconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    int script_ = -1;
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
            Runner game(store, dir + "/out");
            game.say("launch\nclock +100\nwait 1\necho ready\n");
            for (int i = 0; i < 500 && !std::filesystem::exists(store + "/data.sav"); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::kill(game.pid(), sig);
            EXPECT_EQ(game.wait(std::chrono::seconds(10)), 128 + sig);
        }
        EXPECT_EQ(run(store, "store LAST_LOGIN\\n"), "LAST_LOGIN=1/1/2026 12:01:41 PM\n");
    }
}

TEST_F(SavedGameProcess, ASecondRunnerOnTheSameSaveRefusesWithOneLine) {
    std::string store = dir + "/store";
    Runner first(store, dir + "/first");
    first.say("launch\ntap buy1\nwait 0.3\n");
    for (int i = 0; i < 500 && !std::filesystem::exists(store + "/data.sav"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
