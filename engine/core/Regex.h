#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Exceptions.h"

// Regular expressions in ICU's syntax, matched over the UTF-16 form of the input, so classes are
// Unicode-aware (\s matches U+3000, \w matches kana and kanji, \d any decimal digit). Indexes and
// lengths count 16-bit units. Groups are numbered as in .NET: unnamed groups first, left to
// right, then named groups in order of first appearance; a name may repeat (the group that took
// part in the match supplies the value). Group names may use letters, digits and "_".
//
// Lines end at "\n" only: "." matches "\r", and "$" matches at the end or before a final "\n".

namespace Engine {

enum class RegexOptions : unsigned {
    None = 0,
    IgnoreCase = 1,
    Multiline = 2,               // ^ and $ match at every line
    ExplicitCapture = 4,         // only named groups capture
    Singleline = 16,             // . matches "\n" too
    IgnorePatternWhitespace = 32,  // blanks are ignored and # starts a comment
    CultureInvariant = 512,      // case folding is culture-free in any case; accepted for clarity
};

constexpr RegexOptions operator|(RegexOptions a, RegexOptions b) {
    return static_cast<RegexOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RegexOptions operator&(RegexOptions a, RegexOptions b) {
    return static_cast<RegexOptions>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool HasFlag(RegexOptions options, RegexOptions flag) { return (options & flag) == flag; }

struct CompiledRegex;  // the compiled pattern and its group table; Regex.cpp

// A match ran past its regex's time limit.
class RegexMatchTimeoutException : public TimeoutException {
public:
    explicit RegexMatchTimeoutException(
        std::string message = "The regular expression match took longer than its time limit.")
        : TimeoutException(std::move(message)) {}
};

// One group of a match. A group that did not take part has Success() false and an empty value.
class RegexGroup {
public:
    bool Success() const { return success_; }
    const std::string& Value() const { return value_; }
    int Index() const { return index_; }
    int Length() const { return length_; }
    // The group's name, or its number as text ("0" for the whole match).
    const std::string& Name() const { return name_; }

private:
    friend struct CompiledRegex;
    bool success_ = false;
    std::string value_;
    int index_ = 0;
    int length_ = 0;
    std::string name_;
};

class RegexGroupCollection {
public:
    int Count() const { return static_cast<int>(groups_.size()); }
    // A failed, empty group for a number or name the pattern does not have.
    const RegexGroup& operator[](int number) const;
    const RegexGroup& operator[](std::string_view name) const;
    std::vector<RegexGroup>::const_iterator begin() const { return groups_.begin(); }
    std::vector<RegexGroup>::const_iterator end() const { return groups_.end(); }

private:
    friend struct CompiledRegex;
    std::vector<RegexGroup> groups_;
};

class RegexMatch {
public:
    // A failed match.
    RegexMatch() = default;

    bool Success() const { return Whole().Success(); }
    const std::string& Value() const { return Whole().Value(); }
    int Index() const { return Whole().Index(); }
    int Length() const { return Whole().Length(); }
    // Group 0 is the whole match.
    const RegexGroupCollection& Groups() const { return groups_; }

    // The next match after this one; after an empty match the search starts one character on.
    RegexMatch NextMatch() const;

private:
    friend struct CompiledRegex;
    const RegexGroup& Whole() const { return groups_[0]; }

    std::shared_ptr<const CompiledRegex> regex_;
    std::shared_ptr<const std::u16string> input_;
    RegexGroupCollection groups_;
    int nextStart_ = -1;
};

using RegexMatchEvaluator = std::function<std::string(const RegexMatch&)>;

// Immutable; one instance may be used from several threads at once.
class Regex {
public:
    // Throws ArgumentException for an invalid pattern (ICU's error name in the message) and
    // ArgumentOutOfRangeException for unknown options.
    explicit Regex(std::string_view pattern, RegexOptions options = RegexOptions::None);
    // Each match stops with RegexMatchTimeoutException once it has run for `timeLimit` of ICU's
    // units (0: no limit). ICU counts a unit as a fixed number of its match engine's steps, about a
    // millisecond of matching, so the same input stops at the same point on every machine. Throws
    // ArgumentOutOfRangeException for a negative limit.
    Regex(std::string_view pattern, RegexOptions options, int timeLimit);

    const std::string& Pattern() const;
    RegexOptions Options() const;
    int TimeLimit() const;

    bool IsMatch(std::string_view input) const;
    // The first match at or after start16; anchors such as ^ still refer to the whole input.
    // Throws ArgumentOutOfRangeException when start16 is outside the input or splits a
    // surrogate pair.
    RegexMatch Match(std::string_view input, int start16 = 0) const;
    std::vector<RegexMatch> Matches(std::string_view input) const;

    // Replaces every match. The replacement understands $1 and ${1} (a group by number), ${name},
    // $$ (a "$"), $& (the match), $` and $' (the input before and after it), $+ (the last group)
    // and $_ (the whole input); a "$" that starts none of these, or names a missing group, stays
    // as it is.
    std::string Replace(std::string_view input, std::string_view replacement) const;
    std::string Replace(std::string_view input, const RegexMatchEvaluator& evaluator) const;

    // The pieces between matches, each group that took part in a match inserted after the piece
    // before it; the whole input alone when nothing matches.
    std::vector<std::string> Split(std::string_view input) const;

    static bool IsMatch(std::string_view input, std::string_view pattern, RegexOptions options = RegexOptions::None);
    static RegexMatch Match(std::string_view input, std::string_view pattern, RegexOptions options = RegexOptions::None);
    static std::vector<RegexMatch> Matches(std::string_view input, std::string_view pattern,
                                           RegexOptions options = RegexOptions::None);
    static std::string Replace(std::string_view input, std::string_view pattern, std::string_view replacement,
                               RegexOptions options = RegexOptions::None);
    static std::string Replace(std::string_view input, std::string_view pattern, const RegexMatchEvaluator& evaluator,
                               RegexOptions options = RegexOptions::None);
    static std::vector<std::string> Split(std::string_view input, std::string_view pattern,
                                          RegexOptions options = RegexOptions::None);

private:
    std::shared_ptr<const CompiledRegex> compiled_;
};

}  // namespace Engine
