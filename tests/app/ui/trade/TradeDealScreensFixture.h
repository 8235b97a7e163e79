/*
 * Supplies test classes with the two trade screens and the models to bind to them. The constructor
 * sets the process-wide time zone, palette colours and templates, and the destructor undoes the
 * time zone. A test makes a row first, then opens a screen through the layers, and binds the two
 * itself. The rows are built from fixed people and items ("Me", "Alice", "Bob", "Naomi", D1, W1,
 * W2), so expectations can name them directly.
 */
#pragma once

// The trading and the history entry screens over the trade cells' fixture: both templates
// registered, the history title colours in the palette, Japan's time zone, and helpers that make a
// search row, a history row and user cards.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/trade/TradeHistoryViewModel.h"
#include "app/trade/TradeTopHistoryViewModel.h"
#include "app/trade/TradeTopSearchViewModel.h"
#include "app/trade/TradeTradingModel.h"
#include "app/trade/TradeTradingViewModel.h"
#include "app/ui/trade/TradeHistoryView.h"
#include "app/ui/trade/TradeTradingView.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserFanModel.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"
#include "tests/app/ui/trade/TradeCellsFixture.h"

namespace TradeCellsTesting {

using Tamsine::Trade::TradeStepType;
using Tamsine::UI::TradeHistoryView;
using Tamsine::UI::TradeTradingView;
using HistoryStatus = pb::TradeHistoryStatus;

class TradeDealScreensFixture : public TradeCellsFixture {
protected:
    TradeDealScreensFixture() {
        // The local zone is static state, so it is pinned here to UTC+9. Without it, the end time
        // texts would depend on the machine running the tests.
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::CreateCustomTimeZone("JST", Engine::TimeSpan(9, 0, 0)));
        auto palette = Engine::ColorPaletteStore::ActivePalette();
        palette->SetColor("Trade/HistorySuccess", Success);
        palette->SetColor("Trade/HistoryFailure", Failure);
        palette->SetColor("Trade/HistoryFailureSub", FailureSub);
        // The header's light scheme, as the app's palette has it.
        palette->SetColor("Header/BgLight", {1, 1, 1, 1});
        palette->SetColor("Header/IconLight", {0.2f, 0.2f, 0.2f, 1});
        palette->SetColor("Header/TextLight", {0.2f, 0.2f, 0.2f, 1});
        palette->SetColor("Header/SubTextLight", {0.55f, 0.55f, 0.55f, 1});
        TradeTradingView::RegisterTemplate();
        TradeHistoryView::RegisterTemplate();
    }
    // Drops the zone set in the constructor, so tests that run later in the same process do not
    // inherit it.
    ~TradeDealScreensFixture() override { Engine::TimeZoneInfo::ClearCachedData(); }

    // The constructor puts these values in the palette and the tests compare label colours with
    // the same constants, so both sides change together. The three differ from one another, so a
    // label given the wrong one fails.
    static constexpr Engine::Color Success{1.0f, 0.36f, 0.54f, 1};
    static constexpr Engine::Color Failure{0.43f, 0.43f, 0.47f, 1};
    static constexpr Engine::Color FailureSub{0.88f, 0.19f, 0.24f, 1};

    // The card is handed a pointer to the fixture's fans member, so it must not be used once the
    // fixture is gone.
    std::shared_ptr<const Tamsine::ClientUser::IReadOnlyClientUserModel> Card(const std::string& mid,
                                                                                const std::string& name) {
        pb::UserProfileSummary summary;
        summary.set_mid(mid);
        summary.set_name(name);
        return std::make_shared<Tamsine::ClientUser::ClientUserModel>(summary, &fans, nullptr, nullptr, false);
    }
    // "Alice"'s listing of a dress against two wanted items, the first owned twice.
    std::shared_ptr<const Tamsine::Trade::TradeTopSearchViewModel> SearchRow() {
        // Both counts go in before either is read back, so size() - 2 and back() are the 2 and the
        // 1 just added, whatever counts held before. Starting from an empty container, a second
        // call would use indexes 2 and 3.
        counts.emplace_back(2);
        counts.emplace_back(1);
        std::vector<Tamsine::Trade::TradeWishItemInfo> wanted{
            Tamsine::Trade::TradeWishItemInfo(MakeRow("W1", "星のブローチ"), counts[counts.size() - 2], 0),
            Tamsine::Trade::TradeWishItemInfo(MakeRow("W2", "花のリボン"), counts.back(), 0)};
        return std::make_shared<const Tamsine::Trade::TradeTopSearchViewModel>(
            7, MakeRow("D1", "春のワンピース"), wish, Engine::Rx::ReactiveProperty<std::int32_t>(-1), std::move(wanted),
            pb::TradeOpenType::PUBLIC, nullptr, Card("alice", "Alice"), T0 + 30 * HourMillis);
    }
    // An entry of the dress listing, wanting the brooch and a ribbon.
    std::shared_ptr<const Tamsine::Trade::TradeTopHistoryViewModel> HistoryRow(HistoryStatus::Enum status, bool mine,
                                                                               bool canReceive,
                                                                               pb::TradeOpenType::Enum audience) {
        // Status and mine together decide who appears. A completed trade of mine has Me as owner
        // and Bob as the other side; one that isn't mine has Alice as owner and Me as the other
        // side. With a status other than COMPLETED, the other side and the traded item W1 are
        // null. The named user exists only for a PRIVATE audience. Owned counts are left as
        // nullopt, unlike in SearchRow.
        return std::make_shared<const Tamsine::Trade::TradeTopHistoryViewModel>(
            9, MakeRow("D1", "春のワンピース"),
            Tamsine::Trade::TradeTopHistoryViewModel::WishItemList{
                std::make_shared<const TradeWishItemInfo>(MakeRow("W1", "星のブローチ"), std::nullopt, 0),
                std::make_shared<const TradeWishItemInfo>(MakeRow("W2", "花のリボン"), std::nullopt, 0)},
            audience, audience == pb::TradeOpenType::PRIVATE ? Card("named", "Naomi") : nullptr,
            mine ? Card("me", "Me") : Card("alice", "Alice"),
            status == HistoryStatus::COMPLETED ? (mine ? Card("bob", "Bob") : Card("me", "Me")) : nullptr,
            status == HistoryStatus::COMPLETED ? MakeRow("W1", "星のブローチ") : nullptr, canReceive, status,
            // 2026-01-02 03:04 UTC: 12:04 in Japan.
            T0 + 27 * HourMillis + 4 * 60000, mine);
    }

    // Waits for the asynchronous add to finish, so the test goes on with the result in hand.
    // Nothing is bound yet, and tests should check the pointer for null before using it.
    TradeTradingView* OpenTrading() {
        return Keep(Await(layers->AddFirstAsync<TradeTradingView>(Tamsine::LayerType::Back,
                                                                  Tamsine::SubLayerType::TradeTradingView)));
    }
    // Works like OpenTrading for the history screen: the caller still has to pass an entry to
    // SetViewModel.
    TradeHistoryView* OpenHistory() {
        return Keep(Await(layers->AddFirstAsync<TradeHistoryView>(Tamsine::LayerType::Back,
                                                                  Tamsine::SubLayerType::TradeHistoryView)));
    }

    Engine::Rx::ReactiveProperty<bool> wish{false};
    Tamsine::UserFanModel fans{{}};
};

}  // namespace TradeCellsTesting
