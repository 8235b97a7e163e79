#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Tamsine::UI {

class ExTmpText;

// The footer's small pop-up counting new activity: one row per kind, each shown only with a count
// above 0. Show fades it in a second later and out again five seconds after.
class ActivityPop : public Engine::MonoBehaviour {
public:
    static constexpr float ShowDelaySec = 1.0f;
    static constexpr float FadeSec = 0.25f;
    static constexpr float VisibleSec = 5.0f;
    static constexpr float LowerBy = 20.0f;
    // Larger counts show this many.
    static constexpr std::int32_t MaxDisplayCount = 99999;

    // Set by the template; each label sits in its row object (its parent), which carries the icon.
    Engine::ObjectRef<Engine::RectTransform> rectTransform;
    Engine::ObjectRef<Engine::CanvasGroup> canvasGroup;
    Engine::ObjectRef<ExTmpText> likeCountText;
    Engine::ObjectRef<ExTmpText> commentCountText;
    Engine::ObjectRef<ExTmpText> mixCountText;
    Engine::ObjectRef<ExTmpText> mashupCountText;
    Engine::ObjectRef<ExTmpText> followCountText;
    Engine::ObjectRef<ExTmpText> giftCountText;
    Engine::ObjectRef<ExTmpText> questCountText;

    // Each sets its label to the count in decimal digits (clamped to 0..MaxDisplayCount) and shows
    // its row exactly when the count is above 0.
    void SetLikeCount(std::int32_t count);
    void SetCommentCount(std::int32_t count);
    void SetMixCount(std::int32_t count);
    void SetMashupCount(std::int32_t count);
    void SetFollowCount(std::int32_t count);
    void SetGiftCount(std::int32_t count);
    void SetQuestCount(std::int32_t count);

    void AllActive(bool active);
    // Restarts from 20 units below the resting place, transparent; nothing while every row is off.
    void Show();
    // Stops the animation and turns transparent at once; the rows keep their state.
    void Hide();

    // The seven labels in the order like, comment, mix, mashup, follow, gift, quest.
    const std::array<Engine::ObjectRef<ExTmpText>, 7>& CountTexts() const { return countTexts; }
    bool IsPlaying() const;
    float Opacity() const;
    bool IsRowActive(std::size_t index) const;
    // Each Show that starts the animation.
    Engine::Rx::Observable<Engine::Rx::Unit> ShowObservable() const { return showSubject; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetCount(ExTmpText* text, std::int32_t count);
    void KillSequence();

    std::array<Engine::ObjectRef<ExTmpText>, 7> countTexts;
    Engine::Sequence fadeSeq;
    bool hasSequence = false;
    Engine::Vector3 defaultPopPos;
    Engine::Rx::Subject<Engine::Rx::Unit> showSubject;
};

}  // namespace Tamsine::UI
