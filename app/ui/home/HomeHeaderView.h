#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/home/UiEvent.h"
#include "app/home/VisitType.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace Engine

namespace Tamsine::UI {

class HomeContentButton;
class LabelTabSelector;

// The home scene's top bar ("UI/Home/HomeHeader", HomeHeader 71 on the Back layer): the feed-kind
// tabs, the content buttons, each standing for one navigation event, and the hashtag-campaign
// mark. It only shows what its presenter gives it and reports taps.
class HomeHeaderView : public AbstractSubLayer {
public:
    // The feed tabs and their labels, in the order of their values.
    static const std::vector<std::pair<Home::VisitType, std::string>>& MeetUpTypeText();

    // Set by the template.
    Engine::ObjectRef<Engine::Image> bgImage;
    PaletteColorProperty darkColor;
    PaletteColorProperty lightColorColor;
    std::vector<Engine::ObjectRef<HomeContentButton>> contentButtons;
    Engine::ObjectRef<LabelTabSelector> meetupTypeSelector;
    Engine::ObjectRef<Engine::GameObject> tagCampaignObject;
    Engine::ObjectRef<Engine::RectTransform> subMenuTutorialPos;

    HomeHeaderView();
    ~HomeHeaderView() override;

    // Registers the built-in template at its path unless one is registered there. Its content
    // buttons stand for MeetUp, OpenAchievementHistory and OpenMenu, left to right.
    static void RegisterTemplate();

    // The taps of every content button.
    Engine::Rx::Observable<Home::UiEvent> UiEventObservable() const;
    // The selected feed kind; Recommend each time the header is made.
    Engine::Rx::ReadOnlyReactiveProperty<Home::VisitType> MeetUpType() const { return meetUpType; }
    Engine::RectTransform* SubMenuTutorialPos() const { return subMenuTutorialPos.Get(); }

    // The background takes the dark colour while the flag is true, the light one otherwise;
    // replaces an earlier flag.
    void SetupColor(Engine::Rx::ReadOnlyReactiveProperty<bool> isDark);
    void ShowTagCampaign(bool show);
    bool IsTagCampaignShown() const;

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    Engine::Disposable colorDisposable;
    Engine::Rx::ReactiveProperty<Home::VisitType> meetUpType{Home::VisitType::Recommend};
};

}  // namespace Tamsine::UI
