#include "localserver/RpcAuth.h"

#include <string_view>

#include "localserver/RpcStatus.h"

namespace LocalServer {
namespace {

constexpr std::string_view bearerPrefix = "Bearer ";

AuthResult Refuse(std::string_view id, std::string_view message) {
    return {std::nullopt, ErrorStatus(grpc::StatusCode::UNAUTHENTICATED, id, message)};
}

}  // namespace

AuthResult Authenticate(const grpc::ServerContextBase& context, const TokenIssuer& tokens) {
    const auto& metadata = context.client_metadata();
    auto found = metadata.find("authorization");
    if (found == metadata.end()) return Refuse("Unauthenticated", "no access token");
    std::string_view value(found->second.data(), found->second.size());
    if (!value.starts_with(bearerPrefix)) return Refuse("Unauthenticated", "the access token is not a bearer token");
    auto token = value.substr(bearerPrefix.size());
    switch (tokens.Check(token)) {
        case TokenCheck::Unknown:
            return Refuse("Unauthenticated", "unknown access token");
        case TokenCheck::Expired:
            return Refuse("RequireRefreshAccessToken", "the access token has expired");
        case TokenCheck::Valid:
            break;
    }
    auto issued = tokens.ValidateToken(token);
    // It may expire between the two looks.
    if (!issued) return Refuse("RequireRefreshAccessToken", "the access token has expired");
    return {std::move(issued), grpc::Status::OK};
}

}  // namespace LocalServer
