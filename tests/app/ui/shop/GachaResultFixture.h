/*
 * Drives the draw result screen one frame at a time and keeps what happens in plain members that a
 * test compares. A test calls Open, then Play, then Run: Play starts the clock of the recorder,
 * calls Init and subscribes, and Run advances frame by frame. After each frame Poll hands the view
 * to the timeline, whose lines end up in events, while taps go to selected, closeTaps and
 * retryTaps. Server time and colour palette are global, so the constructor sets them and the
 * destructor puts them back.
 */
#pragma once

// The draw result screen opened through the layer facade under the test clock, with a recorder that
// writes down, frame by frame, what a user would see begin: the variant, each slot's reveal state,
// the header, the footer, the back-key policy and the end of the sequence ("0.500 view 0 STATE",
// seconds since Init).

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/network/proto/ItemMasterRow.h"
#include "app/ui/popup/GachaOneResultAnimation.h"
#include "app/ui/popup/GachaResultItem.h"
#include "app/ui/popup/GachaResultItemAnimator.h"
#include "app/ui/shop/GachaMultiResultAnimation.h"
#include "app/ui/shop/GachaResultRoot.h"
#include "app/ui/shop/GachaResultView.h"
#include "app/user/UserItemData.h"
#include "app/utility/animation/AnimationEventInvoker.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "proto/item_enum.pb.h"
#include "proto/master.pb.h"
#include "tools/GachaResultTimeline.h"
#include "tests/app/ui/UiKitFixture.h"

namespace GachaResultTesting {

using Tamsine::UserItemChange;
using Tamsine::UserItemDataGroup;
using Tamsine::UI::GachaMultiResultAnimation;
using Tamsine::UI::GachaOneResultAnimation;
using Tamsine::UI::GachaResultItem;
using Tamsine::UI::GachaResultItemAnimator;
using Tamsine::UI::GachaResultRoot;
using Tamsine::UI::GachaResultView;
using BackPolicy = Brivel::UI::AbstractSubLayerBase::IgnoreBackReason;

// 2026-01-01 00:00 UTC on the server clock.
constexpr std::int64_t T0OfResult = 1767225600000;

// The id doubles as the name, and each item is a single dress; only rarity and the new flag vary.
inline UserItemChange ItemOfResult(const std::string& id, pb::ItemRarity::Enum rarity = pb::ItemRarity::N,
                                   bool isNew = false) {
    pb::ItemMaster::Data data;
    data.set_item_id(id);
    data.set_name(id);
    data.set_type(pb::AVATAR);
    data.set_category(pb::DRESS);
    data.set_rarity(rarity);
    UserItemChange change;
    change.Master = Tamsine::Proto::ItemMasterRow::Create(std::move(data));
    change.Count = 1;
    change.IsNew = isNew;
    return change;
}

// One group per list of rarities; the items are named g<GROUP>i<ITEM>.
inline std::vector<UserItemDataGroup> GroupsOfResult(std::initializer_list<std::vector<pb::ItemRarity::Enum>> groups) {
    std::vector<UserItemDataGroup> made;
    // Groups and items both count from 0, and the item number starts again in each group: the
    // lists {SR} and {N, R} give g0i0, g1i0 and g1i1.
    int g = 0;
    for (const auto& rarities : groups) {
        std::vector<UserItemChange> items;
        int i = 0;
        for (pb::ItemRarity::Enum rarity : rarities)
            items.push_back(ItemOfResult("g" + std::to_string(g) + "i" + std::to_string(i++), rarity));
        made.emplace_back(std::move(items));
        ++g;
    }
    return made;
}

class GachaResultFixture : public UiKitTest::UiKitFixture {
protected:
    GachaResultFixture() {
        Tamsine::TimeUtility::ResetAllForTesting();
        Tamsine::TimeUtility::UpdateServerTime(T0OfResult);
        // Remembered before the switch, since the active palette is shared by the whole process
        // and later tests expect their own.
        formerPalette = Engine::ColorPaletteStore::ActivePalette();
        Engine::ColorPaletteStore::SetActivePalette("Default");
        // Has to happen before a test calls Open, which creates the view by its type.
        GachaResultView::RegisterTemplate();
        clock.Advance();
    }
    ~GachaResultFixture() override {
        // The handlers write to members of this object, so they are cut off first. Then the layers
        // go, with one more frame for what they leave to the next update, and only after that is
        // the palette switched back.
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        Engine::ColorPaletteStore::SetActivePalette(formerPalette);
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    GachaResultView* Open() {
        GachaResultView* view = Keep(Await(layers->AddFirstAsync<GachaResultView>(Tamsine::LayerType::Middle,
                                                                                  Tamsine::SubLayerType::GachaResult)));
        // Kept as a reference that turns empty when the view is destroyed, not as a bare pointer.
        // The local variable hides the member, hence the explicit this.
        this->view = Engine::ObjectRef<GachaResultView>(view);
        return view;
    }

    // Init as the presenter calls it, with the recorder started and the streams subscribed.
    void Play(std::vector<UserItemDataGroup> groups, bool isGachaW = false, bool isReturnButtonOnly = false,
              int owned = 1, int total = 5) {
        GachaResultView* shown = view.Get();
        // A fatal check leaves only this function, not the test, so after a failed Open the test
        // goes on with nothing played.
        ASSERT_NE(shown, nullptr);
        timeline.Start();
        // The wish lookup reads the set at the time of each call, so ids have to be in wished
        // before the screen asks for them.
        shown->Init(std::move(groups), owned, total, [this](const std::string& id) { return wished.count(id) > 0; },
                    isReturnButtonOnly, isGachaW);
        // Acts on the root that is current once Init has returned. A root that takes its place
        // later needs a call of its own.
        if (silenceViews) SilenceViews();
        Subscribe();
        timeline.Begin(*shown);
        // Records the state straight after Init, before any frame has passed, so that the first
        // lines carry the time 0.
        Poll();
    }
    void Subscribe() {
        GachaResultView* shown = view.Get();
        // Item taps and the end of the sequence are bound to the view's own hide collection, while
        // the close and retry counters below last until the fixture's subscriptions are dropped.
        shown->OnSelectItem()
            .Subscribe([this](const UserItemChange& item) { selected.push_back(item.Master ? item.Master->ItemId() : ""); })
            .AddTo(shown->HideDisposable());
        shown->AnimationEndObservable().Subscribe([this](Engine::Rx::Unit) { timeline.MarkEnded(); }).AddTo(shown->HideDisposable());
        shown->CloseObservable().Subscribe([this](Engine::Rx::Unit) { ++closeTaps; }).AddTo(subscriptions);
        shown->RetryObservable().Subscribe([this](Engine::Rx::Unit) { ++retryTaps; }).AddTo(subscriptions);
    }
    // The view clips of the current root send no event from now on.
    void SilenceViews() {
        if (const GachaResultRoot* root = view ? view->CurrentRoot() : nullptr) Tools::GachaResultTimeline::SilenceViews(*root);
    }

    // Frames for that long, recording after each.
    void Run(double seconds) {
        // Rounded to the nearest frame at 60 per second, since a plain cast could lose a frame to
        // floating-point error: 1.1 seconds gives 66.5, cut to 66 frames.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            clock.Advance();
            Poll();
        }
    }

    static GachaOneResultAnimation* SingleOf(const GachaResultRoot& root) { return Tools::GachaResultTimeline::SingleOf(root); }
    static GachaMultiResultAnimation* MultiOf(const GachaResultRoot& root) { return Tools::GachaResultTimeline::MultiOf(root); }
    // Looks at the object's own flag only, so a part whose parent is inactive still counts as
    // shown. Null counts as hidden.
    static bool Shown(const Engine::GameObject* object) { return object && object->activeSelf(); }
    // Takes references to objects and to components alike. The choice is made at compile time,
    // because only a component is asked for its gameObject; an empty reference is hidden.
    template <class T>
    static bool Shown(const Engine::ObjectRef<T>& part) {
        if constexpr (std::is_same_v<T, Engine::GameObject>)
            return Shown(part.Get());
        else
            return part && Shown(part->gameObject());
    }
    // "close retry return" as shown, "-" for none.
    std::string Buttons() const {
        // The order is fixed, whatever the layout: with close and return active the result is
        // "close return". The view must be open, as it is used unchecked.
        std::string shown;
        for (auto [name, button] : {std::pair{"close", view->closeButton.Get()}, std::pair{"retry", view->retryButton.Get()},
                                    std::pair{"return", view->returnButton.Get()}})
            if (button && button->gameObject()->activeSelf()) shown += (shown.empty() ? "" : " ") + std::string(name);
        return shown.empty() ? "-" : shown;
    }

    Engine::ObjectRef<GachaResultView> view;
    std::vector<std::string> events;
    std::vector<std::string> selected;
    std::set<std::string> wished;
    int closeTaps = 0;
    int retryTaps = 0;
    // Read once, in Play, so it has to be set before that call.
    bool silenceViews = false;
    Engine::CompositeDisposable subscriptions;
    std::shared_ptr<Engine::ColorPalette> formerPalette;

private:
    void Poll() {
        GachaResultView* shown = view.Get();
        // Lets Run carry on after the screen has closed or been destroyed; those frames simply add
        // no lines.
        if (!shown || shown->Closed()) return;
        timeline.Step(*shown);
    }

    // Declared after events on purpose of order: members are destroyed in reverse, so the recorder
    // goes before the list it writes to.
    Tools::GachaResultTimeline timeline{"", [this](const std::string& line) { events.push_back(line); }};
};

}  // namespace GachaResultTesting
