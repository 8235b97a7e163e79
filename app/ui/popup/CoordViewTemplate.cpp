// The plain built-in template of the outfit view: a full-screen panel with a close button and a
// scrolling column of groups, each a title bar, an avatar row and a grid of entries.

#include <memory>
#include <string>

#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/popup/CoordView.h"
#include "app/ui/popup/CoordViewBundle.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/SpriteHolders.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

using Brivel::RectTransformExtension;

constexpr Engine::Color TextColorOfCoordView{0.2f, 0.2f, 0.25f, 1};
constexpr Engine::Color LineColorOfCoordView{0.85f, 0.85f, 0.88f, 1};

Engine::RectTransform* RectOfCoordView(Engine::GameObject* go) {
    // The cast checks nothing, so the object must really have a RectTransform; the objects passed
    // in this code all come from CreateUI.
    return static_cast<Engine::RectTransform*>(go->transform());
}

ExTmpText* LabelOfCoordView(const char* name, Engine::Transform* parent, int fontSize) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    // The label fills its parent by default; the group title then moves its left edge to make room
    // for the icon.
    RectTransformExtension::Stretch(RectOfCoordView(go));
    auto* text = go->AddComponent<ExTmpText>();
    text->SetFontSize(fontSize);
    text->SetAlignment(Engine::TextAnchor::MiddleLeft);
    text->SetColor(TextColorOfCoordView);
    // The label takes no taps itself, so a press on the close mark is left to the button behind
    // it.
    text->SetRaycastTarget(false);
    return text;
}

AnimatedImage* BuildCoordGif(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Gif", parent);
    // The same size as a grid cell in BuildCoordBundle; change the two together.
    RectOfCoordView(go)->SetSizeDelta({120, 120});
    go->AddComponent<Engine::RawImage>();
    return go->AddComponent<AnimatedImage>();
}

Engine::Image* BuildCoordBalloon(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Balloon", parent);
    RectOfCoordView(go)->SetSizeDelta({120, 120});
    auto* frame = go->AddComponent<Engine::Image>();
    frame->SetColor({0.96f, 0.95f, 0.97f, 1});
    // AddBalloon only looks for a button and never adds one, so the balloon's taps depend on this
    // line.
    go->AddComponent<ExButton>();
    // AddBalloon finds this child by the name "Icon"; under another name it would destroy each
    // frame it makes.
    Engine::GameObject* icon = Engine::GameObject::CreateUI("Icon", go->transform());
    RectTransformExtension::Stretch(RectOfCoordView(icon));
    // Insets of 10 on each side leave a 100 by 100 icon inside the 120 by 120 frame.
    RectOfCoordView(icon)->SetOffsetMin({10, 10});
    RectOfCoordView(icon)->SetOffsetMax({-10, -10});
    icon->AddComponent<Engine::Image>()->SetRaycastTarget(false);
    // Stays hidden until AddBalloon has given it a sprite.
    icon->SetActive(false);
    return frame;
}

CoordViewBundle* BuildCoordBundle(Engine::Transform* parent) {
    // Function-local statics load the two sprite holders on the first build only; later bundles
    // share them, and they live until the program ends.
    static const auto categories = std::make_shared<const CategorySpriteHolder>(CategorySpriteHolder::Load());
    static const auto balloons = std::make_shared<const BalloonSpriteHolder>(BalloonSpriteHolder::Load());
    Engine::GameObject* root = Engine::GameObject::CreateUI("CoordViewBundle", parent);
    auto* column = root->AddComponent<Engine::VerticalLayoutGroup>();
    // The column takes its children's preferred heights and does not stretch them. With line,
    // title bar and avatar row all shown, the grid starts at 2 + 64 + 80 plus three gaps of 8,
    // which is 170 from the top; a hidden child takes neither height nor gap.
    column->SetChildControlHeight(true);
    column->SetChildControlWidth(true);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(8);
    auto* bundle = root->AddComponent<CoordViewBundle>();

    // Children are laid out in the order they are created, so the line comes first to separate the
    // group from the one above it.
    Engine::GameObject* line = Engine::GameObject::CreateUI("line", root->transform());
    line->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(2);
    line->AddComponent<Engine::Image>()->SetColor(LineColorOfCoordView);
    bundle->line = line;

    Engine::GameObject* bar = Engine::GameObject::CreateUI("titleBar", root->transform());
    bar->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(64);
    Engine::GameObject* icon = Engine::GameObject::CreateUI("icon", bar->transform());
    RectTransformExtension::LeftStretch(RectOfCoordView(icon), 64);
    bundle->categoryIcon = icon->AddComponent<Engine::Image>();
    ExTmpText* title = LabelOfCoordView("title", bar->transform(), 28);
    // The icon takes the left 64, and starting the title at 80 leaves a gap of 16.
    RectOfCoordView(title->gameObject())->SetOffsetMin({80, 0});
    bundle->titleText = title;
    bundle->titleBar = bar;

    // Thumbnail and name hang under one object, so switching avatarInfoRoot shows or hides the
    // whole row and lets the column close up.
    Engine::GameObject* avatar = Engine::GameObject::CreateUI("avatarInfo", root->transform());
    avatar->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(80);
    Engine::GameObject* thumb = Engine::GameObject::CreateUI("thumb", avatar->transform());
    RectTransformExtension::LeftStretch(RectOfCoordView(thumb), 80);
    bundle->avatarThumbImage = thumb->AddComponent<Engine::RawImage>();
    Engine::GameObject* name = Engine::GameObject::CreateUI("name", avatar->transform());
    RectTransformExtension::Stretch(RectOfCoordView(name));
    // The same gap of 16, here after the 80-wide thumbnail.
    RectOfCoordView(name)->SetOffsetMin({96, 0});
    auto* nameText = name->AddComponent<Brivel::UI::NativeText>();
    nameText->SetFontSize(26);
    nameText->SetColor(TextColorOfCoordView);
    nameText->SetRaycastTarget(false);
    // Other users name these avatars.
    nameText->SetSupportRichText(false);
    bundle->avatarNameText = nameText;
    bundle->avatarInfoRoot = avatar;

    Engine::GameObject* entries = Engine::GameObject::CreateUI("entries", root->transform());
    auto* grid = entries->AddComponent<Engine::GridLayoutGroup>();
    // A row of five needs 5 * 120 + 4 * 10 = 640 in width; two rows are 2 * 120 + 10 = 250 high.
    grid->SetCellSize({120, 120});
    grid->SetSpacing({10, 10});
    entries->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    // Entries go into the grid, not the bundle's root, where the column layout would stack them
    // one below another.
    bundle->entryParent = RectOfCoordView(entries);

    bundle->itemTemplate = Engine::Template<Item>::Load(PartsTemplates::PathOf("Item"));
    bundle->gifTemplate = Engine::Template<AnimatedImage>(&BuildCoordGif);
    bundle->balloonTemplate = Engine::Template<Engine::Image>(&BuildCoordBalloon);
    bundle->categorySprites = categories;
    bundle->balloonSprites = balloons;
    return bundle;
}

ExTmpText* BuildCoordNote(Engine::Transform* parent) {
    ExTmpText* note = LabelOfCoordView("note", parent, 24);
    // The list's column controls the height of its children, so the note needs a preferred height;
    // the stretch set by LabelOfCoordView does not decide it there.
    note->gameObject()->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(60);
    return note;
}

Engine::GameObject* BuildCoordView(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("CoordView", parent);
    RectTransformExtension::Stretch(RectOfCoordView(root));
    auto* view = root->AddComponent<CoordView>();
    view->useCurtain = true;
    view->inTransitionType = TransitionType::Fade;
    view->outTransitionType = TransitionType::Fade;
    root->AddComponent<Engine::Image>()->SetColor({1, 1, 1, 1});

    Engine::GameObject* close = Engine::GameObject::CreateUI("close", root->transform());
    Engine::RectTransform* closeRect = RectOfCoordView(close);
    // Both anchors and the pivot on the top right corner pin the button there and make the size
    // delta its plain size, 100 by 100.
    closeRect->SetAnchorMin({1, 1});
    closeRect->SetAnchorMax({1, 1});
    closeRect->SetPivot({1, 1});
    closeRect->SetSizeDelta({100, 100});
    close->AddComponent<Engine::Image>()->SetColor({0.85f, 0.85f, 0.85f, 1});
    view->closeButton = close->AddComponent<ExButton>();
    ExTmpText* closeMark = LabelOfCoordView("label", close->transform(), 56);
    closeMark->SetAlignment(Engine::TextAnchor::MiddleCenter);
    closeMark->SetText("×");

    Engine::GameObject* viewport = Engine::GameObject::CreateUI("scroll", root->transform());
    RectTransformExtension::Stretch(RectOfCoordView(viewport));
    RectOfCoordView(viewport)->SetOffsetMin({30, 0});
    // The list starts 110 below the top, which clears the 100-high close button and leaves 10
    // between them.
    RectOfCoordView(viewport)->SetOffsetMax({-30, -110});
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    Engine::GameObject* list = Engine::GameObject::CreateUI("list", viewport->transform());
    RectTransformExtension::TopStretch(RectOfCoordView(list), 0);
    auto* column = list->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlHeight(true);
    column->SetChildControlWidth(true);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(20);
    // The list grows with its groups, which gives the scroll rect its range: groups 200 and 300
    // high with one gap of 20 make it 520.
    list->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(RectOfCoordView(list));
    // Bundles and the note are instantiated under this parent; were it unset, CoordView would
    // place them under its own root, outside the scrolling list.
    view->listParent = RectOfCoordView(list);
    view->bundleTemplate = Engine::Template<CoordViewBundle>(&BuildCoordBundle);
    view->noteLabelTemplate = Engine::Template<ExTmpText>(&BuildCoordNote);
    return root;
}

}  // namespace

void CoordView::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordView);
    // A second call finds the path taken and changes nothing.
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildCoordView);
}

}  // namespace Tamsine::UI
