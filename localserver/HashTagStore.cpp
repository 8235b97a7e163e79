#include "localserver/HashTagStore.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace LocalServer {

void HashTagStore::SetNgWords(std::vector<std::string> words) {
    std::lock_guard lock(mutex_);
    ngWords_ = std::move(words);
}

void HashTagStore::SetPicker(const std::string& uid, TagPickerEntry entry) {
    std::lock_guard lock(mutex_);
    pickers_[uid] = std::move(entry);
}

HashTagStore::Verdict HashTagStore::Check(const std::string& keyword) const {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(keyword.data());
    const auto size = static_cast<std::int32_t>(std::min<std::size_t>(keyword.size(), INT32_MAX));
    std::int32_t at = 0;
    long units = 0;
    while (at < size) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, size, c);
        if (c < 0) return Verdict::InvalidChar;
        const bool allowed = c == U'_' || (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
        if (!allowed) return Verdict::InvalidChar;
        units += U16_LENGTH(c);
    }
    if (units > MaxKeywordLength) return Verdict::InvalidLength;
    std::lock_guard lock(mutex_);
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
    history.erase(std::remove(history.begin(), history.end(), tagId), history.end());
    return history.size() != before;
}

}  // namespace LocalServer
