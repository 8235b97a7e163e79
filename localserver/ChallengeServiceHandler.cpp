/*
 * Answers a player's challenge data and pays out the reward of a challenge step. ChallengeStore
 * picks the step and calls back with its item, the callback edits the caller's purse through the
 * account store, and the wallet and ticket book copied during that edit go into the response. The
 * payout thus happens while the challenge store holds its lock, which keeps two calls for the same
 * step from both being paid. Without a challenge store the data is empty and a reward is FAILED.
 */
#include "localserver/ChallengeServiceHandler.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "localserver/AccountStore.h"
#include "localserver/ChallengeStore.h"
#include "localserver/Diamonds.h"
#include "localserver/MasterStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"
#include "localserver/ServerClock.h"
#include "proto/shop_enum.pb.h"

namespace LocalServer {
namespace {

// Must stay 64-bit: 30 days are 2,592,000,000 ms, more than a 32-bit int holds.
constexpr std::int64_t challengeDayMs = 24LL * 60 * 60 * 1000;

// The master row's category and rarity win over the step's own.
void GrantChallengeItem(AccountStore::Purse& purse, const pb::ItemIdAndAmount& item,
                        const std::optional<pb::ItemMaster::Data>& master, const std::string& rewardId,
                        std::int64_t nowMs) {
    const pb::ItemCategory category = master ? master->category() : item.category();
    const pb::ItemRarity::Enum rarity = master ? master->rarity() : item.rarity();
    // A negative amount counts as zero, so it can't take anything out of the purse.
    const std::int32_t amount = std::max(item.amount(), 0);
    if (category == pb::ItemCategory::COIN) {
        pb::Wallet added;
        added.set_primary_free_coin(std::to_string(amount));
        AddDiamonds(purse.wallet, added);
        return;
    }
    if (category == pb::ItemCategory::TICKET) {
        for (std::int32_t i = 0; i < amount; ++i) {
            auto* ticket = purse.tickets.add_ticket_list();
            // The step's id, the time and the index keep the ids of one grant apart: two tickets
            // of step s1 granted at 5000 are challenge-s1-5000-0 and challenge-s1-5000-1.
            ticket->set_ticket_id("challenge-" + rewardId + "-" + std::to_string(nowMs) + "-" + std::to_string(i));
            ticket->set_item_id(item.item_id());
            // A ticket draws at its item's rarity.
            ticket->set_ticket_type(static_cast<pb::ShopTicketType::Enum>(rarity));
            if (master) ticket->set_ticket_name(master->name());
            ticket->set_expiry_time(nowMs + ChallengeServiceHandler::TicketLifetimeDays * challengeDayMs);
        }
        return;
    }
    if (item.item_id().empty() || amount == 0) return;
    const auto owned = std::find_if(purse.items.begin(), purse.items.end(),
                                    [&](const pb::OwnedItem& entry) { return entry.id() == item.item_id(); });
    if (owned == purse.items.end()) {
        pb::OwnedItem entry;
        entry.set_id(item.item_id());
        entry.set_count(amount);
        entry.set_acquisition_time(nowMs);
        purse.items.push_back(std::move(entry));
        return;
    }
    // Summed in 64 bits and capped, so a full count stays at 2,147,483,647 instead of overflowing.
    // The entry's acquisition time stays as it was.
    const std::int64_t count = static_cast<std::int64_t>(std::max(owned->count(), 0)) + amount;
    owned->set_count(static_cast<std::int32_t>(std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max())));
}

}  // namespace

grpc::Status ChallengeServiceHandler::GetChallengeData(grpc::ServerContext* context,
                                                       const pb::GetChallengeDataRequest* request,
                                                       pb::GetChallengeDataResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    // Checked before the store, which would answer an unknown tab with the tab infos alone.
    if (!pb::ChallengeTab::Enum_IsValid(request->tab()))
        return {grpc::StatusCode::INVALID_ARGUMENT, "tab names no challenge tab"};
    if (!context_.challenges) return grpc::Status::OK;
    *response = context_.challenges->Data(auth.token->subject, request->tab());
    return grpc::Status::OK;
}

grpc::Status ChallengeServiceHandler::ReceiveChallengeReward(grpc::ServerContext* context,
                                                             const pb::ReceiveChallengeRewardRequest* request,
                                                             pb::ReceiveChallengeRewardResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    // Set before the early returns below, which leave FAILED as the answer.
    response->set_result(pb::ReceiveChallengeRewardResponse::FAILED);
    if (!context_.challenges) return grpc::Status::OK;
    const std::string uid = auth.token->subject;
    const std::int64_t nowMs = context_.clock.NowUnixMilliseconds();
    pb::Wallet wallet;
    pb::ShopTicketBook tickets;
    // Runs under the challenge store's lock, so nothing in here may call that store again. The
    // copies are taken inside the edit so that they show the purse right after this grant.
    const auto received = context_.challenges->Receive(uid, request->id(), [&](const pb::ItemIdAndAmount& item) {
        const auto master = context_.master.ItemOf(item.item_id());
        context_.accounts.EditPurse(uid, [&](AccountStore::Purse& purse) {
            GrantChallengeItem(purse, item, master, request->id(), nowMs);
            wallet = purse.wallet;
            tickets = purse.tickets;
        });
    });
    if (!received) return grpc::Status::OK;
    response->set_result(pb::ReceiveChallengeRewardResponse::SUCCESS);
    *response->mutable_item() = received->item;
    *response->mutable_wallet() = std::move(wallet);
    *response->mutable_ticket_book() = std::move(tickets);
    *response->mutable_tab_info_list() = received->tabInfos;
    return grpc::Status::OK;
}

}  // namespace LocalServer
