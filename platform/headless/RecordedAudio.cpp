/*
 * Both ways of playing go through start, which notes the clip for takePlayed and stores when its
 * source falls silent; isPlaying compares that time with the game time.
 */
#include "platform/headless/RecordedAudio.h"

#include "platform/services/Clock.h"

#include <algorithm>

namespace spinville {

void RecordedAudio::playOneShot(const SoundSource& source, std::string_view clip, float volume) {
    // Only a name is given here, so the length is the default one of SoundClip.
    start(source, clip, volume, SoundClip{}.length);
}

void RecordedAudio::playClip(const SoundSource& source, const SoundClip& clip, float volume) {
    start(source, clip.name, volume, clip.length);
}

void RecordedAudio::start(const SoundSource& source, std::string_view clip, float volume,
                          float length) {
    played_.push_back({std::string(clip), volume});
    int64_t until = gameTime_() + microsFromSeconds(length);
    // A source not seen before starts at 0. With an end at 4 s, a 1 s clip started at 2 s leaves
    // it at 4 s.
    int64_t& current = playingUntil_[&source];
    current = std::max(current, until);  // one-shots overlap: it plays until the last ends
}

bool RecordedAudio::isPlaying(const SoundSource& source) {
    auto it = playingUntil_.find(&source);
    return it != playingUntil_.end() && gameTime_() < it->second;
}

std::vector<RecordedAudio::Played> RecordedAudio::takePlayed() {
    std::vector<Played> out;
    out.swap(played_);
    return out;
}

void RecordedAudio::reset() {
    played_.clear();
    playingUntil_.clear();
}

}  // namespace spinville
