/*
 * Drives the bottom bar from values handed in: a dark flag recolours it, a selection property
 * feeds the tabs, and setters switch badges and the profile picture. Tab taps flow the other way,
 * through uiEventSubject to its subscribers. The colour subscription and the picture load each sit
 * in a disposable emptied before the next one starts, so a repeated Setup or SetProfileThumb
 * replaces the earlier one. Closing drops only the colours; destruction also drops the picture
 * subscription and completes the event stream.
 */
#include "app/ui/home/HomeFooterView.h"

#include <algorithm>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/home/ActivityPop.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/parts/TabSelector.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/platform/Browser.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace Tamsine::UI {

namespace {

// The picture in place of the loading look, at the image's recorded layout size.
void ShowThumbOfFooter(ExRawImage* image, std::shared_ptr<Engine::Texture2D> picture) {
    if (!image || !picture) return;
    if (ExImage* loading = image->LoadingChild()) loading->gameObject()->SetActive(false);
    image->SetTexture(std::move(picture));
    image->SetEnabled(true);
    image->SetDefaultSize(1);
}

// Ends a load still running on the image, so its late picture cannot replace the one shown next.
void StopThumbLoadOfFooter(ExRawImage* image) {
    if (image) image->SetUrlObservable(std::string(), false).Subscribe();
}

}  // namespace

HomeFooterView::HomeFooterView() = default;
HomeFooterView::~HomeFooterView() = default;

void HomeFooterView::Setup(Engine::Rx::ReadOnlyReactiveProperty<bool> isDark,
                           Engine::Rx::ReadOnlyReactiveProperty<Home::UiEvent> currentSelected,
                           const std::vector<Home::UiEvent>& validUiEvents) {
    colorDisposable.Dispose();
    std::vector<Engine::ObjectRef<Engine::Image>> icons;
    for (const TabItemData& data : tabItemDatas) icons.push_back(data.onIconImage);
    Engine::ObjectRef<ExImage> bg = bgImage;
    Engine::ObjectRef<Engine::Image> border = borderImage;
    const PaletteColorProperty bgDark = bgDarkColor, bgLight = bgLightColor, iconDark = iconDarkColor,
                               iconLight = iconLightColor, borderDark = borderDarkColor, borderLight = borderLightColor;
    // The callback works on copies of the references and colours and does not capture the view.
    // Palette fields or icons changed after Setup therefore have no effect until Setup runs again.
    colorDisposable = isDark.Subscribe([=](bool dark) {
        if (bg) bg->SetColor(dark ? bgDark.Color() : bgLight.Color());
        if (border) border->SetColor(dark ? borderDark.Color() : borderLight.Color());
        const Engine::Color icon = dark ? iconDark.Color() : iconLight.Color();
        for (const auto& image : icons)
            if (image) image->SetColor(icon);
    });

    TabSelector* selector = tabSelector.Get();
    // The colours are bound by now, so a layout without a selector still follows the dark flag.
    if (!selector) return;
    std::vector<std::pair<Home::UiEvent, TabItem*>> items;
    for (const TabItemData& data : tabItemDatas) {
        if (!data.tabItem) continue;
        // A tab left out here is just not handed to the selector; nothing in this method hides it.
        // With only Home and Shop valid, items holds two pairs however many tabs the layout has.
        if (std::find(validUiEvents.begin(), validUiEvents.end(), data.uiEvent) == validUiEvents.end()) continue;
        items.emplace_back(data.uiEvent, data.tabItem.Get());
    }
    Engine::ObjectRef<HomeFooterView> self(this);
    selector->SetupWithCreated<Home::UiEvent>(
        std::move(currentSelected),
        [self](Home::UiEvent uiEvent) {
            if (self) self->uiEventSubject.OnNext(uiEvent);
        },
        items);
}

Engine::Rx::Observable<Engine::Rx::Unit> HomeFooterView::PostCreateButtonObservable() const {
    return OnClickAsObservable(postCreateButton.Get());
}

void HomeFooterView::SetNotifyBadge(pb::NotifyBadge::BadgeType badgeType, bool active) {
    for (const NotifyBadgeObject& entry : notifyBadges) {
        // The first entry listing the kind ends the search, even if its badge is null. No state is
        // kept per kind: a mark listing two kinds shows whatever the latest call for either of
        // them said.
        if (std::find(entry.badgeTypes.begin(), entry.badgeTypes.end(), badgeType) == entry.badgeTypes.end()) continue;
        if (Engine::GameObject* badge = entry.badge.Get()) badge->SetActive(active);
        return;
    }
}

bool HomeFooterView::IsNotifyBadgeShown(pb::NotifyBadge::BadgeType badgeType) const {
    for (const NotifyBadgeObject& entry : notifyBadges) {
        // Same first-match rule as SetNotifyBadge, so the answer is about the very mark that
        // method switches.
        if (std::find(entry.badgeTypes.begin(), entry.badgeTypes.end(), badgeType) == entry.badgeTypes.end()) continue;
        const Engine::GameObject* badge = entry.badge.Get();
        return badge && badge->activeSelf();
    }
    return false;
}

void HomeFooterView::SetProfileThumb(const std::string& url) {
    ExRawImage* image = profileThumb.Get();
    if (!image) return;
    // Clear leaves the container usable for the Add below; Dispose is kept for OnDestroy.
    thumbDisposables.Clear();
    // The address comes from the server: anything but a web address is never handed to the loader.
    if (!Engine::Platform::Browser::IsWebAddress(url)) {
        StopThumbLoadOfFooter(image);
        ShowThumbOfFooter(image, defaultThumb);
        return;
    }
    Engine::ObjectRef<ExRawImage> ref(image);
    std::shared_ptr<Engine::Texture2D> fallback = defaultThumb;
    thumbDisposables.Add(image->SetUrlObservable(url, false).Subscribe([ref, fallback](const Engine::Rx::Unit&) {
        // The notification carries no result, so the image's texture decides: the default goes in
        // only when there is none.
        if (ref && !ref->texture()) ShowThumbOfFooter(ref.Get(), fallback);
    }));
}

void HomeFooterView::SetProfileThumb(std::shared_ptr<Engine::Texture2D> tex) {
    ExRawImage* image = profileThumb.Get();
    if (!image) return;
    thumbDisposables.Clear();
    StopThumbLoadOfFooter(image);
    // A null picture falls back to defaultThumb; if that is null too, ShowThumbOfFooter does
    // nothing.
    ShowThumbOfFooter(image, tex ? std::move(tex) : defaultThumb);
}

Engine::Task<void> HomeFooterView::OnClose(bool force) {
    colorDisposable.Dispose();
    return AbstractSubLayer::OnClose(force);
}

void HomeFooterView::OnDestroy() {
    colorDisposable.Dispose();
    thumbDisposables.Dispose();
    uiEventSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
