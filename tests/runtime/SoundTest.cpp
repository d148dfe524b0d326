// The sound clips the scene plays, and the music.
#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/runtime/sdl/SdlAudio.h"

namespace spinville::runtime {
namespace {

// Waits for the sign that `source` has stopped (its clip has ended); false when it still plays
// after `limit`, which only keeps a clip that never ends from stopping the suite.
bool stopsPlaying(SdlAudio& audio, const SoundSource& source, std::chrono::seconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (audio.isPlaying(source)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Every clip any scene file names ships as a WAV file that SDL_mixer plays, about as long as
// the scene says the clip lasts.
TEST(Sound, EveryClipOfTheSceneShipsAndPlaysForItsLength) {
    namespace fs = std::filesystem;
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio(std::string(SPINVILLE_SOURCE_DIR) + "/assets/audio");
    ASSERT_TRUE(audio.open());
    int clips = 0;
    for (const auto& file :
         fs::directory_iterator(fs::path(SPINVILLE_SOURCE_DIR) / "assets/scene")) {
        std::ifstream in(file.path());
        auto scene = nlohmann::json::parse(in);
        if (!scene.contains("clips")) continue;
        for (const auto& clip : scene["clips"]) {
            std::string name = clip["name"];
            float length = clip["length"];
            fs::path wav = fs::path(SPINVILLE_SOURCE_DIR) / "assets/audio" / (name + ".wav");
            ASSERT_TRUE(fs::exists(wav)) << name << " has no sound file; run scripts/gen_audio.py";
            Mix_Chunk* chunk = Mix_LoadWAV(wav.c_str());
            ASSERT_NE(chunk, nullptr) << name;
            int frequency = 0, channels = 0;
            Uint16 format = 0;
            Mix_QuerySpec(&frequency, &format, &channels);
            float seconds =
                static_cast<float>(chunk->alen) / static_cast<float>(frequency * channels * 2);
            EXPECT_NEAR(seconds, length, 0.05f) << name;
            Mix_FreeChunk(chunk);
            ++clips;
        }
    }
    EXPECT_GE(clips, 6);

    // A source plays while its clip sounds, and the same holds for a clip without a file.
    SoundSource source, other;
    EXPECT_FALSE(audio.isPlaying(source));
    audio.playClip(source, SoundClip{"hamsteral", 0.5f}, 0.8f);
    audio.playClip(other, SoundClip{"no-such-clip", 0.3f}, 1.0f);
    EXPECT_TRUE(audio.isPlaying(source));
    EXPECT_TRUE(audio.isPlaying(other));
    EXPECT_TRUE(stopsPlaying(audio, source, std::chrono::seconds(10)));
    EXPECT_TRUE(stopsPlaying(audio, other, std::chrono::seconds(10)));
}

// The samples of a WAV file as 16-bit mono at its own rate, and that rate.
std::vector<int16_t> monoSamples(const std::string& path, int* rate) {
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &length)) return {};
    std::vector<int16_t> out;
    if (wav.format == AUDIO_S16LSB && wav.channels == 1) {
        out.resize(length / 2);
        std::memcpy(out.data(), buffer, out.size() * 2);
    }
    SDL_FreeWAV(buffer);
    *rate = wav.freq;
    return out;
}

double rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(Sound, TheMusicIsASmallCalmLoopWithNoSeamAndQuieterThanTheClips) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(SPINVILLE_SOURCE_DIR) / "assets/audio";
    const fs::path music = folder / "music.wav";
    ASSERT_TRUE(fs::exists(music)) << "run scripts/gen_audio.py";
    EXPECT_LT(fs::file_size(music), 400u * 1024);  // the browser downloads it too
    int rate = 0;
    std::vector<int16_t> loop = monoSamples(music.string(), &rate);
    ASSERT_GT(rate, 0) << SDL_GetError();
    double seconds = static_cast<double>(loop.size()) / rate;
    EXPECT_GE(seconds, 60);
    EXPECT_LE(seconds, 90);
    // Where the loop starts again the wave goes on as it does anywhere inside it.
    std::vector<int> jumps;
    for (size_t i = 1; i < loop.size(); ++i) jumps.push_back(std::abs(loop[i] - loop[i - 1]));
    std::sort(jumps.begin(), jumps.end());
    int usual = jumps[jumps.size() * 99 / 100];
    EXPECT_LE(std::abs(loop.front() - loop.back()), usual);
    for (const char* clip : {"build", "collect", "upgrade"}) {
        int clipRate = 0;
        std::vector<int16_t> c =
            monoSamples((folder / (std::string(clip) + ".wav")).string(), &clipRate);
        EXPECT_LT(rms(loop), rms(c)) << clip;
    }
}

TEST(Sound, SoundsAndMusicFollowTheSettingsWithoutTheGameNoticing) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio(std::string(SPINVILLE_SOURCE_DIR) + "/assets/audio");
    ASSERT_TRUE(audio.open());
    EXPECT_FALSE(audio.musicPlaying());  // until the settings say so
    audio.setMusicOn(true);
    EXPECT_TRUE(audio.musicPlaying());
    audio.setPaused(true);
    EXPECT_FALSE(audio.musicPlaying());
    audio.setPaused(false);
    EXPECT_TRUE(audio.musicPlaying());
    audio.setMusicOn(false);
    EXPECT_FALSE(audio.musicPlaying());

    // With sounds off a source still plays for its clip's length, unheard.
    audio.setSoundsOn(false);
    SoundSource source;
    audio.playClip(source, SoundClip{"hamsteral", 0.5f}, 0.8f);
    EXPECT_TRUE(audio.isPlaying(source));
    EXPECT_TRUE(stopsPlaying(audio, source, std::chrono::seconds(10)));
}

// A page fetches the music after its first frame: the music waits for its file, then plays as
// the settings say, with no complaint about a missing file meanwhile.
TEST(Sound, MusicThatComesLaterPlaysOnceItArrives) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "spinville-music-later";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    SdlAudio audio(folder.string());
    audio.awaitMusic();
    ASSERT_TRUE(audio.open());
    testing::internal::CaptureStderr();
    audio.setMusicOn(true);
    EXPECT_FALSE(audio.musicPlaying());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::filesystem::copy_file(std::string(SPINVILLE_SOURCE_DIR) + "/assets/audio/music.wav",
                               folder / "music.wav");
    audio.musicArrived();
    EXPECT_TRUE(audio.musicPlaying());
    audio.setPaused(true);
    EXPECT_FALSE(audio.musicPlaying());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace spinville::runtime
