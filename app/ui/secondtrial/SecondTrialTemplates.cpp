// The second-avatar introduction on the 750 x 1334 reference screen: a title bar, a scroll view
// with the previous post's picture and the two-avatar preview (each in the 750 x 1084 shape, a
// placeholder under it until it comes), decorations between them that fade in as they come up,
// the scroll hint at the foot of the view and the confirm button under it.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/initialtrial/ScrollReveal.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/secondtrial/SecondTrialView.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace Tamsine::UI {

namespace {

constexpr float ScreenWidthOfSecondTrial = 750;
constexpr float ScreenHeightOfSecondTrial = 1334;
// The title and the foot leave 1334 - 120 - 180 = 1034 for the scroll view.
constexpr float TitleHeightOfSecondTrial = 120;
constexpr float FootHeightOfSecondTrial = 180;
constexpr float PictureWidthOfSecondTrial = 440;
// About 635.95. The width is a float, so neither the product nor the division is cut to whole
// numbers.
constexpr float PictureHeightOfSecondTrial = PictureWidthOfSecondTrial * 1084 / 750;
// Centres the picture: (750 - 440) / 2 = 155 on either side.
constexpr float PictureXOfSecondTrial = (ScreenWidthOfSecondTrial - PictureWidthOfSecondTrial) / 2;
// Content: heading, picture, decoration, heading, picture, decoration.
constexpr float PreviousHeadingYOfSecondTrial = 30;
constexpr float PreviousPictureYOfSecondTrial = 100;
// Each y in this chain is measured down from the content's top and built on the one before, so a
// change of picture size moves everything below it. This one comes to about 765.95.
constexpr float FirstSparkleYOfSecondTrial = PreviousPictureYOfSecondTrial + PictureHeightOfSecondTrial + 30;
// 72 of the 110 is the ribbon's height, written out in SparkleOfSecondTrial, and 38 is the gap
// under it; a taller ribbon needs a larger step here.
constexpr float NextHeadingYOfSecondTrial = FirstSparkleYOfSecondTrial + 110;
// The heading is 56 high, which leaves 14 above the picture, the same gap as over the first one
// (30 + 56 to 100).
constexpr float NextPictureYOfSecondTrial = NextHeadingYOfSecondTrial + 70;
// About 1611.89, which makes the content about 1983.89 high. Scrolled to the end of the 1034 view,
// this ribbon's top stands 1034 - 372 = 662 below the view's top, at 64 percent of its height.
// Shrinking the 300 in the content's height pushes that point down.
constexpr float SecondSparkleYOfSecondTrial = NextPictureYOfSecondTrial + PictureHeightOfSecondTrial + 30;
// Room under the last decoration, so the scroll can bring its top within the upper three quarters.
constexpr float ContentHeightOfSecondTrial = SecondSparkleYOfSecondTrial + 72 + 300;

constexpr Engine::Color BackdropOfSecondTrial{1.0f, 0.96f, 0.97f, 1};
constexpr Engine::Color BarOfSecondTrial{1, 1, 1, 1};
constexpr Engine::Color InkOfSecondTrial{0.2f, 0.2f, 0.24f, 1};
constexpr Engine::Color FaintOfSecondTrial{0.55f, 0.55f, 0.6f, 1};
constexpr Engine::Color FrameOfSecondTrial{0.88f, 0.87f, 0.9f, 1};
constexpr Engine::Color AccentOfSecondTrial{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Color PaleAccentOfSecondTrial{1.0f, 0.86f, 0.9f, 1};
constexpr Engine::Color WhiteOfSecondTrial{1, 1, 1, 1};
constexpr Engine::Color ClearOfSecondTrial{0, 0, 0, 0};

// Short names for the shared placement functions. A function held this way is a plain pointer
// without default arguments, so calls through these names spell out each argument.
constexpr auto RectOfSecondTrial = TemplatePlacement::RectOf;
constexpr auto PlaceInSecondTrial = TemplatePlacement::PlaceTopLeft;
constexpr auto StretchedInSecondTrial = TemplatePlacement::Stretched;
constexpr auto PanelOfSecondTrial = TemplatePlacement::Panel;
constexpr auto TextOfSecondTrial = TemplatePlacement::FillText;

// A picture frame: the placeholder words under the picture, which covers them once it comes.
void PictureOfSecondTrial(Engine::Transform* parent, float y, const char* name, Engine::ObjectRef<ExRawImage>& image,
                          Engine::ObjectRef<Engine::GameObject>& placeholder) {
    Engine::GameObject* frame =
        PlaceInSecondTrial(name, parent, PictureXOfSecondTrial, y, PictureWidthOfSecondTrial, PictureHeightOfSecondTrial);
    PanelOfSecondTrial(frame, FrameOfSecondTrial, false);
    // Built before the picture: later siblings are drawn over earlier ones, which lets the picture
    // cover the words without the placeholder being switched off.
    Engine::GameObject* waiting = StretchedInSecondTrial("placeholder", frame->transform());
    TextOfSecondTrial(waiting, 28, FaintOfSecondTrial, Engine::TextAnchor::MiddleCenter, "読み込み中…");
    placeholder = Engine::ObjectRef<Engine::GameObject>(waiting);
    Engine::GameObject* picture = StretchedInSecondTrial("picture", frame->transform());
    auto* raw = picture->AddComponent<ExRawImage>();
    // Pointers pass through the picture to what lies behind it.
    raw->SetRaycastTarget(false);
    // Hidden until there is something to show; otherwise an empty image would cover the
    // placeholder.
    picture->SetActive(false);
    // Both references are written into the view's own fields, passed in by the caller, so one
    // function serves the previous and the next picture.
    image = Engine::ObjectRef<ExRawImage>(raw);
}

void HeadingOfSecondTrial(Engine::Transform* parent, float y, const char* label) {
    // As wide as the screen, so centring the text in it centres it on the page.
    Engine::GameObject* heading = PlaceInSecondTrial("heading", parent, 0, y, ScreenWidthOfSecondTrial, 56);
    TextOfSecondTrial(heading, 34, InkOfSecondTrial, Engine::TextAnchor::MiddleCenter, label);
}

// A decoration revealed while scrolling: a pale ribbon with a line of words.
InitialTrial::ScrollEffectItem SparkleOfSecondTrial(Engine::Transform* parent, float y, const char* label) {
    // The reveal moves the item to local x 0: a row across the content holds the ribbon.
    Engine::GameObject* row = PlaceInSecondTrial("scrollEffect", parent, 0, y, ScreenWidthOfSecondTrial, 72);
    // The ribbon is centred inside the row: (750 - 560) / 2 = 95. Placed straight in the content
    // it would lose that offset when the reveal brings the item to x 0.
    Engine::GameObject* ribbon = PlaceInSecondTrial("ribbon", row->transform(), 95, 0, 560, 72);
    PanelOfSecondTrial(ribbon, PaleAccentOfSecondTrial, false);
    TextOfSecondTrial(ribbon, 28, AccentOfSecondTrial, Engine::TextAnchor::MiddleCenter, label);
    InitialTrial::ScrollEffectItem item;
    // The group sits on the row, so one alpha fades the panel and its words together.
    item.group = Engine::ObjectRef<Engine::CanvasGroup>(row->AddComponent<Engine::CanvasGroup>());
    return item;
}

// Builds the tree from back to front under one root and fills the view's references on the way;
// the view is a component of that root.
SecondTrialView* BuildScreenOfSecondTrial(Engine::Transform* parent) {
    Engine::GameObject* root = StretchedInSecondTrial("IntroNewGLIMM", parent);
    PanelOfSecondTrial(root, BackdropOfSecondTrial, true);
    auto* view = root->AddComponent<SecondTrialView>();
    view->ignoreBackReason = Brivel::UI::AbstractSubLayerBase::IgnoreBackReason::Block;
    Engine::Transform* at = root->transform();

    Engine::GameObject* bar = PlaceInSecondTrial("title", at, 0, 0, ScreenWidthOfSecondTrial, TitleHeightOfSecondTrial);
    PanelOfSecondTrial(bar, BarOfSecondTrial, false);
    TextOfSecondTrial(bar, 38, InkOfSecondTrial, Engine::TextAnchor::MiddleCenter, SecondTrialView::Title);

    // 1034 again, worked out from the same constants, so the scroll view ends exactly where the
    // foot begins.
    const float viewHeight = ScreenHeightOfSecondTrial - TitleHeightOfSecondTrial - FootHeightOfSecondTrial;
    Engine::GameObject* scrollObject =
        PlaceInSecondTrial("scrollView", at, 0, TitleHeightOfSecondTrial, ScreenWidthOfSecondTrial, viewHeight);
    auto* scroll = scrollObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    Engine::GameObject* viewport = StretchedInSecondTrial("viewport", scrollObject->transform());
    // With the pivot at the top left, the viewport's local y is 0 at its top edge and falls to
    // -1034 at the bottom.
    RectOfSecondTrial(viewport)->SetPivot({0, 1});
    // The content is almost twice as high as the viewport; the mask cuts off what reaches over the
    // title and the foot.
    viewport->AddComponent<Engine::RectMask2D>();
    // Fully transparent, so the backdrop shows through between the pictures.
    PanelOfSecondTrial(viewport, ClearOfSecondTrial, true);
    Engine::GameObject* content =
        PlaceInSecondTrial("content", viewport->transform(), 0, 0, ScreenWidthOfSecondTrial, ContentHeightOfSecondTrial);
    // The scroll rect moves the content within the limits of this viewport, so it needs both
    // references.
    scroll->SetViewport(RectOfSecondTrial(viewport));
    scroll->SetContent(RectOfSecondTrial(content));
    view->scrollRect = Engine::ObjectRef<Engine::ScrollRect>(scroll);
    view->viewArea = Engine::ObjectRef<Engine::RectTransform>(RectOfSecondTrial(viewport));

    Engine::Transform* inside = content->transform();
    HeadingOfSecondTrial(inside, PreviousHeadingYOfSecondTrial, SecondTrialView::PreviousHeading);
    PictureOfSecondTrial(inside, PreviousPictureYOfSecondTrial, "previousPost", view->previousPostRawImage,
                         view->previousPlaceholder);
    // The items are added from top to bottom, in the order they come up while scrolling.
    view->scrollEffectItems.push_back(SparkleOfSecondTrial(inside, FirstSparkleYOfSecondTrial, "アバターがふたりになりました"));
    HeadingOfSecondTrial(inside, NextHeadingYOfSecondTrial, SecondTrialView::NextHeading);
    PictureOfSecondTrial(inside, NextPictureYOfSecondTrial, "nextPost", view->nextPostRawImage, view->nextPlaceholder);
    view->scrollEffectItems.push_back(SparkleOfSecondTrial(inside, SecondSparkleYOfSecondTrial, "ふたりで並んで投稿しよう"));

    // A child of the root, not of the content, so it stays in place while the page scrolls, and it
    // is built after the scroll view so it lies on top. It is centred at x 275 and spans y 1084 to
    // 1140, 14 above the foot.
    Engine::GameObject* hint = PlaceInSecondTrial("scroller", at, 275, TitleHeightOfSecondTrial + viewHeight - 70, 200, 56);
    PanelOfSecondTrial(hint, InkOfSecondTrial, false);
    TextOfSecondTrial(hint, 26, WhiteOfSecondTrial, Engine::TextAnchor::MiddleCenter, "スクロール ▼");
    view->scroller = Engine::ObjectRef<Engine::GameObject>(hint);

    // Starts at 1334 - 180 = 1154, which is the title's 120 plus the view's 1034.
    Engine::GameObject* foot = PlaceInSecondTrial("foot", at, 0, ScreenHeightOfSecondTrial - FootHeightOfSecondTrial,
                                                  ScreenWidthOfSecondTrial, FootHeightOfSecondTrial);
    PanelOfSecondTrial(foot, BarOfSecondTrial, false);
    // Centred like the ribbons at x 95, with 30 above it and 40 below it inside the foot's 180.
    Engine::GameObject* confirm = PlaceInSecondTrial("confirmButton", foot->transform(), 95, 30, 560, 110);
    auto* button = confirm->AddComponent<ExButton>();
    // The panel made here is also the graphic the button tints for its states.
    button->SetTargetGraphic(PanelOfSecondTrial(confirm, AccentOfSecondTrial, true));
    TextOfSecondTrial(confirm, 34, WhiteOfSecondTrial, Engine::TextAnchor::MiddleCenter, SecondTrialView::ConfirmLabel);
    view->confirmButton = Engine::ObjectRef<ExButton>(button);
    return view;
}

}  // namespace

void SecondTrialView::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::IntroNewGLIMM);
    // Makes repeated calls harmless: the first registration for the path stays.
    if (Engine::Templates::IsRegistered(path)) return;
    // The builder yields the view, while the template needs the object it sits on, which is the
    // root of the screen.
    Engine::Templates::Register(path, [](Engine::Transform* parent) { return BuildScreenOfSecondTrial(parent)->gameObject(); });
}

}  // namespace Tamsine::UI
