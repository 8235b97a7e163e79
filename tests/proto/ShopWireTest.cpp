// Wire checks of the shop, trade, present, gift box, challenge and achievement schemas: exact bytes
// of the messages the app builds and reads, the services' request paths, and how unknown or odd
// input survives a decode and re-encode.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/empty.pb.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/json_util.h>
#include <grpcpp/grpcpp.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "proto/achievement.grpc.pb.h"
#include "proto/achievement.pb.h"
#include "proto/achievement_enum.pb.h"
#include "proto/challenge.grpc.pb.h"
#include "proto/challenge.pb.h"
#include "proto/giftbox.grpc.pb.h"
#include "proto/giftbox.pb.h"
#include "proto/present.grpc.pb.h"
#include "proto/present.pb.h"
#include "proto/shop.grpc.pb.h"
#include "proto/shop.pb.h"
#include "proto/shop_enum.pb.h"
#include "proto/trade.grpc.pb.h"
#include "proto/trade.pb.h"
#include "proto/wallet.pb.h"
#include "WireTestSupport.h"

namespace ShopWireTests {
namespace {

namespace protobuf = google::protobuf;

using WireTest::Build;
using WireTest::Bytes;
using WireTest::File;
using WireTest::RpcPath;
using WireTest::Unary;
using WireTest::UpperHex;
using WireTest::WorkedExample;

// ---------------------------------------------------------------------------------------------
// Worked byte examples: each message built field by field must write exactly these bytes, and the
// bytes must read back into an equal message that writes them again.

template <typename M, typename Fill>
WorkedExample Example(std::string name, std::string hex, Fill fill) {
    // M appears in no parameter, so callers must name it, while Fill is deduced from the lambda.
    // The lambda fills the message while the table is being built, so an entry holds a finished
    // message, not a recipe for one.
    return {std::move(name), Build<M>(fill), std::move(hex)};
}

// The hex strings read as tag, then value. A tag is the field number times 8 plus the wire type:
// 0A is 10, field 1 with type 2 (a length and that many bytes), and 08 is field 1 with type 0 (a
// varint). Varints hold seven bits per byte, lowest first, with the top bit set on every byte but
// the last. So the trade id 4294967296, which is 2^32, becomes 80 80 80 80 10: four empty groups,
// then 16 shifted left by 28.
std::vector<WorkedExample> WireExamples() {
    // The vector is filled from an initializer list, which copies its elements, so whatever an
    // entry uses to hold its message has to be copyable. The first member of an entry becomes part
    // of a test name below, so it must be unique in this table and made of letters, digits and
    // underscores.
    return {
        Example<pb::Wallet>("WalletPaidAndFree", "0A 04 31 32 30 30 12 02 33 35",
                            [](pb::Wallet& m) {
                                // Coin amounts are strings, so they travel as ASCII digits and not
                                // as varints: 0A 04 announces four bytes for field 1, and 31 32 30
                                // 30 spells 1200. An amount of "0" is therefore a non-empty string
                                // and is written, as the next entry shows with 12 01 30.
                                m.set_primary_paid_coin("1200");
                                m.set_primary_free_coin("35");
                            }),
        Example<pb::Wallet>("WalletOnlyFreeZero", "12 01 30", [](pb::Wallet& m) { m.set_primary_free_coin("0"); }),
        Example<pb::Wallet>("WalletEmpty", "", [](pb::Wallet&) {}),

        Example<pb::GetShopListRequest>("ShopListNormalIsEmpty", "",
                                        [](pb::GetShopListRequest& m) { m.set_shop_mode(pb::NORMAL); }),
        Example<pb::GetShopListRequest>("ShopListInitialTrial", "08 01",
                                        [](pb::GetShopListRequest& m) { m.set_shop_mode(pb::INITIAL_TRIAL); }),
        Example<pb::ShopDetail>("ShopDetailTwoByteTags", "0A 02 73 31 80 01 01 88 01 01",
                                [](pb::ShopDetail& m) {
                                    m.set_shop_id("s1");
                                    // From field 16 on the tag no longer fits in one byte. 80 01
                                    // decodes to 0 + 1 * 128 = 128, which is 16 * 8 + 0: field 16
                                    // as a varint. 88 01 is 136, field 17. The 01 after each tag
                                    // is the value, for the bool as well.
                                    m.set_rental_end_time(1);
                                    m.set_is_gacha_w(true);
                                }),
        Example<pb::ShopSale>("ShopSaleNegativePriceTakesTenBytes", "20 FF FF FF FF FF FF FF FF FF 01",
                              [](pb::ShopSale& m) { m.set_price(-1); }),
        Example<pb::ShopSale>("ShopSaleSkipsSeven", "0A 02 61 31 10 06 32 04 08 02 10 0A 42 02 69 31",
                              [](pb::ShopSale& m) {
                                  m.set_sale_id("a1");
                                  m.set_sale_type(pb::ShopSaleType::CHOICE_TICKET);
                                  // The add call returns a pointer to an element owned by the
                                  // message, so it must not be deleted. The badge is written as a
                                  // nested record, 32 04 for field 6 with four bytes: 08 02 is the
                                  // badge type and 10 0A the rate of 10.
                                  auto* badge = m.add_sale_badge_list();
                                  badge->set_badge_type(pb::FIRST_DISCOUNT);
                                  badge->set_rate(10);
                                  // The tag 42 is 66, so the item id is field 8 and directly
                                  // follows field 6. Number 7 is unused in this message; the
                                  // unknown-field cases further down feed it a field 7 and expect
                                  // it to be kept but moved to the end.
                                  m.set_item_id("i1");
                              }),
        Example<pb::ShopTicket>("ShopTicketMs10", "0A 02 74 31 18 0A 20 E8 07",
                                [](pb::ShopTicket& m) {
                                    m.set_ticket_id("t1");
                                    m.set_ticket_type(pb::ShopTicketType::MS_10);
                                    // 1000 needs two varint bytes: E8 gives 104 with the
                                    // continuation bit set, and 07 adds 7 * 128 = 896.
                                    m.set_expiry_time(1000);
                                }),
        Example<pb::ShopTicket>("ShopTicketUnnamedTypeKeepsNumber", "18 0B", [](pb::ShopTicket& m) {
            // The enum has no name for 11, hence the cast. Proto3 enums are open, so the number is
            // stored and written like a named one, here as 0B after the tag of field 3.
            m.set_ticket_type(static_cast<pb::ShopTicketType::Enum>(11));
        }),
        Example<pb::ShopPurchaseResponse>("PurchaseWithEmptyTicketBook", "08 01 42 00",
                                          [](pb::ShopPurchaseResponse& m) {
                                              m.set_result(pb::ShopPurchaseResponse::SUCCESS);
                                              // Called only for its side effect: asking for the
                                              // mutable message makes it present. A present but
                                              // empty message is still written, as its tag and a
                                              // zero length, 42 00 for field 8. Reading it through
                                              // the const getter would leave the field absent.
                                              m.mutable_ticket_book();
                                          }),
        Example<pb::ShopPurchaseResponse>("PurchaseWalletAtSeven", "08 03 3A 03 12 01 39",
                                          [](pb::ShopPurchaseResponse& m) {
                                              m.set_result(pb::ShopPurchaseResponse::NOT_ENOUGH_CURRENCY);
                                              // 3A is field 7 and 03 the length of the whole
                                              // wallet record, whose own bytes are 12 01 39: field
                                              // 2, one byte, the digit 9. The wallet's field
                                              // numbers start afresh inside the record.
                                              m.mutable_wallet()->set_primary_free_coin("9");
                                          }),

        Example<pb::GetTradeInfoResponse>(
            "TradeInfoWritesResultBetweenEightAndTen", "08 01 10 02 18 03 20 04 28 01 30 06 38 07 40 08 48 63 50 0A 58 0B",
            [](pb::GetTradeInfoResponse& m) {
                // Most values here repeat their own field number, so a field that moved to another
                // number would show up at once in the bytes: 10 02 is field 2 holding 2, and 58 0B
                // is field 11 holding 11. The exceptions are the bool at 5, which can only write
                // 01, and the result at 9.
                m.set_listing_fee(1);
                m.set_trade_fee(2);
                m.set_trade_ok_search_range(3);
                m.set_not_received_count(4);
                m.set_is_trade_restricted(true);
                m.set_expire_days(6);
                m.set_private_expire_days(7);
                m.set_listing_count(8);
                m.set_history_expire_days(10);
                m.set_listing_limit(11);
                // Set last yet written ninth, since the serializer goes by field number and not by
                // the order of the setter calls. FAILED has the number 99 in this reply, which
                // gives 48 63; in the achievement reward reply the same name stands for 2, so
                // result numbers must not be carried from one reply to another.
                m.set_result(pb::GetTradeInfoResponse::FAILED);
            }),
        Example<pb::ListingRequest>("ListingPublicThreeWantedItems", "0A 02 6C 31 12 02 77 31 12 02 77 32 12 02 77 33 18 01 28 32",
                                    [](pb::ListingRequest& m) {
                                        m.set_listing_item_id("l1");
                                        // A repeated string is never packed: each element gets its
                                        // own tag and length, so the three ids write 12 02 three
                                        // times, in the order they were added.
                                        m.add_trade_item_id_list("w1");
                                        m.add_trade_item_id_list("w2");
                                        m.add_trade_item_id_list("w3");
                                        m.set_open_type(pb::TradeOpenType::PUBLIC);
                                        // Setting a plain string to empty is the same as not
                                        // setting it. No bytes appear for it, and the output goes
                                        // from 18 01 straight to 28 32, the fee of 50 at field 5.
                                        m.set_target_mid("");
                                        m.set_fee(50);
                                    }),
        Example<pb::CancelTradeRequest>("CancelTradeIdZeroIsEmpty", "",
                                        [](pb::CancelTradeRequest& m) { m.set_trade_id(0); }),
        Example<pb::ReceiveTradeItemRequest>("ReceiveTradeItemLargeId", "08 80 80 80 80 10",
                                             [](pb::ReceiveTradeItemRequest& m) { m.set_trade_id(4294967296); }),
        Example<pb::ListingResponse>("ListingUpdatedFeeIsSix", "08 06",
                                     [](pb::ListingResponse& m) { m.set_result(pb::ListingResponse::UPDATED_FEE_PRICE); }),
        Example<pb::TradeResponse>("TradeUpdatedFeeIsFourWalletAtTwo", "08 04 12 03 0A 01 31",
                                   [](pb::TradeResponse& m) {
                                       // The same result name has another number here than in the
                                       // listing reply: UPDATED_FEE_PRICE is 4 in this message and
                                       // 6 in that one. Code that handles both replies has to
                                       // compare against the enum of the right message.
                                       m.set_result(pb::TradeResponse::UPDATED_FEE_PRICE);
                                       m.mutable_wallet()->set_primary_paid_coin("1");
                                   }),
        Example<pb::CancelTradeResponse>("CancelTradeWalletAtThree", "08 01 1A 03 0A 01 31",
                                         [](pb::CancelTradeResponse& m) {
                                             m.set_result(pb::CancelTradeResponse::SUCCESS);
                                             // The wallet's place differs among the trade replies:
                                             // 12 (field 2) after a trade, 1A (field 3) after a
                                             // cancel and 22 (field 4) after receiving an item.
                                             // The nested bytes 0A 01 31 are the same in all
                                             // three.
                                             m.mutable_wallet()->set_primary_paid_coin("1");
                                         }),
        Example<pb::ReceiveTradeItemResponse>("ReceiveTradeItemWalletAtFour", "08 01 18 02 22 03 0A 01 31",
                                              [](pb::ReceiveTradeItemResponse& m) {
                                                  m.set_result(pb::ReceiveTradeItemResponse::SUCCESS);
                                                  m.set_not_received_count(2);
                                                  m.mutable_wallet()->set_primary_paid_coin("1");
                                              }),
        Example<pb::TradeHistoryInfo>("TradeHistoryTakerAtSixNamedUserAtEleven", "32 00 38 01 5A 00",
                                      [](pb::TradeHistoryInfo& m) {
                                          m.mutable_trade_user();
                                          m.set_status(pb::TradeHistoryStatus::COMPLETED);
                                          // Both users are made present without any content, so
                                          // each shows only its tag and a zero length. 32 00 is
                                          // field 6 and 5A 00 is field 11, since 5A is 90 = 11 * 8
                                          // + 2, with the status 38 01 between them.
                                          m.mutable_target_user();
                                      }),

        Example<pb::SendPresentRequest>("SendPresentPurchase", "0A 02 6D 31 12 02 69 31 18 01 28 96 01",
                                        [](pb::SendPresentRequest& m) {
                                            m.set_mid("m1");
                                            m.set_item_id("i1");
                                            m.set_purchase(true);
                                            // The empty text leaves no trace in the output, which
                                            // jumps from the bool at 18 01 to the price at 28. A
                                            // receiver cannot tell an empty message text from one
                                            // that was never set.
                                            m.set_msg("");
                                            // 150 is above 127 and so takes two bytes: 96 holds 22
                                            // plus the continuation bit, and 01 adds 128.
                                            m.set_total_price(150);
                                        }),
        Example<pb::GetPresentInfoResponse>("PresentInfoRestrictedWithDeprecatedDays", "20 01 28 1E",
                                            [](pb::GetPresentInfoResponse& m) {
                                                // The bool is 20 01 and the deprecated day count 28
                                                // 1E, which is 30 at field 5. That second value is
                                                // set by name through reflection, so the lookup
                                                // string has to follow a rename in the schema, and
                                                // the field has to stay a 32-bit signed integer for
                                                // the SetInt32 call to be valid.
                                                m.set_is_present_restricted(true);
                                                // Deprecated, so its accessors warn; it still travels.
                                                m.GetReflection()->SetInt32(
                                                    &m, m.GetDescriptor()->FindFieldByName("required_account_age_in_days"), 30);
                                            }),
        Example<pb::GetPresentInfoResponse>("PresentInfoOneOnSaleItem", "12 06 0A 02 69 31 18 78",
                                            [](pb::GetPresentInfoResponse& m) {
                                                auto* item = m.add_on_sale_list();
                                                item->set_item_id("i1");
                                                // Zero is the default of a scalar without presence,
                                                // so the count is left out and the record length is
                                                // only 6: four bytes for the id and two for the
                                                // price, 18 78 being 120 at field 3.
                                                item->set_own_count(0);
                                                item->set_price(120);
                                            }),
        Example<pb::SendPresentResponse>("SendPresentUpdatedPrice", "08 03",
                                         [](pb::SendPresentResponse& m) { m.set_result(pb::SendPresentResponse::UPDATED_PRICE); }),
        Example<pb::SendPresentResponse>("SendPresentSuccessWithWallet", "08 01 12 03 12 01 35",
                                         [](pb::SendPresentResponse& m) {
                                             m.set_result(pb::SendPresentResponse::SUCCESS);
                                             // The tag 12 occurs twice with different meanings.
                                             // The first is the reply's field 2, the wallet with
                                             // three bytes; the second is the wallet's own field
                                             // 2, the free coin.
                                             m.mutable_wallet()->set_primary_free_coin("5");
                                         }),
        Example<pb::SendPresentResponse>("SendPresentUnnamedResultKeepsNumber", "08 2A", [](pb::SendPresentResponse& m) {
            // 42 is a result number without a name. It is held in the field and written as 2A; the
            // decoding test further down reads the same two bytes back into the number.
            m.set_result(static_cast<pb::SendPresentResponse::ResultType>(42));
        }),

        Example<pb::GetGiftBoxHistoryRequest>("GiftHistoryOffsetOpenTime", "0A 03 33 36 30",
                                              [](pb::GetGiftBoxHistoryRequest& m) { m.set_offset_id("360"); }),
        Example<pb::GetGiftBoxHistoryRequest>("GiftHistoryFirstPageIsEmpty", "", [](pb::GetGiftBoxHistoryRequest&) {}),
        Example<pb::OpenGiftBoxRequest>("OpenGiftBoxTwoGifts", "0A 02 67 31 0A 02 67 32 12 02 67 32 1A 02 67 31",
                                        [](pb::OpenGiftBoxRequest& m) {
                                            m.add_gift_box_id_list("g1");
                                            m.add_gift_box_id_list("g2");
                                            // Both cursor fields repeat an id from the list: the
                                            // last one goes into field 2 as 12 02 67 32, the first
                                            // into field 3 as 1A 02 67 31. They are separate
                                            // strings on the wire, and nothing in the message
                                            // format ties them to the list.
                                            m.set_offset_id("g2");
                                            m.set_first_id("g1");
                                        }),
        Example<pb::GiftBoxItem>("GiftBoxItemOnlyExpireTime", "28 AC 02", [](pb::GiftBoxItem& m) {
            m.set_expire_time(300);
            // An open time of 0 writes nothing, so on the wire it equals an open time that was
            // never set. Only the expire time remains: AC 02 is 44 + 2 * 128 = 300.
            m.set_open_time(0);
        }),
        Example<pb::GiftBoxItem>("GiftBoxItemFromOperator", "50 01", [](pb::GiftBoxItem& m) { m.set_is_from_operator(true); }),
        Example<pb::GetGiftBoxListResponse>("GiftBoxListCounts", "10 01 18 14 20 2D",
                                            [](pb::GetGiftBoxListResponse& m) {
                                                // No gift is added, and an empty list has no bytes
                                                // at all, not even a zero length. The output
                                                // therefore begins with the flag at field 2,
                                                // followed by 20 as 14 and 45 as 2D.
                                                m.set_has_next(true);
                                                m.set_count_per_page(20);
                                                m.set_total_count(45);
                                            }),
        Example<pb::OpenGiftBoxResponse>("OpenGiftBoxExpired", "08 03",
                                         [](pb::OpenGiftBoxResponse& m) { m.set_result(pb::OpenGiftBoxResponse::EXPIRED); }),
        Example<pb::OpenGiftBoxResponse>("OpenGiftBoxTicketBookAtSeven", "08 01 30 02 3A 00",
                                         [](pb::OpenGiftBoxResponse& m) {
                                             m.set_result(pb::OpenGiftBoxResponse::SUCCESS);
                                             m.set_total_count(2);
                                             // The ticket book is at field 7 in this reply, tag
                                             // 3A, while the purchase reply has it at 8 and uses 7
                                             // for the wallet. An empty book is written as soon as
                                             // it is made present.
                                             m.mutable_ticket_book();
                                         }),

        Example<pb::ChallengeGroup>("ChallengeCoolTimeZeroIsWritten", "28 00",
                                    [](pb::ChallengeGroup& m) { m.set_cool_time_min(0); }),
        Example<pb::ChallengeGroup>("ChallengeNextStartTime", "30 80 D0 95 FF BC 31",
                                    [](pb::ChallengeGroup& m) { m.set_next_start_time(1700000000000); }),
        Example<pb::ChallengeGroup>("ChallengeEmptyTermIsWritten", "3A 00", [](pb::ChallengeGroup& m) { m.mutable_term(); }),
        Example<pb::ChallengeTabInfo>("ChallengeTabPostNoFlags", "08 01",
                                      [](pb::ChallengeTabInfo& m) { m.set_tab(pb::ChallengeTab::POST); }),
        Example<pb::ChallengeInfo>("ChallengeStepInProgressHasNoStatus", "0A 02 63 31 20 03",
                                   [](pb::ChallengeInfo& m) {
                                       m.set_id("c1");
                                       m.set_condition_num(3);
                                       // InProgress has the number 0 and the field does not track
                                       // presence, so the status is omitted. The bytes hold just
                                       // the id and 20 03, the condition number at field 4, and a
                                       // reader gets InProgress back as the default.
                                       m.set_status(pb::Status::InProgress);
                                   }),
        Example<pb::GetChallengeDataResponse>("ChallengeDataTwoByteTags", "A2 01 00 AA 01 00 B2 01 00 BA 01 00 C2 01 00 D2 01 02 08 02",
                                              [](pb::GetChallengeDataResponse& m) {
                                                  // These fields begin at 20: A2 01 is 34 + 128 = 162
                                                  // = 20 * 8 + 2. The tags then rise by 8 up to C2 01
                                                  // for field 24, and D2 01 is 210, field 26. Number
                                                  // 25 is left out, which one of the unknown-field
                                                  // cases below relies on.
                                                  m.mutable_like();
                                                  m.mutable_create();
                                                  // Adding one element without filling it still writes
                                                  // a tag and a zero length, B2 01 00. The bytes look
                                                  // just like those of a present empty single message
                                                  // such as the two before it, but here they stand for
                                                  // a list of size one, not an empty list.
                                                  m.add_reaction_list();
                                                  m.add_login_list();
                                                  m.add_login_event_list();
                                                  m.add_tab_info_list()->set_tab(pb::ChallengeTab::LOGIN);
                                              }),
        Example<pb::ReceiveChallengeRewardResponse>("ChallengeRewardWalletAtThreeTicketsAtFour", "08 01 1A 00 22 00",
                                                    [](pb::ReceiveChallengeRewardResponse& m) {
                                                        m.set_result(pb::ReceiveChallengeRewardResponse::SUCCESS);
                                                        m.mutable_wallet();
                                                        // Both messages are present but empty, so each costs
                                                        // two bytes, 1A 00 and 22 00.
                                                        m.mutable_ticket_book();
                                                    }),

        Example<pb::AchievementInfo>("AchievementLikeInProgressOnlyId", "0A 02 61 31", [](pb::AchievementInfo& m) {
            m.set_id("a1");
            // Like and InProgress are both number 0, so neither call adds bytes, and an entry with
            // these two values is as short as one holding only its id.
            m.set_category(pb::AchievementCategory::Like);
            m.set_status(pb::AchievementStatus::InProgress);
        }),
        Example<pb::AchievementInfo>("AchievementTrailingEmptyName", "3A 01 74 3A 00", [](pb::AchievementInfo& m) {
            m.add_name("t");
            // An empty string counts as an element in a list, so 3A 00 is written and the list
            // comes back with two names. This differs from a single string field, where setting
            // the empty string leaves nothing.
            m.add_name("");
        }),
        Example<pb::AchievementInfo>("AchievementUnreadListsKeepOrder", "10 0A 4A 02 70 32 4A 02 70 31 52 01 75 68 03",
                                     [](pb::AchievementInfo& m) {
                                         m.set_category(pb::AchievementCategory::TotalTrend);
                                         // The ids are added out of alphabetical order on purpose
                                         // of the check: 4A 02 70 32 must come before 4A 02 70 31,
                                         // as a list is written in insertion order and never
                                         // sorted.
                                         m.add_post_id("p2");
                                         m.add_post_id("p1");
                                         m.add_thumb_url("u");
                                         // 68 is 104 = 13 * 8, so the level is field 13 and still
                                         // has a one-byte tag; field 15 is the last that does.
                                         m.set_level(3);
                                     }),
        Example<pb::GetAchievementResponse>("AchievedCountOnly", "10 03",
                                            [](pb::GetAchievementResponse& m) { m.set_achieved_count(3); }),
        Example<pb::GetAchievementResponse>("AchievementResponseEmpty", "", [](pb::GetAchievementResponse&) {}),
        Example<pb::ReceiveAchievementRewardResponse>("AchievementRewardFailed", "08 02",
                                                      [](pb::ReceiveAchievementRewardResponse& m) {
                                                          // FAILED is 2 in this enum, unlike the 99 seen in
                                                          // the trade info reply.
                                                          m.set_result(pb::ReceiveAchievementRewardResponse::FAILED);
                                                      }),
        Example<pb::ReceiveAchievementRewardResponse>("AchievementRewardTicketsAtThreeWalletAtFour", "08 01 1A 00 22 00 28 05",
                                                      [](pb::ReceiveAchievementRewardResponse& m) {
                                                          m.set_result(pb::ReceiveAchievementRewardResponse::SUCCESS);
                                                          m.mutable_ticket_book();
                                                          m.mutable_wallet();
                                                          // The count follows the two empty messages as 28 05,
                                                          // field 5. It is a plain scalar, so a count of 0
                                                          // would be left out of the reply.
                                                          m.set_achieved_count(5);
                                                      }),
    };
}

// The fixture adds no state of its own; it only names the parameter type. Each parameterized test
// below runs once per table entry, so a new entry in WireExamples is checked in both directions
// without further code.
class ShopWireBytesTest : public testing::TestWithParam<WorkedExample> {};

// The direction from message to bytes. It catches a changed field number, type or enum value,
// since any of these alters the expected hex.
TEST_P(ShopWireBytesTest, EncodesToTheExampleBytes) { WireTest::ExpectEncodesToTheBytes(GetParam()); }

// The reverse direction starts from the hex, so an entry whose message sets a field to its default
// still has to match: a trade id set to 0 and a freshly made request are equal once decoded.
TEST_P(ShopWireBytesTest, DecodesTheExampleBytesBackToTheSameMessage) { WireTest::ExpectDecodesBack(GetParam()); }

// The entry name is used as the suffix, giving names such as
// Examples/ShopWireBytesTest.EncodesToTheExampleBytes/WalletEmpty. gtest rejects a duplicate or a
// suffix with other characters than letters, digits and underscores when it registers the tests.
INSTANTIATE_TEST_SUITE_P(Examples, ShopWireBytesTest, testing::ValuesIn(WireExamples()),
                         [](const testing::TestParamInfo<WorkedExample>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Services: the request paths, checked against the descriptors and against what the generated
// stubs actually send.

std::vector<RpcPath> RpcPaths() {
    using Shop = pb::ShopService;
    using Trade = pb::TradeService;
    using Present = pb::PresentService;
    using GiftBox = pb::GiftBoxService;
    using Challenge = pb::ChallengeService;
    using Achievement = pb::AchievementService;
    // Each row holds the schema file, service, method, request path, request type, response type
    // and a wrapped stub method. The path is spelled out, not joined from the service and method
    // columns, so it stands as an independent expectation. Type names cannot be derived from the
    // method either: Purchase takes ShopPurchaseRequest, GetGiftBoxHistoryList takes
    // GetGiftBoxHistoryRequest, and two trade methods take the shared Empty message. Rows must
    // stay grouped by service and in schema order.
    return {
        {"shop.proto", "pb.ShopService", "GetShopList", "/pb.ShopService/GetShopList", "pb.GetShopListRequest",
         "pb.GetShopListResponse", Unary<Shop>(&Shop::Stub::GetShopList)},
        {"shop.proto", "pb.ShopService", "GetClosedShopList", "/pb.ShopService/GetClosedShopList",
         "pb.GetClosedShopListRequest", "pb.GetClosedShopListResponse", Unary<Shop>(&Shop::Stub::GetClosedShopList)},
        {"shop.proto", "pb.ShopService", "GetShopDetail", "/pb.ShopService/GetShopDetail", "pb.GetShopDetailRequest",
         "pb.GetShopDetailResponse", Unary<Shop>(&Shop::Stub::GetShopDetail)},
        {"shop.proto", "pb.ShopService", "Purchase", "/pb.ShopService/Purchase", "pb.ShopPurchaseRequest",
         "pb.ShopPurchaseResponse", Unary<Shop>(&Shop::Stub::Purchase)},
        {"shop.proto", "pb.ShopService", "ReceiveSpinGaugeReward", "/pb.ShopService/ReceiveSpinGaugeReward",
         "pb.ReceiveShopSpinGaugeRewardRequest", "pb.ReceiveShopSpinGaugeRewardResponse",
         Unary<Shop>(&Shop::Stub::ReceiveSpinGaugeReward)},

        {"trade.proto", "pb.TradeService", "GetTradeInfo", "/pb.TradeService/GetTradeInfo", "google.protobuf.Empty",
         "pb.GetTradeInfoResponse", Unary<Trade>(&Trade::Stub::GetTradeInfo)},
        {"trade.proto", "pb.TradeService", "Listing", "/pb.TradeService/Listing", "pb.ListingRequest",
         "pb.ListingResponse", Unary<Trade>(&Trade::Stub::Listing)},
        {"trade.proto", "pb.TradeService", "GetMyTradeList", "/pb.TradeService/GetMyTradeList", "google.protobuf.Empty",
         "pb.GetMyTradeListResponse", Unary<Trade>(&Trade::Stub::GetMyTradeList)},
        {"trade.proto", "pb.TradeService", "GetTradeList", "/pb.TradeService/GetTradeList", "pb.GetTradeListRequest",
         "pb.GetTradeListResponse", Unary<Trade>(&Trade::Stub::GetTradeList)},
        {"trade.proto", "pb.TradeService", "Trade", "/pb.TradeService/Trade", "pb.TradeRequest", "pb.TradeResponse",
         Unary<Trade>(&Trade::Stub::Trade)},
        {"trade.proto", "pb.TradeService", "CancelTrade", "/pb.TradeService/CancelTrade", "pb.CancelTradeRequest",
         "pb.CancelTradeResponse", Unary<Trade>(&Trade::Stub::CancelTrade)},
        {"trade.proto", "pb.TradeService", "GetTradeHistoryList", "/pb.TradeService/GetTradeHistoryList",
         "pb.GetTradeHistoryListRequest", "pb.GetTradeHistoryListResponse", Unary<Trade>(&Trade::Stub::GetTradeHistoryList)},
        {"trade.proto", "pb.TradeService", "ReceiveTradeItem", "/pb.TradeService/ReceiveTradeItem",
         "pb.ReceiveTradeItemRequest", "pb.ReceiveTradeItemResponse", Unary<Trade>(&Trade::Stub::ReceiveTradeItem)},

        {"present.proto", "pb.PresentService", "GetPresentInfo", "/pb.PresentService/GetPresentInfo",
         "pb.GetPresentInfoRequest", "pb.GetPresentInfoResponse", Unary<Present>(&Present::Stub::GetPresentInfo)},
        {"present.proto", "pb.PresentService", "GetPresentDetail", "/pb.PresentService/GetPresentDetail",
         "pb.GetPresentDetailRequest", "pb.GetPresentDetailResponse", Unary<Present>(&Present::Stub::GetPresentDetail)},
        {"present.proto", "pb.PresentService", "SendPresent", "/pb.PresentService/SendPresent", "pb.SendPresentRequest",
         "pb.SendPresentResponse", Unary<Present>(&Present::Stub::SendPresent)},

        {"giftbox.proto", "pb.GiftBoxService", "GetGiftBoxList", "/pb.GiftBoxService/GetGiftBoxList",
         "pb.GetGiftBoxListRequest", "pb.GetGiftBoxListResponse", Unary<GiftBox>(&GiftBox::Stub::GetGiftBoxList)},
        {"giftbox.proto", "pb.GiftBoxService", "GetGiftBoxHistoryList", "/pb.GiftBoxService/GetGiftBoxHistoryList",
         "pb.GetGiftBoxHistoryRequest", "pb.GetGiftBoxHistoryResponse", Unary<GiftBox>(&GiftBox::Stub::GetGiftBoxHistoryList)},
        {"giftbox.proto", "pb.GiftBoxService", "OpenGiftBox", "/pb.GiftBoxService/OpenGiftBox", "pb.OpenGiftBoxRequest",
         "pb.OpenGiftBoxResponse", Unary<GiftBox>(&GiftBox::Stub::OpenGiftBox)},

        {"challenge.proto", "pb.ChallengeService", "GetChallengeData", "/pb.ChallengeService/GetChallengeData",
         "pb.GetChallengeDataRequest", "pb.GetChallengeDataResponse", Unary<Challenge>(&Challenge::Stub::GetChallengeData)},
        {"challenge.proto", "pb.ChallengeService", "ReceiveChallengeReward", "/pb.ChallengeService/ReceiveChallengeReward",
         "pb.ReceiveChallengeRewardRequest", "pb.ReceiveChallengeRewardResponse",
         Unary<Challenge>(&Challenge::Stub::ReceiveChallengeReward)},

        {"achievement.proto", "pb.AchievementService", "GetAchievement", "/pb.AchievementService/GetAchievement",
         "pb.GetAchievementRequest", "pb.GetAchievementResponse", Unary<Achievement>(&Achievement::Stub::GetAchievement)},
        {"achievement.proto", "pb.AchievementService", "GetAchievementHistory",
         "/pb.AchievementService/GetAchievementHistory", "pb.GetAchievementHistoryRequest",
         "pb.GetAchievementHistoryResponse", Unary<Achievement>(&Achievement::Stub::GetAchievementHistory)},
        {"achievement.proto", "pb.AchievementService", "ReceiveAchievementReward",
         "/pb.AchievementService/ReceiveAchievementReward", "pb.ReceiveAchievementRewardRequest",
         "pb.ReceiveAchievementRewardResponse", Unary<Achievement>(&Achievement::Stub::ReceiveAchievementReward)},
    };
}

TEST(ShopWireServicesTest, DescriptorsListExactlyTheTableInSchemaOrder) {
    const auto table = RpcPaths();
    // 5 shop, 8 trade, 3 present, 3 gift box, 2 challenge and 3 achievement methods make 24. The
    // fixed count makes a dropped or added row fail here, before any comparison with the
    // descriptors.
    ASSERT_EQ(table.size(), 24u);

    WireTest::ExpectServicesMatchTable(table);
}

TEST(ShopWireServicesTest, MethodsOutsideTheShopCarryAnEmptyOptionRecord) {
    for (const auto& row : RpcPaths()) {
        // The shop service is left out of this check, so nothing is asserted about the options of
        // its methods.
        if (row.service == "pb.ShopService") continue;
        SCOPED_TRACE(row.path);
        // The lookup key is the full name, for example pb.TradeService.Listing. The generated pool
        // knows a method only if the generated code of its schema file is linked into the test
        // program.
        const auto* method = protobuf::DescriptorPool::generated_pool()->FindMethodByName(row.service + "." + row.method);
        // The pointer is dereferenced next, so a failed lookup has to end the test. The
        // expectations after it do not stop the loop, and the traced path tells which row failed.
        ASSERT_NE(method, nullptr);
        protobuf::MethodDescriptorProto proto;
        // The descriptor's own options() hands back a default object when a method declares none,
        // so it cannot tell absent options from empty ones. Copying into the proto form keeps that
        // difference as the presence of a submessage.
        method->CopyTo(&proto);
        EXPECT_TRUE(proto.has_options());
        // Together the two checks mean present but without content: an options record that exists
        // and serializes to zero bytes. An option set on one of these methods, even an unknown
        // one, would make the size non-zero.
        EXPECT_EQ(proto.options().ByteSizeLong(), 0u);
    }
}

// Uses the wrapped stub methods in the table's last column, so the paths are checked on the
// generated client code and not just on the descriptors.
TEST(ShopWireServicesTest, StubsSendDefaultRequestsAsEmptyPayloadsOnTheTablePaths) {
    WireTest::ExpectStubsSendOnTheTablePaths(RpcPaths());
}

// ---------------------------------------------------------------------------------------------
// Schema files: imports in order, declarations in the order that gives each message its index,
// and the two file options.

std::vector<WireTest::FileLayout> SchemaFiles() {
    // The columns are file name, imports, top-level messages and top-level enums; an empty list
    // says the file has none. Names such as TradeOpenType and ShopSaleType stand among the
    // messages because they are messages wrapping a nested enum, which is why code writes
    // ShopSaleType::CHOICE_TICKET but plain pb::NORMAL for a value of the top-level ShopMode. The
    // order of the files matters too, since the deprecation test walks this table and compares its
    // findings in order.
    return {
        {"wallet.proto", {}, {"Wallet"}, {}},
        {"shop_enum.proto", {}, {"ShopSaleType", "ShopTicketType"}, {"ShopType", "ShopBadgeType"}},
        {"shop.proto",
         {"google/protobuf/empty.proto", "common.proto", "item_enum.proto", "shop_enum.proto", "post.proto", "wallet.proto"},
         {"GetShopListRequest", "GetShopListResponse", "GetClosedShopListRequest", "GetClosedShopListResponse",
          "ShopSummary", "GetShopDetailRequest", "GetShopDetailResponse", "ShopDetail", "ShopSale", "ItemRaritySummary",
          "ShopItemInfo", "ShopPurchaseRequest", "ShopPurchaseResponse", "ReceiveShopSpinGaugeRewardRequest",
          "ReceiveShopSpinGaugeRewardResponse", "ShopTicketBook", "ShopTicket", "ShopSpinGauge"},
         {"ShopMode"}},
        {"trade.proto",
         {"common.proto", "profile.proto", "wallet.proto", "google/protobuf/empty.proto", "validate/validate.proto"},
         {"GetTradeInfoResponse", "ListingRequest", "TradeOpenType", "ListingResponse", "GetMyTradeListResponse",
          "GetTradeListRequest", "GetTradeListResponse", "TradeInfo", "TradeRequest", "TradeResponse", "CancelTradeRequest",
          "CancelTradeResponse", "GetTradeHistoryListRequest", "GetTradeHistoryListResponse", "TradeHistoryInfo",
          "TradeHistoryStatus", "ReceiveTradeItemRequest", "ReceiveTradeItemResponse"},
         {}},
        {"present.proto",
         {"google/protobuf/empty.proto", "useritem.proto", "wallet.proto", "profile.proto"},
         {"GetPresentInfoRequest", "GetPresentInfoResponse", "GetPresentDetailRequest", "GetPresentDetailResponse",
          "SendPresentRequest", "SendPresentResponse", "PresentItem"},
         {}},
        {"giftbox.proto",
         {"google/protobuf/empty.proto", "profile.proto", "useritem.proto", "wallet.proto", "shop.proto"},
         {"GetGiftBoxListRequest", "GetGiftBoxListResponse", "GetGiftBoxHistoryRequest", "GetGiftBoxHistoryResponse",
          "OpenGiftBoxRequest", "OpenGiftBoxResponse", "GiftBoxItem"},
         {}},
        {"challenge.proto",
         {"common.proto", "google/protobuf/empty.proto", "shop.proto", "wallet.proto"},
         {"Status", "GetChallengeDataRequest", "ChallengeTab", "GetChallengeDataResponse", "ChallengeTabInfo",
          "ChallengeGroup", "ChallengeCategory", "ChallengeInfo", "ReceiveChallengeRewardRequest",
          "ReceiveChallengeRewardResponse"},
         {}},
        {"achievement.proto",
         {"common.proto", "shop.proto", "achievement_enum.proto", "wallet.proto"},
         {"AchievementStatus", "GetAchievementRequest", "GetAchievementResponse", "AchievementInfo",
          "GetAchievementHistoryRequest", "GetAchievementHistoryResponse", "ReceiveAchievementRewardRequest",
          "ReceiveAchievementRewardResponse"},
         {}},
        {"achievement_enum.proto", {}, {"AchievementCategory"}, {}},
    };
}

TEST(ShopWireSchemaTest, FilesDeclareTheirImportsAndTypesInOrder) {
    for (const auto& expected : SchemaFiles()) {
        SCOPED_TRACE(expected.name);
        // A null result ends the test at this file, so the files after it in the table are not
        // looked at in that run.
        ASSERT_NE(WireTest::ExpectFileLayout(expected), nullptr);
    }
}

TEST(ShopWireSchemaTest, OnlyTheThreeNamedFieldsAreDeprecated) {
    std::vector<std::string> deprecated;
    // A lambda cannot name itself when its type is deduced with auto, so the recursion goes
    // through a std::function captured by reference. It also collects into the outer vector by
    // reference; both live until the end of the test, longer than any call.
    std::function<void(const protobuf::Descriptor*)> visit = [&](const protobuf::Descriptor* message) {
        for (int i = 0; i < message->field_count(); ++i)
            if (message->field(i)->options().deprecated()) deprecated.push_back(message->field(i)->full_name());
        // Nested messages come after the fields of their parent, so the result is ordered by file,
        // then by message, then by field, with a parent ahead of its children.
        for (int i = 0; i < message->nested_type_count(); ++i) visit(message->nested_type(i));
    };
    for (const auto& schema : SchemaFiles()) {
        const auto* file = File(schema.name);
        // The file name is added to the failure text because this loop sets no trace, and the loop
        // below needs a valid pointer.
        ASSERT_NE(file, nullptr) << schema.name;
        for (int i = 0; i < file->message_type_count(); ++i) visit(file->message_type(i));
    }
    // The comparison covers both content and order. ItemRaritySummary is declared before
    // ShopPurchaseResponse in shop.proto, and present.proto follows later in the table.
    // Deprecating another field, or dropping one of these marks, fails the test until the list is
    // updated.
    EXPECT_EQ(deprecated, (std::vector<std::string>{"pb.ItemRaritySummary.item_list", "pb.ShopPurchaseResponse.item_list",
                                                    "pb.GetPresentInfoResponse.required_account_age_in_days"}));
}

TEST(ShopWireSchemaTest, ChallengeGroupOptionalsSitInSyntheticOneofs) {
    const auto* group = pb::ChallengeGroup::descriptor();
    // The compiler models a proto3 optional as a oneof with a single member. Such synthetic oneofs
    // count in oneof_decl_count but not in real_oneof_decl_count, so 0 against 3 says that the
    // message has three optionals and no oneof written in the schema.
    EXPECT_EQ(group->real_oneof_decl_count(), 0);
    ASSERT_EQ(group->oneof_decl_count(), 3);
    // Listed in the order in which the schema declares them, as the loop pairs entry i with oneof
    // i.
    const char* fields[] = {"cool_time_min", "next_start_time", "term"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(fields[i]);
        const auto* oneof = group->oneof_decl(i);
        // The synthetic oneof is named after its field with an underscore in front, as in
        // _cool_time_min.
        EXPECT_EQ(oneof->name(), std::string("_") + fields[i]);
        ASSERT_EQ(oneof->field_count(), 1);
        EXPECT_EQ(oneof->field(0)->name(), fields[i]);
        // Presence alone would not prove much for term, since a message field has it anyway; being
        // the sole member of a synthetic oneof is what marks it as declared optional.
        EXPECT_TRUE(oneof->field(0)->has_presence());
    }
    // Nothing else in these files tracks presence of a scalar.
    EXPECT_FALSE(pb::ChallengeInfo::descriptor()->FindFieldByName("status")->has_presence());
}

// ---------------------------------------------------------------------------------------------
// Edge cases of decoding and re-encoding.

TEST(ShopWireEdgeTest, UnknownFieldsSurviveDecodeCopyAndReencode) {
    struct Case {
        const char* name;
        // A factory and not a message, so each use starts from a fresh, empty object of the
        // concrete type.
        WireTest::Builder make;
        std::string input;
        std::string reencoded;
    };
    // In the first case 18 07 is field 3, which Wallet lacks; it arrives first but is written
    // after 0A and 12. In the second, 08 05 gives field 1 as a varint although it is a string, so
    // the paid coin stays empty and the pair moves behind 12 01 31. Known fields are put in number
    // order, unknown ones follow as they came. For the wrapper everything is unknown, so input and
    // output are equal.
    const Case cases[] = {
        // An unknown number goes after the known fields.
        {"wallet field 3", [] { return std::make_unique<pb::Wallet>(); }, "18 07 0A 04 31 32 30 30 12 02 33 35",
         "0A 04 31 32 30 30 12 02 33 35 18 07"},
        // A known number with another wire type is kept as unknown, not read.
        {"wallet field 1 as varint", [] { return std::make_unique<pb::Wallet>(); }, "08 05 12 01 31", "12 01 31 08 05"},
        {"shop sale field 7", [] { return std::make_unique<pb::ShopSale>(); }, "0A 01 61 3A 01 78 42 01 69",
         "0A 01 61 42 01 69 3A 01 78"},
        {"challenge reply field 25", [] { return std::make_unique<pb::GetChallengeDataResponse>(); },
         "C8 01 05 D2 01 02 08 01", "D2 01 02 08 01 C8 01 05"},
        {"achievement reply field 1", [] { return std::make_unique<pb::GetAchievementResponse>(); },
         "0A 01 7A 10 03 1A 00", "10 03 1A 00 0A 01 7A"},
        // A field-less enum wrapper keeps what it cannot place.
        {"trade open type wrapper", [] { return std::make_unique<pb::TradeOpenType>(); }, "08 02 12 01 41", "08 02 12 01 41"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WireTest::ExpectUnknownFieldsKept(c.make, c.input, c.reencoded);
    }
}

TEST(ShopWireEdgeTest, UnnamedEnumNumbersAreHeldAsNumbers) {
    pb::ShopTicket ticket;
    ASSERT_TRUE(ticket.ParseFromString(Bytes("18 0B")));
    EXPECT_EQ(static_cast<int>(ticket.ticket_type()), 11);
    EXPECT_FALSE(pb::ShopTicketType::Enum_IsValid(ticket.ticket_type()));
    // An open enum keeps the number in the field itself, so nothing goes to the unknown set. Code
    // that switches over the ticket type can therefore meet values outside the named ones and
    // needs a path for them.
    EXPECT_EQ(ticket.GetReflection()->GetUnknownFields(ticket).field_count(), 0);

    // ParseFromString clears the message first, so the 11 from the previous parse cannot leak into
    // this check. Here 0A is the value 10, not a tag.
    ASSERT_TRUE(ticket.ParseFromString(Bytes("18 0A")));
    EXPECT_EQ(ticket.ticket_type(), pb::ShopTicketType::MS_10);

    pb::SendPresentResponse reply;
    ASSERT_TRUE(reply.ParseFromString(Bytes("08 2A")));
    EXPECT_EQ(static_cast<int>(reply.result()), 42);
    // Decoding and encoding again gives the same bytes, so a result number this schema does not
    // name passes through unchanged.
    EXPECT_EQ(UpperHex(reply.SerializeAsString()), "08 2A");

    // 0 is a real achievement category, so an entry without one reads as Like.
    pb::AchievementInfo info;
    // The bytes hold only the id a1. As the category has no presence, a reader cannot tell this
    // entry from one that was sent as Like.
    ASSERT_TRUE(info.ParseFromString(Bytes("0A 02 61 31")));
    EXPECT_EQ(info.category(), pb::AchievementCategory::Like);
}

TEST(ShopWireEdgeTest, RepeatedOccurrencesOverwriteMergeOrAppend) {
    // A later string wins.
    pb::Wallet wallet;
    ASSERT_TRUE(wallet.ParseFromString(Bytes("0A 01 31 0A 01 32")));
    EXPECT_EQ(wallet.primary_paid_coin(), "2");

    // A message field that arrives twice is the merge of both; a list keeps both in order.
    pb::ShopPurchaseResponse reply;
    // Split into records this is wallet (3A), item (52), wallet, item. The first wallet carries
    // only the paid coin 1 and the second only the free coin 2, so the merged wallet has both.
    // Records of the two fields may be interleaved; each field collects its own.
    ASSERT_TRUE(reply.ParseFromString(Bytes("3A 03 0A 01 31 52 03 0A 01 61 3A 03 12 01 32 52 03 0A 01 62")));
    EXPECT_EQ(reply.wallet().primary_paid_coin(), "1");
    EXPECT_EQ(reply.wallet().primary_free_coin(), "2");
    // The size is checked fatally because the indexed reads below would be out of range on a
    // shorter list.
    ASSERT_EQ(reply.shop_item_list_size(), 2);
    EXPECT_EQ(reply.shop_item_list(0).item_list(0), "a");
    EXPECT_EQ(reply.shop_item_list(1).item_list(0), "b");

    // The field at 6 is the taker and the one at 11 the named user, unlike TradeInfo.
    pb::TradeHistoryInfo history;
    // 32 04 opens field 6 with the user record 0A 02 74 31, mid t1, and 5A 04 opens field 11 with
    // mid n1.
    ASSERT_TRUE(history.ParseFromString(Bytes("32 04 0A 02 74 31 5A 04 0A 02 6E 31")));
    EXPECT_EQ(history.trade_user().mid(), "t1");
    EXPECT_EQ(history.target_user().mid(), "n1");
    pb::TradeInfo listing;
    // The same tag 32 lands in target_user for a listing but in trade_user for a history entry, so
    // the two messages cannot be parsed or mapped by shared field numbers.
    ASSERT_TRUE(listing.ParseFromString(Bytes("32 04 0A 02 6E 31")));
    EXPECT_EQ(listing.target_user().mid(), "n1");
}

TEST(ShopWireEdgeTest, MergeNeverLetsADefaultOverwrite) {
    pb::Wallet target;
    target.set_primary_paid_coin("10");
    target.set_primary_free_coin("2");
    pb::Wallet source;
    source.set_primary_free_coin("5");
    // The source's paid coin is empty and so counts as unset: the target keeps 10. The free coin
    // is set in the source and is replaced, 2 becoming 5, not added up.
    target.MergeFrom(source);
    EXPECT_EQ(target.primary_paid_coin(), "10");
    EXPECT_EQ(target.primary_free_coin(), "5");

    pb::GiftBoxItem gift;
    gift.set_is_from_operator(true);
    gift.set_count(3);
    // Merging an untouched item changes nothing. It also means that a merge cannot switch the flag
    // back to false or the count to 0; that takes a direct setter call or a clear.
    gift.MergeFrom(pb::GiftBoxItem());
    EXPECT_TRUE(gift.is_from_operator());
    EXPECT_EQ(gift.count(), 3);

    // A present optional wins even at 0.
    pb::ChallengeGroup group;
    group.set_cool_time_min(30);
    pb::ChallengeGroup zero;
    zero.set_cool_time_min(0);
    // The cool time tracks presence, so the merge looks at whether the source has it and not at
    // its value. The explicit 0 replaces 30, which a plain scalar could not do.
    group.MergeFrom(zero);
    EXPECT_TRUE(group.has_cool_time_min());
    EXPECT_EQ(group.cool_time_min(), 0);

    // Ticket books append; tickets with the same id are not folded together.
    pb::ShopTicketBook book;
    book.add_ticket_list()->set_ticket_id("t1");
    pb::ShopTicketBook more;
    more.add_ticket_list()->set_ticket_id("t1");
    // Lists are concatenated on merge without looking at their content, giving t1 twice. To
    // replace a book, the target list has to be cleared or the message copied over instead.
    book.MergeFrom(more);
    EXPECT_EQ(book.ticket_list_size(), 2);
}

TEST(ShopWireEdgeTest, OptionalScalarsTrackPresenceApartFromValue) {
    pb::ChallengeGroup group;
    // The varint 00 at field 5 sets the field even though it equals the default. A caller that
    // needs to know whether a cool time was sent must ask has_cool_time_min, as the value alone
    // reads 0 in both cases.
    ASSERT_TRUE(group.ParseFromString(Bytes("28 00")));
    EXPECT_TRUE(group.has_cool_time_min());
    EXPECT_EQ(group.cool_time_min(), 0);
    EXPECT_FALSE(group.has_next_start_time());
    EXPECT_FALSE(group.has_term());

    group.set_next_start_time(1700000000000);
    // Clearing drops both the value and the presence, so the getter returns the default 0 and the
    // next encoding holds only the cool time. Setting the time to 0 instead would keep it present
    // and write it out.
    group.clear_next_start_time();
    EXPECT_FALSE(group.has_next_start_time());
    EXPECT_EQ(group.next_start_time(), 0);
    EXPECT_EQ(UpperHex(group.SerializeAsString()), "28 00");

    pb::ChallengeGroup withTerm;
    ASSERT_TRUE(withTerm.ParseFromString(Bytes("3A 00")));
    // An empty term record counts as present, with its times reading as 0. Presence of the term
    // thus says nothing about whether its start and end were filled in.
    ASSERT_TRUE(withTerm.has_term());
    EXPECT_EQ(withTerm.term().start_time(), 0);
    EXPECT_EQ(withTerm.term().end_time(), 0);
}

// The JSON mapping turns snake case names into camel case and writes 64-bit integers as strings,
// as many JSON readers hold numbers as doubles and would lose digits of large ones.
TEST(ShopWireEdgeTest, TextFormQuotesLongNumbersAndNamesEnums) {
    pb::ShopTicket ticket;
    ticket.set_ticket_id("t1");
    ticket.set_ticket_type(pb::ShopTicketType::CHOICE_SR);
    ticket.set_expiry_time(1700000000000);
    std::string json;
    ASSERT_TRUE(protobuf::util::MessageToJsonString(ticket, &json).ok());
    // The comparison is on the exact text, so it also fixes the field order and the absence of
    // whitespace under the default print options.
    EXPECT_EQ(json, R"({"ticketId":"t1","ticketType":"CHOICE_SR","expiryTime":"1700000000000"})");

    pb::SendPresentResponse reply;
    reply.set_result(static_cast<pb::SendPresentResponse::ResultType>(42));
    // The string is reused for the second message, so it is emptied first to keep the ticket's
    // text out of this comparison.
    json.clear();
    ASSERT_TRUE(protobuf::util::MessageToJsonString(reply, &json).ok());
    // A number without a name cannot be printed as a name, so it appears as a bare, unquoted
    // integer. A reader of this JSON must accept both a string and a number for an enum field.
    EXPECT_EQ(json, R"({"result":42})");
}

}  // namespace

}  // namespace ShopWireTests
