/*
 * Builds the avatar screens and their cells in code as plain object trees, and registers a builder
 * for each template path. Small helpers make boxes, panels, labels and buttons; the Build
 * functions assemble them and store the parts in the public fields that the views and cells work
 * with. Register passes the builders to RegisterAvatarScreen, which wraps them so that a path
 * yields the root GameObject. The cells have paths of their own because the list views create them
 * through itemSource, besides holding one ready-made sample in itemTemplate.
 */
#include "app/ui/avatar/AvatarScreenTemplates.h"

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/avatar/AvatarProfileEditView.h"
#include "app/ui/avatar/AvatarProfileListItem.h"
#include "app/ui/avatar/AvatarProfileListView.h"
#include "app/ui/avatar/AvatarProfileNameEditView.h"
#include "app/ui/avatar/AvatarSelectListItem.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/widget/AvatarThumb.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/input/NativeEditText.h"
#include "framework/ui/LayoutGroupList.h"
#include "framework/ui/LayoutGroupScrollRect.h"

namespace Tamsine::UI::Avatar {

namespace {

using Brivel::RectTransformExtension;

constexpr Engine::Color PanelColorOfAvatarScreens{1, 1, 1, 1};
// Black at half alpha, so what lies behind a screen shows through at half brightness.
constexpr Engine::Color DimColorOfAvatarScreens{0, 0, 0, 0.5f};
constexpr Engine::Color ButtonColorOfAvatarScreens{0.52f, 0.38f, 0.72f, 1};
constexpr Engine::Color CellColorOfAvatarScreens{0.96f, 0.95f, 0.97f, 1};
constexpr Engine::Color TextColorOfAvatarScreens{0.2f, 0.2f, 0.25f, 1};
constexpr Engine::Color BadgeColorOfAvatarScreens{0.92f, 0.36f, 0.52f, 1};

// The cast is unchecked, so pass only objects that have a RectTransform, such as those made by
// CreateUI.
Engine::RectTransform* RectOfAvatarScreens(Engine::GameObject* go) {
    return static_cast<Engine::RectTransform*>(go->transform());
}

// A child of `size` anchored at the parent's centre, `offset` from it.
Engine::GameObject* BoxOfAvatarScreens(const char* name, Engine::Transform* parent, Engine::Vector2 size,
                                       Engine::Vector2 offset = {}) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    // With both anchors on one point the size delta is the size itself; on a stretched rectangle
    // it would be the difference from the parent's size.
    RectOfAvatarScreens(go)->SetSizeDelta(size);
    // Y grows upwards from the centre. In the 620-unit select panel, whose edges lie at 310 and
    // -310, the title at 270 is near the top and the back button at -265 near the bottom.
    RectOfAvatarScreens(go)->SetAnchoredPosition(offset);
    return go;
}

// Pass false for `blocksTouches` on decoration inside a button or toggle, so that the touch lands
// on the control's own panel. The returned image can serve as a toggle's graphic.
Engine::Image* PanelOfAvatarScreens(Engine::GameObject* go, Engine::Color color, bool blocksTouches) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(blocksTouches);
    return image;
}

ExTmpText* LabelOfAvatarScreens(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                                int fontSize, Engine::Color color = TextColorOfAvatarScreens) {
    Engine::GameObject* go = BoxOfAvatarScreens(name, parent, size, offset);
    auto* text = go->AddComponent<ExTmpText>();
    text->SetFontSize(fontSize);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor(color);
    // Labels never take touches themselves; the hit test finds the panel behind them.
    text->SetRaycastTarget(false);
    // What these labels show comes from users and the server.
    text->SetSupportRichText(false);
    return text;
}

ExButton* ButtonOfAvatarScreens(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                                const char* label, Engine::Color color = ButtonColorOfAvatarScreens) {
    Engine::GameObject* go = BoxOfAvatarScreens(name, parent, size, offset);
    // This panel is the button's touch area as well as its background, so it has to accept
    // raycasts.
    PanelOfAvatarScreens(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    // A null or empty label leaves the button without a text child.
    if (label && *label) {
        ExTmpText* text = LabelOfAvatarScreens("label", go->transform(), size, {}, 26, Engine::Color::white());
        text->SetText(label);
    }
    return button;
}

Engine::GameObject* ScreenRootOfAvatarScreens(const char* name, Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI(name, parent);
    RectTransformExtension::Stretch(RectOfAvatarScreens(root));
    // The dimmed panel fills the parent and takes touches, so they do not fall through to whatever
    // is behind the screen.
    PanelOfAvatarScreens(root, DimColorOfAvatarScreens, true);
    return root;
}

// The profile list view is the one screen here that does not call this, and it keeps the
// transitions its base class starts with.
void FadesOfAvatarScreens(AbstractSubLayer* screen) {
    screen->inTransitionType = TransitionType::Fade;
    screen->outTransitionType = TransitionType::Fade;
}

// The cell's rectangle is anchored and pivoted at its top-left corner, as the list places cells.
void TopLeftOfAvatarScreens(Engine::RectTransform* rect) {
    // Coordinates run from (0, 0) at the bottom left to (1, 1) at the top right, so (0, 1) is the
    // top-left corner. Both anchors stay on the same point, which keeps the size set by the box
    // helper valid. A cell at x 230 then has its left edge 230 units from the content's left edge.
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
}

AvatarSelectListItem* BuildSelectItem(Engine::Transform* parent) {
    Engine::GameObject* go = BoxOfAvatarScreens(
        "AvatarSelectListItem", parent, {AvatarScreenTemplates::SelectItemWidth, AvatarScreenTemplates::SelectItemHeight});
    // Only the cell's own anchors and pivot change; its children are still placed from the cell's
    // centre.
    TopLeftOfAvatarScreens(RectOfAvatarScreens(go));
    PanelOfAvatarScreens(go, CellColorOfAvatarScreens, true);
    auto* item = go->AddComponent<AvatarSelectListItem>();
    // The button sits on the cell's root, so the whole cell can be pressed; the picture, name and
    // badge let touches through.
    item->button = go->AddComponent<ExButton>();
    // The cell reaches from -150 to 150 in height. The picture takes -60 to 140 and the name area
    // -138 to -82, which leaves a gap of 22 between them.
    Engine::GameObject* thumb = BoxOfAvatarScreens("thumb", go->transform(), {200, 200}, {0, 40});
    item->thumbImage = thumb->AddComponent<Engine::RawImage>();
    item->thumbImage->SetRaycastTarget(false);
    Engine::GameObject* nameArea = BoxOfAvatarScreens("nameArea", go->transform(), {200, 56}, {0, -110});
    PanelOfAvatarScreens(nameArea, PanelColorOfAvatarScreens, false);
    item->nameArea = nameArea;
    item->nameText = LabelOfAvatarScreens("name", nameArea->transform(), {196, 52}, {}, 22);
    // Covers x from -20 to 100 and y from 100 to 140, the upper right part of the picture. It is
    // created after the picture so that it draws over it.
    Engine::GameObject* badge = BoxOfAvatarScreens("displayedBadge", go->transform(), {120, 40}, {40, 120});
    PanelOfAvatarScreens(badge, BadgeColorOfAvatarScreens, false);
    // The text is set once here, as the cell only switches the whole badge object on and off.
    LabelOfAvatarScreens("label", badge->transform(), {120, 40}, {}, 20, Engine::Color::white())->SetText("配置中");
    item->displayedBadge = badge;
    return item;
}

AvatarProfileListItem* BuildProfileItem(Engine::Transform* parent) {
    // The height of 260 has to fit the 280-unit row of BuildProfileListView. Unlike the select
    // cell there is no badge, and the name has no background of its own.
    Engine::GameObject* go = BoxOfAvatarScreens("AvatarProfileListItem", parent, {200, 260});
    TopLeftOfAvatarScreens(RectOfAvatarScreens(go));
    PanelOfAvatarScreens(go, CellColorOfAvatarScreens, true);
    auto* item = go->AddComponent<AvatarProfileListItem>();
    item->button = go->AddComponent<ExButton>();
    Engine::GameObject* thumb = BoxOfAvatarScreens("thumb", go->transform(), {180, 180}, {0, 30});
    item->thumbImage = thumb->AddComponent<Engine::RawImage>();
    item->thumbImage->SetRaycastTarget(false);
    item->nameText = LabelOfAvatarScreens("name", go->transform(), {190, 50}, {0, -95}, 22);
    return item;
}

// A scroll view of `size` at `offset` whose content carries a list; the list scrolls sideways.
Engine::ScrollRect* RowOfAvatarScreens(Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                                       float spacing) {
    Engine::GameObject* scrollObject = BoxOfAvatarScreens("scroll", parent, size, offset);
    auto* scroll = scrollObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    Engine::GameObject* viewport = Engine::GameObject::CreateUI("viewport", scrollObject->transform());
    RectTransformExtension::Stretch(RectOfAvatarScreens(viewport));
    // The viewport still covers the whole scroll area; the pivot only moves its local origin to
    // the top-left corner, where the content is anchored too.
    RectOfAvatarScreens(viewport)->SetPivot({0, 1});
    // Cuts off cells that lie outside the visible row.
    viewport->AddComponent<Engine::RectMask2D>();
    Engine::GameObject* content = Engine::GameObject::CreateUI("content", viewport->transform());
    TopLeftOfAvatarScreens(RectOfAvatarScreens(content));
    // The list must stay on the content object: BuildProfileListView fetches it from there with
    // GetComponent.
    auto* list = content->AddComponent<Brivel::UI::LayoutGroupList>();
    list->spacing = spacing;
    scroll->SetViewport(RectOfAvatarScreens(viewport));
    scroll->SetContent(RectOfAvatarScreens(content));
    return scroll;
}

AvatarSelectListView* BuildSelectView(Engine::Transform* parent) {
    Engine::GameObject* root = ScreenRootOfAvatarScreens("AvatarSelectView", parent);
    // The tree is put together while inactive and switched on at the end, so the view does not
    // become active with its references half set.
    root->SetActive(false);
    auto* view = root->AddComponent<AvatarSelectListView>();
    view->useCurtain = true;
    FadesOfAvatarScreens(view);
    Engine::GameObject* panel = BoxOfAvatarScreens("panel", root->transform(), {730, 620});
    PanelOfAvatarScreens(panel, PanelColorOfAvatarScreens, true);
    view->titleText = LabelOfAvatarScreens("title", panel->transform(), {600, 56}, {0, 270}, 32);
    view->subTitleText = LabelOfAvatarScreens("subTitle", panel->transform(), {600, 40}, {0, 220}, 22);
    // Three cells and the gaps between them fit the 700-unit row.
    Engine::ScrollRect* scroll = RowOfAvatarScreens(panel->transform(), {700, 320}, {0, 20}, 10);
    view->scrollRect = scroll;
    // Sits beside the ScrollRect on the same object. AvatarSelectListView reaches its layout group
    // through this component.
    view->layoutGroupScrollRect = scroll->gameObject()->AddComponent<Brivel::UI::LayoutGroupScrollRect>();
    // A child of the content, so it scrolls along with the cells. It has no graphic and only marks
    // a position.
    Engine::GameObject* pointer = BoxOfAvatarScreens("pointer", scroll->content(), {60, 60}, {0, 0});
    TopLeftOfAvatarScreens(RectOfAvatarScreens(pointer));
    // With the pivot at the bottom centre, the x of its position is its middle, which is what
    // GetFirstSelectableButtonTopRectTransform writes.
    RectOfAvatarScreens(pointer)->SetPivot({0.5f, 0});
    view->pointerRect = RectOfAvatarScreens(pointer);
    // This sample is never a list entry: Setup measures it for the cell size and OnOpen hides it.
    view->itemTemplate = BuildSelectItem(panel->transform());
    // The real cells come from this path, where a template registered earlier takes precedence
    // over BuildSelectItem. Such a template needs the same size as the sample, because the list is
    // laid out from the sample.
    view->itemSource = Engine::Template<AvatarSelectListItem>::Load(AvatarScreenTemplates::SelectItemPath);
    // OnOpen hides this whole area, and SetResetOption brings it back.
    Engine::GameObject* option = BoxOfAvatarScreens("optionArea", panel->transform(), {600, 70}, {0, -200});
    Engine::GameObject* toggleObject = BoxOfAvatarScreens("resetToggle", option->transform(), {60, 60}, {-250, 0});
    PanelOfAvatarScreens(toggleObject, CellColorOfAvatarScreens, true);
    auto* toggle = toggleObject->AddComponent<ExToggle>();
    Engine::GameObject* check = BoxOfAvatarScreens("check", toggleObject->transform(), {40, 40});
    // The toggle shows this mark only while it is on. The mark ignores touches, so they reach the
    // toggle's own panel.
    toggle->SetGraphic(PanelOfAvatarScreens(check, ButtonColorOfAvatarScreens, false));
    view->resetToggle = toggle;
    // The toggle ends at x -220 and this label begins at -200, since it is 480 wide around 40.
    LabelOfAvatarScreens("label", option->transform(), {480, 60}, {40, 0}, 24)->SetText("コーデをリセット");
    view->optionArea = option;
    view->backButton = ButtonOfAvatarScreens("backButton", panel->transform(), {200, 72}, {0, -265}, "戻る");
    root->SetActive(true);
    return view;
}

AvatarProfileEditView* BuildProfileEditView(Engine::Transform* parent) {
    Engine::GameObject* root = ScreenRootOfAvatarScreens("AvatarProfileEditView", parent);
    auto* view = root->AddComponent<AvatarProfileEditView>();
    view->useCurtain = true;
    FadesOfAvatarScreens(view);
    Engine::GameObject* panel = BoxOfAvatarScreens("panel", root->transform(), {640, 760});
    PanelOfAvatarScreens(panel, PanelColorOfAvatarScreens, true);
    // The header and the name stay empty here; filling them is left to the view.
    view->headerText = LabelOfAvatarScreens("header", panel->transform(), {400, 60}, {0, 330}, 30);
    Engine::GameObject* thumbObject = BoxOfAvatarScreens("avatarThumb", panel->transform(), {400, 400}, {0, 60});
    // AvatarThumb sits on the fixed 400 by 400 box, and the image it draws into is a child
    // stretched over that box.
    auto* thumb = thumbObject->AddComponent<AvatarThumb>();
    Engine::GameObject* image = Engine::GameObject::CreateUI("thumb", thumbObject->transform());
    RectTransformExtension::Stretch(RectOfAvatarScreens(image));
    auto* raw = image->AddComponent<ExRawImage>();
    raw->SetRaycastTarget(false);
    thumb->SetThumbImage(raw);
    view->avatarThumb = thumb;
    view->nameText = LabelOfAvatarScreens("name", panel->transform(), {560, 60}, {0, -200}, 26);
    view->nameEditButton = ButtonOfAvatarScreens("nameEditButton", panel->transform(), {280, 72}, {0, -300}, "名前を変更");
    return view;
}

AvatarProfileListView* BuildProfileListView(Engine::Transform* parent) {
    Engine::GameObject* root = ScreenRootOfAvatarScreens("AvatarProfileListView", parent);
    auto* view = root->AddComponent<AvatarProfileListView>();
    view->useCurtain = true;
    Engine::GameObject* panel = BoxOfAvatarScreens("panel", root->transform(), {730, 360});
    PanelOfAvatarScreens(panel, PanelColorOfAvatarScreens, true);
    // Three 200-unit cells with gaps of 10 take 620. After a third gap, 70 units of the 700
    // remain, so part of a fourth cell shows and hints that the row scrolls.
    Engine::ScrollRect* scroll = RowOfAvatarScreens(panel->transform(), {700, 280}, {}, 10);
    // Non-null because RowOfAvatarScreens puts a LayoutGroupList on the content. Create uses it as
    // the parent of new cells.
    view->layoutGroup = scroll->content()->gameObject()->GetComponent<Brivel::UI::LayoutGroupList>();
    view->itemTemplate = BuildProfileItem(panel->transform());
    view->itemSource = Engine::Template<AvatarProfileListItem>::Load(AvatarScreenTemplates::ProfileItemPath);
    return view;
}

AvatarProfileNameEditView* BuildNameEditView(Engine::Transform* parent) {
    Engine::GameObject* root = ScreenRootOfAvatarScreens("AvatarProfileNameEditView", parent);
    auto* view = root->AddComponent<AvatarProfileNameEditView>();
    view->useCurtain = true;
    FadesOfAvatarScreens(view);
    Engine::GameObject* panel = BoxOfAvatarScreens("panel", root->transform(), {640, 360}, {0, 200});
    PanelOfAvatarScreens(panel, PanelColorOfAvatarScreens, true);
    LabelOfAvatarScreens("title", panel->transform(), {560, 56}, {0, 130}, 30)->SetText("名前を変更");
    // Spans x from -280 to 200, and the clear button begins at 214, so widening the box by more
    // than 14 on that side makes the two overlap.
    Engine::GameObject* field = BoxOfAvatarScreens("editText", panel->transform(), {480, 80}, {-40, 20});
    // Kept inactive until the settings below are written, so that the text box starts with them
    // already in place.
    field->SetActive(false);
    auto* edit = field->AddComponent<Brivel::Input::NativeEditText>();
    edit->settings().editMode = Brivel::Input::NativeEditText::Mode::SingleLine;
    edit->settings().lineLimit = 1;
    edit->settings().fontSize = 28;
    edit->settings().backGroundColor = CellColorOfAvatarScreens;
    edit->settings().verticalAlign = Brivel::Input::NativeEditText::VAlign::Middle;
    field->SetActive(true);
    view->editText = edit;
    view->clearButton = ButtonOfAvatarScreens("clearButton", panel->transform(), {72, 72}, {250, 20}, "×",
                                              CellColorOfAvatarScreens);
    view->doneButton = ButtonOfAvatarScreens("doneButton", panel->transform(), {280, 72}, {0, -110}, "決定");
    return view;
}

// Builders return different component types, but each sits on the root of its tree, so
// gameObject() gives the template's root. The builder is copied into the lambda and may be called
// many times, once per instance.
template <class F>
void RegisterAvatarScreen(const std::string& path, F builder) {
    // The first registration wins, so calling Register again changes nothing.
    if (!Engine::Templates::IsRegistered(path))
        Engine::Templates::Register(path, [builder](Engine::Transform* parent) -> Engine::GameObject* {
            return builder(parent)->gameObject();
        });
}

}  // namespace

void AvatarScreenTemplates::Register() {
    RegisterAvatarScreen(SelectItemPath, &BuildSelectItem);
    RegisterAvatarScreen(ProfileItemPath, &BuildProfileItem);
    // Screen paths are derived from the layer type, so they follow ToResourcePath if it changes;
    // the cell paths are constants because the views load them by name.
    RegisterAvatarScreen(SubLayerTypeExtension::ToResourcePath(SubLayerType::AvatarSelectView), &BuildSelectView);
    RegisterAvatarScreen(SubLayerTypeExtension::ToResourcePath(SubLayerType::AvatarProfileEditView), &BuildProfileEditView);
    RegisterAvatarScreen(SubLayerTypeExtension::ToResourcePath(SubLayerType::AvatarProfileListView), &BuildProfileListView);
    RegisterAvatarScreen(SubLayerTypeExtension::ToResourcePath(SubLayerType::AvatarProfileNameEditView),
                         &BuildNameEditView);
}

}  // namespace Tamsine::UI::Avatar
