/*
 * Turns the bytes of a sound file into a clip by reading its headers, without decoding any audio.
 * Loading from disk, from memory and from raw samples all end in one parser, which picks the WAV
 * or Ogg reader by the first four bytes. That reader fills in channels, rate and length, or
 * throws. The id and the final name are set only after it succeeds, so a clip is never handed out
 * half parsed.
 */
#include "engine/audio/audio_clip.h"

#include <cstring>

#include "engine/core/asset_file.h"

namespace engine {
namespace {

// Starts at 1, so the default id 0 in Data never belongs to a parsed clip.
std::uint64_t g_nextClipId = 1;

// These helpers build little-endian numbers byte by byte, so they work at any alignment. The
// caller checks that the bytes exist.
std::uint32_t U16(const std::uint8_t* p) {
    return p[0] | (p[1] << 8);
}
std::uint32_t U32(const std::uint8_t* p) {
    // The top byte is widened to unsigned first, because shifting a large one as an int would
    // reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t U64(const std::uint8_t* p) {
    return U32(p) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
}

// Walks the chunks after the 12-byte RIFF header until it meets "data". The format chunk must come
// before that, since the length is computed from its block size.
void ParseWav(AudioClip::Data& d) {
    const auto& b = d.bytes;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        throw AssetError(d.name, "not a WAV file");
    }
    // factSamples stays 0 when there is no usable fact chunk, which selects the computed length
    // below.
    std::uint32_t blockAlign = 0, formatTag = 0, factSamples = 0;
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const std::uint8_t* chunk = b.data() + pos;
        const std::uint32_t size = U32(chunk + 4);
        const std::size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && body + 16 <= b.size()) {
            formatTag = U16(b.data() + body);
            d.channels = static_cast<int>(U16(b.data() + body + 2));
            d.frequency = static_cast<int>(U32(b.data() + body + 4));
            blockAlign = U16(b.data() + body + 12);
            haveFormat = true;
        } else if (std::memcmp(chunk, "fact", 4) == 0 && size >= 4 && body + 4 <= b.size()) {
            factSamples = U32(b.data() + body);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat || d.channels <= 0 || d.frequency <= 0 || blockAlign == 0) {
                throw AssetError(d.name, "WAV data before a valid format chunk");
            }
            // A truncated last chunk still plays what is there.
            const std::uint64_t available = std::min<std::uint64_t>(size, b.size() - body);
            // For these tags a block is one sample for every channel, so 1000 bytes in blocks of 4
            // give 250 samples. In other formats a block may hold many samples, so the fact
            // chunk's count is preferred when there is one.
            const bool pcmLike = formatTag == 1 || formatTag == 3 || formatTag == 0xFFFE;
            d.samples = pcmLike || factSamples == 0 ? available / blockAlign : factSamples;
            return;
        }
        // Chunks are padded to an even size. A 5-byte chunk whose body starts at 20 is followed by
        // the next chunk at 26, not 25.
        pos = body + size + (size & 1);
    }
    throw AssetError(d.name, "WAV file without data");
}

// Takes the format from the first packet and the length from the last page that carries a
// position. If no later page has one, samples stays 0 and the clip reports a length of 0.
void ParseOgg(AudioClip::Data& d) {
    const auto& b = d.bytes;
    // First page: the codec's identification header.
    if (b.size() < 28) throw AssetError(d.name, "truncated Ogg file");
    // The page header is 27 bytes, followed by a table with one byte per segment, so the packet
    // starts after both. The size check above makes b[26] readable and keeps b.size() - 14 from
    // wrapping below.
    const std::size_t segments = b[26];
    const std::size_t packet = 27 + segments;
    std::uint64_t preSkip = 0;
    if (packet + 16 <= b.size() && b[packet] == 1 &&
        std::memcmp(b.data() + packet + 1, "vorbis", 6) == 0) {
        d.format = AudioFormat::OggVorbis;
        d.channels = b[packet + 11];
        d.frequency = static_cast<int>(U32(b.data() + packet + 12));
    } else if (packet + 19 <= b.size() && std::memcmp(b.data() + packet, "OpusHead", 8) == 0) {
        d.format = AudioFormat::OggOpus;
        d.channels = b[packet + 9];
        preSkip = U16(b.data() + packet + 10);
        d.frequency = 48000;  // Opus positions always count 48 kHz samples
    } else {
        throw AssetError(d.name, "Ogg stream is neither Vorbis nor Opus");
    }
    if (d.channels <= 0 || d.frequency <= 0) throw AssetError(d.name, "invalid Ogg audio header");
    // The last page's granule position is the stream's length in samples.
    for (std::size_t i = b.size() - 14; i > 0; --i) {
        if (b[i] == 'O' && std::memcmp(b.data() + i, "OggS", 4) == 0) {
            const std::uint64_t granule = U64(b.data() + i + 6);
            // All bits set means that no packet ends on this page, so the search goes on to an
            // earlier one.
            if (granule != ~0ULL) {
                // Opus counts the samples to be dropped at the start, so they are taken off:
                // position 48312 with a pre-skip of 312 is 48000 samples, or one second.
                d.samples = granule > preSkip ? granule - preSkip : 0;
                return;
            }
        }
    }
}

}  // namespace

namespace {

// `source` names the bytes in errors; the clip is called `name`.
std::shared_ptr<AudioClip::Data> Parse(std::vector<std::uint8_t> bytes, const std::string& source,
                                       std::string name) {
    auto d = std::make_shared<AudioClip::Data>();
    // The name holds the source while parsing, so that errors point to it; the clip's own name
    // replaces it at the end.
    d->name = source;
    d->bytes = std::move(bytes);
    if (d->bytes.empty()) throw AssetError(d->name, "no audio data (empty file)");
    if (d->bytes.size() >= 4 && std::memcmp(d->bytes.data(), "RIFF", 4) == 0) {
        d->format = AudioFormat::Wav;
        ParseWav(*d);
    } else if (d->bytes.size() >= 4 && std::memcmp(d->bytes.data(), "OggS", 4) == 0) {
        ParseOgg(*d);
    } else {
        throw AssetError(d->name, "unsupported audio format (WAV and Ogg are supported)");
    }
    d->id = g_nextClipId++;
    d->name = std::move(name);
    return d;
}

}  // namespace

AudioClip AudioClip::FromMemory(std::vector<std::uint8_t> bytes, std::string name) {
    AudioClip clip;
    // Copied before `name` is moved from, as Parse needs both.
    const std::string source = name;
    clip.data_ = Parse(std::move(bytes), source, std::move(name));
    return clip;
}

AudioClip AudioClip::Load(const std::filesystem::path& path) {
    // Clips are called by their file name without extension.
    AudioClip clip;
    // Errors show the full path, while the clip is called only by its stem.
    clip.data_ = Parse(ReadAssetFile(path), path.string(), path.stem().string());
    return clip;
}

// `samples` counts single values over all channels, not frames. The header takes 44 bytes: 12 for
// RIFF, 24 for the format chunk and 8 for the data chunk's header.
std::vector<std::uint8_t> AudioClip::EncodeWav16(std::span<const std::int16_t> samples,
                                                 int channels, int frequency) {
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out(44 + static_cast<std::size_t>(dataSize));
    std::size_t at = 0;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at++] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(t[i]);
    };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36.
    put(36 + dataSize, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(frequency), 4);
    // Bytes per second: 44100 Hz in stereo gives 176400.
    put(static_cast<std::uint32_t>(frequency * channels * 2), 4);
    put(static_cast<std::uint32_t>(channels * 2), 2);
    put(16, 2);
    tag("data");
    put(dataSize, 4);
    for (std::int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
    return out;
}

// Goes through the same parser as a file, so zero channels or a zero frequency throws AssetError.
AudioClip AudioClip::FromPcm16(std::span<const std::int16_t> interleaved, int channels,
                               int frequency, std::string name) {
    return FromMemory(EncodeWav16(interleaved, channels, frequency), std::move(name));
}

const std::string& AudioClip::Name() const {
    // Static, so that the returned reference stays valid for a clip without data.
    static const std::string empty;
    return data_ ? data_->name : empty;
}

float AudioClip::Length() const {
    if (!data_ || data_->frequency <= 0) return 0;
    // Divides as double so that large sample counts keep their precision: 24000 samples at 48000
    // Hz give 0.5.
    return static_cast<float>(static_cast<double>(data_->samples) / data_->frequency);
}

}  // namespace engine
