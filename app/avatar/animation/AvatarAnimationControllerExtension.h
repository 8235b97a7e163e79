#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "app/avatar/animation/AvatarAnimationType.h"
#include "app/avatar/animation/AvatarFacialAnimationType.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

namespace Tamsine {

class Avatar;
class AvatarTapController;

// The idle behaviour of one avatar: a random idle routine, and short reactions chosen from fixed
// lists. It drives the avatar only through PlayAnimation (always a forced start) and
// PlayFacialAnimationOneShot. Its timers run on game time and end with the avatar. Main thread.
class AvatarAnimationControllerExtension {
public:
    using TapAction = std::function<void(std::int32_t)>;
    using Type = AvatarAnimationType;
    using Face = AvatarFacialAnimationType;

    static constexpr std::array<Type, 4> onClickEsaAnimationArray{Type::ACTION1, Type::ACTION2, Type::ACTION3,
                                                                  Type::ACTION4};
    static constexpr std::array<Type, 4> transitionEsaAnimationArray{Type::ACTION1, Type::ACTION2, Type::ACTION3,
                                                                     Type::ACTION4};
    static constexpr std::array<Type, 2> afterCharmEsaAnimationArray{Type::ACTION3, Type::ACTION4};
    static constexpr std::array<Type, 2> afterFriendReqEsaAnimationArray{Type::ACTION1, Type::ACTION2};
    static constexpr std::array<Type, 4> RandomAnimation{Type::ACTION1, Type::ACTION2, Type::ACTION3, Type::ACTION4};
    static constexpr std::array<Face, 20> RandomFaceAnimation{
        Face::LOOK_AROUND,         Face::NOTICE_SMILE,        Face::SURPRISED,  Face::SHY_SMILE,
        Face::AWAKENING,           Face::SLEEPY,              Face::SMILE,      Face::PUCKER,
        Face::WAIT,                Face::YAWN,                Face::YAWN_SMALL, Face::WINK_SMILE,
        Face::SIGH_WORRIED,        Face::ANXIOUS_LOOK_AROUND, Face::SHY_GLANCE, Face::SURPRISED_SHY_SMILE,
        Face::UMM,                 Face::ANXIOUS,             Face::HAPPY_MOOD, Face::LEFT_WINK_SMILE,
    };
    static constexpr std::array<Type, 2> onSaveCoordinationEsaAnimationArray{Type::ACTION1, Type::ACTION2};
    static constexpr std::array<Type, 4> onTouchEsaInDressRoomAnimationArray{Type::ACTION1, Type::ACTION2,
                                                                             Type::ACTION3, Type::ACTION4};
    static constexpr std::array<Type, 4> onTouchEsaInMakeoverRoomAnimationArray{Type::ACTION1, Type::ACTION2,
                                                                                Type::ACTION3, Type::ACTION4};
    static constexpr std::array<Type, 4> onTouchEsaInEsaInfoAnimationArray{Type::ACTION1, Type::ACTION2,
                                                                           Type::ACTION3, Type::ACTION4};
    static constexpr std::array<Type, 2> onSaveNameAnimationArray{Type::ACTION3, Type::ACTION4};
    static constexpr std::array<Type, 4> onTouchEsaInGachaRoomAnimationArray{Type::ACTION1, Type::ACTION2,
                                                                             Type::ACTION3, Type::ACTION4};

    // What the routine does, for tools that show it: each timer it arms (seconds), each draw from 0
    // to 9, each body type it starts and each facial one-shot.
    struct Trace {
        std::function<void(double)> timer;
        std::function<void(int)> draw;
        std::function<void(Type)> play;
        std::function<void(Face)> face;
    };

    // With `enableTapArea` the avatar gets its tap area; each tap of it calls `tapAction` (when
    // given) with `esaIndex`. ArgumentNullException without an avatar.
    AvatarAnimationControllerExtension(Avatar* avatar, std::int32_t esaIndex, bool enableTapArea,
                                       TapAction tapAction = nullptr);
    ~AvatarAnimationControllerExtension();
    AvatarAnimationControllerExtension(const AvatarAnimationControllerExtension&) = delete;
    AvatarAnimationControllerExtension& operator=(const AvatarAnimationControllerExtension&) = delete;

    // Adds a tap callback; without a tap area it does nothing.
    void SetEsaTapAnimation(TapAction action);
    // Cancels the pending timer; animations still playing then end without consequence, and the
    // component does nothing more. The tap area stays.
    void Dispose();

    // Reactions: the type plays once, then what follows (see each).
    void PlayHomeRoomClickEsaAnimation(bool isShare);  // then the idle routine (sharing idle when isShare)
    void PlayTransitionEsaAnimation();                   // then the idle routine
    void PlayAfterCharmEsaAnimation(bool isShare);     // as PlayHomeRoomClickEsaAnimation
    void PlayHomeRoomAfterClawKissEsaAnimation();      // SHARING_IDLE looping, nothing after
    void PlayOtherRoomAfterFriendReqEsaAnimation();    // then the idle routine
    void PlaySaveCoordinationEsaAnimation();           // then IDLE looping
    void PlayTouchEsaInDressRoomAnimation();           // the list's next entry, then IDLE looping
    void PlayTouchEsaInMakeoverRoomAnimation();
    void PlayTouchEsaInEsaInfoAnimation();
    void PlayOnSaveNameAnimation();                    // then IDLE looping
    void PlayTouchEsaInGachaRoomAnimation();

    // Idle routines: IDLE (or SHARING_IDLE) looping; after 5 to 14 s a draw from 0 to 9: 8 or 9
    // play a random body action, then after 0.5 to 1 s the routine again; 0 to 7 play a random
    // facial one-shot, then after 0 or 1 s the routine again.
    void PlayRandomActionWithDelay();
    void PlayRandomActionAndNormalIdleWithDelay();

    void SetTrace(Trace trace) { trace_ = std::move(trace); }
    AvatarTapController* TapController() const { return _avatarTapController.get(); }
    std::int32_t EsaIndex() const { return _esaIndex; }
    bool HasPendingTimer() const { return !_randomActionDisposable.IsEmpty(); }

private:
    using Routine = void (AvatarAnimationControllerExtension::*)();

    void RandomRoutine(Type idle, Routine again);
    void OnRandomTimer(Routine again);
    void ArmTimer(double seconds, std::function<void()> onFire);
    void DisposeTimer();
    // A completion that does nothing once this component is disposed or gone.
    std::function<void()> Completion(std::function<void()> next);
    void PlayOnce(Type type, std::function<void()> afterwards);
    void PlayLoop(Type type);
    void PlayOnceThenIdle(Type type);
    void PlayOnceThenRoutine(Type type, bool isShare);
    static Type Random(std::span<const Type> list);
    static Type Next(std::span<const Type> list, std::size_t& position);

    Engine::ObjectRef<Avatar> _avatar;
    Engine::Disposable _randomActionDisposable;
    std::unique_ptr<AvatarTapController> _avatarTapController;
    std::int32_t _esaIndex;
    std::size_t _onTouchEsaInDressRoomAnimationArrayIndex = 0;
    std::size_t _onTouchEsaInMakeoverRoomAnimationArrayIndex = 0;
    std::size_t _onTouchEsaInEsaInfoAnimationArrayIndex = 0;
    std::size_t _onTouchEsaInGachaRoomAnimationArrayIndex = 0;
    Trace trace_;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine
