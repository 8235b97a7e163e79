/*
 * Loads shop lists and details, keeps them, and carries out draws and gauge rewards. A draw starts
 * in one of three public methods that fill in a purchase request; SpinGachaInternalAsync then
 * sends it and applies the answer to the wallet, the tickets, the inventory and the cached detail,
 * in that order. The coroutines copy the shared alive flag before they wait and test it afterwards
 * before touching a member, since the model may be destroyed meanwhile. The cache shares ownership
 * of its details with their holders, while builtDetails only watches them, so that Dispose also
 * reaches details already replaced in the cache.
 */
#include "app/itemshop/Model.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/itemshop/DetailData.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/master/IItemMaster.h"
#include "app/tutorial/ShopTutorialModel.h"
#include "app/user/AvatarData.h"
#include "app/user/UserActivityModel.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserTicketModel.h"
#include "app/user/UserWalletModel.h"
#include "app/user/UserWishModel.h"
#include "engine/core/ScopeExit.h"
#include "framework/core/R7Debug.h"
#include "proto/common.pb.h"
#include "proto/post.pb.h"

namespace Tamsine::ItemShop {

namespace {

// The first shop carrying the rental badge, once the user has drawn and until the rental outfit
// was opened from a shop; -1 for none.
int RentalTutorialIndex(const pb::GetShopListResponse& response, int count, std::int32_t spinCount,
                        bool hasOpenRental) {
    if (spinCount < 1 || hasOpenRental) return -1;
    // count is the capped list length, so a badge on a shop past the cap cannot yield an index
    // that has no entry. With the badge on shops 3 and 7 the result is 3.
    for (int i = 0; i < count; ++i) {
        const auto& badges = response.shop_list(i).badge_list();
        if (std::any_of(badges.begin(), badges.end(),
                        [](const pb::ShopBadge& badge) { return badge.badge_type() == pb::ENABLE_RENTAL; }))
            return i;
    }
    return -1;
}

// Visits the avatar rows first and the room rows after them, slot by slot. As soon as visit
// returns true, the return leaves all three loops at once.
template <class Visit>
void ForEachSlot(DetailData& detail, Visit visit) {
    for (auto* rows : {&detail.avatarDataList, &detail.roomDataList})
        for (const ShopItemListData& row : *rows)
            for (const ShopUserItemGroupData& slot : row.itemGroupData)
                if (visit(slot)) return;
}

}  // namespace

// getClient is copied, not moved, into the member: the three helpers built further down still read
// the parameter of the same name. alive is declared first in the class, so it exists when the
// message sink below takes its weak pointer.
Model::Model(ClientFactory getClient, const Master::IItemMaster* itemMaster,
             const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar, const Master::IBannedGiphyMaster* bannedGiphy,
             UserInventoryModel* inventory, UserWishModel* wish, User::UserWalletModel* wallet,
             User::UserTicketModel* ticket, User::UserActivityModel* activity, Tutorial::ShopTutorialModel* tutorial,
             MessageAction onMessage)
    : getClient(getClient),
      itemMaster(itemMaster),
      ownAvatar(ownAvatar),
      bannedGiphy(bannedGiphy),
      inventory(inventory),
      wish(wish),
      wallet(wallet),
      ticket(ticket),
      activity(activity),
      tutorial(tutorial),
      onMessage(std::move(onMessage)),
      likeToggleFactory(getClient,
                        [this, live = std::weak_ptr<bool>(alive)](const std::string& text) {
                            // A toggle held elsewhere may report after the model is gone. Then the
                            // flag has expired or reads false, and the text is dropped without
                            // touching the model.
                            if (auto l = live.lock(); l && *l) ShowMessage(text);
                        }),
      itemShopNetWork(getClient),
      closedShopModel(getClient) {}

// Dispose runs while all members still exist. Only then does the flag fall, so a coroutine resumed
// later returns before it touches the destroyed model.
Model::~Model() {
    Dispose();
    *alive = false;
}

Engine::Task<void> Model::LoadListAsync() {
    if (isLoadingList || disposed) co_return;
    isLoadingList = true;
    const auto live = alive;
    // Clears the loading mark on each way out, exceptions included. It is set up after the early
    // return above, so a refused second call does not clear the mark of the load still running.
    const Engine::ScopeExit loadEnd([this, live] {
        if (*live) isLoadingList = false;
    });
    // A failed load does not set this again, so it stays false until a later load succeeds.
    exsistClosedShop = false;
    Engine::Task<std::optional<pb::GetShopListResponse>> loading = itemShopNetWork.GetShopListAsync();
    const std::optional<pb::GetShopListResponse> response = co_await loading;
    // The flag has to be asked first: disposed is a member and must not be read once the model is
    // destroyed.
    if (!*live || disposed) co_return;
    if (!response) {
        // A failed load publishes an empty list instead of keeping the old one.
        shopList.SetValue(Shops{});
        co_return;
    }
    // Set before the list is published, because the presenter reads this mark from its handler for
    // the new list.
    exsistClosedShop = response->exist_closed_shop();
    // Without a tutorial model the spin count reads 0, which makes RentalTutorialIndex return -1,
    // so no entry carries the tutorial.
    const auto [spinCount, hasOpenRental] =
        tutorial ? tutorial->GetShopListViewTutorialInfo() : std::pair<std::int32_t, bool>{0, false};
    // With 230 shops in the answer count is 200 and the last 30 are dropped; with 12 it is 12.
    const int count = std::min(response->shop_list_size(), MaxShopsOfList);
    if (response->shop_list_size() > MaxShopsOfList)
        Brivel::R7Debug::LogWarning("shop list of " + std::to_string(response->shop_list_size()) +
                                    " shops: only the first " + std::to_string(MaxShopsOfList) + " are kept");
    const int rental = RentalTutorialIndex(*response, count, spinCount, hasOpenRental);
    Shops shops;
    shops.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) shops.push_back(std::make_shared<ListData>(response->shop_list(i), i == rental));
    shopList.SetValue(std::move(shops));
    // Reached only after a successful load, so a failed one leaves the notification badge as it
    // was.
    if (activity) activity->ResetBadgeTimestamp(pb::NotifyBadge::SHOP);
}

// Without force a cached detail answers at once as SUCCESS, with no call. A fresh load passes the
// response's own result code on together with the detail, so a caller must look at both halves: a
// detail can come with a code other than SUCCESS.
Engine::Task<std::pair<Model::DetailResult, std::shared_ptr<DetailData>>> Model::LoadGachaDetailAsync(
    std::string shopId, bool force) {
    using Answer = std::pair<DetailResult, std::shared_ptr<DetailData>>;
    if (disposed) co_return Answer{pb::GetShopDetailResponse::NONE, nullptr};
    if (!force) {
        if (auto cached = GetShopDetail(shopId)) co_return Answer{pb::GetShopDetailResponse::SUCCESS, cached};
    }
    // A detail is built over these; without them there is nothing to show.
    if (!inventory || !wish || !itemMaster || !bannedGiphy) co_return Answer{pb::GetShopDetailResponse::NONE, nullptr};
    const auto live = alive;
    Engine::Task<std::optional<pb::GetShopDetailResponse>> loading = itemShopNetWork.GetGachaDetailAsync(shopId);
    const std::optional<pb::GetShopDetailResponse> response = co_await loading;
    // Failure returns before the cache is touched, so a detail cached earlier stays in place.
    if (!*live || disposed || !response || !response->has_shop())
        co_return Answer{pb::GetShopDetailResponse::NONE, nullptr};
    const pb::ShopDetail& shop = response->shop();
    // A shop without a model post cannot be shown.
    if (shop.model_post_list_size() == 0) co_return Answer{pb::GetShopDetailResponse::NONE, nullptr};
    // shop and post refer into response, which lives in the coroutine frame, so they stay valid
    // while the detail is built.
    const pb::PostInfo& post = shop.model_post_list(0);
    // A post without a like state reads as not liked by anyone.
    const bool isLiked = post.has_like_state() && post.like_state().is_liked();
    const std::int64_t likeCount = post.has_like_state() ? post.like_state().count() : 0;
    std::shared_ptr<IToggleModel> likeModel =
        likeToggleFactory.CreateLikeModel(post.post_id(), pb::PostOrigin::NONE, isLiked);
    // The last holder to let a replaced detail go disposes it; the model disposes the rest.
    std::shared_ptr<DetailData> detail(new DetailData(post.post_id(), shop, *inventory, *wish, *itemMaster,
                                                      *bannedGiphy, std::move(likeModel), likeCount,
                                                      post.comment_count()),
                                       [](DetailData* built) {
                                           // After Model::Dispose this runs on a detail that was
                                           // disposed already, so DetailData::Dispose has to bear
                                           // a second call.
                                           built->Dispose();
                                           delete built;
                                       });
    // Pruning at each build keeps the list as long as the number of details still held, not the
    // number ever loaded.
    std::erase_if(builtDetails, [](const std::weak_ptr<DetailData>& built) { return built.expired(); });
    builtDetails.push_back(detail);
    // Replacing the entry drops the model's hold on the old detail. If nobody else holds it, it is
    // disposed right here.
    shopDetailCache[shopId] = detail;
    co_return Answer{response->result(), detail};
}

std::shared_ptr<DetailData> Model::GetShopDetail(const std::string& shopId) const {
    const auto cached = shopDetailCache.find(shopId);
    return cached == shopDetailCache.end() ? nullptr : cached->second;
}

// Answers from the cached detail alone: for a shop whose detail was not loaded the answer is
// false, whatever the wish mark of its list entry says. The walk ends with the first slot that has
// a wished item.
bool Model::HasWishItems(const std::string& shopId) const {
    const auto detail = GetShopDetail(shopId);
    if (!detail) return false;
    bool wished = false;
    ForEachSlot(*detail, [&wished](const ShopUserItemGroupData& slot) {
        for (const auto& item : slot.UserItemData())
            if (item && item->isWish.Value()) wished = true;
        return wished;
    });
    return wished;
}

// The balance is not checked here. The price goes out as given, and a refusal comes back as the
// response's result code.
Engine::Task<Model::Draw> Model::SpinGachaByPrimaryCoin(std::string shopId, std::string saleId, std::int32_t price) {
    pb::ShopPurchaseRequest req;
    req.set_shop_id(std::move(shopId));
    req.set_sale_id(std::move(saleId));
    req.set_price(price);
    return SpinGachaInternalAsync(std::move(req));
}

Engine::Task<Model::Draw> Model::SpinGachaByTicket(std::string shopId, std::string saleId,
                                                   pb::ShopTicketType::Enum ticketType, std::int32_t price) {
    // For a price of 10 with 7 valid tickets, 7 < 10 refuses the draw with NOT_ENOUGH_CURRENCY. A
    // null ticket model gives an empty list and so the same refusal.
    const std::vector<std::string> valid =
        ticket && price > 0 ? ticket->GetValidTicketIds(ticketType, price) : std::vector<std::string>{};
    // A price of 0 or less buys nothing with tickets.
    if (price <= 0 || static_cast<std::int64_t>(valid.size()) < price)
        return Engine::Tasks::FromResult(Draw{std::nullopt, pb::ShopPurchaseResponse::NOT_ENOUGH_CURRENCY});
    // The checks above leave price at 1 or more and at least that many ids, so valid.front()
    // exists.
    pb::ShopPurchaseRequest req;
    req.set_shop_id(std::move(shopId));
    req.set_sale_id(std::move(saleId));
    req.set_price(price);
    // The ticket that expires first goes first.
    req.set_ticket_id(valid.front());
    return SpinGachaInternalAsync(std::move(req));
}

Engine::Task<Model::Draw> Model::UseChoiceTicket(std::string shopId, std::string saleId,
                                                 pb::ShopTicketType::Enum ticketType, std::string itemId,
                                                 std::int32_t price) {
    // A price of 0 still looks for one ticket, as the lookup uses max(0, 1) = 1, while the request
    // below carries the price unchanged.
    const std::vector<std::string> valid =
        ticket ? ticket->GetValidTicketIds(ticketType, std::max(price, 1)) : std::vector<std::string>{};
    if (valid.empty()) {
        // Asked only once no valid ticket was found, to tell the two refusals apart. Without a
        // ticket model the user counts as holding none.
        const bool holdsAny = ticket && !ticket->GetTicketIds(ticketType).empty();
        return Engine::Tasks::FromResult(Draw{
            std::nullopt, holdsAny ? pb::ShopPurchaseResponse::EXPIRED_TICKET : pb::ShopPurchaseResponse::INVALID_TICKET});
    }
    pb::ShopPurchaseRequest req;
    req.set_shop_id(std::move(shopId));
    req.set_sale_id(std::move(saleId));
    req.set_price(price);
    req.set_ticket_id(valid.front());
    req.set_item_id(std::move(itemId));
    return SpinGachaInternalAsync(std::move(req));
}

// Any result but SUCCESS returns before a user model is touched, so a refused draw changes nothing
// locally. NONE stands for having no usable answer: the model was disposed or destroyed, or the
// call failed.
Engine::Task<Model::Draw> Model::SpinGachaInternalAsync(pb::ShopPurchaseRequest req) {
    if (disposed) co_return Draw{std::nullopt, pb::ShopPurchaseResponse::NONE};
    const auto live = alive;
    Engine::Task<std::optional<pb::ShopPurchaseResponse>> sending = itemShopNetWork.GetPurchaseAsync(req);
    const std::optional<pb::ShopPurchaseResponse> response = co_await sending;
    if (!*live || disposed || !response) co_return Draw{std::nullopt, pb::ShopPurchaseResponse::NONE};
    if (response->result() != pb::ShopPurchaseResponse::SUCCESS) co_return Draw{std::nullopt, response->result()};

    // Parts absent from the answer are passed as null and not as the message's default, so the
    // receiver can tell "not sent" from "empty".
    if (wallet) wallet->UpdateCoin(response->has_wallet() ? &response->wallet() : nullptr);
    if (ticket) ticket->UpdateTickets(response->has_ticket_book() ? &response->ticket_book() : nullptr);

    std::vector<UserItemDataGroup> groups;
    std::vector<std::string> drawn;
    // cut remembers whether either limit was hit anywhere in the draw, so that one warning covers
    // it all.
    const int slots = std::min(response->shop_item_list_size(), DetailData::MaxSlots);
    bool cut = response->shop_item_list_size() > DetailData::MaxSlots;
    for (int i = 0; i < slots; ++i) {
        const auto& ids = response->shop_item_list(i).item_list();
        const int count = std::min(ids.size(), DetailData::MaxItemsPerSlot);
        cut = cut || ids.size() > DetailData::MaxItemsPerSlot;
        // count is at most ids.size(), so the end iterator is in range. A slot without ids still
        // adds a group below, which keeps group positions equal to slot positions.
        std::vector<std::string> slotIds(ids.begin(), ids.begin() + count);
        drawn.insert(drawn.end(), slotIds.begin(), slotIds.end());
        if (inventory) {
            groups.push_back(inventory->Upsert(slotIds, 1));
        } else {
            // Without an inventory each slot still gives an empty group, because the presenter
            // tells a single draw from a draw of ten by the number of groups.
            groups.emplace_back(std::vector<UserItemChange>{});
        }
    }
    if (cut)
        Brivel::R7Debug::LogWarning("draw of " + std::to_string(response->shop_item_list_size()) +
                                    " slots: only the first " + std::to_string(DetailData::MaxSlots) + " slots of " +
                                    std::to_string(DetailData::MaxItemsPerSlot) + " items are kept");

    // Looked up after the wait, so the changes go to the detail cached now, even if it was
    // replaced during the call. The sales are filled in before the badge is announced, so a
    // handler of the badge already reads the new ones. The slots are refreshed from the inventory,
    // which is why the Upsert calls above have to come first.
    if (const auto detail = GetShopDetail(req.shop_id())) {
        detail->saleInfos.assign(response->sale_list().begin(), response->sale_list().end());
        detail->badgeInfo.SetValueAndForceNotify(response->shop_badge());
        for (const std::string& id : drawn) RefreshSlot(*detail, id);
        detail->spinGaugeBonusData.Update(response->has_spin_gauge() ? &response->spin_gauge() : nullptr);
    }
    // Counts one per successful draw, however many slots it had.
    if (tutorial) tutorial->IncrementPostCreateCount();
    co_return Draw{std::move(groups), pb::ShopPurchaseResponse::SUCCESS};
}

void Model::RefreshSlot(DetailData& detail, const std::string& itemId) const {
    if (!inventory || itemId.empty()) return;
    ForEachSlot(detail, [this, &itemId](const ShopUserItemGroupData& slot) {
        // These are positions within this slot. An empty list sends the walk on to the next slot,
        // and an id that no slot holds changes nothing.
        const std::vector<std::int32_t> places = slot.GetItemDataIndexList(itemId);
        if (places.empty()) return false;
        for (const std::int32_t place : places) slot.GetItem(place)->UpdateItemData(inventory->GetOrDefault(itemId));
        return true;
    });
}

// Works only for a shop whose detail is cached, as the call is built with it. The local pointer
// keeps that detail alive during the wait, and the refresh goes to the same one even if the cache
// has moved on.
Engine::Task<Model::Reward> Model::ReceiveShopSpinBonus(std::string shopId, std::string itemId) {
    const auto detail = GetShopDetail(shopId);
    if (disposed || !detail) co_return Reward{std::nullopt, pb::ReceiveShopSpinGaugeRewardResponse::FAILED};
    const auto live = alive;
    Engine::Task<std::optional<pb::ReceiveShopSpinGaugeRewardResponse>> sending =
        itemShopNetWork.ReceiveShopSpinBonusAsync(shopId, itemId, *detail);
    const std::optional<pb::ReceiveShopSpinGaugeRewardResponse> response = co_await sending;
    if (!*live || disposed || !response) co_return Reward{std::nullopt, pb::ReceiveShopSpinGaugeRewardResponse::FAILED};
    if (response->result() != pb::ReceiveShopSpinGaugeRewardResponse::SUCCESS)
        co_return Reward{std::nullopt, response->result()};
    // A success that names no item, or that cannot be stored, is reported as FAILED, so SUCCESS
    // always comes with a record.
    if (response->reward_item_id().empty() || !inventory)
        co_return Reward{std::nullopt, pb::ReceiveShopSpinGaugeRewardResponse::FAILED};
    // The inventory has to hold the new record before RefreshSlot, which reads it back from there.
    UserItemChange record = inventory->Upsert(response->reward_item_id(), 1);
    RefreshSlot(*detail, response->reward_item_id());
    detail->spinGaugeBonusData.Update(response->has_spin_gauge() ? &response->spin_gauge() : nullptr);
    co_return Reward{std::move(record), pb::ReceiveShopSpinGaugeRewardResponse::SUCCESS};
}

std::int64_t Model::GetCurrentUserAvatarId() const {
    if (!ownAvatar) return 0;
    const auto avatar = ownAvatar->GetCurrentReadOnlyAvatar();
    return avatar ? avatar->AvatarId() : 0;
}

std::map<std::string, bool> Model::GetWishInfos(const std::vector<UserItemChange>& items) const {
    std::map<std::string, bool> infos;
    for (const UserItemChange& item : items) {
        if (!item.Master) continue;
        const std::string& id = item.Master->ItemId();
        if (infos.count(id)) continue;
        std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> flag;
        // The chain stops at the first part that fails, so Value is read only from a flag that was
        // filled in. Two records of item A and one of item B give two entries, as a repeated id
        // was skipped above.
        infos[id] = wish && wish->TryGetWishInfo(id, flag) && flag && flag->Value();
    }
    return infos;
}

void Model::ShowMessage(const std::string& text) const {
    if (!disposed && onMessage) onMessage(text);
}

int Model::LiveDetailCount() const {
    return static_cast<int>(std::count_if(builtDetails.begin(), builtDetails.end(), [](const auto& built) {
        const auto detail = built.lock();
        return detail && !detail->IsDisposed();
    }));
}

// Can run twice, once by an explicit call and again from the destructor, so the calls made here
// have to bear repetition. disposed is set before the empty list is published, so an operation
// that a list handler starts is refused.
void Model::Dispose() {
    if (!cts.IsCancellationRequested()) cts.Cancel();
    disposed = true;
    // Walks the weak list and not the cache, so a replaced detail that a screen still holds is
    // disposed too.
    for (const auto& built : builtDetails)
        if (const auto detail = built.lock()) detail->Dispose();
    shopDetailCache.clear();
    shopList.SetValue(Shops{});
    closedShopModel.Dispose();
    itemShopNetWork.Dispose();
}

}  // namespace Tamsine::ItemShop
