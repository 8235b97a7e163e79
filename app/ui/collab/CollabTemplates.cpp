// The two collab dialogs' templates: a sheet at the bottom over a dimmed screen, the host's
// picture and row in the middle, the actions under them.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/collab/CollabConfirmView.h"
#include "app/ui/collab/CollabInfoDialog.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

// The layout width the positions below assume: a button at x 60 with width 630 leaves 60 on the
// right as well.
constexpr float WidthOfCollab = 750;
constexpr Engine::Color DimOfCollab{0, 0, 0, 0.5f};
constexpr Engine::Color PaperOfCollab{1, 1, 1, 1};
constexpr Engine::Color InkOfCollab{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color ActionOfCollab{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color QuietOfCollab{0.9f, 0.9f, 0.92f, 1};
constexpr Engine::Color FanOfCollab{0.92f, 0.36f, 0.52f, 1};
// The marks: a light tint with the ink of its hue, legible at their small size.
constexpr Engine::Color MarkOfCollab{0.86f, 0.92f, 0.98f, 1};
constexpr Engine::Color MarkInkOfCollab{0.16f, 0.36f, 0.66f, 1};
constexpr Engine::Color FanMarkOfCollab{0.99f, 0.88f, 0.92f, 1};
constexpr Engine::Color FanMarkInkOfCollab{0.7f, 0.16f, 0.36f, 1};
constexpr Engine::Color PictureOfCollab{0.94f, 0.93f, 0.96f, 1};
// For buttons laid over the host's picture and row: they take the touches while what is under them
// stays visible.
constexpr Engine::Color ClearOfCollab{0, 0, 0, 0};
constexpr Engine::Color WhiteOfCollab{1, 1, 1, 1};

const char* const MixExplainOfCollab = "あなたのGLIMMをこのコーデに組み合わせて\n2ショットを作れます";
const char* const MashupExplainOfCollab = "このコーデのGLIMMをあなたのGLIMMと\n入れ替えたコーデを作れます";

// This and the next three are pointers to the shared placement helpers. A function pointer carries
// no default arguments, so each call has to pass them all.
constexpr auto RectOfCollab = TemplatePlacement::RectOf;

constexpr auto PlaceInCollab = TemplatePlacement::PlaceTopLeft;

constexpr auto PanelOfCollab = TemplatePlacement::Panel;

constexpr auto TextOfCollab = TemplatePlacement::FillText;

// A full-width action, 84 high, at y below the sheet's top. When labelText is given it receives
// the label's text component, for a caller that writes the label later; otherwise the label stays
// as built.
ExButton* ButtonOfCollab(const char* name, Engine::Transform* parent, float y, Engine::Color color, const char* label,
                         Engine::Color ink = WhiteOfCollab, ExTmpText** labelText = nullptr) {
    Engine::GameObject* go = PlaceInCollab(name, parent, 60, y, 630, 84);
    PanelOfCollab(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    ExTmpText* text = TextOfCollab(go, 30, ink, Engine::TextAnchor::MiddleCenter, label);
    if (labelText) *labelText = text;
    return button;
}

// A look that is not a button: the same size and place, no touches.
Engine::GameObject* LookOfCollab(const char* name, Engine::Transform* parent, float y, Engine::Color color,
                                 const char* label) {
    Engine::GameObject* go = PlaceInCollab(name, parent, 60, y, 630, 84);
    PanelOfCollab(go, color, false);
    TextOfCollab(go, 30, InkOfCollab, Engine::TextAnchor::MiddleCenter, label);
    return go;
}

// Marks are built inactive, so no relation shows until the view or dialog has been given one.
Engine::GameObject* MarkOfCollabAt(const char* name, Engine::Transform* parent, float x, float y, float width,
                                   Engine::Color color, Engine::Color ink, const char* label) {
    Engine::GameObject* go = PlaceInCollab(name, parent, x, y, width, 44);
    PanelOfCollab(go, color, false);
    TextOfCollab(go, 22, ink, Engine::TextAnchor::MiddleCenter, label);
    go->SetActive(false);
    return go;
}

// The sheet over the dimmed screen, and its title.
Engine::GameObject* SheetOfCollab(AbstractSubLayer& screen, Engine::GameObject* root, float height) {
    // The screen under the dim stays drawn.
    screen.isParts = true;
    screen.inTransitionType = TransitionType::Fade;
    screen.outTransitionType = TransitionType::Fade;
    // The dim covers the whole root and takes touches, so a tap beside the sheet does not reach
    // the screen under it.
    PanelOfCollab(root, DimOfCollab, true);
    Engine::GameObject* sheet = Engine::GameObject::CreateUI("Sheet", root->transform());
    // Only the height differs between the two sheets; the positions of their parts count from the
    // sheet's top edge.
    Brivel::RectTransformExtension::BottomStretch(RectOfCollab(sheet), height);
    PanelOfCollab(sheet, PaperOfCollab, true);
    return sheet;
}

// Built empty across the full width; the title is written when the view or dialog is set up.
ExTmpText* TitleOfCollab(Engine::Transform* sheet) {
    return TextOfCollab(PlaceInCollab("Title", sheet, 0, 30, WidthOfCollab, 70), 44, InkOfCollab,
                        Engine::TextAnchor::MiddleCenter, "");
}

// Carries the parts of one host block to the builder, which copies them into its own references.
// The pointers own nothing: the objects are children of the sheet.
struct HostPartsOfCollab {
    ExRawImage* thumb;
    UserInfoItem* row;
    ExButton* postButton;
    ExButton* profileButton;
    Engine::GameObject* follower;
    Engine::GameObject* following;
    Engine::GameObject* friends;
    Engine::GameObject* fanJoined;
};

// The host's picture (a button to the post) beside the host's row (a button to the profile), the
// relation marks under the row.
HostPartsOfCollab HostOfCollab(Engine::Transform* sheet, float y) {
    HostPartsOfCollab parts{};
    Engine::GameObject* picture = PlaceInCollab("HostThumb", sheet, 40, y, 150, 200);
    parts.thumb = picture->AddComponent<ExRawImage>();
    parts.thumb->SetColor(PictureOfCollab);
    // The same rectangle as the picture, so a tap anywhere on the picture is a tap on this button.
    Engine::GameObject* post = PlaceInCollab("HostPostButton", sheet, 40, y, 150, 200);
    PanelOfCollab(post, ClearOfCollab, true);
    parts.postButton = post->AddComponent<ExButton>();
    parts.postButton->useDisablePanel = false;

    UserInfoItem::RegisterTemplate();
    Engine::GameObject* rowObject = UserInfoItem::BuildTemplate(sheet);
    auto* rowRect = RectOfCollab(rowObject);
    // The row comes with a layout of its own, so anchors, pivot and size are all set here to pin
    // it to the sheet's top left corner.
    rowRect->SetAnchorMin({0, 1});
    rowRect->SetAnchorMax({0, 1});
    rowRect->SetPivot({0, 1});
    rowRect->SetSizeDelta({520, 120});
    // Anchored positions grow upwards, hence the minus: with y 240 the row sits at -250, exactly
    // under the profile button placed at 250 below.
    rowRect->SetAnchoredPosition({200, -(y + 10)});
    parts.row = rowObject->GetComponent<UserInfoItem>();
    Engine::GameObject* profile = PlaceInCollab("HostProfileButton", sheet, 200, y + 10, 520, 120);
    PanelOfCollab(profile, ClearOfCollab, true);
    parts.profileButton = profile->AddComponent<ExButton>();
    parts.profileButton->useDisablePanel = false;

    // One follow mark at a time; the fan mark beside it.
    const float marks = y + 146;
    // The three follow marks share one place, x 210 to 460, so showing two would overlap them. The
    // fan mark starts at 470 and can show together with any of them.
    parts.follower =
        MarkOfCollabAt("FollowerStatus", sheet, 210, marks, 250, MarkOfCollab, MarkInkOfCollab, "フォローされています");
    parts.following = MarkOfCollabAt("FollowingStatus", sheet, 210, marks, 250, MarkOfCollab, MarkInkOfCollab, "フォロー中");
    parts.friends = MarkOfCollabAt("FriendStatus", sheet, 210, marks, 250, MarkOfCollab, MarkInkOfCollab, "相互フォロー");
    parts.fanJoined =
        MarkOfCollabAt("FanJoinedStatus", sheet, 470, marks, 210, FanMarkOfCollab, FanMarkInkOfCollab, "ファンクラブ会員");
    return parts;
}

// Deduces the type from the pointer, so the assignments below need not name it.
template <class T>
Engine::ObjectRef<T> RefOfCollab(T* object) {
    return Engine::ObjectRef<T>(object);
}

CollabConfirmView* BuildConfirm(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("CollabConfirmView", parent);
    Brivel::RectTransformExtension::Stretch(RectOfCollab(root));
    // Added before the sheet is built, because SheetOfCollab sets the layer's transition fields on
    // it.
    auto* view = root->AddComponent<CollabConfirmView>();
    // The last button ends at 808 + 84 = 892, which leaves 48 under it.
    Engine::Transform* sheet = SheetOfCollab(*view, root, 940)->transform();

    view->title = RefOfCollab(TitleOfCollab(sheet));
    Engine::GameObject* campaign = PlaceInCollab("Campaign", sheet, 560, 40, 150, 48);
    PanelOfCollab(campaign, FanMarkOfCollab, false);
    TextOfCollab(campaign, 26, FanMarkInkOfCollab, Engine::TextAnchor::MiddleCenter, "開催中");
    // The badge appears only through SetCampaignObjectActive.
    campaign->SetActive(false);
    view->campaignObject = RefOfCollab(campaign);

    // Both explanations occupy the same box, and Setup shows one and hides the other.
    Engine::GameObject* mix = PlaceInCollab("MixExplain", sheet, 40, 110, 670, 110);
    TextOfCollab(mix, 26, InkOfCollab, Engine::TextAnchor::MiddleCenter, MixExplainOfCollab);
    view->mixExplain = RefOfCollab(mix);
    Engine::GameObject* mashup = PlaceInCollab("MashupExplain", sheet, 40, 110, 670, 110);
    TextOfCollab(mashup, 26, InkOfCollab, Engine::TextAnchor::MiddleCenter, MashupExplainOfCollab);
    view->mashupExplain = RefOfCollab(mashup);

    // The picture is the tallest part of the block and ends at 240 + 200 = 440, 40 above the first
    // button.
    const HostPartsOfCollab host = HostOfCollab(sheet, 240);
    view->hostThumb = RefOfCollab(host.thumb);
    view->hostInfoItem = RefOfCollab(host.row);
    view->hostPostButton = RefOfCollab(host.postButton);
    view->hostProfileButton = RefOfCollab(host.profileButton);
    view->followerStatus = RefOfCollab(host.follower);
    view->followingStatus = RefOfCollab(host.following);
    view->friendStatus = RefOfCollab(host.friends);
    view->fanJoinedStatus = RefOfCollab(host.fanJoined);

    // The start buttons step by 104, their height of 84 plus a gap of 20. Moving one means moving
    // those under it.
    view->avatarBtn = RefOfCollab(ButtonOfCollab("AvatarButton", sheet, 480, ActionOfCollab, "コーデを作る"));
    view->choiceBtn = RefOfCollab(ButtonOfCollab("ChoiceButton", sheet, 584, ActionOfCollab, "おまかせコーデ"));
    view->historyBtn = RefOfCollab(ButtonOfCollab("HistoryButton", sheet, 688, ActionOfCollab, "過去のコーデから"));
    // Set apart from the start buttons by a wider gap, 36 after 688 + 84 = 772, and by the quiet
    // colour, which needs dark ink instead of the default white.
    view->listBtn = RefOfCollab(ButtonOfCollab("ListButton", sheet, 808, QuietOfCollab, "作品一覧を見る", InkOfCollab));
    return view;
}

CollabInfoDialog* BuildInfo(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("CollabInfoDialog", parent);
    Brivel::RectTransformExtension::Stretch(RectOfCollab(root));
    auto* dialog = root->AddComponent<CollabInfoDialog>();
    // Lower than the confirmation, as the last action ends at 704 + 84 = 788.
    Engine::Transform* sheet = SheetOfCollab(*dialog, root, 900)->transform();

    dialog->title = RefOfCollab(TitleOfCollab(sheet));
    dialog->text = RefOfCollab(TextOfCollab(PlaceInCollab("Text", sheet, 40, 110, 670, 100), 26, InkOfCollab,
                                            Engine::TextAnchor::MiddleCenter, ""));
    // Left-aligned, unlike the text above it. It ends at 220 + 120 = 340, 20 above the host block.
    dialog->subText = RefOfCollab(TextOfCollab(PlaceInCollab("SubText", sheet, 120, 220, 510, 120), 24, InkOfCollab,
                                               Engine::TextAnchor::MiddleLeft, ""));

    const HostPartsOfCollab host = HostOfCollab(sheet, 360);
    dialog->hostThumb = RefOfCollab(host.thumb);
    dialog->hostInfoItem = RefOfCollab(host.row);
    dialog->hostPostButton = RefOfCollab(host.postButton);
    dialog->hostProfileButton = RefOfCollab(host.profileButton);
    dialog->followertatus = RefOfCollab(host.follower);
    dialog->followingStatus = RefOfCollab(host.following);
    dialog->friendStatus = RefOfCollab(host.friends);
    dialog->fanJoinedStatus = RefOfCollab(host.fanJoined);

    // The caller names the action.
    ExTmpText* actionLabel = nullptr;
    // The call fills actionLabel, so it has to come before the next line reads it.
    dialog->button = RefOfCollab(ButtonOfCollab("Button", sheet, 600, ActionOfCollab, "", WhiteOfCollab, &actionLabel));
    dialog->buttonLabel = RefOfCollab(actionLabel);
    // In the same place as the button above, which it replaces once the user follows the host.
    // SetUp and ChangeFollowStatus keep the two from showing together.
    dialog->followingButton = RefOfCollab(LookOfCollab("FollowingButton", sheet, 600, QuietOfCollab, "フォロー中"));
    dialog->fanClubButton = RefOfCollab(ButtonOfCollab("FanClubButton", sheet, 704, FanOfCollab, "ファンクラブに入る"));
    // Shares its place with the fan-club button; ChangeFanStatus shows at most one of them.
    dialog->fanRequestedButton =
        RefOfCollab(LookOfCollab("FanRequestedButton", sheet, 704, QuietOfCollab, "ファンクラブ申請中"));
    return dialog;
}

}  // namespace

void CollabConfirmView::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CollabConfirmView);
    // Makes repeated calls harmless: the first registration of the path stays.
    if (Engine::Templates::IsRegistered(path)) return;
    // Nothing is built here. The builder runs when the template is instantiated, captures nothing
    // and makes a new tree under the given parent each time.
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildConfirm(parent)->gameObject();
    });
}

// Works like the registration above, under the dialog's own path, so either template can be
// registered without the other.
void CollabInfoDialog::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CollabInfoDialog);
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        // The dialog component sits on the root, so its game object is the whole tree, dim and
        // sheet included.
        return BuildInfo(parent)->gameObject();
    });
}

}  // namespace Tamsine::UI
