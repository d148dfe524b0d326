#pragma once
// Sound through SDL_mixer: each sound source plays its clip once at its volume and is playing
// while one of its clips still sounds. The clips are sound files named after them
// (assets/audio/<clip>.ogg, Ogg Vorbis, where there is one, as in a page, which downloads the
// smaller file; else <clip>.wav). With no sound device the game runs silent, and a source then
// counts as playing for its clip's length, as it would with sound. The same holds while the
// player has switched sounds off, so that no game rule notices the setting.
//
// The background music (music.wav beside the clips) loops on a channel of its own, quieter
// than the clips, while the player has music on and the game is not paused.
#include <map>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "platform/services/Audio.h"

namespace spinville::runtime {

class SdlAudio final : public Audio {
  public:
    explicit SdlAudio(std::string clipFolder) : folder_(std::move(clipFolder)) {}
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the sound device (SDL's dummy one when there is none); false means silent.
    bool open();
    bool hasDevice() const { return open_; }
    const std::string& driver() const { return driver_; }

    void playOneShot(const SoundSource& source, std::string_view clip, float volume) override;
    void playClip(const SoundSource& source, const SoundClip& clip, float volume) override;
    bool isPlaying(const SoundSource& source) override;

    void setSoundsOn(bool on) { soundsOn_ = on; }
    void setMusicOn(bool on);
    // A paused game is silent; its music goes on where it stopped.
    void setPaused(bool paused);
    bool musicPlaying() const;
    // The music's file comes later (a page fetches it after the first frame): it is not looked
    // for until musicArrived().
    void awaitMusic() { musicAwaited_ = true; }
    void musicArrived();

  private:
    Mix_Chunk* chunk(const std::string& clip);
    void play(const SoundSource& source, const std::string& clip, float volume, float length);
    void updateMusic();

    std::string folder_;
    std::string driver_;
    bool open_ = false;
    bool soundsOn_ = true;
    bool musicOn_ = false;
    bool paused_ = false;
    Mix_Chunk* music_ = nullptr;
    bool musicTried_ = false;  // loaded (or failed to) once
    bool musicStarted_ = false;
    bool musicAwaited_ = false;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;  // null: the clip has no file
    std::vector<const SoundSource*> channelOwner_;
    std::map<const SoundSource*, Uint64> silentUntil_;  // SDL ticks, for clips not heard
};

}  // namespace spinville::runtime
