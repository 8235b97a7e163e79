#pragma once

namespace LocalServer {

class ServerClock;
class TokenIssuer;

// What the service handlers share: the server's clock and its tokens. Services that keep
// in-memory state add it here, so that handlers of different services see the same world.
struct ServiceContext {
    ServerClock& clock;
    TokenIssuer& tokens;
};

}  // namespace LocalServer
