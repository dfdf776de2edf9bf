/*
 * Covers how a clip is recognised and measured from its bytes. The tests build their WAV and Ogg
 * data in memory, hand it to AudioClip from a file or directly, and compare format, channels, rate
 * and length with the numbers they put in. Temporary files are used only where loading by path
 * matters. Input that cannot be read must end in an AssetError.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// The samples are interleaved, so a stereo tone holds two per frame. The wave runs along that
// shared index, which gives the two channels different values.
std::vector<std::int16_t> Tone(int frames, int channels) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.05));
    }
    return samples;
}

// Only builds a path and creates nothing, which the missing file case relies on. The process id
// keeps test runs going on at the same time out of each other's files.
std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("quorrel_audio_" + std::to_string(::getpid()) + "_" + name);
}

TEST(AudioClip, LoadsAGeneratedWavFile) {
    const auto path = TempFile("tap.wav");
    {
        const auto bytes = AudioClip::EncodeWav16(Tone(22050, 2), 2, 44100);
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before Load reads them.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    const AudioClip clip = AudioClip::Load(path);
    std::filesystem::remove(path);
    // The name is the file name without its folder and extension.
    EXPECT_EQ(clip.Name(), "quorrel_audio_" + std::to_string(::getpid()) + "_tap");
    EXPECT_EQ(clip.Format(), AudioFormat::Wav);
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_EQ(clip.Frequency(), 44100);
    // Samples counts frames, not single values: the 44100 values of this stereo tone are 22050
    // samples, and 22050 / 44100 gives half a second.
    EXPECT_EQ(clip.Samples(), 22050u);
    EXPECT_FLOAT_EQ(clip.Length(), 0.5f);

    const AudioClip copy = clip;
    EXPECT_EQ(copy, clip) << "copies share the data";
    EXPECT_FALSE(AudioClip::FromPcm16(Tone(10, 1), 1, 8000, "x") == clip);
    EXPECT_FLOAT_EQ(AudioClip::FromPcm16(Tone(12000, 1), 1, 8000, "mono").Length(), 1.5f);
}

// A minimal Ogg page: header fields then one packet in one segment.
void AppendPage(std::vector<std::uint8_t>& out, std::uint8_t type, std::uint64_t granule,
                const std::vector<std::uint8_t>& packet) {
    const char magic[] = "OggS";
    // Stops after four characters to leave out the literal's closing zero.
    out.insert(out.end(), magic, magic + 4);
    out.push_back(0);
    out.push_back(type);
    // Ogg stores the position with its lowest byte first.
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(granule >> (8 * i)));
    for (int i = 0; i < 12; ++i) out.push_back(0);  // serial, sequence, checksum
    out.push_back(packet.empty() ? 0 : 1);
    // One size byte describes the whole packet, so packets must stay under 255 bytes; in Ogg, 255
    // means the packet goes on in the next segment.
    if (!packet.empty()) out.push_back(static_cast<std::uint8_t>(packet.size()));
    out.insert(out.end(), packet.begin(), packet.end());
}

// The last page ends at 66150, and 66150 / 22050 is 3 seconds. The page before it would give 0.5,
// so a reader that stops too early is noticed.
TEST(AudioClip, OggLengthComesFromTheLastGranulePosition) {
    std::vector<std::uint8_t> vorbisId = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
    for (std::uint32_t rate = 22050, i = 0; i < 4; ++i)
        vorbisId.push_back((rate >> (8 * i)) & 0xFF);
    vorbisId.resize(30, 0);
    std::vector<std::uint8_t> vorbis;
    AppendPage(vorbis, 2, 0, vorbisId);
    AppendPage(vorbis, 0, 11025, std::vector<std::uint8_t>(40, 7));
    AppendPage(vorbis, 4, 66150, std::vector<std::uint8_t>(40, 7));
    const AudioClip v = AudioClip::FromMemory(vorbis, "music.ogg");
    EXPECT_EQ(v.Format(), AudioFormat::OggVorbis);
    EXPECT_EQ(v.Channels(), 2);
    EXPECT_EQ(v.Frequency(), 22050);
    EXPECT_FLOAT_EQ(v.Length(), 3.0f);

    // Opus counts 48 kHz samples and skips its pre-roll.
    std::vector<std::uint8_t> opusHead = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 1, 0x38, 0x01};
    // The padding leaves the header's own sample rate at zero, so a length worked out from that
    // field could not come out right.
    opusHead.resize(19, 0);
    std::vector<std::uint8_t> opus;
    AppendPage(opus, 2, 0, opusHead);
    // The header bytes 0x38, 0x01 are 0x0138 = 312 with the low byte first. Adding the same 312
    // here leaves 48000 samples, one second; a reader that forgets to subtract it gets a little
    // more.
    AppendPage(opus, 4, 48000 + 312, std::vector<std::uint8_t>(20, 1));
    const AudioClip o = AudioClip::FromMemory(opus, "voice.opus");
    EXPECT_EQ(o.Format(), AudioFormat::OggOpus);
    EXPECT_EQ(o.Channels(), 1);
    EXPECT_FLOAT_EQ(o.Length(), 1.0f);
}

TEST(AudioClip, BadInputIsAnErrorNamingTheFile) {
    const auto garbage = TempFile("garbage.wav");
    std::ofstream(garbage) << "definitely not RIFF";
    const std::vector<std::pair<std::filesystem::path, std::string>> files = {
        {TempFile("missing.wav"), "not found"}, {garbage, "unsupported"}};
    for (const auto& [path, reason] : files) {
        try {
            AudioClip::Load(path);
            ADD_FAILURE() << path;
        } catch (const AssetError& e) {
            // Path and reason are separate fields, so a caller can name the file without picking
            // the message apart.
            EXPECT_EQ(e.Path(), path.string());
            EXPECT_NE(e.Reason().find(reason), std::string::npos) << e.Reason();
        }
    }
    std::filesystem::remove(garbage);
    std::vector<std::uint8_t> headerOnly = AudioClip::EncodeWav16(Tone(4, 1), 1, 8000);
    // The RIFF header takes 12 bytes and the format chunk 24, so the cut falls just before the
    // data chunk and leaves a well-formed header with no sound.
    headerOnly.resize(36);  // the data chunk is cut away
    EXPECT_THROW(AudioClip::FromMemory(headerOnly, "cut.wav"), AssetError);
    EXPECT_THROW(AudioClip::FromMemory({}, "empty.wav"), AssetError);
}

}  // namespace
}  // namespace engine
