#pragma once

#include <grpcpp/server_context.h>
#include <grpcpp/support/status.h>

#include <optional>

#include "localserver/TokenIssuer.h"

namespace LocalServer {

// The outcome of checking a call's access token.
struct AuthResult {
    std::optional<IssuedToken> token;  // set when the call may go on
    grpc::Status status;               // UNAUTHENTICATED otherwise

    bool ok() const { return token.has_value(); }
};

// Reads the "authorization" metadata, which must be "Bearer " followed by a token this server
// issued and that has not expired on its clock.
AuthResult Authenticate(const grpc::ServerContextBase& context, const TokenIssuer& tokens);

}  // namespace LocalServer
