/*
 * Keeps a local ranking sorted by V0, highest first, and cut to max_ records, and converts between
 * times and scores. Load fixes the folder, name, size and encryption that Save reuses, so it has
 * to come first. Between the two, Insert and Set change records in memory and call Normalize to
 * restore order and size. The scores count what is left of a limit, so a faster time gives a
 * higher score and sorts nearer the top.
 */
#include "game/records/ranking_local_script.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "game/persistence/atomic_file.h"
#include "game/persistence/encrypt.h"
#include "game/persistence/truncate.h"

namespace game {

namespace {

constexpr const char* kClassName = "game::RankingLocalScript";

std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// "00" formatting of a signed component: at least two digits, a minus sign before them.
void AppendTwoDigits(std::string& text, std::int64_t value) {
    if (value < 0) {
        text += '-';
        value = -value;
    }
    if (value < 10) text += '0';
    text += std::to_string(value);
}

}  // namespace

// --- the list -------------------------------------------------------------------------------

std::filesystem::path RankingLocalScript::FilePath(const std::filesystem::path& dirPath,
                                                   std::string_view fileName, bool encrypt) {
    // An encrypted file is stored under the hash of its name; the plain name also serves as the
    // password, so both depend on it.
    return dirPath / (encrypt ? HashText(fileName) : std::string(fileName));
}

// Returns true on failure, not on success. A missing, unreadable or undecryptable file leaves an
// empty list, and damage inside the file keeps the records that could be read.
bool RankingLocalScript::Load(std::filesystem::path dirPath, std::string fileName, int max,
                              bool encrypt) {
    dirPath_ = std::move(dirPath);
    fileName_ = std::move(fileName);
    // A negative size would turn into a huge one in the casts to size_t, so it becomes 0.
    max_ = std::max(max, 0);
    isEncrypt_ = encrypt;
    // Everything from an earlier load is reset before the first early return, so a failed load
    // cannot show the previous file's records.
    latestInsertedData_ = RankingData{};
    latestInsertedRank_ = -1;
    loadState_ = LoadState::Unload;
    Clear();

    const std::filesystem::path path = FilePath();
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) {
        // Failed differs from Unload in that Save still writes, which lets a first run create its
        // file.
        loadState_ = LoadState::Failed;
        const std::string shown =
            isEncrypt_ ? path.filename().string() + "(" + fileName_ + ")" : fileName_;
        engine::Log::Info(std::string(kClassName) + ".Load:" + shown + " not found.");
        return true;
    }

    std::string error;
    auto content = AtomicFile::Read(path, error);
    if (!content) {
        loadState_ = LoadState::Failed;
        engine::Log::Info(std::string(kClassName) + ".Load failed: IOError: " + error);
        return true;
    }
    if (isEncrypt_) {
        content = Decrypt(*content, fileName_);  // logs its own failure
        if (!content) {
            loadState_ = LoadState::Failed;
            return true;
        }
    }

    std::string tickError;
    data_ = ParseText(AsText(*content), nullptr, &tickError);
    // Taken before Normalize, since a size of 0 would empty the list and make a file with records
    // look empty.
    const bool any = !data_.empty();
    Normalize();
    if (!tickError.empty()) {
        // Damage inside the file: the records around it are kept, and the state tells.
        engine::Log::Info(std::string(kClassName) + ".Load failed: ArgumentOutOfRangeError: " +
                          tickError + " in " + path.string());
        loadState_ = LoadState::Failed;
    } else {
        // A file without one valid record counts as failed, while malformed lines beside valid
        // ones do not.
        loadState_ = any ? LoadState::Loaded : LoadState::Failed;
    }
    return IsLoadFailed();
}

void RankingLocalScript::Save() {
    // Before the first Load there is no folder or name to write to.
    if (loadState_ == LoadState::Unload) return;
    Normalize();
    const std::string text = ToText(data_);
    std::optional<Bytes> bytes = Bytes(text.begin(), text.end());
    if (isEncrypt_) {
        bytes = Encrypt(*bytes, fileName_);  // logs its own failure
        // Leaving here keeps the file on disk as it was.
        if (!bytes) return;
    }
    std::string error;
    if (!AtomicFile::Write(FilePath(), *bytes, error))
        engine::Log::Info(std::string(kClassName) + ".Save failed: IOError: " + error);
}

// Returns the new record's zero-based rank, or -1 if it did not make the list. With room for three
// and scores 50, 40, 30, inserting 40 gives rank 2, behind the older 40, and drops the 30;
// inserting 20 gives -1.
int RankingLocalScript::Insert(std::int32_t v0, std::int32_t v1, std::int32_t v2, std::int32_t v3,
                               bool timestamp, bool autosave) {
    const engine::DateTime stamp =
        timestamp ? engine::Clock::UtcNow() : engine::DateTime(0, engine::DateTimeKind::Utc);
    auto record = std::make_unique<RankingDataInternal>(v0, v1, v2, v3, stamp);
    // Sorting moves the owning pointers but not the records, so the address identifies this one
    // even among equal scores. It is only compared, as Normalize may have destroyed the record.
    const RankingDataInternal* inserted = record.get();
    latestInsertedData_ = record->ToData();
    data_.push_back(std::move(record));
    Normalize();
    latestInsertedRank_ = -1;
    for (std::size_t i = 0; i < data_.size(); ++i)
        if (data_[i].get() == inserted) latestInsertedRank_ = static_cast<int>(i);
    // A record that fell off leaves the list as it was, so there is nothing to save.
    if (latestInsertedRank_ == -1 || !autosave) return latestInsertedRank_;
    Save();
    return latestInsertedRank_;
}

RankingData RankingLocalScript::Get(int i) const {
    // Any index outside the list yields the all-zero record that stands for "no record".
    if (i < 0 || i >= Count()) return RankingData{};
    return data_[static_cast<std::size_t>(i)]->ToData();
}

void RankingLocalScript::Set(int i, std::int32_t v0, std::int32_t v1, std::int32_t v2,
                             std::int32_t v3) {
    // The time stamp is kept. Normalize may then move the record, so the same index can name
    // another one afterwards.
    if (i >= 0 && i < Count()) data_[static_cast<std::size_t>(i)]->Set(v0, v1, v2, v3, false);
    Normalize();
}

void RankingLocalScript::Clear() {
    data_.clear();
    // The list holds a handful of records; a huge `max` must not reserve memory for them.
    data_.reserve(static_cast<std::size_t>(std::min(max_, 64)));
}

void RankingLocalScript::ClearAllData() {
    // Clear alone touches only memory; the Save after it writes an empty file, which the next Load
    // reports as failed.
    Clear();
    Save();
}

void RankingLocalScript::Normalize() {
    // Compared directly rather than by subtraction, which overflows for far-apart values.
    std::stable_sort(data_.begin(), data_.end(),
                     [](const auto& a, const auto& b) { return a->V0() > b->V0(); });
    // After the sort the surplus at the end holds the lowest scores, and shrinking destroys those
    // records.
    if (data_.size() > static_cast<std::size_t>(max_)) data_.resize(static_cast<std::size_t>(max_));
}

std::string RankingLocalScript::ToText(
    const std::vector<std::unique_ptr<RankingDataInternal>>& records) {
    std::string text;
    for (const auto& record : records) {
        text += record->ToString();
        text += '\n';
    }
    return text;
}

std::vector<std::unique_ptr<RankingDataInternal>> RankingLocalScript::ParseText(
    std::string_view text, int* skipped, std::string* tickError) {
    std::vector<std::unique_ptr<RankingDataInternal>> records;
    int rejected = 0;
    int lineNumber = 0;
    // Reaching start == size is allowed so that the piece after a final line feed gets looked at;
    // without a final line feed, start passes the size and the loop ends.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;
        // The empty piece after the final line feed is no line of the file.
        if (line.empty() && end == text.size()) break;
        auto record = std::make_unique<RankingDataInternal>(0, 0, 0, 0, engine::DateTime());
        switch (record->Set(line)) {
            // An empty line in the middle reaches Set and is rejected as malformed, but it still
            // counts towards the line number.
            case RankingDataInternal::LineResult::Accepted:
                records.push_back(std::move(record));
                break;
            case RankingDataInternal::LineResult::TickOutOfRange:
                // Only the first such line is reported; later ones just add to the rejected count.
                if (tickError && tickError->empty())
                    *tickError = "the tick count on line " + std::to_string(lineNumber) +
                                 " is past the last representable instant";
                ++rejected;
                break;
            case RankingDataInternal::LineResult::Malformed:
                ++rejected;
                break;
        }
    }
    if (skipped) *skipped = rejected;
    return records;
}

// --- conversions ----------------------------------------------------------------------------

std::int32_t RankingLocalScript::TimeToScore(float timeSec, float limit) {
    // A NaN time is no time within the limit either.
    if (timeSec > limit || std::isnan(timeSec)) return 0;
    // Both sides are cut to whole hundredths before subtracting. With a limit of 3600, 83.5 s
    // gives 360000 - 8350 = 351650.
    const float limitHundredths = limit * 100.0f;
    const float timeHundredths = timeSec * 100.0f;
    // The subtraction is done in 64 bits and then clamped, so extreme inputs do not wrap around.
    return Saturate(static_cast<std::int64_t>(TruncateToInt32(limitHundredths)) -
                    TruncateToInt32(timeHundredths));
}

float RankingLocalScript::ScoreToTime(std::int32_t score, float limit) {
    // Reverses TimeToScore: with the same limit, 351650 leaves 8350 hundredths, or 83.5 s.
    const float hundredths = limit * 100.0f - static_cast<float>(score);
    return hundredths * 0.01f;
}

std::string RankingLocalScript::TimeToString(float time) {
    if (std::isnan(time) || time >= DefaultLimit) return CapText;
    double milliseconds = std::round(static_cast<double>(time) * 1000.0);
    // Keeps negative infinity and huge negative times within the 64-bit range, where the cast
    // below is defined. The upper end was already cut off by the limit test.
    milliseconds = std::max(milliseconds, -9.0e18);
    const auto ms = static_cast<std::int64_t>(milliseconds);
    // Just under the limit rounds up to a whole hour, whose minute component would read 00.
    if (ms >= 3'600'000) return CapText;
    std::string text;
    // 83.5 s is 83500 ms: 1 minute, 23 seconds and 500 / 10 = 50 hundredths, shown as 01'23"50.
    AppendTwoDigits(text, ms / 60'000 % 60);
    text += '\'';
    AppendTwoDigits(text, ms / 1000 % 60);
    text += '"';
    AppendTwoDigits(text, ms % 1000 / 10);
    return text;
}

std::string RankingLocalScript::ScoreToString(std::int32_t score) {
    // Subtracting in 64 bits avoids overflow for very negative scores. Here the limit is fixed at
    // 360000 hundredths, one hour, so 351650 reads 01'23"50.
    const auto hundredths = static_cast<float>(std::int64_t{360000} - score);
    return TimeToString(hundredths * 0.01f);
}

float RankingLocalScript::ScoreOldToTime(std::int32_t scoreOld, std::int32_t limitFrame) {
    const auto frames = static_cast<float>(static_cast<std::int64_t>(limitFrame) - scoreOld);
    // Adds half a hundredth of a second because TimeToString drops the thousandths; the shown time
    // is thus rounded to the nearest hundredth.
    return frames * FrameTime + 0.005f;
}

std::string RankingLocalScript::ScoreOldToString(std::int32_t scoreOld, std::int32_t limitFrame) {
    return TimeToString(ScoreOldToTime(scoreOld, limitFrame));
}

std::int32_t RankingLocalScript::TimeToFrame(float time) {
    // A partly elapsed frame is dropped, not rounded up.
    return TruncateToInt32(time / FrameTime);
}

std::int32_t RankingLocalScript::FrameToScoreOld(std::int32_t frame, std::int32_t limitFrame) {
    // Frames outside 0 to limitFrame score 0, as does limitFrame itself, so 0 does not tell them
    // apart. Within the range the subtraction cannot overflow: 30 of 100 gives 70.
    if (frame > limitFrame || frame < 0) return 0;
    return limitFrame - frame;
}

std::int32_t RankingLocalScript::TimeToScoreOld(float time, std::int32_t limitFrame) {
    return FrameToScoreOld(TimeToFrame(time), limitFrame);
}

Bytes RankingLocalScript::HashBinary(std::string_view key) {
    return game::Encrypt::GetHashBytes(key);
}

std::string RankingLocalScript::HashText(std::string_view key) {
    return game::Encrypt::ToHex(game::Encrypt::GetHashBytes(key));
}

std::optional<Bytes> RankingLocalScript::Encrypt(ByteView bytes, std::string_view password) {
    // The namespace must be spelled out, since inside this class plain Encrypt names the member
    // function.
    return game::Encrypt::Transform(bytes, password, game::Encrypt::CipherMode::Encrypting,
                                    std::string(kClassName) + ".Encrypt");
}

std::optional<Bytes> RankingLocalScript::Decrypt(ByteView bytes, std::string_view password) {
    return game::Encrypt::Transform(bytes, password, game::Encrypt::CipherMode::Decrypting,
                                    std::string(kClassName) + ".Decrypt");
}

}  // namespace game
