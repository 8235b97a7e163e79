/*
 * Turns taps and picks into one answer for the caller, then closes the layer. OnOpen makes the
 * subscriptions; a pick from either list reaches OnPick, which emits the address on
 * selectedGifSubject and closes, or goes through the confirmation area first. The current tab is
 * held in one reactive property that the tab marks and lists follow. ClosePicker asks the layer to
 * close, IsClosing turns away later input, and OnDestroy ends the subscriptions and completes the
 * stream.
 */
#include "app/ui/stamp/StampView.h"

#include <algorithm>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/stamp/GifImage.h"
#include "app/ui/stamp/StampScrollView.h"
#include "app/ui/stamp/StampViewTab.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::StampView {

namespace {

void SetActiveOfStampView(const Engine::ObjectRef<Engine::GameObject>& ref, bool active) {
    if (Engine::GameObject* go = ref.Get()) go->SetActive(active);
}

// A reference that resolves to nothing counts as inactive.
bool IsActiveOfStampView(const Engine::ObjectRef<Engine::GameObject>& ref) {
    Engine::GameObject* go = ref.Get();
    return go && go->activeSelf();
}

}  // namespace

StampView::StampView() = default;
StampView::~StampView() = default;

Engine::Rx::Observable<bool> StampView::ClosingObservable() { return AbstractSubLayer::ClosingObservable(); }

Engine::Task<void> StampView::OnOpen() {
    SetActiveOfStampView(headerRoot, true);
    SetActiveOfStampView(normalBg, true);
    SetActiveOfStampView(shortBg, false);
    SetActiveOfStampView(confirmAreaRoot, false);

    if (StampViewTab* tab = stickerTab.Get())
        openDisposables.Add(UI::OnClickAsObservable(tab->Button()).Subscribe([this](Engine::Rx::Unit) {
            currentTabType.SetValue(TabType::Sticker);
        }));
    if (StampViewTab* tab = gifTab.Get())
        openDisposables.Add(UI::OnClickAsObservable(tab->Button()).Subscribe([this](Engine::Rx::Unit) {
            currentTabType.SetValue(TabType::Gif);
        }));
    // The tab buttons only write the property; marks and lists change here, so SetActiveTabs and
    // SetSelectTab switch the view in the same way.
    openDisposables.Add(currentTabType.Subscribe([this](TabType type) {
        if (StampViewTab* tab = stickerTab.Get()) tab->SetIsOn(type == TabType::Sticker);
        if (StampViewTab* tab = gifTab.Get()) tab->SetIsOn(type == TabType::Gif);
        if (StampScrollView* list = stickerList.Get()) list->gameObject()->SetActive(type == TabType::Sticker);
        if (StampScrollView* list = gifList.Get()) list->gameObject()->SetActive(type == TabType::Gif);
    }));

    const Brivel::UI::SafeAreaSize insets = AbstractSubLayer::SafeAreaSize();
    for (StampScrollView* list : {stickerList.Get(), gifList.Get()})
        if (list) list->OnOpen(insets.Top, insets.Bottom, insets.Right, insets.Left);

    // One button, two steps: with the confirmation area open it returns to the lists, otherwise it
    // closes the picker.
    openDisposables.Add(UI::OnClickAsObservable(layerCloseButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        if (IsActiveOfStampView(confirmAreaRoot))
            CloseConfirm();
        else
            ClosePicker();
    }));
    for (StampScrollView* list : {stickerList.Get(), gifList.Get()})
        if (list) openDisposables.Add(list->SelectObs().Subscribe([this](const std::string& url) { OnPick(url); }));
    openDisposables.Add(
        UI::OnClickAsObservable(confirmCloseButton.Get()).Subscribe([this](Engine::Rx::Unit) { CloseConfirm(); }));

    auto opening = AbstractSubLayer::OnOpen();
    co_await opening;
}

// closeRequested covers closings begun by ClosePicker; the state and Closed() also cover those
// begun elsewhere.
bool StampView::IsClosing() const { return closeRequested || State() == ViewState::Close || Closed(); }

void StampView::OnPick(const std::string& url) {
    // One pick per opening: the caller has its answer once closing starts.
    if (IsClosing()) return;
    if (IsShowConfirm) {
        OpenGifConfirm(url);
        return;
    }
    // The address goes out before the close, so subscribers have it when closing starts.
    selectedGifSubject.OnNext(url);
    ClosePicker();
}

// Nothing is emitted until the send button is tapped, so cancelling leaves subscribers without a
// value.
void StampView::OpenGifConfirm(const std::string& url) {
    SetActiveOfStampView(mainRoot, false);
    SetActiveOfStampView(confirmAreaRoot, true);
    if (GifImage* image = gifImage.Get()) {
        image->gameObject()->SetActive(true);
        // The token belongs to the view's destruction, so CloseConfirm does not cancel this load.
        image->Setup(url, false, false, true, GetCancellationTokenOnDestroy());
    }
    // One confirmation at a time: a second pick replaces the first one's button.
    confirmDisposable.SetDisposable(
        UI::OnClickAsObservable(confirmStampButton.Get()).Subscribe([this, url](Engine::Rx::Unit) {
            confirmDisposable.SetDisposable({});
            if (IsClosing()) return;
            selectedGifSubject.OnNext(url);
            ClosePicker();
        }));
}

// Detaches the send button first, so the cancelled address can no longer be sent.
void StampView::CloseConfirm() {
    confirmDisposable.SetDisposable({});
    SetActiveOfStampView(mainRoot, true);
    SetActiveOfStampView(confirmAreaRoot, false);
}

void StampView::ClosePicker() {
    if (IsClosing()) return;
    // The stack takes the request later; picks until then are already too late.
    closeRequested = true;
    Close(false);
}

Engine::Task<void> StampView::OnClose(bool force) {
    // Both lists are told, not just the current one, and before the base closing runs.
    for (StampScrollView* list : {stickerList.Get(), gifList.Get()})
        if (list) list->HideNativeEditText();
    auto closing = AbstractSubLayer::OnClose(force);
    co_await closing;
}

// {Gif} hides the sticker tab, makes Gif current and shows shortBg without the header; {Sticker,
// Gif} shows the header over normalBg. OnOpen puts the two-tab look back, so a one-tab call must
// come after it to last.
void StampView::SetActiveTabs(const std::vector<TabType>& types) {
    if (types.empty()) return;
    auto contains = [&types](TabType type) { return std::find(types.begin(), types.end(), type) != types.end(); };
    if (StampViewTab* tab = stickerTab.Get()) tab->gameObject()->SetActive(contains(TabType::Sticker));
    if (StampViewTab* tab = gifTab.Get()) tab->gameObject()->SetActive(contains(TabType::Gif));
    currentTabType.SetValue(types.front());
    SetActiveOfStampView(headerRoot, types.size() > 1);
    SetActiveOfStampView(normalBg, types.size() > 1);
    SetActiveOfStampView(shortBg, types.size() < 2);
}

void StampView::SetSelectTab(TabType type) {
    StampViewTab* tab = nullptr;
    if (type == TabType::Sticker)
        tab = stickerTab.Get();
    else if (type == TabType::Gif)
        tab = gifTab.Get();
    if (!tab || !tab->gameObject()->activeSelf()) return;
    currentTabType.SetValue(type);
}

// Subscriptions end before the subject completes, so no handler here emits after completion.
void StampView::OnDestroy() {
    confirmDisposable.Dispose();
    openDisposables.Dispose();
    selectedGifSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::StampView
