/*
 * Runs the screen where a picture of avatars is decorated before posting: it spawns draggable
 * avatar frames, text stamps, balloons and stickers, and keeps their touch, selection and list
 * rows in step with the current mode. Mode and tab changes arrive through the subscriptions made
 * in OnOpen; edits leave through the callbacks stored by Setup, which also look up decoration
 * records by id. Setup has to run before the mode calls, which read its flags. The add calls end
 * in SetupDragger, which creates an element or finishes the re-edit announced by
 * SetModifiedDecoItem. The mode panel may be absent, so its uses are checked for null.
 */
#include "app/ui/coord/CoordConfirm.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/coord/TextStampType.h"
#include "app/post/Define.h"
#include "app/post/PostCameraManager.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordConfirmMode.h"
#include "app/ui/deco/Balloon.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/deco/TextStamp.h"
#include "app/ui/scroll/SwiperScrollRect.h"
#include "app/ui/widget/SpriteHolders.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "app/utility/graphics/RectTransformUtil.h"
#include "engine/core/Quaternion.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "framework/figma/FillColorSetter.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

// Null for a null transform and for one that is not a RectTransform, so callers test the result
// before measuring it.
Engine::RectTransform* RectOfConfirm(Engine::Transform* transform) {
    return dynamic_cast<Engine::RectTransform*>(transform);
}

void ShowOfConfirm(const Engine::ObjectRef<Engine::GameObject>& object, bool show) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(show);
}

void ShowOfConfirm(const Engine::ObjectRef<ExButton>& button, bool show) {
    if (ExButton* b = button.Get()) b->gameObject()->SetActive(show);
}

bool SameColorOfConfirm(Engine::Color a, Engine::Color b) {
    // Squared distance over all four channels, so alpha counts as much as a colour channel. The
    // limit absorbs float noise of about 0.00001 but not a real step: one channel off by 1/255
    // gives about 0.000015, far above 1e-10, and the colours differ.
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// All four channels near zero is how AddBalloon recognises that no text colour was given. Opaque
// black has alpha 1 and does not match.
bool TransparentBlackOfConfirm(Engine::Color c) { return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 1e-10f; }

// Applied before std::clamp, because clamp hands a NaN straight back: its comparisons with NaN are
// all false. An infinite value also becomes the fallback rather than the nearest limit.
float FiniteOfConfirm(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// Into -180..180.
float NormalisedAngleOfConfirm(float degrees) {
    // fmod keeps the sign of its input, so the remainder lies strictly between -360 and 360 and a
    // single correction is enough. 270 becomes -90, -200 becomes 160, and 540 leaves 180, which
    // stays as it is. NaN and infinity become 0.
    if (!std::isfinite(degrees)) return 0;
    float r = std::fmod(degrees, 360.0f);
    if (r > 180) r -= 360;
    if (r < -180) r += 360;
    return r;
}

// Children of the decoration layer need not carry a Dragger, so the loops over that layer test
// this result for null.
Dragger* DraggerOfConfirm(Engine::Transform* child) {
    return child ? child->gameObject()->GetComponent<Dragger>() : nullptr;
}

}  // namespace

// What an add call gives the common set-up.
struct CoordConfirm::DecoSetup {
    Coord::DecoType type = Coord::DecoType::None;
    TextStampType textStampType = TextStampType::White;
    // -1 when the object has no text stamp.
    std::int32_t removeTextType = -1;
    // For a balloon this holds the colour really shown, after the balloon's default has replaced a
    // missing one. SetupDragger compares it with the record's colour to tell whether a re-edit
    // changed anything.
    Engine::Color textColor;
    Engine::Color textBgColor;
    Coord::TextSize textSize = Coord::TextSize::S;
    HAlign textAlign = HAlign::Center;
    std::string balloonKey;
    std::string value;
    float x = 0, y = 0, scale = 1, rotate = 0;
    // isIgnore ends up as the record's IgnoreHistory. isInit marks an element that gets no record
    // and no list row. isFix picks fixStickerParent instead of stickerParent, and the loops that
    // switch touch by mode walk stickerParent alone.
    bool isIgnore = false, isInit = false, isFix = false;
};

CoordConfirm::CoordConfirm() {
    backEvent = Coord::UiEvent::MenuCustomAvatar;
    keepButtonListeners = true;
    collectInactiveButtons = true;
}
CoordConfirm::~CoordConfirm() = default;

Engine::Task<void> CoordConfirm::OnOpen() {
    // Emptied before subscribing, so that a second opening does not leave two handlers on the same
    // stream. The subscriptions capture this directly, which is why OnDestroy disposes of the
    // whole set.
    viewSubscriptions.Clear();
    ShowOfConfirm(tagCampaignBadge, false);
    ShowOfConfirm(disablePostButton, false);
    if (CoordConfirmMode* mode = Mode()) {
        mode->SelectModeObservable()
            .Subscribe([this](const Coord::DecoMode& decoMode) {
                // Each flag is the absence of the opposite single mode: Avatar gives (true,
                // false), Deco gives (false, true) and AvatarAndDeco gives (true, true).
                ApplyMoveMode(decoMode != Coord::DecoMode::Deco, decoMode != Coord::DecoMode::Avatar);
            })
            .AddTo(viewSubscriptions);
        mode->LayerModeChangeObservable()
            .Subscribe([this](const bool& isCustom) { OnLayerModeChange(isCustom); })
            .AddTo(viewSubscriptions);
        mode->SelectDecoAvatarTabObservable()
            .Subscribe([this](const bool& isDeco) { ApplyTab(isDeco); })
            .AddTo(viewSubscriptions);
        mode->LayerModeBtnObservable()
            .Subscribe([this](const Engine::Rx::Unit& unit) { layerModeBtnSubject.OnNext(unit); })
            .AddTo(viewSubscriptions);
    }
    if (SwiperScrollRect* list = avatarSwiperScroll.Get())
        list->ChangeSiblingIndexObs()
            .Subscribe([this](const std::pair<int, int>& move) {
                // The frames are reordered before the move is passed on, so a subscriber that
                // looks at the scene finds the new order.
                OnAvatarListMove(move.first, move.second);
                changeAvatarSiblingIndexSubject.OnNext(move);
            })
            .AddTo(viewSubscriptions);
    if (SwiperScrollRect* list = decoSwiperScroll.Get())
        list->ChangeSiblingIndexObs()
            .Subscribe([this](const std::pair<int, int>& move) { OnDecoListMove(move.first, move.second); })
            .AddTo(viewSubscriptions);
    return CoordViewBase::OnOpen();
}

// Both values hand the current one to a new subscriber, as the mode panel's own do.
Engine::Rx::Observable<bool> CoordConfirm::LayerModeChangeObservable() {
    // The panel's stream is preferred because the panel is what the user switches. The screen's
    // own value stands in when there is no panel, and the caller need not know which one it got.
    if (CoordConfirmMode* mode = Mode()) return mode->LayerModeChangeObservable();
    return layerModeChangeSubject;
}

Engine::Rx::Observable<bool> CoordConfirm::SelectDecoAvatarTabObservable() {
    if (CoordConfirmMode* mode = Mode()) return mode->SelectDecoAvatarTabObservable();
    return selectDecoAvatarTabSubject;
}

Engine::RectTransform* CoordConfirm::PictureRect() const {
    Engine::RawImage* image = rawAvatarRender.Get();
    return image ? RectOfConfirm(image->transform()) : nullptr;
}

// The size of the picture on the page, in the units used for placing frames and decorations.
// PictureWidth and PictureHeight stand in while there is no picture image, so the position limits
// derived from this still have a value.
Engine::Vector2 CoordConfirm::RenderSize() const {
    const Engine::RectTransform* rect = PictureRect();
    return rect ? rect->rect().size() : Engine::Vector2{PictureWidth, PictureHeight};
}

std::shared_ptr<Engine::RenderTexture> CoordConfirm::CreateRenderTexture() const {
    // Fractions are cut off, so a width of 300.8 gives 300 pixels. The lower bound of 1 keeps a
    // rect that has no size yet, or a negative one, from asking for an empty texture.
    const Engine::Vector2 size = RenderSize();
    const int width = std::max(1, static_cast<int>(size.x));
    const int height = std::max(1, static_cast<int>(size.y));
    return Engine::RenderTexture::GetTemporary(width, height, 32);
}

void CoordConfirm::Setup(bool mix, bool mashup, bool isRental, bool multi, Post::PostCameraManager* camera,
                         CoordConfirmCallbacks given) {
    Record("Setup", mix, mashup, isRental, multi, camera != nullptr);
    isMix = mix;
    isMashup = mashup;
    isMulti = multi;
    // onClose is taken out before the rest of the struct is moved, so that RunCloseAction is its
    // one owner. The copy in callbacks is then set to null explicitly, since a moved-from function
    // object is not guaranteed to be empty.
    onClose = std::move(given.onClose);
    callbacks = std::move(given);
    callbacks.onClose = nullptr;

    ShowOfConfirm(postButton, !isMulti);
    ShowOfConfirm(okButton, isMulti);
    ShowOfConfirm(rentalBadge, isRental);
    // Both buttons are locked for PostButtonDelay although one of them is hidden, so the wait
    // holds whichever of the two is shown. Calling Setup again replaces the running timer through
    // SetDisposable instead of adding a second one, and OnDestroy cancels it because its handler
    // uses this.
    for (ExButton* button : {postButton.Get(), okButton.Get()})
        if (button) button->SetInteractable(false);
    postButtonWait.SetDisposable(
        Engine::Rx::Timer(PostButtonDelay, Engine::Clock::Game).Subscribe([this](std::int64_t) {
            for (ExButton* button : {postButton.Get(), okButton.Get()})
                if (button) button->SetInteractable(true);
        }));
    // There is nothing to clear yet. SetupDragger switches the button on when an element that is
    // not part of the initial set is added or edited.
    EnableDecoClearBtn(false);

    cameraManager = Engine::ObjectRef<Post::PostCameraManager>(camera);
    if (camera) {
        // The rig may outlive the screen: then its factory gives the standard picture texture.
        camera->ChangeRenderTexture([self = Engine::ObjectRef<CoordConfirm>(this)] {
            if (const CoordConfirm* view = self.Get()) return view->CreateRenderTexture();
            return Post::Define::CreatePostRenderTexture();
        });
        // Done after ChangeRenderTexture, so the image is given the texture that belongs to the
        // new factory and not the one it replaced.
        if (Engine::RawImage* image = rawAvatarRender.Get()) image->SetTexture(camera->MainRenderTexture());
    }
    ShowOfConfirm(remover, false);
    ShowOfConfirm(avatarRemover, false);
    ShowOfConfirm(mashupCaution, isMashup);
    EnableDecoPrevButton(false);
    ShowOfConfirm(decoRestoreBtn, isMix);
    ShowOfConfirm(decoClearBtn, true);
    ShowOfConfirm(presetBtn, !isMashup);
    ShowOfConfirm(filterBtn, !isMashup);
    ShowOfConfirm(addAvatarBtn, !isMashup);
    ShowOfConfirm(replaceAvatarBtn, isMashup);
    // A static setting, shared by every Dragger and not just the frames of this screen, so it is
    // put into a known state at each Setup.
    Dragger::SetIsFixSibling(false);
}

void CoordConfirm::SetupDefaultMode(bool isCustom, bool isDecoTab) {
    Record("SetupDefaultMode", isCustom, isDecoTab);
    CoordConfirmMode* mode = Mode();
    if (!mode) return;
    mode->OnLayerModeChange(isCustom);
    // The tab argument matters in the custom mode alone. (true, false) moves on to the avatar tab,
    // (true, true) stays on the tab the layer change leaves, and with isCustom false isDecoTab has
    // no effect.
    if (isCustom && !isDecoTab) mode->OnCustomModeChange(false);
}

void CoordConfirm::SetCustomModeTab(std::function<void(bool)> onSelectCancel) {
    Record("SetCustomModeTab");
    if (CoordConfirmMode* mode = Mode()) {
        // Reads isMashup here and isMix below, so Setup must have stored them already. The panel
        // is set up before a mode is selected on it.
        mode->Setup(isMashup, std::move(onSelectCancel));
        mode->OnSelectMode(Coord::DecoMode::AvatarAndDeco);
    }
    // Frames of other people's avatars are active in a mix and inactive otherwise; the user's own
    // frames are left as they are. Frames added after this call are not covered, since
    // AddAvatarDragger activates each new one.
    for (const AvatarDraggerInfo& info : avatarDraggerInfoList)
        if (!info.IsMyAvatar && info.Dragger()) info.Dragger()->gameObject()->SetActive(isMix);
}

void CoordConfirm::HideMenuButton() {
    Record("HideMenuButton");
    ShowOfConfirm(menuButton, false);
}

void CoordConfirm::EnablePostFilterBadge(bool enable) {
    Record("EnablePostFilterBadge", enable);
    ShowOfConfirm(filterEnabledBadge, enable);
}

void CoordConfirm::ShowTagCampaignBadge(bool show) {
    Record("ShowTagCampaignBadge", show);
    ShowOfConfirm(tagCampaignBadge, show);
}

// Changes the interaction and the palette colour together, so the look of the button matches what
// it does. A button without a FillColorSetter on its own object still changes its interaction and
// keeps its colour.
void CoordConfirm::EnableWithPalette(ExButton* button, bool enable) {
    if (!button) return;
    button->SetInteractable(enable);
    if (auto* setter = button->gameObject()->GetComponent<Brivel::Figma::FillColorSetter>())
        setter->SetPaletteId(enable ? onColor.id : offColor.id);
}

void CoordConfirm::EnableAddAvatarButton(bool enable) {
    Record("EnableAddAvatarButton", enable);
    EnableWithPalette(addAvatarBtn.Get(), enable);
}

void CoordConfirm::EnableDecoPrevButton(bool enable) {
    Record("EnableDecoPrevButton", enable);
    EnableWithPalette(decoPrevBtn.Get(), enable);
}

void CoordConfirm::EnableDecoClearBtn(bool enable) {
    Record("EnableDecoClearBtn", enable);
    EnableWithPalette(decoClearBtn.Get(), enable);
}

void CoordConfirm::DisablePostButtonAddClickAction(Action action) {
    Record("DisablePostButtonAddClickAction");
    // The action joins the listeners already on the button; nothing is removed first, so a second
    // call with another action leaves both in place. An empty action is dropped here instead of
    // failing when the button is pressed.
    if (ExButton* button = disablePostButton.Get(); button && action) button->onClick().AddListener(std::move(action));
}

void CoordConfirm::SetActiveTutorialPostBtn(bool active) {
    Record("SetActiveTutorialPostBtn", active);
    ShowOfConfirm(postButton, active);
    ShowOfConfirm(disablePostButton, !active);
}

void CoordConfirm::ShowPostButton(bool show) {
    Record("ShowPostButton", show);
    // In the multi flow the OK button takes the place of the post button, as chosen in Setup, so
    // the caller does not need to know which one is in use.
    ShowOfConfirm(isMulti ? okButton : postButton, show);
}

void CoordConfirm::EnableUI(bool enable) {
    Record("EnableUI", enable);
    ShowOfConfirm(header, enable);
    ShowOfConfirm(decoButtonGroup, enable);
    if (CoordConfirmMode* mode = Mode()) mode->EnableUI(enable);
}

void CoordConfirm::CloseModeWindow() {
    Record("CloseModeWindow");
    if (CoordConfirmMode* mode = Mode()) mode->CloseModeWindow();
}

Engine::Disposable CoordConfirm::UiHideScope() {
    Record("UiHideScope");
    // Kept in a shared_ptr, so the closing action holds the same state for as long as the returned
    // disposable lives, even after the screen is gone.
    struct HideState {
        bool headerShown = true;
        std::map<std::int64_t, bool> frameShown;
        Engine::ObjectRef<Dragger> activeDeco;
        std::vector<std::unique_ptr<IgnoreScreenInputScope>> ignores;
        bool ended = false;
    };
    auto state = std::make_shared<HideState>();
    const Engine::GameObject* head = header.Get();
    // The former state is remembered instead of assuming the UI was shown. With nested scopes the
    // inner one records false, so its end leaves the UI hidden and the outer end brings it back.
    // Scopes therefore have to end in the reverse order of their creation.
    state->headerShown = head ? head->activeSelf() : true;
    EnableUI(false);
    for (const AvatarDraggerInfo& info : avatarDraggerInfoList) {
        if (!info.Dragger()) continue;
        // The state is read before the frame is switched off. It is keyed by avatar id and not by
        // position, so reordering or removing avatars while the UI is hidden cannot give one
        // avatar's state to another.
        state->frameShown[info.AvatarId] = info.Dragger()->GetSelectFrameEnable();
        info.Dragger()->SetSelectFrameEnable(false);
        state->ignores.push_back(std::make_unique<IgnoreScreenInputScope>(info.Dragger()));
    }
    if (Engine::RectTransform* layer = stickerParent.Get())
        for (Engine::Transform* child : layer->children())
            if (Dragger* deco = DraggerOfConfirm(child); deco && deco->GetSelectFrameEnable()) {
                state->activeDeco = Engine::ObjectRef<Dragger>(deco);
                deco->SetSelectFrameEnable(false);
                state->ignores.push_back(std::make_unique<IgnoreScreenInputScope>(deco));
                // The search stops at the first decoration whose selection frame is shown; that
                // one is remembered so the same element gets its frame back at the end.
                break;
            }
    return Engine::Disposable::Create([self = Engine::ObjectRef<CoordConfirm>(this), state] {
        // Makes a second ending harmless: without it a late call would put back an old header
        // state over whatever has been shown since.
        if (state->ended) return;
        state->ended = true;
        if (CoordConfirm* view = self.Get()) {
            view->Record("UiHideScopeEnd");
            view->EnableUI(state->headerShown);
            for (const AvatarDraggerInfo& info : view->avatarDraggerInfoList) {
                if (!info.Dragger()) continue;
                const auto shown = state->frameShown.find(info.AvatarId);
                // An avatar added while the UI was hidden has no stored state and ends up without
                // a selection frame.
                info.Dragger()->SetSelectFrameEnable(shown != state->frameShown.end() && shown->second);
            }
        }
        // Outside the check for the screen on purpose of lifetime: the element is restored through
        // its own reference, and the input scopes are released even when the screen has already
        // been destroyed.
        if (Dragger* deco = state->activeDeco.Get()) deco->SetSelectFrameEnable(true);
        state->ignores.clear();
    });
}

// ---- Avatar frames ----

Dragger* CoordConfirm::AddAvatarDragger(bool isMyAvatar, std::int64_t avatarId) {
    const Engine::Template<Dragger>& prefab = isMyAvatar ? myAvatarMoverPrefab : otherAvatarMoverPrefab;
    Engine::RectTransform* parent = avatarParent.Get();
    // A missing prefab or parent returns null before the list is touched, so a failed call leaves
    // no entry behind.
    if (prefab.IsEmpty() || !parent) return nullptr;
    Dragger* frame = prefab.Instantiate(parent);
    if (!frame) return nullptr;
    frame->SetId(std::to_string(avatarId));
    frame->SetEnable(true);
    frame->gameObject()->SetActive(true);
    // The entry refers to the frame without keeping it alive. If the frame is destroyed elsewhere,
    // the entry stays and its Dragger() is null, which is why the loops over this list test it.
    avatarDraggerInfoList.push_back({avatarId, isMyAvatar, Engine::ObjectRef<Dragger>(frame)});
    return frame;
}

void CoordConfirm::AddAvatarItem(std::int64_t avatarId, bool isMyAvatar, Dragger* dragger) {
    CoordConfirmMode* mode = Mode();
    if (!mode) return;
    mode->AddAvatarItem(
        avatarId, isMyAvatar,
        [self = Engine::ObjectRef<CoordConfirm>(this)](std::int64_t id) {
            if (CoordConfirm* view = self.Get()) view->EnableAvatarDragger(id);
        },
        dragger);
}

void CoordConfirm::SetAvatarIcon(std::int64_t avatarId, std::shared_ptr<Engine::Texture2D> icon) {
    if (CoordConfirmMode* mode = Mode()) mode->SetAvatarIcon(avatarId, std::move(icon));
}

void CoordConfirm::OnSelectAvatar(std::int64_t avatarId) {
    if (CoordConfirmMode* mode = Mode()) mode->OnSelectAvatar(avatarId);
}

void CoordConfirm::ChangeAvatarSibling(std::int64_t avatarId, std::int32_t index) {
    if (CoordConfirmMode* mode = Mode()) mode->ChangeAvatarSibling(avatarId, index);
}

bool CoordConfirm::IsAvatarLocked(std::int64_t avatarId) const {
    const CoordConfirmMode* mode = Mode();
    // Without a mode panel no avatar counts as locked.
    return mode && mode->IsAvatarLocked(avatarId);
}

void CoordConfirm::SetCancelLock(bool flag) {
    if (CoordConfirmMode* mode = Mode()) mode->SetCancellerLock(flag);
}

void CoordConfirm::SetAvatarFrame(std::int64_t avatarId, Engine::Vector3 avatarPos, Engine::Vector3 avatarRotate,
                                  float avatarScale) {
    Dragger* frame = GetDragger(avatarId);
    if (!frame) return;
    const Engine::Vector2 picture = RenderSize();
    const float scale = std::clamp(FiniteOfConfirm(avatarScale, 1), Dragger::MinimumSize, Dragger::MaxSize);
    // Limits the centre to twice the picture size either way: in a picture 400 wide, x stays
    // within -800 to 800 and a stored 5000 becomes 800. This keeps a wild value from throwing the
    // frame arbitrarily far off.
    const Engine::Vector3 position(std::clamp(FiniteOfConfirm(avatarPos.x, 0), -2 * picture.x, 2 * picture.x),
                                   std::clamp(FiniteOfConfirm(avatarPos.y, 0), -2 * picture.y, 2 * picture.y), 0);
    // Starts with no rotation, because the turn below is multiplied onto the rotation the frame
    // has; without this a repeated call would add its angle to the last one.
    frame->Init(position, scale, {0, 0, 0});
    // Turned about a point below the frame's centre, the way the avatar turns about its feet.
    const float z = NormalisedAngleOfConfirm(avatarRotate.z);
    // The yaw decides the direction of the roll: with y at 0 a z of 30 turns the frame by -30
    // degrees, and with y at 180 by +30. The comparison is exact, so any yaw other than 0 counts
    // as turned.
    const float angle = avatarRotate.y == 0 ? -z : z;
    Engine::Transform* t = frame->transform();
    const Engine::Vector3 at = t->position();
    // The distance grows with the scale so the pivot keeps its place relative to the frame. At
    // scale 1 with the centre at (0, 0) the pivot is (0, -50); a turn of 90 degrees carries the
    // offset (0, 50) to (-50, 0), so the centre moves to (-50, -50).
    const Engine::Vector3 pivot(at.x, at.y - 50 * scale, at.z);
    const Engine::Quaternion turn = Engine::Quaternion::AngleAxis(angle, {0, 0, 1});
    t->SetPosition(pivot + turn * (at - pivot));
    t->SetRotation(turn * t->rotation());
}

// Null both for an unknown id and for an entry whose frame has been destroyed, so callers cannot
// tell the two apart. With a repeated id the entry added first wins.
Dragger* CoordConfirm::GetDragger(std::int64_t avatarId) const {
    for (const AvatarDraggerInfo& info : avatarDraggerInfoList)
        if (info.AvatarId == avatarId) return info.Dragger();
    return nullptr;
}

void CoordConfirm::RemoveAvatarDragger(std::int64_t avatarId) {
    const auto it = std::find_if(avatarDraggerInfoList.begin(), avatarDraggerInfoList.end(),
                                 [avatarId](const AvatarDraggerInfo& info) { return info.AvatarId == avatarId; });
    if (it == avatarDraggerInfoList.end()) return;
    // The reference is copied out because erase invalidates the iterator. The entry goes before
    // the object is destroyed, so code that runs during the destruction no longer finds this
    // avatar in the list.
    Engine::ObjectRef<Dragger> frame = it->Mover;
    avatarDraggerInfoList.erase(it);
    if (Dragger* live = frame.Get()) Engine::Object::Destroy(live->gameObject());
}

void CoordConfirm::OnRemoveAvatar(std::int64_t avatarId) {
    RemoveAvatarDragger(avatarId);
    if (CoordConfirmMode* mode = Mode()) mode->OnRemoveAvatar(avatarId);
}

void CoordConfirm::EnableAvatarDragger(std::int64_t avatarId) {
    // At most the chosen avatar's frame reacts to touch afterwards. If that avatar is locked, or
    // the screen shows a mashup, the frames are all switched off, including the one that was
    // active before.
    const bool allowed = !IsAvatarLocked(avatarId) && !isMashup;
    for (const AvatarDraggerInfo& info : avatarDraggerInfoList)
        SetAvatarEnable(info.Dragger(), allowed && info.AvatarId == avatarId);
}

// Touch needs both halves: the images decide whether a finger hits the frame at all, and SetEnable
// whether the Dragger acts on it. Switching the images off also lets touches through to what lies
// beneath.
void CoordConfirm::SetAvatarEnable(Dragger* frame, bool enable) {
    if (!frame) return;
    for (Engine::Image* image : frame->gameObject()->GetComponentsInChildren<Engine::Image>(true))
        image->SetRaycastTarget(enable);
    frame->SetEnable(enable);
}

bool CoordConfirm::IsOutsideScreen(std::int64_t avatarId) const {
    const Dragger* frame = GetDragger(avatarId);
    const Engine::RectTransform* picture = PictureRect();
    // With no frame or no picture there is nothing to compare, and the avatar is reported as
    // inside.
    if (!frame || !picture) return false;
    const auto* rect = RectOfConfirm(frame->transform());
    if (!rect) return false;
    const Engine::Vector3 local = rect->localPosition();
    const Engine::Vector2 size = RenderSize();
    // Far away counts as outside even when a huge frame would still reach the picture.
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || std::abs(local.x) > 2 * size.x ||
        std::abs(local.y) > 2 * size.y)
        return true;
    return !RectTransformUtil::IsOverlapping(*rect, *picture);
}

void CoordConfirm::ShowAvatarRemover(bool enable) { ShowOfConfirm(avatarRemover, enable); }

// ---- Modes ----

void CoordConfirm::ApplyMoveMode(bool onAvatar, bool onDeco) {
    // A mashup keeps its avatars and decorations fixed, so both flags are overruled here whatever
    // mode the panel reports.
    const bool avatarsOn = onAvatar && !isMashup;
    for (const AvatarDraggerInfo& info : avatarDraggerInfoList) {
        SetAvatarEnable(info.Dragger(), avatarsOn);
        if (avatarsOn && info.Dragger()) info.Dragger()->Flush();
    }
    // Runs after the loop above so every frame is enabled before one is made current. The first of
    // the user's own avatars that still has a frame is chosen.
    if (avatarsOn)
        for (const AvatarDraggerInfo& info : avatarDraggerInfoList)
            if (info.IsMyAvatar && info.Dragger()) {
                info.Dragger()->ChangeCurrent(info.Dragger(), false);
                break;
            }
    const bool decoOn = onDeco && !isMashup;
    Engine::RectTransform* layer = stickerParent.Get();
    if (!layer) return;
    for (Engine::Transform* child : layer->children()) {
        SetDecoTouch(child->gameObject(), decoOn);
        if (Dragger* deco = DraggerOfConfirm(child); deco && decoOn) deco->Flush();
    }
    // Applies to the pure decoration mode, since with avatars movable the user's own avatar has
    // just been made current. The last child is the topmost: with 3 children it is index 2. The
    // test for an empty layer also keeps childCount() - 1 from wrapping round, as the count is
    // unsigned.
    if (decoOn && !onAvatar && layer->childCount() > 0)
        if (Dragger* top = DraggerOfConfirm(layer->GetChild(layer->childCount() - 1))) {
            top->ChangeCurrent(top, false);
            if (CoordConfirmMode* mode = Mode()) mode->OnSelectDeco(top->Id());
        }
}

// A decoration can be made of images, a raw image and native texts, and each of these catches
// touches by itself. All of them have to be switched along with the Dragger, or a disabled element
// would still block what lies under it.
void CoordConfirm::SetDecoTouch(Engine::GameObject* deco, bool enable) {
    if (!deco) return;
    for (Engine::Image* image : deco->GetComponentsInChildren<Engine::Image>(true)) image->SetRaycastTarget(enable);
    if (auto* raw = deco->GetComponentInChildren<Engine::RawImage>(true)) raw->SetRaycastTarget(enable);
    for (auto* text : deco->GetComponentsInChildren<Brivel::UI::NativeText>(true)) text->SetRaycastTarget(enable);
    if (auto* dragger = deco->GetComponent<Dragger>()) dragger->SetEnable(enable);
}

// The records belong to the presenter and are looked up by id each time instead of keeping the
// pointer. Null means that no lookup was given or that the id is unknown, which callers treat as
// an element without a record.
Coord::DecoItem* CoordConfirm::RecordOf(const std::string& id) const {
    return callbacks.getDecoItem ? callbacks.getDecoItem(id) : nullptr;
}

void CoordConfirm::RegisterRow(const Coord::DecoItem& record) {
    CoordConfirmMode* mode = Mode();
    if (!mode) return;
    // The row's handlers hold this reference and the row's id, not the record itself, so a row
    // that outlives the screen or its record finds null and does nothing.
    const Engine::ObjectRef<CoordConfirm> self(this);
    mode->RegisterDeco(
        record,
        [self](const std::string& id) -> Coord::DecoItem* {
            const CoordConfirm* view = self.Get();
            return view ? view->RecordOf(id) : nullptr;
        },
        [self](const std::string& id) {
            if (CoordConfirm* view = self.Get()) view->OnRecordTap(id);
        },
        [self](const std::string& id) {
            if (CoordConfirm* view = self.Get()) view->OnLockToggle(id);
        });
}

void CoordConfirm::OnLayerModeChange(bool isCustom) {
    CoordConfirmMode* mode = Mode();
    // Read before ClearDeco empties the list, because the comparison further down needs the number
    // of rows from before the change.
    const std::int32_t rowsBefore = mode ? mode->DecoListCount() : 0;
    for (const AvatarDraggerInfo& info : avatarDraggerInfoList)
        if (info.Dragger()) info.Dragger()->SetEnable(!isCustom && !isMashup);
    if (isCustom && mode) mode->ClearDeco();
    Engine::RectTransform* layer = stickerParent.Get();
    if (layer)
        for (Engine::Transform* child : layer->children()) {
            Dragger* deco = DraggerOfConfirm(child);
            if (!deco) continue;
            Coord::DecoItem* record = RecordOf(deco->Id());
            // Elements without a record and initial ones stay fixed in both modes. A lock counts
            // in the custom mode alone: a locked decoration can be moved in the simple mode and is
            // held again once the custom mode returns.
            deco->SetEnable(record && !record->IsInit && (!isCustom || !record->IsLocked));
            if (isCustom && record && !record->IsInit) RegisterRow(*record);
        }
    // With 4 rows before the change and 4 decorations on the layer the list is told to update. On
    // a first entry with 0 rows and 4 decorations it is not. In the simple mode this step is
    // skipped.
    if (isCustom && layer && static_cast<std::size_t>(rowsBefore) == layer->childCount())
        if (SwiperScrollRect* list = decoSwiperScroll.Get()) list->UpdateData();
    UpdateTutorialAnchor(false);
}

void CoordConfirm::ApplyTab(bool isDeco) {
    for (const AvatarDraggerInfo& info : avatarDraggerInfoList)
        SetAvatarEnable(info.Dragger(), !isDeco && !IsAvatarLocked(info.AvatarId) && !isMashup);
    // Searches from the end, so of several avatars of the user the one latest in the list becomes
    // current and its row is selected. An entry whose frame is gone is passed over.
    if (!isDeco)
        for (auto it = avatarDraggerInfoList.rbegin(); it != avatarDraggerInfoList.rend(); ++it)
            if (it->IsMyAvatar && it->Dragger()) {
                it->Dragger()->ChangeCurrent(it->Dragger(), false);
                OnSelectAvatar(it->AvatarId);
                break;
            }
    if (Engine::RectTransform* layer = stickerParent.Get())
        for (Engine::Transform* child : layer->children()) {
            Dragger* deco = DraggerOfConfirm(child);
            if (!deco) continue;
            const Coord::DecoItem* record = RecordOf(deco->Id());
            // Stricter than the rule in OnLayerModeChange: the tabs belong to the custom mode, so
            // a lock always counts here, and the images are switched as well as the Dragger.
            SetDecoTouch(child->gameObject(), isDeco && record && !record->IsLocked && !record->IsInit);
        }
    // The decoration tab of the custom mode shows the list again; the avatar tab hides it.
    UpdateTutorialAnchor(false);
}

void CoordConfirm::UpdateTutorialAnchor(bool fromAddDeco) {
    const CoordConfirmMode* mode = Mode();
    if (!mode || !mode->IsCustomDecoList()) {
        // A decoration added outside the custom list changes no mode: the screen's hint stays.
        if (!fromAddDeco) tutorialDecoListSubject.OnNext(std::nullopt);
        return;
    }
    const Engine::RectTransform* layer = stickerParent.Get();
    const std::size_t count = layer ? layer->childCount() : 0;
    // An added decoration triggers the hint only when it is the first on the layer; the second and
    // later ones send nothing. A change of mode or tab triggers it with any number from 1 up. An
    // empty layer sends no rect.
    if ((fromAddDeco && count == 1) || (!fromAddDeco && count >= 1))
        tutorialDecoListSubject.OnNext(ScreenRectOf(decoListTutorialPos));
}

void CoordConfirm::ReorderChildren(Engine::Transform* parent, std::int32_t from, std::int32_t to) {
    if (!parent) return;
    const auto last = static_cast<std::int32_t>(parent->childCount()) - 1;
    // The list shows the topmost element first, while the last child is drawn on top, so the
    // indexes run in opposite directions. With 4 children, moving row 0 to row 2 takes child 3 and
    // gives it sibling index 1. An empty parent makes last -1, and the range check below then
    // stops the move.
    const std::int32_t child = last - from;
    if (child < 0 || child > last || to < 0) return;
    parent->GetChild(static_cast<std::size_t>(child))->SetSiblingIndex(last - to);
}

void CoordConfirm::OnDecoListMove(std::int32_t from, std::int32_t to) {
    ReorderChildren(stickerParent.Get(), from, to);
    // The callback gets the list's own indexes, not the sibling indexes, and is called once the
    // scene already has the new order.
    if (callbacks.onDecoReorder) callbacks.onDecoReorder(from, to);
}

void CoordConfirm::OnAvatarListMove(std::int32_t from, std::int32_t to) { ReorderChildren(avatarParent.Get(), from, to); }

// ---- Decorations ----

void CoordConfirm::SetModifiedDecoItem(const Coord::DecoItem* decoItem) {
    // A copy is kept, so the pending edit does not depend on the caller's record staying alive.
    // While it is set, the next text or balloon call changes that element instead of adding one;
    // null returns to adding.
    if (decoItem)
        modifiedDecoItem = *decoItem;
    else
        modifiedDecoItem.reset();
}

void CoordConfirm::OnRemoveDeco(const std::string& id) {
    if (CoordConfirmMode* mode = Mode()) mode->RemoveDeco(id);
}

Dragger* CoordConfirm::TargetOfDeco(const Engine::Template<Dragger>& prefab, bool isFix) {
    // During a re-edit the prefab and isFix are ignored, since the existing element keeps its
    // object and its parent. Null comes back if that object has been destroyed, and the callers
    // then drop the pending edit.
    if (modifiedDecoItem) {
        Engine::GameObject* object = modifiedDecoItem->SceneObject.Get();
        return object ? object->GetComponent<Dragger>() : nullptr;
    }
    Engine::RectTransform* parent = isFix ? fixStickerParent.Get() : stickerParent.Get();
    if (prefab.IsEmpty() || !parent) return nullptr;
    return prefab.Instantiate(parent);
}

Dragger* CoordConfirm::AddText(std::int32_t type, const std::string& text, Engine::Color textColor,
                               Engine::Color textBgColor, float x, float y, float scale, float rotate, bool isIgnore,
                               bool isInit, bool isFix) {
    return AddStamp(Coord::DecoType::Text, type, text, textColor, textBgColor, x, y, scale, rotate, isIgnore, isInit,
                    isFix);
}

Dragger* CoordConfirm::AddHashTag(std::int32_t type, const std::string& text, Engine::Color textColor,
                                  Engine::Color textBgColor, float x, float y, float scale, float rotate,
                                  bool isIgnore, bool isInit, bool isFix) {
    // A lone hash sign is a tag without a word, so nothing is added.
    if (text == "#") return nullptr;
    return AddStamp(Coord::DecoType::HashTag, type, text, textColor, textBgColor, x, y, scale, rotate, isIgnore,
                    isInit, isFix);
}

Dragger* CoordConfirm::AddStamp(Coord::DecoType decoType, std::int32_t type, const std::string& text,
                                Engine::Color textColor, Engine::Color textBgColor, float x, float y, float scale,
                                float rotate, bool isIgnore, bool isInit, bool isFix) {
    if (text.empty()) return nullptr;
    DecoSetup setup;
    setup.type = decoType;
    // A stored number outside the four styles shows the plain white one.
    setup.textStampType = type >= 0 && type <= 3 ? static_cast<TextStampType>(type) : TextStampType::White;
    setup.textColor = textColor;
    setup.textBgColor = textBgColor;
    setup.value = text;
    setup.x = x, setup.y = y, setup.scale = scale, setup.rotate = rotate;
    setup.isIgnore = isIgnore, setup.isInit = isInit, setup.isFix = isFix;
    Dragger* dragger = TargetOfDeco(textPrefab, isFix);
    if (!dragger) {
        // The element to edit is gone or could not be made. The pending edit is dropped here so
        // that the next add call creates a new element instead of failing on the same one again.
        modifiedDecoItem.reset();
        return nullptr;
    }
    auto* stamp = dragger->GetComponentInChildren<TextStamp>(true);
    if (stamp) stamp->Setup(setup.textStampType, text, textColor, textBgColor);
    if (modifiedDecoItem)
        if (CoordConfirmMode* mode = Mode()) mode->UpdateDecoText(modifiedDecoItem->Id, text);
    if (auto* button = stamp ? stamp->GetComponentInChildren<ExButton>(true) : nullptr) {
        // A re-edit comes through here with the same stamp, and without the removal each edit
        // would add another listener, so that one tap would be handled several times.
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener([ref = Engine::ObjectRef<Dragger>(dragger)] {
            if (Dragger* d = ref.Get()) {
                // The button takes the tap that would otherwise reach the Dragger, so the tap is
                // replayed as a touch followed by a release, in that order.
                d->OnTouched();
                d->OnReleased(false);
            }
        });
    }
    setup.removeTextType = stamp ? static_cast<std::int32_t>(setup.textStampType) : -1;
    return SetupDragger(dragger, setup);
}

Dragger* CoordConfirm::AddSticker(const std::string& url, float x, float y, float scale, float rotate, bool isIgnore,
                                  bool isInit, bool isFix) {
    Engine::RectTransform* parent = isFix ? fixStickerParent.Get() : stickerParent.Get();
    if (stickerPrefab.IsEmpty() || !parent) return nullptr;
    // A sticker is never re-edited.
    modifiedDecoItem.reset();
    Dragger* dragger = stickerPrefab.Instantiate(parent);
    if (!dragger) return nullptr;
    if (auto* image = dragger->GetComponentInChildren<AnimatedImage>(true)) {
        // Only under the posted-GIF rule: a source post's address outside it stays data, drawn empty.
        image->fromOtherUsers = true;
        // The token ties the load to this screen's lifetime, so a slow download does not go on to
        // fill an element after the screen has been destroyed.
        image->Load(url, true, false, false, 0, GetCancellationTokenOnDestroy());
        dragger->gameObject()->SetActive(true);
    }
    DecoSetup setup;
    setup.type = Coord::DecoType::Giphy;
    setup.value = url;
    setup.x = x, setup.y = y, setup.scale = scale, setup.rotate = rotate;
    setup.isIgnore = isIgnore, setup.isInit = isInit, setup.isFix = isFix;
    return SetupDragger(dragger, setup);
}

Dragger* CoordConfirm::AddBalloon(std::function<void(const std::string&)> onTapTextField,
                                  const std::string& balloonKey, const std::string& text, Engine::Color textColor,
                                  Coord::TextSize textSize, HAlign textAlign, float x, float y, float scale,
                                  float rotate, bool isFlip, bool isIgnore, bool isInit, bool isFix) {
    // An unknown key or a missing sprite holder adds nothing, since the text area, its position
    // and the default colour all come from this entry.
    const BalloonData* entry = spriteHolder ? spriteHolder->Get(balloonKey) : nullptr;
    if (!entry) return nullptr;
    Dragger* dragger = TargetOfDeco(balloonPrefab, isFix);
    if (!dragger) {
        modifiedDecoItem.reset();
        return nullptr;
    }
    if (auto* image = dragger->gameObject()->GetComponent<Engine::Image>()) {
        image->SetSprite(entry->Sprite);
        if (entry->Sprite)
            if (auto* rect = RectOfConfirm(dragger->transform()))
                rect->SetSizeDelta({entry->Sprite->rect().width(), entry->Sprite->rect().height()});
    }
    dragger->gameObject()->SetActive(true);
    if (modifiedDecoItem)
        if (CoordConfirmMode* mode = Mode()) mode->UpdateDecoText(modifiedDecoItem->Id, text);
    const Engine::Color color = TransparentBlackOfConfirm(textColor) ? entry->DefaultColor : textColor;
    if (auto* balloon = dragger->gameObject()->GetComponent<Balloon>())
        balloon->Setup(text, entry->TextRectSize, entry->TextPosition, color, textSize, textAlign, isFlip);
    DecoSetup setup;
    setup.type = Coord::DecoType::Balloon;
    setup.textColor = color;
    setup.textSize = textSize;
    setup.textAlign = textAlign;
    setup.balloonKey = balloonKey;
    setup.value = text;
    setup.x = x, setup.y = y, setup.scale = scale, setup.rotate = rotate;
    setup.isIgnore = isIgnore, setup.isInit = isInit, setup.isFix = isFix;
    Dragger* result = SetupDragger(dragger, setup);
    // Set after SetupDragger has given a new element its id. The id is read at the moment of the
    // tap, and a re-edit sets the action again with the handler it was given.
    if (result && onTapTextField)
        result->SetButtonAction([ref = Engine::ObjectRef<Dragger>(result), onTapTextField] {
            if (Dragger* d = ref.Get()) onTapTextField(d->Id());
        });
    return result;
}

Dragger* CoordConfirm::SetupDragger(Dragger* dragger, const DecoSetup& setup) {
    EnableDecoClearBtn(!setup.isInit);
    CoordConfirmMode* mode = Mode();
    // In the avatar mode ApplyMoveMode keeps decorations untouchable, so the new element could not
    // be moved. Switching to the combined mode first makes both kinds movable.
    if (mode && mode->DecoMode() == Coord::DecoMode::Avatar) mode->OnSelectMode(Coord::DecoMode::AvatarAndDeco);

    if (modifiedDecoItem) {
        const Coord::DecoItem record = *modifiedDecoItem;
        // Cleared before any callback runs, so that an add call made from inside onTextChange
        // creates a new element and is not taken for another edit. The local copy serves the
        // comparison below.
        modifiedDecoItem.reset();
        // A stamp shown in another style is a change too, or the model would keep the old style.
        const bool sameStyle = record.DecoType == Coord::DecoType::Balloon || record.TextStampType == setup.textStampType;
        const bool unchanged = sameStyle && SameColorOfConfirm(record.TextColor, setup.textColor) &&
                               SameColorOfConfirm(record.TextBgColor, setup.textBgColor) &&
                               record.Value.value_or(std::string()) == setup.value &&
                               record.TextSize == setup.textSize && record.TextAlign == setup.textAlign;
        // Confirming an edit without changing anything is not reported, so the presenter sees no
        // change to store. A record without a value compares as an empty string.
        if (unchanged) return dragger;
        if (callbacks.onTextChange)
            callbacks.onTextChange(dragger, static_cast<std::int32_t>(setup.textStampType), setup.value,
                                   setup.textColor, setup.textBgColor, setup.textSize, setup.textAlign, record.IsFlip);
        // The new content has its size only after layout.
        const float scale = dragger->actualScale();
        // The scale is read now and passed on one frame later, so the frame is fitted to the new
        // text while the element keeps the size the user gave it. The wait ends early if the
        // element or the screen goes away.
        Engine::TakeUntilDestroy(Engine::Rx::TimerFrame(1), *dragger)
            .Subscribe([ref = Engine::ObjectRef<Dragger>(dragger), scale](std::int64_t) {
                if (Dragger* d = ref.Get()) d->AdjustFrameSize(scale, true);
            })
            .AddTo(viewSubscriptions);
        return dragger;
    }

    const Engine::Vector2 picture = RenderSize();
    // Stored values are brought into the range a Dragger accepts before they reach both the
    // element and its record, so the two agree. A NaN scale becomes 1, and a rotation of 270 is
    // kept as -90.
    const float scale = std::clamp(FiniteOfConfirm(setup.scale, 1), Dragger::MinimumSize, Dragger::MaxSize);
    const float x = std::clamp(FiniteOfConfirm(setup.x, 0), -2 * picture.x, 2 * picture.x);
    const float y = std::clamp(FiniteOfConfirm(setup.y, 0), -2 * picture.y, 2 * picture.y);
    const float rotate = NormalisedAngleOfConfirm(setup.rotate);
    dragger->Init({x, y, 0}, scale, {0, 0, rotate});
    // Initial elements skip this block: they get no record, no row and no call to onAddDeco, and
    // RecordOf is then expected to find nothing for them.
    if (!setup.isInit) {
        Coord::DecoItem record;
        record.DecoType = setup.type;
        record.TextStampType = setup.textStampType;
        record.TextColor = setup.textColor;
        record.TextBgColor = setup.textBgColor;
        record.TextSize = setup.textSize;
        record.TextAlign = setup.textAlign;
        record.BalloonKey = setup.balloonKey;
        record.Value = setup.value;
        record.Position = {x, y, 0};
        record.Rotate = rotate;
        record.Scale = scale;
        record.SceneObject = Engine::ObjectRef<Engine::GameObject>(dragger->gameObject());
        record.IsInit = false;
        record.IgnoreHistory = setup.isIgnore;
        // The id comes from the new record itself, as nothing here assigns one. The Dragger must
        // have it before onAddDeco, because the presenter, the row and later events all find the
        // element by this id.
        dragger->SetId(record.Id);
        if (callbacks.onAddDeco) callbacks.onAddDeco(record);
        // The row shows the presenter's record as it was kept.
        if (const Coord::DecoItem* kept = RecordOf(record.Id)) {
            // If the presenter kept no record under this id, neither a row nor a selection is
            // made, and the list cannot show a decoration that the model does not know.
            RegisterRow(*kept);
            if (mode) mode->OnSelectDeco(record.Id);
        }
        UpdateTutorialAnchor(true);
    }

    const Engine::ObjectRef<CoordConfirm> self(this);
    const Engine::ObjectRef<Dragger> ref(dragger);
    // Each subscription has two ends: it stops with the element through TakeUntilDestroy and with
    // the screen through viewSubscriptions. The handlers resolve their references on every event,
    // as one handler may destroy the element before the next one runs.
    Engine::TakeUntilDestroy(dragger->TouchStartObservable(), *dragger)
        .Subscribe([self](Engine::GameObject*) {
            if (CoordConfirm* view = self.Get()) view->CloseModeWindow();
        })
        .AddTo(viewSubscriptions);
    Engine::TakeUntilDestroy(dragger->TapObservable(), *dragger)
        .Subscribe([self, ref](const Engine::Rx::Unit&) {
            if (CoordConfirm* view = self.Get())
                if (Dragger* d = ref.Get()) view->OnDraggerTap(d);
        })
        .AddTo(viewSubscriptions);
    Engine::TakeUntilDestroy(dragger->DragStartObservable(), *dragger)
        .Subscribe([self, ref](int pointerId) {
            if (CoordConfirm* view = self.Get())
                if (Dragger* d = ref.Get()) view->OnDecoDragStart(pointerId, d);
        })
        .AddTo(viewSubscriptions);
    Engine::TakeUntilDestroy(dragger->DragEndObservable(), *dragger)
        .Subscribe([self, ref](int pointerId) {
            if (CoordConfirm* view = self.Get())
                if (Dragger* d = ref.Get()) view->OnDecoDragEnd(pointerId, d);
        })
        .AddTo(viewSubscriptions);
    Engine::TakeUntilDestroy(dragger->RemoveObservable(), *dragger)
        .Subscribe([self, setup](const std::pair<std::string, Engine::GameObject*>& removed) {
            if (CoordConfirm* view = self.Get()) view->OnDecoRemove(removed.first, setup);
        })
        .AddTo(viewSubscriptions);
    // Touch is refused for one combination only, an initial element in a mashup. Initial elements
    // elsewhere and all newly added ones start out touchable.
    SetDecoTouch(dragger->gameObject(), !(setup.isInit && isMashup));
    dragger->ChangeCurrent(dragger, setup.isInit);
    return dragger;
}

void CoordConfirm::OnDecoDragStart(std::int32_t pointerId, Dragger* dragger) {
    dragStatusDic[pointerId] = Engine::ObjectRef<Dragger>(dragger);
    ShowOfConfirm(remover, true);
    EnableUI(false);
    // An unlock scheduled by the end of the previous drag may still be waiting for its frame. It
    // is cancelled before the lock is set, or it would release the lock in the middle of this
    // drag.
    cancellerUnlock.SetDisposable({});
    SetCancelLock(true);
    if (callbacks.onDragStart) callbacks.onDragStart(dragger);
}

void CoordConfirm::OnDecoDragEnd(std::int32_t pointerId, Dragger* dragger) {
    dragStatusDic.erase(pointerId);
    dragStatusDic.erase(-1);
    // Only the current element follows a finger: a drag whose element is gone or no longer current
    // has ended, though its element may never report it (its finger went up on the stamp's button).
    std::vector<Engine::ObjectRef<Dragger>> ended;
    // Example: finger 0 holds A, finger 1 then takes B, and B becomes current. When finger 1
    // lifts, its entry is already erased, A is no longer current and is moved to the ended list,
    // and the map is empty, so the UI returns even though finger 0 reported nothing.
    for (auto it = dragStatusDic.begin(); it != dragStatusDic.end();) {
        Dragger* other = it->second.Get();
        if (other && other == Dragger::Current()) {
            ++it;
            continue;
        }
        if (other && other != dragger) ended.push_back(it->second);
        it = dragStatusDic.erase(it);
    }
    if (dragStatusDic.empty()) {
        ShowOfConfirm(remover, false);
        EnableUI(true);
        // The lock stays on for the frame in which the finger goes up and is released in the next
        // one. OnDecoDragStart can still withdraw this step, and OnDestroy disposes of it because
        // the handler uses this.
        cancellerUnlock.SetDisposable(Engine::Rx::TimerFrame(1).Subscribe([this](std::int64_t) { SetCancelLock(false); }));
    }
    const Engine::ObjectRef<Dragger> self(dragger);
    // This calls into the presenter, which may destroy elements. From here on the dragged element
    // and the others are therefore reached through references, and an element that has gone in the
    // meantime is skipped.
    FinishDecoDrag(dragger);
    for (const auto& other : ended)
        if (Dragger* live = other.Get(); live && live != self.Get()) FinishDecoDrag(live);
}

void CoordConfirm::FinishDecoDrag(Dragger* dragger) {
    // Put back before the model copies the place, so the stored place is the one shown.
    const Engine::RectTransform* picture = PictureRect();
    const auto* rect = RectOfConfirm(dragger->transform());
    // An element dropped wholly outside the picture could not be grabbed again, so it returns to
    // the centre of its layer. One lying on the remover is left where it is, and partial overlap
    // is enough to stay.
    if (picture && rect && !dragger->isOnRemover() && !RectTransformUtil::IsOverlapping(*rect, *picture))
        dragger->transform()->SetLocalPosition({0, 0, 0});
    if (callbacks.onDecoUpdate) callbacks.onDecoUpdate(dragger);
}

void CoordConfirm::OnDraggerTap(Dragger* dragger) {
    if (callbacks.onTapDeco) callbacks.onTapDeco(dragger);
    if (CoordConfirmMode* mode = Mode()) mode->OnSelectDeco(dragger->Id());
}

void CoordConfirm::OnRecordTap(const std::string& id) {
    const Coord::DecoItem* record = RecordOf(id);
    // Tapping a locked row selects nothing. If the record exists but its object is gone, the row
    // is still selected further down and the tap callback is skipped.
    if (!record || record->IsLocked) return;
    Engine::GameObject* object = record->SceneObject.Get();
    if (Dragger* dragger = object ? object->GetComponent<Dragger>() : nullptr) {
        if (callbacks.onTapDeco) callbacks.onTapDeco(dragger);
        dragger->ChangeCurrent(dragger, false);
    }
    if (CoordConfirmMode* mode = Mode()) mode->OnSelectDeco(id);
}

void CoordConfirm::OnLockToggle(const std::string& id) {
    const Coord::DecoItem* record = RecordOf(id);
    if (!record) return;
    Engine::GameObject* object = record->SceneObject.Get();
    // Reads the lock from the record and does not flip it, so the record has to hold its new state
    // before this is called. Locked means the Dragger is switched off.
    if (Dragger* dragger = object ? object->GetComponent<Dragger>() : nullptr) dragger->SetEnable(!record->IsLocked);
}

void CoordConfirm::OnDecoRemove(const std::string& id, const DecoSetup& setup) {
    if (CoordConfirmMode* mode = Mode()) mode->RemoveDeco(id);
    // A re-edited text is reported as it stands now, so an undo brings back what was removed.
    std::string value = setup.value;
    std::int32_t textType = setup.removeTextType;
    Engine::Color textColor = setup.textColor;
    Engine::Color textBgColor = setup.textBgColor;
    // Asked before onRemove, since the presenter may drop the record during that call. Without a
    // record the values from the set-up remain. An element without a text stamp keeps its -1,
    // because a style read from the record would make it look like a stamp.
    if (const Coord::DecoItem* record = RecordOf(id)) {
        if (record->Value) value = *record->Value;
        if (textType >= 0) textType = static_cast<std::int32_t>(record->TextStampType);
        textColor = record->TextColor;
        textBgColor = record->TextBgColor;
    }
    if (callbacks.onRemove) callbacks.onRemove(id, value, textType, textColor, textBgColor);
    // Undoes what OnDecoDragStart showed and hid, as an element removed by dropping it on the
    // remover is gone and the page has to come back without it.
    ShowOfConfirm(remover, false);
    EnableUI(true);
}

// ---- Anchors ----

Engine::Rect CoordConfirm::ScreenRectOf(const Engine::ObjectRef<Engine::RectTransform>& rect) {
    const Engine::RectTransform* r = rect.Get();
    // A missing anchor gives an empty rect at the origin, so callers get a value in every case and
    // can recognise it by its zero size.
    return r ? RectTransformUtil::GetScreenRect(*r) : Engine::Rect(0, 0, 0, 0);
}

Engine::Rect CoordConfirm::StampButtonPos() const { return ScreenRectOf(stampButtonPos); }
Engine::Rect CoordConfirm::DecoTextButtonPos() const { return ScreenRectOf(decoTextButtonPos); }
Engine::Rect CoordConfirm::HashTagButtonPos() const { return ScreenRectOf(hashTagButtonPos); }
Engine::Rect CoordConfirm::LayerModeChangeButtonPos() const { return ScreenRectOf(layerModeChangeButtonPos); }
Engine::Rect CoordConfirm::PostButtonPos() const { return ScreenRectOf(postButtonPos); }
Engine::Rect CoordConfirm::AddAvatarTutorialPos() const { return ScreenRectOf(addAvatarTutorialPos); }
Engine::Rect CoordConfirm::DisablePostButtonPos() const { return ScreenRectOf(disablePostButtonPos); }

// ---- Closing ----

void CoordConfirm::RunCloseAction() {
    // Taken out and cleared before it is called, so the action runs at most once: OnDestroy after
    // OnClose finds nothing left, and an action that itself closes the screen does not start
    // again.
    Action action = std::move(onClose);
    onClose = nullptr;
    if (action) action();
}

Engine::Task<void> CoordConfirm::OnClose(bool force) {
    RunCloseAction();
    return CoordViewBase::OnClose(force);
}

// The picture takes its texture back when the finish screen goes, however it goes.
void CoordConfirm::OnDestroy() {
    // Covers a screen destroyed without OnClose. It runs first, while the subscriptions and the
    // base view are still intact; the timers are disposed of afterwards because their handlers use
    // this.
    RunCloseAction();
    viewSubscriptions.Dispose();
    postButtonWait.Dispose();
    cancellerUnlock.Dispose();
    CoordViewBase::OnDestroy();
}

}  // namespace Tamsine::UI
