// The finish presenter's avatars: movers, placement, order, adding and removing.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/avatar/Avatar.h"
#include "app/coord/Define.h"
#include "app/coord/DecoHistoryAction.h"
#include "app/coord/model/CoordAvatarModel.h"
#include "app/coord/model/Model.h"
#include "app/coord/model/TemplateSlots.h"
#include "app/coord/model/history/DecoHistoryData.h"
#include "app/coord/presenter/CoordFinishPresenter.h"
#include "app/post/PostCameraManager.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/deco/Dragger.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Tasks.h"
#include "engine/tween/Tweens.h"

namespace Tamsine::Coord {

namespace {

// A forward-facing avatar reads y 0; a mirrored one 180.
bool FacesForward(float rotateY) { return std::nearbyint(rotateY) == 0.0f; }

// Folds an angle into -180 to 180, both ends included: 270 becomes -90, 540 becomes 180 and -540
// becomes -180. The remainder keeps the sign of the input, so one turn added or taken away is
// enough. A value that is not finite counts as no turn.
float NormalisedDegrees(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    float r = std::fmod(degrees, 360.0f);
    if (r > 180) r -= 360;
    if (r < -180) r += 360;
    return r;
}

// Folds an angle into one positive turn: -90 becomes 270 and 450 becomes 90. The turn it describes
// stays the same; just the way of writing it changes.
float PositiveDegrees(float degrees) {
    const float r = std::fmod(degrees, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

// A stored placement is read back as outside input.
Engine::Vector3 StoredPosition(Engine::Vector3 p) {
    // The finite check has to come before the clamp, because clamp hands a NaN straight back. An
    // infinite value also becomes 0 here, not the nearest limit.
    const auto held = [](float v) {
        return std::isfinite(v) ? std::clamp(v, -TemplateSlots::MaxSlotCoordinate, TemplateSlots::MaxSlotCoordinate) : 0.0f;
    };
    return {held(p.x), held(p.y), held(p.z)};
}

// Brings a scale into the range a mover accepts, with 1 for a value that is not finite. Gestures,
// stored drafts and the remover's animation all pass through here before a mover or the stored
// placement takes the value.
float MoverScale(float scale) {
    if (!std::isfinite(scale)) return 1;
    return std::clamp(scale, Dragger::MinimumSize, Dragger::MaxSize);
}

}  // namespace

// ---- placement space

Engine::Vector3 CoordFinishPresenter::ConvertAvatarPos(Engine::Vector3 p, float scale) const {
    // Turns the centre of a mover's frame into the world position of the avatar's feet. With a
    // picture 1000 x 2000, a camera image of the same size, a frame 800 high, scale 1 and p at (0,
    // 0), the pixel is (500, 600), which is 400 below the middle. At scale 2 it is (500, 200), so
    // the same p gives a lower position for a bigger avatar. Without an open screen or a camera
    // the result is the zero vector.
    UI::CoordConfirm* view = CoordConfirm();
    Post::PostCameraManager* rig = services.cameraManager;
    Engine::Camera* camera = rig ? rig->MainCamera() : nullptr;
    if (!view || !camera) return {};
    const Engine::Vector2 render = view->RenderSize();
    const float h = render.y;
    const float f = view->FrameSize().y;
    // The mover's picture-local point (origin at the centre) as a pixel of the camera's target
    // image, x right, y up, moved from the frame's centre down to the avatar's feet.
    const float toPixelX = camera->pixelWidth() > 0 ? static_cast<float>(camera->pixelWidth()) / render.x : 1.0f;
    const float toPixelY = camera->pixelHeight() > 0 ? static_cast<float>(camera->pixelHeight()) / h : 1.0f;
    const Engine::Vector3 pixel((p.x + render.x * 0.5f) * toPixelX, (p.y + (h - f * scale) * 0.5f) * toPixelY, p.z);
    const Engine::Vector3 w = camera->ScreenToWorldPoint(pixel);
    // Placements are taken with the camera framing them from (0, CameraAdjustY). The pixel x
    // already counts from the image's left edge, so the picture's centre is the camera's x (a
    // further CameraAdjustX would shift every avatar by half the picture).
    const Engine::Vector3 at = camera->transform()->position();
    // Taking the camera's own position away makes the result independent of where the camera
    // stands at the moment. Depth is dropped, so avatars are layered by sorting order and not by
    // z.
    return {w.x - at.x, w.y - at.y + Define::CameraAdjustY, 0};
}

// The scale is read from the body, so a new scale must be set on it before this call; an avatar
// without a body counts as scale 1. At scale 1 no turn gives (0, 0, 0) and a half turn about z
// gives (0, 10, 0).
Engine::Vector3 CoordFinishPresenter::CalcAvatarRotationOffset(std::int64_t avatarId, Engine::Vector3 r,
                                                               bool reverse) {
    const AvatarPtr avatar = model.Avatar().GetAvatar(avatarId);
    Tamsine::Avatar* body = avatar ? avatar->Avatar() : nullptr;
    const float s = body ? body->GetScale() : 1.0f;
    const Engine::Vector3 v(0, -5 * s, 0);
    const Engine::Vector3 w = Engine::Quaternion::Euler(r.x, r.y, r.z) * v;
    // Callers that pass the mover's turn use reverse false, those that pass the body's own
    // rotation use true. A forward-facing body carries the mover's z with the opposite sign, so
    // both ways must meet: a mover at 30 gives x 2.5 at scale 1, and the body at -30 gives -2.5,
    // which is flipped to 2.5.
    const Engine::Vector3 offset(reverse ? -w.x : w.x, w.y + 5 * s, w.z);
    avatarRotateOffsetDic[avatarId] = offset;
    return offset;
}

// The body stands at its unturned placement plus the turn's offset. The two are kept apart so that
// a drag can replace the first and a turn the second without either undoing the other. An entry
// that is missing adds nothing.
void CoordFinishPresenter::SetDisplayedPosition(const AvatarData& avatar) {
    Tamsine::Avatar* body = avatar.Avatar();
    if (!body) return;
    const auto pos = avatarPosDic.find(avatar.AvatarId);
    const auto offset = avatarRotateOffsetDic.find(avatar.AvatarId);
    Engine::Vector3 sum;
    if (pos != avatarPosDic.end()) sum = sum + pos->second;
    if (offset != avatarRotateOffsetDic.end()) sum = sum + offset->second;
    body->SetPosition(sum.x, sum.y, sum.z);
}

// Works in the opposite direction to ConvertAvatarPos: the body's present position, turn and scale
// decide where the frame on the screen goes. The body must therefore be placed before this is
// called.
void CoordFinishPresenter::SetAvatarFrame(const AvatarData& avatar) {
    UI::CoordConfirm* view = CoordConfirm();
    Tamsine::Avatar* body = avatar.Avatar();
    Post::PostCameraManager* rig = services.cameraManager;
    Engine::Camera* camera = rig ? rig->MainCamera() : nullptr;
    if (!view || !body || !camera) return;
    const Engine::Vector2 render = view->RenderSize();
    const Engine::Vector2 frame = view->FrameSize();
    const Engine::Vector3 ui = Model::GetAvatarUIPos(*body, *camera, render.x, render.y, frame.x, frame.y);
    view->SetAvatarFrame(avatar.AvatarId, ui, body->GetRotateVec(), body->GetScale());
}

// Places an avatar from given values instead of a gesture, bringing the model, the placement map,
// the frame and the mover's size into line. Scale and angles are brought into range first, so all
// of them receive the same corrected numbers.
void CoordFinishPresenter::SetAvatarAndDragger(const AvatarPtr& avatar, Engine::Vector3 position,
                                               Engine::Vector3 rotation, float scale) {
    if (!avatar) return;
    scale = MoverScale(scale);
    rotation = {NormalisedDegrees(rotation.x), NormalisedDegrees(rotation.y), NormalisedDegrees(rotation.z)};
    model.Avatar().SetAvatarPosition(avatar->AvatarId, position.x, position.y, position.z, rotation.x, rotation.y,
                                     rotation.z, scale);
    avatarPosDic[avatar->AvatarId] = position;
    // The frame here and the offset below are both read from the body, so they come after the
    // model has taken the new placement.
    SetAvatarFrame(*avatar);
    Tamsine::Avatar* body = avatar->Avatar();
    if (UI::CoordConfirm* view = CoordConfirm())
        if (Dragger* mover = view->GetDragger(avatar->AvatarId)) mover->AdjustFrameSize(scale, true);
    // The angles come from the body and not from the mover, hence the reversed form.
    if (body) CalcAvatarRotationOffset(avatar->AvatarId, body->GetRotateVec(), true);
}

// ---- set-up

void CoordFinishPresenter::InitializeAvatars() {
    UI::CoordConfirm* view = CoordConfirm();
    if (!view) return;
    CoordAvatarModel& avatars = model.Avatar();
    // The drafted order has to be back in the avatars before the sort below, which goes by Index.
    // An avatar that the draft does not know keeps the Index it has.
    if (const auto stored = model.GetMoverTempDraftData(model.CurrentPostIndex())) {
        for (const auto& data : avatars.Avatars()) {
            const auto unit = std::find_if(stored->begin(), stored->end(),
                                           [&](const SaveData::AvatarMoverUnit& u) { return u.AvatarId == data->AvatarId; });
            if (unit != stored->end()) data->Index = unit->AvatarIndex;
        }
        avatars.RefreshIndex();
    }
    // The screen may call back after this presenter has gone. The callback holds its own share of
    // the flag and looks at it before touching the presenter; the other callbacks here follow the
    // same pattern.
    std::shared_ptr<bool> living = alive;
    view->SetCustomModeTab([this, living](bool isDeco) {
        if (*living) OnSelectCancel(isDeco);
    });
    // A copy is sorted, so the model's own list keeps its order. The highest Index comes first, so
    // 0, 2, 1 is handled as 2, 1, 0, and equal ones stay in list order.
    std::vector<AvatarPtr> ordered = avatars.Avatars();
    std::stable_sort(ordered.begin(), ordered.end(), [](const AvatarPtr& a, const AvatarPtr& b) { return a->Index > b->Index; });
    for (const AvatarPtr& data : ordered) {
        if (Tamsine::Avatar* body = data->Avatar()) body->SetSafeActive(data->IsShow);
        // The mover is made before the call returns and just the icon is still to come, so the
        // task can be left to run. A mash-up gets no movers here.
        if (data->IsShow && !model.IsMashup()) InitializeAvatarDragger(data).Forget();
    }
    // Selecting comes last because the frames have to exist by then.
    if (const AvatarPtr& current = avatars.CurrentMyAvatarData()) view->OnSelectAvatar(current->AvatarId);
}

// The work sits in a static coroutine that owns copies of the flag and the avatar pointer. After a
// wait it can then test the flag without reading a member of a presenter that may be gone, and the
// caller's reference need not outlive the call.
Engine::Task<void> CoordFinishPresenter::InitializeAvatarDragger(const AvatarPtr& avatar) {
    return InitializeAvatarDraggerCore(alive, this, avatar);
}

Engine::Task<void> CoordFinishPresenter::InitializeAvatarDraggerCore(std::shared_ptr<bool> alive,
                                                                     CoordFinishPresenter* self, AvatarPtr avatar) {
    UI::CoordConfirm* view = self->CoordConfirm();
    Tamsine::Avatar* body = avatar ? avatar->Avatar() : nullptr;
    if (!view || !body) co_return;
    const std::int64_t id = avatar->AvatarId;
    Dragger* mover = view->AddAvatarDragger(avatar->IsMyAvatar, id);
    if (!mover) co_return;
    // Screen streams end with the screen, the remover's with the mover.
    auto screen = self->screenDisposable;
    // Wraps a handler so that it runs only while the presenter lives. The flag is held by value,
    // since a stream may outlast the presenter.
    auto own = [alive](auto f) {
        return [alive, f](const auto& value) {
            if (*alive) f(value);
        };
    };
    // The handlers look the mover up when they run, and may then get null. OnTapAvatar and the
    // drag and scale handlers accept a null mover for that reason.
    Engine::ObjectRef<Dragger> moverRef(mover);
    screen->Add(mover->TouchStartObservable().Subscribe(own([self](Engine::GameObject*) { self->OnAvatarTouchStart(); })));
    screen->Add(mover->TapObservable().Subscribe(own([self, id, avatar, moverRef](const Engine::Rx::Unit&) {
        self->OnTapAvatar(id, avatar, moverRef.Get());
    })));
    screen->Add(mover->DragStartObservable().Subscribe(
        own([self, avatar, moverRef](int) { self->OnAvatarDragStart(avatar, moverRef.Get()); })));
    screen->Add(mover->DragObservable().Subscribe(
        own([self, avatar](const Engine::Vector3& p) { self->OnAvatarDrag(avatar, p); })));
    screen->Add(mover->DragEndObservable().Subscribe(
        own([self, avatar, moverRef](int) { self->OnAvatarDragEnd(avatar, moverRef.Get()); })));
    screen->Add(mover->ScaleObservable().Subscribe(own([self, avatar, moverRef](const Engine::Vector3& s) {
        self->OnAvatarScale(avatar, moverRef.Get(), s);
    })));
    screen->Add(mover->RotationObservable().Subscribe(
        own([self, avatar](const Engine::Vector3& r) { self->OnAvatarRotation(avatar, r); })));
    // Lives with the mover: its subjects end when it is destroyed.
    mover->RemoveOnStateObservable().Subscribe(own([self, id](const bool& isOn) { self->OnAvatarOnRemover(id, isOn); }));
    // The mover reports its id as text. The whole text must be a number: "12" removes avatar 12,
    // while "12a" and an empty text are ignored. Passing false lets the removal be undone.
    mover->RemoveObservable().Subscribe(own([self](const std::pair<std::string, Engine::GameObject*>& removed) {
        char* end = nullptr;
        const long long parsed = std::strtoll(removed.first.c_str(), &end, 10);
        if (end && *end == '\0' && !removed.first.empty()) self->DeleteAvatar(parsed, false);
    }));

    // Must run before the branches below, because the one without a draft subtracts this offset.
    // The branch with a draft works it out again from the stored turn.
    self->CalcAvatarRotationOffset(id, body->GetRotateVec(), true);
    Model& model = self->model;
    if (const auto stored = model.GetMoverTempDraftData(model.CurrentPostIndex())) {
        Engine::Vector3 position;
        float rotY = 0;
        float rotZ = 0;
        float scale = 1;
        const auto unit = std::find_if(stored->begin(), stored->end(),
                                       [id](const SaveData::AvatarMoverUnit& u) { return u.AvatarId == id; });
        // When a draft exists but has no record of this avatar, the defaults above apply: the
        // origin, no turn, scale 1.
        if (unit != stored->end()) {
            position = StoredPosition(unit->AvatarPos);
            rotY = NormalisedDegrees(unit->AvatarRotate.y);
            rotZ = NormalisedDegrees(unit->AvatarRotate.z);
            scale = MoverScale(unit->AvatarScale);
        }
        self->avatarPosDic[id] = position;
        // The scale goes on first, as the offset computed below reads it from the body.
        body->SetScale(scale);
        body->SetRotate(0, rotY, rotZ);
        // The stored z is the body's, while this form of the call wants the mover's. For a
        // forward-facing avatar the sign is turned back, so a stored -30 is passed as 30; a
        // mirrored one passes its z unchanged.
        self->CalcAvatarRotationOffset(id, {0, 0, FacesForward(rotY) ? -rotZ : rotZ}, false);
        // The stored position is the displayed one, offset included.
        body->SetPosition(position.x, position.y, position.z);
    } else {
        // The body already stands where it should be seen, so the offset is taken out to get the
        // unturned placement. With y 3 and an offset of 1 the map holds 2, and
        // SetDisplayedPosition adds up to 3 again.
        const Engine::Vector3 local = body->GetLocalPosition();
        const auto offset = self->avatarRotateOffsetDic[id];
        self->avatarPosDic[id] = local - offset;
    }
    self->SetAvatarFrame(*avatar);
    if (avatar->IsMyAvatar && !model.IsMashup()) mover->ChangeCurrent(mover, false);
    view->AddAvatarItem(id, avatar->IsMyAvatar, mover);

    auto awaited = model.CreateAvatarThumbnailTexture(id);
    auto texture = co_await awaited;
    // The presenter or the screen may have gone during the wait. The flag is tested first, then
    // the screen is looked up afresh, because the pointer taken at the start may no longer be
    // valid.
    if (!*alive) co_return;
    if (UI::CoordConfirm* open = self->CoordConfirm()) open->SetAvatarIcon(id, std::move(texture));
}

// ---- taps, drags, pinches and turns

void CoordFinishPresenter::OnAvatarTouchStart() { CloseConfirmModeWindow(); }

// The first tap on an avatar selects it, and a tap on the one already current also flips it. The
// mover may be null, in which case nothing is flipped.
void CoordFinishPresenter::OnTapAvatar(std::int64_t avatarId, const AvatarPtr& avatar, Dragger* mover) {
    UI::CoordConfirm* view = CoordConfirm();
    if (!view || !avatar) return;
    // A mover reports its tap before it makes itself current.
    const bool wasCurrent = mover && Dragger::Current() == mover;
    view->CloseModeWindow();
    view->OnSelectAvatar(avatarId);
    // While the sibling order is fixed, a tap must not change the layers, so just the avatar's
    // frame is enabled. Otherwise the tapped avatar becomes the current one and moves to the
    // front.
    if (Dragger::IsFixSibling()) {
        view->EnableAvatarDragger(avatarId);
    } else {
        model.Avatar().ChangeAvatar(avatarId, true);
        model.Avatar().MoveAvatarToFront(avatarId);
        model.SetOpponentItem();
        ApplyAvatarOrder();
    }
    if (wasCurrent)
        if (Tamsine::Avatar* body = avatar->Avatar()) body->SetFlipY();
    // Saved last, so the draft includes the new order and the flip.
    model.SaveMoverTempDraftData();
}

// Switches the screen's controls off and locks the canceller for the length of the drag.
// OnAvatarDragEnd undoes both, so the two must stay paired.
void CoordFinishPresenter::OnAvatarDragStart(const AvatarPtr& avatar, Dragger* mover) {
    UI::CoordConfirm* view = CoordConfirm();
    if (!view || !avatar) return;
    view->EnableUI(false);
    view->SetCancelLock(true);
    // The remover is offered under the same limit that DeleteAvatar applies: the last of the
    // user's own avatars cannot be removed.
    view->ShowAvatarRemover(avatar->IsMyAvatar && model.Avatar().MyAvatarShowCount() > 1);
    // Recorded before the avatar has moved, so that undo returns to the place where the drag
    // began.
    if (mover) model.PushDecoHistory({DecoHistoryData(DecoHistoryAction::Move, avatar->AvatarId, *mover)});
}

// Replaces the unturned placement and keeps the turn's offset as it is. The end of a drag and a
// change of scale also come through here to place the avatar again.
void CoordFinishPresenter::OnAvatarDrag(const AvatarPtr& avatar, Engine::Vector3 p) {
    if (!avatar) return;
    Tamsine::Avatar* body = avatar->Avatar();
    Engine::Vector3 pos = ConvertAvatarPos(p, body ? body->GetScale() : 1.0f);
    pos.z = 0;
    avatarPosDic[avatar->AvatarId] = pos;
    SetDisplayedPosition(*avatar);
}

void CoordFinishPresenter::OnAvatarDragEnd(const AvatarPtr& avatar, Dragger* mover) {
    UI::CoordConfirm* view = CoordConfirm();
    if (!view || !avatar) return;
    // The screen counts a frame beyond two picture sizes from the centre as outside too.
    if (view->IsOutsideScreen(avatar->AvatarId) && mover) {
        // An avatar dropped out of reach returns to the middle of the picture. Mover and body are
        // both moved, so that the frame still surrounds the avatar.
        mover->transform()->SetLocalPosition({0, 0, 0});
        OnAvatarDrag(avatar, {0, 0, 0});
    }
    view->EnableUI(true);
    view->ShowAvatarRemover(false);
    // The canceller stays locked for the rest of this frame, so the release does not cancel.
    std::shared_ptr<bool> living = alive;
    // The flag and the presenter are parameters, not captures. The lambda object is gone once this
    // statement ends, while parameters are kept in the coroutine until the next frame.
    [](std::shared_ptr<bool> living, CoordFinishPresenter* self) -> Engine::Task<void> {
        auto frame = Engine::Tasks::NextFrame();
        co_await frame;
        if (!*living) co_return;
        if (UI::CoordConfirm* open = self->CoordConfirm()) open->SetCancelLock(false);
    }(living, this).Forget();
    // Comes after a possible return to the middle, so the draft does not keep a place outside the
    // picture.
    model.SaveMoverTempDraftData();
}

// Applies a pinch. With two avatars the size snaps to the other one's when the difference is at
// most ScaleSnap, which makes equal sizes easy to hit: if the other is at 1.2 and the pinch comes
// that close, x and y both become exactly 1.2.
void CoordFinishPresenter::OnAvatarScale(const AvatarPtr& avatar, Dragger* mover, Engine::Vector3 s) {
    if (!avatar) return;
    s.x = MoverScale(s.x);
    s.y = MoverScale(s.y);
    if (model.Avatar().Avatars().size() == 2) {
        const AvatarPtr other = model.Avatar().GetOther(avatar->AvatarId);
        Tamsine::Avatar* otherBody = other ? other->Avatar() : nullptr;
        const float o = otherBody ? otherBody->GetScale() : 1.0f;
        if (std::abs(o - s.x) <= Define::ScaleSnap) {
            // The mover takes the snapped size as well; otherwise its frame would differ from the
            // body.
            if (mover) mover->SetScale({o, o, s.z});
            s.x = s.y = o;
        }
    }
    if (Tamsine::Avatar* body = avatar->Avatar()) body->SetScale(s.x, s.y, s.z);
    // The feet lie half a scaled frame below the mover's centre, so a new scale needs a new
    // position even though the mover has not moved. The body's scale must be set before this, as
    // OnAvatarDrag reads it.
    OnAvatarDrag(avatar, mover ? mover->transform()->localPosition() : Engine::Vector3{});
}

// Turns the body about z and keeps its x and y angles, so the facing is preserved. A mover turned
// by 30 gives the body -30 when it faces forward and 30 when it is mirrored.
void CoordFinishPresenter::OnAvatarRotation(const AvatarPtr& avatar, Engine::Vector3 r) {
    Tamsine::Avatar* body = avatar ? avatar->Avatar() : nullptr;
    if (!body) return;
    r = {NormalisedDegrees(r.x), NormalisedDegrees(r.y), NormalisedDegrees(r.z)};
    const Engine::Vector3 c = body->GetRotateVec();
    body->SetRotate(c.x, c.y, FacesForward(c.y) ? -r.z : r.z);
    // Takes the mover's angles and not the body's, hence the form without reversal.
    CalcAvatarRotationOffset(avatar->AvatarId, r, false);
    SetDisplayedPosition(*avatar);
}

// ---- the remover

void CoordFinishPresenter::OnAvatarOnRemover(std::int64_t avatarId, bool isOn) {
    const AvatarPtr avatar = model.Avatar().GetAvatar(avatarId);
    Tamsine::Avatar* body = avatar ? avatar->Avatar() : nullptr;
    if (!body) return;
    // The earlier animation has to stop first, or two of them would set the same avatar's scale
    // when it moves on and off the remover quickly.
    sequence.Kill();
    std::shared_ptr<bool> living = alive;
    Engine::ObjectRef<Tamsine::Avatar> bodyRef(body);
    // Runs on each step of the animation and once more at its end, so that the frame and the
    // position follow the scale the body really has. The avatar is looked up each time because it
    // may be destroyed while the animation runs.
    const auto update = [this, living, avatar, bodyRef] {
        if (!*living) return;
        if (Tamsine::Avatar* live = bodyRef.Get()) UpdateAvatarPosAndRotate(avatar, live->GetScale());
    };
    // Starts from the body's present scale, so reversing halfway continues without a jump. The
    // target is AvaterRemoveScale over the remover and 1 off it.
    sequence = Engine::Tweens::To<float>(
                   [bodyRef] { return bodyRef.Get() ? bodyRef.Get()->GetScale() : 1.0f; },
                   [bodyRef](float value) {
                       if (Tamsine::Avatar* live = bodyRef.Get()) live->SetScale(value);
                   },
                   isOn ? Define::AvaterRemoveScale : 1.0f, Define::AvaterRemoveTime)
                   .SetTarget(body)
                   .OnUpdate(update)
                   .OnComplete(update);
}

// Fits the mover to the given scale, then derives the placement and the offset again from the
// mover. DeleteAvatar erases both map entries, so a late call for a removed avatar ends here
// without effect.
void CoordFinishPresenter::UpdateAvatarPosAndRotate(const AvatarPtr& avatar, float scale) {
    if (!avatar || !avatarPosDic.contains(avatar->AvatarId) || !avatarRotateOffsetDic.contains(avatar->AvatarId))
        return;
    UI::CoordConfirm* view = CoordConfirm();
    Dragger* mover = view ? view->GetDragger(avatar->AvatarId) : nullptr;
    if (!mover) return;
    scale = MoverScale(scale);
    mover->SetScale({scale, scale, 1});
    Engine::Vector3 pos = ConvertAvatarPos(mover->transform()->localPosition(), scale);
    pos.z = 0;
    avatarPosDic[avatar->AvatarId] = pos;
    const Engine::Vector3 e = mover->transform()->localEulerAngles();
    CalcAvatarRotationOffset(avatar->AvatarId, {PositiveDegrees(e.x), PositiveDegrees(e.y), PositiveDegrees(e.z)},
                             false);
    SetDisplayedPosition(*avatar);
}

bool CoordFinishPresenter::IsRemoverTweenActive() const { return sequence.IsActive(); }

// ---- order

void CoordFinishPresenter::ApplyAvatarOrder() {
    // Carries the model's order over to the bodies' sorting and to the frames' sibling places,
    // from the lowest Index up. Callers change the model's order first; without an open screen the
    // bodies are still sorted.
    CoordAvatarModel& avatars = model.Avatar();
    std::vector<AvatarPtr> shown = avatars.ShowAvatars();
    std::stable_sort(shown.begin(), shown.end(), [](const AvatarPtr& a, const AvatarPtr& b) { return a->Index < b->Index; });
    UI::CoordConfirm* view = CoordConfirm();
    for (const AvatarPtr& data : shown) {
        if (Tamsine::Avatar* body = data->Avatar())
            body->SetSortingOrderOffset(avatars.GetReverseIndex(data->AvatarId) * Define::AvatarOffset);
        if (view) view->ChangeAvatarSibling(data->AvatarId, data->Index);
    }
}

// Has an effect only in the second-avatar tutorial, where the post button depends on a second
// avatar of the user being shown. Adding and deleting both call it after the count has changed.
void CoordFinishPresenter::CheckSecondAvatarTutorialBtn() {
    if (!services.isSecondAvatarTutorial) return;
    if (UI::CoordConfirm* view = CoordConfirm()) view->SetActiveTutorialPostBtn(model.Avatar().MyAvatarShowCount() > 1);
}

void CoordFinishPresenter::DisableAllMyAvatar() {
    for (const AvatarPtr& data : model.Avatar().MyAvatars()) model.Avatar().ShowAvatar(data->AvatarId, false);
}

// Sets which movers respond once a tab is chosen: the decorations' for isDeco, otherwise the
// avatars'. Locks count only while the sibling order is fixed.
void CoordFinishPresenter::OnSelectCancel(bool isDeco) {
    UI::CoordConfirm* view = CoordConfirm();
    if (!view) return;
    const bool layerMode = Dragger::IsFixSibling();
    if (isDeco) {
        for (const DecoItem& deco : model.DecoModel().DecoItems()) {
            Engine::GameObject* object = deco.SceneObject.Get();
            Dragger* mover = object ? object->GetComponent<Dragger>() : nullptr;
            if (!mover) continue;
            // A locked decoration is disabled while the order is fixed. In the other cases IsInit
            // alone decides, and a decoration with it set stays disabled.
            mover->SetEnable(layerMode && deco.IsLocked ? false : !deco.IsInit);
        }
        return;
    }
    // A copy: enabling a frame must not disturb the list being walked.
    const std::vector<UI::AvatarDraggerInfo> frames = view->AvatarDraggerInfoList();
    for (const UI::AvatarDraggerInfo& info : frames)
        view->SetAvatarEnable(info.Dragger(), !(layerMode && view->IsAvatarLocked(info.AvatarId)));
}

// ---- adding, replacing and removing

Engine::Task<void> CoordFinishPresenter::AddAvatar(std::int64_t avatarId, bool ignoreHistory) {
    return AddAvatarCore(alive, this, avatarId, ignoreHistory);
}

Engine::Task<void> CoordFinishPresenter::AddAvatarCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self,
                                                       std::int64_t avatarId, bool ignoreHistory) {
    Model& model = self->model;
    CoordAvatarModel& avatars = model.Avatar();
    const AvatarPtr avatar = avatars.GetAvatar(avatarId);
    // Refuses an unknown id, an avatar that is not the user's own, and any adding during a
    // mash-up.
    if (!avatar || !avatar->IsMyAvatar || model.IsMashup()) co_return;
    // Already in the picture with its mover: a second mover would be an orphan.
    if (UI::CoordConfirm* open = self->CoordConfirm(); avatar->IsShow && open && open->GetDragger(avatarId)) co_return;
    avatars.SetCurrentAvatar(avatar);
    avatars.ShowAvatar(avatarId, true);
    if (Tamsine::Avatar* body = avatar->Avatar()) body->SetSafeActive(true);
    // Runs at once up to the wait for the icon, so the mover can be looked up right below. The
    // task is kept and awaited at the end, which spares the history, the drafts and the event from
    // waiting for the thumbnail.
    auto icon = self->InitializeAvatarDragger(avatar);
    UI::CoordConfirm* view = self->CoordConfirm();
    Dragger* mover = view ? view->GetDragger(avatarId) : nullptr;
    // The history entry needs the mover, so it can only be made after the set-up above.
    if (!ignoreHistory && mover) model.PushDecoHistory({DecoHistoryData(DecoHistoryAction::Add, avatarId, *mover)});
    self->CheckSecondAvatarTutorialBtn();
    model.SavePostTempDraftData();
    model.SaveMyAvatarFaceOptionAll();
    // Its placement too: a head-only record would reopen the avatar at no size.
    model.SaveMoverTempDraftData();
    self->onAddShowAvatarSubject.OnNext({});
    // The presenter may be gone when this wait ends, so nothing after it uses self. A step added
    // below would have to test the flag first.
    co_await icon;
    (void)alive;
}

void CoordFinishPresenter::ReplaceAvatar(std::int64_t avatarId, bool ignoreHistory) {
    CoordAvatarModel& avatars = model.Avatar();
    const AvatarPtr avatar = avatars.GetAvatar(avatarId);
    const AvatarPtr& before = avatars.CurrentMyAvatarData();
    if (!avatar || !avatar->IsMyAvatar || !before || before->AvatarId == avatarId) return;
    // The id is copied because before refers to the model's own pointer, which may name the new
    // avatar once ChangeAvatar has run.
    const std::int64_t beforeId = before->AvatarId;
    avatars.ChangeAvatar(avatarId, true);
    avatars.MoveAvatarToFront(avatarId);
    // Both bodies follow the IsShow the model has just set, so the old avatar's body and the new
    // one's are switched together.
    for (const AvatarPtr& id : {avatars.GetAvatar(beforeId), avatar})
        if (Tamsine::Avatar* body = id ? id->Avatar() : nullptr) body->SetSafeActive(id->IsShow);
    if (!ignoreHistory) model.PushDecoHistory({DecoHistoryData::CreateReplaceAvatarHistoryData(beforeId)});
    model.SavePostTempDraftData();
}

// Removes one of the user's avatars as long as another stays shown. An id that is unknown or not
// shown is ignored.
void CoordFinishPresenter::DeleteAvatar(std::int64_t avatarId, bool ignoreHistory) {
    CoordAvatarModel& avatars = model.Avatar();
    if (avatars.MyAvatarShowCount() < 2) return;
    const AvatarPtr a = avatars.GetAvatar(avatarId);
    if (!a || !a->IsShow) return;
    const AvatarPtr& current = avatars.CurrentMyAvatarData();
    // Picks who is current afterwards. If 1 is current and 2 is removed, 1 stays; if 1 itself is
    // removed, the opponent takes over. The pointer is a copy, so it stays valid while the model
    // changes its current avatar.
    const AvatarPtr o = current && current->AvatarId == avatarId ? avatars.GetOpponent() : current;
    if (!o || o->AvatarId == avatarId) return;
    // Taken while the avatar still has its placement and size, as the steps below hide it and
    // reset its scale.
    if (!ignoreHistory)
        if (Tamsine::Avatar* body = a->Avatar()) model.PushDecoHistory({DecoHistoryData(avatarId, *body)});
    // A remover animation still running would overwrite the scale that is reset below.
    sequence.Kill();
    avatars.ChangeAvatar(o->AvatarId, true);
    avatars.MoveAvatarToFront(o->AvatarId);
    avatars.ShowAvatar(avatarId, false);
    if (Tamsine::Avatar* body = a->Avatar()) {
        body->SetSafeActive(false);
        // Back to full size if the remover had shrunk it.
        body->SetScale(1);
    }
    model.RemoveMoverTempDraftData(model.CurrentPostIndex(), avatarId);
    model.SaveMoverTempDraftData();
    if (UI::CoordConfirm* view = CoordConfirm()) view->OnRemoveAvatar(avatarId);
    // With its entries gone the avatar no longer appears in AvatarPositions or
    // AvatarRotateOffsets, and adding it again starts from fresh values.
    avatarPosDic.erase(avatarId);
    avatarRotateOffsetDic.erase(avatarId);
    CheckSecondAvatarTutorialBtn();
}

}  // namespace Tamsine::Coord
