/*
 * Places gauges and bonus lines straight on one canvas and supplies end times measured from a
 * fixed server time. A test builds a widget with NewGauge or NewInfo, sets it up, and moves the
 * clock to let a countdown run. The active palette and the server time are shared by the whole
 * process, so the destructor puts the first back and resets the second.
 */
#pragma once

// The spin-bonus gauge and the bonus line on an overlay canvas of 750 x 1334 under the test clock,
// with the default palette and the server clock at a fixed time.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/shop/ShopBonusGauge.h"
#include "app/ui/shop/ShopDetailBonusInfo.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/DateTime.h"
#include "engine/core/TestClock.h"
#include "engine/core/TimeSpan.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"

namespace ShopGaugeTesting {

using Tamsine::UI::ShopBonusGauge;
using Tamsine::UI::ShopDetailBonusInfo;

// 2026-03-10 12:00 UTC on the server.
constexpr std::int64_t ServerNow = 1773144000000;

class ShopGaugeFixture : public ::testing::Test {
protected:
    ShopGaugeFixture() {
        Engine::Screen::SetResolution(750, 1334);
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        // Checked because colour comparisons depend on this palette. It is an EXPECT since gtest's
        // ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(Engine::ColorPaletteStore::SetActivePalette("Default"));
        Tamsine::TimeUtility::ResetAllForTesting();
        Tamsine::TimeUtility::UpdateServerTime(ServerNow);
        Engine::GameObject* canvasObject = Engine::GameObject::CreateUI("Canvas");
        auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
        canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceOverlay);
        auto* scaler = canvasObject->AddComponent<Engine::CanvasScaler>();
        scaler->SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        // The reference size equals the screen size, so the scale is 1 and a gauge 520 units wide
        // covers 520 pixels.
        scaler->SetReferenceResolution({750, 1334});
        // A white page that fills the canvas. Widgets are added later as its siblings, not its
        // children, and so are drawn over it.
        Engine::GameObject* page = Tamsine::UI::TemplatePlacement::Stretched("Page", canvasObject->transform());
        Tamsine::UI::TemplatePlacement::Panel(page, {1, 1, 1, 1}, false);
        root = canvasObject->transform();
    }
    ~ShopGaugeFixture() override {
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
    }

    ShopBonusGauge* NewGauge(float y = 0) {
        ShopBonusGauge* gauge = ShopBonusGauge::Build(root, {520, 44});
        static_cast<Engine::RectTransform*>(gauge->transform())->SetAnchoredPosition({0, y});
        return gauge;
    }
    ShopDetailBonusInfo* NewInfo(float y = 0) {
        ShopDetailBonusInfo* info = ShopDetailBonusInfo::Build(root, {520, 44});
        static_cast<Engine::RectTransform*>(info->transform())->SetAnchoredPosition({0, y});
        return info;
    }
    // Counts from ServerNow, not from the moved clock: 23.5 hours gives 11:30 the next day however
    // far a test has advanced.
    static Engine::DateTime ServerTime(Engine::TimeSpan after) {
        return Tamsine::TimeUtility::ServerTimeToUtcDateTime(ServerNow).Add(after);
    }

    // As a member the clock exists before the constructor body makes its first object.
    Engine::TestClock clock;
    Engine::Transform* root = nullptr;
    std::shared_ptr<Engine::ColorPalette> previousPalette;
};

}  // namespace ShopGaugeTesting
