/*
 * Numbers the web pages, with separate entries for each store's review page and store page.
 */
#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine {

// The web pages the app opens in a browser.
enum class WebUrlPage : std::int32_t {
    Unknown = 0,
    PaymentServices = 1,
    SpecifiedCommercialTransactions = 2,
    TermsOfService = 3,
    PrivacyPolicy = 4,
    License = 5,
    Contact = 6,
    HowToPlay = 7,
    GoogleReview = 8,
    AppleReview = 9,
    GooglePlayStorePage = 10,
    AppStorePage = 11,
    OfficialX = 12,
    Guideline = 13,
    Refund = 14,
};
// Repeats the members by hand, so a page added to the enumeration has to be added here too.
ENGINE_ENUM(WebUrlPage, Unknown, PaymentServices, SpecifiedCommercialTransactions, TermsOfService, PrivacyPolicy,
            License, Contact, HowToPlay, GoogleReview, AppleReview, GooglePlayStorePage, AppStorePage, OfficialX,
            Guideline, Refund)

}  // namespace Tamsine
