/*
 * Pins down the texts TradeDefine gives for enum values and the way TradeCommonInfo turns a
 * GetTradeInfoResponse into plain numbers and observable counts. The label test is a single table:
 * each label is computed while the table is built, and one loop then compares them. The two
 * TradeCommonInfo tests fill the protobuf reply by hand and construct the object straight from it,
 * so no server or client takes part. After construction, the two counts can still change through
 * the Update methods, which the last test follows with subscribers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/trade/TradeCommonInfo.h"
#include "app/trade/TradeDefine.h"

namespace Tamsine::Trade {
namespace {

// The NONE and FAILED results of a listing share this text, so a reply whose result was never set
// reads like an ordinary failure. The trade, receive and cancel texts below are shared in the same
// way.
const std::string listingRetry =
    "出品に失敗しました\nしばらく経ってから再度お試しください\n改善しない場合「お問い合わせ」よりご連絡ください";
const std::string tradeRetry =
    "トレードに失敗しました\nしばらく経ってから再度お試しください\n改善しない場合「お問い合わせ」よりご連絡ください";
const std::string receiveRetry =
    "アイテムの受け取りに失敗しました\nしばらく経ってから再度お試しください\n改善しない場合「お問い合わせ」よりご連絡ください";
const std::string cancelRetry =
    "出品したトレードのキャンセルに失敗しました\nしばらく経ってから再度お試しください\n改善しない場合「お問い合わせ」よりご連絡ください";
// NOT_FRIEND and NOT_FOLLOWER share this text, so the user learns that a condition was not met but
// not which one.
const std::string conditions = "トレードに失敗しました\n対象トレードの条件を満たしていません";

// One row of the label table. The label is already computed when the row is built, and the name is
// there to identify the row in a failure message, since many rows expect the same text.
struct LabelCase {
    const char* name;
    std::string label;
    std::string expected;
};

// The type of the enum value picks the ToLabel overload, so NONE has a different answer per type:
// no text for the open type, a retry text for the four response types. The numbers 77 and 9 are
// cast in to stand for values a newer server might send; they must fall through to the missing-key
// answer instead of failing.
TEST(TradeDefine, EveryTableAnswersItsTextAndTheEmptyTextForAMissingKey) {
    // The texts are compared whole, line breaks included, so a change to a single character of a
    // table must be made here too.
    const std::vector<LabelCase> cases = {
        {"open NONE", TradeDefine::ToLabel(pb::TradeOpenType::NONE), ""},
        {"open PUBLIC", TradeDefine::ToLabel(pb::TradeOpenType::PUBLIC), "全員"},
        {"open FRIEND", TradeDefine::ToLabel(pb::TradeOpenType::FRIEND), "相互フォロー"},
        {"open FOLLOWER", TradeDefine::ToLabel(pb::TradeOpenType::FOLLOWER), "フォロワー"},
        {"open PRIVATE", TradeDefine::ToLabel(pb::TradeOpenType::PRIVATE), "ユーザー指定"},
        {"open unknown", TradeDefine::ToLabel(static_cast<pb::TradeOpenType::Enum>(77)), ""},

        {"listing NONE", TradeDefine::ToLabel(pb::ListingResponse::NONE), listingRetry},
        {"listing SUCCESS", TradeDefine::ToLabel(pb::ListingResponse::SUCCESS), ""},
        {"listing OVER_COUNT", TradeDefine::ToLabel(pb::ListingResponse::OVER_COUNT),
         "出品に失敗しました\n出品できる回数を超過しました"},
        {"listing CAN_NOT_TRADE_ITEM", TradeDefine::ToLabel(pb::ListingResponse::CAN_NOT_TRADE_ITEM),
         "出品に失敗しました\n出品できないアイテムが含まれています"},
        {"listing NOT_OWNED", TradeDefine::ToLabel(pb::ListingResponse::NOT_OWNED),
         "出品に失敗しました\nアイテムの所持数が不足しています"},
        {"listing NOT_FOUND_USER", TradeDefine::ToLabel(pb::ListingResponse::NOT_FOUND_USER),
         "出品に失敗しました\nユーザーが見つかりません"},
        {"listing UPDATED_FEE_PRICE", TradeDefine::ToLabel(pb::ListingResponse::UPDATED_FEE_PRICE),
         "出品に失敗しました\nしばらく経ってから再度お試しください"},
        {"listing INVALID_DEVICE", TradeDefine::ToLabel(pb::ListingResponse::INVALID_DEVICE),
         "出品に失敗しました\n同一ユーザー間でのアイテム移動はアカウントBAN対象になる禁止行為です"},
        {"listing FAILED", TradeDefine::ToLabel(pb::ListingResponse::FAILED), listingRetry},

        {"trade NONE", TradeDefine::ToLabel(pb::TradeResponse::NONE), tradeRetry},
        {"trade SUCCESS", TradeDefine::ToLabel(pb::TradeResponse::SUCCESS), ""},
        {"trade NOT_FOUND_TRADE", TradeDefine::ToLabel(pb::TradeResponse::NOT_FOUND_TRADE), "トレードに失敗しました"},
        {"trade NOT_ENOUGH_ITEM_COUNT", TradeDefine::ToLabel(pb::TradeResponse::NOT_ENOUGH_ITEM_COUNT),
         "トレードに失敗しました"},
        {"trade UPDATED_FEE_PRICE", TradeDefine::ToLabel(pb::TradeResponse::UPDATED_FEE_PRICE),
         "トレードに失敗しました\nしばらく経ってから再度お試しください"},
        {"trade INVALID_DEVICE", TradeDefine::ToLabel(pb::TradeResponse::INVALID_DEVICE),
         "トレードに失敗しました\n同一ユーザー間でのアイテム移動はアカウントBAN対象になる禁止行為です"},
        {"trade NOT_FRIEND", TradeDefine::ToLabel(pb::TradeResponse::NOT_FRIEND), conditions},
        {"trade NOT_FOLLOWER", TradeDefine::ToLabel(pb::TradeResponse::NOT_FOLLOWER), conditions},
        {"trade FAILED", TradeDefine::ToLabel(pb::TradeResponse::FAILED), tradeRetry},

        {"receive NONE", TradeDefine::ToLabel(pb::ReceiveTradeItemResponse::NONE), receiveRetry},
        {"receive SUCCESS", TradeDefine::ToLabel(pb::ReceiveTradeItemResponse::SUCCESS), ""},
        {"receive FAILED", TradeDefine::ToLabel(pb::ReceiveTradeItemResponse::FAILED), receiveRetry},

        {"filter ALL", TradeDefine::ToLabel(pb::GetTradeHistoryListRequest::ALL), "すべて"},
        {"filter LISTING", TradeDefine::ToLabel(pb::GetTradeHistoryListRequest::LISTING), "あなたの出品"},
        {"filter TRADE", TradeDefine::ToLabel(pb::GetTradeHistoryListRequest::TRADE), "トレード"},
        {"filter NOT_RECEIVED", TradeDefine::ToLabel(pb::GetTradeHistoryListRequest::NOT_RECEIVED), "未受取"},
        {"filter unknown", TradeDefine::ToLabel(static_cast<pb::GetTradeHistoryListRequest::FilterType>(9)), ""},

        {"cancel NONE", TradeDefine::ToLabel(pb::CancelTradeResponse::NONE), cancelRetry},
        {"cancel SUCCESS", TradeDefine::ToLabel(pb::CancelTradeResponse::SUCCESS), ""},
        {"cancel NOT_FOUND_TRADE", TradeDefine::ToLabel(pb::CancelTradeResponse::NOT_FOUND_TRADE),
         "出品したトレードのキャンセルに失敗しました"},
        {"cancel FAILED", TradeDefine::ToLabel(pb::CancelTradeResponse::FAILED), cancelRetry},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong label by its
    // case name.
    for (const auto& c : cases) EXPECT_EQ(c.label, c.expected) << c.name;
    // The receipt table knows only the two failures.
    EXPECT_EQ(TradeDefine::ReceiveItemResultTypeToLabel().size(), 2u);
}

// The result code does not gate the numbers: a FAILED reply is read just like a successful one.
// Each numeric field gets a different number, so two members filled from each other's field would
// show up, for example 7 days for the open term against 3 for the private one.
TEST(TradeCommonInfo, AFailedReplyStillFillsEveryMemberAndAbsentValuesReadZero) {
    pb::GetTradeInfoResponse reply;
    reply.set_result(pb::GetTradeInfoResponse::FAILED);
    reply.set_listing_fee(30);
    reply.set_trade_fee(10);
    reply.set_trade_ok_search_range(50);
    reply.set_expire_days(7);
    reply.set_private_expire_days(3);
    reply.set_history_expire_days(90);
    reply.set_listing_limit(5);
    reply.set_listing_count(2);
    reply.set_not_received_count(4);
    const TradeCommonInfo info(reply);
    // Reading through the interface checks that each value is reachable from the read-only view
    // and not just from the concrete class.
    const IReadOnlyTradeCommonInfo& view = info;
    EXPECT_EQ(view.ListingFee(), 30);
    EXPECT_EQ(view.TradeFee(), 10);
    EXPECT_EQ(view.TradeOkSearchRange(), 50);
    EXPECT_EQ(view.ListingTermDay(), 7);
    EXPECT_EQ(view.PrivateListingTermDay(), 3);
    EXPECT_EQ(view.HistoryExpireDays(), 90);
    EXPECT_EQ(view.ListingLimit(), 5);
    EXPECT_EQ(view.ListingCount().Value(), 2);
    EXPECT_EQ(view.NotReceivedTradeCount().Value(), 4);
    EXPECT_FALSE(view.IsTradeRestricted());

    // The braces matter: with empty parentheses instead, this line would declare a function and
    // create no object. Unset protobuf numbers read 0 and unset flags read false, which is what
    // the members must show.
    const TradeCommonInfo empty(pb::GetTradeInfoResponse{});
    EXPECT_EQ(empty.ListingFee(), 0);
    EXPECT_EQ(empty.ListingLimit(), 0);
    EXPECT_EQ(empty.ListingCount().Value(), 0);
    EXPECT_FALSE(empty.IsTradeRestricted());

    // The flag was false in both replies above, so this one shows that it really follows the
    // reply.
    pb::GetTradeInfoResponse restricted;
    restricted.set_is_trade_restricted(true);
    EXPECT_TRUE(TradeCommonInfo(restricted).IsTradeRestricted());
}

// Subscribing delivers the current value at once, and an update equal to the current value is
// dropped. For the listings: 3 on subscribing, 3 again is dropped, 4 is sent, the second 4 is
// dropped, 0 is sent, which leaves 3, 4, 0.
TEST(TradeCommonInfo, ALateSubscriberGetsTheReplysCountsAndOnlyChangesFollow) {
    pb::GetTradeInfoResponse reply;
    reply.set_listing_count(3);
    reply.set_not_received_count(1);
    TradeCommonInfo info(reply);

    std::vector<std::int32_t> listings;
    std::vector<std::int32_t> waiting;
    // The callbacks hold references to the local vectors, which are destroyed before info because
    // they are declared after it. Both subscriptions are therefore disposed at the end of the
    // test, while the vectors still exist.
    auto a = info.ListingCount().Subscribe([&](std::int32_t n) { listings.push_back(n); });
    auto b = info.NotReceivedTradeCount().Subscribe([&](std::int32_t n) { waiting.push_back(n); });

    info.UpdateListingCount(3);
    info.UpdateListingCount(4);
    info.UpdateListingCount(4);
    // Zero is a count like any other and must reach the subscribers; it is not taken as "no
    // value".
    info.UpdateListingCount(0);
    info.UpdateNotReceivedTradeCount(1);
    info.UpdateNotReceivedTradeCount(0);

    EXPECT_EQ(listings, (std::vector<std::int32_t>{3, 4, 0}));
    EXPECT_EQ(waiting, (std::vector<std::int32_t>{1, 0}));
    a.Dispose();
    b.Dispose();
}

}  // namespace
}  // namespace Tamsine::Trade
