#pragma once

namespace LocalServer {

class AccountStore;
class MasterStore;
class RpcScript;
class ServerClock;
class TokenIssuer;

// What the service handlers share: the server's clock, its tokens and its accounts. Services that keep
// in-memory state add it here, so that handlers of different services see the same world.
struct ServiceContext {
    ServerClock& clock;
    TokenIssuer& tokens;
    // A handler whose work has effects (issuing a token, storing a post) first asks
    // script.AnswersInstead(context), and skips its work for a call whose answer is scripted.
    RpcScript& script;
    AccountStore& accounts;
    MasterStore& master;
};

}  // namespace LocalServer
