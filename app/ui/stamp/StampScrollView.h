#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/stamp/StampRowData.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/SafeAreaSize.h"

namespace Engine {
class Canvas;
class RectTransform;
}  // namespace Engine

namespace Brivel::AsyncScrollListView {
class AsyncListCellView;
class AsyncScrollListView;
}  // namespace Brivel::AsyncScrollListView

namespace Brivel::Input {
class NativeEditText;
}

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::StampView {

// One tab of the picker: the result rows, the past search words shown instead while the keyboard
// is up, the native search field with its clear button, and the loading and empty displays.
class StampScrollView : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView> scrollListView;
    Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView> searchHistoryView;
    Engine::ObjectRef<Engine::RectTransform> searchHistoryListRect;
    Engine::ObjectRef<Brivel::Input::NativeEditText> inputField;
    Engine::ObjectRef<ExButton> clearButton;
    Engine::ObjectRef<Engine::GameObject> loadingObject;
    Engine::ObjectRef<Engine::GameObject> noneObject;

    StampScrollView();
    ~StampScrollView() override;

    // Picked item addresses from the result rows.
    Engine::Rx::Observable<std::string> SelectObs() const { return selectSubject; }
    // Search words: the field's text at each keyboard closing, "" from the clear button, a tapped past word.
    Engine::Rx::Observable<std::string> SearchObs() const { return searchSubject; }
    // The first visible result row.
    Engine::Rx::Observable<int> DisplayIndexObs() const;
    // Whenever the displayed range changes while the last result row is in view.
    Engine::Rx::Observable<Engine::Rx::Unit> MoreLoadObs() const;
    bool IsScrollBottom() const;

    // Wiring; the insets are the screen's safe area.
    void OnOpen(float top, float bottom, float right, float left);
    void ShowSearchHistory(bool show);
    // Fits the history list between its top and the keyboard `keyboardHeight` pixels tall.
    void AdjustSearchHistoryListRect(int keyboardHeight);
    void HideNativeEditText();
    // Shows the loading display until the result is disposed.
    Engine::Disposable LoadingScope();
    void SetSearchWord(const std::string& word);
    // Binds the result rows from the top; the empty display shows when no row holds stickers or GIFs.
    void ReloadData(const Stamp::RowCollection& rows);
    void Reload();
    void ScrollTo(int index);
    void ReloadSearchHistoryData(const Stamp::RowCollection& rows);

    // What tests and the probe reach.
    Brivel::AsyncScrollListView::AsyncScrollListView* ScrollListView() const { return scrollListView.Get(); }
    Brivel::AsyncScrollListView::AsyncScrollListView* SearchHistoryView() const { return searchHistoryView.Get(); }
    Brivel::Input::NativeEditText* InputField() const { return inputField.Get(); }
    ExButton* ClearButton() const { return clearButton.Get(); }
    std::int32_t CurrentKeyboardHeight() const { return currentKeyboardHeight; }
    bool IsShowingSearchHistory() const;

protected:
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void WireLists();
    void OnResultCellCreated(Brivel::AsyncScrollListView::AsyncListCellView* cell);
    void OnHistoryCellCreated(Brivel::AsyncScrollListView::AsyncListCellView* cell);
    void OnHistoryWord(const std::string& word);
    void UpdateNoneObject();

    Engine::Rx::Subject<std::string> selectSubject;
    Engine::Rx::Subject<std::string> searchSubject;
    Engine::ObjectRef<Engine::Canvas> selfCanvas;
    Brivel::UI::SafeAreaSize safeAreaSize;
    std::int32_t currentKeyboardHeight = 0;
    bool opened = false;
    bool listsWired = false;
    Engine::CompositeDisposable openDisposables;
    Engine::CompositeDisposable listDisposables;
    Engine::SerialDisposable rowsDisposable;
    Engine::SerialDisposable rowsReplaceDisposable;
    std::optional<Stamp::RowCollection> resultRows;
    std::optional<Stamp::RowCollection> historyRows;
};

}  // namespace Tamsine::UI::StampView
