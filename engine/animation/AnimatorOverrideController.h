#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/RuntimeAnimatorController.h"

namespace Engine {

// Plays another controller's state machines with some of its clips swapped for others. A clip is
// named by the original clip's name; every state playing that clip plays the override instead.
// Animators playing it pick up a swap at their next update and keep their states and times.
class AnimatorOverrideController final : public RuntimeAnimatorController {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    using ClipPair = std::pair<std::shared_ptr<AnimationClip>, std::shared_ptr<AnimationClip>>;

    // Use Create.
    AnimatorOverrideController(Passkey, std::shared_ptr<RuntimeAnimatorController> controller);
    ~AnimatorOverrideController() override;

    static std::shared_ptr<AnimatorOverrideController> Create(
        std::shared_ptr<RuntimeAnimatorController> controller = nullptr);

    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return controller_; }
    // Overrides of clips the new controller does not play are dropped.
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);

    // The clip that plays in place of the original clip of that name (the original itself without
    // an override); null when the controller plays no clip of that name.
    std::shared_ptr<AnimationClip> GetClip(std::string_view originalClipName) const;
    std::shared_ptr<AnimationClip> GetClip(const std::shared_ptr<AnimationClip>& originalClip) const;
    // Swaps the original clip of that name for `clip`; null removes the override.
    // KeyNotFoundException when the controller plays no clip of that name.
    void SetClip(std::string_view originalClipName, std::shared_ptr<AnimationClip> clip);
    // ArgumentException when the controller does not play `originalClip`.
    void SetClip(const std::shared_ptr<AnimationClip>& originalClip, std::shared_ptr<AnimationClip> clip);

    // Every original clip with its override (null where there is none).
    std::vector<ClipPair> GetOverrides() const;
    // Sets every pair's override; pairs of clips the controller does not play are skipped.
    void ApplyOverrides(const std::vector<ClipPair>& overrides);
    int overridesCount() const;

    std::vector<std::shared_ptr<AnimationClip>> animationClips() const override;
    const AnimatorController* stateMachines() const override;
    std::shared_ptr<AnimationClip> ResolveClip(const std::shared_ptr<AnimationClip>& original) const override;
    std::uint64_t structureStamp() const override;
    std::uint64_t clipStamp() const override;

private:
    // The original clips the controller plays, before any override of ours.
    std::vector<std::shared_ptr<AnimationClip>> OriginalClips() const;
    bool Plays(const std::shared_ptr<AnimationClip>& original) const;
    void PruneOverrides();

    std::shared_ptr<RuntimeAnimatorController> controller_;
    std::vector<ClipPair> overrides_;
    std::uint64_t structureStamp_;
    std::uint64_t clipStamp_;
};

}  // namespace Engine
