#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/define/WebUrlPage.h"

namespace Tamsine {
class WebUrlConfiguration;
}

namespace Tamsine::Master {

// The app's web pages from the build's configuration record, with their display titles. Without
// a record no page has an address.
class WebUrlRepository {
public:
    explicit WebUrlRepository(std::shared_ptr<const WebUrlConfiguration> configuration);

    // The address of the first configured item of that page; false and the empty text when none.
    bool TryGet(WebUrlPage page, std::string& url) const;
    // The page's address with the user's details as query values; empty when it has no address.
    std::string GetUrlWithUserInfo(WebUrlPage pageType, std::string_view mid, std::string_view userId,
                                   std::string_view name) const;
    // The page's display title; empty for pages without one and for unknown values.
    static std::string GetTitle(WebUrlPage page);

private:
    std::shared_ptr<const WebUrlConfiguration> configuration;
};

}  // namespace Tamsine::Master
