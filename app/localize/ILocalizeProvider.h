#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/rx/Observable.h"

namespace Engine {
class CultureInfo;
class FontAsset;
}  // namespace Engine

namespace Tamsine {

// What localised labels read: texts by key, the culture dates and times are formatted with, and
// the base font with the stream that announces it after each completed load.
class ILocalizeProvider {
public:
    virtual ~ILocalizeProvider() = default;

    // The base font after each completed load.
    virtual Engine::Rx::Observable<std::shared_ptr<Engine::FontAsset>> RefreshFontObservable() = 0;
    // The text of the key; empty when there are no texts yet or the key is absent.
    virtual std::string Get(std::string_view key) const = 0;
    // The culture of the loaded language; null before the first completed load.
    virtual const Engine::CultureInfo* GetCulture() const = 0;
    // The base font; null when there is none.
    virtual std::shared_ptr<Engine::FontAsset> GetTmpFontAsset() const = 0;
};

}  // namespace Tamsine
