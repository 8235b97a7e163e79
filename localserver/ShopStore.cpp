/*
 * Keeps the shops in memory together with a visit per account and shop, which holds the spin gauge
 * and the position of the next draw. One mutex guards all of it; VisitOf and FindVisit take no
 * lock and count on the caller holding it. Purchase works out the prizes, checks and spends inside
 * AccountStore::EditPurse, and moves the visit forward after success, so a refused purchase costs
 * nothing. ReceiveReward empties a full gauge in the same manner. Install brings shops in and
 * registers their rental terms with the post store.
 */
#include "localserver/ShopStore.h"

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>

#include "localserver/AccountStore.h"
#include "localserver/Diamonds.h"
#include "localserver/PostStore.h"

namespace LocalServer {
namespace {

using Purchased = pb::ShopPurchaseResponse;
using Rewarded = pb::ReceiveShopSpinGaugeRewardResponse;

// Earlier than any clock reading: the rental check refuses from the first call on.
constexpr std::int64_t EndedTermOfShops = std::numeric_limits<std::int64_t>::min();

// An end time of 0 means the shop does not end. The end itself still counts as open: with end_time
// 1000 the shop sells at 1000 and is ended at 1001.
bool EndedOfShops(const pb::ShopDetail& detail, std::int64_t nowMs) {
    return detail.end_time() != 0 && detail.end_time() < nowMs;
}

// Free diamonds first, then paid ones. Nothing is changed unless it is SUCCESS.
Purchased::ResultType SpendDiamondsOfShops(pb::Wallet& wallet, std::int32_t price) {
    switch (SpendDiamonds(wallet, price)) {
    case DiamondSpend::Spent: return Purchased::SUCCESS;
    case DiamondSpend::Short: return Purchased::NOT_ENOUGH_CURRENCY;
    case DiamondSpend::Unreadable: break;
    }
    // Reached when the wallet is unreadable, which is answered as NONE and not as a lack of
    // diamonds.
    return Purchased::NONE;
}

// Unlike a shop at its end time, a ticket is already expired at the millisecond of its expiry.
bool ValidTicketOfShops(const pb::ShopTicket& ticket, pb::ShopTicketType::Enum type, std::int64_t nowMs) {
    return ticket.ticket_type() == type && ticket.expiry_time() > nowMs;
}

// Looks at the sent ticket first and then at the number of tickets, so the caller learns the most
// specific reason. At price 2, a valid N ticket sent beside an expired N ticket gives
// NOT_ENOUGH_CURRENCY. The book is not changed.
Purchased::ResultType CheckTicketsOfShops(const pb::ShopTicketBook& book, const std::string& ticketId,
                                          pb::ShopTicketType::Enum type, std::int32_t price, std::int64_t nowMs) {
    const auto& tickets = book.ticket_list();
    // An empty id in the request matches nothing, even if a ticket in the book has an empty id.
    const auto sent = std::find_if(tickets.begin(), tickets.end(),
                                   [&](const pb::ShopTicket& ticket) { return !ticketId.empty() && ticket.ticket_id() == ticketId; });
    if (sent == tickets.end()) return Purchased::INVALID_TICKET;
    if (sent->ticket_type() != type) return Purchased::INVALID_TICKET_TYPE;
    if (sent->expiry_time() <= nowMs) return Purchased::EXPIRED_TICKET;
    // The count includes the ticket sent, which has just passed the same conditions.
    const auto valid = std::count_if(tickets.begin(), tickets.end(),
                                     [&](const pb::ShopTicket& ticket) { return ValidTicketOfShops(ticket, type, nowMs); });
    if (valid < price) return Purchased::NOT_ENOUGH_CURRENCY;
    return Purchased::SUCCESS;
}

// Spends `price` valid tickets of the type: the one sent, then the others soonest expiry first
// (ties by ticket id). Call after CheckTicketsOfShops said SUCCESS.
void SpendTicketsOfShops(pb::ShopTicketBook& book, const std::string& ticketId, pb::ShopTicketType::Enum type,
                         std::int32_t price, std::int64_t nowMs) {
    // The set below starts with the sent ticket, so without this return a price of 0 would still
    // take one.
    if (price <= 0) return;
    const auto& tickets = book.ticket_list();
    std::vector<int> others;
    int sent = -1;
    for (int i = 0; i < tickets.size(); ++i) {
        // The first ticket with the id is the one sent, the same one that CheckTicketsOfShops
        // examined. Any further ticket with that id is treated like the others.
        if (sent < 0 && tickets[i].ticket_id() == ticketId)
            sent = i;
        else if (ValidTicketOfShops(tickets[i], type, nowMs))
            others.push_back(i);
    }
    std::sort(others.begin(), others.end(), [&](int a, int b) {
        if (tickets[a].expiry_time() != tickets[b].expiry_time()) return tickets[a].expiry_time() < tickets[b].expiry_time();
        if (tickets[a].ticket_id() != tickets[b].ticket_id()) return tickets[a].ticket_id() < tickets[b].ticket_id();
        // The index settles full ties, so the same book gives the same choice each time.
        return a < b;
    });
    std::set<int> spent{sent};
    // The sent ticket already counts towards the price. With price 3, sent 4 and others sorted as
    // 2, 0, 1, the set becomes {4, 2, 0} and ticket 1 stays.
    for (std::size_t i = 0; i < others.size() && spent.size() < static_cast<std::size_t>(price); ++i) spent.insert(others[i]);
    pb::ShopTicketBook left;
    for (int i = 0; i < tickets.size(); ++i)
        if (!spent.contains(i)) *left.add_ticket_list() = tickets[i];
    // `tickets` refers into `book`, so the book may be replaced only once the copying is done.
    book = std::move(left);
}

// The shop's prizes, avatar rows before room rows.
std::vector<std::vector<std::string>> PrizesOfShops(const pb::ShopDetail& detail) {
    std::vector<std::vector<std::string>> prizes;
    // This order is also the draw order for a shop without draws of its own. Prizes without items
    // are left out, as a draw of one would give nothing.
    for (const auto* rows : {&detail.avatar_rarity_list(), &detail.room_rarity_list()})
        for (const auto& row : *rows)
            for (const auto& prize : row.shop_item_list())
                if (prize.item_list_size() > 0) prizes.emplace_back(prize.item_list().begin(), prize.item_list().end());
    return prizes;
}

// The prize a chosen item belongs to (a twin gacha's pair comes whole); nothing outside the shop.
std::optional<std::vector<std::string>> PrizeOfItemOfShops(const pb::ShopDetail& detail, const std::string& itemId) {
    // If an item is in several prizes, the first one counts. For a prize {a, b}, choosing b
    // returns both ids.
    for (auto& prize : PrizesOfShops(detail))
        if (std::find(prize.begin(), prize.end(), itemId) != prize.end()) return prize;
    return std::nullopt;
}

// The gauge an account begins with, taken from the shop's detail with negative numbers raised to
// 0. A detail of 120 out of 100 starts at 100 with the reward waiting. A shop without a gauge gets
// an empty one, whose max_count of 0 keeps it from filling.
pb::ShopSpinGauge StartingGaugeOfShops(const pb::ShopDetail& detail) {
    auto gauge = detail.spin_gauge();
    gauge.set_current_count(std::max(gauge.current_count(), 0));
    gauge.set_max_count(std::max(gauge.max_count(), 0));
    gauge.set_bonus_rate(std::max(gauge.bonus_rate(), 0));
    if (gauge.max_count() > 0 && gauge.current_count() >= gauge.max_count()) {
        gauge.set_current_count(gauge.max_count());
        gauge.set_has_reward(true);
    }
    return gauge;
}

// Each draw adds ten tenths, times the bonus rate in tenths while the bonus runs; full is the cap.
void FillGaugeOfShops(pb::ShopSpinGauge& gauge, std::int32_t spinCount, std::int64_t nowMs) {
    // A maximum of 0 must not pass: any count would reach it and grant a reward at once.
    if (!gauge.is_enable() || gauge.max_count() <= 0 || spinCount <= 0) return;
    // Spin counts are at most MaxSpinCountOfShops and the rate an int32: no overflow in int64.
    std::int64_t added = static_cast<std::int64_t>(spinCount) * 10;
    // For 10 draws 100 is added, or 150 while a bonus rate of 15 runs. The bonus is over at
    // bonus_end_time itself.
    if (gauge.has_bonus() && nowMs < gauge.bonus_end_time()) added = added * gauge.bonus_rate() / 10;
    // The sum is capped in 64 bits before it is narrowed, so the cast fits. From 950 with 150
    // added and a maximum of 1000, the gauge stops at 1000 and the reward is set; the surplus 100
    // is lost.
    const std::int64_t filled = std::min<std::int64_t>(static_cast<std::int64_t>(gauge.current_count()) + added, gauge.max_count());
    gauge.set_current_count(static_cast<std::int32_t>(filled));
    if (filled >= gauge.max_count()) gauge.set_has_reward(true);
}

}  // namespace

// Returns false for an id the store already has and leaves the earlier shop as it is.
bool ShopStore::Add(ShopEntry shop) {
    std::lock_guard lock(mutex_);
    // Copies the id, because the shop it lies in is moved away on the next line.
    auto id = shop.detail.shop_id();
    if (!shops_.emplace(id, std::move(shop)).second) return false;
    // Done only after the map took the shop, so the lists can look up an id from order_ with at().
    order_.push_back(std::move(id));
    return true;
}

// Returns a copy, so the caller holds nothing of the store once the lock is released.
std::optional<ShopEntry> ShopStore::ShopOf(const std::string& shopId) const {
    std::lock_guard lock(mutex_);
    const auto found = shops_.find(shopId);
    if (found == shops_.end()) return std::nullopt;
    return found->second;
}

bool ShopStore::Has(const std::string& shopId) const {
    std::lock_guard lock(mutex_);
    return shops_.contains(shopId);
}

void ShopStore::SetClosedPageSize(int size) {
    std::lock_guard lock(mutex_);
    // Sizes outside the range are pulled in, not refused: 0 becomes 1 and 500 becomes 200. A page
    // of at least one shop keeps paging moving.
    closedPageSize_ = std::clamp(size, 1, ShopFile::MaxClosedPageSize);
}

pb::GetShopListResponse ShopStore::ShopList(std::int64_t nowMs, pb::ShopMode mode) const {
    std::lock_guard lock(mutex_);
    pb::GetShopListResponse reply;
    const bool trialList = mode == pb::INITIAL_TRIAL;
    for (const auto& id : order_) {
        const auto& shop = shops_.at(id);
        // A mode other than INITIAL_TRIAL gets the normal list. Withdrawn shops drop out here,
        // before they could count as ended.
        if (shop.withdrawn || shop.trial != trialList) continue;
        const auto& detail = shop.detail;
        if (EndedOfShops(detail, nowMs)) {
            // Ended trial shops leave no trace, since the closed list does not show them either.
            if (!trialList) reply.set_exist_closed_shop(true);
            continue;
        }
        // The summary is copied whole first and the detail's fields are set over it. In the other
        // order the copy would wipe them out.
        auto& summary = *reply.add_shop_list() = shop.summary;
        summary.set_shop_id(detail.shop_id());
        summary.set_shop_type(detail.shop_type());
        summary.set_shop_name(detail.shop_name());
        summary.set_start_time(detail.start_time());
        summary.set_end_time(detail.end_time());
        summary.set_is_gacha_w(detail.is_gacha_w());
    }
    return reply;
}

pb::GetClosedShopListResponse ShopStore::ClosedShops(const pb::GetClosedShopListRequest& request, std::int64_t nowMs) const {
    std::lock_guard lock(mutex_);
    // Pointers into shops_, good for as long as the lock is held in this call.
    std::vector<const ShopEntry*> ended;
    for (const auto& id : order_) {
        const auto& shop = shops_.at(id);
        if (!shop.withdrawn && !shop.trial && EndedOfShops(shop.detail, nowMs)) ended.push_back(&shop);
    }
    // The shop id breaks ties, so the order is the same from call to call and an offset id keeps
    // its meaning.
    std::sort(ended.begin(), ended.end(), [](const ShopEntry* a, const ShopEntry* b) {
        if (a->detail.end_time() != b->detail.end_time()) return a->detail.end_time() < b->detail.end_time();
        return a->detail.shop_id() < b->detail.shop_id();
    });
    // Any sort type but ASC means latest end first. Shops with equal end times are reversed too,
    // so their ids then run downwards.
    if (request.sort_type() != pb::GetClosedShopListRequest::ASC) std::reverse(ended.begin(), ended.end());

    pb::GetClosedShopListResponse reply;
    std::size_t start = 0;
    // The offset is the last shop of the page before, and the new page starts just after it.
    if (!request.offset_id().empty()) {
        const auto offset = std::find_if(ended.begin(), ended.end(),
                                         [&](const ShopEntry* shop) { return shop->detail.shop_id() == request.offset_id(); });
        // An offset that is not among the ended shops gives an empty page with has_next false, not
        // a restart from the first page.
        if (offset == ended.end()) return reply;
        start = static_cast<std::size_t>(offset - ended.begin()) + 1;
    }
    // With 45 ended shops and pages of 20, an offset at index 39 gives start 40 and end 45, so
    // has_next is false. With an offset at index 19 the page is 20 to 39 and more follow.
    const std::size_t end = std::min(ended.size(), start + static_cast<std::size_t>(closedPageSize_));
    for (std::size_t i = start; i < end; ++i) {
        const auto& shop = *ended[i];
        auto& summary = *reply.add_shop_list() = shop.summary;
        summary.set_shop_id(shop.detail.shop_id());
        summary.set_shop_type(shop.detail.shop_type());
        summary.set_shop_name(shop.detail.shop_name());
        summary.set_start_time(shop.detail.start_time());
        summary.set_end_time(shop.detail.end_time());
        summary.set_is_gacha_w(shop.detail.is_gacha_w());
    }
    reply.set_has_next(end < ended.size());
    return reply;
}

pb::GetShopDetailResponse ShopStore::DetailFor(const std::string& uid, const std::string& shopId,
                                               std::int64_t nowMs) const {
    std::lock_guard lock(mutex_);
    pb::GetShopDetailResponse reply;
    const auto found = shops_.find(shopId);
    if (found == shops_.end()) {
        reply.set_result(pb::GetShopDetailResponse::NOT_FOUND);
    } else if (found->second.withdrawn) {
        reply.set_result(pb::GetShopDetailResponse::CLOSED);
    } else {
        // An ended normal shop still answers SUCCESS. An ended trial shop is CLOSED but keeps its
        // detail, whereas a withdrawn one has none.
        const bool trialEnded = found->second.trial && EndedOfShops(found->second.detail, nowMs);
        reply.set_result(trialEnded ? pb::GetShopDetailResponse::CLOSED : pb::GetShopDetailResponse::SUCCESS);
        auto& detail = *reply.mutable_shop() = found->second.detail;
        // The account's gauge goes into the reply's copy, so the shared shop stays as it was.
        // Looking creates no visit: before the account's first purchase or reward call, the gauge
        // is the one in the detail.
        if (const auto* visit = FindVisit(uid, shopId); visit && detail.has_spin_gauge()) *detail.mutable_spin_gauge() = visit->gauge;
    }
    return reply;
}

// Finds the account's visit to the shop or starts one. The starting gauge is set on creation
// alone, so later calls return the progress made. The caller must hold mutex_.
ShopStore::Visit& ShopStore::VisitOf(const std::string& uid, const ShopEntry& shop) {
    const auto [visit, isNew] = visits_.try_emplace({uid, shop.detail.shop_id()});
    if (isNew) visit->second.gauge = StartingGaugeOfShops(shop.detail);
    return visit->second;
}

// Looks without creating and returns null if the account has no visit there. The pointer is for
// use under the lock.
const ShopStore::Visit* ShopStore::FindVisit(const std::string& uid, const std::string& shopId) const {
    const auto found = visits_.find({uid, shopId});
    return found == visits_.end() ? nullptr : &found->second;
}

// The checks run from the shop to the gauge, the sale, the price and at last the purse. The lock
// is held to the end, so two purchases by one account cannot use the same draw position or both
// pass a gauge that the first one fills.
pb::ShopPurchaseResponse ShopStore::Purchase(const std::string& uid, const pb::ShopPurchaseRequest& request,
                                             std::int64_t nowMs, AccountStore& accounts) {
    Purchased reply;
    // Set before any check, so refusals also name the shop and the sale.
    reply.set_shop_id(request.shop_id());
    reply.set_sale_id(request.sale_id());
    std::lock_guard lock(mutex_);
    const auto found = shops_.find(request.shop_id());
    if (found == shops_.end() || found->second.withdrawn || EndedOfShops(found->second.detail, nowMs)) {
        reply.set_result(Purchased::CLOSED);
        return reply;
    }
    const auto& shop = found->second;
    const auto& detail = shop.detail;
    // Starts the visit even if the purchase is then refused. A gauge that starts full therefore
    // blocks the very first purchase.
    auto& visit = VisitOf(uid, shop);
    // Buying on would lose progress at the cap, so the reward has to be taken first; ReceiveReward
    // clears the mark.
    if (visit.gauge.has_reward()) {
        reply.set_result(Purchased::EXIST_PURCHASE_BONUS);
        return reply;
    }
    const auto sale = std::find_if(detail.sale_list().begin(), detail.sale_list().end(),
                                   [&](const pb::ShopSale& s) { return s.sale_id() == request.sale_id(); });
    if (sale == detail.sale_list().end()) {
        reply.set_result(Purchased::NONE);
        return reply;
    }
    const bool choice = sale->sale_type() == pb::ShopSaleType::CHOICE_TICKET;
    // The charge is the discount price; the sale's plain price is not consulted. A choice ticket
    // sale costs one ticket whatever prices it states.
    const std::int32_t price = choice ? 1 : sale->discount_price();
    if (request.price() != price) {
        reply.set_result(Purchased::UPDATED_PRICE);
        return reply;
    }
    // Shops added without the file's checks: no price or count that arithmetic could turn round.
    if (price < 0 || sale->spin_count() < 0 || sale->spin_count() > MaxSpinCountOfShops) {
        reply.set_result(Purchased::NONE);
        return reply;
    }

    // What the purchase gives, known before anything is spent.
    std::vector<std::vector<std::string>> prizes;
    // Works on a copy of the position, which goes back into the visit after success.
    std::size_t nextDraw = visit.nextDraw;
    if (!choice) {
        const auto pool = shop.draws.empty() ? PrizesOfShops(detail) : shop.draws;
        // Stops the modulo below from dividing by 0. A sale with no spins passes with an empty
        // pool, because the loop does not run.
        if (sale->spin_count() > 0 && pool.empty()) {
            reply.set_result(Purchased::NONE);
            return reply;
        }
        for (std::int32_t i = 0; i < sale->spin_count(); ++i) {
            // The pool is given in turn, not at random. With 3 prizes, position 2 and 4 spins, the
            // draws are 2, 0, 1, 2 and the next position is 0.
            prizes.push_back(pool[nextDraw % pool.size()]);
            nextDraw = (nextDraw + 1) % pool.size();
        }
    }

    // Stands for every way out of the edit that sets no result, such as a sale type not sold here.
    auto result = Purchased::NONE;
    const auto ticketType = shop.ticketTypes.find(sale->sale_id());
    // Everything that touches the purse happens in this one edit. A return inside it leaves the
    // lambda, not Purchase, and `result` carries the reason out.
    const bool edited = accounts.EditPurse(uid, [&](AccountStore::Purse& purse) {
        switch (sale->sale_type()) {
        case pb::ShopSaleType::PRIMARY_COIN:
            result = SpendDiamondsOfShops(purse.wallet, price);
            break;
        case pb::ShopSaleType::TICKET:
        case pb::ShopSaleType::TICKET_MS:
        case pb::ShopSaleType::CHOICE_TICKET: {
            if (ticketType == shop.ticketTypes.end()) return;
            result = CheckTicketsOfShops(purse.tickets, request.ticket_id(), ticketType->second, price, nowMs);
            if (result != Purchased::SUCCESS) return;
            if (choice) {
                // Looked up after the ticket checks and before the spending, so a wrong item id
                // costs no ticket.
                auto prize = PrizeOfItemOfShops(detail, request.item_id());
                if (!prize) {
                    result = Purchased::NOT_EXISTS_RARITY_ITEM;
                    return;
                }
                prizes.push_back(std::move(*prize));
            }
            SpendTicketsOfShops(purse.tickets, request.ticket_id(), ticketType->second, price, nowMs);
            break;
        }
        default:
            // Sales the app does not buy.
            return;
        }
        // Stops a diamond sale that was not paid; the ticket sales have already returned on
        // failure.
        if (result != Purchased::SUCCESS) return;
        // Items are added once the payment has gone through, under the same edit.
        for (const auto& prize : prizes) AccountStore::AddOwnedItems(purse.items, prize, nowMs);
        *reply.mutable_wallet() = purse.wallet;
        *reply.mutable_ticket_book() = purse.tickets;
    });
    // If EditPurse returns false the answer is NONE, whatever `result` says. The purse fields are
    // cleared so that a refusal carries no balance.
    if (!edited || result != Purchased::SUCCESS) {
        reply.clear_wallet();
        reply.clear_ticket_book();
        reply.set_result(edited ? result : Purchased::NONE);
        return reply;
    }

    // From here on the purchase stands, so the draw position and the gauge may move.
    visit.nextDraw = nextDraw;
    FillGaugeOfShops(visit.gauge, sale->spin_count(), nowMs);
    reply.set_result(Purchased::SUCCESS);
    if (detail.has_shop_badge()) *reply.mutable_shop_badge() = detail.shop_badge();
    *reply.mutable_sale_list() = detail.sale_list();
    if (detail.has_spin_gauge()) *reply.mutable_spin_gauge() = visit.gauge;
    // One list entry per prize in draw order, so a prize of two items stays together as one entry
    // with two ids.
    for (const auto& prize : prizes) {
        auto& info = *reply.add_shop_item_list();
        for (const auto& id : prize) info.add_item_list(id);
    }
    return reply;
}

// Gives the chosen item for a full gauge and starts the gauge again from 0. Time and state are
// checked under the same lock as in Purchase.
pb::ReceiveShopSpinGaugeRewardResponse ShopStore::ReceiveReward(const std::string& uid,
                                                                const pb::ReceiveShopSpinGaugeRewardRequest& request,
                                                                std::int64_t nowMs, AccountStore& accounts) {
    Rewarded reply;
    std::lock_guard lock(mutex_);
    const auto found = shops_.find(request.shop_id());
    if (found == shops_.end()) {
        reply.set_result(Rewarded::FAILED);
        return reply;
    }
    const auto& shop = found->second;
    if (shop.withdrawn || EndedOfShops(shop.detail, nowMs)) {
        reply.set_result(Rewarded::CLOSED);
        return reply;
    }
    // An account that has bought nothing may still collect here if the shop's gauge starts full.
    auto& visit = VisitOf(uid, shop);
    // The item must belong to one of the shop's prizes, but it alone is given, not the whole prize
    // as with a choice ticket.
    if (!visit.gauge.has_reward() || !PrizeOfItemOfShops(shop.detail, request.item_id()) ||
        request.shop_sch_id() != shop.detail.shop_sch_id()) {
        reply.set_result(Rewarded::FAILED);
        return reply;
    }
    const bool given = accounts.EditPurse(
        uid, [&](AccountStore::Purse& purse) { AccountStore::AddOwnedItems(purse.items, {request.item_id()}, nowMs); });
    // The gauge is reset after the item is given, so on failure it stays full and the reward can
    // be asked for again.
    if (!given) {
        reply.set_result(Rewarded::FAILED);
        return reply;
    }
    visit.gauge.set_current_count(0);
    visit.gauge.set_has_reward(false);
    reply.set_result(Rewarded::SUCCESS);
    *reply.mutable_spin_gauge() = visit.gauge;
    reply.set_reward_item_id(request.item_id());
    return reply;
}

// Works in two passes, checking all ids before adding any shop, so an id clash found here leaves
// both stores as they were.
void ShopStore::Install(ShopStore& shops, PostStore& posts, std::vector<ShopEntry> entries, const std::string& where) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& id = entries[i].detail.shop_id();
        const auto at = where + "[" + std::to_string(i) + "]";
        // `seen` finds repeats within the batch, which Has cannot, since none of its shops are in
        // the store yet.
        if (shops.Has(id) || !seen.insert(id).second) throw std::runtime_error(at + ": the shop id " + id + " is taken by a shop");
        if (posts.RentalShopOf(id)) throw std::runtime_error(at + ": the shop id " + id + " is taken by a rental shop");
    }
    for (auto& entry : entries) {
        // The rental term is read from the entry before the next line moves the entry away.
        posts.SetRentalShop(RentalTermOf(entry));
        shops.Add(std::move(entry));
    }
}

void ShopStore::InstallFile(ShopStore& shops, PostStore& posts, const std::filesystem::path& file) {
    // Reads and checks the whole file first, so a bad file throws before either store changes.
    auto read = ReadShopFile(file);
    Install(shops, posts, std::move(read.shops), file.string() + ": shops");
    // Set last, so an id clash in Install leaves the page size alone too.
    shops.SetClosedPageSize(read.closedPageSize);
}

RentalShop ShopStore::RentalTermOf(const ShopEntry& shop) {
    RentalShop term;
    term.id = shop.detail.shop_id();
    term.itemIds.assign(shop.detail.rental_item_id_list().begin(), shop.detail.rental_item_id_list().end());
    // The post store reads an end of 0 as none; here 0 means the shop gave no term.
    const bool ended = shop.withdrawn || shop.detail.rental_end_time() == 0;
    // A withdrawn shop gets the ended term even if its rental end time is still ahead.
    term.endTimeMs = ended ? EndedTermOfShops : shop.detail.rental_end_time();
    return term;
}

}  // namespace LocalServer
