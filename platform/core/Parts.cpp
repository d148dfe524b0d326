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
    if (engine) playingUntil = engine->time() + duration;
}

bool ParticleEffect::isPlaying() const {
    return engine && engine->time() < playingUntil;
}

}  // namespace spinville
