#pragma once
// A sound asset: the encoded bytes of a WAV or Ogg (Vorbis or Opus) file plus what its headers
// say (channels, rate, length). Decoding is the backend's job, done once when first played, so
// clips load and report their length with no audio device. Copies share the same data.
// Loading throws AssetError naming the file.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_error.h"

namespace engine {

enum class AudioFormat { Wav, OggVorbis, OggOpus };

class AudioClip {
  public:
    struct Data {
        std::string name;
        std::vector<std::uint8_t> bytes;
        AudioFormat format = AudioFormat::Wav;
        int channels = 0;
        int frequency = 0;
        std::uint64_t samples = 0;  // frames per channel
        std::uint64_t id = 0;       // unique per loaded clip
    };

    AudioClip() = default;
    // Named after the file without its extension.
    static AudioClip Load(const std::filesystem::path& path);
    // `name` names the clip in errors and in the clip's Name(); usually the file name.
    static AudioClip FromMemory(std::vector<std::uint8_t> bytes, std::string name);
    // A 16-bit PCM clip from interleaved samples (generated sounds, tests).
    static AudioClip FromPcm16(std::span<const std::int16_t> interleaved, int channels,
                               int frequency, std::string name);
    // The WAV file bytes for such samples.
    static std::vector<std::uint8_t> EncodeWav16(std::span<const std::int16_t> interleaved,
                                                 int channels, int frequency);

    bool Empty() const { return !data_; }
    explicit operator bool() const { return data_ != nullptr; }
    const std::string& Name() const;
    AudioFormat Format() const { return data_->format; }
    int Channels() const { return data_ ? data_->channels : 0; }
    int Frequency() const { return data_ ? data_->frequency : 0; }
    std::uint64_t Samples() const { return data_ ? data_->samples : 0; }
    // Seconds.
    float Length() const;

    const std::shared_ptr<const Data>& Shared() const { return data_; }
    bool operator==(const AudioClip& o) const { return data_ == o.data_; }

  private:
    std::shared_ptr<const Data> data_;
};

}  // namespace engine
