/*
 * Turns taps on the top bar into two outputs: a merged stream of navigation events from the
 * content buttons, and the selected feed kind held in meetUpType. OnOpen ties the feed tabs to
 * that property both ways: the selector receives it as the current selection, and the tap callback
 * writes the new kind back. Opening also hides the campaign mark, so a ShowTagCampaign(true) made
 * before it is undone.
 */
#include "app/ui/home/HomeHeaderView.h"

#include "app/ui/home/HomeContentButton.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"

namespace Tamsine::UI {

namespace {

constexpr float TabSpacingOfHeader = 180;

// The tabs side by side, centred; the selection bar follows their places.
void PlaceTabsOfHeader(LabelTabSelector& selector) {
    const auto& tabs = selector.TabItems();
    // The index of the row's centre. Two tabs give 0.5, so they land at x = -90 and 90; three give
    // 1, so -180, 0 and 180. A missing tab still uses up its index and leaves a gap.
    const float middle = (static_cast<float>(tabs.size()) - 1) / 2;
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (Engine::RectTransform* rect = tabs[i] ? tabs[i]->LayoutRect() : nullptr)
            rect->SetAnchoredPosition({(static_cast<float>(i) - middle) * TabSpacingOfHeader, 0});
}

}  // namespace

const std::vector<std::pair<Home::VisitType, std::string>>& HomeHeaderView::MeetUpTypeText() {
    static const std::vector<std::pair<Home::VisitType, std::string>> texts{
        {Home::VisitType::Recommend, "おすすめ"},
        {Home::VisitType::Timeline, "フォロー中"},
    };
    return texts;
}

HomeHeaderView::HomeHeaderView() = default;
HomeHeaderView::~HomeHeaderView() = default;

Engine::Rx::Observable<Home::UiEvent> HomeHeaderView::UiEventObservable() const {
    std::vector<Engine::Rx::Observable<Home::UiEvent>> taps;
    // The buttons are collected when this is called, so one added to contentButtons later is not
    // part of a stream already handed out.
    for (const auto& button : contentButtons)
        if (HomeContentButton* content = button.Get()) taps.push_back(content->OnClickObservable());
    return Engine::Rx::Merge(std::move(taps));
}

void HomeHeaderView::SetupColor(Engine::Rx::ReadOnlyReactiveProperty<bool> isDark) {
    colorDisposable.Dispose();
    Engine::ObjectRef<Engine::Image> bg = bgImage;
    const PaletteColorProperty dark = darkColor, light = lightColorColor;
    colorDisposable = isDark.Subscribe([bg, dark, light](bool value) {
        if (bg) bg->SetColor(value ? dark.Color() : light.Color());
    });
}

void HomeHeaderView::ShowTagCampaign(bool show) {
    if (Engine::GameObject* mark = tagCampaignObject.Get()) mark->SetActive(show);
}

bool HomeHeaderView::IsTagCampaignShown() const {
    const Engine::GameObject* mark = tagCampaignObject.Get();
    return mark && mark->activeSelf();
}

Engine::Task<void> HomeHeaderView::OnOpen() {
    if (LabelTabSelector* selector = meetupTypeSelector.Get()) {
        Engine::ObjectRef<HomeHeaderView> self(this);
        selector->Setup<Home::VisitType>(
            meetUpType,
            [self](Home::VisitType type) {
                if (self) self->meetUpType.SetValue(type);
            },
            MeetUpTypeText());
        // Comes after Setup, so the places are worked out from the tabs the selector holds by
        // then.
        PlaceTabsOfHeader(*selector);
    }
    ShowTagCampaign(false);
    return AbstractSubLayer::OnOpen();
}

Engine::Task<void> HomeHeaderView::OnClose(bool force) {
    colorDisposable.Dispose();
    return AbstractSubLayer::OnClose(force);
}

void HomeHeaderView::OnDestroy() {
    colorDisposable.Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
