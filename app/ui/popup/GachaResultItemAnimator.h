#pragma once

#include <map>
#include <memory>
#include <string>

#include "proto/item_enum.pb.h"

namespace Engine {
class RuntimeAnimatorController;
}

namespace Tamsine::UI {

// The animator states a revealed draw item plays, by rarity, and the stand-in controller that holds
// them. A result item's animator sits on the item's root object beside its AnimationEventInvoker;
// the clips move the item's "Stage" (the tile with its marks) and its "Cover" (the card a multi-draw
// item shows until it opens).
//
//   single:  0.4 s, the stage grows in; held at its end.
//   view:    0.6 s, the covered stage grows in; at 0.3 s the clip sends ViewEventKey through the
//            item's AnimationEventInvoker ("SendString"); held at its end until "Open".
//   open:    0.5 s from a view state on the trigger "Open", the cover turns away; at its end the
//            layer leaves it for "Opened", which shows the uncovered stage.
// "Idle" (the default state) shows the uncovered stage too.
class GachaResultItemAnimator {
public:
    enum class Reveal { Single, View, Open };

    static constexpr float SingleSeconds = 0.4f;
    static constexpr float ViewSeconds = 0.6f;
    static constexpr float ViewEventSeconds = 0.3f;
    static constexpr float OpenSeconds = 0.5f;
    static constexpr const char* OpenTrigger = "Open";
    static constexpr const char* ViewEventKey = "View";
    static constexpr const char* IdleState = "Idle";
    static constexpr const char* OpenedState = "Opened";
    // The animated children of a result item's root.
    static constexpr const char* StageNode = "Stage";
    static constexpr const char* CoverNode = "Cover";

    // The state of that reveal for the rarity: NONE and any rarity outside N..SSR give the N state.
    static const std::string& StateName(Reveal reveal, pb::ItemRarity::Enum rarity);
    // NONE, N, R, SR, SSR to the reveal's state, for the animation components' own maps.
    static std::map<pb::ItemRarity::Enum, std::string> StateMap(Reveal reveal);

    // The twelve states, "Idle" and "Opened" and the trigger. Without viewEvents the view clips send
    // nothing (everything else is the same).
    static std::shared_ptr<Engine::RuntimeAnimatorController> CreateController(bool viewEvents = true);
};

}  // namespace Tamsine::UI
