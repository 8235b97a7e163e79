/*
 * Ties one set of shared stores to a gRPC server and an HTTP server on the loopback address. The
 * constructor builds the stores and hooks them to each other through callbacks, but opens no port.
 * Start brings up HTTP first, because the upload address may depend on its port, then creates the
 * handlers over the shared context and starts gRPC. Shutdown releases waiting calls before it
 * stops gRPC, and stops HTTP last.
 */
#include "localserver/Server.h"

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <stdexcept>

#include "localserver/ActivityNotifyServiceHandler.h"
#include "localserver/ActivityStore.h"
#include "localserver/ChallengeStore.h"
#include "localserver/AuthServiceHandler.h"
#include "localserver/ChatStore.h"
#include "localserver/CommentStore.h"
#include "localserver/NewsStore.h"
#include "localserver/FeedStore.h"
#include "localserver/HashTagStore.h"
#include "localserver/ServiceRegistry.h"
#include "localserver/ShopStore.h"
#include "localserver/TradeStore.h"
#include "localserver/PostStore.h"
#include "localserver/SocialStore.h"
#include "localserver/ItemDetailStore.h"
#include "localserver/TitleMovie.h"
#include "localserver/UploadServiceHandler.h"

namespace LocalServer {
namespace {

constexpr const char* loopbackAddress = "127.0.0.1";
// Calls still running at shutdown get this long to finish before they are cancelled.
constexpr std::chrono::milliseconds shutdownGrace{250};
// The fixed test token outlives any session of the server.
constexpr std::chrono::seconds testTokenLifetime{10LL * 365 * 24 * 3600};

std::shared_ptr<ServerClock> ClockOrSystem(std::shared_ptr<ServerClock> clock) {
    // A null option falls back to the system clock, so clock_ can be dereferenced by the members
    // built after it.
    return clock ? std::move(clock) : std::make_shared<SystemServerClock>();
}

}  // namespace

// Members are built in the order the class declares them, not the order written here: accounts_,
// master_ and script_ already exist when context_ takes them.
Server::Server(ServerOptions options)
    : options_(std::move(options)),
      clock_(ClockOrSystem(options_.clock)),
      tokens_(*clock_),
      context_{*clock_, tokens_, script_, accounts_, master_},
      http_(HttpServerOptions{options_.httpPort, options_.staticRoot}) {
    if (!options_.testToken.empty())
        tokens_.AcceptToken(options_.testToken, "test-user", testTokenLifetime);
    context_.uploadSlots = std::make_shared<UploadSlotScript>();
    context_.notifyStreams = std::make_shared<NotifyStreamHub>();
    context_.auth = std::make_shared<AuthRecord>();
    context_.social = std::make_shared<SocialStore>(*clock_);
    context_.posts = std::make_shared<PostStore>();
    context_.feeds = std::make_shared<FeedStore>();
    context_.hashTags = std::make_shared<HashTagStore>();
    context_.itemDetails = std::make_shared<ItemDetailStore>();
    context_.shops = std::make_shared<ShopStore>();
    context_.trades = std::make_shared<TradeStore>();
    context_.comments = std::make_shared<CommentStore>();
    context_.news = std::make_shared<NewsStore>();
    context_.chats = std::make_shared<ChatStore>(*clock_);
    context_.activities = std::make_shared<ActivityStore>();
    context_.challenges = std::make_shared<ChallengeStore>();
    // The callback keeps a pointer to this server, which stays valid because the class can be
    // neither copied nor moved.
    context_.chats->SetDirectory([this](const std::string& mid, const std::string& viewerMid) {
        return CardOfAccount(mid, viewerMid);
    });
    context_.idpSecret = options_.idpSecret;
    accounts_.SetPolicy(options_.auth);
    // Needs the hash tag and chat stores created above, since it passes the words on to both.
    AddNgWords(options_.ngWords);
    // Runs when a trailer is wanted, so it reports the master data's checksum as of then; with
    // none, no entry is added.
    script_.SetUnaryTrailer([this] {
        auto hash = master_.Trailer();
        return hash ? MetadataEntries{{"master-checksum", *hash}} : MetadataEntries{};
    });
    gifs_.Install(http_);
    InstallTitleMovie(http_);
    // The object store: a body PUT to /put/k is served back at /file/k.
    http_.Route("/file/", [this](const RouteRequest& request) {
        RouteResponse response;
        // The path is mapped back to the one it was uploaded under: GET /file/a.png looks up
        // /put/a.png. Other methods find nothing and get the 404 below.
        const auto stored = request.method == "GET" || request.method == "HEAD"
                                ? http_.Upload("/put/" + request.path.substr(std::string_view("/file/").size()))
                                : std::nullopt;
        if (!stored || stored->method != "PUT") {
            response.status = 404;
            response.contentType = "text/plain";
            return response;
        }
        response.body = stored->body;
        response.contentType = stored->contentType;
        return response;
    });
}

// Stops both sides while the stores and handlers their calls use still exist.
Server::~Server() { Shutdown(); }

void Server::Start() {
    if (grpc_) throw std::runtime_error("the local server was already started");
    http_.Start();

    // Must follow http_.Start(): with port 0 the real port is known only once the system has
    // picked it.
    context_.uploadBase = options_.presignBase.empty() ? http_.BaseUrl() : options_.presignBase;
    handlers_ = CreateServices(context_);
    grpc::ServerBuilder builder;
    // A given port must really be ours, not shared with another process.
    builder.AddChannelArgument(GRPC_ARG_ALLOW_REUSEPORT, 0);
    // Receives the port actually bound and stays 0 when binding fails, which is checked after
    // BuildAndStart.
    int selected = 0;
    builder.AddListeningPort(std::string(loopbackAddress) + ":" + std::to_string(options_.grpcPort),
                             grpc::InsecureServerCredentials(), &selected);
    for (auto& handler : handlers_) builder.RegisterService(handler.get());
    std::vector<std::unique_ptr<grpc::experimental::ServerInterceptorFactoryInterface>> interceptors;
    interceptors.push_back(script_.CreateInterceptorFactory());
    builder.experimental().SetInterceptorCreators(std::move(interceptors));
    // Shutdown stops these four, so they are allowed again before the first call can arrive.
    script_.AllowHolding();
    context_.notifyStreams->Allow();
    context_.chats->Allow();
    context_.hashTags->Allow();
    grpc_ = builder.BuildAndStart();
    if (!grpc_ || selected == 0) {
        // HTTP is already running here, so it is stopped before the throw; a failed Start leaves
        // neither side listening.
        grpc_.reset();
        http_.Stop();
        throw std::runtime_error("cannot listen for gRPC on " + std::string(loopbackAddress) + ":" +
                                 std::to_string(options_.grpcPort));
    }
    grpcPort_ = selected;
}

void Server::Shutdown() {
    if (grpc_) {
        // Held calls answer first, so the server's threads can end.
        script_.StopHolding();
        context_.notifyStreams->Stop();
        context_.chats->Stop();
        context_.hashTags->Stop();
        grpc_->Shutdown(std::chrono::system_clock::now() + shutdownGrace);
        // Blocks until the calls have ended; only then may the server object go.
        grpc_->Wait();
        grpc_.reset();
    }
    http_.Stop();
}

// The accounts and hash tag stores are handed the whole joined list, the chat store only the new
// words. With "a" present, adding "b" sets {a, b} on the first two and adds {b} to the chat.
void Server::AddNgWords(const std::vector<std::string>& words) {
    ngWords_.insert(ngWords_.end(), words.begin(), words.end());
    accounts_.SetNgWords(ngWords_);
    context_.hashTags->SetNgWords(ngWords_);
    context_.chats->AddNgWords(words);
}

std::optional<pb::UserProfileSummary> Server::CardOfAccount(const std::string& mid, const std::string& viewerMid) const {
    const auto uid = accounts_.UidOfMid(mid);
    if (!uid) return std::nullopt;
    const auto profile = accounts_.Profile(*uid);
    if (!profile) return std::nullopt;
    pb::UserProfileSummary card;
    card.set_mid(mid);
    card.set_name(profile->name());
    card.set_player_code(profile->player_code());
    card.set_online(profile->online());
    card.set_thumb_url(profile->thumb_url());
    // Never true on the viewer's own card; otherwise it needs the status between this account's
    // uid and the viewer's mid to be JOINED, so a pending request does not count.
    card.set_fan_of_self(mid != viewerMid &&
                         context_.social->FanclubStatus(*uid, viewerMid) == pb::FanclubJoinStatus::JOINED);
    return card;
}

// The port is 0 until Start has succeeded.
std::string Server::grpcTarget() const { return std::string(loopbackAddress) + ":" + std::to_string(grpcPort_); }

std::string Server::ReadyLine() const {
    return "grpc=" + grpcTarget() + " http=" + std::string(loopbackAddress) + ":" + std::to_string(httpPort());
}

}  // namespace LocalServer
