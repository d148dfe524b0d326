// The real `spinville` binary in a window on a virtual X display: a click where the first
// parcel's buy sign is drawn buys the parcel, the Space key saves a picture of the window
// that is not blank, and at quit the pause handler's write reaches the store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "look/Presentation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/headless/MemoryLog.h"
#include "platform/headless/RecordedAudio.h"
#include "platform/headless/RecordedCapture.h"
#include "platform/headless/ScriptedAdService.h"
#include "platform/headless/VirtualClock.h"
#include "platform/locale/IcuLocale.h"
#include "platform/runtime/app/Settings.h"
#include "platform/runtime/camera/PanelFraming.h"
#include "platform/runtime/render/SceneMath.h"
#include "platform/runtime/ui/SaveCodePanel.h"
#include "platform/runtime/ui/SettingsPanel.h"
#include "platform/runtime/ui/UiLayout.h"
#include "platform/scene/Scene.h"
#include "platform/store/GameStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SaveFormat.h"
#include "state/GameData.h"
#include "tests/support/Sanitizers.h"

extern char** environ;

namespace spinville::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
// The window is the runtime's: its layout, settings and camera are what the test checks against.
using namespace spinville::runtime;

constexpr int kWidth = 960, kHeight = 540;  // wide enough that the first parcel is in view

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        fs::path candidate = fs::path(all.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// A child process started with extra environment variables.
class Child {
  public:
    // `env` entries NAME=VALUE are set, bare NAMEs are removed from the environment.
    Child(const std::vector<std::string>& args, const std::vector<std::string>& env,
          const std::string& output) {
        std::vector<std::string> envAll;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            bool removed = false;
            for (const std::string& e : env)
                removed = removed || entry.rfind(e.substr(0, e.find('=')) + "=", 0) == 0;
            if (!removed) envAll.push_back(entry);
        }
        for (const std::string& e : env)
            if (e.find('=') != std::string::npos) envAll.push_back(e);
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (auto& e : envAll) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            status_ = status;
            return false;
        }
        return true;
    }
    // Sends `sig` and waits; the exit status, or -1 when it had to be killed.
    int stop(std::chrono::seconds patience, int sig = SIGTERM) {
        if (pid_ > 0) kill(pid_, sig);
        auto until = std::chrono::steady_clock::now() + patience;
        while (running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(50ms);
        if (pid_ > 0) return -1;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

  private:
    pid_t pid_ = -1;
    int status_ = 0;
};

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

// Polls for `sign` (something the game itself writes or shows) until it holds; false after
// `limit`, which only keeps a game that never gives the sign from stopping the suite.
bool waitFor(const std::function<bool()>& sign, std::chrono::seconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!sign()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// A value in the save of a game that is running: every write is in its file the moment it is
// made, so what it holds is the game's own sign of what it has done.
std::optional<StoredValue> savedNow(const std::string& store, const std::string& key) {
    std::ifstream in(store + "/data.sav", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    auto contents =
        save_format::read(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &why);
    if (!contents) return std::nullopt;
    auto it = contents->entries.find(key);
    if (it == contents->entries.end()) return std::nullopt;
    return it->second;
}

// Where the scene draws `name` when the game has just started, in a kWidth x kHeight view.
glm::vec2 drawnAtStart(const std::string& name) {
    MemoryLog log;
    MemoryStore store(log);
    VirtualClock clock;
    auto locale = makeIcuLocale("en-US");
    ScriptedAdService ads;
    RecordedAudio audio([] { return int64_t{0}; });
    HeadlessInput input;
    FixedPointerOverUi overUi;
    RecordedCapture capture;
    ComponentRegistry registry;
    registerGameComponents(registry);
    GameData::attach(&store);
    GameData::unload();
    glm::vec2 at{-1, -1};
    {
        Engine engine(registry,
                      {&store, &clock, locale.get(), &ads, &log, &audio, &input, &overUi, &capture},
                      1);
        engine.setScreenSize(kWidth, kHeight);
        engine.load(std::string(SPINVILLE_SOURCE_DIR) + "/assets/scene/main.json");
        engine.launch();
        engine.frame(0.02f);
        GameObject* object = engine.find(name);
        if (object) {
            // The view framed as the window frames it around the UI (a tutorial hint, say),
            // once it has settled.
            const CanvasFit fit = fitCanvas(kWidth, kHeight);
            PanelFraming framing;
            framing.update(engine.scene(), ScreenLens{}, layoutUi(engine.scene(), fit), fit, 10.0f,
                           look::presentation().city);
            auto p = worldToScreen(cameraPose(engine.scene().mainCamera(), framing.lift()),
                                   toGlm(object->transform().position()),
                                   {static_cast<float>(kWidth), static_cast<float>(kHeight)});
            if (p) at = *p;
        }
        engine.destroy();
    }
    GameData::attach(nullptr);
    GameData::unload();
    return at;
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (testing::builtWithSanitizers())
            GTEST_SKIP() << "the window test runs in the normal build (software GL under the "
                            "sanitizers is too slow and its drivers' leaks are not ours)";
        if (!onPath("Xvfb") || !onPath("xdotool"))
            GTEST_SKIP() << "Xvfb and xdotool are needed (make setup installs them)";
        char pattern[] = "/tmp/spinville-window-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        game_.reset();
        xvfb_.reset();
        if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
    }

    // Starts a virtual display and the game on it with a fresh store; waits for its window.
    void startGame() {
        // A display number from the server itself, so parallel runs never collide.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        xvfb_ = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     "1024x768x24", "-nolisten", "tcp"},
            std::vector<std::string>{}, dir_ + "/xvfb.log");
        close(fds[1]);
        ASSERT_TRUE(xvfb_->started());
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        std::string display = ":" + number;
        xdo_ = "DISPLAY=" + display + " xdotool ";

        game_ = std::make_unique<Child>(
            std::vector<std::string>{SPINVILLE_DESKTOP_BINARY, "--window",
                                     std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                     "--store", dir_ + "/store", "--screenshots", dir_ + "/shots",
                                     "--seed", "1"},
            std::vector<std::string>{"DISPLAY=" + display, "SDL_VIDEODRIVER=x11",
                                     "SDL_AUDIODRIVER=dummy"},
            dir_ + "/game.log");
        ASSERT_TRUE(game_->started());
        for (int i = 0; i < 200 && window_.empty() && game_->running(); ++i) {
            window_ = run(xdo_ + "search --onlyvisible --name '^Spinville$' 2>/dev/null | head -1");
            if (window_.empty()) std::this_thread::sleep_for(100ms);
        }
        ASSERT_FALSE(window_.empty()) << "no window appeared; see " << dir_ << "/game.log";
        window_.erase(window_.find_last_not_of("\n") + 1);
        std::string geometry = run(xdo_ + "getwindowgeometry --shell " + window_);
        std::sscanf(geometry.substr(geometry.find("X=")).c_str(), "X=%d", &x_);
        std::sscanf(geometry.substr(geometry.find("Y=")).c_str(), "Y=%d", &y_);
        // The income tick writes the coins from the first frames on: the game is playing.
        ASSERT_TRUE(waitFor([&] { return savedNow(dir_ + "/store", "Coins").has_value(); }, 60s))
            << "the game never played; see " << dir_ << "/game.log";
    }

    std::optional<StoredValue> saved(const std::string& key) {
        return savedNow(dir_ + "/store", key);
    }

    GameStore storeAfterwards() {
        MemoryLog log;
        return openGameStore(dir_ + "/store", log);
    }

    std::string dir_, xdo_, window_;
    int x_ = 0, y_ = 0;
    std::unique_ptr<Child> xvfb_, game_;
};

TEST_F(WindowTest, AClickOnTheBuySignBuysParcelOneAndTheWindowIsDrawn) {
    glm::vec2 sign = drawnAtStart("buy1");
    ASSERT_GT(sign.x, 0);
    ASSERT_LT(sign.x, kWidth);
    ASSERT_GT(sign.y, 0);
    ASSERT_LT(sign.y, kHeight);
    ASSERT_NO_FATAL_FAILURE(startGame());
    const int x = x_, y = y_;
    const std::string xdo = xdo_;
    Child& game = *game_;
    Child& xvfb = *xvfb_;

    int px = x + static_cast<int>(sign.x), py = y + static_cast<int>(sign.y);
    auto bought = [&] {
        auto parcels = saved("Parsel");
        return parcels && parcels->intValue == 1;
    };
    // The sign is where it stands once the view has stepped down below the tutorial's hint; on
    // a slow machine the first click can come while the view still glides there and miss it,
    // and is then made again. The parcel is counted a tenth of a second after the click.
    bool counted = false;
    for (int attempt = 0; attempt < 10 && !counted; ++attempt) {
        // A relative move after the absolute one, or SDL keeps the old pointer position.
        run(xdo + "mousemove " + std::to_string(px - 1) + " " + std::to_string(py) +
            " mousemove_relative 1 0 click 1");
        counted = waitFor(bought, 5s);
    }
    EXPECT_TRUE(counted);
    run(xdo + "key space");
    fs::path shot = fs::path(dir_) / "shots" / "screenshot0.png";
    EXPECT_TRUE(waitFor([&] { return fs::exists(shot); }, 60s));
    // The picture is written whole within its frame; the game ends after that frame.
    EXPECT_EQ(game.stop(10s), 0) << "see " << dir_ << "/game.log";
    xvfb.stop(5s);

    GameStore opened = storeAfterwards();
    ASSERT_TRUE(opened.store);
    EXPECT_EQ(opened.store->getInt("Parsel", 0), 1);
    // The pause handler ran at quit, before the store was closed.
    EXPECT_TRUE(opened.store->hasKey("LAST_LOGIN"));

    ASSERT_TRUE(fs::exists(shot));
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    std::set<uint32_t> colours;
    for (int i = 0; i < w * h; i += 7)
        colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 200u) << "the picture of the window is (nearly) blank";
}

TEST_F(WindowTest, TheGearsSettingsAreKeptBesideTheSaveAndNotAmongItsKeys) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    const CanvasFit fit = fitCanvas(kWidth, kHeight);
    SettingsPanel layout;
    // With the rows the save codes add under the settings, as in the game.
    for (const char* label : {kExportSaveLabel, kImportSaveLabel}) layout.addAction({label, {}});
    auto click = [&](glm::vec2 at) {
        int px = x_ + static_cast<int>(at.x), py = y_ + static_cast<int>(at.y);
        run(xdo_ + "mousemove " + std::to_string(px - 1) + " " + std::to_string(py) +
            " mousemove_relative 1 0 click 1");
    };
    const std::string file = settingsPathIn(dir_ + "/store");
    auto kept = [&] {
        std::ifstream in(file);
        return settingsFromJson(
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    };
    // A choice is taken once the file says so. A click that came while the panel still slid in
    // lands on its title, which does nothing; then the choice is clicked again.
    auto choose = [&](glm::vec2 at, const std::function<bool(const Settings&)>& taken) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            click(at);
            if (waitFor([&] { return taken(kept()); }, 3s)) return true;
        }
        return false;
    };
    click(SettingsPanel::gearRect(fit).centre());
    EXPECT_TRUE(choose(layout.choiceRect(fit, 0, 1).centre(),
                       [](const Settings& s) { return !s.music; }));  // music off
    EXPECT_TRUE(choose(layout.choiceRect(fit, 2, 0).centre(),
                       [](const Settings& s) { return s.frameRate == 30; }));  // 30 a second
    EXPECT_TRUE(choose(layout.choiceRect(fit, 3, 1).centre(),
                       [](const Settings& s) { return s.fullResolution; }));  // full 3D detail
    EXPECT_EQ(game_->stop(10s), 0) << "see " << dir_ << "/game.log";
    xvfb_->stop(5s);

    std::ifstream in(settingsPathIn(dir_ + "/store"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(settingsFromJson(text), (Settings{false, true, 30, true})) << text;
    GameStore opened = storeAfterwards();
    ASSERT_TRUE(opened.store);
    for (const char* key : {"music", "sounds", "frameRate", "settings"})
        EXPECT_FALSE(opened.store->hasKey(key)) << key;
}

TEST_F(WindowTest, HidingTheWindowPausesTheGame) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    run(xdo_ + "windowunmap " + window_);
    // The pause handler writes the time of the pause.
    EXPECT_TRUE(waitFor([&] { return saved("LAST_LOGIN").has_value(); }, 60s));
    // Killed while hidden: what the pause handler wrote is in the store all the same.
    game_.reset();
    GameStore opened = storeAfterwards();
    ASSERT_TRUE(opened.store);
    EXPECT_TRUE(opened.store->hasKey("LAST_LOGIN"));
}

// A second game on the same save stops at once with one line naming the folder (status 1); the
// hang-up of the first one's terminal ends it as closing its window does: the pause handler
// writes, the save is synced.
TEST_F(WindowTest, ASecondGameIsRefusedAndAHangUpRunsThePauseHandler) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    Child second({SPINVILLE_DESKTOP_BINARY, "--store", dir_ + "/store"},
                 {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen",
                  "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                 dir_ + "/second.log");
    ASSERT_TRUE(second.started());
    for (int i = 0; i < 200 && second.running(); ++i) std::this_thread::sleep_for(50ms);
    EXPECT_EQ(second.stop(5s), 1);
    std::ifstream in(dir_ + "/second.log");
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(
        out.find("spinville: Another game is already playing the saved game in " + dir_ + "/store"),
        std::string::npos)
        << out;

    EXPECT_EQ(game_->stop(10s, SIGHUP), 0) << "see " << dir_ << "/game.log";
    GameStore opened = storeAfterwards();
    ASSERT_TRUE(opened.store);
    EXPECT_TRUE(opened.store->hasKey("LAST_LOGIN"));
}

TEST(NoDisplay, TheGameSaysSoAndExitsWithStatusOne) {
    char pattern[] = "/tmp/spinville-nodisplay-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    Child game({SPINVILLE_DESKTOP_BINARY, "--store", dir + "/store"},
               {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "ASAN_OPTIONS=detect_leaks=0"},
               dir + "/out.log");
    ASSERT_TRUE(game.started());
    for (int i = 0; i < 200 && game.running(); ++i) std::this_thread::sleep_for(50ms);
    EXPECT_EQ(game.stop(5s), 1);
    std::ifstream in(dir + "/out.log");
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find("spinville: no display can be opened"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir + "/store")) << "nothing is stored when the game cannot start";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace spinville::desktop
