/*
 * Declares the list cell whose button runs an action carried by its row data. The cell keeps no
 * result of the tap; what happens next is up to the action.
 */
#pragma once

#include <memory>

#include "app/stamp/StampRowData.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::StampView {

// The button that expands a recent section; a tap hands the row its own index.
class StampMoreLoadCellView : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = StampMoreLoadCellData;
    static constexpr const char* TemplatePath = "UI/Stamp/StampMoreLoadCellView";
    static constexpr const char* MoreLoadText = "もっと見る";
    static constexpr float RowHeight = 80;

    // Set by the template.
    Engine::ObjectRef<ExButton> moreLoadButton;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    const std::shared_ptr<Data>& CurrentData() const { return currentData; }

protected:
    void OnDestroy() override;

private:
    // Reads the row and index at the tap, so the single subscription serves every later binding.
    void OnTap();

    // Shared with the list's data; null until a binding with the matching type.
    std::shared_ptr<Data> currentData;
    Engine::CompositeDisposable lifetime;
    // Guards the subscription in OnCreate: a second one would run the action twice per tap.
    bool created = false;
};

}  // namespace Tamsine::UI::StampView
