/*
 * Answers user search, recommendations, account deletion and blocking by combining the account,
 * social and chat stores. Each handler authenticates, lets the script answer in its place, and
 * then works for the token's subject, whose mid is looked up where a store or a card needs it.
 * Search and recommendations share one test that hides users blocked in either direction. A block
 * or unblock goes to the social store first and, once that succeeds, to the chat store, so that
 * the two stay in step.
 */
#include "localserver/UserServiceHandler.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "localserver/AccountStore.h"
#include "localserver/ChatStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"
#include "localserver/ServerClock.h"
#include "localserver/SocialStore.h"
#include "localserver/UserCard.h"

namespace LocalServer {
namespace {

grpc::Status TooLongIdOfUser() {
    return {grpc::StatusCode::RESOURCE_EXHAUSTED,
            "a mid or cursor may hold at most " + std::to_string(UserServiceHandler::MaxIdBytes) + " bytes"};
}

// A user the caller may block: one that exists and is not the caller.
bool OtherUserOfCaller(const ServiceContext& context, const std::string& callerMid, const std::string& mid) {
    // The empty mid is turned away before any look-up, and the caller's own mid counts as not
    // found, which is how blocking oneself is refused.
    if (mid.empty() || mid == callerMid) return false;
    return context.accounts.UidOfMid(mid) || context.social->UserExists(mid);
}

// Whether either of the two blocks the other: the server keeps them apart.
bool BlockedBetweenUsers(const ServiceContext& context, const std::string& callerUid, const std::string& callerMid,
                         const std::string& mid) {
    const auto& social = *context.social;
    // A block list is kept under its owner's key and holds mids. The first test can use the
    // caller's uid directly; the second has to turn the other user's mid into a key and look for
    // the caller's mid.
    return social.Blocks(callerUid, mid) || social.Blocks(SocialKeyOfMid(context, mid), callerMid);
}

// The text with its letter case folded by Unicode's rules, full-width letters included; bytes that
// are not UTF-8 become U+FFFD and match nothing typed.
icu::UnicodeString FoldedText(const std::string& utf8) {
    auto text = icu::UnicodeString::fromUTF8(utf8);
    // Folding can change the length, as when "ß" becomes "ss", so both sides of a comparison must
    // be folded: "STRASSE" then finds "Straße".
    text.foldCase();
    return text;
}

// The second argument must already be folded, which lets a search fold its keyword once rather
// than for each user.
bool HoldsFolded(const std::string& utf8, const icu::UnicodeString& folded) {
    return !utf8.empty() && FoldedText(utf8).indexOf(folded) >= 0;
}

// A user SearchUser can find: its mid, name and player code.
struct FoundUser {
    std::string mid;
    std::string name;
    std::string code;
};

// The accounts with a profile, then the people no account shadows.
std::vector<FoundUser> SearchableUsers(const ServiceContext& context) {
    std::vector<FoundUser> users;
    std::set<std::string> mids;
    for (const auto& uid : context.accounts.Uids()) {
        const auto profile = context.accounts.Profile(uid);
        // The insert stands last in the condition so that a profile that is skipped does not claim
        // a mid. When two accounts carry the same mid, the first one listed is kept.
        if (!profile || profile->mid().empty() || !mids.insert(profile->mid()).second) continue;
        users.push_back(FoundUser{profile->mid(), profile->name(), profile->player_code()});
    }
    // `mids` now holds every listed account's mid, so a person with one of them is dropped in
    // favour of the account. The insert copies the mid before the person's strings are moved out.
    if (context.chats)
        for (auto& person : context.chats->People())
            if (mids.insert(person.mid).second)
                users.push_back(FoundUser{std::move(person.mid), std::move(person.name), std::move(person.code)});
    return users;
}

}  // namespace

grpc::Status UserServiceHandler::SearchUser(grpc::ServerContext* context, const pb::UserSearchRequest* request,
                                            pb::UserSearchResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto& keyword = request->keyword();
    // The limit counts UTF-8 bytes, not characters: 1024 bytes hold 341 characters of three bytes
    // each.
    if (keyword.size() > MaxKeywordBytes)
        return {grpc::StatusCode::RESOURCE_EXHAUSTED,
                "a keyword may hold at most " + std::to_string(MaxKeywordBytes) + " bytes"};
    if (keyword.empty()) return grpc::Status::OK;
    const auto& uid = auth.token->subject;
    const auto callerMid = MidOfCaller(context_, uid);
    const auto folded = FoldedText(keyword);
    auto users = SearchableUsers(context_);
    // The cheap tests run first; the block look-ups in the social store are made just for users
    // whose name or code already matches.
    std::erase_if(users, [&](const FoundUser& user) {
        if (user.mid == callerMid) return true;
        if (!HoldsFolded(user.name, folded) && !HoldsFolded(user.code, folded)) return true;
        return BlockedBetweenUsers(context_, uid, callerMid, user.mid);
    });
    // Mids are unique in this list, so the tie-break gives a complete order and the cut below
    // picks the same users each time for the same data.
    std::sort(users.begin(), users.end(), [](const FoundUser& a, const FoundUser& b) {
        return a.name != b.name ? a.name < b.name : a.mid < b.mid;
    });
    // The cut follows the filter and the sort, so hidden users take up no places, and cards are
    // built just for those that remain.
    if (users.size() > static_cast<std::size_t>(MaxSearchUsers)) users.resize(MaxSearchUsers);
    for (const auto& user : users) *response->add_user_list() = CardAsSeenBy(context_, uid, callerMid, user.mid);
    return grpc::Status::OK;
}

grpc::Status UserServiceHandler::GetRecommendUserList(grpc::ServerContext* context,
                                                      const pb::GetRecommendUserListRequest*,
                                                      pb::GetRecommendUserListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto& uid = auth.token->subject;
    const auto callerMid = MidOfCaller(context_, uid);
    const auto recommended = context_.social->RecommendedUsersOf(uid);
    const auto fill = [&](const std::vector<std::string>& mids,
                          google::protobuf::RepeatedPtrField<pb::UserProfileSummary>* list) {
        // The set lives for one call of `fill`, so a mid is listed once per list but may stand in
        // both the indirect and the direct one.
        std::set<std::string> listed;
        for (const auto& mid : mids) {
            if (!OtherUserOfCaller(context_, callerMid, mid) || BlockedBetweenUsers(context_, uid, callerMid, mid)) continue;
            if (listed.insert(mid).second) *list->Add() = CardAsSeenBy(context_, uid, callerMid, mid);
        }
    };
    fill(recommended.indirect, response->mutable_indirect_list());
    fill(recommended.direct, response->mutable_direct_list());
    return grpc::Status::OK;
}

grpc::Status UserServiceHandler::DeleteUser(grpc::ServerContext* context, const pb::DeleteUserRequest* request,
                                            pb::DeleteUserResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    // A forced result is taken before the reason is checked or the account touched, and its number
    // is passed on as it stands.
    if (const auto forced = context_.script.TakeForcedResult(DeleteUserMethod)) {
        response->set_result(static_cast<pb::DeleteUserResponse::ResultType>(*forced));
        return grpc::Status::OK;
    }
    // length() counts UTF-16 units, so 100 Latin letters pass while 51 emoji of two units each
    // make 102 and fail. The length is tested first, so a reason that is too long does not reach
    // DeleteAccount.
    if (icu::UnicodeString::fromUTF8(request->reason()).length() > MaxDeleteReasonLength ||
        !context_.accounts.DeleteAccount(auth.token->subject, request->reason_cd())) {
        response->set_result(pb::DeleteUserResponse::FAILED);
        return grpc::Status::OK;
    }
    // The token is revoked once the deletion has succeeded; after FAILED it is left as it was and
    // the caller can try again with it.
    context_.tokens.RevokeToken(auth.token->token);
    response->set_result(pb::DeleteUserResponse::SUCCESS);
    return grpc::Status::OK;
}

grpc::Status UserServiceHandler::BlockUser(grpc::ServerContext* context, const pb::BlockUserRequest* request,
                                           pb::BlockUserResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto& mid = request->target_user_mid();
    // The size is checked before any store is asked, and the answer is an error status rather than
    // a result value.
    if (mid.size() > MaxIdBytes) return TooLongIdOfUser();
    const auto& uid = auth.token->subject;
    const auto callerMid = MidOfCaller(context_, uid);
    if (!OtherUserOfCaller(context_, callerMid, mid)) {
        response->set_result(pb::BlockUserResponse::NOT_FOUND_USER);
        return grpc::Status::OK;
    }
    // The store's return value is cast straight to the response enum, so its numbers must match
    // those of ResultType. Both forms of both users are passed, because lists are kept by key
    // while their entries are mids.
    const auto result = static_cast<pb::BlockUserResponse::ResultType>(context_.social->Block(
        uid, callerMid, mid, SocialKeyOfMid(context_, mid), context_.clock.NowUnixMilliseconds()));
    // Chat is changed on SUCCESS alone; an answer such as ALREADY_BLOCKED leaves it untouched. The
    // chat store takes mids on both sides, unlike the social store.
    if (result == pb::BlockUserResponse::SUCCESS && context_.chats) context_.chats->Withhold(callerMid, mid, true);
    response->set_result(result);
    return grpc::Status::OK;
}

grpc::Status UserServiceHandler::UnblockUser(grpc::ServerContext* context, const pb::UnblockUserRequest* request,
                                             pb::UnblockUserResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto& mid = request->target_user_mid();
    if (mid.size() > MaxIdBytes) return TooLongIdOfUser();
    const auto& uid = auth.token->subject;
    const auto callerMid = MidOfCaller(context_, uid);
    if (!OtherUserOfCaller(context_, callerMid, mid)) {
        response->set_result(pb::UnblockUserResponse::NOT_FOUND_USER);
        return grpc::Status::OK;
    }
    const auto result = static_cast<pb::UnblockUserResponse::ResultType>(context_.social->Unblock(uid, mid));
    // Undoes what BlockUser set in the chat store, with the same pair of mids in the same order;
    // swapping them would address the other direction.
    if (result == pb::UnblockUserResponse::SUCCESS && context_.chats) context_.chats->Withhold(callerMid, mid, false);
    response->set_result(result);
    return grpc::Status::OK;
}

grpc::Status UserServiceHandler::GetBlockedUserList(grpc::ServerContext* context,
                                                    const pb::GetBlockedUserListRequest* request,
                                                    pb::GetBlockedUserListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (request->offset_id().size() > MaxIdBytes) return TooLongIdOfUser();
    const auto& uid = auth.token->subject;
    const auto callerMid = MidOfCaller(context_, uid);
    const auto blocks = context_.social->BlocksNewestFirst(uid);
    auto from = blocks.begin();
    if (!request->offset_id().empty()) {
        from = std::find_if(blocks.begin(), blocks.end(),
                            [&](const BlockRecord& record) { return record.id == request->offset_id(); });
        // A cursor the list lacks (that user was unblocked meanwhile): nothing further.
        if (from == blocks.end()) return grpc::Status::OK;
        // The cursor names the last record the client already has, so the page starts one after
        // it.
        ++from;
    }
    const auto size = static_cast<std::size_t>(context_.social->BlockPage());
    // The remaining count is compared before the iterator is advanced, since moving past the end
    // is undefined. With 23 blocks and a page of 10, the first page ends at index 10; after a
    // cursor on the 20th record 3 remain and the page runs to the end.
    const auto to = static_cast<std::size_t>(blocks.end() - from) > size ? from + static_cast<std::ptrdiff_t>(size)
                                                                          : blocks.end();
    for (auto it = from; it != to; ++it) {
        auto& info = *response->add_user_list();
        info.set_id(it->id);
        *info.mutable_profile() = CardAsSeenBy(context_, uid, callerMid, it->mid);
    }
    // When exactly one page remains, `to` is already the end and this is false, so the client is
    // not sent for an empty page.
    response->set_has_next(to != blocks.end());
    return grpc::Status::OK;
}

}  // namespace LocalServer
