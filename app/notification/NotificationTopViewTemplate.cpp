// The notification screen's template on the 750 x 1334 reference screen: the common header, the
// row of three label tabs with the news and schedule badges over it, and under them the activity,
// news and schedule contents built from their own templates, stacked in one area.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/notification/ActivityListContent.h"
#include "app/notification/ActivityListTemplates.h"
#include "app/notification/NewsListContent.h"
#include "app/notification/NewsListTemplates.h"
#include "app/notification/NotificationTopView.h"
#include "app/notification/ScheduleContent.h"
#include "app/notification/ScheduleTemplates.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"

namespace Tamsine::UI::Notification {

namespace {

// Lengths are in units of the reference screen, measured from its top: header from 0 to 100, tab
// row from 100 to 180, contents from 180 down. The positions below are computed from these, so
// changing a height moves what lies under it.
constexpr float ScreenWidthOfNoticeTop = 750;
constexpr float ScreenHeightOfNoticeTop = 1334;
constexpr float HeaderHeightOfNoticeTop = 100;
constexpr float TabRowHeightOfNoticeTop = 80;
// A third of the width, 250, to match the three labels in TabLabelDict. With another number of
// tabs this divisor has to change too, or the badges sit over the wrong labels.
constexpr float TabWidthOfNoticeTop = ScreenWidthOfNoticeTop / 3;
constexpr float BadgeSizeOfNoticeTop = 18;

constexpr Engine::Color BackdropOfNoticeTop{1, 1, 1, 1};
constexpr Engine::Color BarOfNoticeTop{1, 1, 1, 1};
constexpr Engine::Color LineOfNoticeTop{0.9f, 0.89f, 0.92f, 1};
constexpr Engine::Color AccentOfNoticeTop{1, 0.36f, 0.54f, 1};
constexpr Engine::Color BadgeColorOfNoticeTop{0.88f, 0.19f, 0.24f, 1};

using TemplatePlacement::Panel;
using TemplatePlacement::PlaceTopLeft;
using TemplatePlacement::RectOf;
using TemplatePlacement::Stretched;

// A dot at the top right of the tab's label; hidden until the presenter shows it.
Engine::GameObject* BadgeOfNoticeTop(const char* name, Engine::Transform* parent, int tabIndex, float labelHalfWidth) {
    // Centre of the tab counted from 0, then half the label's width and a gap of 6. News (index 1,
    // half width 52) gives 250 * 1.5 = 375, so the dot starts at 433. Schedule (index 2, half
    // width 78) gives 625, so the dot spans 709 to 727, still inside 750. A longer label needs a
    // larger labelHalfWidth, or the dot covers its text.
    const float centre = TabWidthOfNoticeTop * (static_cast<float>(tabIndex) + 0.5f);
    Engine::GameObject* badge =
        PlaceTopLeft(name, parent, centre + labelHalfWidth + 6, 18, BadgeSizeOfNoticeTop, BadgeSizeOfNoticeTop);
    Panel(badge, BadgeColorOfNoticeTop, false);
    badge->SetActive(false);
    return badge;
}

void BuildTabRowOfNoticeTop(NotificationTopView& view, Engine::Transform* parent) {
    Engine::GameObject* row =
        PlaceTopLeft("tabSelector", parent, 0, HeaderHeightOfNoticeTop, ScreenWidthOfNoticeTop, TabRowHeightOfNoticeTop);
    Panel(row, BarOfNoticeTop, false);
    const auto built = PartsTemplates::AddStretchedLabelTabs(row, 200);
    Panel(built.selectorBar, AccentOfNoticeTop, false);
    view.tabSelector = Engine::ObjectRef<LabelTabSelector>(built.tabs);

    // The line takes the row's last 2 units, 178 to 180, so it ends where the contents area
    // begins.
    Engine::GameObject* line = PlaceTopLeft("line", parent, 0, HeaderHeightOfNoticeTop + TabRowHeightOfNoticeTop - 2,
                                            ScreenWidthOfNoticeTop, 2);
    Panel(line, LineOfNoticeTop, false);

    // Over the row rather than in it: the tabs are made when the screen opens and would cover them.
    Engine::GameObject* badges =
        PlaceTopLeft("tabBadges", parent, 0, HeaderHeightOfNoticeTop, ScreenWidthOfNoticeTop, TabRowHeightOfNoticeTop);
    // The indexes 1 and 2 equal TabType::News and TabType::Schedule, which is also the key order
    // of the tabs. Reordering the tabs means changing them here as well.
    view.newsTabBadge = Engine::ObjectRef<Engine::GameObject>(BadgeOfNoticeTop("newsTabBadge", badges->transform(), 1, 52));
    view.scheduleTabBadge =
        Engine::ObjectRef<Engine::GameObject>(BadgeOfNoticeTop("scheduleTabBadge", badges->transform(), 2, 78));
}

void BuildContentsOfNoticeTop(NotificationTopView& view, Engine::Transform* parent) {
    // 180, which leaves 1334 - 180 = 1154 for the one area the three contents share.
    // SetContentActive later picks which of them shows.
    const float top = HeaderHeightOfNoticeTop + TabRowHeightOfNoticeTop;
    Engine::GameObject* area =
        PlaceTopLeft("contents", parent, 0, top, ScreenWidthOfNoticeTop, ScreenHeightOfNoticeTop - top);
    Engine::Transform* at = area->transform();
    view.activityList = Engine::ObjectRef<ActivityListContent>(ActivityListTemplates::LoadContent().Instantiate(at));
    view.newsList = Engine::ObjectRef<NewsListContent>(NewsListTemplates::LoadContent().Instantiate(at));
    view.schedule = Engine::ObjectRef<ScheduleContent>(ScheduleTemplates::LoadContent().Instantiate(at));
    // Where the activity list's first row sits, under its filter bar.
    Engine::GameObject* pop =
        PlaceTopLeft("activityTutorialPopRect", at, 75, ActivityListTemplates::FilterBarHeight + 20, 600, 120);
    // Starting at 75 with a width of 600 leaves 75 on the right as well, so the rect is centred.
    // It gets no panel, since it serves only as a position.
    view.activityTutorialPopRect = Engine::ObjectRef<Engine::RectTransform>(RectOf(pop));
}

NotificationTopView* BuildNoticeTop(Engine::Transform* parent) {
    Engine::GameObject* root = Stretched("NotificationTopView", parent);
    Panel(root, BackdropOfNoticeTop, true);
    auto* view = root->AddComponent<NotificationTopView>();
    Engine::Transform* at = root->transform();

    // The header is added after the contents and the tab row. PartsTemplates has to be registered
    // before the CommonHeader path is loaded, so that call stays ahead of the Load.
    BuildContentsOfNoticeTop(*view, at);
    BuildTabRowOfNoticeTop(*view, at);
    PartsTemplates::Register();
    view->header = Engine::ObjectRef<CommonHeader>(
        Engine::Template<CommonHeader>::Load(PartsTemplates::PathOf("CommonHeader")).Instantiate(at));
    return view;
}

}  // namespace

void NotificationTopView::RegisterTemplate() {
    ActivityListTemplates::Register();
    NewsListTemplates::Register();
    ScheduleTemplates::Register();
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::NotificationTopView);
    // The contents' templates are registered ahead of this check because the builder below
    // instantiates them. The builder is only stored here; the objects are made when the template
    // is instantiated.
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildNoticeTop(parent)->gameObject();
    });
}

}  // namespace Tamsine::UI::Notification
