#include "platform/core/Parts.h"

#include "platform/core/Engine.h"

namespace spinville {

void SoundSource::playOneShot(const SoundClip& clip, float volume) {
    if (engine) engine->audio().playClip(*this, clip, volume);
}

bool SoundSource::isPlaying() const {
    return engine && engine->audio().isPlaying(*this);
}

void ParticleEffect::play() {
    // In whole microseconds, as game time is counted, so a burst of 0.1 s ends after 0.1 s.
    if (engine)
        playingUntil =
            static_cast<double>(engine->timeMicros() + microsFromSeconds(duration)) / 1e6;
}

bool ParticleEffect::isPlaying() const {
    return engine && engine->time() < playingUntil;
}

}  // namespace spinville
