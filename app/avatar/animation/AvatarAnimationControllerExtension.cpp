/*
 * Runs an avatar's idle behaviour as a chain of timers and animation completions. RandomRoutine
 * starts a looping idle and arms a timer, OnRandomTimer picks a body action or a facial one-shot,
 * and the completion of that arms a short timer that enters the routine again. Reactions play one
 * entry from a list and then either loop an idle or start that chain afresh. The routine shares a
 * single timer slot, and its deferred steps pass through Completion, which stops the chain once
 * the component is disposed or destroyed.
 */
#include "app/avatar/animation/AvatarAnimationControllerExtension.h"

#include <exception>
#include <utility>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarTapController.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/Component.h"

namespace Tamsine {

// The null check must come before the tap controller is built, since that dereferences avatar. The
// tap area in turn must exist before the action is set, or SetEsaTapAnimation would drop it.
AvatarAnimationControllerExtension::AvatarAnimationControllerExtension(Avatar* avatar, std::int32_t esaIndex,
                                                                       bool enableTapArea, TapAction tapAction)
    : _avatar(avatar), _esaIndex(esaIndex) {
    if (!avatar) throw Engine::ArgumentNullException("avatar");
    if (enableTapArea) _avatarTapController = std::make_unique<AvatarTapController>(*avatar);
    if (tapAction) SetEsaTapAnimation(std::move(tapAction));
}

// Marks the token dead first, so that a completion set off during disposal already does nothing.
// An exception leaving a destructor would terminate the program, so it is logged instead.
AvatarAnimationControllerExtension::~AvatarAnimationControllerExtension() {
    *alive = false;
    try {
        Dispose();
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}

void AvatarAnimationControllerExtension::SetEsaTapAnimation(TapAction action) {
    if (_avatarTapController && action) _avatarTapController->SetEsaTapAction(std::move(action), _esaIndex);
}

// The flag is set before the timer is cancelled, so nothing that runs during the cancelling can
// arm a new one. It is not reset, which makes disposal final; a second call finds an empty timer
// slot.
void AvatarAnimationControllerExtension::Dispose() {
    disposed = true;
    DisposeTimer();
}

// Empties the member before disposing the old handle, so code reached from Dispose() sees no
// pending timer and cannot have its own new one overwritten afterwards.
void AvatarAnimationControllerExtension::DisposeTimer() {
    const Engine::Disposable timer = std::exchange(_randomActionDisposable, {});
    timer.Dispose();
}

// The avatar or a timer may hold the returned function longer than this object lives. It therefore
// keeps a weak token, and the test order matters: disposed is a member and may be read only after
// the token has shown that the owner still exists.
std::function<void()> AvatarAnimationControllerExtension::Completion(std::function<void()> next) {
    return [this, token = std::weak_ptr<bool>(alive), next = std::move(next)] {
        const auto owner = token.lock();
        if (!owner || !*owner || disposed) return;
        next();
    };
}

// Replaces the pending timer, so at most one is held. The old timer is cancelled even when the
// checks then refuse a new one. TakeUntilDestroy ends the wait with the avatar, and Completion
// covers the end of this component.
void AvatarAnimationControllerExtension::ArmTimer(double seconds, std::function<void()> onFire) {
    DisposeTimer();
    Avatar* avatar = _avatar.Get();
    if (disposed || !avatar || avatar->IsBeingDestroyed()) return;
    if (trace_.timer) trace_.timer(seconds);
    _randomActionDisposable = Engine::TakeUntilDestroy(Engine::Rx::Timer(seconds), *avatar)
                                  .Subscribe([fire = Completion(std::move(onFire))](std::int64_t) { fire(); });
}

// The upper bound of the integer Range is exclusive, so a list of 4 gives index 0 to 3. The list
// must not be empty.
AvatarAnimationControllerExtension::Type AvatarAnimationControllerExtension::Random(std::span<const Type> list) {
    return list[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
}

// Walks the list in order and wraps: with 4 entries, position 3 returns the last one and becomes
// 0. Each touch list has its own position, so the lists advance independently. An empty list would
// divide by zero.
AvatarAnimationControllerExtension::Type AvatarAnimationControllerExtension::Next(std::span<const Type> list,
                                                                                  std::size_t& position) {
    const Type type = list[position % list.size()];
    position = (position + 1) % list.size();
    return type;
}

// Avatar::PlayAnimation calls the completion at once when it has no player, so afterwards can run
// before this method returns.
void AvatarAnimationControllerExtension::PlayOnce(Type type, std::function<void()> afterwards) {
    if (disposed) return;
    Avatar* avatar = _avatar.Get();
    if (!avatar) return;
    if (trace_.play) trace_.play(type);
    avatar->PlayAnimation(type, false, afterwards ? Completion(std::move(afterwards)) : nullptr);
}

void AvatarAnimationControllerExtension::PlayLoop(Type type) {
    if (disposed) return;
    Avatar* avatar = _avatar.Get();
    if (!avatar) return;
    if (trace_.play) trace_.play(type);
    avatar->PlayAnimation(type, true, nullptr);
}

void AvatarAnimationControllerExtension::PlayOnceThenIdle(Type type) {
    PlayOnce(type, [this] { PlayLoop(Type::IDLE); });
}

// The follow-up is chosen when the animation ends. Both routines go through RandomRoutine, which
// drops a timer left from an earlier round, so restarting does not leave two chains running.
void AvatarAnimationControllerExtension::PlayOnceThenRoutine(Type type, bool isShare) {
    PlayOnce(type, [this, isShare] {
        if (isShare)
            PlayRandomActionAndNormalIdleWithDelay();
        else
            PlayRandomActionWithDelay();
    });
}

void AvatarAnimationControllerExtension::PlayHomeRoomClickEsaAnimation(bool isShare) {
    PlayOnceThenRoutine(Random(onClickEsaAnimationArray), isShare);
}

void AvatarAnimationControllerExtension::PlayTransitionEsaAnimation() {
    PlayOnceThenRoutine(Random(transitionEsaAnimationArray), false);
}

void AvatarAnimationControllerExtension::PlayAfterCharmEsaAnimation(bool isShare) {
    PlayOnceThenRoutine(Random(afterCharmEsaAnimationArray), isShare);
}

void AvatarAnimationControllerExtension::PlayHomeRoomAfterClawKissEsaAnimation() { PlayLoop(Type::SHARING_IDLE); }

void AvatarAnimationControllerExtension::PlayOtherRoomAfterFriendReqEsaAnimation() {
    PlayOnceThenRoutine(Random(afterFriendReqEsaAnimationArray), false);
}

void AvatarAnimationControllerExtension::PlaySaveCoordinationEsaAnimation() {
    PlayOnceThenIdle(Random(onSaveCoordinationEsaAnimationArray));
}

void AvatarAnimationControllerExtension::PlayTouchEsaInDressRoomAnimation() {
    PlayOnceThenIdle(Next(onTouchEsaInDressRoomAnimationArray, _onTouchEsaInDressRoomAnimationArrayIndex));
}

void AvatarAnimationControllerExtension::PlayTouchEsaInMakeoverRoomAnimation() {
    PlayOnceThenIdle(Next(onTouchEsaInMakeoverRoomAnimationArray, _onTouchEsaInMakeoverRoomAnimationArrayIndex));
}

void AvatarAnimationControllerExtension::PlayTouchEsaInEsaInfoAnimation() {
    PlayOnceThenIdle(Next(onTouchEsaInEsaInfoAnimationArray, _onTouchEsaInEsaInfoAnimationArrayIndex));
}

void AvatarAnimationControllerExtension::PlayOnSaveNameAnimation() {
    PlayOnceThenIdle(Random(onSaveNameAnimationArray));
}

void AvatarAnimationControllerExtension::PlayTouchEsaInGachaRoomAnimation() {
    PlayOnceThenIdle(Next(onTouchEsaInGachaRoomAnimationArray, _onTouchEsaInGachaRoomAnimationArrayIndex));
}

void AvatarAnimationControllerExtension::PlayRandomActionWithDelay() {
    RandomRoutine(Type::IDLE, &AvatarAnimationControllerExtension::PlayRandomActionWithDelay);
}

void AvatarAnimationControllerExtension::PlayRandomActionAndNormalIdleWithDelay() {
    RandomRoutine(Type::SHARING_IDLE, &AvatarAnimationControllerExtension::PlayRandomActionAndNormalIdleWithDelay);
}

// The again argument is the public routine that called this, so each round returns with the same
// idle type. Range(5, 15) on integers gives whole seconds from 5 to 14.
void AvatarAnimationControllerExtension::RandomRoutine(Type idle, Routine again) {
    if (disposed) return;
    DisposeTimer();
    PlayLoop(idle);
    ArmTimer(Engine::Random::Range(5, 15), [this, again] { OnRandomTimer(again); });
}

void AvatarAnimationControllerExtension::OnRandomTimer(Routine again) {
    // This timer has fired, so its handle is dropped; HasPendingTimer() is false until the chosen
    // animation completes and arms the next one.
    _randomActionDisposable = {};
    Avatar* avatar = _avatar.Get();
    if (!avatar) return;
    const int draw = Engine::Random::Range(0, 10);
    if (trace_.draw) trace_.draw(draw);
    // Of the ten possible draws, 8 and 9 lead to a body action and 0 to 7 to a face.
    if (draw >= 8) {
        // The next round waits for the action to finish and then for a fraction of a second; the
        // float bounds select a fractional range, unlike the whole seconds used elsewhere.
        PlayOnce(Random(RandomAnimation), [this, again] {
            ArmTimer(Engine::Random::Range(0.5f, 1.0f), [this, again] { (this->*again)(); });
        });
        return;
    }
    const Face face = RandomFaceAnimation[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(RandomFaceAnimation.size())))];
    if (trace_.face) trace_.face(face);
    // No body animation is started here, so the idle loop begun by RandomRoutine is left alone.
    // The integer Range(0, 2) gives a pause of 0 or 1 second.
    avatar->PlayFacialAnimationOneShot(face, Completion([this, again] {
        ArmTimer(Engine::Random::Range(0, 2), [this, again] { (this->*again)(); });
    }));
}

}  // namespace Tamsine
