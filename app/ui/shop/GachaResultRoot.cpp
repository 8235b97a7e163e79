/*
 * Chooses one of four reveal animations for a draw result and plays it to its end. StartAnimation
 * settles the variant in isGachaW and switches all four stages off, then the coroutine Play turns
 * on the one it needs, fills it and waits for it. OnSelectItem reads the same flag, so its merged
 * taps depend on when it is called.
 */
#include "app/ui/shop/GachaResultRoot.h"

#include <utility>

#include "app/ui/popup/GachaOneResultAnimation.h"
#include "app/ui/shop/GachaMultiResultAnimation.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

GachaResultRoot::GachaResultRoot() = default;
GachaResultRoot::~GachaResultRoot() = default;

// An animation the template left unset is skipped.
void GachaResultRoot::HideAll() {
    for (GachaOneResultAnimation* one : {oneResultAnimation.Get(), oneResultAnimationW.Get()})
        if (one) one->gameObject()->SetActive(false);
    for (GachaMultiResultAnimation* multi : {multiResultAnimation.Get(), multiResultAnimationW.Get()})
        if (multi) multi->gameObject()->SetActive(false);
}

// With gachaW true, a first group of two items gives the twin variant and one of a single item the
// normal one. An empty list, or a first group without items, keeps the twin variant as asked.
Engine::Task<void> GachaResultRoot::StartAnimation(std::vector<UserItemDataGroup> groups, IsWishFunc isWishFunc,
                                                   bool gachaW) {
    // A twin result whose first slot gave one item is shown as a normal one throughout.
    isGachaW = gachaW && !(groups.size() >= 1 && groups.front().Items().size() == 1);
    HideAll();
    return Play(Engine::ObjectRef<GachaResultRoot>(this), std::move(groups), std::move(isWishFunc));
}

Engine::Task<void> GachaResultRoot::Play(Engine::ObjectRef<GachaResultRoot> self, std::vector<UserItemDataGroup> groups,
                                         IsWishFunc isWishFunc) {
    if (groups.size() == 1) {
        GachaOneResultAnimation* one = (self->isGachaW ? self->oneResultAnimationW : self->oneResultAnimation).Get();
        // With no animation set the task ends at once, so a caller waiting for it goes straight on
        // to its next step.
        if (!one) co_return;
        one->gameObject()->SetActive(true);
        one->Setup(groups.front(), isWishFunc);
        Engine::Task<void> playing = one->StartAnimation();
        co_await playing;
    } else {
        GachaMultiResultAnimation* multi = (self->isGachaW ? self->multiResultAnimationW : self->multiResultAnimation).Get();
        if (!multi) co_return;
        multi->gameObject()->SetActive(true);
        multi->Setup(std::move(groups), isWishFunc);
        Engine::Task<void> playing = multi->StartAnimation();
        co_await playing;
    }
}

Engine::Rx::Observable<UserItemChange> GachaResultRoot::OnSelectItem() const {
    std::vector<Engine::Rx::Observable<UserItemChange>> sources;
    for (const GachaOneResultAnimation* one : {oneResultAnimation.Get(), oneResultAnimationW.Get()})
        if (one) sources.push_back(one->OnSelectItem());
    // The flag is read at the moment of the call. Until StartAnimation has run it is false, and
    // the normal multi draw is the one merged.
    if (const GachaMultiResultAnimation* multi = (isGachaW ? multiResultAnimationW : multiResultAnimation).Get())
        sources.push_back(multi->OnSelectItem());
    return Engine::Rx::Observable<UserItemChange>::Merge(std::move(sources));
}

}  // namespace Tamsine::UI
