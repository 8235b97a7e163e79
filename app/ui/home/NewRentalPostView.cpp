/*
 * Builds and runs the rental form of the new-post menu: one button, a remaining-time text and a
 * campaign mark. RegisterTemplate stores the builder, which fills the view's references; OnOpen
 * connects the button to typeSubject, and OnDestroy cuts that connection and completes the stream.
 * The time text starts empty in the built-in template and is written only by SetExpireText, which
 * the opener has to call, and call again whenever the text should move on.
 */
#include "app/ui/home/NewRentalPostView.h"

#include <algorithm>
#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Color.h"
#include "engine/core/DateTime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

using namespace TemplatePlacement;

constexpr Engine::Color DimColorOfRentalPost{0, 0, 0, 0.5f};
constexpr Engine::Color PanelColorOfRentalPost{1, 1, 1, 1};
constexpr Engine::Color ButtonColorOfRentalPost{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color TextColorOfRentalPost{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color CampaignColorOfRentalPost{0.92f, 0.36f, 0.52f, 1};

NewRentalPostView* BuildNewRentalPostView(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("NewRentalPostView", parent);
    Brivel::RectTransformExtension::Stretch(RectOf(root));
    Panel(root, DimColorOfRentalPost, true);
    auto* view = root->AddComponent<NewRentalPostView>();
    view->inTransitionType = TransitionType::Fade;
    view->outTransitionType = TransitionType::Fade;
    Engine::GameObject* panel = Centered("panel", root->transform(), {640, 420}, {0, -150});
    Panel(panel, PanelColorOfRentalPost, true);
    CenteredLabel("title", panel->transform(), {400, 64}, {-80, 140}, 36, TextColorOfRentalPost, "レンタルでコーデ");
    CenteredLabel("expireLabel", panel->transform(), {200, 56}, {-110, 60}, 30, TextColorOfRentalPost, "残り時間");
    // Label and value share one row: the label spans x = -210 to -10 and the value 0 to 220. The
    // value's text object is kept in expireText because SetExpireText fills it later.
    view->expireText = Engine::ObjectRef<ExTmpText>(
        CenteredLabel("expireText", panel->transform(), {220, 56}, {110, 60}, 30, TextColorOfRentalPost, ""));
    Engine::GameObject* button = Centered("coordBtn", panel->transform(), {520, 90}, {0, -80});
    Panel(button, ButtonColorOfRentalPost, true);
    view->coordBtn = Engine::ObjectRef<ExButton>(button->AddComponent<ExButton>());
    CenteredLabel("label", button->transform(), {520, 90}, {}, 32, Engine::Color::white(), "コーデを作る");
    Engine::GameObject* campaign = Centered("campaign", panel->transform(), {180, 56}, {200, 140});
    Panel(campaign, CampaignColorOfRentalPost, false);
    CenteredLabel("label", campaign->transform(), {180, 56}, {}, 30, Engine::Color::white(), "開催中");
    // Stays hidden until SetCampaignObjectActive(true) is called.
    campaign->SetActive(false);
    view->campaignObject = Engine::ObjectRef<Engine::GameObject>(campaign);
    return view;
}

}  // namespace

NewRentalPostView::NewRentalPostView() = default;
NewRentalPostView::~NewRentalPostView() = default;

void NewRentalPostView::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::RentalPostView);
    // A template already registered at this path wins, so a different one has to be registered
    // before this call. The methods skip references such a template leaves empty.
    if (!Engine::Templates::IsRegistered(path))
        Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
            return BuildNewRentalPostView(parent)->gameObject();
        });
}

void NewRentalPostView::SetExpireText(std::int64_t expireTime) {
    // An end beyond the calendar's range reads as its last or first moment, not as now.
    static const std::int64_t latest = TimeUtility::UtcDateTimeToServerTime(Engine::DateTime::MaxValue);
    // Both bounds are worked out on the first call and kept for later ones.
    static const std::int64_t earliest = TimeUtility::UtcDateTimeToServerTime(Engine::DateTime::MinValue);
    // Clamping comes before the conversion, so the converter is given only values within the
    // calendar's range. The largest 64-bit value becomes latest and reads as far in the future; 0
    // is in range, converts to the start of 1970 and so reads as already passed.
    const Engine::DateTime end = TimeUtility::ServerTimeToUtcDateTime(std::clamp(expireTime, earliest, latest));
    if (ExTmpText* text = expireText.Get()) text->SetText(TimeExtension::ToRemainingTimeString(end));
}

void NewRentalPostView::SetCampaignObjectActive(bool active) {
    if (Engine::GameObject* mark = campaignObject.Get()) mark->SetActive(active);
}

Engine::Task<void> NewRentalPostView::OnOpen() {
    if (ExButton* button = coordBtn.Get())
        disposables.Add(OnClickAsObservable(button).Subscribe([this](const Engine::Rx::Unit&) {
            // The callback holds a bare this and depends on OnDestroy disposing the subscription.
            // A tap after closing emits nothing.
            if (!Closed()) typeSubject.OnNext(NewPostType::Avatar);
        }));
    return AbstractSubLayer::OnOpen();
}

void NewRentalPostView::OnDestroy() {
    // Disposed before the stream completes, so no tap can follow the completion.
    disposables.Dispose();
    typeSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
