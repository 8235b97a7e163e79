// The trial screens' templates on the 750 x 1334 reference screen.
//
// The list: a title over a scrolled column of shop cards (the model post's picture on the left, the
// shop's name beside it); white stars in the right-hand margin of the list fade in as it scrolls, a
// soft band under the title comes to the front once it does, and a bobbing hint at the foot asks
// for the first scroll.
//
// The detail: a scrolled column of the shop's name, its large model-post picture on a backdrop in
// the picture's header colour, the strip of small pictures, and the avatar and room item tiles
// under their headings; the next button stays at the foot.

#include <memory>
#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/post/cell/PostRenderItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/initialtrial/InitialShopDetailView.h"
#include "app/ui/initialtrial/InitialShopListItem.h"
#include "app/ui/initialtrial/InitialShopView.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/ui/LayoutGroupList.h"
#include "framework/ui/LayoutGroupScrollRect.h"

namespace Tamsine::UI::InitialTrial {

namespace {

// These two paths are both the keys that the RegisterTemplate methods register under and the names
// that the screen builders load, so the two sides have to keep using the same constant.
constexpr const char* CellPathOfTrial = "UI/Introduction/InitialShopListItem";
constexpr const char* ThumbPathOfTrial = "UI/Introduction/InitialShopDetailThumb";
// Positions and sizes below are in units of this reference screen; PlaceInTrial takes left, top,
// width and height, with top counted downwards.
constexpr float ScreenWidthOfTrial = 750;
constexpr float ScreenHeightOfTrial = 1334;
constexpr float TitleHeightOfTrial = 140;
constexpr float CellHeightOfTrial = 260;
constexpr float CardWidthOfTrial = 600;
// The model posts' 750 x 1084 shape.
constexpr float CellPictureWidthOfTrial = 150;
// Each height follows from its width: 150 x 1084 / 750 is 216.8, taken as 216. In the same way 400
// gives 578.1, taken as 578, and 76 gives 109.8, taken as 110. Changing a width means working out
// its height again, or the pictures are stretched.
constexpr float CellPictureHeightOfTrial = 216;
constexpr float PictureWidthOfTrial = 400;
constexpr float PictureHeightOfTrial = 578;
constexpr float ThumbWidthOfTrial = 76;
constexpr float ThumbHeightOfTrial = 110;
constexpr float TileOfTrial = 120;
constexpr float FooterHeightOfTrial = 170;
// Stars in the list's margin: their top edges below the top of the content.
constexpr float StarTopsOfTrial[] = {60, 420, 760, 1080, 1400, 1720, 2040, 2360};

constexpr Engine::Color BackdropOfTrial{0.98f, 0.84f, 0.89f, 1};
constexpr Engine::Color CardOfTrial{1, 1, 1, 1};
constexpr Engine::Color PictureOfTrial{0.9f, 0.88f, 0.92f, 1};
constexpr Engine::Color InkOfTrial{0.2f, 0.2f, 0.24f, 1};
constexpr Engine::Color FaintOfTrial{0.45f, 0.3f, 0.38f, 1};
constexpr Engine::Color AccentOfTrial{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Color WhiteOfTrial{1, 1, 1, 1};
constexpr Engine::Color DetailBackdropOfTrial{0.97f, 0.96f, 0.98f, 1};
// The gradients before a picture is chosen.
constexpr Engine::Color GreyOfTrial{0.9f, 0.88f, 0.92f, 1};
constexpr Engine::Color MarkerOfTrial{1.0f, 0.36f, 0.54f, 0.45f};
constexpr Engine::Color ClearOfTrial{0, 0, 0, 0};

constexpr auto RectOfTrial = TemplatePlacement::RectOf;
constexpr auto PlaceInTrial = TemplatePlacement::PlaceTopLeft;
constexpr auto StretchedInTrial = TemplatePlacement::Stretched;
constexpr auto PanelOfTrial = TemplatePlacement::Panel;
constexpr auto TextOfTrial = TemplatePlacement::FillText;

// A path that is already registered keeps its first builder, so RegisterTemplate can be called
// repeatedly. The builder is a plain function pointer, which means the lambdas passed in must not
// capture anything.
void RegisterOfTrial(const std::string& path, Engine::GameObject* (*builder)(Engine::Transform*)) {
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, builder);
}

// Builds the vertical scroll view shared by both screens and hands the content object back through
// the reference. The content starts with a height of 0; the caller adds the layout component that
// arranges what goes in it.
Engine::ScrollRect* ScrollOfTrial(Engine::GameObject* scrollObject, Engine::GameObject*& content) {
    auto* scroll = scrollObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    Engine::GameObject* viewport = StretchedInTrial("viewport", scrollObject->transform());
    RectOfTrial(viewport)->SetPivot({0, 1});
    viewport->AddComponent<Engine::RectMask2D>();
    // Drags anywhere in the view, gaps included, move the list.
    PanelOfTrial(viewport, ClearOfTrial, true);
    content = PlaceInTrial("content", viewport->transform(), 0, 0, ScreenWidthOfTrial, 0);
    scroll->SetViewport(RectOfTrial(viewport));
    scroll->SetContent(RectOfTrial(content));
    return scroll;
}

// ---- the list ------------------------------------------------------------------------------------

InitialShopListItem* BuildCellOfTrial(Engine::Transform* parent) {
    // The same builder makes the hidden sample and, through the registered path, the real cells,
    // so the element size taken from the sample matches what is shown.
    Engine::GameObject* root = PlaceInTrial("InitialShopListItem", parent, 0, 0, ScreenWidthOfTrial, CellHeightOfTrial);
    auto* cell = root->AddComponent<InitialShopListItem>();
    Engine::Transform* at = root->transform();
    // The card is inset by 12 at the top and bottom of the 260 cell, which leaves 24 between
    // neighbouring cards. It spans 24 to 624 across, clear of the stars that start at 636.
    Engine::GameObject* card = PlaceInTrial("card", at, 24, 12, CardWidthOfTrial, CellHeightOfTrial - 24);
    PanelOfTrial(card, CardOfTrial, false);

    // The picture has a margin of 10 inside the card: it runs from 22 to 238, and the card from 12
    // to 248. It ends at 184 across, and the name starts at 210.
    Engine::GameObject* frame = PlaceInTrial("pictureFrame", at, 34, 22, CellPictureWidthOfTrial, CellPictureHeightOfTrial);
    PanelOfTrial(frame, PictureOfTrial, false);
    Engine::GameObject* picture = StretchedInTrial("shopThumbImage", frame->transform());
    auto* raw = picture->AddComponent<ExRawImage>();
    raw->SetRaycastTarget(false);
    cell->shopThumbImage = Engine::ObjectRef<ExRawImage>(raw);

    Engine::GameObject* name = PlaceInTrial("shopNameText", at, 210, 40, 390, 180);
    // Shop names come from the server: shown as written.
    cell->shopNameText = Engine::ObjectRef<ExTmpText>(
        TemplatePlacement::PlainTextOn(name, 34, InkOfTrial, Engine::TextAnchor::MiddleLeft, ""));

    // The whole card takes the tap.
    Engine::GameObject* tap = PlaceInTrial("button", at, 24, 12, CardWidthOfTrial, CellHeightOfTrial - 24);
    // The button's graphic is a clear panel of the card's size. It is created last, so it lies
    // over the picture and the name and receives the tap for both.
    auto* button = tap->AddComponent<ExButton>();
    button->useAnimation = false;
    button->SetTargetGraphic(PanelOfTrial(tap, ClearOfTrial, true));
    cell->button = Engine::ObjectRef<ExButton>(button);
    return cell;
}

std::shared_ptr<Engine::RuntimeAnimatorController> ScrollHintControllerOfTrial() {
    auto controller = Engine::AnimatorController::Create("IntroScrollHint");
    auto& machine = controller->AddLayer("Base Layer").stateMachine();
    auto clip = Engine::AnimationClip::Create(InitialShopView::ScrollHintState);
    // The curve finds its target by the child name "arrow" below the animator's object, so
    // renaming or reparenting that child in BuildScrollHintOfTrial would stop the movement. The
    // first and last keys are both 0, so the loop restarts without a jump.
    clip->SetCurve<Engine::Transform>("arrow", "m_LocalPosition.y",
                                      Engine::AnimationCurve({{0, 0}, {0.4f, -16}, {0.8f, 0}}));
    clip->SetLooping(true);
    // The state carries the same constant that InitialShopView::OnOpen plays; a different name
    // here would leave the hint still.
    machine.AddState(InitialShopView::ScrollHintState, clip);
    return controller;
}

Engine::Animator* BuildScrollHintOfTrial(Engine::Transform* parent) {
    // Centred across, as (750 - 280) / 2 is 235. It starts at 1184 and ends at 1304, which is 30
    // above the foot of the screen.
    Engine::GameObject* hint = PlaceInTrial("scroller", parent, 235, ScreenHeightOfTrial - 150, 280, 120);
    Engine::GameObject* plate = StretchedInTrial("plate", hint->transform());
    PanelOfTrial(plate, {1, 1, 1, 0.85f}, false);
    Engine::GameObject* words = PlaceInTrial("words", hint->transform(), 0, 8, 280, 50);
    TextOfTrial(words, 28, FaintOfTrial, Engine::TextAnchor::MiddleCenter, "スクロール");
    Engine::GameObject* arrow = TemplatePlacement::Centered("arrow", hint->transform(), {60, 50}, {0, -25});
    TextOfTrial(arrow, 40, AccentOfTrial, Engine::TextAnchor::MiddleCenter, "▼");
    auto* animator = hint->AddComponent<Engine::Animator>();
    animator->SetRuntimeAnimatorController(ScrollHintControllerOfTrial());
    return animator;
}

// Each star sits at local (0, 0) on its holder's corner, so the reveal's moves keep it in its column.
void BuildStarsOfTrial(InitialShopView& view, Engine::Transform* content) {
    int index = 0;
    for (float top : StarTopsOfTrial) {
        // Even stars stand at 636 and odd ones at 662, and every third is larger. Star 3, for
        // example, sits at 662 with size 56. The right-hand column ends at 662 + 80 = 742, still
        // inside the 750 width.
        const float x = index % 2 == 0 ? 636 : 662;
        Engine::GameObject* holder = PlaceInTrial("scrollEffect", content, x, top, 80, 96);
        Engine::GameObject* star = PlaceInTrial("star", holder->transform(), 0, 0, 80, 96);
        ExTmpText* glyph = TemplatePlacement::PlainTextOn(star, index % 3 == 0 ? 56 : 40, WhiteOfTrial,
                                                          Engine::TextAnchor::MiddleCenter, "★");
        // The view keeps a handle to the glyph, which the reveal works on from OnOpen. The holders
        // are children of the content, so the stars travel with the list.
        ScrollEffectItem item;
        item.target = Engine::ObjectRef<Engine::Graphic>(glyph);
        view.scrollEffectItems.push_back(std::move(item));
        ++index;
    }
}

Engine::GameObject* BuildGradOfTrial(Engine::Transform* parent) {
    Engine::GameObject* grad = PlaceInTrial("grad", parent, 0, TitleHeightOfTrial, ScreenWidthOfTrial, 48);
    // Three bands of 16 fill the 48 height and step the backdrop colour down from 0.9 to 0.3
    // opacity, which gives a soft edge without a gradient image. They take no raycasts, so once
    // the overlay is in front of the list drags still reach it.
    const float alphas[] = {0.9f, 0.6f, 0.3f};
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* band = PlaceInTrial("band", grad->transform(), 0, 16.0f * i, ScreenWidthOfTrial, 16);
        Engine::Color color = BackdropOfTrial;
        color.a = alphas[i];
        PanelOfTrial(band, color, false);
    }
    return grad;
}

InitialShopView* BuildListScreenOfTrial(Engine::Transform* parent) {
    Engine::GameObject* root = StretchedInTrial("IntroThumbListView", parent);
    PanelOfTrial(root, BackdropOfTrial, true);
    auto* view = root->AddComponent<InitialShopView>();
    // Nothing would bring the list back before the next home load.
    view->ignoreBackReason = InitialShopView::IgnoreBackReason::Block;
    Engine::Transform* at = root->transform();

    Engine::GameObject* title = PlaceInTrial("title", at, 0, 0, ScreenWidthOfTrial, TitleHeightOfTrial);
    PanelOfTrial(title, WhiteOfTrial, false);
    TextOfTrial(title, 38, AccentOfTrial, Engine::TextAnchor::MiddleCenter, InitialShopView::Title);

    // Under the list until the first scroll brings it to the front.
    view->grad = Engine::ObjectRef<Engine::GameObject>(BuildGradOfTrial(at));

    // The list takes what the title leaves: 1334 - 140 = 1194.
    const float listHeight = ScreenHeightOfTrial - TitleHeightOfTrial;
    Engine::GameObject* scrollObject = PlaceInTrial("scrollGroup", at, 0, TitleHeightOfTrial, ScreenWidthOfTrial, listHeight);
    Engine::GameObject* content = nullptr;
    ScrollOfTrial(scrollObject, content);
    auto* list = content->AddComponent<Brivel::UI::LayoutGroupList>();
    list->padding.top = 16;
    // The space after the last cell lets it scroll up beyond the bottom 150 of the screen, where
    // the hint is placed.
    list->padding.bottom = 200;
    BuildStarsOfTrial(*view, content->transform());
    view->scrollGroup =
        Engine::ObjectRef<Brivel::UI::LayoutGroupScrollRect>(scrollObject->AddComponent<Brivel::UI::LayoutGroupScrollRect>());

    // The sample cell only gives the elements their size; it stays out of the list.
    view->itemTemplate = Engine::ObjectRef<InitialShopListItem>(BuildCellOfTrial(at));
    // Loaded by path, so the cell template has to be registered before this screen is built.
    view->itemSource = Engine::Template<InitialShopListItem>::Load(CellPathOfTrial);
    view->scroller = Engine::ObjectRef<Engine::Animator>(BuildScrollHintOfTrial(at));
    return view;
}

// ---- the detail ----------------------------------------------------------------------------------

Engine::VerticalLayoutGroup* ColumnOfTrial(Engine::GameObject* go, float spacing, Engine::RectOffset padding = {}) {
    auto* column = go->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetSpacing(spacing);
    column->SetPadding(padding);
    column->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    // The column sets the size of its children: full width, and the preferred height with no
    // stretching. A child's own rect height therefore does not count, which is why BlockOfTrial
    // also states it as a preferred height.
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);
    return column;
}

Engine::GameObject* BlockOfTrial(const char* name, Engine::Transform* parent, float height) {
    Engine::GameObject* block = PlaceInTrial(name, parent, 0, 0, ScreenWidthOfTrial, height);
    // Without this element the column would find no preferred height for a plain block and
    // collapse it.
    block->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(height);
    return block;
}

Engine::GameObject* BuildThumbOfTrial(Engine::Transform* parent) {
    Engine::GameObject* root = PlaceInTrial("InitialShopDetailThumb", parent, 0, 0, ThumbWidthOfTrial, ThumbHeightOfTrial);
    // The button sits on the backdrop: a picture copy without its thumbnail still takes taps.
    auto* button = root->AddComponent<ExButton>();
    button->useAnimation = false;
    // The root carries both the button and the graphic that takes the tap; the picture and the
    // marker above it are kept out of raycasts.
    button->SetTargetGraphic(PanelOfTrial(root, PictureOfTrial, true));
    Engine::GameObject* picture = StretchedInTrial("thumb", root->transform());
    auto* raw = picture->AddComponent<ExRawImage>();
    raw->SetRaycastTarget(false);
    // The name is shared with SetupThumbs, which passes it to BindModelThumbCopy to find the
    // marker. The marker starts hidden, so a new copy does not look chosen.
    Engine::GameObject* marker = StretchedInTrial(InitialShopDetailView::SelectMarkerName, root->transform());
    auto* markerImage = PanelOfTrial(marker, MarkerOfTrial, false);
    markerImage->SetStrokeWidth(6);
    marker->SetActive(false);
    return root;
}

void BuildPicturesOfTrial(InitialShopDetailView& view, Engine::Transform* column) {
    // The height is 578 + 110 + 48 = 736. From the top, the backdrop covers 0 to 594 with the
    // picture at 8 to 586, the strip runs from 602 to 712 and the line from 724 to 730.
    Engine::GameObject* block = BlockOfTrial("pictures", column, PictureHeightOfTrial + ThumbHeightOfTrial + 48);
    Engine::Transform* at = block->transform();
    Engine::GameObject* backdrop = PlaceInTrial("grad", at, 0, 0, ScreenWidthOfTrial, PictureHeightOfTrial + 16);
    auto* backdropImage = PanelOfTrial(backdrop, GreyOfTrial, false);
    Engine::GameObject* line = PlaceInTrial("gradLine", at, 0, PictureHeightOfTrial + ThumbHeightOfTrial + 36, ScreenWidthOfTrial, 6);
    auto* lineImage = PanelOfTrial(line, GreyOfTrial, false);
    // These are the two images that ShowThumb tints; they stay grey until a chosen post's header
    // colour arrives.
    view.gradImages = {Engine::ObjectRef<Engine::Image>(backdropImage), Engine::ObjectRef<Engine::Image>(lineImage)};

    const float left = (ScreenWidthOfTrial - PictureWidthOfTrial) / 2;
    Engine::GameObject* frame = PlaceInTrial("mainThumbFrame", at, left, 8, PictureWidthOfTrial, PictureHeightOfTrial);
    PanelOfTrial(frame, PictureOfTrial, false);
    // Registration comes before the load on the next line, which looks the picture template up by
    // its path.
    PostRenderItem::RegisterTemplate();
    auto* picture = Engine::Template<PostRenderItem>::Load(PostRenderItem::TemplatePath).Instantiate(frame->transform());
    view.mainThumb = Engine::ObjectRef<PostRenderItem>(picture);

    // Nothing but the picture copies may be put under this strip, because SetupThumbs destroys all
    // its children at each set-up.
    Engine::GameObject* strip =
        PlaceInTrial("thumbListParent", at, 24, PictureHeightOfTrial + 24, ScreenWidthOfTrial - 48, ThumbHeightOfTrial);
    auto* row = strip->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(8);
    // The row only places its children and leaves their size alone, so copies keep their 76 x 110
    // shape. Eight of them take 8 x 76 + 7 x 8 = 664 of the strip's 702.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    view.thumbListParent = Engine::ObjectRef<Engine::Transform>(strip->transform());
    view.thumbTemplate = Engine::Template<Engine::GameObject>::Load(ThumbPathOfTrial);
}

Engine::GameObject* HeadingOfTrial(const char* name, Engine::Transform* column, const char* words) {
    // A heading is a block of its own in the column, so when SetupItems deactivates it for an
    // empty list the layout closes the gap.
    Engine::GameObject* heading = BlockOfTrial(name, column, 72);
    Engine::GameObject* bar = PlaceInTrial("bar", heading->transform(), 24, 24, 8, 40);
    PanelOfTrial(bar, AccentOfTrial, false);
    Engine::GameObject* label = PlaceInTrial("label", heading->transform(), 48, 16, 600, 56);
    TextOfTrial(label, 32, InkOfTrial, Engine::TextAnchor::MiddleLeft, words);
    return heading;
}

Engine::Transform* TileGridOfTrial(const char* name, Engine::Transform* column) {
    // Not made with BlockOfTrial, since the grid reports a preferred height that grows with its
    // tiles. Seven tiles, for example, make two rows, 2 x 120 + 16 = 256 plus the padding.
    Engine::GameObject* go = PlaceInTrial(name, column, 0, 0, ScreenWidthOfTrial, TileOfTrial);
    auto* grid = go->AddComponent<Engine::GridLayoutGroup>();
    grid->SetCellSize({TileOfTrial, TileOfTrial});
    grid->SetSpacing({16, 16});
    grid->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    // Five columns take 5 x 120 + 4 x 16 = 664 of the 750 width; a sixth would need 800.
    grid->SetConstraintCount(5);
    grid->SetPadding({27, 0, 0, 8});
    return go->transform();
}

InitialShopDetailView* BuildDetailScreenOfTrial(Engine::Transform* parent) {
    Engine::GameObject* root = StretchedInTrial("IntroDetailView", parent);
    PanelOfTrial(root, DetailBackdropOfTrial, true);
    auto* view = root->AddComponent<InitialShopDetailView>();
    Engine::Transform* at = root->transform();

    // The scroll area ends where the footer begins, at 1334 - 170 = 1164, so the next button stays
    // in place while the column moves.
    const float height = ScreenHeightOfTrial - FooterHeightOfTrial;
    Engine::GameObject* scrollObject = PlaceInTrial("scroll", at, 0, 0, ScreenWidthOfTrial, height);
    Engine::GameObject* content = nullptr;
    ScrollOfTrial(scrollObject, content);
    ColumnOfTrial(content, 0, {0, 0, 0, 24});
    // Grows the content from its initial height of 0 to the sum of its blocks; without it the view
    // would have nothing to scroll.
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    // The column stacks its children in the order they are added, so the order of the calls below
    // is the order on the screen.
    Engine::Transform* column = content->transform();

    Engine::GameObject* title = BlockOfTrial("title", column, 110);
    PanelOfTrial(title, WhiteOfTrial, false);
    Engine::GameObject* name = PlaceInTrial("titleText", title->transform(), 24, 10, 702, 90);
    // Shop names come from the server: shown as written.
    view->titleText = Engine::ObjectRef<ExTmpText>(
        TemplatePlacement::PlainTextOn(name, 38, InkOfTrial, Engine::TextAnchor::MiddleCenter, ""));
    BuildPicturesOfTrial(*view, column);

    view->avatarHeader = Engine::ObjectRef<Engine::GameObject>(HeadingOfTrial("avatarHeader", column, InitialShopDetailView::AvatarHeading));
    view->avatarItemRoot = Engine::ObjectRef<Engine::Transform>(TileGridOfTrial("avatarItemRoot", column));
    view->roomHeader = Engine::ObjectRef<Engine::GameObject>(HeadingOfTrial("roomHeader", column, InitialShopDetailView::RoomHeading));
    view->roomItemRoot = Engine::ObjectRef<Engine::Transform>(TileGridOfTrial("roomItemRoot", column));
    // The shared parts have to be registered before the tile template can be loaded by its path.
    PartsTemplates::Register();
    view->itemTemplate = Engine::Template<Tamsine::Item>::Load(PartsTemplates::PathOf("Item"));

    Engine::GameObject* footer = PlaceInTrial("footer", at, 0, height, ScreenWidthOfTrial, FooterHeightOfTrial);
    PanelOfTrial(footer, WhiteOfTrial, true);
    // Centred in the footer's width: (750 - 500) / 2 is 125.
    Engine::GameObject* next = PlaceInTrial("nextButton", footer->transform(), 125, 40, 500, 96);
    auto* button = next->AddComponent<ExButton>();
    button->SetTargetGraphic(PanelOfTrial(next, AccentOfTrial, true));
    TextOfTrial(next, 34, WhiteOfTrial, Engine::TextAnchor::MiddleCenter, InitialShopDetailView::NextText);
    view->nextButton = Engine::ObjectRef<ExButton>(button);
    return view;
}

}  // namespace

void InitialShopView::RegisterTemplate() {
    // The cell path is registered along with the screen because BuildListScreenOfTrial loads it
    // when the screen is built. The lambda turns the returned component into the GameObject that
    // the registry expects.
    RegisterOfTrial(CellPathOfTrial, [](Engine::Transform* parent) { return BuildCellOfTrial(parent)->gameObject(); });
    RegisterOfTrial(SubLayerTypeExtension::ToResourcePath(SubLayerType::IntroThumbListView),
                    [](Engine::Transform* parent) { return BuildListScreenOfTrial(parent)->gameObject(); });
}

void InitialShopDetailView::RegisterTemplate() {
    // As with the list, the small picture's template must be known by the time
    // BuildPicturesOfTrial loads it.
    RegisterOfTrial(ThumbPathOfTrial, [](Engine::Transform* parent) { return BuildThumbOfTrial(parent); });
    RegisterOfTrial(SubLayerTypeExtension::ToResourcePath(SubLayerType::IntroDetailView),
                    [](Engine::Transform* parent) { return BuildDetailScreenOfTrial(parent)->gameObject(); });
}

}  // namespace Tamsine::UI::InitialTrial
