#pragma once
// The best results of one stage kept on the device: a short list of records, best (highest
// V0) first, held in memory and stored in one small file; plus the conversions between a clear
// time, the integer score and the time text that every screen shows.
//
// File: in `dir_path`, named HashText(file_name) (32 upper-case hexadecimal digits) in the
// encrypted variant, `file_name` itself in the plain one. The content is UTF-8 text, one record
// per line ended by a line feed, best first: V0 TAB V1 TAB V2 TAB V3 TAB ticks (100 ns since
// 0001-01-01 UTC), decimal. The encrypted variant is that text as one AES-128-CBC message with
// `file_name` as the password (see Encrypt; an empty list is one block of padding). Writes are
// atomic.
//
// Failures never leave this class: a missing, unreadable or undecryptable file ends the load
// as Failed with a log line; malformed lines are skipped silently; write errors are logged.
// Sorting is stable, so a new record that ties with stored ones goes after them (and is the
// one cut at `max`).

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/persistence/bytes.h"
#include "game/records/ranking_data.h"
#include "game/records/ranking_data_internal.h"

namespace game {

class RankingLocalScript {
  public:
    enum class LoadState { Unload = 0, Loaded = 1, Failed = 2 };

    static constexpr float DefaultLimit = 3600.0f;
    static constexpr const char* CapText = "59'59\"99";
    // The single-precision value nearest to 1/60, as the frame-based scores use it.
    static constexpr float FrameTime = 1.0f / 60.0f;

    RankingLocalScript() = default;
    RankingLocalScript(const RankingLocalScript&) = delete;
    RankingLocalScript& operator=(const RankingLocalScript&) = delete;

    // Stores the settings, resets the latest insertion, empties the list and reads the file.
    // True when the load ended as Failed.
    bool Load(std::filesystem::path dirPath, std::string fileName, int max, bool encrypt);
    // Writes the list (sorted and trimmed) over the file; nothing before the first Load.
    void Save();
    // Adds a record stamped now (UTC) or with the zero instant; returns its 0-based rank, or
    // -1 when it did not make the list. With `autosave`, a record that made it is saved.
    int Insert(std::int32_t v0, std::int32_t v1, std::int32_t v2, std::int32_t v3, bool timestamp,
               bool autosave);
    // A copy of the record at `i`; the all-zero record outside the list.
    RankingData Get(int i) const;
    int Count() const { return static_cast<int>(data_.size()); }
    // Overwrites the values of the record at `i` if there is one (its time stamp stays), then
    // sorts and trims in any case.
    void Set(int i, std::int32_t v0, std::int32_t v1, std::int32_t v2, std::int32_t v3);
    // Empties the list; nothing is written.
    void Clear();
    void ClearAllData();

    int LatestInsertedRank() const { return latestInsertedRank_; }
    void SetLatestInsertedRank(int rank) { latestInsertedRank_ = rank; }
    const RankingData& LatestInsertedData() const { return latestInsertedData_; }
    void SetLatestInsertedData(const RankingData& data) { latestInsertedData_ = data; }
    bool IsEncrypt() const { return isEncrypt_; }
    void SetIsEncrypt(bool encrypt) { isEncrypt_ = encrypt; }
    bool IsLoadFailed() const { return loadState_ == LoadState::Failed; }
    LoadState GetLoadState() const { return loadState_; }
    int Max() const { return max_; }
    const std::filesystem::path& DirPath() const { return dirPath_; }
    const std::string& FileName() const { return fileName_; }
    const std::vector<std::unique_ptr<RankingDataInternal>>& Data() const { return data_; }
    // Where the file of the current settings lives.
    std::filesystem::path FilePath() const { return FilePath(dirPath_, fileName_, isEncrypt_); }
    static std::filesystem::path FilePath(const std::filesystem::path& dirPath,
                                          std::string_view fileName, bool encrypt);

    // Enumerates copies of the records, best first.
    class Iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = RankingData;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = RankingData;
        Iterator() = default;
        RankingData operator*() const { return (*it_)->ToData(); }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++it_;
            return old;
        }
        bool operator==(const Iterator& other) const { return it_ == other.it_; }

      private:
        friend class RankingLocalScript;
        using Base = std::vector<std::unique_ptr<RankingDataInternal>>::const_iterator;
        explicit Iterator(Base it) : it_(it) {}
        Base it_{};
    };
    Iterator begin() const { return Iterator(data_.begin()); }
    Iterator end() const { return Iterator(data_.end()); }

    // --- conversions (32-bit floating point; float to integer truncates toward zero, with NaN
    // as 0 and values beyond the int range saturating) ---

    // 0 when `timeSec` > `limit` (or NaN); else trunc(limit × 100) − trunc(timeSec × 100).
    static std::int32_t TimeToScore(float timeSec, float limit);
    // (limit × 100 − score) × 0.01.
    static float ScoreToTime(std::int32_t score, float limit);
    // mm'ss"hh; the cap text from 3600 seconds on (and for NaN).
    static std::string TimeToString(float time);
    // TimeToString of the time of `score` under the 3600-second limit.
    static std::string ScoreToString(std::int32_t score);
    // The older frame-based unit (60 frames per second, `limitFrame` the frame budget).
    static float ScoreOldToTime(std::int32_t scoreOld, std::int32_t limitFrame);
    static std::string ScoreOldToString(std::int32_t scoreOld, std::int32_t limitFrame);
    static std::int32_t TimeToFrame(float time);
    static std::int32_t FrameToScoreOld(std::int32_t frame, std::int32_t limitFrame);
    static std::int32_t TimeToScoreOld(float time, std::int32_t limitFrame);

    static Bytes HashBinary(std::string_view key);
    static std::string HashText(std::string_view key);
    // The file cipher; absent (logged) on failure. Empty input is allowed both ways (an empty
    // list encrypts to one block; decrypting nothing fails).
    static std::optional<Bytes> Encrypt(ByteView bytes, std::string_view password);
    static std::optional<Bytes> Decrypt(ByteView bytes, std::string_view password);

    // The file content of a list, and the records of a content (in file order, unsorted).
    // `skipped` counts the lines that were not accepted; a tick count past the last instant
    // also sets `tickError` to a description.
    static std::string ToText(const std::vector<std::unique_ptr<RankingDataInternal>>& records);
    static std::vector<std::unique_ptr<RankingDataInternal>> ParseText(
        std::string_view text, int* skipped = nullptr, std::string* tickError = nullptr);

  private:
    void Normalize();

    std::vector<std::unique_ptr<RankingDataInternal>> data_;
    int max_ = 0;
    int latestInsertedRank_ = -1;
    RankingData latestInsertedData_{};
    std::filesystem::path dirPath_;
    std::string fileName_;
    LoadState loadState_ = LoadState::Unload;
    bool isEncrypt_ = false;
};

}  // namespace game
