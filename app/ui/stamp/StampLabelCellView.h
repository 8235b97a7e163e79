#pragma once

#include <memory>

#include "app/stamp/StampRowData.h"
#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Tamsine::UI {
class ExTmpText;
}

namespace Tamsine::UI::StampView {

// A section label of a picker list ("最近", "トレンド", "検索"), highlighted when the row asks.
class StampLabelCellView : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = StampLabelCellData;
    static constexpr const char* TemplatePath = "UI/Stamp/StampLabelCellView";
    static constexpr float RowHeight = 72;

    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> bgImage;
    Engine::ObjectRef<ExTmpText> labelText;
    Engine::ObjectRef<ExTmpText> subLabelText;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    const std::shared_ptr<Data>& CurrentData() const { return currentData; }

private:
    std::shared_ptr<Data> currentData;
};

}  // namespace Tamsine::UI::StampView
