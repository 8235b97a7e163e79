/*
 * Builds the new-post menu in code and reports which way of starting a post was tapped.
 * RegisterTemplate stores a builder under the layer's resource path; the builder creates the
 * objects and fills the view's references, which the methods test for null before use. OnOpen then
 * subscribes to the buttons: type taps leave through typeSubject, while the close button closes
 * the menu. OnDestroy ends those subscriptions and completes the stream.
 */
#include "app/ui/home/NewPostView.h"

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

using namespace TemplatePlacement;

constexpr Engine::Color PanelColorOfNewPost{1, 1, 1, 1};
constexpr Engine::Color DimColorOfNewPost{0, 0, 0, 0.5f};
constexpr Engine::Color ButtonColorOfNewPost{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color TextColorOfNewPost{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color CampaignColorOfNewPost{0.92f, 0.36f, 0.52f, 1};
constexpr Engine::Color CloseColorOfNewPost{0.9f, 0.9f, 0.92f, 1};

// A type without a case gets an empty label, so a type added to ButtonTypes needs a case here as
// well as in TypeButton.
const char* LabelOfNewPostType(NewPostType type) {
    switch (type) {
        case NewPostType::Avatar: return "コーデを作る";
        case NewPostType::Choice: return "おまかせコーデ";
        case NewPostType::History: return "過去のコーデから";
        case NewPostType::Multi: return "スライドコーデ";
        case NewPostType::Draft: return "下書き";
        default: return "";
    }
}

void PanelOfNewPost(Engine::GameObject* go, Engine::Color color, bool blocksTouches) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    // The dim layer, the panel and the buttons pass true and catch touches; the campaign mark
    // passes false, so it does not take them from what lies beneath.
    image->SetRaycastTarget(blocksTouches);
}

ExButton* ButtonOfNewPost(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                          const char* label, Engine::Color panel = ButtonColorOfNewPost,
                          Engine::Color text = Engine::Color::white()) {
    Engine::GameObject* go = Centered(name, parent, size, offset);
    PanelOfNewPost(go, panel, true);
    auto* button = go->AddComponent<ExButton>();
    // The child's name matters: BuildNewPostView finds the draft button's text again by looking up
    // "label".
    CenteredLabel("label", go->transform(), size, {}, 32, text, label);
    return button;
}

NewPostView* BuildNewPostView(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("NewPostView", parent);
    Brivel::RectTransformExtension::Stretch(RectOf(root));
    PanelOfNewPost(root, DimColorOfNewPost, true);
    auto* view = root->AddComponent<NewPostView>();
    view->inTransitionType = TransitionType::Fade;
    view->outTransitionType = TransitionType::Fade;
    Engine::GameObject* panel = Centered("panel", root->transform(), {640, 880}, {0, -150});
    PanelOfNewPost(panel, PanelColorOfNewPost, true);
    CenteredLabel("label", panel->transform(), {360, 64}, {-100, 320}, 36, TextColorOfNewPost, "新しいコーデ");
    std::array<ExButton*, NewPostView::ButtonTypes.size()> buttons{};
    for (std::size_t i = 0; i < NewPostView::ButtonTypes.size(); ++i) {
        const NewPostType type = NewPostView::ButtonTypes[i];
        const std::string name = Engine::Enums::ToString(type);
        // The five buttons land at y = 210, 100, -10, -120 and -230. Each is 90 high, so a step of
        // 110 leaves 20 between them, and the last one ends at -275, above the close button's top
        // edge at -325.
        const float y = 210 - static_cast<float>(i) * 110;
        buttons[i] = ButtonOfNewPost(name.c_str(), panel->transform(), {520, 90}, {0, y}, LabelOfNewPostType(type));
    }
    // These indices repeat the order of ButtonTypes. Reordering that array without changing them
    // would put a button into the wrong field, and TypeButton would then report it under the wrong
    // type.
    view->avatarBtn = Engine::ObjectRef<ExButton>(buttons[0]);
    view->choiceBtn = Engine::ObjectRef<ExButton>(buttons[1]);
    view->historyBtn = Engine::ObjectRef<ExButton>(buttons[2]);
    view->multiBtn = Engine::ObjectRef<ExButton>(buttons[3]);
    view->draftBtn = Engine::ObjectRef<ExButton>(buttons[4]);
    // The label the count goes into; the button waits hidden until the opener activates it.
    view->draftBtnText = Engine::ObjectRef<ExTmpText>(
        buttons[4]->gameObject()->transform()->Find("label")->gameObject()->GetComponent<ExTmpText>());
    buttons[4]->gameObject()->SetActive(false);
    Engine::GameObject* campaign = Centered("campaign", panel->transform(), {180, 56}, {200, 320});
    PanelOfNewPost(campaign, CampaignColorOfNewPost, false);
    CenteredLabel("label", campaign->transform(), {180, 56}, {}, 30, Engine::Color::white(), "開催中");
    campaign->SetActive(false);
    view->campaignObject = Engine::ObjectRef<Engine::GameObject>(campaign);
    view->closeBtn =
        Engine::ObjectRef<ExButton>(ButtonOfNewPost("close", panel->transform(), {300, 90}, {0, -370}, "閉じる",
                                                       CloseColorOfNewPost, TextColorOfNewPost));
    return view;
}

}  // namespace

NewPostView::NewPostView() = default;
NewPostView::~NewPostView() = default;

void NewPostView::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::NewPostView);
    if (!Engine::Templates::IsRegistered(path))
        Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
            return BuildNewPostView(parent)->gameObject();
        });
}

void NewPostView::SetupMultiMode() {
    // Nothing in this class shows the button again. The others keep their fixed places, so in the
    // built-in template a gap stays between History and Draft.
    if (ExButton* button = multiBtn.Get()) button->gameObject()->SetActive(false);
}

void NewPostView::ActivateDraftButton(std::int32_t draftCount) {
    if (ExButton* button = draftBtn.Get()) button->gameObject()->SetActive(true);
    // The count replaces the plain label given by the builder: 3 reads "下書き(3)". A missing button
    // or text is skipped on its own, without holding up the other.
    if (ExTmpText* text = draftBtnText.Get()) text->SetText(Engine::Format(DraftFormat, draftCount));
}

void NewPostView::SetCampaignObjectActive(bool active) {
    if (Engine::GameObject* mark = campaignObject.Get()) mark->SetActive(active);
}

// Null covers two cases: a type that has no button in this menu, and a button whose reference is
// empty.
ExButton* NewPostView::TypeButton(NewPostType type) const {
    switch (type) {
        case NewPostType::Avatar: return avatarBtn.Get();
        case NewPostType::Choice: return choiceBtn.Get();
        case NewPostType::History: return historyBtn.Get();
        case NewPostType::Multi: return multiBtn.Get();
        case NewPostType::Draft: return draftBtn.Get();
        default: return nullptr;
    }
}

Engine::Task<void> NewPostView::OnOpen() {
    for (const NewPostType type : ButtonTypes) {
        ExButton* button = TypeButton(type);
        // The draft button is subscribed even while hidden, so ActivateDraftButton has no wiring
        // to do when it shows the button later.
        if (!button) continue;
        // Each callback has its own copy of type but holds a bare this, so it relies on OnDestroy
        // disposing the subscription before the view goes away.
        disposables.Add(OnClickAsObservable(button).Subscribe([this, type](const Engine::Rx::Unit&) {
            // Taps that arrive once the menu counts as closed are dropped.
            if (!Closed()) typeSubject.OnNext(type);
        }));
    }
    if (ExButton* button = closeBtn.Get())
        disposables.Add(OnClickAsObservable(button).Subscribe([this](const Engine::Rx::Unit&) {
            // The check keeps a further tap from calling Close again on a closed menu.
            if (!Closed()) Close(false);
        }));
    return AbstractSubLayer::OnOpen();
}

void NewPostView::OnDestroy() {
    // The taps are cut off first, so none can reach typeSubject after it has completed.
    disposables.Dispose();
    typeSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
