#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::Notification {

// The news tab's link to the operator's social-network account, opened in the browser.
class SnsListItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::string url) : AsyncListItemData(id), Url(std::move(url)) {}
        // The official account's web address.
        const std::string Url;
    };

    // Set by the template.
    Engine::ObjectRef<ExButton> openSnsButton;

    SnsListItem();
    ~SnsListItem() override;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    const std::shared_ptr<Data>& CurrentData() const { return currentData; }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Data> currentData;
    // The button's one listener, for the shown row.
    Engine::SerialDisposable listener;
};

}  // namespace Tamsine::UI::Notification
