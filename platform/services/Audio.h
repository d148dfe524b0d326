#pragma once
#include <string_view>

namespace spinville {

class SoundSource;

// Plays clips for sound sources. The headless backend records them; the desktop plays them.
class Audio {
public:
    virtual ~Audio() = default;
    virtual void playOneShot(const SoundSource& source, std::string_view clip, float volume) = 0;
    virtual bool isPlaying(const SoundSource& source) = 0;
};

}  // namespace spinville
