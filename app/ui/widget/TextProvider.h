#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "engine/rx/Observable.h"

namespace Engine {
class FontAsset;
}

namespace Tamsine {
class ILocalizeProvider;
}

namespace Tamsine::UI {

// One argument of a localised format: a text, an integer or a number.
using TextArgument = std::variant<std::string, std::int64_t, double>;
using TextArguments = std::vector<TextArgument>;
// A date, or a span, with the key of the format string it is written with.
using TimeArguments = std::vector<std::pair<Engine::DateTime, std::string>>;
using SpanArguments = std::vector<std::pair<Engine::TimeSpan, std::string>>;

// Builds the texts of the localised labels from keys, in the localisation's culture, and hands
// them its font. Main thread.
class TextProvider {
public:
    // What a label asked to show: the fields its set operations record.
    struct Request {
        bool initialized = false;
        std::string currentKey;
        std::optional<std::vector<std::string>> currentKeys;
        TextArguments currentArgs;
        std::optional<TimeArguments> timeArgs;
        std::optional<SpanArguments> spanArgs;

        void SetText(std::string id, TextArguments args);
        void SetText(std::vector<std::string> ids, TextArguments args);
        void SetDateText(std::string id, TimeArguments args);
        void SetTimeSpanText(std::string id, SpanArguments args);
    };

    explicit TextProvider(ILocalizeProvider& provider) : provider_(provider) {}

    // The date-time of tick 0 (0001-01-01 00:00:00), to which spans are added for formatting.
    static Engine::DateTime Zero() { return Engine::DateTime(0); }

    std::string Get(std::string_view key) const;
    ILocalizeProvider& Provider() const { return provider_; }
    std::shared_ptr<Engine::FontAsset> FontAsset() const;
    Engine::Rx::Observable<std::shared_ptr<Engine::FontAsset>> RefreshFontObservable() const;

    // The text of a request. FormatException when a format string and its arguments do not fit.
    std::string Format(const std::string& id, const std::optional<std::vector<std::string>>& keys,
                       const TextArguments& args, const std::optional<TimeArguments>& timeArgs,
                       const std::optional<SpanArguments>& spanArgs) const;
    std::string Format(const Request& request) const {
        return Format(request.currentKey, request.currentKeys, request.currentArgs, request.timeArgs, request.spanArgs);
    }

private:
    template <class Pairs, class ToDate>
    std::string FormatDates(const std::string& id, const Pairs& pairs, ToDate toDate) const;
    std::string Compose(const std::string& format, const TextArguments& args) const;

    ILocalizeProvider& provider_;
};

}  // namespace Tamsine::UI
