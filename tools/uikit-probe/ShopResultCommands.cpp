// The shop scene's result area: the draw result screen opened on the layer facade as the presenter
// opens it, its sequence reported as it plays (T: game seconds since Init, three decimals).
//
//   result GROUPS [twin] [return] [owned=N] [total=M] [gauge CUR PREV MAX REWARD]
//       GROUPS: ID+ID;ID;... (a slot's items joined by +), - for none. The items are added to the
//       inventory as a draw adds them (new when not owned before); owned and total default to the
//       open detail's counts (0 without one).
//       -> t=T variant normal|twin single|multi, t=T back block, then as they happen:
//          t=T single STATE | t=T view SLOT STATE | t=T open SLOT STATE | t=T header | t=T footer |
//          t=T back none|block | t=T end
//   noevent       the next result's view clips send no event
//   taptile SLOT  -> select ID (nothing while the animation runs or for a hidden slot)
//   hide          HideAsync
//   print         -> get TEXT|hidden, complete shown|hidden, buttons close=B retry=B return=B

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/itemshop/DetailData.h"
#include "app/itemshop/SpinGaugeBonusData.h"
#include "app/master/IItemMaster.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/parts/Item.h"
#include "app/ui/popup/GachaOneResultAnimation.h"
#include "app/ui/popup/GachaResultItem.h"
#include "app/ui/popup/GachaResultItemAnimator.h"
#include "app/ui/shop/GachaMultiResultAnimation.h"
#include "app/ui/shop/GachaResultRoot.h"
#include "app/ui/shop/GachaResultView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserItemData.h"
#include "app/user/UserWishModel.h"
#include "app/utility/animation/AnimationEventInvoker.h"
#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "proto/shop.pb.h"
#include "tools/GachaResultTimeline.h"
#include "tools/uikit-probe/ProbeHarness.h"
#include "tools/uikit-probe/ScriptWords.h"
#include "tools/uikit-probe/ShopScene.h"

namespace UikitProbe {

namespace {

using Tamsine::UserItemChange;
using Tamsine::UserItemDataGroup;
using Tamsine::UI::GachaMultiResultAnimation;
using Tamsine::UI::GachaOneResultAnimation;
using Tamsine::UI::GachaResultItem;
using Tamsine::UI::GachaResultItemAnimator;
using Tamsine::UI::GachaResultRoot;
using Tamsine::UI::GachaResultView;

// Plays draw results on the result screen and reports their sequence as timed lines. ResultCommand
// passes result to ResultOfResultArea, which parses all words, opens or reuses the screen, adds
// the items to the inventory, starts the view and leaves a frame watch that steps the timeline.
// The other commands act on that same screen through the shared ResultArea: noevent prepares the
// next result, while taptile, hide and the printer need a screen that is open. Each result takes a
// new number from the area, and a watch whose number is no longer current ends itself.
constexpr const char* AreaNameOfResult = "result";
// Frames the opening transition may take before the probe gives up on it.
constexpr int OpeningFramesOfResult = 120;

class ResultArea final : public ShopAreaState {
public:
    // The subscriptions made for a result capture a pointer to the scene context. Clearing them
    // here keeps a screen that outlives the area from calling back into it.
    ~ResultArea() override {
        if (GachaResultView* shown = view.Get()) shown->HideDisposable().Clear();
    }

    Engine::ObjectRef<GachaResultView> view;
    // The gauge record of the last result; kept while its sequence may read it.
    std::unique_ptr<Tamsine::ItemShop::SpinGaugeBonusData> gauge;
    // Holds for one result only: noevent sets it and the next result clears it.
    bool noEvent = false;
    // Each result ends the watch of the one before.
    int result = 0;
    // Keeps the task of the last hide command, which returns without waiting for it.
    std::optional<Engine::Task<void>> hiding;
};

// For callers that must not create the area: print, taptile, hide and the frame watch treat a
// missing one as no screen.
ResultArea* FindAreaOfResult(ShopSceneContext& context) {
    const auto found = context.states.find(AreaNameOfResult);
    return found == context.states.end() ? nullptr : static_cast<ResultArea*>(found->second.get());
}

// For result and noevent, which may be the first to need the area and so create it.
ResultArea& AreaOfResult(ShopSceneContext& context) {
    auto& state = context.states[AreaNameOfResult];
    if (!state) state = std::make_unique<ResultArea>();
    return static_cast<ResultArea&>(*state);
}

// Looks at the object's own flag and not at its parents, so a part can read as shown under a
// hidden root.
bool ShownOfResultArea(const Engine::GameObject* object) { return object && object->activeSelf(); }

// A GameObject is tested directly, any other part through the object it sits on. The null test
// comes first because the reference is then followed.
template <class T>
bool ShownOfResultArea(const Engine::ObjectRef<T>& part) {
    if constexpr (std::is_same_v<T, Engine::GameObject>)
        return ShownOfResultArea(part.Get());
    else
        return part && ShownOfResultArea(part->gameObject());
}

// Turns "a+b;c" into two slots, the first with a and b, the second with c, while "-" gives no
// slots at all. Ids are checked against the item master here, before the inventory is touched, so
// an unknown id adds nothing.
std::vector<std::vector<std::string>> ParseGroupsOfResultArea(ShopSceneContext& context, const std::string& word) {
    std::vector<std::vector<std::string>> groups;
    if (word == "-") return groups;
    for (const std::string& slot : SplitAt(word, ';')) {
        std::vector<std::string> ids;
        for (const std::string& id : SplitAt(slot, '+')) {
            if (id.empty()) Malformed("result: an empty item id in " + word);
            if (!context.itemMaster.GetOrDefault(id)) Malformed("result: no item " + id + " in the fixture's items");
            ids.push_back(id);
        }
        groups.push_back(std::move(ids));
    }
    return groups;
}

bool FlagOfResultArea(const std::string& word) {
    if (word == "true" || word == "1") return true;
    if (word == "false" || word == "0") return false;
    Malformed("REWARD is true or false: " + word);
}

GachaResultView* OpenOfResult(ShopSceneContext& context, ResultArea& area) {
    // A screen still open is used again for the next result; one that has closed is replaced by a
    // new one.
    if (GachaResultView* open = area.view.Get(); open && !open->Closed()) return open;
    GachaResultView::RegisterTemplate();
    Engine::Task<GachaResultView*> opening =
        context.layers.AddFirstAsync<GachaResultView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::GachaResult);
    // Opening moves on only as frames run, so the loop drives it and stops at the first frame on
    // which the task is complete.
    for (int i = 0; i < OpeningFramesOfResult && !opening.IsCompleted(); ++i) context.RunFrames(1);
    GachaResultView* view = opening.IsCompleted() ? opening.Result() : nullptr;
    if (!view) throw ScriptError{"result: the draw result screen did not open"};
    area.view = Engine::ObjectRef<GachaResultView>(view);
    return view;
}

void PrintOfResult(ShopSceneContext& context) {
    ResultArea* area = FindAreaOfResult(context);
    GachaResultView* view = area ? area->view.Get() : nullptr;
    if (!view || view->Closed()) Malformed("print: the draw result screen is not open (result opens it)");
    const Tamsine::UI::ExTmpText* count = view->ownedItemCountText.Get();
    // The count is printed only when its root is active and its text exists; either one missing
    // gives "get hidden".
    context.Print(ShownOfResultArea(view->ownedItemCountRoot) && count ? "get " + count->text() : "get hidden");
    context.Print(std::string("complete ") + (ShownOfResultArea(view->completeRoot) ? "shown" : "hidden"));
    context.Print(std::string("buttons close=") + Bool(ShownOfResultArea(view->closeButton)) +
                  " retry=" + Bool(ShownOfResultArea(view->retryButton)) +
                  " return=" + Bool(ShownOfResultArea(view->returnButton)));
}

// The timeline of one result, while it is the area's current one.
struct ResultWatch {
    ResultWatch(int result, ShopSceneContext& context)
        : result(result), timeline("t=", [&context](const std::string& line) { context.Print(line); }) {}
    // The area's number at the time this result began; StepOfResultWatch compares the two.
    int result;
    Tools::GachaResultTimeline timeline;
};

// Returns false, which ends the watch, when the area is gone, a newer result has begun or the
// screen is gone or closed. These tests come before Step because the timeline needs a living view.
bool StepOfResultWatch(ShopSceneContext& context, ResultWatch& watch) {
    ResultArea* area = FindAreaOfResult(context);
    if (!area || area->result != watch.result) return false;
    GachaResultView* view = area->view.Get();
    if (!view || view->Closed()) return false;
    watch.timeline.Step(*view);
    return true;
}

// All words are parsed before the screen is opened or an item is added, so a malformed command
// changes nothing.
void ResultOfResultArea(ShopSceneContext& context, const Words& words) {
    if (words.size() < 2) Malformed("result takes GROUPS (ID+ID;ID;... or -)");
    const std::vector<std::vector<std::string>> ids = ParseGroupsOfResultArea(context, words[1]);
    bool twin = false;
    bool returnOnly = false;
    std::optional<int> owned;
    std::optional<int> total;
    std::optional<pb::ShopSpinGauge> gauge;
    std::optional<pb::ShopSpinGauge> previous;
    // The options may come in any order, and a repeated one overrides the earlier.
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "twin") {
            twin = true;
        } else if (word == "return") {
            returnOnly = true;
        } else if (word.starts_with("owned=")) {
            // Both "owned=" and "total=" are six characters long, hence substr(6) in the two
            // branches.
            owned = ParseInt(word.substr(6), "owned", INT32_MIN, INT32_MAX);
        } else if (word.starts_with("total=")) {
            total = ParseInt(word.substr(6), "total", INT32_MIN, INT32_MAX);
        } else if (word == "gauge") {
            // The last value sits at i + 4. In "result - gauge 5 3 10 true" gauge is word 2 of 7,
            // so word 6 exists; without REWARD there are 6 words and the test refuses it.
            if (i + 4 >= words.size()) Malformed("result: gauge takes CUR PREV MAX REWARD");
            const float current = ParseNumber(words[i + 1], "CUR");
            const float before = ParseNumber(words[i + 2], "PREV");
            const float max = ParseNumber(words[i + 3], "MAX");
            const bool reward = FlagOfResultArea(words[i + 4]);
            // The upper limit keeps the tenths within 32 bits: 200000000 * 10 is 2000000000, just
            // below the largest value of 2147483647.
            if (current < 0 || before < 0 || max <= 0 || current > 2e8f || before > 2e8f || max > 2e8f)
                Malformed("result: gauge counts lie in 0..200000000 and MAX above 0");
            // The record counts in tenths, as the server sends them.
            pb::ShopSpinGauge status;
            status.set_is_enable(true);
            // The cast drops what is finer than a tenth: 2.55 becomes 25.
            status.set_max_count(static_cast<std::int32_t>(max * 10));
            status.set_current_count(static_cast<std::int32_t>(before * 10));
            // The copy is taken while the message holds PREV and no reward. The same message then
            // gets CUR and the reward flag and becomes the current record.
            previous = status;
            status.set_current_count(static_cast<std::int32_t>(current * 10));
            status.set_has_reward(reward);
            gauge = status;
            // Skips the four values just read; the loop's own step then moves on to the next
            // option.
            i += 4;
        } else {
            Malformed("result: unknown word " + word);
        }
    }

    ResultArea& area = AreaOfResult(context);
    GachaResultView* view = OpenOfResult(context, area);
    // As the model hands a draw over: each slot's items added to the inventory.
    std::vector<UserItemDataGroup> groups;
    // Slots go in from left to right, so a later slot meets an inventory that already holds the
    // earlier ones.
    for (const std::vector<std::string>& slot : ids) groups.push_back(context.inventory.Upsert(slot, 1));
    // Read after the items were added, so a count that follows the inventory includes this draw.
    // An owned or total given in the command is kept as it is.
    if (!owned) owned = context.openDetail ? context.openDetail->allOwnedItemCountRp().Value() : 0;
    if (!total) total = context.openDetail ? context.openDetail->allItemCount : 0;
    Tamsine::UserWishModel* wishes = &context.wishes;
    // Captures a pointer into the context and not a local, since the view may call it after this
    // function has returned. An id counts as a wish only if the lookup succeeds, gives a property
    // and that property is true.
    auto isWish = [wishes](const std::string& id) {
        std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> wish;
        return wishes->TryGetWishInfo(id, wish) && wish && wish->Value();
    };

    // Raising the number makes the earlier result's watch end at its next step.
    const int result = ++area.result;
    auto watch = std::make_shared<ResultWatch>(result, context);
    // The clock starts right before Init, because the printed times count from there.
    watch->timeline.Start();
    view->Init(std::move(groups), *owned, *total, isWish, returnOnly, twin);
    if (gauge) {
        // previous is set wherever gauge is, so reading it under this test is sound. The record
        // begins with PREV and is then updated to CUR, and the area owns it because the sequence
        // runs on after this command.
        area.gauge = std::make_unique<Tamsine::ItemShop::SpinGaugeBonusData>(&*previous);
        area.gauge->Update(&*gauge);
        view->SetupBonusGauge(*area.gauge);
    }
    // Fetched after Init, so the silencing reaches the views of this result.
    GachaResultRoot* root = view->CurrentRoot();
    if (root && area.noEvent) Tools::GachaResultTimeline::SilenceViews(*root);
    area.noEvent = false;

    ShopSceneContext* scene = &context;
    // Tied to the view's hide disposable, the same one that the area's destructor clears.
    view->OnSelectItem()
        .Subscribe([scene](const UserItemChange& item) {
            scene->Print("select " + (item.Master ? item.Master->ItemId() : std::string()));
        })
        .AddTo(view->HideDisposable());
    // Shares the watch with the frame callback, so the timeline lives as long as either still
    // holds it.
    view->AnimationEndObservable().Subscribe([watch](Engine::Rx::Unit) { watch->timeline.MarkEnded(); }).AddTo(view->HideDisposable());
    // From now on print shows this screen; PrintOfResult finds the area again on each call and
    // keeps no view.
    context.SetPrinter([scene] { PrintOfResult(*scene); });

    watch->timeline.Begin(*view);
    // What already began at Init (a single draw's state), then frame by frame.
    StepOfResultWatch(context, *watch);
    context.WatchFrames([scene, watch] { return StepOfResultWatch(*scene, *watch); });
}

void TapTileOfResultArea(ShopSceneContext& context, const Words& words) {
    Arity(words, 1, 1);
    ResultArea* area = FindAreaOfResult(context);
    GachaResultView* view = area ? area->view.Get() : nullptr;
    GachaResultRoot* root = view && !view->Closed() ? view->CurrentRoot() : nullptr;
    if (!root) Malformed("taptile: no result is shown (result shows one)");
    // The range is that of a multi draw even when a single result is shown; the code below sorts
    // out slots that do not exist.
    const int slot = ParseInt(words[1], "SLOT", 0, GachaResultView::MultiSlotCount - 1);
    GachaResultItem* item = nullptr;
    // While the single animation is active only slot 0 has an item. Other slots leave item null
    // and the command ends quietly, as it does for a multi slot beyond the list.
    if (GachaOneResultAnimation* one = Tools::GachaResultTimeline::SingleOf(*root); one && one->gameObject()->activeSelf()) {
        if (slot == 0) item = one->resultItem.Get();
    } else if (GachaMultiResultAnimation* multi = Tools::GachaResultTimeline::MultiOf(*root);
               multi && static_cast<std::size_t>(slot) < multi->resultItems.size()) {
        item = multi->resultItems[static_cast<std::size_t>(slot)].Get();
    }
    Tamsine::Item* tile = item ? item->itemThumb.Get() : nullptr;
    Tamsine::UI::ExButton* button = tile ? tile->btnMain.Get() : nullptr;
    // A hidden slot takes no tap, as on a phone.
    if (!button || !button->gameObject()->activeInHierarchy()) return;
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    // The tap goes through the button's own click handler, so whatever the button does with a
    // click applies here too. A select line appears only if the view reports an item.
    button->OnPointerClick(data);
}

bool ResultCommand(ShopSceneContext& context, const Words& words) {
    if (words.empty()) return false;
    const std::string& command = words[0];
    if (command == "result") {
        ResultOfResultArea(context, words);
        return true;
    }
    if (command == "noevent") {
        Arity(words, 0, 0);
        // Creates the area if needed, so noevent can come before the first result.
        AreaOfResult(context).noEvent = true;
        return true;
    }
    if (command == "taptile") {
        TapTileOfResultArea(context, words);
        return true;
    }
    if (command == "hide") {
        Arity(words, 0, 0);
        ResultArea* area = FindAreaOfResult(context);
        GachaResultView* view = area ? area->view.Get() : nullptr;
        if (!view || view->Closed()) Malformed("hide: the draw result screen is not open (result opens it)");
        // area cannot be null here, since the view was found through it. The hiding plays over the
        // following frames, and the result's watch reports until the view is closed.
        area->hiding = view->HideAsync();
        return true;
    }
    return false;
}

const ShopCommandRegistration registrationOfResult{AreaNameOfResult, ResultCommand};

}  // namespace

}  // namespace UikitProbe
