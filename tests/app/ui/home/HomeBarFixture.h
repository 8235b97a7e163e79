/*
 * Builds the stage that the header, footer and new-post tests share. Construction swaps in a
 * palette of known colours, replaces the static picture loader and registers the bars' templates;
 * the open helpers then put a view on its layer and return a pointer that callers check for null.
 * Tests drive a view through Tap, the two reactive properties and DeliverLoad, then read its
 * members directly. Palette and loader are set through static calls and would outlast a test, so
 * the destructor restores the one and clears the other once the layers are gone.
 */
#pragma once

// The home header and footer opened on their layers over the UI kit's test screen, in the colours
// of the app's default palette, with a picture loader that records the addresses it is asked for
// and delivers when the test says so.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/home/UiEvent.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/home/ActivityPop.h"
#include "app/ui/home/HomeFooterView.h"
#include "app/ui/home/HomeHeaderView.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/core/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "tests/app/ui/UiKitFixture.h"

namespace HomeBarTesting {

using Tamsine::Home::UiEvent;
using Tamsine::UI::ActivityPop;
using Tamsine::UI::HomeFooterView;
using Tamsine::UI::HomeHeaderView;

// The default palette's colours of the entries the bars use.
constexpr Engine::Color BaseColor{1, 1, 1, 1};
constexpr Engine::Color SubColor{245 / 255.0f, 243 / 255.0f, 247 / 255.0f, 1};
constexpr Engine::Color AccentColor{1, 92 / 255.0f, 138 / 255.0f, 1};
constexpr Engine::Color PrimaryColor{51 / 255.0f, 51 / 255.0f, 51 / 255.0f, 1};
constexpr Engine::Color SecondaryColor{140 / 255.0f, 140 / 255.0f, 140 / 255.0f, 1};
constexpr Engine::Color SeparatorColor{230 / 255.0f, 227 / 255.0f, 234 / 255.0f, 1};

// Accepts a difference below 0.01 in each channel, alpha included, which covers two steps of 1/255
// (0.0078). The closest two palette entries stay apart: BaseColor has 1 in red and SubColor 0.961.
inline bool SameColor(Engine::Color a, Engine::Color b) {
    auto near = [](float x, float y) { return x - y < 0.01f && y - x < 0.01f; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

class HomeBarFixture : public UiKitTest::UiKitFixture {
protected:
    // The active palette is read in the initialiser list, before the body sets the new one; read
    // any later, it would be the test palette and the destructor would restore that.
    HomeBarFixture() : previousPalette(Engine::ColorPaletteStore::ActivePalette()) {
        auto palette = std::make_shared<Engine::ColorPalette>("HomeBars");
        palette->SetColor("Background/Base", BaseColor);
        palette->SetColor("Background/Sub", SubColor);
        palette->SetColor("Text/Accent", AccentColor);
        palette->SetColor("Text/Primary", PrimaryColor);
        palette->SetColor("Text/Secondary", SecondaryColor);
        palette->SetColor("Line/Separator", SeparatorColor);
        Engine::ColorPaletteStore::SetActivePalette(palette);
        auto loading = Engine::Texture2D::Create(4, 4);
        // The loader captures this, so it must not stay installed after the fixture is gone.
        Tamsine::UI::ExRawImage::SetLoadMethod(
            Engine::Sprite::Create(loading, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
            [this](const std::string& url, Engine::CancellationToken) {
                loads.push_back(url);
                // Each call gets its own subject, even for an address asked for before, so two
                // loads of one address can be answered separately.
                auto delivery = std::make_shared<Engine::Rx::Subject<std::shared_ptr<Engine::Texture2D>>>();
                pendingLoads.push_back(delivery);
                return Engine::Rx::Observable<std::shared_ptr<Engine::Texture2D>>(*delivery);
            },
            [](float) {});
        HomeHeaderView::RegisterTemplate();
        HomeFooterView::RegisterTemplate();
    }
    ~HomeBarFixture() override {
        // The views go first, while the loader, the palette and the properties they were bound to
        // still exist.
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        Tamsine::UI::ExRawImage::SetLoadMethod(nullptr, Tamsine::UI::ExRawImage::LoadDelegate(),
                                               Tamsine::UI::ExRawImage::CompressDelegate());
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
    }

    HomeHeaderView* OpenHeader() {
        return Keep(Await(layers->AddFirstAsync<HomeHeaderView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::HomeHeader)));
    }
    HomeFooterView* OpenFooter() {
        return Keep(Await(layers->AddFirstAsync<HomeFooterView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::HomeFooter)));
    }
    // The footer set up as the home presenter does it, with the four tabs valid.
    HomeFooterView* OpenSetUpFooter(std::vector<UiEvent> valid = {UiEvent::Home, UiEvent::Shop, UiEvent::Notice,
                                                                   UiEvent::OpenSelfProfile}) {
        HomeFooterView* footer = OpenFooter();
        if (footer) footer->Setup(isDark, selected, valid);
        return footer;
    }

    // Delivers the picture to the oldest load still waiting.
    void DeliverLoad(std::shared_ptr<Engine::Texture2D> picture) {
        // ASSERT_FALSE returns from this function only: with nothing waiting, the calling test is
        // marked as failed but runs on.
        ASSERT_FALSE(pendingLoads.empty());
        // The entry leaves the queue before the delivery, so a load started by a handler is
        // appended behind the ones still waiting. The local pointer keeps the subject alive until
        // OnCompleted.
        auto delivery = pendingLoads.front();
        pendingLoads.erase(pendingLoads.begin());
        delivery->OnNext(std::move(picture));
        delivery->OnCompleted();
    }

    // Gives the first entry with the event, so the template's Home tab is found even when a test
    // appends a second one. Null when no entry matches.
    static Tamsine::UI::TabItem* TabOf(const HomeFooterView& footer, UiEvent uiEvent) {
        for (const auto& data : footer.tabItemDatas)
            if (data.uiEvent == uiEvent) return data.tabItem.Get();
        return nullptr;
    }
    // Presses with the app-wide button lock released before each, as taps seconds apart would be.
    static void Tap(Engine::Button* button) {
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(button);
    }

    Engine::Rx::ReactiveProperty<bool> isDark{true};
    Engine::Rx::ReactiveProperty<UiEvent> selected{UiEvent::Home};
    std::vector<std::string> loads;
    // Shrinks with each delivery while loads keeps the full record, so the two match by index only
    // until the first DeliverLoad.
    std::vector<std::shared_ptr<Engine::Rx::Subject<std::shared_ptr<Engine::Texture2D>>>> pendingLoads;

private:
    std::shared_ptr<Engine::ColorPalette> previousPalette;
};

}  // namespace HomeBarTesting
