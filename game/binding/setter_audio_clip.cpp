/*
 * Plays the clip at the given index once, letting each clip start at most once per frame. The
 * record of start frames is shared by all setters, so two of them choosing the same clip in one
 * frame produce one sound.
 */
#include "game/binding/setter_audio_clip.h"

#include "engine/core/time.h"

namespace game {
namespace {

// Clip identity (unique per loaded clip, never reused) to the frame it last started in.
std::unordered_map<std::uint64_t, std::int64_t>& PlayedFrames() {
    static std::unordered_map<std::uint64_t, std::int64_t> map = [] {
        std::unordered_map<std::uint64_t, std::int64_t> m;
        m.reserve(32);
        return m;
    }();
    return map;
}

}  // namespace

void SetterAudioClip::Reflect(engine::Reflector& r) {
    SetterBase::Reflect(r);
    r.Field("audioSource", audioSource_);
    r.Field("audioClips", audioClips_);
    r.Field("volumes", volumes_);
}

bool SetterAudioClip::TryStart(const engine::AudioClip& clip) {
    if (!clip.Shared()) return false;
    const std::int64_t frame = engine::Time::FrameCount();
    // An existing entry is left as it was, so its old frame can be compared: a clip started in
    // frame 100 is refused again in 100 and allowed in 101.
    auto [it, inserted] = PlayedFrames().try_emplace(clip.Shared()->id, frame);
    if (inserted) return true;
    if (it->second == frame) return false;
    it->second = frame;
    return true;
}

void SetterAudioClip::ResetForTests() {
    PlayedFrames().clear();
}

void SetterAudioClip::Set_(int index, int option, bool) {
    engine::AudioSource* source = audioSource_.Get();
    // Negative indexes must go before the cast below, which would turn -1 into a huge number.
    if (option != 0 || !source || index < 0) return;
    const auto i = static_cast<std::size_t>(index);
    if (i >= audioClips_.size()) return;
    const std::shared_ptr<engine::AudioClip>& clip = audioClips_[i];
    if (!clip || clip->Empty()) return;
    // Comes last because it records the start: done earlier, a call that then plays nothing would
    // silence the clip for other setters in that frame.
    if (!TryStart(*clip)) return;
    // The volume list may be shorter than the clip list; clips past its end play at 1.
    source->PlayOneShot(clip, i < volumes_.size() ? volumes_[i] : 1.0f);
}

}  // namespace game
