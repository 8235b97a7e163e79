// The closed shop screen of the shop scene: `closedlist` opens it over the fixture's "closed" shops
// as the item shop presenter would (first page loaded) and prints its rows; `sorttap INDEX` taps a
// sort toggle. The screen's chosen orders print as "sort ASC|DESC" and its tapped rows as
// "select ID"; each order reloads the rows from the first page, which here is the fixture's list.

#include <memory>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/itemshop/ListData.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/shop/ClosedShopListItem.h"
#include "app/ui/shop/ClosedShopSortTab.h"
#include "app/ui/shop/ClosedShopSortToggle.h"
#include "app/ui/shop/ClosedShopView.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/PointerEventData.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "proto/shop.pb.h"
#include "tools/uikit-probe/ScriptWords.h"
#include "tools/uikit-probe/ShopScene.h"

namespace UikitProbe {

namespace {

constexpr const char* AreaNameOfClosed = "closed";
// Frames the opening transition may take before the probe gives up on it.
constexpr int OpeningFramesOfClosed = 120;

using Tamsine::UI::ClosedShopListItem;
using Tamsine::UI::ClosedShopView;

class ClosedShopArea final : public ShopAreaState {
public:
    ~ClosedShopArea() override { subscriptions.Dispose(); }

    Engine::ObjectRef<ClosedShopView> view;
    Engine::CompositeDisposable subscriptions;
};

ClosedShopArea& AreaOfClosed(ShopSceneContext& context) {
    auto& state = context.states[AreaNameOfClosed];
    if (!state) state = std::make_unique<ClosedShopArea>();
    return static_cast<ClosedShopArea&>(*state);
}

int CountOfClosed(const ShopSceneContext& context) { return static_cast<int>(context.closedShops.size()); }

// What the presenter does for each order: the list again from its first page.
void ReloadOfClosed(ShopSceneContext& context, ClosedShopView& view) {
    view.SetFirstPageLoading(true);
    view.UpdateCount(CountOfClosed(context));
    view.SetFirstPageLoading(false);
}

ClosedShopView* OpenOfClosed(ShopSceneContext& context, ClosedShopArea& area) {
    if (ClosedShopView* open = area.view.Get(); open && !open->Closed()) return open;
    area.subscriptions.Dispose();
    area.subscriptions = Engine::CompositeDisposable();
    ClosedShopView::RegisterTemplate();
    Engine::Task<ClosedShopView*> opening =
        context.layers.AddFirstAsync<ClosedShopView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::ClosedShopThumbListView);
    for (int i = 0; i < OpeningFramesOfClosed && !opening.IsCompleted(); ++i) context.RunFrames(1);
    ClosedShopView* view = opening.IsCompleted() ? opening.Result() : nullptr;
    if (!view) throw ScriptError{"closedlist: the closed shop screen did not open"};
    area.view = Engine::ObjectRef<ClosedShopView>(view);

    const std::vector<std::shared_ptr<Tamsine::ItemShop::ListData>>* shops = &context.closedShops;
    view->Setup(
        [shops](int index) -> std::shared_ptr<Tamsine::ItemShop::ListData> {
            if (index < 0 || index >= static_cast<int>(shops->size())) return nullptr;
            return (*shops)[static_cast<std::size_t>(index)];
        },
        CountOfClosed(context));
    view->SetFirstPageLoading(false);

    ShopSceneContext* scene = &context;
    const Engine::ObjectRef<ClosedShopView> ref(view);
    view->SortTypeObs()
        .Subscribe([scene, ref](ClosedShopView::SortType type) {
            scene->Print("sort " + pb::GetClosedShopListRequest::SortType_Name(type));
            if (ClosedShopView* shown = ref.Get()) ReloadOfClosed(*scene, *shown);
        })
        .AddTo(area.subscriptions);
    view->SelectObservable()
        .Subscribe([scene](const std::string& shopId) { scene->Print("select " + shopId); })
        .AddTo(area.subscriptions);
    return view;
}

// The rows that have a place in the list now, in element order; a hidden row shows nothing.
void PrintRowsOfClosed(ShopSceneContext& context, ClosedShopView& view) {
    Brivel::UI::LayoutGroupScrollRect* scroll = view.scrollGroup.Get();
    Brivel::UI::LayoutGroup* group = scroll ? scroll->LayoutGroup() : nullptr;
    if (!group) return;
    for (auto [index, item] : group->activeItems()) {
        const auto* row = dynamic_cast<ClosedShopListItem*>(item);
        if (!row || index < 0 || index >= CountOfClosed(context)) continue;
        const std::string& id = context.closedShops[static_cast<std::size_t>(index)]->shopId;
        const bool shown = row->gameObject()->activeSelf();
        const auto mark = [shown](const Engine::ObjectRef<Engine::GameObject>& part) {
            const Engine::GameObject* object = part.Get();
            return shown && object && object->activeSelf();
        };
        const Tamsine::UI::ExTmpText* name = row->shopNameText.Get();
        context.Print("row " + std::to_string(index) + " " + id + (shown ? " shown" : " hidden") +
                      " name=" + (shown && name ? name->text() : std::string()) + " completed=" +
                      Bool(mark(row->completed)) + " twin=" + Bool(mark(row->gachaW)));
    }
}

void SortTapOfClosed(ShopSceneContext& context, const Words& words) {
    Arity(words, 1, 1);
    ClosedShopView* view = AreaOfClosed(context).view.Get();
    if (!view || view->Closed()) Malformed("sorttap: the closed shop screen is not open (closedlist opens it)");
    Tamsine::UI::ClosedShopSortTab* tab = view->sortTab.Get();
    const int count = tab ? static_cast<int>(tab->toggles.size()) : 0;
    if (count == 0) Malformed("sorttap: the screen has no sort toggle");
    const int index = ParseInt(words[1], "INDEX", 0, count - 1);
    Tamsine::UI::ClosedShopSortToggle* toggle = tab->toggles[static_cast<std::size_t>(index)].Get();
    Tamsine::UI::ExButton* button = toggle ? toggle->button.Get() : nullptr;
    if (!button) Malformed("sorttap: toggle " + words[1] + " has no button");
    // As the event system delivers a tap; within 0.3 s of an earlier tap the app's button lock
    // drops it, as on a phone.
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

}  // namespace

bool ClosedCommand(ShopSceneContext& context, const Words& words) {
    if (words.empty()) return false;
    if (words[0] == "closedlist") {
        Arity(words, 0, 0);
        ClosedShopArea& area = AreaOfClosed(context);
        OpenOfClosed(context, area);
        // The list lays its rows out in the frame's late update.
        context.RunFrames(1);
        if (ClosedShopView* view = area.view.Get()) PrintRowsOfClosed(context, *view);
        return true;
    }
    if (words[0] == "sorttap") {
        SortTapOfClosed(context, words);
        return true;
    }
    return false;
}

namespace {
const ShopCommandRegistration registrationOfClosed{AreaNameOfClosed, ClosedCommand};
}  // namespace

}  // namespace UikitProbe
