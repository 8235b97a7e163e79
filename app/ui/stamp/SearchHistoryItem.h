/*
 * Declares the list cell for a past search word, which holds the bound row, the tap subject and
 * the subscription to its button. The cell is created once and bound many times, so taps always
 * refer to the latest row.
 */
#pragma once

#include <memory>
#include <string>

#include "app/stamp/StampRowData.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Brivel::UI {
class NativeText;
}

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::StampView {

// A past search word; the row grows with the word.
class SearchHistoryItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = SearchHistoryItemData;
    static constexpr const char* TemplatePath = "UI/Stamp/SearchHistoryItem";
    // The floor for short words; UpdateData exceeds it only when the text plus RowPadding is
    // taller.
    static constexpr float MinRowHeight = 80;
    // Above and below the word.
    static constexpr float RowPadding = 24;

    // Set by the template.
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<Brivel::UI::NativeText> label;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The row's word on each tap.
    Engine::Rx::Observable<std::string> SelectObs() const { return selectSubject; }
    const std::shared_ptr<Data>& CurrentData() const { return currentData; }

protected:
    void OnDestroy() override;

private:
    // Null before the first binding and after one with data of another type; a tap then emits
    // nothing.
    std::shared_ptr<Data> currentData;
    Engine::Rx::Subject<std::string> selectSubject;
    Engine::CompositeDisposable lifetime;
    // Set by the first OnCreate, so later calls do not subscribe to the button again.
    bool created = false;
};

}  // namespace Tamsine::UI::StampView
