#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/define/WebUrlPage.h"

namespace Tamsine {

// The addresses of the app's web pages, from the built-in record "Config/WebUrlConfiguration":
//   {"items": [{"pageType": "Contact", "url": "https://..."}, ...]}
class WebUrlConfiguration {
public:
    static constexpr std::string_view ResourcePath = "Config/WebUrlConfiguration";

    struct Item {
        Item() = default;
        Item(WebUrlPage pageType, std::string url) : pageType(pageType), url(std::move(url)) {}

        WebUrlPage pageType = WebUrlPage::Unknown;
        std::string url;
    };

    WebUrlConfiguration() = default;
    explicit WebUrlConfiguration(std::vector<Item> items) : items_(std::move(items)) {}

    // A text that is no such record logs an error and gives no items.
    static WebUrlConfiguration FromJson(std::string_view json);
    // The same record read strictly, for records a person writes: nothing, with `why` saying what is
    // wrong, for a text that is no {"items": [...]} record, an item without the texts "pageType" and
    // "url", a page kind the app does not know or a key of neither.
    static std::optional<WebUrlConfiguration> FromJsonStrict(std::string_view json, std::string& why);
    // The record at path; null (logged) when there is no such resource.
    static std::shared_ptr<const WebUrlConfiguration> Load(std::string_view path = ResourcePath);

    // The address of the first item of that page kind; false and the empty text when none has it.
    bool TryGet(WebUrlPage pageType, std::string& url) const;

    // The page's address with the user's name, mid and user id (each only when not empty) and the
    // device's system, app version and model added as query values:
    // ...?name=N&mid=M&pid=P&os=O&app_ver=V&model=D. Empty when the page has no address, and when
    // its address is no absolute http or https address (logged), so nothing else gets opened.
    std::string GetUrlWithUserInfo(WebUrlPage pageType, std::string_view mid, std::string_view userId,
                                   std::string_view name) const;

    // Form encoding of the text's UTF-8 bytes: letters, digits and ! ( ) * - . _ stay, a blank
    // becomes "+", every other byte "%" and two lower-case hex digits.
    static std::string UrlEncode(std::string_view text);

private:
    std::vector<Item> items_;
};

}  // namespace Tamsine
