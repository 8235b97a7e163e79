#include <gtest/gtest.h>

#include "app/trade/TradeModel.h"
#include "app/trade/TradePresenter.h"

namespace {
using Tamsine::Trade::TradePresenter;
using Tab = Tamsine::UI::TradeTopView::TabType;
}  // namespace

TEST(TradePresenterTest, BuildsClosed) {
    Tamsine::Trade::TradeModel model(nullptr, {}, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    TradePresenter presenter(Engine::Guid::Empty, nullptr, model, nullptr, nullptr, nullptr, nullptr, nullptr, {});
    EXPECT_FALSE(presenter.IsOpen());
}
