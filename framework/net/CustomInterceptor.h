#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/IndexCounter.h"
#include "framework/net/IHeader.h"
#include "framework/net/Interceptor.h"

namespace Brivel {
class DecorationLogger;
}

namespace Brivel::Net {

// Puts the session's bearer token and the cookies the server last set on every call that
// passes, unary or streaming, and answers whether the token has to be refreshed. Main-thread
// object.
class CustomInterceptor final : public Interceptor, public IHeader {
public:
    // gRPC keys travel in lower case (gRPC C++ refuses upper-case ones).
    static constexpr const char* HeaderAuthorization = "authorization";
    static constexpr const char* HeaderBearer = "Bearer ";
    static constexpr const char* HeaderCookie = "cookie";

    explicit CustomInterceptor(std::shared_ptr<DecorationLogger> logger);

    CallContext AsyncUnaryCall(CallContext context) override;
    CallContext AsyncServerStreamingCall(CallContext context) override;
    CallContext AsyncDuplexStreamingCall(CallContext context) override;

    // The authorization entry, then the cookie entries, as they are now.
    Metadata Header() override;

    // "Bearer " followed by the token replaces the authorization entry; an empty token gives
    // "Bearer " alone.
    void UpdateToken(std::string newToken, std::int64_t expireAt);
    // One cookie entry per string, in order, replacing the previous ones.
    void UpdateCookie(const std::vector<std::string>& cookies);
    // While a scope is open no refresh is due; the authorization entry still goes out.
    IndexCounter::Scope NoAuthScope();

    // Some no-auth scope is open.
    bool InNoAuthScope() const { return counter_.Count() > 0; }
    std::int32_t NoAuthScopeCount() const { return counter_.Count(); }
    // No no-auth scope is open and the token is not empty.
    bool HasToken() const;
    // Whether a refresh is due for a call made at `currentMilliSec`: HasToken() and the token
    // expires at or before it.
    bool TokenAvailable(std::int64_t currentMilliSec) const;
    bool ExpireToken(std::int64_t currentMilliSec) const;

    // `origin` with its headers replaced by Header(); method, host, deadline and token stay.
    CallContext CreateCustomContext(CallContext origin);

    const std::string& AccessToken() const { return accessToken_; }
    void SetAccessToken(std::string token) { accessToken_ = std::move(token); }
    std::int64_t TokenExpireAt() const { return tokenExpireAt_; }
    void SetTokenExpireAt(std::int64_t expireAt) { tokenExpireAt_ = expireAt; }

private:
    std::shared_ptr<DecorationLogger> logger_;
    IndexCounter counter_;
    std::string accessToken_;
    std::int64_t tokenExpireAt_ = 0;
    Metadata mainHeaderEntryList_;
    Metadata cookieHeaderEntryList_;
};

}  // namespace Brivel::Net
