/*
 * Builds the join request dialog in code and fills it for one user. Setup subscribes to the
 * profile's picture, copies the name and id once, chooses the follow texts and connects the button
 * to joinSubject, which JoinObs exposes. Picture changes pass through ShowThumb, which shows a
 * texture at once or starts a load by address. Two serial disposables hold the picture watch and
 * the running load, so a new one ends the one before it, and OnDestroy ends both.
 */
#include "app/ui/fan/FanJoinDialog.h"

#include <utility>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/fan/FanDialogParts.h"
#include "app/ui/userlist/UserListRowParts.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ProfileBasicModel.h"
#include "app/utility/text/TextExtension.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

namespace Parts = FanDialogParts;
using Brivel::RectTransformExtension;

constexpr float PanelWidthOfJoinDialog = 680;
constexpr float PanelHeightOfJoinDialog = 600;
constexpr const char* EllipsisOfJoinDialog = "...";

// A rectangle hung from the panel's top centre, `top` below its edge.
Engine::GameObject* TopCentred(const char* name, Engine::Transform* parent, float top, Engine::Vector2 size) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    Engine::RectTransform* rect = Parts::RectOf(go);
    // Anchors and pivot all sit at the top centre, so `top` is the distance between the two upper
    // edges; y points up, hence the minus sign below.
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition({0, -top});
    return go;
}

ExTmpText* LabelOfJoinDialog(Engine::GameObject* go, int fontSize, Engine::Color color, const char* value) {
    ExTmpText* text = UserListRowParts::Label(go, fontSize, color, Engine::TextAnchor::MiddleCenter);
    text->SetText(value);
    return text;
}

Engine::GameObject* BuildFanJoinDialog(Engine::Transform* parent) {
    Engine::GameObject* screen = Parts::Screen("FanJoinDialog", parent);
    auto* dialog = screen->AddComponent<FanJoinDialog>();
    dialog->useCurtain = true;
    dialog->isParts = true;
    // 560 is narrower than the 620 wide name box, so a name cut to fit keeps about 30 free on both
    // sides.
    dialog->nameMaxWidth = PanelWidthOfJoinDialog - 120;
    Engine::GameObject* panel = Parts::Panel(screen->transform(), {PanelWidthOfJoinDialog, PanelHeightOfJoinDialog});

    // A frame behind the picture, so that its place shows while it loads.
    Engine::GameObject* frame = TopCentred("thumbFrame", panel->transform(), 36, {168, 168});
    // The frame covers 36 to 204 below the panel's edge and the picture 40 to 200, which leaves a
    // border of 4 all round.
    auto* frameImage = frame->AddComponent<ExImage>();
    frameImage->SetColor(Parts::QuietColor);
    frameImage->SetRaycastTarget(false);
    Engine::GameObject* thumb = TopCentred("thumb", panel->transform(), 40, {160, 160});
    dialog->thumb = thumb->AddComponent<ExRawImage>();
    // When the asset is missing or does not decode, defaultThumb stays null and ShowThumb has no
    // default picture to set.
    if (auto asset = Engine::Resources::Load("UI/None")) {
        auto texture = Engine::Texture2D::Create(2, 2);
        if (texture->LoadImage(asset->bytes())) dialog->defaultThumb = texture;
    }

    Engine::GameObject* name = TopCentred("userName", panel->transform(), 216, {PanelWidthOfJoinDialog - 60, 50});
    auto* nameText = name->AddComponent<Brivel::UI::NativeText>();
    nameText->SetFontSize(30);
    nameText->SetColor(Parts::InkColor);
    nameText->SetAlignment(Engine::TextAnchor::MiddleCenter);
    nameText->SetRaycastTarget(false);
    // Other users' names: one plain line, measured so that it can be cut to its width.
    nameText->SetSupportRichText(false);
    nameText->SetIsRealTime(false);
    nameText->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    dialog->userName = nameText;

    dialog->userId = LabelOfJoinDialog(TopCentred("userId", panel->transform(), 270, {PanelWidthOfJoinDialog - 60, 34}),
                                       22, Parts::SubInkColor, "");

    Engine::GameObject* followLabel = TopCentred("followLabel", panel->transform(), 324, {320, 48});
    LabelOfJoinDialog(UserListRowParts::Band("label", followLabel->transform(), 0, 0), 22, Parts::SubInkColor,
                      FanJoinDialog::FollowText);
    dialog->followLabel = followLabel;

    Engine::GameObject* followStatus = TopCentred("followStatus", panel->transform(), 324, {220, 48});
    auto* badge = followStatus->AddComponent<ExImage>();
    badge->SetColor(Parts::QuietColor);
    badge->SetRaycastTarget(false);
    dialog->followStatusLabel = LabelOfJoinDialog(UserListRowParts::Band("label", followStatus->transform(), 0, 0), 22,
                                                  Parts::InkColor, FanJoinDialog::FollowingText);
    dialog->followStatus = followStatus;
    // Shares its place with followLabel, so it starts hidden; Setup then shows exactly one of the
    // two.
    followStatus->SetActive(false);

    ExButton* join = Parts::Button("joinBtn", panel->transform(), Parts::AccentColor);
    // With a panel height of 600 the top offset is -450, so the button runs from 50 to 150 above
    // the bottom, 580 wide and 100 high.
    Parts::Inset(join->gameObject(), {50, 50}, {-50, -(PanelHeightOfJoinDialog - 150)});
    dialog->joinBtn = join;
    dialog->joinBtnLabel = LabelOfJoinDialog(UserListRowParts::Band("label", join->transform(), 10, 10), 28,
                                             Engine::Color(1, 1, 1, 1), FanJoinDialog::JoinLabel);
    return screen;
}

}  // namespace

FanJoinDialog::FanJoinDialog() = default;

FanJoinDialog::~FanJoinDialog() = default;

// The prefix appears only when a follow is wanted and still to be made: (false, true) gives
// FollowPrefix plus JoinLabel, while (true, true) and (false, false) give JoinLabel alone.
std::string FanJoinDialog::JoinLabelFor(bool isFollowing, bool withFollow) {
    return withFollow && !isFollowing ? std::string(FollowPrefix) + JoinLabel : std::string(JoinLabel);
}

// Only tells a mutual follow from a one-way one, so Setup calls it just when isFollowing is true.
std::string FanJoinDialog::FollowStatusFor(bool isFollowed) { return isFollowed ? FriendText : FollowingText; }

void FanJoinDialog::Setup(const std::shared_ptr<const ClientUser::IReadOnlyProfileBasicModel>& profile,
                          bool isFollowing, bool isFollowed, bool withFollow) {
    // Ends the watch on an earlier profile first, so that its pictures stop reaching the dialog
    // even when the new profile is null.
    thumbWatch.SetDisposable({});
    if (profile) {
        // The lambda holds a raw `this`, so the subscription must not outlive the dialog;
        // OnDestroy disposes thumbWatch for that.
        thumbWatch.SetDisposable(profile->ThumbUrl().Subscribe(
            [this](const ClientUser::ProfileThumb& shown) { ShowThumb(shown.first, shown.second); }));
        if (Brivel::UI::NativeText* text = userName.Get()) {
            text->SetText(profile->Name().Value());
            // Works on the text just set, so it has to follow SetText; a width of 0, the field's
            // default, leaves the name whole.
            if (nameMaxWidth > 0) TextExtension::DecreaseTextWithinWidth(text, nameMaxWidth, EllipsisOfJoinDialog);
        }
        if (ExTmpText* text = userId.Get()) text->SetText(profile->Id().Value());
    }
    if (ExTmpText* text = joinBtnLabel.Get()) text->SetText(JoinLabelFor(isFollowing, withFollow));
    if (Engine::GameObject* go = followLabel.Get()) go->SetActive(!isFollowing);
    if (Engine::GameObject* go = followStatus.Get()) go->SetActive(isFollowing);
    if (isFollowing)
        if (ExTmpText* text = followStatusLabel.Get()) text->SetText(FollowStatusFor(isFollowed));
    if (ExButton* button = joinBtn.Get()) {
        // Without this a second Setup would add a second listener, and one click would send two
        // units.
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener([this] { joinSubject.OnNext({}); });
    }
}

void FanJoinDialog::ShowThumb(const std::string& url, std::shared_ptr<Engine::Texture> texture) {
    ExRawImage* image = thumb.Get();
    if (!image) return;
    // A texture at hand wins over its address, and with neither the default picture is used. Only
    // an address without a texture goes on to the load below.
    if (url.empty() || texture) {
        // A load still running must not replace the picture at hand.
        thumbLoad.SetDisposable({});
        image->SetUrlObservable(std::string(), false).Subscribe();
        image->SetTexture(texture ? std::move(texture) : defaultThumb);
        if (ExImage* loading = image->LoadingChild()) loading->gameObject()->SetActive(false);
        return;
    }
    // The load may finish after the dialog is gone, so the callback keeps an ObjectRef and checks
    // it.
    Engine::ObjectRef<FanJoinDialog> self(this);
    thumbLoad.SetDisposable(image->SetUrlObservable(url, false).Subscribe([self](Engine::Rx::Unit) {
        FanJoinDialog* dialog = self.Get();
        ExRawImage* shown = dialog ? dialog->thumb.Get() : nullptr;
        // Only an image still marked as loading when the signal comes gets the default picture;
        // otherwise what it shows is left alone.
        if (!shown || !shown->IsLoadingTexture()) return;
        shown->SetTexture(dialog->defaultThumb);
        shown->SetDefaultSize(1);
        if (ExImage* loading = shown->LoadingChild()) loading->gameObject()->SetActive(false);
    }));
}

// The subscriptions and the click listener are cut off before joinSubject completes and before the
// base class's own teardown.
void FanJoinDialog::OnDestroy() {
    thumbWatch.Dispose();
    thumbLoad.Dispose();
    if (ExButton* button = joinBtn.Get()) button->onClick().RemoveAllListeners();
    joinSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

// A builder already registered for the path is kept, so repeated calls change nothing.
void FanJoinDialog::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::FanJoinDialog);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildFanJoinDialog);
}

}  // namespace Tamsine::UI
