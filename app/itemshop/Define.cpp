/*
 * Holds the texts for refused shop purchases in one table keyed by the server's result code, and
 * looks up a single text from it.
 */
#include "app/itemshop/Define.h"

namespace Tamsine::ItemShop {

const std::map<Define::PurchaseResult, std::string>& Define::GachaPurchaseFailedMessages() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::map<PurchaseResult, std::string> messages{
        {pb::ShopPurchaseResponse::NONE, "購入エラー"},
        {pb::ShopPurchaseResponse::CLOSED, "ショップの公開期限を過ぎています"},
        {pb::ShopPurchaseResponse::NOT_ENOUGH_CURRENCY, "通貨が不足しています"},
        {pb::ShopPurchaseResponse::UPDATED_PRICE, "価格が変更されました"},
        {pb::ShopPurchaseResponse::NOT_EXISTS_RARITY_ITEM, "該当するレアリティのアイテムが存在しません"},
        {pb::ShopPurchaseResponse::EXIST_PURCHASE_BONUS, "受取可能なボーナスがあります"},
        {pb::ShopPurchaseResponse::INVALID_TICKET, "有効なチケットがありません"},
        {pb::ShopPurchaseResponse::EXPIRED_TICKET, "チケットの有効期限が過ぎています"},
    };
    return messages;
}

// The lookup leaves the shared table unchanged and tells a missing row from an empty text.
std::optional<std::string> Define::GachaPurchaseFailedMessage(PurchaseResult result) {
    const auto& messages = GachaPurchaseFailedMessages();
    const auto found = messages.find(result);
    if (found == messages.end()) return std::nullopt;
    return found->second;
}

}  // namespace Tamsine::ItemShop
