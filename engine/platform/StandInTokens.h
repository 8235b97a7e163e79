#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/token/IdentityToken.h"

// The ID tokens the local identity stand-ins hand out and accept: IdentityToken under the
// install's IdpSecret, good for an hour on the wall clock. Main thread (the secret may be made).
namespace Engine::Platform::StandInTokens {

inline constexpr std::int64_t LifetimeSeconds = 3600;

// The wall clock's Unix seconds.
std::int64_t UnixNow();
std::string Issue(std::string_view provider, std::string_view user, std::string_view nonce = {});
std::optional<IdentityTokenClaims> Verify(std::string_view token, IdentityTokenCheck* check = nullptr);

}  // namespace Engine::Platform::StandInTokens
