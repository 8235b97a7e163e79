#pragma once

#include <memory>
#include <string>

namespace LocalServer {

class AccountStore;
class ActivityStore;
class AuthRecord;
class ChallengeStore;
class ChatStore;
class CommentStore;
class NewsStore;
class FeedStore;
class HashTagStore;
class ItemDetailStore;
class MasterStore;
class NotifyStreamHub;
class PostStore;
class RpcScript;
class ServerClock;
class ShopStore;
class SocialStore;
class TokenIssuer;
class TradeStore;
class UploadSlotScript;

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
    // The address upload slots point at ("http://127.0.0.1:<port>"); set before serving starts.
    std::string uploadBase = {};
    // Edits of the upload service's next answers; the server makes it.
    std::shared_ptr<UploadSlotScript> uploadSlots = {};
    // The open activity streams; the server makes it.
    std::shared_ptr<NotifyStreamHub> notifyStreams = {};
    // What AuthService took down and its scripted wake-up result; the server makes it.
    std::shared_ptr<AuthRecord> auth = {};
    // The key the identity stand-ins sign ID tokens with; empty: no provider token is accepted.
    std::string idpSecret = {};
    // Users, posts and each account's follows, fan clubs, favourites and wishes; the server makes it.
    std::shared_ptr<SocialStore> social = {};
    // The posts as wire posts, with likes and pins; the server makes it.
    std::shared_ptr<PostStore> posts = {};
    // The ids each feed lists and what callers reported as watched; the server makes it.
    std::shared_ptr<FeedStore> feeds = {};
    // What GetItemDetail answers per item id; the server makes it.
    std::shared_ptr<ItemDetailStore> itemDetails = {};
    // Banned hashtag words and each account's tag history, recommendations and campaign tag; the
    // server makes it.
    std::shared_ptr<HashTagStore> hashTags = {};
    // The shops ShopService answers; the server makes it.
    std::shared_ptr<ShopStore> shops = {};
    // The trade rules and listings TradeService answers; the server makes it.
    std::shared_ptr<TradeStore> trades = {};
    // The comments with each account's votes and the daily comment caps; the server makes it.
    std::shared_ptr<CommentStore> comments = {};
    // The notices and schedules with their publishing terms; the server makes it.
    std::shared_ptr<NewsStore> news = {};
    // The chat rooms, their messages and the open chat streams; the server makes it.
    std::shared_ptr<ChatStore> chats = {};
    // Each account's activity notification list; the server makes it.
    std::shared_ptr<ActivityStore> activities = {};
    // Each account's challenges; the server makes it.
    std::shared_ptr<ChallengeStore> challenges = {};
};

}  // namespace LocalServer
