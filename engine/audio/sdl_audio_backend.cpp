/*
 * Plays clips on SDL_mixer channels, opening the device at the first Play and passing calls to
 * fallback_ if that fails. Play takes a decoded and possibly resampled chunk from a cache, starts
 * it on a free channel, and links a new voice id and the channel in both directions. Channels are
 * reused, so later calls go through ChannelOf to check that the voice still owns its channel.
 * Update sweeps out finished voices and the sounds of clips that are gone.
 */
#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kInitialVoices = 32;

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64; anything above 1, such as a boosted group, is capped
// at 128.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlAudioBackend::State {
    // Leaves Untried once, at the first Open, and does not change after that.
    enum class Device { Untried, Open, Unavailable } device = Device::Untried;

    struct Cached {
        // Weak, so the cache does not keep a clip alive; Sweep frees the chunk once the clip is
        // gone.
        std::weak_ptr<const AudioClip::Data> clip;
        Mix_Chunk* chunk = nullptr;
        // Mix_QuickLoad_RAW does not copy, so the chunk points into this buffer, which must live
        // as long as the chunk does.
        std::vector<Sint16> pcm;  // owned samples of a resampled chunk
    };
    // Key: clip id and pitch in hundredths.
    std::unordered_map<std::uint64_t, Cached> chunks;
    // Clips that failed to decode are neither tried nor logged again.
    std::unordered_set<std::uint64_t> failedClips;
    // The last voice started on each channel. Entries go stale when a voice ends, so read them
    // through ChannelOf.
    std::vector<VoiceId> channelVoice;
    std::unordered_map<VoiceId, int> voiceChannel;
    // Voices paused one by one, kept apart from allPaused so that lifting the global pause can
    // leave them paused.
    std::unordered_set<VoiceId> paused;
    VoiceId next = 1;
    bool allPaused = false;

    // Undoes the opening in reverse: channels stop before their samples are freed, and the device
    // closes last. Chunks are only made once the device is open, so otherwise there is nothing to
    // release.
    ~State() {
        if (device != Device::Open) return;
        Mix_HaltChannel(-1);
        for (auto& [key, c] : chunks) Mix_FreeChunk(c.chunk);
        chunks.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Gives the channel only while the voice still owns it. If voice 5 ended on channel 2 and
    // voice 9 took it over, channelVoice[2] is 9 and voice 5 gets -1. Mix_Playing is also true for
    // paused channels, so a paused voice is still found.
    int ChannelOf(VoiceId voice) const {
        auto it = voiceChannel.find(voice);
        if (it == voiceChannel.end()) return -1;
        const int ch = it->second;
        return ch < static_cast<int>(channelVoice.size()) && channelVoice[ch] == voice &&
                       Mix_Playing(ch)
                   ? ch
                   : -1;
    }

    void Sweep() {
        for (auto it = chunks.begin(); it != chunks.end();) {
            if (it->second.clip.expired()) {
                // Freed before the erase, because a resampled chunk points into the entry's pcm.
                // Freeing also halts channels playing the chunk, which is why voices are swept
                // afterwards.
                Mix_FreeChunk(it->second.chunk);
                it = chunks.erase(it);
            } else {
                ++it;
            }
        }
        std::erase_if(voiceChannel, [this](const auto& kv) {
            return kv.second >= static_cast<int>(channelVoice.size()) ||
                   channelVoice[kv.second] != kv.first || !Mix_Playing(kv.second);
        });
        // Relies on voiceChannel having just been pruned.
        std::erase_if(paused, [this](VoiceId v) { return !voiceChannel.contains(v); });
    }

    Mix_Chunk* Decode(const AudioClip& clip) {
        const auto& data = *clip.Shared();
        SDL_RWops* rw = SDL_RWFromConstMem(data.bytes.data(), static_cast<int>(data.bytes.size()));
        // The 1 makes SDL_mixer close `rw`, on failure too.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
        if (!chunk && failedClips.insert(data.id).second) {
            Log::Warning("cannot decode sound " + data.name + ": " + Mix_GetError());
        }
        return chunk;
    }

    // Linear resampling of the device-format (16-bit stereo) samples.
    static std::vector<Sint16> Resample(const Mix_Chunk& source, float pitch) {
        const auto* in = reinterpret_cast<const Sint16*>(source.abuf);
        const std::size_t frames = source.alen / (sizeof(Sint16) * kChannels);
        // At pitch 2, 44100 frames become 22050; at 0.5 they become 88200. At least one frame is
        // made, so the buffer is not empty.
        const std::size_t outFrames =
            std::max<std::size_t>(1, static_cast<std::size_t>(static_cast<double>(frames) / pitch));
        std::vector<Sint16> out(outFrames * kChannels);
        for (std::size_t i = 0; i < outFrames; ++i) {
            // Output frame 3 at pitch 1.5 reads position 4.5, halfway between frames 4 and 5. Both
            // indices stop at the last frame, and an empty source gives zeros.
            const double pos = static_cast<double>(i) * pitch;
            const std::size_t a = std::min(static_cast<std::size_t>(pos), frames ? frames - 1 : 0);
            const std::size_t b = std::min(a + 1, frames ? frames - 1 : 0);
            const double t = pos - static_cast<double>(a);
            for (int c = 0; c < kChannels; ++c) {
                const double va = frames ? in[a * kChannels + c] : 0;
                const double vb = frames ? in[b * kChannels + c] : 0;
                out[i * kChannels + c] = static_cast<Sint16>(std::lround(va + (vb - va) * t));
            }
        }
        return out;
    }

    Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch) {
        // Rounding lets close pitches share a chunk: 1.234 becomes 123, and 1.004 becomes 100, the
        // unpitched sound. The limit of 1000 also fits the key's low 16 bits, so pitch cannot
        // spill into the id.
        const int hundredths = std::clamp(static_cast<int>(std::lround(pitch * 100)), 1, 1000);
        const std::uint64_t id = clip.Shared()->id;
        const std::uint64_t key = (id << 16) | static_cast<std::uint64_t>(hundredths);
        if (auto it = chunks.find(key); it != chunks.end()) return it->second.chunk;
        if (failedClips.contains(id)) return nullptr;
        // A miss is about to grow the cache, so sounds of gone clips are dropped first.
        Sweep();
        // Every pitch is resampled from the chunk at 100, so a clip is decoded once however many
        // pitches it plays at.
        const std::uint64_t baseKey = (id << 16) | 100;
        Mix_Chunk* base = nullptr;
        if (auto it = chunks.find(baseKey); it != chunks.end()) {
            base = it->second.chunk;
        } else {
            base = Decode(clip);
            if (!base) return nullptr;
            chunks[baseKey] = Cached{clip.Shared(), base, {}};
        }
        if (hundredths == 100) return base;
        Cached pitched{clip.Shared(), nullptr, Resample(*base, hundredths / 100.0f)};
        pitched.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pitched.pcm.data()),
                                          static_cast<Uint32>(pitched.pcm.size() * sizeof(Sint16)));
        // Playing at normal pitch is preferred to silence; the result is not cached under this
        // key, so the next Play tries again.
        if (!pitched.chunk) return base;
        Mix_Chunk* chunk = pitched.chunk;
        // Moving the vector keeps its heap buffer, so the chunk's pointer into pcm stays valid.
        chunks[key] = std::move(pitched);
        return chunk;
    }
};

SdlAudioBackend::SdlAudioBackend() : state_(std::make_unique<State>()) {}

SdlAudioBackend::~SdlAudioBackend() = default;

// The outcome is remembered: without a device, later calls return false at once instead of trying
// again.
bool SdlAudioBackend::Open() {
    using Device = State::Device;
    if (state_->device != Device::Untried) return state_->device == Device::Open;
    std::string error;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
    } else {
        Mix_Init(MIX_INIT_OGG | MIX_INIT_OPUS);
        // No format changes allowed: SDL converts, so every chunk is 16-bit stereo at 44.1 kHz,
        // which resampling relies on.
        if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) != 0) {
            error = Mix_GetError();
            // Balances the init above, since the State destructor quits the subsystem only for an
            // open device.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!error.empty()) {
        state_->device = Device::Unavailable;
        Log::Info("no audio device, sounds are silent: " + error);
        return false;
    }
    state_->device = Device::Open;
    state_->channelVoice.assign(Mix_AllocateChannels(kInitialVoices), kNoVoice);
    return true;
}

void SdlAudioBackend::Update(float unscaledDeltaTime) {
    if (!Audible()) return fallback_.Update(unscaledDeltaTime);
    // Forget finished voices and the sounds of clips that are gone.
    state_->Sweep();
}

bool SdlAudioBackend::Audible() const {
    return state_->device == State::Device::Open;
}

VoiceId SdlAudioBackend::Play(const AudioClip& clip, const PlayParams& params) {
    if (!clip) return kNoVoice;
    // Open settles the device state before any id is issued, so all voice ids come from either
    // this class or fallback_, not a mix.
    if (!Open()) return fallback_.Play(clip, params);
    State& s = *state_;
    Mix_Chunk* chunk = s.ChunkFor(clip, params.pitch > 0 ? params.pitch : 1.0f);
    if (!chunk) return kNoVoice;
    // Channel -1 asks for a free one; a loop count of -1 repeats endlessly and 0 plays once.
    int ch = Mix_PlayChannel(-1, chunk, params.loop ? -1 : 0);
    if (ch < 0) {
        // Every channel busy: add more rather than cut a sound.
        const int more = static_cast<int>(s.channelVoice.size()) * 2;
        // Doubles the channels, for example from 32 to 64; the new slots start without a voice.
        s.channelVoice.resize(Mix_AllocateChannels(more), kNoVoice);
        ch = Mix_PlayChannel(-1, chunk, params.loop ? -1 : 0);
        if (ch < 0) return kNoVoice;
    }
    // A channel keeps the volume of its previous voice, so it is set for each new one.
    Mix_Volume(ch, MixVolume(params.volume));
    // A sound started during a global pause waits with the rest. It is not put in `paused`, so
    // PauseAll(false) releases it.
    if (s.allPaused) Mix_Pause(ch);
    const VoiceId voice = s.next++;
    if (ch >= static_cast<int>(s.channelVoice.size())) s.channelVoice.resize(ch + 1, kNoVoice);
    s.channelVoice[ch] = voice;
    s.voiceChannel[voice] = ch;
    return voice;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    if (!Audible()) return fallback_.Stop(voice);
    // Halts only a channel the voice still owns; otherwise a newer sound on it would be cut.
    if (const int ch = state_->ChannelOf(voice); ch >= 0) Mix_HaltChannel(ch);
    state_->voiceChannel.erase(voice);
    state_->paused.erase(voice);
}

void SdlAudioBackend::StopAll() {
    if (!Audible()) return fallback_.StopAll();
    Mix_HaltChannel(-1);
    state_->voiceChannel.clear();
    state_->paused.clear();
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (!Audible()) return fallback_.SetPaused(voice, paused);
    const int ch = state_->ChannelOf(voice);
    if (ch < 0) return;
    if (paused) {
        state_->paused.insert(voice);
        Mix_Pause(ch);
    } else {
        state_->paused.erase(voice);
        // Under a global pause only the mark is removed, and the channel resumes when that pause
        // ends.
        if (!state_->allPaused) Mix_Resume(ch);
    }
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (!Audible()) return fallback_.SetVolume(voice, volume);
    if (const int ch = state_->ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    if (!Audible()) return fallback_.IsPlaying(voice);
    // The global pause is not consulted, so voices held by it still count as playing and their
    // owners do not forget them.
    return state_->ChannelOf(voice) >= 0 && !state_->paused.contains(voice);
}

bool SdlAudioBackend::IsPaused(VoiceId voice) const {
    if (!Audible()) return fallback_.IsPaused(voice);
    return state_->ChannelOf(voice) >= 0 && state_->paused.contains(voice);
}

void SdlAudioBackend::PauseAll(bool paused) {
    if (!Audible()) return fallback_.PauseAll(paused);
    State& s = *state_;
    // Each source may forward the same application pause, so repeats are ignored.
    if (s.allPaused == paused) return;
    s.allPaused = paused;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    // This resumes every channel, including those paused one by one, which the loop then pauses
    // again.
    Mix_Resume(-1);
    // Voices paused on their own stay paused.
    for (VoiceId v : s.paused) {
        if (const int ch = s.ChannelOf(v); ch >= 0) Mix_Pause(ch);
    }
}

}  // namespace engine
