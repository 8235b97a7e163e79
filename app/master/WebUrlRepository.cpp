/*
 * Serves web page addresses by passing requests on to an optional configuration record, and page
 * titles from a fixed table. Address lookups check for the record first and report no address when
 * it is null; titles do not depend on it.
 */
#include "app/master/WebUrlRepository.h"

#include <utility>

#include "app/config/WebUrlConfiguration.h"

namespace Tamsine::Master {

WebUrlRepository::WebUrlRepository(std::shared_ptr<const WebUrlConfiguration> configuration)
    : configuration(std::move(configuration)) {}

// Clears url when there is no configuration, so text left in the caller's string is not mistaken
// for an address.
bool WebUrlRepository::TryGet(WebUrlPage page, std::string& url) const {
    if (!configuration) {
        url.clear();
        return false;
    }
    return configuration->TryGet(page, url);
}

std::string WebUrlRepository::GetUrlWithUserInfo(WebUrlPage pageType, std::string_view mid, std::string_view userId,
                                                 std::string_view name) const {
    if (!configuration) return {};
    return configuration->GetUrlWithUserInfo(pageType, mid, userId, name);
}

// A page added to the enum gets an empty title until it has a case here.
std::string WebUrlRepository::GetTitle(WebUrlPage page) {
    switch (page) {
        case WebUrlPage::PaymentServices: return "資金決済法に基づく表示";
        case WebUrlPage::SpecifiedCommercialTransactions: return "特定商取引法に基づく表示";
        case WebUrlPage::TermsOfService: return "利用規約";
        case WebUrlPage::PrivacyPolicy: return "プライバシーポリシー";
        case WebUrlPage::License: return "ライセンス";
        case WebUrlPage::Contact: return "お問い合わせ";
        case WebUrlPage::HowToPlay: return "遊び方";
        case WebUrlPage::Guideline: return "コーデ作成ガイドライン";
        default: return {};
    }
}

}  // namespace Tamsine::Master
