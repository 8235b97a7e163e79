/*
 * Serves the owned item, wish list and item detail calls by passing each to the account, social or
 * item store and translating the outcome into the response. Every method authenticates first and
 * then gives the script the chance to answer, so a scripted call touches no store here. Expected
 * refusals travel in the result field under an OK status; a missing item detail is a gRPC error
 * instead.
 */
#include "localserver/UserItemServiceHandler.h"

#include <set>
#include <string>
#include <vector>

#include "localserver/AccountStore.h"
#include "localserver/ItemDetailStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"
#include "localserver/SocialStore.h"
#include "localserver/UserCard.h"

namespace LocalServer {

// Without an item table nothing is refused. Asking uses the refusal up, so call this once per
// request and only after authentication and the script check.
bool UserItemServiceHandler::RefusedOnce(const std::string& itemId) {
    return context_.itemDetails && context_.itemDetails->TakeWishRefusal(itemId);
}

grpc::Status UserItemServiceHandler::OwnedItems(grpc::ServerContext* context, const google::protobuf::Empty*,
                                                pb::OwnedItemResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    response->set_result(pb::OwnedItemResponse::SUCCESS);
    for (auto& item : context_.accounts.OwnedItems(auth.token->subject)) *response->add_items() = std::move(item);
    return grpc::Status::OK;
}

grpc::Status UserItemServiceHandler::Wish(grpc::ServerContext* context, const pb::WishRequest* request,
                                          pb::WishResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    // This comes before the store is changed, so a FAILED answer leaves the wish list as it was
    // and a retry can go through.
    if (RefusedOnce(request->item_id())) {
        response->set_result(pb::WishResponse::FAILED);
        return grpc::Status::OK;
    }
    const bool taken = context_.social->Wish(auth.token->subject, request->item_id());
    // The store's false has one meaning for the client, a full list; there is no separate answer
    // for other causes.
    response->set_result(taken ? pb::WishResponse::SUCCESS : pb::WishResponse::CAPACITY_FULL);
    return grpc::Status::OK;
}

grpc::Status UserItemServiceHandler::Unwish(grpc::ServerContext* context, const pb::WishRequest* request,
                                            pb::WishResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (RefusedOnce(request->item_id())) {
        response->set_result(pb::WishResponse::FAILED);
        return grpc::Status::OK;
    }
    context_.social->Unwish(auth.token->subject, request->item_id());
    // The answer is SUCCESS whether or not the item was on the list, so a repeated Unwish gets the
    // same reply.
    response->set_result(pb::WishResponse::SUCCESS);
    return grpc::Status::OK;
}

grpc::Status UserItemServiceHandler::GetItemDetail(grpc::ServerContext* context,
                                                   const pb::GetItemDetailRequest* request,
                                                   pb::GetItemDetailResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    // With no item table each id is reported the same way as an unknown one, NOT_FOUND.
    auto detail = context_.itemDetails ? context_.itemDetails->Find(request->item_id()) : std::nullopt;
    if (!detail) return grpc::Status(grpc::StatusCode::NOT_FOUND, "no such item");
    *response->mutable_detail() = std::move(*detail);
    return grpc::Status::OK;
}

grpc::Status UserItemServiceHandler::GetWishList(grpc::ServerContext* context, const pb::GetWishListRequest* request,
                                                 pb::GetWishListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (!context_.social) return grpc::Status::OK;
    // The cap is set before the mid is looked at, so a request with an empty mid still learns it.
    response->set_max_wish_count(context_.social->WishLimit());
    if (request->mid().empty()) return grpc::Status::OK;
    const std::vector<std::string> wishes = context_.social->Wishes(SocialKeyOfMid(context_, request->mid()));
    std::set<std::string> owned;
    // A mid without an account leaves `owned` empty, so all its wishes are listed as not acquired.
    // Entries with a count of zero do not count as owned either.
    if (const auto uid = context_.accounts.UidOfMid(request->mid())) {
        for (const pb::OwnedItem& item : context_.accounts.OwnedItems(*uid))
            if (item.count() > 0) owned.insert(item.id());
    }
    for (const std::string& itemId : wishes) {
        const bool acquired = owned.contains(itemId);
        if (acquired) response->add_acquired_list(itemId);
        // With wishes A, B, C and B owned, the acquired list is B; the wish list is A, B, C, or A,
        // C when the request excludes acquired items.
        if (!acquired || !request->exclude_acquired_list()) response->add_wish_item_list(itemId);
    }
    return grpc::Status::OK;
}

}  // namespace LocalServer
