/*
 * Guards ban words, tag pickers and answer delays with one mutex, and blocks server threads until
 * a supplied clock reaches a target. The setters replace whole values under the lock, and readers
 * copy out what they need, so no reference into the maps leaves the store. Stop raises a flag that
 * ends current and later waits, and Allow lowers it again. Counting text and filtering tags use no
 * shared state and run without the lock.
 */
#include "localserver/HashTagStore.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

#include "localserver/ServerClock.h"

namespace LocalServer {

void HashTagStore::SetNgWords(std::vector<std::string> words) {
    std::lock_guard lock(mutex_);
    ngWords_ = std::move(words);
}

void HashTagStore::SetPicker(const std::string& uid, TagPickerEntry entry) {
    std::lock_guard lock(mutex_);
    pickers_[uid] = std::move(entry);
}

void HashTagStore::SetDelays(std::map<std::string, std::int64_t> delays) {
    std::lock_guard lock(mutex_);
    delays_ = std::move(delays);
}

std::int64_t HashTagStore::DelayOf(const std::string& keyword) const {
    std::lock_guard lock(mutex_);
    const auto found = delays_.find(keyword);
    // SetDelays stores values as given; a negative one becomes 0 here, on reading.
    return found == delays_.end() ? 0 : std::max<std::int64_t>(found->second, 0);
}

HashTagStore::WaitEnd HashTagStore::WaitOnClock(const ServerClock& clock, std::int64_t delayMs,
                                                const std::function<bool()>& cancelled) {
    constexpr std::chrono::milliseconds pollInterval{2};
    std::unique_lock lock(mutex_);
    const auto start = clock.NowUnixMilliseconds();
    // A huge delay waits for the end of time rather than wrapping into the past.
    const auto until = delayMs <= 0                                                 ? start
                       : start > std::numeric_limits<std::int64_t>::max() - delayMs ? std::numeric_limits<std::int64_t>::max()
                                                                                     : start + delayMs;
    // Counted under the same lock that covered reading the start, so whoever sees this wait in
    // Waiting() can move the clock without shifting its target.
    ++waiting_;
    auto end = WaitEnd::Reached;
    while (true) {
        // Stopping outranks a reached target, and a reached target outranks cancellation: a delay
        // of 0 returns Reached without calling `cancelled`.
        if (stopping_) {
            end = WaitEnd::Stopping;
            break;
        }
        if (clock.NowUnixMilliseconds() >= until) break;
        // Runs with mutex_ held, so the callback must not call back into this store: the mutex is
        // not recursive.
        if (cancelled && cancelled()) {
            end = WaitEnd::Cancelled;
            break;
        }
        // Nothing signals this condition when the clock moves, hence the short poll; the mutex is
        // free while it sleeps.
        stopped_.wait_for(lock, pollInterval, [this] { return stopping_; });
    }
    --waiting_;
    return end;
}

std::size_t HashTagStore::Waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

void HashTagStore::Stop() {
    {
        // Setting the flag under the lock keeps a waiter from missing the wake-up between its
        // check and its sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
}

void HashTagStore::Allow() {
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

HashTagStore::Verdict HashTagStore::Check(const std::string& keyword) const {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(keyword.data());
    // ICU indexes with 32-bit integers. A keyword cut here is refused anyway, being far over the
    // length limit.
    const auto size = static_cast<std::int32_t>(std::min<std::size_t>(keyword.size(), INT32_MAX));
    std::int32_t at = 0;
    long units = 0;
    while (at < size) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, size, c);
        if (c < 0) return Verdict::InvalidChar;
        // Combining marks are neither L nor N: a precomposed "é" passes, while "e" followed by
        // U+0301 is InvalidChar.
        const bool allowed = c == U'_' || (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
        if (!allowed) return Verdict::InvalidChar;
        // A character above U+FFFF counts as 2, so 25 of them make 50 units and pass, and 26 make
        // 52 and do not.
        units += U16_LENGTH(c);
    }
    if (units > MaxKeywordLength) return Verdict::InvalidLength;
    std::lock_guard lock(mutex_);
    // An empty word would be found in any text, so it is skipped. An empty keyword passes all the
    // checks.
    for (const auto& word : ngWords_)
        if (!word.empty() && keyword.find(word) != std::string::npos) return Verdict::NgWord;
    return Verdict::Success;
}

bool HashTagStore::HoldsNgWord(const std::string& text) const {
    std::lock_guard lock(mutex_);
    for (const auto& word : ngWords_)
        if (!word.empty() && text.find(word) != std::string::npos) return true;
    return false;
}

std::optional<long> HashTagStore::Utf16Units(const std::string& utf8) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto size = static_cast<std::int32_t>(std::min<std::size_t>(utf8.size(), INT32_MAX));
    // A text too long for the 32-bit index gives nothing rather than a partial count.
    if (utf8.size() > static_cast<std::size_t>(size)) return std::nullopt;
    std::int32_t at = 0;
    long units = 0;
    while (at < size) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, size, c);
        if (c < 0) return std::nullopt;
        units += U16_LENGTH(c);
    }
    return units;
}

std::vector<HashTagEntry> HashTagStore::Matching(const std::vector<HashTagEntry>& tags, const std::string& keyword) {
    std::vector<HashTagEntry> found;
    // compare clamps to the tag's length, so a tag shorter than the keyword is unequal, not an
    // error.
    for (const auto& tag : tags)
        if (tag.tag.compare(0, keyword.size(), keyword) == 0) found.push_back(tag);
    std::stable_sort(found.begin(), found.end(), [](const HashTagEntry& a, const HashTagEntry& b) {
        return a.count != b.count ? a.count > b.count : a.id < b.id;
    });
    return found;
}

TagPickerEntry HashTagStore::Picker(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    const auto found = pickers_.find(uid);
    return found == pickers_.end() ? TagPickerEntry{} : found->second;
}

bool HashTagStore::DeleteHistory(const std::string& uid, std::int64_t tagId) {
    std::lock_guard lock(mutex_);
    const auto found = pickers_.find(uid);
    if (found == pickers_.end()) return false;
    auto& history = found->second.history;
    const auto before = history.size();
    // Removes all copies of the id, should the history hold it more than once.
    history.erase(std::remove(history.begin(), history.end(), tagId), history.end());
    return history.size() != before;
}

}  // namespace LocalServer
