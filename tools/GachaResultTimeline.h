/*
 * Watches a draw result screen by polling and sends a line to the sink for each difference from
 * what it remembers. Start takes the zero of the clock and clears the memory, Begin reports the
 * variant and the back policy, and repeated Step calls compare the screen with the memory and
 * update it. MarkEnded only sets a flag, which the next Step turns into a line. The static helpers
 * need no timeline object and work on a root alone.
 */
#pragma once

// The timeline of a draw result screen as its probe and its tests print it: one line per change,
// "PREFIX0.500 view 0 STATE", in game seconds since the result's Init.

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "app/ui/popup/GachaOneResultAnimation.h"
#include "app/ui/popup/GachaResultItem.h"
#include "app/ui/popup/GachaResultItemAnimator.h"
#include "app/ui/shop/GachaMultiResultAnimation.h"
#include "app/ui/shop/GachaResultRoot.h"
#include "app/ui/shop/GachaResultView.h"
#include "app/utility/animation/AnimationEventInvoker.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"

namespace Tools {

class GachaResultTimeline {
public:
    using BackPolicy = Brivel::UI::AbstractSubLayerBase::IgnoreBackReason;

    GachaResultTimeline(std::string prefix, std::function<void(const std::string&)> sink)
        : prefix(std::move(prefix)), sink(std::move(sink)) {}

    // A new result: the clock starts now and nothing is reported yet.
    void Start() {
        since = Engine::Time::timeAsDouble();
        // Without a fresh Seen, the header, footer and end flags of the previous result would keep
        // those lines from being printed again.
        seen = Seen{};
    }
    // The first lines of a result, right after its Init: its variant and the back key.
    void Begin(const Tamsine::UI::GachaResultView& view) {
        const Tamsine::UI::GachaResultRoot* root = view.CurrentRoot();
        // SingleOf takes a reference, so a missing root is caught here; the line then reads
        // "variant normal multi".
        const Tamsine::UI::GachaOneResultAnimation* one = root ? SingleOf(*root) : nullptr;
        const bool single = one && one->gameObject()->activeSelf();
        Line(std::string("variant ") + (root && root->IsGachaW() ? "twin " : "normal ") + (single ? "single" : "multi"));
        // Remembered before printing, so the first Step repeats the policy only if it has changed
        // since.
        seen.back = view.ignoreBackReason;
        Line(std::string("back ") + Policy(seen.back));
    }
    // The screen's animation-end stream fired; reported at the next step.
    void MarkEnded() { seen.ended = true; }

    // What changed since the last step, in a fixed order.
    void Step(const Tamsine::UI::GachaResultView& view) {
        // Stamped once, so all lines of one step carry the same time.
        const std::string at = At();
        if (const Tamsine::UI::GachaResultRoot* root = view.CurrentRoot()) {
            if (const Tamsine::UI::GachaOneResultAnimation* one = SingleOf(*root); one && one->gameObject()->activeSelf()) {
                const std::string state = StateOf(one->resultItem.Get());
                // Leaving the known states prints nothing but is remembered, so returning later to
                // the same state prints its line again.
                if (!state.empty() && state != seen.single) sink(at + "single " + state);
                seen.single = state;
            }
            if (const Tamsine::UI::GachaMultiResultAnimation* multi = MultiOf(*root);
                multi && multi->gameObject()->activeSelf()) {
                for (std::size_t i = 0; i < multi->resultItems.size(); ++i) {
                    const Tamsine::UI::GachaResultItem* slot = multi->resultItems[i].Get();
                    // A hidden slot is skipped without touching its memory: if it comes back in
                    // the state it was last seen in, no line is printed.
                    if (!slot || !slot->gameObject()->activeSelf()) continue;
                    const std::string state = StateOf(slot);
                    // The map gives an empty string for a slot not seen before, so its first known
                    // state counts as a change.
                    if (!state.empty() && state != seen.slots[i])
                        sink(at + RevealOf(state) + " " + std::to_string(i) + " " + state);
                    seen.slots[i] = state;
                }
            }
        }
        if (!seen.header) {
            const Engine::CanvasGroup* header = view.headerCanvasGroup.Get();
            // Counts as shown from the first alpha above zero, so a fade-in is stamped at its
            // start. Once set, the flag keeps later fades silent.
            if (header && header->alpha() > 0) {
                sink(at + "header");
                seen.header = true;
            }
        }
        if (!seen.footer) {
            const Engine::RectTransform* footer = view.footerTransform.Get();
            if (footer && footer->gameObject()->activeSelf()) {
                sink(at + "footer");
                seen.footer = true;
            }
        }
        if (view.ignoreBackReason != seen.back) {
            seen.back = view.ignoreBackReason;
            sink(at + "back " + Policy(seen.back));
        }
        if (seen.ended && !seen.endReported) {
            sink(at + "end");
            seen.endReported = true;
        }
    }

    // "PREFIX1.250 ".
    std::string At() const {
        // A time of 1.25 seconds gives "1.250 "; snprintf cuts a longer text to the buffer instead
        // of overrunning it.
        char text[32];
        std::snprintf(text, sizeof text, "%.3f ", Engine::Time::timeAsDouble() - since);
        return prefix + text;
    }

    // The root's animations of the variant it chose.
    static Tamsine::UI::GachaOneResultAnimation* SingleOf(const Tamsine::UI::GachaResultRoot& root) {
        return (root.IsGachaW() ? root.oneResultAnimationW : root.oneResultAnimation).Get();
    }
    static Tamsine::UI::GachaMultiResultAnimation* MultiOf(const Tamsine::UI::GachaResultRoot& root) {
        return (root.IsGachaW() ? root.multiResultAnimationW : root.multiResultAnimation).Get();
    }
    // The view clips of both multi-draw variants send no event from now on.
    static void SilenceViews(const Tamsine::UI::GachaResultRoot& root) {
        // Covers both variants whichever one the root chose; a missing animation, slot, invoker or
        // animator is passed over.
        for (const Tamsine::UI::GachaMultiResultAnimation* multi :
             {root.multiResultAnimation.Get(), root.multiResultAnimationW.Get()}) {
            if (!multi) continue;
            for (const Engine::ObjectRef<Tamsine::UI::GachaResultItem>& slot : multi->resultItems) {
                Tamsine::AnimationEventInvoker* invoker = slot ? slot->AnimationEventInvoker() : nullptr;
                if (Engine::Animator* animator = invoker ? invoker->Animator() : nullptr)
                    animator->SetRuntimeAnimatorController(Tamsine::UI::GachaResultItemAnimator::CreateController(false));
            }
        }
    }
    // Everything but None reads as "block", while Step compares the raw values.
    static const char* Policy(BackPolicy policy) { return policy == BackPolicy::None ? "none" : "block"; }

private:
    // What has been reported or last observed for the current result; slots is keyed by the index
    // in resultItems.
    struct Seen {
        std::string single;
        std::map<std::size_t, std::string> slots;
        bool header = false;
        bool footer = false;
        bool ended = false;
        bool endReported = false;
        // Only a placeholder until Begin stores the view's real value.
        BackPolicy back = BackPolicy::Block;
    };

    void Line(const std::string& event) { sink(At() + event); }

    // The reveal state the item's animator is in now, empty for any other.
    static std::string StateOf(const Tamsine::UI::GachaResultItem* item) {
        Tamsine::AnimationEventInvoker* invoker = item ? item->AnimationEventInvoker() : nullptr;
        const Engine::Animator* animator = invoker ? invoker->Animator() : nullptr;
        if (!animator) return {};
        using Tamsine::UI::GachaResultItemAnimator;
        const Engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        // Tries the state names of the three reveals against the animator's layer 0 and returns
        // the first that matches.
        for (auto reveal : {GachaResultItemAnimator::Reveal::Single, GachaResultItemAnimator::Reveal::View,
                            GachaResultItemAnimator::Reveal::Open})
            for (const auto& [rarity, state] : GachaResultItemAnimator::StateMap(reveal))
                if (info.IsName(state)) return state;
        return {};
    }
    // Finds the word for a slot's line by looking the name up, View before Open; a name in neither
    // map falls through to "single".
    static const char* RevealOf(const std::string& state) {
        using Tamsine::UI::GachaResultItemAnimator;
        for (const auto& [rarity, name] : GachaResultItemAnimator::StateMap(GachaResultItemAnimator::Reveal::View))
            if (name == state) return "view";
        for (const auto& [rarity, name] : GachaResultItemAnimator::StateMap(GachaResultItemAnimator::Reveal::Open))
            if (name == state) return "open";
        return "single";
    }

    std::string prefix;
    std::function<void(const std::string&)> sink;
    double since = 0;
    Seen seen;
};

}  // namespace Tools
