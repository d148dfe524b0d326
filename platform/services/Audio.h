#pragma once
#include <string_view>

#include "platform/core/Parts.h"

namespace spinville {

// Plays clips for sound sources. The headless backend records them; the desktop plays them.
class Audio {
  public:
    virtual ~Audio() = default;
    virtual void playOneShot(const SoundSource& source, std::string_view clip, float volume) = 0;
    virtual bool isPlaying(const SoundSource& source) = 0;
    // Sound sources play through this one; it also knows the clip's length, which a backend
    // without real playback uses to tell how long the source plays.
    virtual void playClip(const SoundSource& source, const SoundClip& clip, float volume) {
        playOneShot(source, clip.name, volume);
    }
};

}  // namespace spinville
