/*
 * Holds one enum-to-text table for each kind of value and answers lookups in them. Each table is a
 * static inside its accessor: it is built on the first call and handed out by const reference from
 * then on. The ToLabel overloads pick the table by the enum type of their argument and pass it to
 * Find, which answers a missing key with an empty string. Messages that several entries share are
 * constants at the top, so those entries cannot drift apart.
 */
#include "app/trade/TradeDefine.h"

#include <string>

namespace Tamsine::Trade {

namespace {

// Looks up without inserting and without throwing. The result refers into the table, so the table
// must outlive it, as the static ones here do.
template <class Key>
const std::string& Find(const std::map<Key, std::string>& table, Key value) {
    // Static because the function returns a reference, which a local string would leave dangling.
    static const std::string empty;
    const auto found = table.find(value);
    return found == table.end() ? empty : found->second;
}

// A plain character constant needs no code to run at start-up, so it is ready even if a table is
// built while another file's globals are still being initialized.
constexpr const char* listingRetry =
    "出品に失敗しました\nしばらく経ってから再度お試しください\n改善しない場合「お問い合わせ」よりご連絡ください";
constexpr const char* tradeRetry =
    "トレードに失敗しました\nしばらく経ってから再度お試しください\n改善しない場合「お問い合わせ」よりご連絡ください";
constexpr const char* tradeConditions = "トレードに失敗しました\n対象トレードの条件を満たしていません";
constexpr const char* receiveRetry =
    "アイテムの受け取りに失敗しました\nしばらく経ってから再度お試しください\n改善しない場合「お問い合わせ」よりご連絡ください";
constexpr const char* cancelRetry =
    "出品したトレードのキャンセルに失敗しました\nしばらく経ってから再度お試しください\n改善しない場合「お問い合わせ」よりご連絡ください";
// Has no heading of its own: the INVALID_DEVICE entries of the listing and the trade put their own
// first line in front of it.
constexpr const char* sameUserBan = "同一ユーザー間でのアイテム移動はアカウントBAN対象になる禁止行為です";

}  // namespace

// The map is sorted by the number of the enum value, not by the order written here, and a caller
// that walks the table sees that order.
const std::map<TradeDefine::OpenType, std::string>& TradeDefine::ListingTargetTypeToLabel() {
    static const std::map<OpenType, std::string> table = {
        {pb::TradeOpenType::PUBLIC, "全員"},
        {pb::TradeOpenType::FRIEND, "相互フォロー"},
        {pb::TradeOpenType::FOLLOWER, "フォロワー"},
        {pb::TradeOpenType::PRIVATE, "ユーザー指定"},
    };
    return table;
}

// NONE needs a failure text because TradeListingModel answers with it when there is no client or
// the call failed or was cancelled.
const std::map<TradeDefine::ListingResult, std::string>& TradeDefine::ListingResultTypeToLabel() {
    static const std::map<ListingResult, std::string> table = {
        {pb::ListingResponse::NONE, listingRetry},
        {pb::ListingResponse::OVER_COUNT, "出品に失敗しました\n出品できる回数を超過しました"},
        {pb::ListingResponse::CAN_NOT_TRADE_ITEM, "出品に失敗しました\n出品できないアイテムが含まれています"},
        {pb::ListingResponse::NOT_OWNED, "出品に失敗しました\nアイテムの所持数が不足しています"},
        {pb::ListingResponse::NOT_FOUND_USER, "出品に失敗しました\nユーザーが見つかりません"},
        {pb::ListingResponse::UPDATED_FEE_PRICE, "出品に失敗しました\nしばらく経ってから再度お試しください"},
        {pb::ListingResponse::INVALID_DEVICE, std::string("出品に失敗しました\n") + sameUserBan},
        {pb::ListingResponse::FAILED, listingRetry},
    };
    return table;
}

// Several results share a text, for example NOT_FRIEND and NOT_FOLLOWER, so a text cannot be
// traced back to its result.
const std::map<TradeDefine::TradeResult, std::string>& TradeDefine::TradeResultTypeToLabel() {
    static const std::map<TradeResult, std::string> table = {
        {pb::TradeResponse::NONE, tradeRetry},
        {pb::TradeResponse::NOT_FOUND_TRADE, "トレードに失敗しました"},
        {pb::TradeResponse::NOT_ENOUGH_ITEM_COUNT, "トレードに失敗しました"},
        {pb::TradeResponse::UPDATED_FEE_PRICE, "トレードに失敗しました\nしばらく経ってから再度お試しください"},
        {pb::TradeResponse::INVALID_DEVICE, std::string("トレードに失敗しました\n") + sameUserBan},
        {pb::TradeResponse::NOT_FRIEND, tradeConditions},
        {pb::TradeResponse::NOT_FOLLOWER, tradeConditions},
        {pb::TradeResponse::FAILED, tradeRetry},
    };
    return table;
}

// TradeHistoryModel also sends NONE itself, when a receipt brought no usable reply; without that
// entry the message would be blank.
const std::map<TradeDefine::ReceiveItemResult, std::string>& TradeDefine::ReceiveItemResultTypeToLabel() {
    static const std::map<ReceiveItemResult, std::string> table = {
        {pb::ReceiveTradeItemResponse::NONE, receiveRetry},
        {pb::ReceiveTradeItemResponse::FAILED, receiveRetry},
    };
    return table;
}

const std::map<TradeDefine::HistoryFilter, std::string>& TradeDefine::FilterTypeToLabel() {
    static const std::map<HistoryFilter, std::string> table = {
        {pb::GetTradeHistoryListRequest::ALL, "すべて"},
        {pb::GetTradeHistoryListRequest::LISTING, "あなたの出品"},
        {pb::GetTradeHistoryListRequest::TRADE, "トレード"},
        {pb::GetTradeHistoryListRequest::NOT_RECEIVED, "未受取"},
    };
    return table;
}

const std::map<TradeDefine::CancelResult, std::string>& TradeDefine::CancelResultTypeToLabel() {
    static const std::map<CancelResult, std::string> table = {
        {pb::CancelTradeResponse::NONE, cancelRetry},
        {pb::CancelTradeResponse::NOT_FOUND_TRADE, "出品したトレードのキャンセルに失敗しました"},
        {pb::CancelTradeResponse::FAILED, cancelRetry},
    };
    return table;
}

const std::string& TradeDefine::ToLabel(OpenType value) { return Find(ListingTargetTypeToLabel(), value); }
const std::string& TradeDefine::ToLabel(ListingResult value) { return Find(ListingResultTypeToLabel(), value); }
const std::string& TradeDefine::ToLabel(TradeResult value) { return Find(TradeResultTypeToLabel(), value); }
const std::string& TradeDefine::ToLabel(ReceiveItemResult value) { return Find(ReceiveItemResultTypeToLabel(), value); }
const std::string& TradeDefine::ToLabel(HistoryFilter value) { return Find(FilterTypeToLabel(), value); }
const std::string& TradeDefine::ToLabel(CancelResult value) { return Find(CancelResultTypeToLabel(), value); }

}  // namespace Tamsine::Trade
