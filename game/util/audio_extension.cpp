/*
 * Plays one-shot clips on the caller's source or on one default source shared by the whole
 * program, held as a Ref and not owned.
 */
#include "game/util/audio_extension.h"

#include "game/util/engine_extension.h"

namespace game {

namespace {
// A function-local static is built on the first call, so callers do not depend on static
// initialisation order.
engine::Ref<engine::AudioSource>& Default() {
    static engine::Ref<engine::AudioSource> source;
    return source;
}
}  // namespace

engine::AudioSource* AudioExtension::DefaultSource() {
    return EngineExtension::NullCast(Default());
}

void AudioExtension::SetDefaultSource(engine::AudioSource* source) {
    Default() = source;
}

void AudioExtension::Play(const std::shared_ptr<engine::AudioClip>& clip, float volume,
                          engine::AudioSource* source) {
    engine::AudioSource* target = source ? source : DefaultSource();
    if (!target || !clip) return;
    target->PlayOneShot(clip, volume);
}

}  // namespace game
