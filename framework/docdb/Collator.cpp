/*
 * Makes the byte keys by which the database orders and compares texts. A text goes from UTF-8 to
 * UTF-16, is case-folded there, and then either becomes an ICU sort key or, in Fold, goes back to
 * UTF-8. Both paths write to the same member buffers, so calls must not overlap. Keys of short
 * texts are remembered, which skips the whole conversion when they come again.
 */
#include "framework/docdb/Collator.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>
#include <unicode/uversion.h>

#include "framework/docdb/DocDbException.h"

namespace Brivel::DocDb {

namespace {

// Enough for a chat page of 5,000 message ids, so that its inserts find the keys its deletes made.
constexpr std::size_t MaxRememberedKeys = 8192;
constexpr std::size_t MaxRememberedTextBytes = 64;

std::string IcuLocaleName(std::string_view culture) {
    std::string name(culture);
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

}  // namespace

Collator::Collator(std::string culture) : culture_(std::move(culture)) {
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open(IcuLocaleName(culture_).c_str(), &status);
    if (U_FAILURE(status))
        throw DatabaseException("ICU has no collator for culture \"" + culture_ + "\": " + u_errorName(status), 0);
    // ICU calls do nothing once the status holds a failure, so the single check below covers both
    // settings.
    ucol_setAttribute(collator_, UCOL_STRENGTH, UCOL_IDENTICAL, &status);
    ucol_setAttribute(collator_, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    if (U_FAILURE(status)) {
        // The destructor does not run when a constructor throws, so the collator is closed here.
        ucol_close(collator_);
        throw DatabaseException(std::string("ICU refused the collator's settings: ") + u_errorName(status), 0);
    }
}

Collator::~Collator() { ucol_close(collator_); }

std::string Collator::Version() const {
    UVersionInfo version;
    ucol_getVersion(collator_, version);
    char text[U_MAX_VERSION_STRING_LENGTH] = {};
    u_versionToString(version, text);
    return text;
}

void Collator::ToFoldedUtf16(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // One UTF-16 unit per byte is enough: a three-byte kana takes one unit and a four-byte
    // character two.
    utf16_.resize(text.size() + 1);
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(utf16_.data()), static_cast<int32_t>(utf16_.size()), &length,
                         text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) length = 0;
    // Full folding may grow a text (ß -> ss), at most threefold.
    folded_.resize(static_cast<std::size_t>(length) * 3 + 1);
    status = U_ZERO_ERROR;
    const int32_t foldedLength =
        u_strFoldCase(reinterpret_cast<UChar*>(folded_.data()), static_cast<int32_t>(folded_.size()),
                      reinterpret_cast<const UChar*>(utf16_.data()), length, U_FOLD_CASE_DEFAULT, &status);
    folded_.resize(U_FAILURE(status) ? 0 : static_cast<std::size_t>(foldedLength));
}

// The reference holds only until the next call: a long text's key sits in key_, which is reused,
// and a remembered one goes when the map is cleared.
const std::string& Collator::SortKey(std::string_view text) {
    const bool remember = text.size() <= MaxRememberedTextBytes;
    if (remember) {
        if (auto known = recentKeys_.find(text); known != recentKeys_.end()) return known->second;
    }
    ToFoldedUtf16(text);
    const auto* source = reinterpret_cast<const UChar*>(folded_.data());
    const auto sourceLength = static_cast<int32_t>(folded_.size());
    key_.resize(folded_.size() * 4 + 16);
    int32_t needed = ucol_getSortKey(collator_, source, sourceLength, reinterpret_cast<uint8_t*>(key_.data()),
                                     static_cast<int32_t>(key_.size()));
    // ICU returns the full size it needs even when the buffer is too small, so a second call with
    // that size completes the key.
    if (needed > static_cast<int32_t>(key_.size())) {
        key_.resize(static_cast<std::size_t>(needed));
        needed = ucol_getSortKey(collator_, source, sourceLength, reinterpret_cast<uint8_t*>(key_.data()),
                                 static_cast<int32_t>(key_.size()));
    }
    // The length counts the terminating zero.
    key_.resize(needed > 0 ? static_cast<std::size_t>(needed - 1) : 0);
    if (!remember) return key_;
    // The map is emptied whole at 8192 keys, which bounds it without tracking use.
    if (recentKeys_.size() >= MaxRememberedKeys) recentKeys_.clear();
    return recentKeys_.emplace(std::string(text), key_).first->second;
}

void Collator::Fold(std::string_view text, std::string& out) {
    ToFoldedUtf16(text);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // A UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair four for its two units:
    // 5 units get 16 bytes.
    out.resize(folded_.size() * 3 + 1);
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length,
                       reinterpret_cast<const UChar*>(folded_.data()), static_cast<int32_t>(folded_.size()), 0xFFFD,
                       nullptr, &status);
    out.resize(U_FAILURE(status) ? 0 : static_cast<std::size_t>(length));
}

}  // namespace Brivel::DocDb
