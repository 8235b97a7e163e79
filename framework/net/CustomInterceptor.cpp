/*
 * Stamps the current authorization and cookie entries on each call. UpdateToken and UpdateCookie
 * rebuild two separate lists, so either can change without touching the other, and the three call
 * hooks share CreateCustomContext, which joins the lists afresh for each call.
 */
#include "framework/net/CustomInterceptor.h"

#include <utility>

#include "framework/core/DecorationLogger.h"

namespace Brivel::Net {

CustomInterceptor::CustomInterceptor(std::shared_ptr<DecorationLogger> logger) : logger_(std::move(logger)) {}

CallContext CustomInterceptor::AsyncUnaryCall(CallContext context) { return CreateCustomContext(std::move(context)); }

CallContext CustomInterceptor::AsyncServerStreamingCall(CallContext context) {
    return CreateCustomContext(std::move(context));
}

CallContext CustomInterceptor::AsyncDuplexStreamingCall(CallContext context) {
    return CreateCustomContext(std::move(context));
}

Metadata CustomInterceptor::Header() {
    Metadata header;
    header.reserve(mainHeaderEntryList_.size() + cookieHeaderEntryList_.size());
    header.insert(header.end(), mainHeaderEntryList_.begin(), mainHeaderEntryList_.end());
    header.insert(header.end(), cookieHeaderEntryList_.begin(), cookieHeaderEntryList_.end());
    return header;
}

void CustomInterceptor::UpdateToken(std::string newToken, std::int64_t expireAt) {
    accessToken_ = std::move(newToken);
    tokenExpireAt_ = expireAt;
    mainHeaderEntryList_.clear();
    // Header() reads this prebuilt entry, not accessToken_; until the first update no
    // authorization entry goes out.
    mainHeaderEntryList_.emplace_back(HeaderAuthorization, HeaderBearer + accessToken_);
}

void CustomInterceptor::UpdateCookie(const std::vector<std::string>& cookies) {
    cookieHeaderEntryList_.clear();
    for (const auto& cookie : cookies) cookieHeaderEntryList_.emplace_back(HeaderCookie, cookie);
}

IndexCounter::Scope CustomInterceptor::NoAuthScope() { return counter_.Add(); }

bool CustomInterceptor::HasToken() const { return counter_.Count() <= 0 && !accessToken_.empty(); }

bool CustomInterceptor::TokenAvailable(std::int64_t currentMilliSec) const {
    // The bound is inclusive: with expiry 5000, a call at 5000 is due and one at 4999 is not.
    return HasToken() && tokenExpireAt_ <= currentMilliSec;
}

bool CustomInterceptor::ExpireToken(std::int64_t currentMilliSec) const { return TokenAvailable(currentMilliSec); }

CallContext CustomInterceptor::CreateCustomContext(CallContext origin) {
    // Assigns rather than appends, so headers the caller put in the options are lost.
    origin.options.headers = Header();
    return origin;
}

}  // namespace Brivel::Net
