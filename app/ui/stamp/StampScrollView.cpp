/*
 * Runs a search tab by switching between a result list and a history list and merging their events
 * into two streams, picked addresses and search words. The keyboard drives the switch: opening it
 * shows the history, closing it brings the results back and emits the field's text. Cells are
 * subscribed to as the lists create them, so WireLists has to run before rows are bound. Both row
 * collections are kept here, the results to decide on the empty display and the history to be
 * bound again at each showing. Subscriptions last until OnDestroy, except those on the result
 * rows, which each ReloadData replaces.
 */
#include "app/ui/stamp/StampScrollView.h"

#include <algorithm>
#include <memory>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/stamp/GifItemGroup.h"
#include "app/ui/stamp/SearchHistoryItem.h"
#include "app/ui/stamp/StickerItemGroup.h"
#include "app/utility/graphics/RectTransformUtil.h"
#include "engine/input/Screen.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "framework/input/NativeEditText.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/LastRowShown.h"

namespace Tamsine::UI::StampView {

namespace {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncScrollListView;
using Brivel::AsyncScrollListView::ScrollPos;
using Brivel::Input::NativeEditText;

// A listener on one of the field's events, removed with the disposable while the field lives.
template <class... Args, class Handler>
Engine::Disposable ListenOfStampScrollView(NativeEditText* field, Engine::UIEvent<Args...>& (NativeEditText::*event)(),
                                           Handler handler) {
    // Without a field there is nothing to remove, so the caller gets an empty disposable to add
    // like any other.
    if (!field) return {};
    const auto id = (field->*event)().AddListener(std::move(handler));
    // Looked up again at disposal, since the field may be destroyed before this view.
    Engine::ObjectRef<NativeEditText> ref(field);
    return Engine::Disposable::Create([ref, event, id]() {
        if (NativeEditText* live = ref.Get()) (live->*event)().RemoveListener(id);
    });
}

// Labels and other helper rows do not count as content, and neither does a null row, for which
// both casts give null.
bool IsItemRowOfStampScrollView(const Stamp::RowRecord& row) {
    return std::dynamic_pointer_cast<StickerItemGroupData>(row) || std::dynamic_pointer_cast<GifItemGroupData>(row);
}

}  // namespace

StampScrollView::StampScrollView() = default;
StampScrollView::~StampScrollView() = default;

Engine::Rx::Observable<int> StampScrollView::DisplayIndexObs() const {
    AsyncScrollListView* list = scrollListView.Get();
    // Never stays silent without completing, so a subscriber does not mistake a missing list for
    // an ended one.
    if (!list) return Engine::Rx::Never<int>();
    return list->CurrentDisplayIndexRp().Select([](const AsyncScrollListView::DisplayIndex& range) { return range.first; });
}

Engine::Rx::Observable<Engine::Rx::Unit> StampScrollView::MoreLoadObs() const {
    return Brivel::AsyncScrollListView::LastRowShownObs(scrollListView.Get());
}

bool StampScrollView::IsScrollBottom() const {
    AsyncScrollListView* list = scrollListView.Get();
    if (!list) return false;
    const AsyncScrollListView::DisplayIndex range = list->CurrentDisplayIndexRp().Value();
    // With 10 rows the last index is 9, so a range ending at 9 is the bottom. The first test
    // covers an empty list, where DataCount() - 1 is -1 and a range end of -1 would otherwise
    // pass.
    return range.second >= 0 && range.second >= list->DataCount() - 1;
}

void StampScrollView::OnOpen(float top, float bottom, float right, float left) {
    // The picker opens once; a second wiring would double every event.
    if (opened) return;
    opened = true;
    selfCanvas = GetComponentInParent<Engine::Canvas>(true);
    safeAreaSize = Brivel::UI::SafeAreaSize(top, bottom, right, left);
    if (Engine::GameObject* none = noneObject.Get()) none->SetActive(false);

    NativeEditText* field = inputField.Get();
    openDisposables.Add(ListenOfStampScrollView(field, &NativeEditText::onKeyboardClosed, [this](const std::string& text) {
        // The result list is active again before subscribers receive the word and start to fill
        // it.
        ShowSearchHistory(false);
        searchSubject.OnNext(text);
    }));
    openDisposables.Add(ListenOfStampScrollView(field, &NativeEditText::onKeyboardOpen,
                                                [this](const std::string&) { ShowSearchHistory(true); }));
    openDisposables.Add(ListenOfStampScrollView(field, &NativeEditText::onKeyboardHeightChanged,
                                                [this](std::int32_t height) { AdjustSearchHistoryListRect(height); }));
    openDisposables.Add(UI::OnClickAsObservable(clearButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        // Clearing emits the empty word itself, as the search stream otherwise waits for the
        // keyboard to close.
        if (NativeEditText* input = inputField.Get()) input->SetText("");
        searchSubject.OnNext("");
    }));
    WireLists();
    ShowSearchHistory(false);
}

void StampScrollView::WireLists() {
    // Rows bound before the opening make their cells then: the lists are wired at the first of both.
    if (listsWired) return;
    listsWired = true;
    if (AsyncScrollListView* list = scrollListView.Get())
        listDisposables.Add(list->OnCreateObs().Subscribe([this](AsyncListCellView* cell) { OnResultCellCreated(cell); }));
    if (AsyncScrollListView* list = searchHistoryView.Get())
        listDisposables.Add(list->OnCreateObs().Subscribe([this](AsyncListCellView* cell) { OnHistoryCellCreated(cell); }));
}

// Runs for each new cell, not each binding: a reused cell keeps its one subscription. Cells of
// other types are left alone, as they have no address to pick.
void StampScrollView::OnResultCellCreated(AsyncListCellView* cell) {
    if (auto* stickers = dynamic_cast<StickerItemGroup*>(cell))
        listDisposables.Add(stickers->SelectObs().Subscribe([this](const std::string& url) { selectSubject.OnNext(url); }));
    else if (auto* gifs = dynamic_cast<GifItemGroup*>(cell))
        listDisposables.Add(gifs->SelectObs().Subscribe([this](const std::string& url) { selectSubject.OnNext(url); }));
}

void StampScrollView::OnHistoryCellCreated(AsyncListCellView* cell) {
    if (auto* item = dynamic_cast<SearchHistoryItem*>(cell))
        listDisposables.Add(item->SelectObs().Subscribe([this](const std::string& word) { OnHistoryWord(word); }));
}

// Acts like a typed search: the word goes into the field, focus is dropped, the word is emitted
// and the results return.
void StampScrollView::OnHistoryWord(const std::string& word) {
    if (NativeEditText* field = inputField.Get()) {
        field->SetText(word);
        field->UnFocus();
    }
    searchSubject.OnNext(word);
    ShowSearchHistory(false);
}

// Reads the list's own active flag rather than a copy of it, so there is no second state to keep
// in step. Hidden parents do not change the answer.
bool StampScrollView::IsShowingSearchHistory() const {
    AsyncScrollListView* history = searchHistoryView.Get();
    return history && history->gameObject()->activeSelf();
}

void StampScrollView::ShowSearchHistory(bool show) {
    if (AsyncScrollListView* list = scrollListView.Get()) list->gameObject()->SetActive(!show);
    AsyncScrollListView* history = searchHistoryView.Get();
    if (!history) return;
    history->gameObject()->SetActive(show);
    // Activated first, then bound again from the top, so each showing starts at the first row with
    // the rows last given. Before any were given, the list is only switched on.
    if (show && historyRows) history->ReloadAllData(*historyRows, ScrollPos::Top);
}

void StampScrollView::AdjustSearchHistoryListRect(int keyboardHeight) {
    // A repeated height costs no layout. As the stored height starts at 0, a first report of 0
    // also leaves the rectangle as it is.
    if (keyboardHeight == currentKeyboardHeight) return;
    currentKeyboardHeight = keyboardHeight;
    Engine::RectTransform* rect = searchHistoryListRect.Get();
    if (!rect) return;
    Engine::Canvas* canvas = selfCanvas.Get();
    // Screen pixels are divided by this to get canvas units; without a canvas or a positive factor
    // they count one to one.
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    const float screenHeight = static_cast<float>(Engine::Screen::height());
    const float top = RectTransformUtil::GetScreenRect(*rect).y();
    // The native side reports what it likes: a keyboard counts between none and the whole screen,
    // and a keyboard taller than the room left leaves an empty list, not a negative one.
    const float keyboard = std::clamp(static_cast<float>(keyboardHeight), 0.0f, screenHeight);
    // For a screen of 2000, a top of 300, a keyboard of 800, a scale of 2 and a bottom inset of
    // 34: (2000 - 300 - 800) / 2 - 34 = 416. With a keyboard of 1800 the result is -84, which
    // becomes 0 below.
    const float height = (screenHeight - top - keyboard) / scale - safeAreaSize.Bottom;
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, std::max(0.0f, height));
    if (AsyncScrollListView* history = searchHistoryView.Get()) {
        // The list's content is refitted and its rows reloaded only after the rectangle has its
        // new size.
        history->AdjustContentSize();
        history->Reload();
    }
}

void StampScrollView::HideNativeEditText() {
    if (NativeEditText* field = inputField.Get()) field->Hide();
}

// The disposable holds a reference to the loading object and not to this view, so it can be
// disposed after the view is gone.
Engine::Disposable StampScrollView::LoadingScope() {
    Engine::ObjectRef<Engine::GameObject> loading(loadingObject.Get());
    if (Engine::GameObject* go = loading.Get()) go->SetActive(true);
    return Engine::Disposable::Create([loading]() {
        if (Engine::GameObject* go = loading.Get()) go->SetActive(false);
    });
}

// Only fills the field; no search word is emitted here.
void StampScrollView::SetSearchWord(const std::string& word) {
    if (NativeEditText* field = inputField.Get()) field->SetText(word);
}

void StampScrollView::ReloadData(const Stamp::RowCollection& rows) {
    WireLists();
    // Stored before subscribing, because UpdateNoneObject reads resultRows and a notice sent
    // during the subscription must find the new rows. Setting the serial disposables drops the
    // subscriptions to the previous collection, whose changes no longer matter.
    resultRows = rows;
    rowsDisposable.SetDisposable(rows.ObserveCountChanged(true).Subscribe([this](int) { UpdateNoneObject(); }));
    // A label row can give way to a sticker row in place.
    rowsReplaceDisposable.SetDisposable(rows.ObserveReplace().Subscribe(
        [this](const Engine::Rx::CollectionReplaceEvent<Stamp::RowRecord>&) { UpdateNoneObject(); }));
    if (AsyncScrollListView* list = scrollListView.Get()) list->ReloadAllData(rows, ScrollPos::Top);
}

// One sticker or GIF row is enough to hide the empty display, and the loop stops there. A label
// followed by stickers hides it at the second row; labels alone, or no rows, show it. Until rows
// have been given it is left as it is.
void StampScrollView::UpdateNoneObject() {
    Engine::GameObject* none = noneObject.Get();
    if (!none || !resultRows) return;
    bool hasItems = false;
    for (int i = 0; i < resultRows->Count() && !hasItems; ++i) hasItems = IsItemRowOfStampScrollView((*resultRows)[i]);
    none->SetActive(!hasItems);
}

void StampScrollView::Reload() {
    if (AsyncScrollListView* list = scrollListView.Get()) list->Reload();
}

void StampScrollView::ScrollTo(int index) {
    if (AsyncScrollListView* list = scrollListView.Get()) list->ToIndex(index);
}

// The rows are kept as well as bound, so ShowSearchHistory can bind them again. This does not
// change which list is visible.
void StampScrollView::ReloadSearchHistoryData(const Stamp::RowCollection& rows) {
    WireLists();
    historyRows = rows;
    if (AsyncScrollListView* history = searchHistoryView.Get()) history->ReloadAllData(rows, ScrollPos::Top);
}

void StampScrollView::OnDisable() {
    // A tab that is disabled with the history up comes back showing its results. Before OnOpen the
    // lists are left untouched.
    if (opened) ShowSearchHistory(false);
}

void StampScrollView::OnApplicationFocus(bool hasFocus) {
    // Losing focus returns to the results; regaining it does nothing, and the history waits for
    // the next keyboard opening.
    if (opened && !hasFocus) ShowSearchHistory(false);
}

void StampScrollView::OnDestroy() {
    // Sources are cut off before the subjects complete, so no field, button or cell event reaches
    // a finished stream.
    rowsDisposable.Dispose();
    rowsReplaceDisposable.Dispose();
    openDisposables.Dispose();
    listDisposables.Dispose();
    selectSubject.OnCompleted();
    searchSubject.OnCompleted();
}

}  // namespace Tamsine::UI::StampView
