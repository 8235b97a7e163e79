#pragma once

#include <string>
#include <string_view>

namespace Tamsine {
class LocalizeService;
}

namespace Tamsine::UI {

// Texts by localisation key for the rich-text labels, from the localisation service.
class TextProvider {
public:
    explicit TextProvider(LocalizeService& provider) : provider_(provider) {}

    std::string Get(std::string_view key) const;
    LocalizeService& Provider() const { return provider_; }

private:
    LocalizeService& provider_;
};

}  // namespace Tamsine::UI
