/*
 * Runs regular expressions on UTF-8 text through ICU, with its own group numbering. Constructing a
 * Regex builds a CompiledRegex: PatternScanner lists groups and references, Rewrite turns them
 * into ICU text plus a GroupTable, and ICU compiles the result. Searches convert the input to
 * UTF-16 and wrap it in an InputMatcher; except in IsMatch, CompiledRegex::Find then copies ICU's
 * positions into a RegexMatch. ForEachMatch repeats Find and drives Matches, Replace and Split.
 * Matches share ownership of pattern and input, so they outlive the Regex. Match indexes count
 * UTF-16 units, while values are UTF-8.
 */
#include "engine/core/Regex.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Utf16.h"

namespace Engine {

// ---- Reading the pattern -------------------------------------------------------------------
//
// ICU numbers groups strictly left to right and accepts only ASCII letters and digits in group
// names. To number groups as .NET does and to accept its names, the pattern is scanned for group
// openings and back references, named groups become plain groups whose names this file keeps,
// and back references are rewritten to ICU's numbers.

namespace {

// The option bits that are accepted; any other bit makes the CompiledRegex constructor throw.
constexpr unsigned KnownOptions = 1 | 2 | 4 | 16 | 32 | 512;

// One capturing group's opening, with its place in the original pattern. The scanner adds these
// from left to right, which is the order in which ICU numbers groups.
struct ScannedGroup {
    std::size_t open = 0;
    std::size_t length = 0;  // "(" or "(?<name>"
    bool named = false;
    std::u16string name;
};

// One back reference as written, covering the whole text that Rewrite replaces.
struct ScannedReference {
    std::size_t at = 0;
    std::size_t length = 0;
    std::optional<long> number;  // \1 or \k<1>; otherwise by name
    std::u16string name;
};

struct PatternScan {
    std::vector<ScannedGroup> groups;
    std::vector<ScannedReference> references;
};

// Decides by Unicode category, so letters of any script, marks, decimal digits and connectors such
// as "_" count.
bool IsWordChar(UChar32 c) {
    switch (u_charType(c)) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_NON_SPACING_MARK:
        case U_COMBINING_SPACING_MARK:
        case U_DECIMAL_DIGIT_NUMBER:
        case U_CONNECTOR_PUNCTUATION:
            return true;
        default:
            return false;
    }
}

bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }

// A number of at most nine digits, so that it cannot overflow.
std::optional<long> ParseSmallNumber(std::u16string_view digits) {
    // No value means "not a number", which makes the caller of \k<...> treat the text as a name.
    // Nine digits give at most 999999999, which fits even a 32-bit long.
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    long value = 0;
    for (char16_t c : digits) {
        if (!IsAsciiDigit(c)) return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool IsGroupName(std::u16string_view name) {
    // Names cannot start with a digit, so a named group never collides with the names "0", "1" and
    // so on that Rewrite gives to the numbered ones.
    if (name.empty() || IsAsciiDigit(name[0])) return false;
    const auto length = static_cast<int32_t>(name.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        // Reads a surrogate pair as one character, so letters beyond U+FFFF are accepted; a lone
        // surrogate has no word category and fails.
        U16_NEXT(name.data(), i, length, c);
        if (!IsWordChar(c)) return false;
    }
    return true;
}

// Walks the pattern once and records only what Rewrite has to change. It does not validate:
// malformed constructs are stepped over and left for ICU to judge. The extended_ flag tracks
// comment mode, in which "#" hides the rest of a line.
class PatternScanner {
public:
    PatternScanner(std::u16string_view pattern, bool extended) : p_(pattern), extended_(extended) {}

    // Each branch returns a position beyond i, so the loop ends. The result is moved out, so a
    // scanner is good for one run.
    PatternScan Run() {
        std::size_t i = 0;
        while (i < p_.size()) {
            const char16_t c = p_[i];
            if (c == u'\\') {
                i = SkipEscape(i, false);
            } else if (c == u'[') {
                i = SkipSet(i);
            } else if (c == u'#' && extended_) {
                i = SkipToLineEnd(i);
            } else if (c == u'(') {
                i = ScanGroupOpen(i);
            } else {
                ++i;
            }
        }
        return std::move(scan_);
    }

private:
    // Gives a null character past the end, which lets the lookahead tests below skip their own
    // bounds checks.
    char16_t At(std::size_t i) const { return i < p_.size() ? p_[i] : u'\0'; }

    // Returns the pattern's length, not npos, when nothing is found; callers that add one
    // therefore cap the sum at that length.
    std::size_t Find(char16_t c, std::size_t from) const {
        const std::size_t found = p_.find(c, from);
        return found == std::u16string_view::npos ? p_.size() : found;
    }

    std::size_t SkipToLineEnd(std::size_t i) const {
        while (i < p_.size() && p_[i] != u'\n' && p_[i] != u'\r') ++i;
        return i;
    }

    // Returns the position after the escape that starts at i, recording back references on the
    // way. Inside a set, digits and \k are not references, so inSet turns that off.
    std::size_t SkipEscape(std::size_t i, bool inSet) {
        const char16_t c = At(i + 1);
        if (i + 1 >= p_.size()) return p_.size();
        // Everything between \Q and \E is literal, so parentheses there must not count as groups.
        // Without \E the quotation runs to the end.
        if (c == u'Q') {
            const std::size_t end = p_.find(u"\\E", i + 2);
            return end == std::u16string_view::npos ? p_.size() : end + 2;
        }
        if (!inSet && c >= u'1' && c <= u'9') {
            std::size_t j = i + 1;
            while (j < p_.size() && IsAsciiDigit(p_[j])) ++j;
            // For "\12" at offset 4 this records at 4, length 3 and number 12.
            scan_.references.push_back({i, j - i, ParseSmallNumber(p_.substr(i + 1, j - i - 1)), {}});
            return j;
        }
        if (!inSet && c == u'k' && (At(i + 2) == u'<' || At(i + 2) == u'\'')) {
            const std::size_t close = Find(At(i + 2) == u'<' ? u'>' : u'\'', i + 3);
            // No closing delimiter: only "\k" is skipped, no reference is recorded, and the rest
            // is scanned as ordinary pattern text.
            if (close == p_.size()) return i + 2;
            const std::u16string_view name = p_.substr(i + 3, close - i - 3);
            ScannedReference reference{i, close + 1 - i, ParseSmallNumber(name), {}};
            if (!reference.number) reference.name = std::u16string(name);
            scan_.references.push_back(std::move(reference));
            return close + 1;
        }
        if ((c == u'p' || c == u'P' || c == u'N' || c == u'x') && At(i + 2) == u'{')
            return std::min(Find(u'}', i + 3) + 1, p_.size());
        return i + 2;
    }

    // ICU sets nest ("[\p{L}&&[^a]]", "[[:alpha:]]"); a "]" right after the opening is literal.
    std::size_t SkipSet(std::size_t i) {
        // Parentheses inside a set are literal, so the whole set is passed over. In "[[:alpha:]]"
        // the depth goes 1, 2, 1, 0 and the scan resumes after the last bracket.
        std::size_t j = i + 1;
        if (At(j) == u'^') ++j;
        if (At(j) == u']') ++j;
        int depth = 1;
        while (j < p_.size()) {
            const char16_t c = p_[j];
            if (c == u'\\') {
                // Escapes go first so that an escaped bracket does not change the depth.
                j = SkipEscape(j, true);
                continue;
            }
            ++j;
            if (c == u'[') {
                ++depth;
            } else if (c == u']' && --depth == 0) {
                return j;
            }
        }
        return p_.size();
    }

    // Classifies the "(" at i, records it if it captures, and returns where scanning goes on. The
    // group's body is not skipped, so nested groups are found by Run in their turn.
    std::size_t ScanGroupOpen(std::size_t i) {
        if (At(i + 1) != u'?') {
            scan_.groups.push_back({i, 1, false, {}});
            return i + 1;
        }
        const char16_t kind = At(i + 2);
        // A "(?#...)" comment ends at the first ")", and any "(" within it must not be counted.
        if (kind == u'#') return std::min(Find(u')', i + 3) + 1, p_.size());
        // "(?<=" and "(?<!" are lookbehinds, not names, and capture nothing.
        if ((kind == u'<' || kind == u'\'') && At(i + 3) != u'=' && At(i + 3) != u'!') {
            const std::size_t close = Find(kind == u'<' ? u'>' : u'\'', i + 3);
            const std::u16string_view name = p_.substr(i + 3, close - std::min(close, i + 3));
            if (close < p_.size() && IsGroupName(name)) {
                // For "(?<year>" at offset 0, close is 7, so the recorded length is 8 and scanning
                // resumes at 8.
                scan_.groups.push_back({i, close + 1 - i, true, std::u16string(name)});
                return close + 1;
            }
            return i + 3;  // not a name; ICU reports the error
        }
        // What remains, such as "(?:", "(?=" or "(?i)", captures nothing but may carry an option
        // list.
        ScanInlineOptions(i + 2);
        return i + 2;
    }

    // "(?x)" and "(?-x)" switch comment mode for the rest of the pattern.
    void ScanInlineOptions(std::size_t j) {
        bool on = true;
        std::optional<bool> extended;
        for (; j < p_.size(); ++j) {
            const char16_t c = p_[j];
            if (c == u'-') {
                on = false;
            } else if (c == u'x') {
                extended = on;
            } else if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
                break;
            }
        }
        // The change counts only if the letters run up to ")". In "(?i-x)" the "-" clears on, so x
        // turns comment mode off; for "(?:" the loop stops at once and nothing changes.
        if (At(j) == u')' && extended) extended_ = *extended;
    }

    std::u16string_view p_;
    bool extended_;
    PatternScan scan_;
};

// .NET group numbers and the ICU groups behind each.
struct GroupTable {
    std::vector<std::vector<int32_t>> icuGroups;
    std::vector<std::string> names;

    int Add(std::string name, int32_t icuGroup) {
        names.push_back(std::move(name));
        icuGroups.push_back({icuGroup});
        return static_cast<int>(names.size()) - 1;
    }

    // Linear search that returns -1 for an unknown name, which callers test for before indexing.
    int NumberOf(std::string_view name) const {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<int>(i);
        return -1;
    }
};

// What Rewrite hands to the CompiledRegex constructor: the text to compile, the way back to
// original offsets, and the number of captures ICU is expected to find.
struct RewrittenPattern {
    std::u16string text;
    std::vector<std::size_t> origins;  // for each unit of text (and its end), the offset in the pattern
    int32_t captureCount = 0;
    GroupTable table;
};

std::string InvalidPatternMessage(std::string_view pattern, std::optional<std::size_t> offset, std::string_view reason) {
    std::string message = "Invalid pattern '" + std::string(pattern) + "'";
    if (offset) message += " at offset " + std::to_string(*offset);
    message += ". ";
    message += reason;
    return message;
}

// Numbers unnamed groups first and named ones after them. For "(?<y>a)(b)\k<y>" ICU counts y as 1
// and (b) as 2, but the table gives (b) number 1 and y number 2. The text becomes "(a)(b)(?:\1)",
// since the reference must use ICU's number.
RewrittenPattern Rewrite(std::string_view patternUtf8, std::u16string_view pattern, bool extended, bool explicitCapture) {
    const PatternScan scan = PatternScanner(pattern, extended).Run();

    RewrittenPattern result;
    result.table.Add("0", 0);
    std::vector<int32_t> icuNumbers(scan.groups.size(), 0);
    // ICU's number is the position among groups that still capture. With explicitCapture the
    // unnamed ones keep 0 here and lose their capture in the edits below.
    for (std::size_t g = 0; g < scan.groups.size(); ++g)
        if (scan.groups[g].named || !explicitCapture) icuNumbers[g] = ++result.captureCount;
    if (!explicitCapture) {
        for (std::size_t g = 0; g < scan.groups.size(); ++g)
            if (!scan.groups[g].named)
                result.table.Add(std::to_string(result.table.names.size()), icuNumbers[g]);
    }
    for (std::size_t g = 0; g < scan.groups.size(); ++g) {
        if (!scan.groups[g].named) continue;
        const std::string name = ToUtf8(scan.groups[g].name);
        const int existing = result.table.NumberOf(name);
        if (existing >= 0) {
            // A repeated name keeps one public number: in "(?<n>a)|(?<n>b)" n stands for ICU
            // groups 1 and 2, and Find picks whichever took part.
            result.table.icuGroups[static_cast<std::size_t>(existing)].push_back(icuNumbers[g]);
        } else {
            result.table.Add(name, icuNumbers[g]);
        }
    }

    struct Edit {
        std::size_t at, length;
        std::u16string replacement;
    };
    std::vector<Edit> edits;
    for (const ScannedGroup& group : scan.groups) {
        if (group.named) {
            edits.push_back({group.open, group.length, u"("});
        } else if (explicitCapture) {
            edits.push_back({group.open, 1, u"(?:"});
        }
    }
    for (const ScannedReference& reference : scan.references) {
        int number = -1;
        if (reference.number) {
            // Numbers in references are public ones, so they are checked against the table, not
            // against ICU's count.
            if (*reference.number >= 1 && *reference.number < static_cast<long>(result.table.names.size()))
                number = static_cast<int>(*reference.number);
        } else {
            number = result.table.NumberOf(ToUtf8(reference.name));
        }
        if (number < 0) {
            const std::string what = reference.number ? "number " + std::to_string(*reference.number)
                                                      : "name " + ToUtf8(reference.name);
            throw ArgumentException(
                InvalidPatternMessage(patternUtf8, reference.at + reference.length,
                                      "Reference to undefined group " + what + "."),
                "pattern");
        }
        const int32_t icuGroup = result.table.icuGroups[static_cast<std::size_t>(number)].front();
        // The wrapper keeps following digits apart: "\k<y>0" becomes "(?:\1)0", which cannot be
        // read as group 10. A quantifier after it still applies to the whole reference.
        edits.push_back({reference.at, reference.length, u"(?:\\" + ToUtf16(std::to_string(icuGroup)) + u")"});
    }
    // Groups and references were collected in separate lists, while the copy loop below only moves
    // forward. The scanner steps past each construct, so edits never overlap and the start
    // position is enough to order them.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });

    std::size_t from = 0;
    for (const Edit& edit : edits) {
        for (; from < edit.at; ++from) {
            result.text.push_back(pattern[from]);
            result.origins.push_back(from);
        }
        result.text += edit.replacement;
        // Each unit of a replacement points to the start of the construct it replaced, so an error
        // inside it is reported there.
        result.origins.insert(result.origins.end(), edit.replacement.size(), edit.at);
        from = edit.at + edit.length;
    }
    for (; from < pattern.size(); ++from) {
        result.text.push_back(pattern[from]);
        result.origins.push_back(from);
    }
    // One entry more than the text has units, so an error at the very end can be mapped as well.
    result.origins.push_back(pattern.size());
    return result;
}

// ICU reports a compile error as a line (from 1) and a count of characters within it, counting
// a CR LF pair as one line end. Gives the unit offset just after that character.
std::optional<std::size_t> ErrorOffset(std::u16string_view pattern, const UParseError& error) {
    // A line below 1 means that ICU gave no position; the message then leaves the offset out.
    if (error.line < 1 || error.offset < 0) return std::nullopt;
    if (error.line == 1 && error.offset == 0) return 0;
    int32_t line = 1;
    int32_t column = 0;
    char32_t last = 0;
    const auto length = static_cast<int32_t>(pattern.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(pattern.data(), i, length, c);
        if (c == '\r' || c == 0x85 || c == 0x2028 || (c == '\n' && last != '\r')) {
            ++line;
            column = 0;
        } else if (c != '\n') {
            ++column;
        }
        last = static_cast<char32_t>(c);
        if (line == error.line && column == error.offset) return static_cast<std::size_t>(i);
    }
    return pattern.size();
}

uint32_t IcuFlags(RegexOptions options) {
    // With this flag only "\n" ends a line for ".", "^" and "$". ExplicitCapture has no ICU flag
    // here, since Rewrite carries it out by editing the text.
    uint32_t flags = UREGEX_UNIX_LINES;
    if (HasFlag(options, RegexOptions::IgnoreCase)) flags |= UREGEX_CASE_INSENSITIVE;
    if (HasFlag(options, RegexOptions::Multiline)) flags |= UREGEX_MULTILINE;
    if (HasFlag(options, RegexOptions::Singleline)) flags |= UREGEX_DOTALL;
    if (HasFlag(options, RegexOptions::IgnorePatternWhitespace)) flags |= UREGEX_COMMENTS;
    return flags;
}

std::unique_ptr<icu::RegexPattern> CompileIcu(std::u16string_view text, uint32_t flags, UParseError& error,
                                              UErrorCode& status) {
    const icu::UnicodeString source(text.data(), static_cast<int32_t>(text.size()));
    return std::unique_ptr<icu::RegexPattern>(icu::RegexPattern::compile(source, flags, error, status));
}

int32_t CaptureCount(const icu::RegexPattern& pattern) {
    // The count is read from a throwaway matcher. Failure gives -1, which can never equal
    // Rewrite's count, so the constructor then takes the fallback.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(status));
    return U_SUCCESS(status) ? matcher->groupCount() : -1;
}

void ThrowIfMatchFailed(UErrorCode status) {
    // A time-out is also a failure code, so it has to be tested first to get its own exception.
    if (status == U_REGEX_TIME_OUT) throw RegexMatchTimeoutException();
    if (U_FAILURE(status))
        throw InvalidOperationException(std::string("The regular expression match failed: ") + u_errorName(status));
}

}  // namespace

// ---- The compiled pattern ------------------------------------------------------------------

struct CompiledRegex {
    std::string pattern;
    RegexOptions options = RegexOptions::None;
    int32_t timeLimit = 0;
    std::unique_ptr<icu::RegexPattern> icu;
    GroupTable table;

    CompiledRegex(std::string_view patternUtf8, RegexOptions regexOptions, int limit)
        : pattern(patternUtf8), options(regexOptions), timeLimit(limit) {
        // Options and limit are checked before any pattern work, so a bad argument is reported
        // ahead of a bad pattern.
        if ((static_cast<unsigned>(options) & ~KnownOptions) != 0)
            throw ArgumentOutOfRangeException("options");
        if (timeLimit < 0) throw ArgumentOutOfRangeException("timeLimit");
        const std::u16string source = ToUtf16(pattern);
        RewrittenPattern rewritten = Rewrite(pattern, source, HasFlag(options, RegexOptions::IgnorePatternWhitespace),
                                             HasFlag(options, RegexOptions::ExplicitCapture));
        UParseError error{};
        UErrorCode status = U_ZERO_ERROR;
        icu = CompileIcu(rewritten.text, IcuFlags(options), error, status);
        if (U_FAILURE(status)) {
            std::optional<std::size_t> offset = ErrorOffset(rewritten.text, error);
            // ICU's position refers to the rewritten text; origins turns it into an offset in the
            // pattern the caller wrote.
            if (offset) offset = rewritten.origins[std::min(*offset, rewritten.origins.size() - 1)];
            throw ArgumentException(InvalidPatternMessage(pattern, offset, u_errorName(status)), "pattern");
        }
        // The table is usable only if the scan and ICU agree on the number of captures; otherwise
        // its entries could point to the wrong groups.
        if (CaptureCount(*icu) == rewritten.captureCount) {
            table = std::move(rewritten.table);
        } else {
            CompileAsWritten(source);
        }
    }

    // Should the scan ever misread a construct, the pattern still runs as ICU reads it, with
    // ICU's numbering.
    void CompileAsWritten(const std::u16string& source) {
        UParseError error{};
        UErrorCode status = U_ZERO_ERROR;
        icu = CompileIcu(source, IcuFlags(options), error, status);
        if (U_FAILURE(status))
            throw ArgumentException(InvalidPatternMessage(pattern, ErrorOffset(source, error), u_errorName(status)),
                                    "pattern");
        table = GroupTable{};
        const int32_t count = CaptureCount(*icu);
        // Each group first gets its ICU number as its name; the loop below replaces that for the
        // names ICU recognises.
        for (int32_t g = 0; g <= count; ++g) table.Add(std::to_string(g), g);
        const bool extended = HasFlag(options, RegexOptions::IgnorePatternWhitespace);
        for (const ScannedGroup& group : PatternScanner(source, extended).Run().groups) {
            if (!group.named) continue;
            // ICU calls do nothing when handed a failed status, so one unknown name would
            // otherwise spoil the lookups after it.
            status = U_ZERO_ERROR;
            const icu::UnicodeString name(group.name.data(), static_cast<int32_t>(group.name.size()));
            const int32_t number = icu->groupNumberFromName(name, status);
            if (U_SUCCESS(status) && number >= 0 && number <= count)
                table.names[static_cast<std::size_t>(number)] = ToUtf8(group.name);
        }
    }

    int GroupCount() const { return static_cast<int>(table.names.size()); }

    // The first match at or after start; a failed match when there is none or start is past the end.
    static RegexMatch Find(const std::shared_ptr<const CompiledRegex>& self,
                           const std::shared_ptr<const std::u16string>& input, icu::RegexMatcher& matcher, int start) {
        const auto size = static_cast<int>(input->size());
        UErrorCode status = U_ZERO_ERROR;
        // The size test comes first because an exhausted match passes size + 1, which ICU would
        // report as an index error instead of "no match".
        const bool found = start <= size && matcher.find(start, status);
        ThrowIfMatchFailed(status);

        RegexMatch match;
        match.regex_ = self;
        match.input_ = input;
        // Default for a failed match and for an empty one at the end: the next search starts past
        // the input and fails, which ends every loop.
        match.nextStart_ = size + 1;
        auto& groups = match.groups_.groups_;
        // A failed match also gets its full set of named groups, so lookups by number or name
        // behave alike on both outcomes.
        groups.resize(self->table.names.size());
        for (std::size_t g = 0; g < groups.size(); ++g) {
            RegexGroup& group = groups[g];
            group.name_ = self->table.names[g];
            if (!found) continue;
            // With a repeated name, the last ICU group that took part wins. For "(?<n>a)|(?<n>b)"
            // on "b", group 1 starts at -1 and is skipped, and group 2 supplies the value.
            for (int32_t icuGroup : self->table.icuGroups[g]) {
                const int32_t begin = matcher.start(icuGroup, status);
                const int32_t end = matcher.end(icuGroup, status);
                ThrowIfMatchFailed(status);
                if (begin < 0) continue;
                group.success_ = true;
                group.index_ = begin;
                group.length_ = end - begin;
            }
            if (group.success_)
                group.value_ = ToUtf8(std::u16string_view(*input).substr(static_cast<std::size_t>(group.index_),
                                                                         static_cast<std::size_t>(group.length_)));
        }
        if (found) {
            const int end = groups[0].index_ + groups[0].length_;
            // An empty match must push the start forward or the same one would be found forever.
            // "a*" on "ba" matches empty at 0, "a" at 1 and empty at 2, with next starts 1, 2 and
            // 3; 3 is past the end.
            if (groups[0].length_ > 0) {
                match.nextStart_ = end;
            } else if (end < size) {
                // Step over a whole character so that no position splits a surrogate pair.
                const bool pair = end + 1 < size && IsHighSurrogate((*input)[static_cast<std::size_t>(end)]) &&
                                  IsLowSurrogate((*input)[static_cast<std::size_t>(end) + 1]);
                match.nextStart_ = end + (pair ? 2 : 1);
            }
        }
        return match;
    }

    static int NextStart(const RegexMatch& match) { return match.nextStart_; }
};

namespace {

// A matcher over one input; the input must outlive it.
class InputMatcher {
public:
    InputMatcher(const CompiledRegex& regex, const std::u16string& input)
        : text_(false, input.data(), static_cast<int32_t>(input.size())) {
        UErrorCode status = U_ZERO_ERROR;
        matcher_.reset(regex.icu->matcher(text_, status));
        ThrowIfMatchFailed(status);
        // A limit of 0 leaves ICU's default, which is no limit.
        if (regex.timeLimit > 0) matcher_->setTimeLimit(regex.timeLimit, status);
        ThrowIfMatchFailed(status);
    }
    // The matcher refers to this object's text_, so a copy could not simply take it over.
    InputMatcher(const InputMatcher&) = delete;
    InputMatcher& operator=(const InputMatcher&) = delete;

    icu::RegexMatcher& Get() { return *matcher_; }

private:
    // Declared before matcher_, so it is destroyed after the matcher that reads it.
    icu::UnicodeString text_;
    std::unique_ptr<icu::RegexMatcher> matcher_;
};

// Calls visit(match) for every match, in order.
template <typename Visit>
void ForEachMatch(const std::shared_ptr<const CompiledRegex>& regex, const std::shared_ptr<const std::u16string>& input,
                  Visit visit) {
    // One matcher serves the whole walk, which saves building one per match as NextMatch does.
    InputMatcher matcher(*regex, *input);
    for (int start = 0;;) {
        RegexMatch match = CompiledRegex::Find(regex, input, matcher.Get(), start);
        // Also reached after an empty match at the end of the input, whose next start lies beyond
        // it.
        if (!match.Success()) return;
        start = CompiledRegex::NextStart(match);
        visit(match);
    }
}

// A replacement pattern, read once per Replace.
class Replacement {
public:
    Replacement(std::string_view text, const GroupTable& table) {
        std::size_t i = 0;
        while (i < text.size()) {
            const std::size_t dollar = text.find('$', i);
            if (dollar == std::string_view::npos) {
                AppendLiteral(text.substr(i));
                break;
            }
            AppendLiteral(text.substr(i, dollar - i));
            i = ReadSubstitution(text, dollar, table);
        }
    }

    std::string Apply(const RegexMatch& match, std::u16string_view input) const {
        std::string out;
        for (const Part& part : parts_) {
            switch (part.kind) {
                case Kind::Literal: out += part.literal; break;
                case Kind::Group: out += match.Groups()[part.group].Value(); break;
                // Takes the group with the highest number, whether or not it took part; without
                // other groups this is the whole match.
                case Kind::LastGroup: out += match.Groups()[match.Groups().Count() - 1].Value(); break;
                // Index and length count UTF-16 units, so the cut is made in the UTF-16 input and
                // converted afterwards.
                case Kind::Before: out += ToUtf8(input.substr(0, static_cast<std::size_t>(match.Index()))); break;
                case Kind::After:
                    out += ToUtf8(input.substr(static_cast<std::size_t>(match.Index() + match.Length())));
                    break;
                case Kind::Input: out += ToUtf8(input); break;
            }
        }
        return out;
    }

private:
    enum class Kind { Literal, Group, LastGroup, Before, After, Input };
    struct Part {
        Kind kind;
        std::string literal;
        int group = 0;
    };

    void AppendLiteral(std::string_view text) {
        if (text.empty()) return;
        // Joins neighbouring literals, so text around "$$" or an unrecognised "$" stays in one
        // part.
        if (parts_.empty() || parts_.back().kind != Kind::Literal) parts_.push_back({Kind::Literal, {}, 0});
        parts_.back().literal += text;
    }

    // Gives -1 for anything but a number that exists in the table; callers then try a name or keep
    // the text as it is.
    static int GroupNumber(std::string_view digits, const GroupTable& table) {
        if (digits.empty() || digits.size() > 9) return -1;
        int number = 0;
        for (char c : digits) {
            if (!IsAsciiDigit(static_cast<unsigned char>(c))) return -1;
            number = number * 10 + (c - '0');
        }
        return number < static_cast<int>(table.names.size()) ? number : -1;
    }

    // Reads the substitution at text[dollar] == '$'; returns the position after it.
    std::size_t ReadSubstitution(std::string_view text, std::size_t dollar, const GroupTable& table) {
        const char next = dollar + 1 < text.size() ? text[dollar + 1] : '\0';
        switch (next) {
            case '$': AppendLiteral("$"); return dollar + 2;
            case '&': parts_.push_back({Kind::Group, {}, 0}); return dollar + 2;
            case '+': parts_.push_back({Kind::LastGroup, {}, 0}); return dollar + 2;
            case '`': parts_.push_back({Kind::Before, {}, 0}); return dollar + 2;
            case '\'': parts_.push_back({Kind::After, {}, 0}); return dollar + 2;
            case '_': parts_.push_back({Kind::Input, {}, 0}); return dollar + 2;
            default: break;
        }
        if (IsAsciiDigit(static_cast<unsigned char>(next))) {
            // The whole run of digits is one number: with only groups 0 and 1, "$12" is not read
            // as "$1" followed by "2" but stays literal.
            std::size_t end = dollar + 1;
            while (end < text.size() && IsAsciiDigit(static_cast<unsigned char>(text[end]))) ++end;
            const int number = GroupNumber(text.substr(dollar + 1, end - dollar - 1), table);
            if (number >= 0) {
                parts_.push_back({Kind::Group, {}, number});
                return end;
            }
        } else if (next == '{') {
            const std::size_t close = text.find('}', dollar + 2);
            if (close != std::string_view::npos) {
                const std::string_view name = text.substr(dollar + 2, close - dollar - 2);
                int number = GroupNumber(name, table);
                // Text that starts with a digit is never looked up as a name, so "${9}" without a
                // group 9 stays literal.
                if (number < 0 && !name.empty() && !IsAsciiDigit(static_cast<unsigned char>(name[0])))
                    number = table.NumberOf(name);
                if (number >= 0) {
                    parts_.push_back({Kind::Group, {}, number});
                    return close + 1;
                }
            }
        }
        // Not a substitution after all: only the "$" is taken, and the constructor goes on reading
        // from the next character.
        AppendLiteral("$");
        return dollar + 1;
    }

    std::vector<Part> parts_;
};

std::shared_ptr<const std::u16string> SharedUtf16(std::string_view input) {
    // Held by shared pointer because each match keeps a reference to the input for NextMatch.
    return std::make_shared<const std::u16string>(ToUtf16(input));
}

// The input with every match replaced by produce(match).
template <typename Produce>
std::string ReplaceMatches(const std::shared_ptr<const CompiledRegex>& regex,
                           const std::shared_ptr<const std::u16string>& text, const Produce& produce) {
    const std::u16string_view view(*text);
    std::string out;
    std::size_t copied = 0;
    ForEachMatch(regex, text, [&](const RegexMatch& match) {
        // Copies the text between the previous match and this one. Searches start at or after the
        // previous end, so the length cannot go negative, and characters stepped over after an
        // empty match are still copied here.
        out += ToUtf8(view.substr(copied, static_cast<std::size_t>(match.Index()) - copied));
        out += produce(match);
        copied = static_cast<std::size_t>(match.Index() + match.Length());
    });
    out += ToUtf8(view.substr(copied));
    return out;
}

}  // namespace

// ---- Groups and matches --------------------------------------------------------------------

namespace {
const RegexGroup& EmptyGroup() {
    // A single static object lets the lookups return a reference even when there is no such group.
    static const RegexGroup empty;
    return empty;
}
}  // namespace

const RegexGroup& RegexGroupCollection::operator[](int number) const {
    if (number < 0 || number >= Count()) return EmptyGroup();
    return groups_[static_cast<std::size_t>(number)];
}

const RegexGroup& RegexGroupCollection::operator[](std::string_view name) const {
    // Numbered groups are named "1", "2" and so on, so they can be found by that text too.
    for (const RegexGroup& group : groups_)
        if (group.Name() == name) return group;
    return EmptyGroup();
}

RegexMatch RegexMatch::NextMatch() const {
    // A match without a pattern yields another one like it. A failed match stores a start past the
    // end, so asking it again just fails again.
    if (!regex_) return RegexMatch();
    InputMatcher matcher(*regex_, *input_);
    return CompiledRegex::Find(regex_, input_, matcher.Get(), nextStart_);
}

// ---- Regex ---------------------------------------------------------------------------------

Regex::Regex(std::string_view pattern, RegexOptions options) : Regex(pattern, options, 0) {}

Regex::Regex(std::string_view pattern, RegexOptions options, int timeLimit)
    : compiled_(std::make_shared<const CompiledRegex>(pattern, options, timeLimit)) {}

const std::string& Regex::Pattern() const { return compiled_->pattern; }

RegexOptions Regex::Options() const { return compiled_->options; }

int Regex::TimeLimit() const { return compiled_->timeLimit; }

bool Regex::IsMatch(std::string_view input) const {
    const std::u16string text = ToUtf16(input);
    InputMatcher matcher(*compiled_, text);
    UErrorCode status = U_ZERO_ERROR;
    // Asks ICU directly and skips Find, which would convert every group's text to UTF-8 only to
    // discard it.
    const bool found = matcher.Get().find(0, status);
    ThrowIfMatchFailed(status);
    return found;
}

RegexMatch Regex::Match(std::string_view input, int start16) const {
    const auto text = SharedUtf16(input);
    const auto size = static_cast<int>(text->size());
    // A start equal to the size is allowed, since an empty match can still be found at the end.
    if (start16 < 0 || start16 > size)
        throw ArgumentOutOfRangeException("startat", "Start index cannot be less than 0 or greater than input length.");
    if (start16 > 0 && start16 < size && IsLowSurrogate((*text)[static_cast<std::size_t>(start16)]) &&
        IsHighSurrogate((*text)[static_cast<std::size_t>(start16) - 1]))
        throw ArgumentOutOfRangeException("startat", "Start index splits a surrogate pair.");
    InputMatcher matcher(*compiled_, *text);
    return CompiledRegex::Find(compiled_, text, matcher.Get(), start16);
}

std::vector<RegexMatch> Regex::Matches(std::string_view input) const {
    std::vector<RegexMatch> matches;
    ForEachMatch(compiled_, SharedUtf16(input), [&](const RegexMatch& match) { matches.push_back(match); });
    return matches;
}

std::string Regex::Replace(std::string_view input, std::string_view replacement) const {
    // Declared outside the loop so that the template is parsed once, however many matches follow.
    const Replacement parsed(replacement, compiled_->table);
    const auto text = SharedUtf16(input);
    return ReplaceMatches(compiled_, text, [&](const RegexMatch& match) { return parsed.Apply(match, *text); });
}

std::string Regex::Replace(std::string_view input, const RegexMatchEvaluator& evaluator) const {
    return ReplaceMatches(compiled_, SharedUtf16(input), evaluator);
}

// "(,)" on "a,b" gives "a", "," and "b", because captured separators are kept; "," on "a," gives
// "a" and an empty piece. Without a match the whole input is the single piece.
std::vector<std::string> Regex::Split(std::string_view input) const {
    const auto text = SharedUtf16(input);
    const std::u16string_view view(*text);
    std::vector<std::string> pieces;
    std::size_t copied = 0;
    ForEachMatch(compiled_, text, [&](const RegexMatch& match) {
        pieces.push_back(ToUtf8(view.substr(copied, static_cast<std::size_t>(match.Index()) - copied)));
        for (int g = 1; g < match.Groups().Count(); ++g)
            if (match.Groups()[g].Success()) pieces.push_back(match.Groups()[g].Value());
        copied = static_cast<std::size_t>(match.Index() + match.Length());
    });
    pieces.push_back(ToUtf8(view.substr(copied)));
    return pieces;
}

bool Regex::IsMatch(std::string_view input, std::string_view pattern, RegexOptions options) {
    // The static forms compile the pattern on every call; for repeated use, keeping a Regex object
    // avoids that.
    return Regex(pattern, options).IsMatch(input);
}

RegexMatch Regex::Match(std::string_view input, std::string_view pattern, RegexOptions options) {
    // The temporary Regex dies here, but the returned match shares its compiled pattern, so
    // NextMatch keeps working.
    return Regex(pattern, options).Match(input);
}

std::vector<RegexMatch> Regex::Matches(std::string_view input, std::string_view pattern, RegexOptions options) {
    return Regex(pattern, options).Matches(input);
}

std::string Regex::Replace(std::string_view input, std::string_view pattern, std::string_view replacement,
                           RegexOptions options) {
    return Regex(pattern, options).Replace(input, replacement);
}

std::string Regex::Replace(std::string_view input, std::string_view pattern, const RegexMatchEvaluator& evaluator,
                           RegexOptions options) {
    return Regex(pattern, options).Replace(input, evaluator);
}

std::vector<std::string> Regex::Split(std::string_view input, std::string_view pattern, RegexOptions options) {
    return Regex(pattern, options).Split(input);
}

}  // namespace Engine
