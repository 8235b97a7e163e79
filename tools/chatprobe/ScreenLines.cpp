// What chatprobe prints of the chat screen: its events, watched after each frame and printed on
// change, and its print lines.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/application/DialogTrace.h"
#include "app/chat/GrpcChatClient.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/nativechat/Presenter.h"
#include "app/ui/chat/NativeChatVoiceItem.h"
#include "app/ui/chat/view/FrontMenuLayer.h"
#include "app/ui/chat/view/MessageMenuItem.h"
#include "app/ui/chat/view/NativeChatHeader.h"
#include "app/ui/chat/view/NativeChatRequestDialog.h"
#include "app/ui/chat/view/NativeChatView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/BottomToastLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/input/DefaultChatInputField.h"
#include "framework/input/DefaultChatInputFieldComponent.h"
#include "framework/ui/NativeText.h"
#include "tools/OpenScreens.h"
#include "tools/chatprobe/CellLines.h"
#include "tools/chatprobe/ChatScene.h"
#include "tools/chatprobe/Screen.h"
#include "tools/chatprobe/ScriptWords.h"

namespace ChatProbe {

namespace {

using Tamsine::UI::Chat::NativeChatView;

bool IsLive(const Engine::Component* part) { return part && part->gameObject()->activeInHierarchy(); }

// "none" without a bar, else whether it is shown.
std::string BarState(NativeChatView* view) {
    Brivel::Input::DefaultChatInputFieldComponent* parts = BarParts(view);
    // BarParts gives null for a null view, a view without an input field and a field of another
    // implementation, so "none" stands for all three.
    if (!parts) return "none";
    return parts->gameObject()->activeInHierarchy() ? "shown" : "hidden";
}

// "Copy,Report", "Copy" or "Report" while the message menu shows, else nothing.
std::optional<std::string> MenuState(NativeChatView* view) {
    Tamsine::UI::Chat::FrontMenuLayer* layer = view ? view->FrontLayer() : nullptr;
    Tamsine::UI::Chat::MessageMenuItem* menu = layer ? layer->Menu() : nullptr;
    if (!menu || !menu->gameObject()->activeInHierarchy()) return std::nullopt;
    // Copy comes first, so Report takes a comma just when Copy is already there. A menu that shows
    // neither button gives "-", which keeps it apart from the nullopt of no menu at all.
    std::string names;
    if (IsLive(menu->CopyButton())) names = "Copy";
    if (IsLive(menu->ReportButton())) names += names.empty() ? "Report" : ",Report";
    return names.empty() ? std::string("-") : names;
}

// Where the list stands: at its end, or the first row on screen. The end is the scroller's, as
// the laid-out range flickers by a row at its edges while the list moves.
std::optional<std::string> ScrollState(NativeChatView* view) {
    Brivel::AsyncScrollListView::AsyncScrollListView* list = view ? view->ScrollListView() : nullptr;
    const Brivel::AsyncScrollListView::VerticalScroller* scroller = view ? view->VerticalScroller() : nullptr;
    if (!list || !scroller || list->DataCount() == 0) return std::nullopt;
    const auto [first, last] = list->CurrentDisplayIndexRp().Value();
    if (first < 0) return std::nullopt;
    const Engine::RectTransform* content = scroller->Content();
    const Engine::RectTransform* shown = scroller->View();
    // A list no taller than its viewport has nowhere to scroll, so its position says nothing about
    // the end; there the last laid-out index decides: with 5 rows, bottom means last is 4. A
    // longer list counts as at its end from 0.999 on, so a float that stops just short of 1 still
    // passes. Without a content or view rectangle the position decides.
    const bool fits = content && shown && content->rect().height() <= shown->rect().height();
    if (fits ? last == list->DataCount() - 1 : scroller->NormalizedPosition() >= 0.999f) return std::string("bottom");
    return "index " + std::to_string(first);
}

// The message of the voice row playing now, if any.
std::optional<std::string> PlayingState(NativeChatView* view) {
    Brivel::AsyncScrollListView::AsyncScrollListView* list = view ? view->ScrollListView() : nullptr;
    if (!list) return std::nullopt;
    for (auto* cell : list->ActiveCells()) {
        const auto* voice = dynamic_cast<const Tamsine::UI::Chat::NativeChatVoiceItem*>(cell);
        // The first playing row in the order of ActiveCells wins; a voice cell without data has no
        // message to name and is passed over.
        if (voice && voice->IsPlaying() && voice->CurrentData()) return voice->CurrentData()->messageId;
    }
    return std::nullopt;
}

// A dialog's texts, each part that has one, joined by "|".
std::string DialogTexts(const Tamsine::UI::DialogLayer& dialog) {
    std::vector<std::string> parts;
    if (dialog.title && !dialog.title->text().empty()) parts.push_back(dialog.title->text());
    if (dialog.message && !dialog.message->text().empty()) parts.push_back(dialog.message->text());
    // Without a content root the search for buttons starts at the dialog itself. The casts give
    // both branches of the conditional one common type.
    const Engine::Component* root = dialog.contentRoot ? static_cast<const Engine::Component*>(dialog.contentRoot.Get())
                                                       : static_cast<const Engine::Component*>(&dialog);
    for (const Tamsine::UI::ExButton* button : root->GetComponentsInChildren<Tamsine::UI::ExButton>(false))
        if (const auto* label = button->GetComponentInChildren<Engine::Text>(true); label && !label->text().empty())
            parts.push_back(label->text());
    std::string joined;
    // No part is empty, so joined is empty just before the first one: "Title", "Text" and "OK"
    // become "Title|Text|OK".
    for (const std::string& part : parts) joined += (joined.empty() ? "" : "|") + part;
    return joined;
}

}  // namespace

// Null is passed down the chain, so WatchScreen can hand in null for a closed view and test the
// result alone.
Brivel::Input::DefaultChatInputFieldComponent* BarParts(NativeChatView* view) {
    Brivel::Input::ChatInputField* field = view ? view->InputField() : nullptr;
    auto* fallback = field ? dynamic_cast<Brivel::Input::DefaultChatInputField*>(&field->Implementation()) : nullptr;
    return fallback ? fallback->Component() : nullptr;
}

// Compares what the presenter and the layers show now with what the last call stored in the
// screen, and prints the differences as events. While printing is off the stored state stands
// still as well, so the first call with printing on reports the difference from that older state,
// not the steps between.
void ChatScene::WatchScreen() {
    if (!screen || !printing) return;
    Screen& watched = *screen;
    // The new value is stored even when it is nothing, but nothing is printed for that. So a menu
    // that shows "Copy", goes and shows "Copy" again prints "menu Copy" twice, while one that
    // stays prints once.
    const auto changed = [this](std::optional<std::string>& last, const std::optional<std::string>& now, const std::string& what) {
        if (last == now) return;
        last = now;
        if (now) harness.Event(what + *now);
    };
    // A view, header or bar that goes prints as closed, one that comes as open: a new opening
    // replaces them within a frame.
    const auto lifecycle = [this](std::optional<int>& last, int now, const std::string& what, const char* opened,
                                  const char* closed) {
        // Zero stands for no instance. From 7 to 9 this prints closed, then opened; from 7 to 0
        // just closed; from nothing to 9 just opened, as an empty optional differs from any
        // number.
        if (last && *last != now) harness.Event(what + closed);
        if (now != 0 && last != now) harness.Event(what + opened);
        last = now != 0 ? std::optional<int>(now) : std::nullopt;
    };
    Tamsine::NativeChat::Presenter& presenter = *watched.presenter;
    NativeChatView* view = presenter.View();
    // The presenter may still hold a view that has closed; from here on such a view is treated as
    // none.
    const bool viewOpen = view && !view->Closed();
    Tamsine::UI::Chat::NativeChatHeader* header = presenter.HeaderView();
    lifecycle(watched.view, viewOpen ? view->GetInstanceID() : 0, "view ", "open", "closed");
    lifecycle(watched.header, header && !header->Closed() ? header->GetInstanceID() : 0, "header ", "open", "closed");

    // The bar: made and destroyed, and shown or hidden while it lives.
    Brivel::Input::DefaultChatInputFieldComponent* bar = BarParts(viewOpen ? view : nullptr);
    // The instance is kept before lifecycle overwrites it. A replaced bar loses its stored shown
    // state, so its own "bar shown" or "bar hidden" follows "bar created" even when the old bar
    // stood the same.
    const std::optional<int> lastBar = watched.bar;
    lifecycle(watched.bar, bar ? bar->GetInstanceID() : 0, "bar ", "created", "destroyed");
    if (watched.bar != lastBar) watched.barShown.reset();
    changed(watched.barShown, bar ? std::optional<std::string>(BarState(view)) : std::nullopt, "bar ");

    Tamsine::UI::Chat::FrontMenuLayer* front = viewOpen ? view->FrontLayer() : nullptr;
    const bool notice = front && front->RequestDescription() && front->RequestDescription()->activeInHierarchy();
    changed(watched.notice, front ? std::optional<std::string>(notice ? "shown" : "hidden") : std::nullopt, "notice ");
    if (!front) watched.notice.reset();
    const auto menu = MenuState(viewOpen ? view : nullptr);
    changed(watched.menu, menu, "menu ");
    const auto scrolled = ScrollState(viewOpen ? view : nullptr);
    // Unlike the menu, the last position is kept while there is none to tell, so a list that
    // empties and comes back to the same place prints nothing.
    if (scrolled) changed(watched.scrolled, scrolled, "scrolled ");
    const auto playing = PlayingState(viewOpen ? view : nullptr);
    changed(watched.playing, playing, "voice playing ");
    if (client) changed(watched.refs, std::to_string(client->ReferenceCount()), "refs ");

    Tamsine::LayerHandler& layers = *app->Layer();
    // The start-up's splash would cover the screen, and no scene of this probe takes it down; it may
    // still be opening when the screen is asked for.
    if (layers.Exists(Tamsine::LayerType::System, Tamsine::SubLayerType::Splash))
        layers.ForceRemove(Tamsine::LayerType::System, {Tamsine::SubLayerType::Splash});
    // Each dialog once, as it opens.
    std::set<int> dialogs;
    for (auto* dialog : Tools::OpenScreens<Tamsine::UI::DialogLayer>(layers)) {
        dialogs.insert(dialog->GetInstanceID());
        if (!watched.dialogs.contains(dialog->GetInstanceID())) harness.Event("dialog " + UikitProbe::Text(DialogTexts(*dialog)));
    }
    // The set is built anew on each call and replaces the stored one, so the id of a closed dialog
    // is dropped and the set does not grow.
    watched.dialogs = std::move(dialogs);
    const auto requests = Tools::OpenScreens<Tamsine::UI::Chat::NativeChatRequestDialog>(layers);
    const std::optional<int> request = requests.empty() ? std::nullopt : std::optional<int>(requests.back()->GetInstanceID());
    if (request && request != watched.requestDialog) {
        const Brivel::UI::NativeText* title = requests.back()->TitleText();
        harness.Event("requestdialog " + UikitProbe::Text(title ? title->text() : std::string()));
    }
    watched.requestDialog = request;

    // A toast prints as its closing starts, with how long it showed its text.
    for (auto* toast : Tools::OpenScreens<Tamsine::UI::BottomToastLayer>(layers)) {
        const std::string text = toast->messageText ? toast->messageText->text() : std::string();
        const int id = toast->GetInstanceID();
        // The index operator makes an empty entry for a toast not seen before, so an empty stored
        // text marks a toast that has no closing handler yet.
        auto& seen = watched.toasts[id];
        if (text.empty() || seen.text == text) continue;
        const bool first = seen.text.empty();
        // A changed text restarts the count, so the time printed is that of the last text alone.
        seen = {text, harness.FramesRun()};
        // One handler per toast is enough, as it looks the entry up by id when it runs and so
        // finds the newest text.
        if (!first) continue;
        toast->ClosingObservable()
            .Where([](bool closing) { return closing; })
            .Subscribe([this, id](bool) {
                // The screen or the toast's entry may have gone by the time the toast closes, so
                // both are looked for again here.
                if (!screen) return;
                const auto found = screen->toasts.find(id);
                if (found == screen->toasts.end()) return;
                char seconds[32];
                std::snprintf(seconds, sizeof seconds, "%.1f",
                              (harness.FramesRun() - found->second.since) * UikitProbe::Harness::FrameSeconds);
                harness.Event("toast bottom " + UikitProbe::Text(found->second.text) + " " + seconds);
                screen->toasts.erase(found);
            })
            .AddTo(watched.subscriptions);
    }

    const bool tip = layers.Exists(Tamsine::SubLayerType::TutorialOverlayPopup);
    if (tip && !watched.tip) harness.Event("tip voice");
    // Stored on each call, not just on opening, so that a tip that goes and comes back prints
    // again.
    watched.tip = tip;
}

// Answers on request and leaves the watched state alone, so printing here neither hides nor
// doubles a later event. A view that is missing or closed gives no line at all.
void ChatScene::PrintScreen() {
    NativeChatView* view = screen ? screen->presenter->View() : nullptr;
    if (!view || view->Closed()) return;
    Brivel::Input::ChatInputField* field = view->InputField();
    Brivel::AsyncScrollListView::AsyncScrollListView* list = view->ScrollListView();
    const Engine::RectTransform* rect = view->Rect();
    harness.Answer("screen bar=" + BarState(view) + " text=" + UikitProbe::Text(field ? field->Text() : std::string()) +
                   " offsetmin=" + UikitProbe::Number(rect ? rect->offsetMin().y : 0) +
                   " frontlayer=" + Bool(screen->presenter->HasFrontLayer()) +
                   " rows=" + std::to_string(list ? list->DataCount() : 0));
    if (!list) return;
    auto cells = list->ActiveCells();
    // Sorted by row index, so the lines do not depend on the order in which the list keeps its
    // cells.
    std::sort(cells.begin(), cells.end(), [](const auto* a, const auto* b) { return a->currentIndex < b->currentIndex; });
    for (const auto* cell : cells)
        if (cell->isBound) harness.Answer(CellLine(*cell));
}

}  // namespace ChatProbe
