#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "localserver/FeedStore.h"

namespace LocalServer {

class ServerClock;

// What one account's tag picker shows first: ids of hashtags of the feed store.
struct TagPickerEntry {
    std::vector<std::int64_t> history;
    std::vector<std::int64_t> recommend;
    std::optional<std::int64_t> campaign;
};

// The words no hashtag may contain, each account's tag history, recommendations and running
// campaign tag, and how long answers for a keyword are held back on the server clock. The tags
// themselves are the feed store's. Thread-safe.
class HashTagStore {
public:
    // A keyword's verdict, as pb.SearchHashTagResponse.ResultType numbers it.
    enum class Verdict { Success = 1, InvalidChar = 2, InvalidLength = 3, NgWord = 4 };
    static constexpr int MaxKeywordLength = 50;

    void SetNgWords(std::vector<std::string> words);
    void SetPicker(const std::string& uid, TagPickerEntry entry);
    // Keyword -> milliseconds of server time an answer for it waits: SearchHashTag's keyword, or ""
    // for GetHashTagInfo. Replaces the earlier ones; negative values are taken as 0.
    void SetDelays(std::map<std::string, std::int64_t> delays);
    // 0 for a keyword without a delay.
    std::int64_t DelayOf(const std::string& keyword) const;

    enum class WaitEnd { Reached, Cancelled, Stopping };
    // Blocks the calling server thread until `clock` has moved `delayMs` past where it stands now,
    // `cancelled` says the caller gave up, or the server stops; looks every few milliseconds.
    WaitEnd WaitOnClock(const ServerClock& clock, std::int64_t delayMs, const std::function<bool()>& cancelled);
    // The waits under way whose start is taken; for tests that move the clock next.
    std::size_t Waiting() const;
    // The server stops: waits end at once, and later ones too, until Allow.
    void Stop();
    void Allow();

    // Checked in this order: a character other than a letter, a digit or "_" (invalid UTF-8
    // included), more than MaxKeywordLength UTF-16 units, a banned word anywhere in it.
    Verdict Check(const std::string& keyword) const;
    // Whether the text holds one of the banned words anywhere.
    bool HoldsNgWord(const std::string& text) const;
    // UTF-16 units of a UTF-8 text; nothing for bytes that are not UTF-8.
    static std::optional<long> Utf16Units(const std::string& utf8);
    // The tags that start with the keyword (every tag for ""), most posts first, equal counts by id.
    static std::vector<HashTagEntry> Matching(const std::vector<HashTagEntry>& tags, const std::string& keyword);
    // The account's entry; an empty one for an account without.
    TagPickerEntry Picker(const std::string& uid) const;
    // Takes the id out of the account's history; false when it was not there.
    bool DeleteHistory(const std::string& uid, std::int64_t tagId);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> ngWords_;
    std::map<std::string, TagPickerEntry> pickers_;
    std::map<std::string, std::int64_t> delays_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::size_t waiting_ = 0;
};

}  // namespace LocalServer
