#pragma once

// The closed shop archive opened on the Back layer over the UI kit's test screen, over shops the
// test makes, with the server clock at a fixed time and every picture load held by the test until
// it answers it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/itemshop/ListData.h"
#include "app/ui/shop/ClosedShopListItem.h"
#include "app/ui/shop/ClosedShopSortTab.h"
#include "app/ui/shop/ClosedShopSortToggle.h"
#include "app/ui/shop/ClosedShopView.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Subjects.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "proto/shop.pb.h"
#include "tests/app/ui/UiKitFixture.h"

namespace ClosedShopTesting {

using Tamsine::ItemShop::ListData;
using Tamsine::UI::ClosedShopListItem;
using Tamsine::UI::ClosedShopSortToggle;
using Tamsine::UI::ClosedShopView;
using SortType = ClosedShopView::SortType;

// 2026-01-01 00:00 UTC on the server clock.
constexpr std::int64_t Now = 1767225600000;
constexpr std::int64_t Hour = 3600000;

class ClosedShopFixture : public UiKitTest::UiKitFixture {
protected:
    using ExRawImage = Tamsine::UI::ExRawImage;
    using TexturePtr = std::shared_ptr<Engine::Texture2D>;
    struct Load {
        std::string url;
        Engine::CancellationToken token;
        Engine::Rx::Subject<TexturePtr> answer;
    };

    ClosedShopFixture() : previousPalette(Engine::ColorPaletteStore::ActivePalette()) {
        Tamsine::TimeUtility::ResetAllForTesting();
        Tamsine::TimeUtility::UpdateServerTime(Now);
        auto palette = std::make_shared<Engine::ColorPalette>("ClosedShopTest");
        const Engine::Color paper{1, 1, 1, 1}, ink{0.2f, 0.2f, 0.22f, 1};
        for (const char* id : {"Header/BgLight", "Header/BgDark"}) palette->SetColor(id, paper);
        for (const char* id : {"Header/IconLight", "Header/TextLight", "Header/IconDark", "Header/TextDark"})
            palette->SetColor(id, ink);
        Engine::ColorPaletteStore::SetActivePalette(palette);
        ExRawImage::SetLoadMethod(
            Engine::Sprite::Create(Engine::Texture2D::Create(4, 4), Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
            [this](const std::string& url, Engine::CancellationToken token) -> Engine::Rx::Observable<TexturePtr> {
                Engine::Rx::Subject<TexturePtr> answer;
                loads.push_back({url, token, answer});
                return answer.AsObservable();
            },
            [](float) {});
        ClosedShopView::RegisterTemplate();
    }
    ~ClosedShopFixture() override {
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        ExRawImage::SetLoadMethod(nullptr, ExRawImage::LoadDelegate(), ExRawImage::CompressDelegate());
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    // An ended shop that started an hour before now, its picture at "https://img.test/ID.png".
    static std::shared_ptr<ListData> Shop(const std::string& id, const std::string& name = "",
                                          std::int64_t startTime = Now - Hour, bool completed = false,
                                          bool twin = false) {
        pb::ShopSummary summary;
        summary.set_shop_id(id);
        summary.set_shop_name(name.empty() ? "Shop " + id : name);
        summary.set_start_time(startTime);
        summary.set_end_time(Now - 1);
        summary.set_is_completed(completed);
        summary.set_is_gacha_w(twin);
        summary.mutable_model_post()->set_thumb_url("https://img.test/" + id + ".png");
        return std::make_shared<ListData>(summary, false);
    }
    static std::string UrlOf(const std::string& id) { return "https://img.test/" + id + ".png"; }

    ClosedShopView::GetSource Source() {
        return [this](int i) -> std::shared_ptr<ListData> {
            return i >= 0 && i < static_cast<int>(shops.size()) ? shops[static_cast<std::size_t>(i)] : nullptr;
        };
    }

    // Opens the screen as its presenter does: the getter over `shops`, the first page loaded.
    ClosedShopView* OpenOver() {
        view = Keep(Await(layers->AddFirstAsync<ClosedShopView>(Tamsine::LayerType::Back,
                                                                Tamsine::SubLayerType::ClosedShopThumbListView)));
        if (!view) return nullptr;
        // The opening's frames moved the clock on; the rows are judged at `Now`.
        Tamsine::TimeUtility::UpdateServerTime(Now);
        view->Setup(Source(), static_cast<int>(shops.size()));
        view->SetFirstPageLoading(false);
        Settle();
        return view;
    }
    // The list's layout passes run in the late update from the group's fourth frame.
    void Settle() { clock.AdvanceFrames(6); }
    // Lets the buttons' shared lock after a click run out.
    void AfterClick() { clock.AdvanceSeconds(0.4); }

    Brivel::UI::LayoutGroup* Group() const {
        return view && view->scrollGroup ? view->scrollGroup->LayoutGroup() : nullptr;
    }
    // Every row of the list by element index, shown or hidden.
    std::map<int, ClosedShopListItem*> Rows() const {
        std::map<int, ClosedShopListItem*> rows;
        if (Brivel::UI::LayoutGroup* group = Group())
            for (auto [index, item] : group->activeItems())
                if (auto* row = dynamic_cast<ClosedShopListItem*>(item)) rows[index] = row;
        return rows;
    }
    ClosedShopListItem* Row(int index) const {
        const auto rows = Rows();
        const auto found = rows.find(index);
        return found == rows.end() ? nullptr : found->second;
    }
    std::vector<ClosedShopSortToggle*> Toggles() const {
        std::vector<ClosedShopSortToggle*> toggles;
        if (view && view->sortTab)
            for (const auto& toggle : view->sortTab->toggles) toggles.push_back(toggle.Get());
        return toggles;
    }
    // The last load asked for `url`, or null.
    Load* LastLoadOf(const std::string& url) {
        for (auto it = loads.rbegin(); it != loads.rend(); ++it)
            if (it->url == url) return &*it;
        return nullptr;
    }

    std::shared_ptr<Engine::ColorPalette> previousPalette;
    std::vector<std::shared_ptr<ListData>> shops;
    std::vector<Load> loads;
    ClosedShopView* view = nullptr;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace ClosedShopTesting
