/*
 * Plays the reveal of a multi-item draw by driving each slot's animator from coroutines. Setup
 * hands the groups to the slots and wires their taps to one subject; StartAnimation then reads
 * those groups, so Setup has to come first. Run guards the whole timeline with isAnimating, which
 * also mutes the taps, and RunSteps awaits the view step slot by slot before it gathers the open
 * steps. The free functions at the top hold the animator waits. Objects are held through ObjectRef
 * across waits and tested again afterwards, since a slot or the component may be gone by then.
 */
#include "app/ui/shop/GachaMultiResultAnimation.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/network/proto/IItemMasterData.h"
#include "app/ui/parts/Item.h"
#include "app/ui/popup/GachaResultItemAnimator.h"
#include "app/utility/animation/AnimationEventInvoker.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Tasks.h"
#include "framework/core/R7Debug.h"

namespace Tamsine::UI {

namespace {

// Without master data the rarity is NONE, for which Lookup falls back to N's state, so such a slot
// still gets a state name to play.
pb::ItemRarity::Enum RarityOfMultiResult(const UserItemChange& data) {
    return data.Master ? data.Master->Rarity() : pb::ItemRarity::NONE;
}

// A group may hold several items, but its first alone decides which clips the slot plays. An empty
// group yields a default change instead of reading past the end.
UserItemChange FirstOfMultiResult(const UserItemDataGroup& group) {
    return group.Items().empty() ? UserItemChange{} : group.Items().front();
}

// Still on that state and short of its end, on an animator that is shown.
bool InStateOfMultiResult(const Engine::Animator* animator, const std::string& state) {
    // A destroyed or hidden animator counts as finished, so a wait on it ends instead of polling
    // forever.
    if (!animator || !animator->gameObject() || !animator->gameObject()->activeInHierarchy()) return false;
    const Engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // A normalizedTime of 1.0 is the end of the clip's first pass: 0.4 still holds the wait, 1.0
    // or more releases it.
    return info.IsName(state) && info.normalizedTime() < 1.0f;
}

// Item, state and token are taken by value because the coroutine outlives the call that made it;
// references could dangle after the first wait.
Engine::Task<void> ViewStepOfMultiResult(Engine::ObjectRef<GachaResultItem> item, std::string state,
                                         Engine::CancellationToken token) {
    if (!item) co_return;
    item->Show();
    AnimationEventInvoker* invoker = item->AnimationEventInvoker();
    if (!invoker) co_return;
    Engine::TaskCompletionSource<void> raised;
    // The event's text is ignored. TrySetResult lets a clip send several events, where the later
    // ones change nothing.
    Engine::Disposable listening =
        invoker->StringObservable().Subscribe([raised](const std::string&) mutable { raised.TrySetResult(); });
    // The clip plays on past its event; only the event (or the clip's own end) moves on.
    Engine::Task<void> playing = invoker->PlayAsync(state, token);
    playing.Forget();
    // A clip that sends no event would hold the whole result: its end, or its being left, ends
    // the step as well.
    const Engine::ObjectRef<Engine::Animator> animator(invoker->Animator());
    // Linked to the caller's token, so destruction ends the poll too, while this step can stop its
    // own poll without cancelling the caller.
    Engine::CancellationTokenSource stop = Engine::CancellationTokenSource::CreateLinkedTokenSource({token});
    Engine::Task<void> played =
        Engine::Tasks::WaitWhile([animator, state] { return InStateOfMultiResult(animator.Get(), state); }, stop.Token());
    Engine::Task<std::size_t> first = Engine::Tasks::WhenAny(raised.GetTask(), played);
    co_await first;
    // Whichever side won, the other is still running: the listener is dropped and the poll stopped
    // so that neither outlives the step.
    listening.Dispose();
    stop.Cancel();
    // A cancelled token must surface as an exception here, or RunSteps would carry on with the
    // next slot.
    token.ThrowIfCancellationRequested();
}

// In the open state, or fading into it, on an animator that is shown.
bool OpeningOfMultiResult(const Engine::Animator* animator, const std::string& state) {
    if (!animator || !animator->gameObject() || !animator->gameObject()->activeInHierarchy()) return false;
    if (animator->GetCurrentAnimatorStateInfo(0).IsName(state)) return true;
    // During a blend the old state is still the current one and the open state is only the next
    // one. Without this test the wait would end before the open clip had taken over.
    return animator->IsInTransition(0) && animator->GetNextAnimatorStateInfo(0).IsName(state);
}

Engine::Task<void> OpenStepOfMultiResult(Engine::ObjectRef<GachaResultItem> item, std::string state,
                                         Engine::CancellationToken token) {
    AnimationEventInvoker* invoker = item ? item->AnimationEventInvoker() : nullptr;
    Engine::Animator* animator = invoker ? invoker->Animator() : nullptr;
    if (!animator) co_return;
    animator->SetTrigger(GachaMultiResultAnimation::OpenTriggerHash());
    // The trigger is taken at the animator's next update: the open state cannot be current before.
    Engine::Task<void> taken = Engine::Tasks::NextFrame(token);
    // Checked in the same frame, the open state would be neither current nor next, and the step
    // would complete at once.
    co_await taken;
    const Engine::ObjectRef<Engine::Animator> watched(animator);
    Engine::Task<void> opening =
        Engine::Tasks::WaitWhile([watched, state] { return OpeningOfMultiResult(watched.Get(), state); }, token);
    co_await opening;
}

}  // namespace

GachaMultiResultAnimation::GachaMultiResultAnimation()
    : startViewAnimationMap(GachaResultItemAnimator::StateMap(GachaResultItemAnimator::Reveal::View)),
      startOpenAnimationMap(GachaResultItemAnimator::StateMap(GachaResultItemAnimator::Reveal::Open)) {}

GachaMultiResultAnimation::~GachaMultiResultAnimation() = default;

int GachaMultiResultAnimation::OpenTriggerHash() {
    static const int hash = Engine::Animator::StringToHash(GachaResultItemAnimator::OpenTrigger);
    return hash;
}

// The returned reference points into the map. The map must contain N, because at() throws when the
// fallback is missing.
const std::string& GachaMultiResultAnimation::Lookup(const std::map<pb::ItemRarity::Enum, std::string>& map,
                                                     pb::ItemRarity::Enum rarity) {
    const auto found = map.find(rarity);
    return found != map.end() ? found->second : map.at(pb::ItemRarity::N);
}

const std::string& GachaMultiResultAnimation::StartViewAnimationName(pb::ItemRarity::Enum rarity) const {
    return Lookup(startViewAnimationMap, rarity);
}

const std::string& GachaMultiResultAnimation::StartOpenAnimationName(pb::ItemRarity::Enum rarity) const {
    return Lookup(startOpenAnimationMap, rarity);
}

// The smaller of the two counts: 3 groups on 10 slots give 3, and 12 groups on 10 slots give 10.
// It keeps an index valid for both vectors, though the slot reference at that index may still be
// null.
std::size_t GachaMultiResultAnimation::ShownCount() const { return std::min(itemDataGroups.size(), resultItems.size()); }

void GachaMultiResultAnimation::Setup(std::vector<UserItemDataGroup> groups, const IsWishFunc& isWishFunc) {
    itemDataGroups = std::move(groups);
    // Clear, unlike Dispose, leaves the container usable for the new subscriptions. Without it a
    // second Setup would forward each tap twice.
    slotForwarding.Clear();
    // Slots about to be filled are hidden as well; the view step shows each one when its turn
    // comes.
    for (const Engine::ObjectRef<GachaResultItem>& slot : resultItems)
        if (GachaResultItem* item = slot.Get()) item->Hide();
    if (itemDataGroups.size() > resultItems.size())
        Brivel::R7Debug::LogWarning("GachaMultiResultAnimation: " + std::to_string(itemDataGroups.size()) +
                                    " groups for " + std::to_string(resultItems.size()) + " slots; only the first " +
                                    std::to_string(resultItems.size()) + " are shown.");
    const Engine::ObjectRef<GachaMultiResultAnimation> self(this);
    const Engine::Rx::Subject<UserItemChange> to = selectSubject;
    for (std::size_t i = 0; i < ShownCount(); ++i) {
        GachaResultItem* item = resultItems[i].Get();
        if (!item) continue;
        item->Setup(itemDataGroups[i], Size::X180, isWishFunc);
        item->OnClick()
            .Subscribe([self, to](const UserItemChange& tapped) {
                // A tap during the run is dropped, not queued.
                const GachaMultiResultAnimation* animation = self.Get();
                if (animation && !animation->isAnimating) to.OnNext(tapped);
            })
            .AddTo(slotForwarding);
    }
}

Engine::Task<void> GachaMultiResultAnimation::StartAnimation() { return Run(Engine::ObjectRef<GachaMultiResultAnimation>(this)); }

// A plain function, not a coroutine: the rarity is read and the state name copied before it
// returns. RunSteps relies on this, as it passes a temporary for data that is gone by the time the
// task is awaited.
Engine::Task<void> GachaMultiResultAnimation::PlayStartViewAnimation(GachaResultItem* item, const UserItemChange& data,
                                                                     Engine::CancellationToken token) {
    return ViewStepOfMultiResult(Engine::ObjectRef<GachaResultItem>(item), StartViewAnimationName(RarityOfMultiResult(data)),
                                 std::move(token));
}

Engine::Task<void> GachaMultiResultAnimation::PlayStartOpenAnimation(GachaResultItem* item, const UserItemChange& data,
                                                                     Engine::CancellationToken token) {
    return OpenStepOfMultiResult(Engine::ObjectRef<GachaResultItem>(item), StartOpenAnimationName(RarityOfMultiResult(data)),
                                 std::move(token));
}

// Static with an ObjectRef instead of a member coroutine, so no raw this is used after a wait.
Engine::Task<void> GachaMultiResultAnimation::Run(Engine::ObjectRef<GachaMultiResultAnimation> self) {
    self->isAnimating = true;
    const Engine::CancellationToken token = self->GetCancellationTokenOnDestroy();
    try {
        Engine::Task<void> steps = RunSteps(self, token);
        co_await steps;
    } catch (...) {
        // The flag is cleared before the exception goes on to the awaiter. After a cancellation by
        // destruction the reference may already be empty.
        if (GachaMultiResultAnimation* animation = self.Get()) animation->isAnimating = false;
        throw;
    }
    if (GachaMultiResultAnimation* animation = self.Get()) animation->isAnimating = false;
}

Engine::Task<void> GachaMultiResultAnimation::RunSteps(Engine::ObjectRef<GachaMultiResultAnimation> self,
                                                       Engine::CancellationToken token) {
    Engine::Task<void> lead = Engine::Tasks::Delay(LeadSeconds, token);
    co_await lead;
    // Taken after the lead delay, so a Setup made during that delay still counts. With 0 slots
    // both loops are skipped and only the pauses remain.
    const std::size_t count = self ? self->ShownCount() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The extra delay adds to what came before: a lone slot is viewed after 0.5 + 0.9 = 1.4
        // seconds.
        if (i + 1 == count) {
            Engine::Task<void> last = Engine::Tasks::Delay(LastViewSeconds, token);
            co_await last;
        }
        // A new Setup during the run may have left fewer slots.
        if (!self || i >= self->ShownCount()) co_return;
        Engine::Task<void> view =
            self->PlayStartViewAnimation(self->resultItems[i].Get(), FirstOfMultiResult(self->itemDataGroups[i]), token);
        co_await view;
    }
    Engine::Task<void> pause = Engine::Tasks::Delay(LeadSeconds, token);
    co_await pause;
    if (!self) co_return;
    std::vector<Engine::Task<void>> opens;
    // Bounded by both counts. If 10 slots were viewed and a new Setup left 3, 3 open; if 3 were
    // viewed and there are now 10, still only those 3 open.
    for (std::size_t i = 0; i < std::min(count, self->ShownCount()); ++i)
        opens.push_back(
            self->PlayStartOpenAnimation(self->resultItems[i].Get(), FirstOfMultiResult(self->itemDataGroups[i]), token));
    Engine::Task<void> opened = Engine::Tasks::WhenAll(std::move(opens));
    co_await opened;
}

// Forwarding is cut before the subject completes, so no slot tap can reach a completed subject.
void GachaMultiResultAnimation::OnDestroy() {
    slotForwarding.Dispose();
    selectSubject.OnCompleted();
    isAnimating = false;
}

}  // namespace Tamsine::UI
