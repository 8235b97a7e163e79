#include "app/utility/text/StringUtility.h"

#include <unicode/ucol.h>
#include <unicode/usearch.h>

#include <cmath>
#include <cstdlib>
#include <mutex>

#include "engine/core/CultureInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Regex.h"
#include "engine/core/Utf16.h"

namespace Tamsine {

namespace {

// The Japanese culture's comparison rules at secondary strength: letters and their accents
// (voiced marks) count, case, kana type and width do not.
class JapaneseCollator {
public:
    JapaneseCollator() {
        UErrorCode status = U_ZERO_ERROR;
        collator_ = ucol_open("ja_JP", &status);
        if (U_FAILURE(status)) {
            Engine::Debug::LogError(std::string("The Japanese collator cannot be opened: ") + u_errorName(status));
            collator_ = nullptr;
            return;
        }
        ucol_setStrength(collator_, UCOL_SECONDARY);
    }
    ~JapaneseCollator() {
        if (collator_) ucol_close(collator_);
    }

    int IndexOf(const std::u16string& text, const std::u16string& pattern) {
        if (!collator_ || text.empty() || pattern.empty()) return -1;
        std::lock_guard lock(mutex_);
        UErrorCode status = U_ZERO_ERROR;
        UStringSearch* search =
            usearch_openFromCollator(reinterpret_cast<const UChar*>(pattern.data()), static_cast<int32_t>(pattern.size()),
                                     reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                                     collator_, nullptr, &status);
        if (U_FAILURE(status)) return -1;
        const int32_t index = usearch_first(search, &status);
        usearch_close(search);
        return U_FAILURE(status) || index == USEARCH_DONE ? -1 : index;
    }

private:
    UCollator* collator_ = nullptr;
    std::mutex mutex_;
};

JapaneseCollator& JapaneseCollatorInstance() {
    static JapaneseCollator collator;
    return collator;
}

const char* const UnitMan = "万";
const char* const UnitOku = "億";
const char* const UnitCho = "兆";

// Whether the quotient written with one decimal reaches 10,000.
bool ReachesNextUnit(std::int64_t number, float div) {
    const float quotient = std::fabs(static_cast<float>(number) / div);
    const std::string text = Engine::ToString(quotient, "F1", Engine::CultureInfo::InvariantCulture());
    return std::strtod(text.c_str(), nullptr) >= 10000.0;
}

}  // namespace

std::string StringUtility::FormatDivisionNumberFirstDecimalSpace(std::int64_t number, float div, bool useSeparator) {
    const float quotient = static_cast<float>(number) / div;
    std::string text = Engine::ToString(quotient, useSeparator ? "N1" : "F1");
    if (text.size() >= 2 && text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
}

std::string StringUtility::ConvertLargeNumberToMinimumString(std::int64_t number, bool useSeparator) {
    const float x = std::fabs(static_cast<float>(number));
    if (x < 10000.0f) return useSeparator ? Engine::ToString(number, "N0") : std::to_string(number);
    if (x < 100000000.0f && !ReachesNextUnit(number, 10000.0f))
        return FormatDivisionNumberFirstDecimalSpace(number, 10000.0f, useSeparator) + UnitMan;
    if (x < 1e12f && !ReachesNextUnit(number, 100000000.0f))
        return FormatDivisionNumberFirstDecimalSpace(number, 100000000.0f, useSeparator) + UnitOku;
    return FormatDivisionNumberFirstDecimalSpace(number, 1e12f, useSeparator) + UnitCho;
}

const Engine::Regex& StringUtility::SingleLineRegex() {
    static const Engine::Regex regex("[\\s\\n\\r\\t]+");
    return regex;
}

std::string StringUtility::RemoveAllSpaces(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == ' ') continue;
        if (input.substr(i, 3) == "\u3000") {
            i += 2;
            continue;
        }
        out += input[i];
    }
    return out;
}

int StringUtility::IndexOfNormalized(std::string_view target, std::string_view word) {
    return JapaneseCollatorInstance().IndexOf(Engine::ToUtf16(target), Engine::ToUtf16(word));
}

bool StringUtility::ContainsSameWordNormalized(std::string_view target, std::string_view word) {
    if (word.empty()) return false;
    std::string normalized;
    for (char c : RemoveAllSpaces(target)) {
        if (c == '-') normalized += "ー";
        else normalized += c;
    }
    return IndexOfNormalized(normalized, word) >= 0;
}

std::string StringUtility::ReplaceSameWordNormalized(std::string_view target, std::string_view word,
                                                     std::string_view replacement) {
    // An empty word matches nowhere in particular: nothing to replace.
    if (target.empty() || word.empty()) return std::string(target);
    const int index = IndexOfNormalized(target, word);
    if (index < 0) return std::string(target);
    const int length16 = Engine::Length16(target);
    const std::string matched = Engine::Substring16(target, index, std::min(Engine::Length16(word), length16 - index));
    if (matched.empty()) return std::string(target);
    std::string out;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = target.find(matched, from);
        if (at == std::string_view::npos) break;
        out.append(target, from, at - from);
        out += replacement;
        from = at + matched.size();
    }
    out.append(target, from, std::string_view::npos);
    return out;
}

}  // namespace Tamsine
