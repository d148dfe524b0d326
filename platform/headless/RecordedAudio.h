#pragma once
// The headless audio: records every clip played and counts a source as playing for the clip's
// length in game time.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/services/Audio.h"

namespace spinville {

class RecordedAudio final : public Audio {
  public:
    struct Played {
        std::string clip;
        float volume;
    };

    // Game time in microseconds, asked when a clip starts and when a source is tested.
    explicit RecordedAudio(std::function<int64_t()> gameTime) : gameTime_(std::move(gameTime)) {}

    void playOneShot(const SoundSource& source, std::string_view clip, float volume) override;
    void playClip(const SoundSource& source, const SoundClip& clip, float volume) override;
    bool isPlaying(const SoundSource& source) override;

    // The clips played since the last call.
    std::vector<Played> takePlayed();
    void reset();

  private:
    void start(const SoundSource& source, std::string_view clip, float volume, float length);

    std::function<int64_t()> gameTime_;
    std::vector<Played> played_;
    std::map<const SoundSource*, int64_t> playingUntil_;
};

}  // namespace spinville
