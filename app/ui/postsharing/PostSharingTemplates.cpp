// The sharing screens' templates on the 750 x 1334 reference screen: the sharing screen (the post
// picture on top, the strip's place right under it, the bar of buttons below), the preview, the
// export dialog, and the watermark strip drawn off screen.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/TapDetector.h"
#include "app/ui/deco/RectZoom.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/postsharing/PostSharingPreview.h"
#include "app/ui/postsharing/PostSharingProgressView.h"
#include "app/ui/postsharing/PostSharingView.h"
#include "app/ui/postsharing/PostSharingWatermark.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/video/VideoPlayer.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

// Heights add up to the 1334 of the reference screen: 1084 for the picture leaves 250 for the bar
// of buttons.
constexpr float ScreenWidthOfSharing = 750;
constexpr float PictureHeightOfSharing = 1084;
// As wide as the picture, so the two can be joined without scaling: 750 x 1084 and 750 x 110 make
// a still of 750 x 1194.
constexpr float StripWidthOfSharing = 750;
constexpr float StripHeightOfSharing = 110;

constexpr Engine::Color BackOfSharing{0.08f, 0.08f, 0.1f, 1};
constexpr Engine::Color BarOfSharing{1, 1, 1, 1};
constexpr Engine::Color DimOfSharing{0, 0, 0, 0.6f};
constexpr Engine::Color PreviewBackOfSharing{0.06f, 0.06f, 0.08f, 0.92f};
constexpr Engine::Color PaperOfSharing{1, 1, 1, 1};
constexpr Engine::Color StripOfSharing{0.98f, 0.98f, 0.97f, 1};
constexpr Engine::Color InkOfSharing{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color QuietInkOfSharing{0.42f, 0.42f, 0.48f, 1};
constexpr Engine::Color KeyOfSharing{0.93f, 0.93f, 0.95f, 1};
constexpr Engine::Color ActionOfSharing{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color CampaignOfSharing{0.99f, 0.88f, 0.92f, 1};
constexpr Engine::Color CampaignInkOfSharing{0.7f, 0.16f, 0.36f, 1};
constexpr Engine::Color MarkTintOfSharing{0.86f, 0.92f, 0.98f, 1};
constexpr Engine::Color MarkInkOfSharing{0.16f, 0.36f, 0.66f, 1};
constexpr Engine::Color GaugeOfSharing{0.88f, 0.88f, 0.9f, 1};
// Fully transparent, for a panel that has to take presses without drawing anything.
constexpr Engine::Color ClearOfSharing{0, 0, 0, 0};
constexpr Engine::Color WhiteOfSharing{1, 1, 1, 1};

constexpr auto RectOfSharing = TemplatePlacement::RectOf;
constexpr auto PlaceInSharing = TemplatePlacement::PlaceTopLeft;

// Deduces the type from the pointer, so the builders need not spell it out for the fields they
// fill.
template <class T>
Engine::ObjectRef<T> RefOfSharing(T* object) {
    return Engine::ObjectRef<T>(object);
}

constexpr auto PanelOfSharing = TemplatePlacement::Panel;

constexpr auto TextOfSharing = TemplatePlacement::FillText;

// The coloured panel is the press target and the caption is a child of the same object. labelText
// is an optional out parameter for callers that change the caption later.
ExButton* ButtonOfSharing(const char* name, Engine::Transform* parent, float x, float y, float width, float height,
                          Engine::Color color, Engine::Color ink, const char* label, int fontSize = 28,
                          ExTmpText** labelText = nullptr) {
    Engine::GameObject* go = PlaceInSharing(name, parent, x, y, width, height);
    PanelOfSharing(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    ExTmpText* text = TextOfSharing(go, fontSize, ink, Engine::TextAnchor::MiddleCenter, label);
    if (labelText) *labelText = text;
    return button;
}

// A one-line name drawn as a picture, so that it is measured and can be cut to its width.
Brivel::UI::NativeText* NameOfSharing(const char* name, Engine::Transform* parent, float x, float y, float width,
                                      float height, int fontSize) {
    auto* text = PlaceInSharing(name, parent, x, y, width, height)->AddComponent<Brivel::UI::NativeText>();
    text->SetFontSize(fontSize);
    text->SetColor(InkOfSharing);
    text->SetAlignment(Engine::TextAnchor::MiddleLeft);
    text->SetRaycastTarget(false);
    // Drawn with a clear background, so only the letters lie on the strip.
    text->SetRenderType(Brivel::UI::NativeText::RenderType::Png);
    // Overflow instead of wrapping keeps a long name on one line, so its measured width is that of
    // the whole name.
    text->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    return text;
}

// Centred in the strip's height, as (110 - 42) / 2 = 34. Both marks are built at this same place,
// so at most one should be active at a time; both start hidden.
Engine::GameObject* MarkOfSharing(const char* name, Engine::Transform* parent, const char* label) {
    Engine::GameObject* go = PlaceInSharing(name, parent, 280, 34, 100, 42);
    PanelOfSharing(go, MarkTintOfSharing, false);
    TextOfSharing(go, 20, MarkInkOfSharing, Engine::TextAnchor::MiddleCenter, label);
    go->SetActive(false);
    return go;
}

// Lays the strip out for its plain form, with only the user's name and id showing. The line, the
// marks and the opponent's texts are built hidden in their final places, so the other forms only
// need to switch objects on and shorten the name.
PostSharingWatermark* BuildWatermark(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("PostSharingWatermark", parent);
    auto* rect = RectOfSharing(root);
    // A fixed size instead of stretching, because the strip is drawn off screen and its size must
    // not depend on its parent.
    rect->SetSizeDelta({StripWidthOfSharing, StripHeightOfSharing});
    PanelOfSharing(root, StripOfSharing, false);
    auto* strip = root->AddComponent<PostSharingWatermark>();
    // Alone, the name may run from 24 to 544. Next to a mark it must end at 24 + 220 = 244, before
    // the line at 262 and the mark at 280. Moving either of them means changing this limit too.
    strip->nameMaxWidth = 520;
    strip->nameMaxWidthBySwitchAndMix = 220;
    Engine::Transform* at = root->transform();
    strip->userNameText = RefOfSharing(NameOfSharing("UserName", at, 24, 10, 520, 50, 30));
    // Lies under the name: the name takes 10 to 60 and the id 64 to 98 of the strip's 110.
    ExTmpText* userId =
        TextOfSharing(PlaceInSharing("UserId", at, 24, 64, 400, 34), 22, QuietInkOfSharing, Engine::TextAnchor::MiddleLeft, "");
    // Ids come from the server: shown as they are, never read as mark-up.
    userId->SetSupportRichText(false);
    strip->userIdText = RefOfSharing(userId);
    // Separates the user's side from the mark and the opponent; 20 units stay free above and below
    // it.
    Engine::GameObject* line = PlaceInSharing("Line", at, 262, 20, 2, 70);
    PanelOfSharing(line, QuietInkOfSharing, false);
    line->SetActive(false);
    strip->lineIgame = RefOfSharing(line);
    strip->mixObject = RefOfSharing(MarkOfSharing("Mix", at, "MIX"));
    strip->switchObject = RefOfSharing(MarkOfSharing("Switch", at, "SWITCH"));
    // Begins after the mark, which ends at 380, and gets the same 220 units as the shortened user
    // name.
    Brivel::UI::NativeText* opponent = NameOfSharing("OpponentName", at, 396, 30, 220, 50, 26);
    opponent->gameObject()->SetActive(false);
    strip->opponentNameText = RefOfSharing(opponent);
    // Takes the opponent's place when that account is gone, so only one of the two texts should be
    // active. It may be wider than a name and ends at 726, which leaves the same 24 units as on
    // the left.
    ExTmpText* deleted = TextOfSharing(PlaceInSharing("DeletedOpponent", at, 396, 30, 330, 50), 24, QuietInkOfSharing,
                                       Engine::TextAnchor::MiddleLeft, "削除されたユーザー");
    deleted->gameObject()->SetActive(false);
    strip->deleteOpponentText = RefOfSharing(deleted);
    return strip;
}

// Builds the screen from back to front: picture, bar, strip, flash. The strip lies over the top of
// the bar and the flash over everything, so a new child has to be added at the right step.
PostSharing::PostSharingView* BuildSharingView(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("PostSharingView", parent);
    Brivel::RectTransformExtension::Stretch(RectOfSharing(root));
    PanelOfSharing(root, BackOfSharing, true);
    auto* view = root->AddComponent<PostSharing::PostSharingView>();
    Engine::Transform* at = root->transform();

    // The picture: a tap closes the screen, a pinch or a drag zooms and moves it within its frame.
    Engine::GameObject* frame = PlaceInSharing("PictureFrame", at, 0, 0, ScreenWidthOfSharing, PictureHeightOfSharing);
    // The transparent panel makes the frame take the presses. The picture itself takes none, so
    // taps and pinches both arrive at the frame, where the detector and the zoom sit.
    PanelOfSharing(frame, ClearOfSharing, true);
    // Clips the zoomed picture to the frame, so it never covers the buttons.
    frame->AddComponent<Engine::RectMask2D>();
    Engine::GameObject* picture = Engine::GameObject::CreateUI("PostImage", frame->transform());
    auto* pictureRect = RectOfSharing(picture);
    // Anchored to the middle of the frame's top edge but with its pivot in its own centre, so
    // scaling grows it evenly to all sides.
    pictureRect->SetAnchorMin({0.5f, 1});
    pictureRect->SetAnchorMax({0.5f, 1});
    pictureRect->SetPivot({0.5f, 0.5f});
    pictureRect->SetSizeDelta({ScreenWidthOfSharing, PictureHeightOfSharing});
    // The pivot lies half the height below the top edge: -1084 / 2 = -542 puts the picture's top
    // exactly on the frame's.
    pictureRect->SetAnchoredPosition({0, -PictureHeightOfSharing / 2});
    auto* postImage = picture->AddComponent<ExRawImage>();
    postImage->SetRaycastTarget(false);
    view->postImage = RefOfSharing(postImage);
    view->tapDetector = RefOfSharing(frame->AddComponent<TapDetector>());
    auto* zoom = frame->AddComponent<RectZoom>();
    zoom->targetRect = RefOfSharing(pictureRect);
    // At full zoom the 750 wide picture is 2250 wide, so a third of its width shows at once.
    zoom->maxScale = 3;
    view->rectZoom = RefOfSharing(zoom);

    // Fills what the picture leaves, from 1084 to 1334.
    Engine::GameObject* bar =
        PlaceInSharing("BottomBar", at, 0, PictureHeightOfSharing, ScreenWidthOfSharing, 1334 - PictureHeightOfSharing);
    PanelOfSharing(bar, BarOfSharing, true);
    // Sits above the buttons at the right: it ends at 440 + 290 = 730 across and at 60 down, while
    // the buttons begin at 80. Hidden until a campaign applies.
    Engine::GameObject* campaign = PlaceInSharing("CampaignLabel", bar->transform(), 440, 14, 290, 46);
    PanelOfSharing(campaign, CampaignOfSharing, false);
    TextOfSharing(campaign, 22, CampaignInkOfSharing, Engine::TextAnchor::MiddleCenter, "キャンペーン開催中");
    campaign->SetActive(false);
    view->campaignLabel = RefOfSharing(campaign);

    // Four buttons start at 15, 200, 385 and 570, with 20 units between them. The last ends at
    // 735, which leaves the same 15 units as on the left; a fifth would not fit without new sizes.
    constexpr float ButtonY = 80, ButtonWidth = 165, ButtonHeight = 130, ButtonStep = 185, FirstX = 15;
    Engine::Transform* buttons = bar->transform();
    view->itemListButton = RefOfSharing(ButtonOfSharing("ItemListButton", buttons, FirstX, ButtonY, ButtonWidth,
                                                        ButtonHeight, KeyOfSharing, InkOfSharing, "アイテム一覧", 24));
    view->takeMovieButton = RefOfSharing(ButtonOfSharing("TakeMovieButton", buttons, FirstX + ButtonStep, ButtonY,
                                                         ButtonWidth, ButtonHeight, KeyOfSharing, InkOfSharing, "動画"));
    view->takeImageButton = RefOfSharing(ButtonOfSharing("TakeImageButton", buttons, FirstX + 2 * ButtonStep, ButtonY,
                                                         ButtonWidth, ButtonHeight, KeyOfSharing, InkOfSharing, "写真"));
    view->postSettingButton = RefOfSharing(ButtonOfSharing("PostSettingButton", buttons, FirstX + 3 * ButtonStep, ButtonY,
                                                           ButtonWidth, ButtonHeight, KeyOfSharing, InkOfSharing,
                                                           "投稿設定", 24));
    // The tutorial bubbles point at these anchors' pivots and lie beside them by fixed offsets: the
    // item list's pivot is its button's middle, the capture buttons' lies inside the still button
    // far enough right that the bubble pushed to the left stays on screen.
    constexpr float CaptureTailX = FirstX + 2 * ButtonStep + ButtonWidth - 50;
    // Moves the pivot to x without moving the rect: the pivot becomes the share of the width left
    // of x, and the position becomes x itself. The left edge stays at x - pivot * width = left.
    // The 1 and the 0 keep the pivot on the bar's top edge. Both calls are needed, since changing
    // the pivot alone would shift the rect.
    const auto pivotAt = [](Engine::RectTransform* rect, float x, float left, float width) {
        rect->SetPivot({(x - left) / width, 1});
        rect->SetAnchoredPosition({x, 0});
        return rect;
    };
    // The pivot is at 15 + 82.5 = 97.5, which is (97.5 - 15) / 165 = 0.5 of the rect.
    view->itemListTutorialPopRect = RefOfSharing(
        pivotAt(RectOfSharing(PlaceInSharing("ItemListTutorialPop", buttons, FirstX, 0, ButtonWidth, ButtonY)),
                FirstX + ButtonWidth / 2, FirstX, ButtonWidth));
    // One rect spans the movie and the still button, from 200 to 550. Its pivot at 500 is (500 -
    // 200) / 350, about 0.86 of the width.
    view->shareTutorialPopRect = RefOfSharing(pivotAt(
        RectOfSharing(PlaceInSharing("ShareTutorialPop", buttons, FirstX + ButtonStep, 0, ButtonWidth + ButtonStep, ButtonY)),
        CaptureTailX, FirstX + ButtonStep, ButtonWidth + ButtonStep));

    // The strip as it will be joined beneath the picture, shown while a still is taken.
    Engine::GameObject* strip =
        PlaceInSharing("WatermarkImage", at, 0, PictureHeightOfSharing, StripWidthOfSharing, StripHeightOfSharing);
    // Drawn over the top 110 units of the bar, from 1084 to 1194. It takes no presses and starts
    // hidden.
    auto* stripImage = strip->AddComponent<ExRawImage>();
    stripImage->SetRaycastTarget(false);
    strip->SetActive(false);
    view->watermarkImage = RefOfSharing(stripImage);
    // Only the template is loaded here, no strip is made yet. It must already be registered under
    // this path when the screen is built.
    view->watermarkPrefab = Engine::Template<PostSharingWatermark>::Load(PostSharingWatermark::TemplatePath);

    // Comes last so that the white covers the whole screen. It lets presses through, and the
    // canvas group allows it to be faded as one piece.
    Engine::GameObject* flash = TemplatePlacement::Stretched("FlushImage", at);
    PanelOfSharing(flash, WhiteOfSharing, false);
    view->flushImageCanvas = RefOfSharing(flash->AddComponent<Engine::CanvasGroup>());
    flash->SetActive(false);
    return view;
}

// The image is 500 x 796, two thirds of the joined still: 750 x 2/3 = 500 and (1084 + 110) x 2/3 =
// 796. If the strip or the picture changes height, these numbers have to follow or the still is
// drawn distorted.
PostSharing::PostSharingPreview* BuildPreview(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("SharePreview", parent);
    Brivel::RectTransformExtension::Stretch(RectOfSharing(root));
    // Almost opaque and a press target: the sharing screen shows through faintly, but its buttons
    // cannot be pressed.
    PanelOfSharing(root, PreviewBackOfSharing, true);
    auto* preview = root->AddComponent<PostSharing::PostSharingPreview>();
    // Marks the preview as a part laid over a screen, so the sharing screen beneath stays drawn.
    preview->isParts = true;
    preview->inTransitionType = TransitionType::Fade;
    preview->outTransitionType = TransitionType::Fade;
    // The player sits on the root and not on the image, because the image's object is switched off
    // until a video is ready and again when its texture is released.
    preview->videoPlayer = RefOfSharing(root->AddComponent<Engine::VideoPlayer>());
    Engine::Transform* at = root->transform();

    preview->closeButton =
        RefOfSharing(ButtonOfSharing("CloseButton", at, 20, 20, 150, 64, KeyOfSharing, InkOfSharing, "閉じる", 26));
    // The still's proportions: the picture with its strip.
    auto* image = PlaceInSharing("PostPreviewImage", at, 125, 100, 500, 796)->AddComponent<ExRawImage>();
    image->SetRaycastTarget(false);
    preview->postPreviewImage = RefOfSharing(image);

    // Save runs from 60 to 360 and share from 390 to 690, which leaves 60 units on both sides.
    // Both end at 1010, above the campaign block at 1040.
    preview->saveLocalButton =
        RefOfSharing(ButtonOfSharing("SaveLocalButton", at, 60, 920, 300, 90, PaperOfSharing, InkOfSharing, "保存", 30));
    preview->shareButton =
        RefOfSharing(ButtonOfSharing("ShareButton", at, 390, 920, 300, 90, ActionOfSharing, WhiteOfSharing, "シェア", 30));

    // Centred with 40 units on both sides and ending at 1290, within the 1334 of the screen.
    Engine::GameObject* campaign = PlaceInSharing("CampaignRoot", at, 40, 1040, 670, 250);
    PanelOfSharing(campaign, CampaignOfSharing, false);
    // Starts empty; SetCampaignInfo writes the dates.
    preview->campaignScheduleText = RefOfSharing(TextOfSharing(PlaceInSharing("Schedule", campaign->transform(), 20, 20, 630, 50),
                                                               24, CampaignInkOfSharing, Engine::TextAnchor::MiddleCenter, ""));
    // The caption comes from the campaign's data, so the label is taken out of the helper and kept
    // for SetCampaignInfo.
    ExTmpText* campaignLabel = nullptr;
    preview->campaignButton = RefOfSharing(ButtonOfSharing("CampaignButton", campaign->transform(), 20, 110, 630, 100,
                                                           CampaignInkOfSharing, WhiteOfSharing, "", 28, &campaignLabel));
    preview->campaignButtonText = RefOfSharing(campaignLabel);
    // Shown only once SetCampaignInfo is given a campaign, so without one no empty block appears.
    campaign->SetActive(false);
    preview->campaignRoot = RefOfSharing(campaign);
    return preview;
}

// A dimmed backdrop with a sheet that holds the title, the gauge and the cancel button. The bar is
// a child of its frame, and the view measures the frame when it opens, so the gauge can be resized
// here alone.
PostSharingProgressView* BuildProgress(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("ExportDialog", parent);
    Brivel::RectTransformExtension::Stretch(RectOfSharing(root));
    // Covers the whole screen and takes the presses, so nothing beneath can be used while an
    // export runs.
    PanelOfSharing(root, DimOfSharing, true);
    auto* dialog = root->AddComponent<PostSharingProgressView>();
    // The sharing screen under the dim stays drawn.
    dialog->isParts = true;
    dialog->inTransitionType = TransitionType::Fade;
    dialog->outTransitionType = TransitionType::Fade;

    // Centred both ways: (750 - 600) / 2 = 75 and (1334 - 400) / 2 = 467.
    Engine::GameObject* sheet = PlaceInSharing("Sheet", root->transform(), 75, 467, 600, 400);
    PanelOfSharing(sheet, PaperOfSharing, true);
    TextOfSharing(PlaceInSharing("Title", sheet->transform(), 0, 50, 600, 60), 32, InkOfSharing,
                  Engine::TextAnchor::MiddleCenter, "動画を書き出しています");
    // Centred in the sheet, as (600 - 480) / 2 = 60. Its 480 units are the bar's width at a
    // fraction of 1.
    Engine::GameObject* frame = PlaceInSharing("BarFrame", sheet->transform(), 60, 170, 480, 24);
    PanelOfSharing(frame, GaugeOfSharing, false);
    dialog->barFrame = RefOfSharing(RectOfSharing(frame));
    Engine::GameObject* bar = Engine::GameObject::CreateUI("Bar", frame->transform());
    auto* barRect = RectOfSharing(bar);
    // Anchor and pivot are both at the middle of the left edge, so a change of width moves only
    // the right end. With a centred pivot the bar would grow to both sides.
    barRect->SetAnchorMin({0, 0.5f});
    barRect->SetAnchorMax({0, 0.5f});
    barRect->SetPivot({0, 0.5f});
    // Starts with no width; at a fraction of 0.25 the view makes it 480 x 0.25 = 120 wide.
    barRect->SetSizeDelta({0, 24});
    barRect->SetAnchoredPosition({0, 0});
    // The panel helper returns the image it adds, and the view reaches the bar's rect through that
    // image.
    dialog->barImage = RefOfSharing(PanelOfSharing(bar, ActionOfSharing, false));
    // Centred under the gauge: 150 + 300 + 150 = 600. The view itself subscribes to it when it
    // opens.
    dialog->cancelButton = RefOfSharing(
        ButtonOfSharing("CancelButton", sheet->transform(), 150, 260, 300, 84, KeyOfSharing, InkOfSharing, "キャンセル"));
    return dialog;
}

// A template because the builders return different view types; what they share is gameObject().
// The builder is copied into the lambda, which outlives this call. Registering the same kind twice
// is harmless, since a known path returns early.
template <class Builder>
void RegisterOfSharing(SubLayerType kind, Builder builder) {
    const std::string path = SubLayerTypeExtension::ToResourcePath(kind);
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [builder](Engine::Transform* parent) -> Engine::GameObject* {
        return builder(parent)->gameObject();
    });
}

}  // namespace

// Uses the strip's own path instead of one from a layer type, since the strip is instantiated by
// the sharing screen and not opened as a layer.
void PostSharingWatermark::RegisterTemplate() {
    if (Engine::Templates::IsRegistered(TemplatePath)) return;
    Engine::Templates::Register(TemplatePath, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildWatermark(parent)->gameObject();
    });
}

void PostSharing::PostSharingView::RegisterTemplate() {
    // The screen holds the strip's template.
    PostSharingWatermark::RegisterTemplate();
    RegisterOfSharing(SubLayerType::PostSharingView, &BuildSharingView);
}

void PostSharing::PostSharingPreview::RegisterTemplate() { RegisterOfSharing(SubLayerType::SharePreview, &BuildPreview); }

void PostSharingProgressView::RegisterTemplate() { RegisterOfSharing(SubLayerType::ExportDialog, &BuildProgress); }

}  // namespace Tamsine::UI
