/*
 * Builds the label strip's object tree in code and registers that builder under the template path.
 * BuildTemplate makes a clipped root of fixed size, a content row inside it that grows with its
 * buttons, and a scroller that moves the row. Along the way it fills the public references that
 * PostTagGroup reads at run time. The helpers above it make the repeated pieces: plates, texts and
 * icons.
 */
#include <string>

#include "app/post/cell/PostTagGroup.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/scroll/AutoScroller.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {
namespace {

// The visible window. The eight buttons with their gaps take 420 + 160 + 140 + 140 + 110 + 140 +
// 160 + 110 + 7 * 10 = 1450, about twice this width, which is why the row has to scroll.
constexpr float StripWidth = 710;
constexpr float StripHeight = 44;
const Engine::Color InkOfStrip{0.15f, 0.15f, 0.18f, 1};
const Engine::Color PlateOfStrip{1, 1, 1, 0.92f};

// The cast is unchecked, so pass objects made by CreateUI, as the callers here do.
Engine::RectTransform* RectOfStrip(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

Engine::GameObject* StretchedInStrip(const char* name, Engine::Transform* parent) {
    auto* go = Engine::GameObject::CreateUI(name, parent);
    Brivel::RectTransformExtension::Stretch(RectOfStrip(go));
    return go;
}

// The text takes no raycasts, so a press on it reaches the button plate behind it.
ExTmpText* LabelOfStrip(Engine::GameObject* go, const std::string& text) {
    auto* label = go->AddComponent<ExTmpText>();
    label->SetFontSize(24);
    label->SetColor(InkOfStrip);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    label->SetText(text);
    return label;
}

// The width given here is final, because the row's layout is told not to control child sizes. The
// image comes first since the button needs it as its target graphic.
ExButton* ButtonOfStrip(const char* name, Engine::Transform* row, float width, Engine::Color plate) {
    auto* go = Engine::GameObject::CreateUI(name, row);
    RectOfStrip(go)->SetSizeDelta({width, StripHeight});
    auto* image = go->AddComponent<ExImage>();
    image->SetColor(plate);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(image);
    return button;
}

// Pass label to get the text component back when the text changes later, as the two counts do;
// fixed texts leave it null.
ExButton* LabelButtonOfStrip(const char* name, Engine::Transform* row, float width, const std::string& text,
                             ExTmpText** label = nullptr) {
    ExButton* button = ButtonOfStrip(name, row, width, PlateOfStrip);
    ExTmpText* shown = LabelOfStrip(StretchedInStrip("Text", button->transform()), text);
    if (label) *label = shown;
    return button;
}

// Pinned to the left middle of its parent: it starts at 4 and is 72 wide, so it ends at 76. Both
// icons take this same spot, and PostTagGroup::Setup shows the one that fits the post type.
Engine::GameObject* IconOfStrip(const char* name, Engine::Transform* parent, Engine::Color color, const std::string& text) {
    auto* go = Engine::GameObject::CreateUI(name, parent);
    auto* rect = RectOfStrip(go);
    rect->SetAnchorMin({0, 0.5f});
    rect->SetAnchorMax({0, 0.5f});
    rect->SetPivot({0, 0.5f});
    rect->SetSizeDelta({72, 36});
    rect->SetAnchoredPosition({4, 0});
    go->AddComponent<ExImage>()->SetColor(color);
    // Replaces the dark ink LabelOfStrip has just set with white, to stand out on the coloured
    // plate.
    LabelOfStrip(StretchedInStrip("Text", go->transform()), text)->SetColor(Engine::Color(1, 1, 1, 1));
    return go;
}

}  // namespace

Engine::GameObject* PostTagGroup::BuildTemplate(Engine::Transform* parent) {
    auto* root = Engine::GameObject::CreateUI("PostTagGroup", parent);
    // The strip wires its labels when it wakes, once they are all in place.
    root->SetActive(false);
    auto* rect = RectOfStrip(root);
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({StripWidth, StripHeight});
    // Clips the row to the strip, so labels scrolled past either edge are cut off.
    root->AddComponent<Engine::RectMask2D>();
    auto* strip = root->AddComponent<PostTagGroup>();

    auto* content = Engine::GameObject::CreateUI("Content", root->transform());
    auto* contentRect = RectOfStrip(content);
    contentRect->SetAnchorMin({0, 0.5f});
    contentRect->SetAnchorMax({0, 0.5f});
    contentRect->SetPivot({0, 0.5f});
    // The width starts at 0 and is left to the ContentSizeFitter below; anchor and pivot on the
    // left edge make the row grow to the right.
    contentRect->SetSizeDelta({0, StripHeight});
    auto* row = content->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(10);
    // The layout places the buttons side by side but neither resizes nor spreads them, so each
    // keeps the width it was built with.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    // Gives the row the summed width of its buttons and gaps: a 160 and a 140 button with one gap
    // of 10 make 310.
    content->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    Engine::Transform* r = content->transform();

    strip->parentPostUserProfileButton = ButtonOfStrip("ParentPostUser", r, 420, PlateOfStrip);
    Engine::Transform* origin = strip->parentPostUserProfileButton->transform();
    strip->parentPostUserMixIcon = IconOfStrip("MixIcon", origin, Engine::Color(0.45f, 0.75f, 0.95f, 1), "MIX");
    strip->parentPostUserMashupIcon = IconOfStrip("MashupIcon", origin, Engine::Color(0.7f, 0.55f, 0.95f, 1), "MASHUP");
    auto* name = Engine::GameObject::CreateUI("Name", origin);
    auto* nameRect = RectOfStrip(name);
    Brivel::RectTransformExtension::Stretch(nameRect);
    // Leaves room for the icon, which ends at 76, plus a gap of 8. Of the button's 420, 336 remain
    // for the name.
    nameRect->SetOffsetMin({84, 0});
    auto* nameText = name->AddComponent<Brivel::UI::NativeText>();
    nameText->SetIsRealTime(false);
    // The label contains a user's name, so markup characters in it must appear as typed.
    nameText->SetSupportRichText(false);
    nameText->SetFontSize(22);
    nameText->SetColor(InkOfStrip);
    nameText->SetAlignment(Engine::TextAnchor::MiddleLeft);
    // A long name stays on one line instead of wrapping out of the 44 high strip.
    nameText->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    strip->parentPostUserName = nameText;

    // The count texts start empty and are filled by UpdateMashupCount and UpdateMixCount.
    ExTmpText* mashupText = nullptr;
    strip->openMashUpListButton = LabelButtonOfStrip("MashUpList", r, 160, "", &mashupText);
    strip->mashUpListButtonText = mashupText;
    ExTmpText* mixText = nullptr;
    strip->openMixListButton = LabelButtonOfStrip("MixList", r, 140, "", &mixText);
    strip->mixListButtonText = mixText;
    strip->openTrendButton = LabelButtonOfStrip("Trend", r, 140, "トレンド");
    strip->openNewArrivalButton = LabelButtonOfStrip("NewArrival", r, 110, "新着");
    strip->openRelationButton = LabelButtonOfStrip("Relation", r, 140, "おすすめ");
    strip->openFollowButton = LabelButtonOfStrip("Follow", r, 160, "フォロー中");
    strip->openFanListButton = LabelButtonOfStrip("FanList", r, 110, "ファン");

    auto* scroller = root->AddComponent<AutoScroller>();
    scroller->contentRect = contentRect;
    scroller->isLoop = true;
    strip->autoScroller = scroller;
    // Keep this after the last assignment: Awake subscribes to the buttons through the references
    // set above.
    root->SetActive(true);
    return root;
}

// The check makes repeated calls harmless; the first registration stays.
void PostTagGroup::RegisterTemplate() {
    if (!Engine::Templates::IsRegistered(TemplatePath)) Engine::Templates::Register(TemplatePath, &BuildTemplate);
}

}  // namespace Tamsine::UI
