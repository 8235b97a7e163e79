/*
 * Builds localized strings from a key, or a list of keys, plus arguments that may be plain values,
 * dates or time spans. A Request only stores what to show; Format does the work, looking texts up
 * through the provider and filling them in with its culture. When there is an id, date and span
 * values become strings first and then go through the same composition as plain arguments.
 */
#include "app/ui/widget/TextProvider.h"

#include "app/localize/ILocalizeProvider.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Format.h"

namespace Tamsine::UI {
namespace {

// Falls back to the current culture while the provider has none.
const Engine::CultureInfo& TextProviderCulture(const ILocalizeProvider& provider) {
    const Engine::CultureInfo* culture = provider.GetCulture();
    return culture ? *culture : Engine::CultureInfo::CurrentCulture();
}

struct TextArgumentText {
    std::string_view format;
    const Engine::CultureInfo& culture;
    // Strings ignore the format they are given; numbers pass it on.
    std::string operator()(const std::string& value) const { return value; }
    std::string operator()(std::int64_t value) const { return Engine::ToString(value, format, culture); }
    std::string operator()(double value) const { return Engine::ToString(value, format, culture); }
};

}  // namespace
}  // namespace Tamsine::UI

// Sits above Compose because a specialization must be declared before any use that would
// instantiate the primary template.
template <>
struct Engine::Formatter<Tamsine::UI::TextArgument> {
    static std::string ToString(const Tamsine::UI::TextArgument& value, std::string_view format,
                                const Engine::CultureInfo& culture) {
        return std::visit(Tamsine::UI::TextArgumentText{format, culture}, value);
    }
};

namespace Tamsine::UI {

void TextProvider::Request::SetText(std::string id, TextArguments args) {
    initialized = true;
    currentKey = std::move(id);
    currentArgs = std::move(args);
    // Format tests dates and spans before everything else, so leftovers from an earlier request
    // would hide the new text.
    timeArgs.reset();
    spanArgs.reset();
}

void TextProvider::Request::SetText(std::vector<std::string> ids, TextArguments args) {
    initialized = true;
    currentKeys = std::move(ids);
    currentArgs = std::move(args);
    timeArgs.reset();
    spanArgs.reset();
}

void TextProvider::Request::SetDateText(std::string id, TimeArguments args) {
    initialized = true;
    currentKey = std::move(id);
    currentArgs.clear();
    timeArgs = std::move(args);
    spanArgs.reset();
}

void TextProvider::Request::SetTimeSpanText(std::string id, SpanArguments args) {
    initialized = true;
    currentKey = std::move(id);
    currentArgs.clear();
    spanArgs = std::move(args);
    timeArgs.reset();
}

std::string TextProvider::Get(std::string_view key) const { return provider_.Get(key); }

std::shared_ptr<Engine::FontAsset> TextProvider::FontAsset() const { return provider_.GetTmpFontAsset(); }

Engine::Rx::Observable<std::shared_ptr<Engine::FontAsset>> TextProvider::RefreshFontObservable() const {
    return provider_.RefreshFontObservable();
}

std::string TextProvider::Compose(const std::string& format, const TextArguments& args) const {
    std::vector<Engine::FormatDetail::Arg> list;
    list.reserve(args.size());
    for (const TextArgument& arg : args) list.push_back(Engine::FormatDetail::MakeArg(arg));
    return Engine::FormatDetail::Compose(TextProviderCulture(provider_), format, list);
}

// `toDate` turns each value into a date, so dates and spans share this code. Each pair holds a
// value and the key of the text used as its pattern.
template <class Pairs, class ToDate>
std::string TextProvider::FormatDates(const std::string& id, const Pairs& pairs, ToDate toDate) const {
    const Engine::CultureInfo& culture = TextProviderCulture(provider_);
    if (id.empty()) {
        if (pairs.empty()) return {};
        // Without an id only the first pair counts, and its formatted value is the whole result.
        return Engine::ToString(toDate(pairs.front().first), Get(pairs.front().second), culture);
    }
    TextArguments texts;
    texts.reserve(pairs.size());
    for (const auto& [value, key] : pairs) texts.emplace_back(Engine::ToString(toDate(value), Get(key), culture));
    return Compose(Get(id), texts);
}

std::string TextProvider::Format(const std::string& id, const std::optional<std::vector<std::string>>& keys,
                                 const TextArguments& args, const std::optional<TimeArguments>& timeArgs,
                                 const std::optional<SpanArguments>& spanArgs) const {
    // The order sets the priority: dates, then spans, then an id, then joined keys.
    if (timeArgs) return FormatDates(id, *timeArgs, [](Engine::DateTime date) { return date; });
    // Adding the span to Zero() makes it a date that date patterns can print: 90 minutes gives the
    // moment an hour and a half after Zero().
    if (spanArgs) return FormatDates(id, *spanArgs, [](Engine::TimeSpan span) { return Zero() + span; });
    if (id.empty()) {
        if (!keys) return {};
        std::string joined;
        for (const std::string& key : *keys)
            if (!key.empty()) joined += Get(key);
        // Without arguments the joined text is returned as it stands, so placeholders in it are
        // not processed.
        return args.empty() ? joined : Compose(joined, args);
    }
    const std::string text = Get(id);
    return args.empty() ? text : Compose(text, args);
}

}  // namespace Tamsine::UI
