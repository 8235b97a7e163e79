#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localserver/AccountStore.h"
#include "localserver/GifService.h"
#include "localserver/HttpServer.h"
#include "localserver/MasterStore.h"
#include "localserver/RpcScript.h"
#include "localserver/ServerClock.h"
#include "localserver/ServiceContext.h"
#include "localserver/TokenIssuer.h"

namespace grpc {
class Server;
class Service;
}  // namespace grpc

namespace LocalServer {

class ActivityStore;
class ChallengeStore;
class AuthRecord;
class ChatStore;
class CommentStore;
class NewsStore;
class ItemDetailStore;
class SocialStore;
class PostStore;
class FeedStore;
class HashTagStore;
class ShopStore;
class TradeStore;
class NotifyStreamHub;
class UploadSlotScript;

struct ServerOptions {
    int grpcPort = 0;                      // 0: the system picks a free one
    int httpPort = 0;                      // 0: the system picks a free one
    std::filesystem::path staticRoot;      // files the HTTP side serves; empty: none
    std::shared_ptr<ServerClock> clock;    // null: the machine's clock
    // Where upload slots point (presigned address BASE/put/k, display address BASE/file/k);
    // empty: the HTTP side's own address.
    std::string presignBase;
    // A fixed access token the server accepts, for a test user ("test-user"); empty: none.
    std::string testToken;
    // The key of the identity stand-ins' ID tokens (the setting IdpSecret); empty: provider
    // sign-in and linking refuse every token.
    std::string idpSecret;
    // Words no avatar name, hashtag, caption, comment nor chat text may contain; none by default.
    std::vector<std::string> ngWords;
    // Sign-up limit, token lifetimes, closed sign-up and the lowest client version served.
    AuthPolicy auth;
};

// The local server: the gRPC services of package pb (ServiceRegistry) and the HTTP side, both on
// 127.0.0.1 only; the HTTP side also answers as the GIF service (GifService). Tests start one
// in-process; the localserver program wraps one.
class Server {
public:
    explicit Server(ServerOptions options = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds both sides and starts serving; throws std::runtime_error when a port cannot be bound.
    void Start();
    // Ends calls in flight, stops both sides and waits for their threads. Idempotent.
    void Shutdown();

    int grpcPort() const { return grpcPort_; }
    int httpPort() const { return http_.port(); }
    std::string grpcTarget() const;  // "127.0.0.1:<port>", for a channel
    std::string httpBaseUrl() const { return http_.BaseUrl(); }
    // "grpc=127.0.0.1:P http=127.0.0.1:Q"
    std::string ReadyLine() const;

    ServerClock& clock() { return *clock_; }
    TokenIssuer& tokens() { return tokens_; }
    AccountStore& accounts() { return accounts_; }
    MasterStore& master() { return master_; }
    // An account the gRPC side knows, for a client to renew access tokens with.
    TestAccount CreateTestAccount() { return accounts_.CreateTestAccount(); }
    // A guest account under `uid` with three avatars, the first with a thumbnail address on the
    // object store; after Start. False when the uid is empty or taken.
    bool SeedGuest(const std::string& uid) { return accounts_.SeedGuest(uid, context_.uploadBase); }
    HttpServer& http() { return http_; }
    GifService& gifs() { return gifs_; }
    ServiceContext& services() { return context_; }
    // What the gRPC side answers the next calls, and what it received.
    RpcScript& rpcScript() { return script_; }
    // How the upload service's next answers differ from normal ones.
    UploadSlotScript& uploadSlots() { return *context_.uploadSlots; }
    // The open activity streams, for tests to drive.
    NotifyStreamHub& notifyStreams() { return *context_.notifyStreams; }
    AuthRecord& auth() { return *context_.auth; }
    SocialStore& social() { return *context_.social; }
    PostStore& posts() { return *context_.posts; }
    FeedStore& feeds() { return *context_.feeds; }
    // What HashTagService answers besides the feed store's tags.
    HashTagStore& hashTags() { return *context_.hashTags; }
    // What ShopService.GetShopDetail answers.
    ShopStore& shops() { return *context_.shops; }
    // What TradeService answers.
    TradeStore& trades() { return *context_.trades; }
    // What UserItemService.GetItemDetail answers.
    ItemDetailStore& itemDetails() { return *context_.itemDetails; }
    // What CommentService answers: the comments, their votes and the daily caps.
    CommentStore& comments() { return *context_.comments; }
    // The notices and schedules NewsService and the sign-in answer hand out.
    NewsStore& news() { return *context_.news; }
    // The chat rooms and the open chat streams, for tests and tools to drive.
    ChatStore& chats() { return *context_.chats; }
    // The activity lists ActivityNotifyService.GetNotifyList pages.
    ActivityStore& activities() { return *context_.activities; }
    // The challenges ChallengeService answers and changes.
    ChallengeStore& challenges() { return *context_.challenges; }
    // Joins words to the one list of banned words every service checks.
    void AddNgWords(const std::vector<std::string>& words);

private:
    // The chat's card of an account's user as `viewerMid` sees it; nothing when no account has the mid.
    std::optional<pb::UserProfileSummary> CardOfAccount(const std::string& mid, const std::string& viewerMid) const;

    ServerOptions options_;
    std::shared_ptr<ServerClock> clock_;
    TokenIssuer tokens_;
    AccountStore accounts_;
    MasterStore master_;
    RpcScript script_;  // before the gRPC side, whose calls use it until it stops
    ServiceContext context_;
    GifService gifs_;  // before the HTTP side, which calls it until it stops
    HttpServer http_;
    std::vector<std::string> ngWords_;
    std::vector<std::unique_ptr<grpc::Service>> handlers_;
    std::unique_ptr<grpc::Server> grpc_;  // after the handlers: it goes first
    int grpcPort_ = 0;
};

}  // namespace LocalServer
