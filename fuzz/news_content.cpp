// The news pop-up's outside input: the body page's address against the news hosts
// (app/ui/news/NewsWebHosts) and the operator's rich text (app/ui/news/NewsRichText). An address
// on the list is a web address whose host, as a browser reads it, is a listed one; the kept text
// draws nothing slanted or banded, keeping it again changes nothing, and only tags are taken out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/ui/news/NewsRichText.h"
#include "app/ui/news/NewsWebHosts.h"
#include "engine/core/Color.h"
#include "engine/core/Debug.h"
#include "engine/core/Utf16.h"
#include "engine/text/RichText.h"
#include "fuzz/FuzzSupport.h"

namespace {

char LowerOfNewsFuzz(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerTextOfNewsFuzz(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerOfNewsFuzz(c);
    return out;
}

void CheckAddress(std::string_view url) {
    using Tamsine::UI::News::NewsWebHosts;
    if (!NewsWebHosts::Allows(url, "news.example")) return;
    Fuzz::Check(NewsWebHosts::Allows(url, ""), "a listed address is a web address");
    const std::string lower = LowerTextOfNewsFuzz(url);
    const std::size_t start = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
    Fuzz::Check(start > 0, "only http and https");
    for (const unsigned char c : url) Fuzz::Check(c > 0x20 && c != 0x7F, "no blank or control character");
    std::string_view authority = std::string_view(lower).substr(start);
    authority = authority.substr(0, authority.find_first_of("/?#\\"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    Fuzz::Check(authority.starts_with("news.example"), "the host is the listed one");
    const std::string_view after = authority.substr(12);
    Fuzz::Check(after.empty() || after.front() == ':', "the host ends where the browser ends it");
}

void CheckRichText(std::string_view text) {
    using Tamsine::UI::News::NewsRichText;
    const std::string kept = NewsRichText::KeepAllowedTags(std::string(text));
    Fuzz::Check(kept.size() <= text.size(), "tags are only taken out");
    Fuzz::Check(NewsRichText::KeepAllowedTags(kept) == kept, "keeping again changes nothing");
    const Engine::RichText drawn = Engine::RichText::Parse(Engine::ToUtf16(kept), Engine::RichTextStyle());
    for (const Engine::RichTextSpan& span : drawn.spans()) {
        Fuzz::Check(!span.style.italic, "nothing slanted");
        Fuzz::Check(!span.style.marked, "no marker band");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    const bool address = (input.Byte() & 1) != 0;
    if (address)
        CheckAddress(input.Rest());
    else
        CheckRichText(input.Rest());
    return 0;
}
