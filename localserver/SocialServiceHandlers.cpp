/*
 * Answers the gRPC calls for follows, fan clubs, post favorites, reports, news and schedules by
 * translating between protobuf messages and the shared stores in the service context. Every
 * handler runs in the same order: authenticate, let the script answer instead, then check the
 * request where it needs checking, and only then touch a store. The social store names the acting
 * side by a key (the token's subject for the caller) and the target by a mid, so much of the work
 * is turning one into the other. Refusals about the target travel as a result value inside an OK
 * reply, while malformed requests end in a gRPC error status.
 */
#include "localserver/SocialServiceHandlers.h"

#include <cstdint>

#include <algorithm>
#include <string>
#include <vector>

#include "localserver/AccountStore.h"
#include "localserver/NewsStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"
#include "localserver/ServerClock.h"
#include "localserver/SocialStore.h"
#include "localserver/UserCard.h"

namespace LocalServer {
namespace {

// Whole days since the Unix epoch, by integer division, so the number changes at midnight UTC. For
// example 1,700,000,000,000 ms divided by 86,400,000 gives day 19675. It follows the server's
// clock, not the system's.
std::int64_t ServerDayOfSocial(const ServiceContext& context) {
    return context.clock.NowUnixMilliseconds() / (24LL * 60 * 60 * 1000);
}

grpc::Status TooLongIdOfSocial() {
    return {grpc::StatusCode::RESOURCE_EXHAUSTED,
            "a mid or cursor may hold at most " + std::to_string(SocialServiceHandler::MaxIdBytes) + " bytes"};
}

// A mid counts as known when an account holds it or when the social store has such a user; either
// is enough.
bool KnownUserOfSocial(const ServiceContext& context, const std::string& mid) {
    return context.accounts.UidOfMid(mid) || context.social->UserExists(mid);
}

// Whether either of the two blocks the other: the server keeps them apart.
bool BlockedBetween(const ServiceContext& context, const std::string& callerUid, const std::string& mid) {
    // Blocks takes the blocker as a social key and the blocked user as a mid. The second call
    // therefore has to turn both names round: the target's mid into its key, the caller's uid into
    // its mid.
    const auto& social = *context.social;
    return social.Blocks(callerUid, mid) || social.Blocks(SocialKeyOfMid(context, mid), MidOfCaller(context, callerUid));
}

// The page of `mids` (oldest follow first) after `offsetId` in the asked order.
pb::FollowList FollowPageOf(const ServiceContext& context, const std::string& callerUid, const std::string& callerMid,
                            std::vector<std::string> mids, pb::FollowListType listType,
                            const pb::GetFollowListRequest& request) {
    // Works on its own copy of the list, so filtering and reversing here leave the caller's data
    // alone. The steps depend on their order: hide, put in order, find the cursor, cut the page.
    pb::FollowList page;
    page.set_list_type(listType);
    // Users the caller blocks go before the page is cut, so they take up no places in it. A cursor
    // naming a user blocked since the last page is then missing from the list and ends the paging.
    std::erase_if(mids, [&](const std::string& mid) { return context.social->Blocks(callerUid, mid); });
    // Anything but DESC keeps the list oldest first. The reversal must precede the cursor search,
    // because "after the cursor" means after it in the asked order.
    if (request.order_type() == pb::GetFollowListRequest::DESC) std::reverse(mids.begin(), mids.end());
    auto from = mids.begin();
    if (!request.offset_id().empty()) {
        from = std::find(mids.begin(), mids.end(), request.offset_id());
        // A cursor the list lacks (that user stopped following meanwhile): nothing further.
        if (from == mids.end()) return page;
        // The cursor is the last user already sent, so the page begins one past it.
        ++from;
    }
    // The distance to the end is compared before the iterator is advanced, so it never moves past
    // the end. With five mids, a page size of 2 and the cursor on the second, three remain and the
    // page takes the third and fourth; the following page finds one left and runs to the end.
    const auto size = static_cast<std::size_t>(context.social->FollowPage());
    const auto to = static_cast<std::size_t>(mids.end() - from) > size ? from + static_cast<std::ptrdiff_t>(size)
                                                                        : mids.end();
    for (auto it = from; it != to; ++it) {
        auto& info = *page.add_list();
        *info.mutable_profile() = CardAsSeenBy(context, callerUid, callerMid, *it);
        // Repeats the status from the card just filled in, so the two fields agree. It has to come
        // after the card is assigned.
        info.set_fanclub_join_status(info.profile().fanclub_join_status());
    }
    // The cursor for the next call is the mid on the last card. An empty page leaves last_id
    // unset, and since both iterators then stand at the end, has_next is false.
    if (page.list_size() > 0) page.set_last_id(page.list().rbegin()->profile().mid());
    page.set_has_next(to != mids.end());
    return page;
}

}  // namespace

// Builds the follower list, the following list or both for the requested mid, which may be another
// user's. The mid selects whose lists are read; the caller's identity decides which users are
// hidden and how each card looks.
grpc::Status SocialServiceHandler::GetFollowList(grpc::ServerContext* context,
                                                 const pb::GetFollowListRequest* request,
                                                 pb::GetFollowListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    // Lengths are in bytes, not characters, and exactly MaxIdBytes still passes. The search name
    // is measured too, though a non-empty one is turned down further on.
    if (request->mid().size() > MaxIdBytes || request->offset_id().size() > MaxIdBytes ||
        request->search_name().size() > MaxIdBytes)
        return TooLongIdOfSocial();
    const auto listType = request->list_type();
    // A proto3 enum field can carry a number that has no name in the schema, so the value is
    // checked before the code branches on it.
    if (!pb::FollowListType_IsValid(listType))
        return {grpc::StatusCode::INVALID_ARGUMENT, "unknown list_type " + std::to_string(listType)};
    if (!pb::GetFollowListRequest::OrderType_IsValid(request->order_type()))
        return {grpc::StatusCode::INVALID_ARGUMENT, "unknown order_type " + std::to_string(request->order_type())};
    // The request has one offset_id, and a position in one list says nothing about the other, so a
    // cursor is accepted only when a single list is asked for.
    if (listType == pb::BOTH_LIST && !request->offset_id().empty())
        return {grpc::StatusCode::INVALID_ARGUMENT, "a cursor pages one list: name FOLLOWER_LIST or FOLLOWING_LIST"};
    if (!request->search_name().empty())
        return {grpc::StatusCode::UNIMPLEMENTED, "the local server does not search follow lists by name"};
    const std::string& callerUid = auth.token->subject;
    const std::string callerMid = MidOfCaller(context_, callerUid);
    // An unknown mid is no error: listOf returns nothing for it and the reply carries empty lists
    // with status OK.
    const bool known = KnownUserOfSocial(context_, request->mid());
    // Gives the full list as mids for FollowPageOf. Followed users come from the store as mids,
    // looked up by the user's key; followers come back as keys, looked up by the user's mid, and
    // are converted one by one in the same order.
    const auto listOf = [&](pb::FollowListType type) {
        std::vector<std::string> mids;
        if (!known) return mids;
        if (type == pb::FOLLOWING_LIST) return context_.social->FollowingInOrder(SocialKeyOfMid(context_, request->mid()));
        for (const auto& key : context_.social->FollowersInOrder(request->mid())) mids.push_back(MidOfSocialKey(context_, key));
        return mids;
    };
    // Both tests are written as "not the other list", so BOTH_LIST passes each of them and fills
    // both halves of the reply.
    if (listType != pb::FOLLOWING_LIST)
        *response->mutable_follower() =
            FollowPageOf(context_, callerUid, callerMid, listOf(pb::FOLLOWER_LIST), pb::FOLLOWER_LIST, *request);
    if (listType != pb::FOLLOWER_LIST)
        *response->mutable_following() =
            FollowPageOf(context_, callerUid, callerMid, listOf(pb::FOLLOWING_LIST), pb::FOLLOWING_LIST, *request);
    return grpc::Status::OK;
}

// A block in either direction is answered with NOT_FOUND before the store is asked, so the reply
// does not tell the caller that a block exists. Otherwise the store decides and is given today's
// server day along with the two names.
grpc::Status SocialServiceHandler::Follow(grpc::ServerContext* context, const pb::FollowRequest* request,
                                          pb::FollowResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (request->mid().size() > MaxIdBytes) return TooLongIdOfSocial();
    if (BlockedBetween(context_, auth.token->subject, request->mid())) {
        response->set_result(pb::FollowResponse::NOT_FOUND);
        return grpc::Status::OK;
    }
    // The store's result is cast straight to the protobuf enum, so its numbers must stay equal to
    // those of ResultType. The other handlers that cast a store result rely on the same match.
    response->set_result(static_cast<pb::FollowResponse::ResultType>(
        context_.social->Follow(auth.token->subject, request->mid(), ServerDayOfSocial(context_))));
    return grpc::Status::OK;
}

// Shares its request and response types with Follow. There is no block check here, so the store is
// asked to end the follow even when one side has blocked the other.
grpc::Status SocialServiceHandler::Unfollow(grpc::ServerContext* context, const pb::FollowRequest* request,
                                            pb::FollowResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (request->mid().size() > MaxIdBytes) return TooLongIdOfSocial();
    response->set_result(
        static_cast<pb::FollowResponse::ResultType>(context_.social->Unfollow(auth.token->subject, request->mid())));
    return grpc::Status::OK;
}

namespace {

grpc::Status TooLongIdOfFanclub() {
    return {grpc::StatusCode::RESOURCE_EXHAUSTED,
            "a mid may hold at most " + std::to_string(FanclubServiceHandler::MaxIdBytes) + " bytes"};
}

// Whether `mid` names a user other than the caller whom the caller may deal with.
bool OtherReachableUser(const ServiceContext& context, const std::string& callerUid, const std::string& mid) {
    // The tests run left to right and stop at the first failure. An empty mid and the caller's own
    // are ruled out before any store is asked about the user.
    return !mid.empty() && mid != MidOfCaller(context, callerUid) && KnownUserOfSocial(context, mid) &&
           !BlockedBetween(context, callerUid, mid);
}

// One page of `entries` (oldest first; `who` a mid) strictly after `offset` in the asked order,
// 0 naming the start. A page that would end inside a run of equal times takes the whole run, so
// that the next page, strictly after that time, neither skips nor repeats an entry.
std::vector<FanclubEntry> FanPageOf(std::vector<FanclubEntry> entries, bool newestFirst, std::int64_t offset,
                                    int pageSize, bool* hasNext) {
    // The entries arrive oldest first, so one reversal gives the descending order, and equal times
    // stay next to each other either way. The run check below depends on that.
    if (newestFirst) std::reverse(entries.begin(), entries.end());
    // The comparison includes equality, so entries at the cursor's own time are dropped as already
    // sent. With offset 20, newest first keeps times of 19 and less, oldest first those of 21 and
    // more.
    if (offset != 0)
        std::erase_if(entries, [&](const FanclubEntry& e) { return newestFirst ? e.time >= offset : e.time <= offset; });
    // The page size is a minimum cut, not a hard limit. Take times 30, 20, 20, 10, newest first,
    // with a page size of 2: the cut falls between the two 20s, so the page grows to three
    // entries. The next call with offset 20 then starts at 10.
    auto size = std::min(entries.size(), static_cast<std::size_t>(pageSize));
    while (size > 0 && size < entries.size() && entries[size].time == entries[size - 1].time) ++size;
    entries.resize(size);
    *hasNext = size >= static_cast<std::size_t>(pageSize);
    return entries;
}

}  // namespace

// An empty mid, the caller's own, an unknown user and a block on either side all read as the same
// NOT_FOUND. The do_follow flag goes to the store with the request, so a follow asked for along
// with it is handled there and not by the Follow handler.
grpc::Status FanclubServiceHandler::RequestJoin(grpc::ServerContext* context,
                                                const pb::RequestJoinFanclubRequest* request,
                                                pb::RequestJoinFanclubResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (request->target_mid().size() > MaxIdBytes) return TooLongIdOfFanclub();
    if (!OtherReachableUser(context_, auth.token->subject, request->target_mid())) {
        response->set_result(pb::RequestJoinFanclubResponse::NOT_FOUND);
        return grpc::Status::OK;
    }
    response->set_result(static_cast<pb::RequestJoinFanclubResponse::Result>(context_.social->RequestJoin(
        auth.token->subject, request->target_mid(), request->do_follow(), ServerDayOfSocial(context_))));
    return grpc::Status::OK;
}

namespace {

// The owner answers one user's join request; anyone but another reachable user reads as NOT_FOUND.
template <class Request, class Response>
grpc::Status AnswerJoinRequest(ServiceContext& service, grpc::ServerContext& context, const Request& request,
                               Response& response,
                               int (SocialStore::*answer)(const std::string&, const std::string&)) {
    // Accepting and rejecting differ only in the store method, passed as a member pointer, and in
    // the message types. Both protobuf responses must therefore offer a nested Result type and a
    // NOT_FOUND value.
    auto auth = Authenticate(context, service.tokens);
    if (!auth.ok()) return auth.status;
    if (service.script.AnswersInstead(context)) return grpc::Status::OK;
    if (request.target_mid().size() > FanclubServiceHandler::MaxIdBytes) return TooLongIdOfFanclub();
    const auto& mid = request.target_mid();
    // The caller is the club's owner and is passed as a mid, the requester as a key, in that
    // order. Both parameters are strings, so swapping them would still compile. The store is
    // called only when the target is reachable.
    response.set_result(OtherReachableUser(service, auth.token->subject, mid)
                            ? static_cast<typename Response::Result>(((*service.social).*answer)(
                                  MidOfCaller(service, auth.token->subject), SocialKeyOfMid(service, mid)))
                            : Response::NOT_FOUND);
    return grpc::Status::OK;
}

}  // namespace

grpc::Status FanclubServiceHandler::AcceptJoin(grpc::ServerContext* context,
                                               const pb::AcceptJoinFanclubRequest* request,
                                               pb::AcceptJoinFanclubResponse* response) {
    return AnswerJoinRequest(context_, *context, *request, *response, &SocialStore::AcceptJoin);
}

grpc::Status FanclubServiceHandler::RejectJoin(grpc::ServerContext* context,
                                               const pb::RejectJoinFanclubRequest* request,
                                               pb::RejectJoinFanclubResponse* response) {
    return AnswerJoinRequest(context_, *context, *request, *response, &SocialStore::RejectJoin);
}

// The caller is the owner and the target the member, so the names are passed as in
// AnswerJoinRequest: owner's mid, then member's key.
grpc::Status FanclubServiceHandler::Kick(grpc::ServerContext* context, const pb::KickFanclubMemberRequest* request,
                                         pb::KickFanclubMemberResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (request->target_mid().size() > MaxIdBytes) return TooLongIdOfFanclub();
    const auto& mid = request->target_mid();
    // Only an empty mid and the caller's own are ruled out here. Blocks are not looked at, so an
    // owner can ask to remove a member after one of them has blocked the other.
    const bool other = !mid.empty() && mid != MidOfCaller(context_, auth.token->subject);
    response->set_result(other ? static_cast<pb::KickFanclubMemberResponse::Result>(context_.social->Kick(
                                     MidOfCaller(context_, auth.token->subject), SocialKeyOfMid(context_, mid)))
                               : pb::KickFanclubMemberResponse::NOT_FOUND);
    return grpc::Status::OK;
}

// The reverse of Kick: the caller is the member, so the token's subject serves as the key and the
// request's mid names the owner. Neither needs converting.
grpc::Status FanclubServiceHandler::Leave(grpc::ServerContext* context, const pb::LeaveFanclubRequest* request,
                                          pb::LeaveFanclubResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (request->target_mid().size() > MaxIdBytes) return TooLongIdOfFanclub();
    response->set_result(static_cast<pb::LeaveFanclubResponse::Result>(
        context_.social->Leave(auth.token->subject, request->target_mid())));
    return grpc::Status::OK;
}

// Returns the members of the caller's own club, the open join requests, or both. The club is found
// from the token alone; the request only picks the list, the order and the position.
grpc::Status FanclubServiceHandler::GetMyFanclubInfo(grpc::ServerContext* context,
                                                     const pb::GetMyFanclubInfoRequest* request,
                                                     pb::GetMyFanclubInfoResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto findType = request->find_type();
    if (!pb::GetMyFanclubInfoRequest::FindType_IsValid(findType))
        return {grpc::StatusCode::INVALID_ARGUMENT, "unknown find_type " + std::to_string(findType)};
    if (!pb::GetMyFanclubInfoRequest::SortOrder_IsValid(request->sort_order()))
        return {grpc::StatusCode::INVALID_ARGUMENT, "unknown sort_order " + std::to_string(request->sort_order())};
    // Zero means "from the start" in FanPageOf, so only negative times are refused.
    if (request->offset_time() < 0)
        return {grpc::StatusCode::INVALID_ARGUMENT, "offset_time must be 0 or a time from 1"};
    // Join times and request times are separate series, so one offset_time cannot page both lists
    // at once.
    if (findType == pb::GetMyFanclubInfoRequest::BOTH && request->offset_time() != 0)
        return {grpc::StatusCode::INVALID_ARGUMENT, "a cursor pages one list: name MEMBER or REQUEST"};
    const std::string& callerUid = auth.token->subject;
    const std::string callerMid = MidOfCaller(context_, callerUid);
    const bool newestFirst = request->sort_order() == pb::GetMyFanclubInfoRequest::DESC;
    // Serves both lists. The flag `members` only chooses which time fields are written;
    // conversion, filtering and paging are the same.
    const auto fill = [&](std::vector<FanclubEntry> entries, bool members, pb::FanclubListInfoList& list) {
        // The store names members and requesters by key. They must become mids first, because the
        // block check, the paging and the card below all work with mids.
        for (auto& entry : entries) entry.who = MidOfSocialKey(context_, entry.who);
        // Filtering comes before paging so that a hidden user takes no place in a page.
        std::erase_if(entries, [&](const FanclubEntry& e) { return BlockedBetween(context_, callerUid, e.who); });
        bool hasNext = false;
        // FanPageOf runs once, before the first pass of the loop, and sets hasNext as it does so.
        // The vector it returns stays alive until the loop ends.
        for (const auto& entry : FanPageOf(std::move(entries), newestFirst, request->offset_time(),
                                           context_.social->FanPage(), &hasNext)) {
            auto& info = *list.add_list();
            *info.mutable_profile_summary() = CardAsSeenBy(context_, callerUid, callerMid, entry.who);
            // A member carries the time of joining. A request carries the time it was made and the
            // time it expires, and its join_time stays unset.
            if (members) {
                info.set_join_time(entry.time);
            } else {
                info.set_request_time(entry.time);
                info.set_expire_time(entry.expire);
            }
        }
        list.set_has_next(hasNext);
    };
    // As with the follow lists, BOTH passes this test and the next. A list that was not asked for
    // is never created in the reply, since the mutable accessor is what creates it.
    if (findType != pb::GetMyFanclubInfoRequest::REQUEST)
        fill(context_.social->FanclubMembers(callerMid), true, *response->mutable_member_list());
    if (findType != pb::GetMyFanclubInfoRequest::MEMBER)
        fill(context_.social->FanclubRequests(callerMid), false, *response->mutable_request_list());
    return grpc::Status::OK;
}

// Lists the clubs the caller has joined, always newest first, as the request offers no order. To
// get the next page the client sends back the join_time of the last entry it received.
grpc::Status FanclubServiceHandler::GetJoinedFanclubList(grpc::ServerContext* context,
                                                         const pb::GetJoinedFanclubListRequest* request,
                                                         pb::GetJoinedFanclubListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (request->offset_join_time() < 0)
        return {grpc::StatusCode::INVALID_ARGUMENT, "offset_join_time must be 0 or a time from 1"};
    const std::string& callerUid = auth.token->subject;
    const std::string callerMid = MidOfCaller(context_, callerUid);
    // The lookup is by the caller's key, and each `who` is already the owner's mid, so the
    // conversion GetMyFanclubInfo needs is absent here.
    auto entries = context_.social->JoinedFanclubs(callerUid);
    std::erase_if(entries, [&](const FanclubEntry& e) { return BlockedBetween(context_, callerUid, e.who); });
    bool hasNext = false;
    auto& list = *response->mutable_list();
    // The fixed `true` asks for newest first, which makes the cursor keep only joins earlier than
    // offset_join_time: 500 leaves those at 499 and before.
    for (const auto& entry :
         FanPageOf(std::move(entries), true, request->offset_join_time(), context_.social->FanPage(), &hasNext)) {
        auto& info = *list.add_list();
        *info.mutable_profile_summary() = CardAsSeenBy(context_, callerUid, callerMid, entry.who);
        info.set_join_time(entry.time);
    }
    list.set_has_next(hasNext);
    return grpc::Status::OK;
}

// The post id goes to the store unchecked by the handler, so the result the client sees is
// entirely the store's.
grpc::Status PostServiceHandler::FavoritePost(grpc::ServerContext* context, const pb::FavoritePostRequest* request,
                                              pb::FavoritePostResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    response->set_result(static_cast<pb::FavoritePostResponse::ResultType>(
        context_.social->Favorite(auth.token->subject, request->post_id())));
    return grpc::Status::OK;
}

// Mirror of FavoritePost, with its own response type and therefore its own result numbers to
// match.
grpc::Status PostServiceHandler::UnfavoritePost(grpc::ServerContext* context,
                                                const pb::UnfavoritePostRequest* request,
                                                pb::UnfavoritePostResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    response->set_result(static_cast<pb::UnfavoritePostResponse::ResultType>(
        context_.social->Unfavorite(auth.token->subject, request->post_id())));
    return grpc::Status::OK;
}

// Checks that the reported thing exists and then asks the store to take the report under the
// caller's key. Nothing else from the report, such as its text, is passed on.
grpc::Status ReportServiceHandler::report(grpc::ServerContext* context, const pb::ReportRequest* request,
                                          pb::ReportResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    auto& social = *context_.social;
    bool found = false;
    // The report is a oneof, so exactly one target kind is looked at. A post needs both the post
    // and the named user to exist. A request with no target set falls to the default and ends as
    // NOT_FOUND.
    switch (request->report_case()) {
        case pb::ReportRequest::kComment:
            found = social.UserExists(request->comment().userid());
            break;
        case pb::ReportRequest::kUser:
            found = social.UserExists(request->user().userid());
            break;
        case pb::ReportRequest::kPost:
            found = social.PostExists(request->post().postid()) && social.UserExists(request->post().userid());
            break;
        case pb::ReportRequest::kDm:
            found = social.UserExists(request->dm().userid());
            break;
        default:
            break;
    }
    // The order matters: TakeReport is reached only for a target that was found, so a report on
    // something unknown is answered without involving the daily limit.
    if (!found)
        response->set_result(pb::ReportResponse::NOT_FOUND);
    else if (!social.TakeReport(auth.token->subject, ServerDayOfSocial(context_)))
        response->set_result(pb::ReportResponse::OVER_DAILY_LIMIT);
    else
        response->set_result(pb::ReportResponse::SUCCESS);
    return grpc::Status::OK;
}

// Pages the notices published at the server's current time, after offset_id. The caller's read
// notices are handed to the news store, which holds no account of its own here, so the two stores
// meet only in this call.
grpc::Status NewsServiceHandler::GetNewsList(grpc::ServerContext* context, const pb::GetNewsListRequest* request,
                                             pb::GetNewsListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    // For pages the store would never make (notices with has_next, a count apart from the list).
    if (const auto forced = context_.script.TakeForcedReply("/pb.NewsService/GetNewsList")) {
        // CopyFrom requires both messages to be of the same type, and the forced reply is held as
        // a general message. Comparing descriptors first turns a wrongly scripted type into an
        // INTERNAL status.
        if (forced->GetDescriptor() != response->GetDescriptor())
            return {grpc::StatusCode::INTERNAL, "the forced reply is no GetNewsListResponse"};
        response->CopyFrom(*forced);
        return grpc::Status::OK;
    }
    *response = context_.news->NewsPage(request->offset_id(), context_.clock.NowUnixMilliseconds(),
                                        context_.social->ReadNews(auth.token->subject));
    return grpc::Status::OK;
}

// Marks one notice as read for the caller. GetNewsList and GetNewsDetail pick up the mark through
// the social store's ReadNews.
grpc::Status NewsServiceHandler::ReadNews(grpc::ServerContext* context, const pb::ReadNewsRequest* request,
                                          pb::ReadNewsResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    // A forced result is returned as the bare number the script gave, and the handler leaves
    // before the notice is looked up or recorded, so the read state does not change.
    if (const auto forced = context_.script.TakeForcedResult("/pb.NewsService/ReadNews")) {
        response->set_result(static_cast<pb::ReadNewsResponse::ResultType>(*forced));
        return grpc::Status::OK;
    }
    // Only a notice published now can be read.
    if (!context_.news->PublishedNews(request->news_id(), context_.clock.NowUnixMilliseconds())) {
        response->set_result(pb::ReadNewsResponse::NOT_FOUND);
        return grpc::Status::OK;
    }
    context_.social->RecordReadNews(auth.token->subject, request->news_id());
    response->set_result(pb::ReadNewsResponse::SUCCESS);
    return grpc::Status::OK;
}

// Returns one notice with the caller's read flag. Fetching it does not mark it as read; that takes
// a separate ReadNews call.
grpc::Status NewsServiceHandler::GetNewsDetail(grpc::ServerContext* context, const pb::GetNewsDetailRequest* request,
                                               pb::GetNewsDetailResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    // Publication is judged at the current server time, so a notice outside its term answers
    // NOT_FOUND just like an unknown id.
    auto info = context_.news->PublishedNews(request->news_id(), context_.clock.NowUnixMilliseconds());
    if (!info) {
        response->set_result(pb::GetNewsDetailResponse::NOT_FOUND);
        return grpc::Status::OK;
    }
    const auto read = context_.social->ReadNews(auth.token->subject);
    // The flag belongs to the account, not to the notice, so it is worked out for each call. It
    // must be set before the notice is moved into the response.
    info->set_is_read(std::find(read.begin(), read.end(), info->id()) != read.end());
    *response->mutable_news_info() = std::move(*info);
    response->set_result(pb::GetNewsDetailResponse::SUCCESS);
    return grpc::Status::OK;
}

// Sends the schedules published now, without paging. A single is_read flag per account covers the
// list as a whole, unlike notices, which are tracked by id.
grpc::Status NewsServiceHandler::GetSchedule(grpc::ServerContext* context, const google::protobuf::Empty*,
                                             pb::GetScheduleResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    for (auto& schedule : context_.news->PublishedSchedules(context_.clock.NowUnixMilliseconds()))
        *response->add_schedule_list() = std::move(schedule);
    response->set_is_read(context_.social->ScheduleRead(auth.token->subject));
    return grpc::Status::OK;
}

grpc::Status NewsServiceHandler::ReadSchedule(grpc::ServerContext* context, const google::protobuf::Empty*,
                                              pb::ReadScheduleResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (const auto forced = context_.script.TakeForcedResult("/pb.NewsService/ReadSchedule")) {
        response->set_result(static_cast<pb::ReadScheduleResponse::ResultType>(*forced));
        return grpc::Status::OK;
    }
    // Sets the flag that GetSchedule reports as is_read. Repeating the call sets the same value
    // and again answers SUCCESS; a forced result above returns before this line and leaves the
    // flag as it was.
    context_.social->SetScheduleRead(auth.token->subject, true);
    response->set_result(pb::ReadScheduleResponse::SUCCESS);
    return grpc::Status::OK;
}

}  // namespace LocalServer
