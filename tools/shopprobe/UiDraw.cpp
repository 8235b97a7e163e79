// shopprobe --ui: the draw side of the harness. Presses the draw confirmation's buttons, the
// ticket-use confirmation's items and the result screen's buttons and tiles, and prints the
// confirmation's input block, the web pages that open and each result's timeline.

#include <charconv>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "app/itemshop/Presenter.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/Item.h"
#include "app/ui/popup/GachaOneResultAnimation.h"
#include "app/ui/popup/GachaResultItem.h"
#include "app/ui/popup/PopUpWebView.h"
#include "app/ui/shop/GachaMultiResultAnimation.h"
#include "app/ui/shop/GachaResultRoot.h"
#include "app/ui/shop/GachaResultView.h"
#include "app/ui/shop/ShopSpinButton.h"
#include "app/ui/shop/ShopSpinConfirmView.h"
#include "app/ui/shop/ShopTicketConfirmItem.h"
#include "app/ui/shop/ShopTicketConfirmView.h"
#include "app/application/ApplicationOperator.h"
#include "engine/platform/PageView.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "proto/shop.pb.h"
#include "tools/GachaResultTimeline.h"
#include "tools/OpenScreens.h"
#include "tools/shopprobe/UiHarness.h"

namespace ShopProbe {

namespace {

using Tamsine::ItemShop::Presenter;

// A tap on a button a user can see; a hidden one is a script error.
void TapOfDraw(Engine::Button* button, const std::string& what) {
    if (!button || !button->gameObject()->activeInHierarchy()) throw UiUsageError("no " + what + " to press");
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

int SlotOfDraw(const std::string& text) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value >= Tamsine::UI::GachaResultView::MultiSlotCount)
        throw UiUsageError("result tap takes a slot from 0 to " +
                           std::to_string(Tamsine::UI::GachaResultView::MultiSlotCount - 1) + ": " + text);
    return value;
}

}  // namespace

// What the draw lines last showed.
struct UiHarness::DrawWatch {
    explicit DrawWatch(Print print)
        : timeline("t=", [print](const std::string& line) {
              // "t=0.500 footer" reads "t=0.500 result footer".
              const std::size_t gap = line.find(' ');
              print(gap == std::string::npos ? line : line.substr(0, gap) + " result" + line.substr(gap));
          }) {}

    bool blocked = false;
    // The web pop-ups whose page was printed, by object id.
    std::set<int> printedPages;
    // The result root the timeline follows; one per Init of the screen.
    int rootId = 0;
    Tools::GachaResultTimeline timeline;
};

bool UiHarness::RunDrawCommand(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "confirm") {
        PressConfirm(words);
    } else if (command == "ticket") {
        PressTicket(words);
    } else if (command == "result") {
        PressResult(words);
    } else {
        return false;
    }
    return true;
}

void UiHarness::PressConfirm(const std::vector<std::string>& words) {
    const std::string what = words.size() > 1 ? words[1] : std::string();
    if (!((words.size() == 3 && what == "sale") || (words.size() == 2 && (what == "ticket" || what == "legal"))))
        throw UiUsageError("confirm takes sale SALE_ID, ticket or legal");
    Presenter* current = Current();
    Tamsine::UI::ShopSpinConfirmView* confirm = current ? current->SpinConfirmView() : nullptr;
    if (!confirm || confirm->Closed()) throw UiUsageError("no draw confirmation is open (press spin opens it)");
    // The block layer lies over the whole screen: a tap reaches nothing under it.
    if (confirm->IsBlocked()) return;
    if (what == "ticket") {
        TapOfDraw(confirm->ticketButton.Get(), "ticket button");
    } else if (what == "legal") {
        TapOfDraw(confirm->openSctButton.Get(), "legal link");
    } else {
        for (Tamsine::UI::ShopSpinButton* button : confirm->SpinButtonList())
            if (button && button->SaleInfo().sale_id() == words[2]) {
                TapOfDraw(button->SpinButton(), "draw button of " + words[2]);
                return;
            }
        throw UiUsageError("the draw confirmation has no draw button of " + words[2]);
    }
}

void UiHarness::PressTicket(const std::vector<std::string>& words) {
    if (words.size() != 2) throw UiUsageError("ticket takes TYPE");
    pb::ShopTicketType::Enum type = pb::ShopTicketType::NONE;
    if (!pb::ShopTicketType::Enum_Parse(words[1], &type) || type == pb::ShopTicketType::NONE)
        throw UiUsageError("unknown ticket type: " + words[1]);
    Presenter* current = Current();
    Tamsine::UI::ShopTicketConfirmView* confirm = current ? current->TicketConfirmView() : nullptr;
    if (!confirm || confirm->Closed()) throw UiUsageError("no ticket-use confirmation is open (confirm ticket opens it)");
    Tamsine::UI::ShopTicketConfirmItem* item = confirm->GetItem(type);
    TapOfDraw(item ? item->button.Get() : nullptr, words[1] + " ticket item");
}

void UiHarness::PressResult(const std::vector<std::string>& words) {
    const std::string what = words.size() > 1 ? words[1] : std::string();
    if (!((words.size() == 2 && (what == "retry" || what == "close" || what == "return")) ||
          (words.size() == 3 && what == "tap")))
        throw UiUsageError("result takes retry, close, return or tap SLOT");
    Presenter* current = Current();
    Tamsine::UI::GachaResultView* view = current ? current->ResultView() : nullptr;
    if (!view || view->Closed()) throw UiUsageError("no draw result is open");
    if (what == "retry") {
        TapOfDraw(view->retryButton.Get(), "retry button");
    } else if (what == "close") {
        TapOfDraw(view->closeButton.Get(), "close button");
    } else if (what == "return") {
        TapOfDraw(view->returnButton.Get(), "return button");
    } else {
        const int slot = SlotOfDraw(words[2]);
        Tamsine::UI::GachaResultRoot* root = view->CurrentRoot();
        if (!root) throw UiUsageError("the draw result shows no items");
        Tamsine::UI::GachaResultItem* item = nullptr;
        if (Tamsine::UI::GachaOneResultAnimation* one = Tools::GachaResultTimeline::SingleOf(*root);
            one && one->gameObject()->activeSelf()) {
            if (slot == 0) item = one->resultItem.Get();
        } else if (Tamsine::UI::GachaMultiResultAnimation* multi = Tools::GachaResultTimeline::MultiOf(*root);
                   multi && static_cast<std::size_t>(slot) < multi->resultItems.size()) {
            item = multi->resultItems[static_cast<std::size_t>(slot)].Get();
        }
        Tamsine::Item* tile = item && item->gameObject()->activeInHierarchy() ? item->itemThumb.Get() : nullptr;
        TapOfDraw(tile ? tile->btnMain.Get() : nullptr, "item tile in slot " + words[2]);
    }
}

void UiHarness::WatchDraws() {
    if (!drawWatch) drawWatch = std::make_shared<DrawWatch>(print);
    DrawWatch& watch = *drawWatch;
    Presenter* current = Current();

    Tamsine::UI::ShopSpinConfirmView* confirm = current ? current->SpinConfirmView() : nullptr;
    const bool blocked = confirm && !confirm->Closed() && confirm->IsBlocked();
    if (blocked != watch.blocked) print(std::string("block ") + (blocked ? "on" : "off"));
    watch.blocked = blocked;

    if (Tamsine::LayerHandler* layers = app.Layer()) {
        std::set<int> open;
        for (Tamsine::UI::PopUpWebView* web : Tools::OpenScreens<Tamsine::UI::PopUpWebView>(*layers)) {
            const int id = web->GetInstanceID();
            const Engine::Platform::PageView* page = web->webView.Get();
            // The page is given once the pop-up has opened.
            if (!page || page->Url().empty()) continue;
            open.insert(id);
            if (!watch.printedPages.contains(id)) print("web " + page->Url());
        }
        watch.printedPages = std::move(open);
    }

    Tamsine::UI::GachaResultView* view = current ? current->ResultView() : nullptr;
    if (!view || view->Closed()) {
        watch.rootId = 0;
        return;
    }
    Tamsine::UI::GachaResultRoot* root = view->CurrentRoot();
    if (!root) return;
    if (root->GetInstanceID() != watch.rootId) {
        // A new Init: the screen is reused, its root is new.
        watch.rootId = root->GetInstanceID();
        watch.timeline.Start();
        watch.timeline.Begin(*view);
        const std::weak_ptr<DrawWatch> weak = drawWatch;
        const int rootId = watch.rootId;
        view->HideDisposable().Add(view->AnimationEndObservable().Subscribe([weak, rootId](Engine::Rx::Unit) {
            if (const auto alive = weak.lock(); alive && alive->rootId == rootId) alive->timeline.MarkEnded();
        }));
    }
    watch.timeline.Step(*view);
}

}  // namespace ShopProbe
