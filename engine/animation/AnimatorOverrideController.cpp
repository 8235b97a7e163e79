/*
 * Wraps another controller and answers for it, replacing some clips on the way out. The state
 * machines come from the innermost controller of the chain, and overrides are keyed by that
 * controller's own clips, so wrappers can be nested. A clip lookup tries this object's overrides
 * first and then asks the wrapped controller. Stamps combine both sides, so a change at either
 * level shows through.
 */
#include "engine/animation/AnimatorOverrideController.h"

#include <algorithm>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Exceptions.h"

namespace Engine {

// The base class is initialised before the members, so the name is read while the parameter still
// holds the controller: "Door" gives "Door (Override)".
AnimatorOverrideController::AnimatorOverrideController(Passkey, std::shared_ptr<RuntimeAnimatorController> controller)
    : RuntimeAnimatorController(controller ? controller->name() + " (Override)" : std::string()),
      controller_(std::move(controller)),
      structureStamp_(NextStamp()),
      clipStamp_(structureStamp_) {}

AnimatorOverrideController::~AnimatorOverrideController() = default;

std::shared_ptr<AnimatorOverrideController> AnimatorOverrideController::Create(
    std::shared_ptr<RuntimeAnimatorController> controller) {
    return std::make_shared<AnimatorOverrideController>(Passkey(), std::move(controller));
}

void AnimatorOverrideController::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
    if (controller.get() == this) throw ArgumentException("An override controller cannot wrap itself.", "controller");
    controller_ = std::move(controller);
    // Must follow the assignment, because the clips to keep are looked up through controller_.
    PruneOverrides();
    // A fresh stamp exceeds all earlier ones, so the combined stamp rises even if the new
    // controller is older: with 12 before and a new controller at 7, it becomes at least 13.
    structureStamp_ = NextStamp();
    clipStamp_ = structureStamp_;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorOverrideController::OriginalClips() const {
    // Goes down through nested overrides to the real state machines, so a clip that an inner
    // override puts in is not an original here.
    const AnimatorController* machines = stateMachines();
    return machines ? machines->animationClips() : std::vector<std::shared_ptr<AnimationClip>>{};
}

bool AnimatorOverrideController::Plays(const std::shared_ptr<AnimationClip>& original) const {
    const auto originals = OriginalClips();
    return std::find(originals.begin(), originals.end(), original) != originals.end();
}

void AnimatorOverrideController::PruneOverrides() {
    const auto originals = OriginalClips();
    std::erase_if(overrides_, [&](const ClipPair& pair) {
        return std::find(originals.begin(), originals.end(), pair.first) == originals.end();
    });
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::GetClip(std::string_view originalClipName) const {
    // If several originals share the name, the first in layer and state order is used.
    for (const auto& original : OriginalClips())
        if (original->name() == originalClipName) return ResolveClip(original);
    return nullptr;
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::GetClip(
    const std::shared_ptr<AnimationClip>& originalClip) const {
    return Plays(originalClip) ? ResolveClip(originalClip) : nullptr;
}

void AnimatorOverrideController::SetClip(std::string_view originalClipName, std::shared_ptr<AnimationClip> clip) {
    for (const auto& original : OriginalClips())
        if (original->name() == originalClipName) {
            SetClip(original, std::move(clip));
            return;
        }
    throw KeyNotFoundException("The controller plays no clip named '" + std::string(originalClipName) + "'.");
}

void AnimatorOverrideController::SetClip(const std::shared_ptr<AnimationClip>& originalClip,
                                         std::shared_ptr<AnimationClip> clip) {
    if (!originalClip || !Plays(originalClip))
        throw ArgumentException("The controller does not play that clip.", "originalClip");
    auto existing = std::find_if(overrides_.begin(), overrides_.end(),
                                 [&](const ClipPair& pair) { return pair.first == originalClip; });
    // A null clip or the original itself removes the entry, so overrides_ holds no null
    // replacement and no clip mapped to itself. An inner controller's override of that clip then
    // shows again.
    if (!clip || clip == originalClip) {
        if (existing != overrides_.end()) overrides_.erase(existing);
    } else if (existing != overrides_.end()) {
        existing->second = std::move(clip);
    } else {
        overrides_.emplace_back(originalClip, std::move(clip));
    }
    // Taken even when there was no entry to remove.
    clipStamp_ = NextStamp();
}

std::vector<AnimatorOverrideController::ClipPair> AnimatorOverrideController::GetOverrides() const {
    std::vector<ClipPair> pairs;
    for (const auto& original : OriginalClips()) {
        auto existing = std::find_if(overrides_.begin(), overrides_.end(),
                                     [&](const ClipPair& pair) { return pair.first == original; });
        // Reports this object's own overrides only; one made by a wrapped controller appears as
        // null.
        pairs.emplace_back(original, existing != overrides_.end() ? existing->second : nullptr);
    }
    return pairs;
}

void AnimatorOverrideController::ApplyOverrides(const std::vector<ClipPair>& overrides) {
    // Merges into the present overrides: originals not listed keep theirs, a null clip clears one,
    // and the last pair for an original wins.
    for (const auto& [original, clip] : overrides)
        if (original && Plays(original)) SetClip(original, clip);
}

// Counts the original clips, not the swapped ones, and so matches the size of GetOverrides: three
// clips with one swapped give 3.
int AnimatorOverrideController::overridesCount() const { return static_cast<int>(OriginalClips().size()); }

std::vector<std::shared_ptr<AnimationClip>> AnimatorOverrideController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (const auto& original : OriginalClips()) {
        auto clip = ResolveClip(original);
        // Two originals swapped for the same clip yield it once.
        if (clip && std::find(clips.begin(), clips.end(), clip) == clips.end()) clips.push_back(std::move(clip));
    }
    return clips;
}

const AnimatorController* AnimatorOverrideController::stateMachines() const {
    return controller_ ? controller_->stateMachines() : nullptr;
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::ResolveClip(
    const std::shared_ptr<AnimationClip>& original) const {
    // The outermost override wins and its result is not resolved again. If this object maps A to C
    // and the wrapped one maps A to B, A plays C; without our entry it plays B.
    for (const auto& [from, to] : overrides_)
        if (from == original) return to;
    return controller_ ? controller_->ResolveClip(original) : original;
}

std::uint64_t AnimatorOverrideController::structureStamp() const {
    // The larger stamp is the later change, since all come from one counter: 4 here and 9 in the
    // wrapped controller give 9.
    return controller_ ? std::max(structureStamp_, controller_->structureStamp()) : structureStamp_;
}

std::uint64_t AnimatorOverrideController::clipStamp() const {
    // Lets a motion set on a wrapped state show here without any call to this object.
    return controller_ ? std::max(clipStamp_, controller_->clipStamp()) : clipStamp_;
}

}  // namespace Engine
