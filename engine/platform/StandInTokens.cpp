#include "engine/platform/StandInTokens.h"

#include "engine/core/Clock.h"
#include "engine/core/Settings.h"

namespace Engine::Platform::StandInTokens {

std::int64_t UnixNow() {
    const std::int64_t ticks = Clocks::WallTicks() - Clocks::UnixEpochTicks;
    // Whole seconds, rounded down also before 1970.
    return ticks >= 0 ? ticks / Clocks::TicksPerSecond : -((-ticks + Clocks::TicksPerSecond - 1) / Clocks::TicksPerSecond);
}

std::string Issue(std::string_view provider, std::string_view user, std::string_view nonce) {
    IdentityTokenClaims claims;
    claims.provider = std::string(provider);
    claims.user = std::string(user);
    claims.expiresAt = UnixNow() + LifetimeSeconds;
    claims.nonce = std::string(nonce);
    return IdentityToken::Sign(claims, Settings::Secret(IdentityToken::SecretSetting));
}

std::optional<IdentityTokenClaims> Verify(std::string_view token, IdentityTokenCheck* check) {
    return IdentityToken::Verify(token, Settings::Secret(IdentityToken::SecretSetting), UnixNow(), check);
}

}  // namespace Engine::Platform::StandInTokens
