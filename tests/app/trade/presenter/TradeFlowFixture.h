#pragma once

// The step screens' side of the trade presenter fixture: taps as a user makes them, and the kinds
// of every screen and layer that opened (the item-get and reward layers come and go by
// themselves).

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/define/SubLayerType.h"
#include "engine/ui/Button.h"
#include "tests/app/trade/presenter/TradePresenterFixture.h"

namespace TradePresenterTesting {

class TradeFlowFixture : public TradePresenterFixture {
protected:
    void SetUp() override {
        TradePresenterFixture::SetUp();
        layers->handler().AddObservable().Subscribe([this](Tamsine::SubLayerType kind) { opened.push_back(kind); })
            .AddTo(recorded);
    }

    // A tap after the buttons' repeat guard, and the frames its answer takes.
    void Tap(Engine::Button* button) {
        ASSERT_NE(button, nullptr);
        clock.AdvanceRealTime(0.5);
        clock.Advance();
        UiKitTest::Click(button);
        Frames();
    }
    bool Saw(Tamsine::SubLayerType kind) const {
        return std::find(opened.begin(), opened.end(), kind) != opened.end();
    }

    std::vector<Tamsine::SubLayerType> opened;
};

}  // namespace TradePresenterTesting
