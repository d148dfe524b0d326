/*
 * Plays clips and one looping music track through SDL_mixer, loading each file when first needed
 * and keeping it. A clip that gets a channel is tied to its source in channelOwner_; one that does
 * not gets an end time in silentUntil_, and isPlaying() consults both. Opening the device and each
 * change to the music or pause flags lead to updateMusic(), which brings the music channel into
 * line with those flags.
 */
#include "platform/runtime/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace spinville::runtime {

namespace {
constexpr int kChannels = 24;
constexpr int kMusicChannel = 0;  // reserved: clips play on the others
constexpr float kMusicVolume = 0.5f;
}  // namespace

SdlAudio::~SdlAudio() {
    // Teardown reverses open(): channels stop, chunks are freed while the mixer is still open,
    // then the device and SDL's audio subsystem close.
    if (open_) Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    if (music_) Mix_FreeChunk(music_);
    if (open_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudio::open() {
    auto tryOpen = [&]() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            // SDL counts subsystem starts, so without this the second try would keep the driver
            // that just failed instead of picking up the dummy one.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    };
    open_ = tryOpen();
    if (!open_) {
        // No sound device: SDL's dummy driver still plays (silently) and keeps time.
        std::fprintf(stderr, "spinville: no sound device (%s); the game runs silent\n",
                     SDL_GetError());
        // The 1 overwrites a driver already named in the environment.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        open_ = tryOpen();
    }
    if (!open_) return false;
    // A std::string must not be built from a null pointer, hence the empty fallback.
    driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    Mix_AllocateChannels(kChannels);
    // Reserves channel 0, so a request for any free channel (-1) picks from 1 to 23.
    Mix_ReserveChannels(kMusicChannel + 1);
    channelOwner_.assign(kChannels, nullptr);
    // Music may have been switched on before the device was open; it starts now.
    updateMusic();
    return true;
}

void SdlAudio::setMusicOn(bool on) {
    musicOn_ = on;
    updateMusic();
}

void SdlAudio::setPaused(bool paused) {
    paused_ = paused;
    updateMusic();
}

bool SdlAudio::musicPlaying() const {
    return open_ && musicStarted_ && Mix_Playing(kMusicChannel) && !Mix_Paused(kMusicChannel);
}

void SdlAudio::musicArrived() {
    musicAwaited_ = false;
    updateMusic();
}

void SdlAudio::updateMusic() {
    // Returning before musicTried_ is set keeps the single load attempt for when the file has
    // arrived.
    if (!open_ || musicAwaited_) return;
    bool wanted = musicOn_ && !paused_;
    if (!wanted) {
        if (musicStarted_) Mix_Pause(kMusicChannel);
        return;
    }
    if (!musicTried_) {
        // Set whether or not the load succeeds, so a bad file is reported once and not read again
        // at each change of setting.
        musicTried_ = true;
        std::string path = folder_ + "/music.wav";
        music_ = Mix_LoadWAV(path.c_str());
        if (!music_)
            std::fprintf(stderr, "spinville: music %s cannot be played: %s\n", path.c_str(),
                         Mix_GetError());
    }
    if (!music_) return;
    if (!musicStarted_) {
        if (Mix_PlayChannel(kMusicChannel, music_, -1) != kMusicChannel) return;
        Mix_Volume(kMusicChannel, static_cast<int>(std::lround(kMusicVolume * MIX_MAX_VOLUME)));
        musicStarted_ = true;
    }
    // Continues a paused track from where it stopped; on a channel that is not paused it changes
    // nothing.
    Mix_Resume(kMusicChannel);
}

Mix_Chunk* SdlAudio::chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    std::string path = folder_ + "/" + clip + ".ogg";
    if (!std::filesystem::exists(path)) path = folder_ + "/" + clip + ".wav";
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c)
        std::fprintf(stderr, "spinville: sound %s cannot be played: %s\n", path.c_str(),
                     Mix_GetError());
    // A failed load is cached as null too, so the message appears once and later plays go straight
    // to the silent timing.
    chunks_.emplace(clip, c);
    return c;
}

void SdlAudio::play(const SoundSource& source, const std::string& clip, float volume,
                    float length) {
    if (open_ && soundsOn_) {
        if (Mix_Chunk* c = chunk(clip)) {
            // Gives -1 when every unreserved channel is busy; the clip is then timed as if silent.
            int channel = Mix_PlayChannel(-1, c, 0);
            if (channel >= 0 && channel < kChannels) {
                Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) *
                                                                 MIX_MAX_VOLUME)));
                channelOwner_[channel] = &source;
                return;
            }
        }
    }
    // A length of 0.5 adds 500 ms and a negative one adds nothing. The later end wins below, so a
    // short clip never cuts short the time of a longer one.
    Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(std::max(length, 0.0f) * 1000.0f);
    silentUntil_[&source] = std::max(silentUntil_[&source], until);
}

void SdlAudio::playOneShot(const SoundSource& source, std::string_view clip, float volume) {
    play(source, std::string(clip), volume, 0.5f);
}

void SdlAudio::playClip(const SoundSource& source, const SoundClip& clip, float volume) {
    play(source, clip.name, volume, clip.length);
}

bool SdlAudio::isPlaying(const SoundSource& source) {
    // Owners are not cleared when a clip ends, so Mix_Playing must confirm that the channel still
    // sounds.
    if (open_)
        for (int ch = 0; ch < kChannels; ++ch)
            if (channelOwner_[ch] == &source && Mix_Playing(ch)) return true;
    auto it = silentUntil_.find(&source);
    return it != silentUntil_.end() && SDL_GetTicks64() < it->second;
}

}  // namespace spinville::runtime
