#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct UCollator;

namespace Brivel::DocDb {

// How the database compares text: ICU's collator of one culture at identical strength, applied to
// the case-folded text. So letter case alone makes no difference, while width, kana type and
// accents do; texts that differ only in their canonical composition are equal.
//
// One per connection, on that connection's thread.
class Collator {
public:
    // A culture such as "ja", "en-US" or "en_US"; "" is ICU's root order.
    explicit Collator(std::string culture);
    ~Collator();
    Collator(const Collator&) = delete;
    Collator& operator=(const Collator&) = delete;

    const std::string& Culture() const { return culture_; }
    // The version of ICU's rules for this collator, "a.b.c.d"; another version may order texts
    // differently, so stored keys must then be made again.
    std::string Version() const;

    // The comparison key of a text: ICU's sort key of the case-folded text (bytes, compared as
    // such), without the terminating zero. Invalid UTF-8 reads as U+FFFD.
    const std::string& SortKey(std::string_view text);
    // The case-folded text, UTF-8.
    void Fold(std::string_view text, std::string& out);

private:
    void ToFoldedUtf16(std::string_view text);

    std::string culture_;
    UCollator* collator_ = nullptr;
    std::vector<char16_t> utf16_;
    std::vector<char16_t> folded_;
    std::string key_;
    // Short texts repeat a lot (sender ids, kinds), and a sort key costs far more than a lookup.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> recentKeys_;
};

}  // namespace Brivel::DocDb
