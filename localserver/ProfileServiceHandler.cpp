#include "localserver/ProfileServiceHandler.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "localserver/AccountStore.h"
#include "localserver/ChatStore.h"
#include "localserver/HashTagStore.h"
#include "localserver/PostStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"
#include "localserver/ServerClock.h"
#include "localserver/SocialStore.h"
#include "localserver/UserCard.h"

namespace LocalServer {
namespace {

std::int32_t CountOfProfile(std::size_t count) {
    return static_cast<std::int32_t>(std::min<std::size_t>(count, std::numeric_limits<std::int32_t>::max()));
}

// A text of `min` to `max` UTF-16 units; bytes that are not UTF-8 never are.
bool LengthFitsProfile(const std::string& text, long min, long max) {
    const auto units = HashTagStore::Utf16Units(text);
    return units && *units >= min && *units <= max;
}

bool PlayerCodeFormatOfProfile(const std::string& code) {
    if (code.size() < 3 || code.size() > 30) return false;
    return std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
    });
}

bool StartsWithNoCaseOfProfile(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Two or more non-empty labels of letters, digits, "-", "_" and non-ASCII (international names)
// joined by dots, then an optional port of digits.
bool DottedHostOfProfile(const std::string& hostAndPort) {
    std::string host = hostAndPort;
    if (const auto colon = hostAndPort.find(':'); colon != std::string::npos) {
        const auto port = hostAndPort.substr(colon + 1);
        if (port.empty() || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        host = hostAndPort.substr(0, colon);
    }
    int labels = 0;
    std::size_t start = 0;
    while (true) {
        const auto dot = host.find('.', start);
        const auto label = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        const bool formed = !label.empty() && std::all_of(label.begin(), label.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                   byte >= 0x80;
        });
        if (!formed) return false;
        ++labels;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return labels >= 2;
}

// The whole text an absolute http or https address with a dotted host name, and no spaces or
// control characters in it.
bool WebAddressOfProfile(const std::string& url) {
    if (std::any_of(url.begin(), url.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte <= 0x20 || byte == 0x7f;
        }))
        return false;
    std::size_t start = 0;
    if (StartsWithNoCaseOfProfile(url, "https://"))
        start = 8;
    else if (StartsWithNoCaseOfProfile(url, "http://"))
        start = 7;
    else
        return false;
    const auto end = std::min(url.find_first_of("/?#", start), url.size());
    const auto authority = url.substr(start, end - start);
    const auto at = authority.rfind('@');
    const auto host = at == std::string::npos ? authority : authority.substr(at + 1);
    return DottedHostOfProfile(host);
}

// A whole reply a test or tool queued under the method's path (RpcScript::ForceNextReply), which
// is answered in place of the handler's own and changes nothing; nothing when none is queued.
std::optional<grpc::Status> ForcedReplyOfProfile(RpcScript& script, const std::string& method,
                                                 google::protobuf::Message& response) {
    const auto forced = script.TakeForcedReply("/pb.ProfileService/" + method);
    if (!forced) return std::nullopt;
    if (forced->GetDescriptor() != response.GetDescriptor())
        return grpc::Status(grpc::StatusCode::INTERNAL, "the forced reply does not fit " + method);
    response.CopyFrom(*forced);
    return grpc::Status::OK;
}

// The caller's account, or nothing for a token subject without one.
std::optional<std::string> AccountOfProfileCaller(const ServiceContext& context, const std::string& uid) {
    return context.accounts.Exists(uid) ? std::optional<std::string>(uid) : std::nullopt;
}

}  // namespace

grpc::Status ProfileServiceHandler::GetProfile(grpc::ServerContext* context, const pb::GetProfileRequest* request,
                                               pb::GetProfileResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (auto forced = ForcedReplyOfProfile(context_.script, "GetProfile", *response)) return *forced;
    const auto& mid = request->mid();
    const auto uid = SocialKeyOfMid(context_, mid);
    const auto account = context_.accounts.Profile(uid);
    const auto person = context_.chats->FindPerson(mid);
    if (mid.empty() || (!account && !person && !context_.social->UserExists(mid))) {
        response->set_result_type(pb::GetProfileResponse::NOT_FOUND);
        return grpc::Status::OK;
    }
    auto& profile = *response->mutable_profile();
    if (account) {
        profile = *account;
        profile.set_has_wishlist(!context_.social->Wishes(uid).empty());
    } else if (person) {
        profile.set_name(person->name);
        profile.set_thumb_url(person->thumb);
        profile.set_player_code(person->code);
        profile.set_intro(person->intro);
        for (const auto& link : person->links) *profile.add_links() = link;
        if (person->codeChangedMs > 0) profile.set_available_date(person->codeChangedMs + PlayerCodeInterval);
    }
    profile.set_mid(mid);
    profile.set_online(context_.chats->LoginStatus(mid));
    const auto callerUid = auth.token->subject;
    const auto card = CardAsSeenBy(context_, callerUid, MidOfCaller(context_, callerUid), mid);
    profile.set_follow_relation(card.follow_relation());
    profile.set_fan_of_self(card.fan_of_self());
    profile.set_fanclub_join_status(card.fanclub_join_status());
    profile.set_follow_count(CountOfProfile(context_.social->FollowingInOrder(uid).size()));
    profile.set_follower_count(CountOfProfile(context_.social->FollowersInOrder(mid).size()));
    const auto posts = context_.posts->IdsNewestFirst(
        [&](const pb::PostInfo& post) { return PostStore::OwnerOf(post) == mid; });
    profile.set_post_count(CountOfProfile(posts.size()));
    response->set_result_type(pb::GetProfileResponse::SUCCESS);
    return grpc::Status::OK;
}

grpc::Status ProfileServiceHandler::UpdateName(grpc::ServerContext* context, const pb::UpdateNameRequest* request,
                                               pb::UpdateNameResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (auto forced = ForcedReplyOfProfile(context_.script, "UpdateName", *response)) return *forced;
    const auto& name = request->name();
    const auto uid = AccountOfProfileCaller(context_, auth.token->subject);
    if (!uid)
        response->set_result_type(pb::UpdateNameResponse::NOT_FOUND);
    else if (!LengthFitsProfile(name, 1, MaxNameLength))
        response->set_result_type(pb::UpdateNameResponse::INVALID_FORMAT);
    else if (context_.hashTags->HoldsNgWord(name))
        response->set_result_type(pb::UpdateNameResponse::NG_WORD);
    else if (context_.accounts.EditProfile(*uid, [&](pb::UserProfile& profile) { profile.set_name(name); }))
        response->set_result_type(pb::UpdateNameResponse::SUCCESS);
    else
        response->set_result_type(pb::UpdateNameResponse::NOT_FOUND);
    return grpc::Status::OK;
}

grpc::Status ProfileServiceHandler::UpdateIntro(grpc::ServerContext* context, const pb::UpdateIntroRequest* request,
                                                pb::UpdateIntroResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (auto forced = ForcedReplyOfProfile(context_.script, "UpdateIntro", *response)) return *forced;
    const auto& intro = request->intro();
    const auto uid = AccountOfProfileCaller(context_, auth.token->subject);
    if (!uid)
        response->set_result_type(pb::UpdateIntroResponse::NOT_FOUND);
    else if (!LengthFitsProfile(intro, 0, MaxIntroLength))
        response->set_result_type(pb::UpdateIntroResponse::INVALID_FORMAT);
    else if (context_.hashTags->HoldsNgWord(intro))
        response->set_result_type(pb::UpdateIntroResponse::NG_WORD);
    else if (context_.accounts.EditProfile(*uid, [&](pb::UserProfile& profile) { profile.set_intro(intro); }))
        response->set_result_type(pb::UpdateIntroResponse::SUCCESS);
    else
        response->set_result_type(pb::UpdateIntroResponse::NOT_FOUND);
    return grpc::Status::OK;
}

namespace {

// The check and the change share their rules; `done` is the check's AVAILABLE or the change's SUCCESS.
template <typename Response>
void PlayerCodeOfProfile(const ServiceContext& context, const std::string& subject, const std::string& code, bool apply,
                         typename Response::ResultType done, Response& response) {
    using Outcome = PlayerCodeChange::Outcome;
    const auto uid = AccountOfProfileCaller(context, subject);
    if (!uid) return response.set_result_type(Response::NOT_FOUND);
    if (!PlayerCodeFormatOfProfile(code)) return response.set_result_type(Response::INVALID_FORMAT);
    if (context.hashTags->HoldsNgWord(code)) return response.set_result_type(Response::NG_WORD);
    const auto change =
        context.accounts.ChangePlayerCode(*uid, code, context.chats->HoldsPlayerCode(code),
                                          context.clock.NowUnixMilliseconds(), ProfileServiceHandler::PlayerCodeInterval, apply);
    switch (change.outcome) {
        case Outcome::Changed: response.set_result_type(done); break;
        case Outcome::NotFound: response.set_result_type(Response::NOT_FOUND); break;
        case Outcome::Duplicate: response.set_result_type(Response::DUPLICATE); break;
        case Outcome::InInterval: response.set_result_type(Response::IN_INTERVAL); break;
    }
    if (change.outcome == Outcome::Changed || change.outcome == Outcome::InInterval)
        response.set_available_date(change.availableDateMs);
}

}  // namespace

grpc::Status ProfileServiceHandler::CheckPlayerCode(grpc::ServerContext* context, const pb::CheckPlayerCodeRequest* request,
                                                    pb::CheckPlayerCodeResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (auto forced = ForcedReplyOfProfile(context_.script, "CheckPlayerCode", *response)) return *forced;
    PlayerCodeOfProfile(context_, auth.token->subject, request->player_code(), false,
                        pb::CheckPlayerCodeResponse::AVAILABLE, *response);
    return grpc::Status::OK;
}

grpc::Status ProfileServiceHandler::UpdatePlayerCode(grpc::ServerContext* context,
                                                     const pb::UpdatePlayerCodeRequest* request,
                                                     pb::UpdatePlayerCodeResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (auto forced = ForcedReplyOfProfile(context_.script, "UpdatePlayerCode", *response)) return *forced;
    PlayerCodeOfProfile(context_, auth.token->subject, request->player_code(), true,
                        pb::UpdatePlayerCodeResponse::SUCCESS, *response);
    return grpc::Status::OK;
}

grpc::Status ProfileServiceHandler::UpdateLinks(grpc::ServerContext* context, const pb::UpdateLinksRequest* request,
                                                pb::UpdateLinksResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (auto forced = ForcedReplyOfProfile(context_.script, "UpdateLinks", *response)) return *forced;
    const auto uid = AccountOfProfileCaller(context_, auth.token->subject);
    const auto& links = request->links();
    const bool formed = links.size() <= MaxLinks && std::all_of(links.begin(), links.end(), [](const auto& link) {
                            return LengthFitsProfile(link.name(), 0, std::numeric_limits<long>::max()) &&
                                   WebAddressOfProfile(link.url());
                        });
    const bool banned = formed && std::any_of(links.begin(), links.end(), [&](const auto& link) {
        return context_.hashTags->HoldsNgWord(link.name()) || context_.hashTags->HoldsNgWord(link.url());
    });
    if (!uid)
        response->set_result_type(pb::UpdateLinksResponse::NOT_FOUND);
    else if (!formed)
        response->set_result_type(pb::UpdateLinksResponse::INVALID_FORMAT);
    else if (banned)
        response->set_result_type(pb::UpdateLinksResponse::NG_WORD);
    else if (context_.accounts.EditProfile(*uid, [&](pb::UserProfile& profile) { *profile.mutable_links() = links; }))
        response->set_result_type(pb::UpdateLinksResponse::SUCCESS);
    else
        response->set_result_type(pb::UpdateLinksResponse::NOT_FOUND);
    return grpc::Status::OK;
}

grpc::Status ProfileServiceHandler::UpdateThumb(grpc::ServerContext* context, const pb::UpdateThumbRequest* request,
                                                pb::UpdateThumbResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (auto forced = ForcedReplyOfProfile(context_.script, "UpdateThumb", *response)) return *forced;
    const auto& url = request->thumb_url();
    const auto uid = AccountOfProfileCaller(context_, auth.token->subject);
    if (!uid)
        response->set_result_type(pb::UpdateThumbResponse::NOT_FOUND);
    else if (!context_.accounts.WasIssued(*uid, url))
        response->set_result_type(pb::UpdateThumbResponse::INVALID_FORMAT);
    else if (context_.accounts.EditProfile(*uid, [&](pb::UserProfile& profile) { profile.set_thumb_url(url); }))
        response->set_result_type(pb::UpdateThumbResponse::SUCCESS);
    else
        response->set_result_type(pb::UpdateThumbResponse::NOT_FOUND);
    return grpc::Status::OK;
}

grpc::Status ProfileServiceHandler::GetLoginStatus(grpc::ServerContext* context, const pb::GetLoginStatusRequest* request,
                                                   pb::GetLoginStatusResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    response->set_login_status(context_.chats->LoginStatus(request->mid()));
    return grpc::Status::OK;
}

}  // namespace LocalServer
