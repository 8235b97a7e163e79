/*
 * Builds the side menu's object tree in code and fills the public references that PostSideMenuItem
 * works with. Small helpers make fixed-size rows, labels, buttons, toggles and counts, and
 * BuildTemplate stacks them in a vertical layout, so the order of the calls is the order on
 * screen. The root stays inactive until the last reference is set, because activating it runs the
 * wiring in Awake. RegisterTemplate makes the builder available under the template path.
 */
#include <string>

#include "app/post/cell/PostSideMenuItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {
namespace {

constexpr float MenuWidth = 110;
constexpr float MenuButtonSize = 72;
const Engine::Color InkOfMenu{0.15f, 0.15f, 0.18f, 1};
const Engine::Color PlateOfMenu{1, 1, 1, 0.92f};
const Engine::Color LimitPlateOfMenu{0.75f, 0.75f, 0.78f, 0.92f};
const Engine::Color OnPlateOfMenu{1, 0.35f, 0.5f, 1};

// Only for objects whose transform is a RectTransform, such as those from CreateUI; the cast is
// unchecked.
Engine::RectTransform* RectOfMenu(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

Engine::GameObject* RowOfMenu(const char* name, Engine::Transform* parent, float height) {
    auto* go = Engine::GameObject::CreateUI(name, parent);
    // The column does not control child sizes, so this is the row's final size.
    RectOfMenu(go)->SetSizeDelta({MenuWidth, height});
    return go;
}

ExTmpText* LabelOfMenu(Engine::GameObject* go, int size, const std::string& text) {
    auto* label = go->AddComponent<ExTmpText>();
    label->SetFontSize(size);
    label->SetColor(InkOfMenu);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    // Lets a press on the text reach the graphic beneath it.
    label->SetRaycastTarget(false);
    label->SetText(text);
    return label;
}

Engine::GameObject* StretchedInMenu(const char* name, Engine::Transform* parent) {
    auto* go = Engine::GameObject::CreateUI(name, parent);
    Brivel::RectTransformExtension::Stretch(RectOfMenu(go));
    return go;
}

ExButton* ButtonOfMenu(const char* name, Engine::Transform* parent, Engine::Color plate, const std::string& label) {
    auto* go = RowOfMenu(name, parent, MenuButtonSize);
    auto* image = go->AddComponent<ExImage>();
    image->SetColor(plate);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(image);
    LabelOfMenu(StretchedInMenu("Text", go->transform()), 22, label);
    return button;
}

// A toggle that only shows the post's state, with a button over it that asks for the change.
ExToggle* ToggleOfMenu(const char* name, Engine::Transform* parent, const std::string& label, Engine::ObjectRef<ExButton>& press,
                       Engine::Transform** icon) {
    auto* go = RowOfMenu(name, parent, MenuButtonSize);
    // Everything visible hangs under this root. Scaling it for the like animation leaves the row's
    // size and the press area unchanged.
    auto* iconRoot = StretchedInMenu("Icon", go->transform());
    auto* off = iconRoot->AddComponent<ExImage>();
    off->SetColor(PlateOfMenu);
    off->SetRaycastTarget(false);
    auto* on = StretchedInMenu("On", iconRoot->transform())->AddComponent<ExImage>();
    on->SetColor(OnPlateOfMenu);
    on->SetRaycastTarget(false);
    LabelOfMenu(StretchedInMenu("Text", iconRoot->transform()), 22, label);
    auto* toggle = go->AddComponent<ExToggle>();
    toggle->useAnimation = false;
    toggle->SetTargetGraphic(off);
    toggle->changeGraphics.emplace_back(on);
    // Added after the icon, so it lies on top and takes the press; the toggle never flips by
    // itself and waits for the model.
    auto* hit = StretchedInMenu("Button", go->transform());
    auto* hitImage = hit->AddComponent<ExImage>();
    // Invisible, yet still a raycast target, which the button needs to receive presses.
    hitImage->SetColor(Engine::Color(0, 0, 0, 0));
    auto* button = hit->AddComponent<ExButton>();
    button->SetTargetGraphic(hitImage);
    button->useDisablePanel = false;
    press = button;
    if (icon) *icon = iconRoot->transform();
    return toggle;
}

ExTmpText* CountOfMenu(const char* name, Engine::Transform* parent, ExButton** button) {
    auto* go = RowOfMenu(name, parent, 40);
    // A null button pointer makes a plain count that takes no presses, since its label ignores
    // raycasts.
    if (button) {
        auto* image = go->AddComponent<ExImage>();
        image->SetColor(Engine::Color(0, 0, 0, 0));
        *button = go->AddComponent<ExButton>();
        (*button)->SetTargetGraphic(image);
        (*button)->useDisablePanel = false;
    }
    // Stands until the first count arrives from Setup's subscription.
    auto* text = LabelOfMenu(StretchedInMenu("Count", go->transform()), 24, "0");
    text->SetColor(Engine::Color(0.15f, 0.15f, 0.18f, 1));
    return text;
}

}  // namespace

Engine::GameObject* PostSideMenuItem::BuildTemplate(Engine::Transform* parent) {
    auto* root = Engine::GameObject::CreateUI("PostSideMenuItem", parent);
    // The menu wires its buttons when it wakes, once they are all in place.
    root->SetActive(false);
    auto* rect = RectOfMenu(root);
    // Anchors and pivot share the parent's top left corner, so the menu is positioned from there
    // and extends downwards.
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    // Tall enough with every row showing: eight of 72, two of 40 and one of 4 make 660, and ten
    // gaps of 6 bring it to 720.
    rect->SetSizeDelta({MenuWidth, 760});
    auto* column = root->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetSpacing(6);
    column->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    // With control and expansion off, the rows keep the sizes they were given; otherwise the
    // layout could stretch the 4-unit separator.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    auto* menu = root->AddComponent<PostSideMenuItem>();
    Engine::Transform* t = root->transform();

    // The helper writes a plain pointer, so a local takes it before it goes into the object
    // reference.
    Engine::Transform* likeIcon = nullptr;
    menu->likeToggle = ToggleOfMenu("Like", t, "いいね", menu->likeButton, &likeIcon);
    menu->likeIconRootTrans = likeIcon;
    ExButton* likeCount = nullptr;
    menu->likeCountText = CountOfMenu("LikeCount", t, &likeCount);
    menu->likeCountButton = likeCount;
    menu->commentButton = ButtonOfMenu("Comment", t, PlateOfMenu, "コメント");
    // No button is asked for here, unlike the like count, whose press opens the list of likes.
    menu->commentCountText = CountOfMenu("CommentCount", t, nullptr);
    menu->favoriteToggle = ToggleOfMenu("Favorite", t, "お気に入り", menu->favoriteChangeButton, nullptr);
    auto* line = RowOfMenu("Border", t, 4);
    line->AddComponent<ExImage>()->SetColor(Engine::Color(0.15f, 0.15f, 0.18f, 0.6f));
    menu->border = line;
    // Normal and limit variants are separate rows. SetSideMenuOption picks at most one of each
    // pair, so they appear to share a place.
    menu->mixButton = ButtonOfMenu("Mix", t, PlateOfMenu, "mix");
    menu->mixLimitButton = ButtonOfMenu("MixLimit", t, LimitPlateOfMenu, "mix");
    menu->mashupButton = ButtonOfMenu("Mashup", t, PlateOfMenu, "switch");
    menu->mashupLimitButton = ButtonOfMenu("MashupLimit", t, LimitPlateOfMenu, "switch");
    menu->optionButton = ButtonOfMenu("Option", t, PlateOfMenu, "その他");
    // Awake reads each button reference once to subscribe, so a button assigned after this point
    // would never send its event.
    root->SetActive(true);
    return root;
}

void PostSideMenuItem::RegisterTemplate() {
    // The check lets callers register repeatedly without adding the path twice.
    if (!Engine::Templates::IsRegistered(TemplatePath)) Engine::Templates::Register(TemplatePath, &BuildTemplate);
}

}  // namespace Tamsine::UI
