/*
 * Turns marked-up UTF-16 text into visible text, style spans and index maps between source and
 * visible positions. Parse first collects well-formed tags as tokens, then pairs opening tags with
 * closing ones, and finally walks the source once: paired tags change a style stack and vanish
 * from the visible text, while unpaired or malformed ones stay in it as ordinary characters. The
 * lookup methods afterwards only read the tables which that walk filled.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <optional>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/Settings.h"

namespace Engine {
namespace {

enum class TagKind { Bold, Italic, Color, Size, Mark };

// The value is signed for Add, and for Percent it is a percentage of the enclosing size, so 150
// means one and a half times.
struct SizeChange {
    enum class Kind { Absolute, Add, Percent } kind = Kind::Absolute;
    float value = 0;
};

struct Token {
    int start = 0;
    int end = 0;  // just after '>'
    TagKind kind = TagKind::Bold;
    bool closing = false;
    Color color;
    SizeChange size;
    // Index of the matching tag in the same token vector, set on both sides by MatchTags. While it
    // is -1, Parse treats the tag as plain text.
    int partner = -1;
};

// The longest tag read; anything longer stays text.
constexpr int kMaxTagLength = 32;

// Red sits in the highest byte and alpha in the lowest, the layout FromRgba unpacks.
struct NamedColor {
    std::u16string_view name;
    std::uint32_t rgba;
};

constexpr NamedColor kNamedColors[] = {
    {u"aqua", 0x00ffffff},      {u"black", 0x000000ff},  {u"blue", 0x0000ffff},   {u"brown", 0xa52a2aff},
    {u"cyan", 0x00ffffff},      {u"darkblue", 0x0000a0ff}, {u"fuchsia", 0xff00ffff}, {u"green", 0x008000ff},
    {u"grey", 0x808080ff},      {u"gray", 0x808080ff},   {u"lightblue", 0xadd8e6ff}, {u"lime", 0x00ff00ff},
    {u"magenta", 0xff00ffff},   {u"maroon", 0x800000ff}, {u"navy", 0x000080ff},   {u"olive", 0x808000ff},
    {u"orange", 0xffa500ff},    {u"purple", 0x800080ff}, {u"red", 0xff0000ff},    {u"silver", 0xc0c0c0ff},
    {u"teal", 0x008080ff},      {u"white", 0xffffffff},  {u"yellow", 0xffff00ff},
};

// Folds ASCII letters only, which is enough for tag and colour names and does not depend on a
// locale.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameName(std::u16string_view a, std::u16string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

// Strips one pair of equal quotes. The length check keeps a lone quote from counting as both ends.
// The result may be empty, which both value parsers refuse.
std::u16string_view Unquote(std::u16string_view value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

Color FromRgba(std::uint32_t rgba) {
    return Color(((rgba >> 24) & 0xff) / 255.0f, ((rgba >> 16) & 0xff) / 255.0f, ((rgba >> 8) & 0xff) / 255.0f,
                 (rgba & 0xff) / 255.0f);
}

// Takes # with six or eight hex digits, or a listed name in any letter case. Nothing is returned
// for other input, which leaves the whole tag as text.
std::optional<Color> ParseColor(std::u16string_view value) {
    if (!value.empty() && value.front() == u'#') {
        if (value.size() != 7 && value.size() != 9) return std::nullopt;
        std::uint32_t rgba = 0;
        for (char16_t c : value.substr(1)) {
            const int digit = HexDigit(c);
            if (digit < 0) return std::nullopt;
            rgba = (rgba << 4) | static_cast<std::uint32_t>(digit);
        }
        // Six digits carry no alpha, so opaque is appended: #ff8000 becomes 0xff8000ff.
        if (value.size() == 7) rgba = (rgba << 8) | 0xff;
        return FromRgba(rgba);
    }
    for (const auto& named : kNamedColors)
        if (SameName(value, named.name)) return FromRgba(named.rgba);
    return std::nullopt;
}

// [+-]digits[.digits] or digits[.digits]%.
std::optional<SizeChange> ParseSize(std::u16string_view value) {
    SizeChange change;
    bool negative = false;
    if (!value.empty() && (value.front() == u'+' || value.front() == u'-')) {
        change.kind = SizeChange::Kind::Add;
        negative = value.front() == u'-';
        value.remove_prefix(1);
    }
    if (!value.empty() && value.back() == u'%') {
        // A signed percentage such as +50% is refused, since a sign already means an amount to
        // add.
        if (change.kind == SizeChange::Kind::Add) return std::nullopt;
        change.kind = SizeChange::Kind::Percent;
        value.remove_suffix(1);
    }
    if (value.empty()) return std::nullopt;
    double number = 0;
    double scale = 0;
    int digits = 0;
    for (char16_t c : value) {
        // A point counts only once and only after a digit; any other point falls through to the
        // digit test and is refused. In 1.5 the point sets scale to 1, then the 5 lowers it to 0.1
        // and adds 0.5.
        if (c == u'.' && scale == 0 && digits > 0) {
            scale = 1;
            continue;
        }
        // At most ten digits are accepted, counting both sides of the point.
        if (c < u'0' || c > u'9' || digits > 9) return std::nullopt;
        ++digits;
        if (scale > 0) {
            scale /= 10;
            number += (c - u'0') * scale;
        } else {
            number = number * 10 + (c - u'0');
        }
    }
    if (scale == 1) return std::nullopt;  // a trailing '.'
    change.value = static_cast<float>(negative ? -number : number);
    // Only an absolute size must be positive here. Results of 0% or a large subtraction are raised
    // to MinSize later, in Apply.
    if (change.kind == SizeChange::Kind::Absolute && change.value <= 0) return std::nullopt;
    return change;
}

// Reads what stands between the angle brackets. Names must match exactly apart from case, so inner
// spaces make the tag plain text. A closing tag takes no value, bold and italic never do, and the
// other opening tags require one. The caller fills in start and end.
std::optional<Token> ReadTag(std::u16string_view body) {
    Token token;
    if (!body.empty() && body.front() == u'/') {
        token.closing = true;
        body.remove_prefix(1);
    }
    const std::size_t equals = body.find(u'=');
    const std::u16string_view name = body.substr(0, equals);
    const bool hasValue = equals != std::u16string_view::npos;
    if (token.closing && hasValue) return std::nullopt;
    if (SameName(name, u"b") || SameName(name, u"i")) {
        if (hasValue) return std::nullopt;
        token.kind = SameName(name, u"b") ? TagKind::Bold : TagKind::Italic;
        return token;
    }
    // The text colour and the highlight band take one colour value.
    if (SameName(name, u"color") || SameName(name, u"mark")) {
        token.kind = SameName(name, u"color") ? TagKind::Color : TagKind::Mark;
        if (token.closing) return token;
        if (!hasValue) return std::nullopt;
        auto color = ParseColor(Unquote(body.substr(equals + 1)));
        if (!color) return std::nullopt;
        token.color = *color;
        return token;
    }
    if (SameName(name, u"size")) {
        token.kind = TagKind::Size;
        if (token.closing) return token;
        if (!hasValue) return std::nullopt;
        auto size = ParseSize(Unquote(body.substr(equals + 1)));
        if (!size) return std::nullopt;
        token.size = *size;
        return token;
    }
    return std::nullopt;
}

std::vector<Token> ReadTags(std::u16string_view source) {
    std::vector<Token> tokens;
    for (std::size_t at = source.find(u'<'); at != std::u16string_view::npos; at = source.find(u'<', at + 1)) {
        const std::size_t close = source.find_first_of(u"<>", at + 1);
        if (close == std::u16string_view::npos) break;
        // Another '<' before any '>' means this one opens no tag; the search resumes just after
        // it, so in "a < <b>" the bold tag is still found.
        if (source[close] == u'<' || close - at - 1 > static_cast<std::size_t>(kMaxTagLength)) continue;
        if (auto token = ReadTag(source.substr(at + 1, close - at - 1))) {
            token->start = static_cast<int>(at);
            token->end = static_cast<int>(close + 1);
            tokens.push_back(*token);
            // Continue after the '>' so that the tag's own characters are not scanned again.
            at = close;
        }
    }
    return tokens;
}

// Pairs each closing tag with the nearest open tag of its kind; open tags above that one are
// left without a partner.
void MatchTags(std::vector<Token>& tokens) {
    std::vector<int> open;
    for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
        if (!tokens[i].closing) {
            open.push_back(i);
            continue;
        }
        for (int depth = static_cast<int>(open.size()) - 1; depth >= 0; --depth) {
            if (tokens[open[depth]].kind != tokens[i].kind) continue;
            tokens[open[depth]].partner = i;
            tokens[i].partner = open[depth];
            // Drops the matched tag and everything opened after it, so partnered tags always nest.
            // In <b><i></b></i> the bold pair matches, <i> is discarded, and </i> then finds
            // nothing to close.
            open.resize(static_cast<std::size_t>(depth));
            break;
        }
    }
}

// Gives the lower-case spelling, however the source wrote the tag.
std::u16string CloserOf(TagKind kind) {
    switch (kind) {
        case TagKind::Bold: return u"</b>";
        case TagKind::Italic: return u"</i>";
        case TagKind::Color: return u"</color>";
        case TagKind::Size: return u"</size>";
        case TagKind::Mark: return u"</mark>";
    }
    return {};
}

// Works on a copy, so the enclosing style stays intact on Parse's stack. Relative sizes build on
// the enclosing one: from 20, 150% gives 30, and a nested +4 gives 34 if maxSize allows it.
RichTextStyle Apply(const Token& tag, RichTextStyle style, float maxSize) {
    switch (tag.kind) {
        case TagKind::Bold: style.bold = true; break;
        case TagKind::Italic: style.italic = true; break;
        case TagKind::Color: style.color = tag.color; break;
        case TagKind::Mark:
            style.marked = true;
            style.mark = tag.color;
            break;
        case TagKind::Size:
            switch (tag.size.kind) {
                case SizeChange::Kind::Absolute: style.size = tag.size.value; break;
                case SizeChange::Kind::Add: style.size += tag.size.value; break;
                case SizeChange::Kind::Percent: style.size = style.size * tag.size.value / 100.0f; break;
            }
            // Clamping at each level also bounds what nested relative sizes start from.
            style.size = Mathf::Clamp(style.size, RichText::MinSize, maxSize);
            break;
    }
    return style;
}

}  // namespace

// A setting outside the range is pulled to the nearest limit, so zero or a negative number yields
// MinSize and not the default.
float RichText::MaxSize() {
    const auto configured = Settings::GetInt("RichTextMaxSize");
    if (!configured) return DefaultMaxSize;
    return Mathf::Clamp(static_cast<float>(*configured), MinSize, HardMaxSize);
}

// When `enabled` is false there are no tokens, so the source is copied unchanged in the base
// style.
RichText RichText::Parse(std::u16string_view source, const RichTextStyle& base, bool enabled) {
    RichText text;
    std::vector<Token> tokens;
    if (enabled) {
        tokens = ReadTags(source);
        MatchTags(tokens);
    }
    text.visible_.reserve(source.size());
    text.sourceOfVisible_.reserve(source.size() + 1);
    text.visibleOfSource_.reserve(source.size() + 1);

    // Read once, and only for a text that sets sizes.
    float maxSize = base.size;
    // Including the base size in the limit keeps a size tag from being capped below a base that is
    // itself larger than the setting.
    if (std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == TagKind::Size && t.partner >= 0; }))
        maxSize = Mathf::Max(MaxSize(), base.size);
    std::vector<RichTextStyle> styles{base};
    // Copies one source unit and extends both index maps. Calls must come in source order, because
    // visibleOfSource_ is indexed by position and grows one entry per source unit.
    auto addUnit = [&](int sourceIndex) {
        const int visibleIndex = static_cast<int>(text.visible_.size());
        text.visible_.push_back(source[static_cast<std::size_t>(sourceIndex)]);
        text.sourceOfVisible_.push_back(sourceIndex);
        text.visibleOfSource_.push_back(visibleIndex);
        auto& spans = text.spans_;
        // Equal neighbouring styles share a span, so an empty pair such as <b></b> between two
        // letters does not split it.
        if (!spans.empty() && spans.back().end == visibleIndex && spans.back().style == styles.back())
            spans.back().end = visibleIndex + 1;
        else
            spans.push_back(RichTextSpan{visibleIndex, visibleIndex + 1, styles.back()});
    };

    int at = 0;
    for (const Token& token : tokens) {
        // `at` is not moved, so an unpaired tag is copied as visible text by a later addUnit loop.
        if (token.partner < 0) continue;
        while (at < token.start) addUnit(at++);
        // Units inside a tag map to the visible character that follows. For a<b>c</b>, source
        // positions 1 to 4 all map to visible 1.
        for (; at < token.end; ++at) text.visibleOfSource_.push_back(static_cast<int>(text.visible_.size()));
        if (token.closing) {
            // Popping the top is right only because MatchTags leaves partnered tags properly
            // nested; the base style stays at the bottom.
            styles.pop_back();
        } else {
            styles.push_back(Apply(token, styles.back(), maxSize));
            // Records the range between the two tags, for ClosingTagsAt.
            text.tags_.push_back(OpenTag{token.end, tokens[static_cast<std::size_t>(token.partner)].start,
                                         CloserOf(token.kind)});
        }
    }
    while (at < static_cast<int>(source.size())) addUnit(at++);
    // Both maps get an entry for the end position, so a caret or range end can be converted too.
    // In a<b>c</b> visible 2 maps to source 9, after the closing tag.
    text.sourceOfVisible_.push_back(static_cast<int>(source.size()));
    text.visibleOfSource_.push_back(static_cast<int>(text.visible_.size()));
    // StyleAt falls back on the last span, so there must be one even when nothing is visible.
    if (text.spans_.empty()) text.spans_.push_back(RichTextSpan{0, 0, base});
    return text;
}

// Spans are contiguous and sorted, so the first one ending after the index holds it. An index at
// or past the end takes the last span's style.
const RichTextStyle& RichText::StyleAt(int visibleIndex) const {
    auto span = std::upper_bound(spans_.begin(), spans_.end(), visibleIndex,
                                 [](int index, const RichTextSpan& s) { return index < s.end; });
    return span == spans_.end() ? spans_.back().style : span->style;
}

// The valid range includes the visible length itself, which gives the source length.
int RichText::SourceIndexOf(int visibleIndex) const {
    if (visibleIndex < 0 || visibleIndex >= static_cast<int>(sourceOfVisible_.size()))
        throw ArgumentOutOfRangeException("visibleIndex");
    return sourceOfVisible_[static_cast<std::size_t>(visibleIndex)];
}

int RichText::VisibleIndexOf(int sourceIndex) const {
    if (sourceIndex < 0 || sourceIndex >= static_cast<int>(visibleOfSource_.size()))
        throw ArgumentOutOfRangeException("sourceIndex");
    return visibleOfSource_[static_cast<std::size_t>(sourceIndex)];
}

// Returns what must be appended to the source cut at this index to close its open tags. In
// <b><i>x</i></b> index 7 gives </i></b>, whereas index 8, already inside </i>, gives only </b>.
// Both ends of a tag's range count as inside.
std::u16string RichText::ClosingTagsAt(int sourceIndex) const {
    std::u16string closers;
    // tags_ is in opening order, so walking it backwards closes the innermost first.
    for (auto tag = tags_.rbegin(); tag != tags_.rend(); ++tag)
        if (tag->end <= sourceIndex && sourceIndex <= tag->closeStart) closers += tag->closer;
    return closers;
}

}  // namespace Engine
