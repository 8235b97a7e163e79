#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/home/UiEvent.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "proto/activity_notify.pb.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Texture2D;
}  // namespace Engine

namespace Tamsine::UI {

class ActivityPop;
class ExButton;
class ExImage;
class ExRawImage;
class TabItem;
class TabSelector;

// One tab item of the footer's layout: the event it stands for, the tab, and the icon of its
// selected look.
struct TabItemData {
    Home::UiEvent uiEvent = Home::UiEvent::Unknown;
    Engine::ObjectRef<TabItem> tabItem;
    Engine::ObjectRef<Engine::Image> onIconImage;
};

// One badge mark and the badge kinds it shows.
struct NotifyBadgeObject {
    std::vector<pb::NotifyBadge::BadgeType> badgeTypes;
    Engine::ObjectRef<Engine::GameObject> badge;
};

// The home scene's bottom bar ("UI/Home/HomeFooter", HomeFooter 70 on the Middle layer): the main
// tabs, the create button, the badge marks, the own thumbnail on the profile tab and the activity
// pop-up. It only shows what its presenter gives it and reports taps.
class HomeFooterView : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<ActivityPop> activityPop;
    Engine::ObjectRef<Engine::RectTransform> contentRect;
    Engine::ObjectRef<ExImage> bgImage;
    Engine::ObjectRef<Engine::Image> borderImage;
    Engine::ObjectRef<Engine::RectTransform> postCreateButtonRect;
    Engine::ObjectRef<ExButton> postCreateButton;
    Engine::ObjectRef<ExRawImage> profileThumb;
    std::shared_ptr<Engine::Texture2D> defaultThumb;
    PaletteColorProperty bgDarkColor;
    PaletteColorProperty iconDarkColor;
    PaletteColorProperty borderDarkColor;
    PaletteColorProperty bgLightColor;
    PaletteColorProperty iconLightColor;
    PaletteColorProperty borderLightColor;
    Engine::ObjectRef<TabSelector> tabSelector;
    std::vector<TabItemData> tabItemDatas;
    std::vector<NotifyBadgeObject> notifyBadges;
    Engine::ObjectRef<Engine::RectTransform> notificationTutorialPopPos;
    Engine::ObjectRef<Engine::RectTransform> profileTutorialPopPos;

    HomeFooterView();
    ~HomeFooterView() override;

    // Registers the built-in template at its path unless one is registered there: one tab item
    // per footer tab (Home, Shop, Notice, OpenSelfProfile), badge marks for Activity on the
    // notice tab, Shop on the shop tab and Chat on the notice tab.
    static void RegisterTemplate();

    // Colours follow isDark; the tab items whose event is in validUiEvents are bound to the
    // selection, in layout order, and each tap (also of the selected tab) emits the tab's event.
    void Setup(Engine::Rx::ReadOnlyReactiveProperty<bool> isDark,
               Engine::Rx::ReadOnlyReactiveProperty<Home::UiEvent> currentSelected,
               const std::vector<Home::UiEvent>& validUiEvents);
    Engine::Rx::Observable<Engine::Rx::Unit> PostCreateButtonObservable() const;
    Engine::Rx::Observable<Home::UiEvent> UiEventObservable() const { return uiEventSubject; }

    // The first badge mark listing the kind; nothing when none lists it.
    void SetNotifyBadge(pb::NotifyBadge::BadgeType badgeType, bool active);
    // Whether the first badge mark listing the kind is shown.
    bool IsNotifyBadgeShown(pb::NotifyBadge::BadgeType badgeType) const;
    // Loads the picture at url (http or https only); the default picture when nothing loads.
    void SetProfileThumb(const std::string& url);
    void SetProfileThumb(std::shared_ptr<Engine::Texture2D> tex);

    ActivityPop* GetActivityPop() const { return activityPop.Get(); }
    Engine::RectTransform* PostCreateButtonRect() const { return postCreateButtonRect.Get(); }
    Engine::RectTransform* NotificationTutorialPopPos() const { return notificationTutorialPopPos.Get(); }
    Engine::RectTransform* ProfileTutorialPopPos() const { return profileTutorialPopPos.Get(); }

protected:
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    Engine::Disposable colorDisposable;
    Engine::CompositeDisposable thumbDisposables;
    Engine::Rx::Subject<Home::UiEvent> uiEventSubject;
};

}  // namespace Tamsine::UI
