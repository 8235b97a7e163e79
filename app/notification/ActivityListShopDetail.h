#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::Notification {

// The activity list's notice of a shop whose first draw is free; a tap opens that shop.
class ActivityListShopDetail : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        // The shop id comes first, as the server's notice names it.
        Data(std::string shopId, std::uint64_t id) : AsyncListItemData(id), shopId(std::move(shopId)) {}
        const std::string& ShopId() const { return shopId; }

    private:
        std::string shopId;
    };

    // Set by the template.
    Engine::ObjectRef<ExButton> openShopDetailButton;

    // The shown row's shop id, on a tap; nothing while the cell holds no row.
    Engine::Rx::Observable<std::string> OpenShopDetailObs() const { return openShopDetailSubject; }

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The row shown; null while none is.
    const std::shared_ptr<Data>& CurrentData() const { return currentData; }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Data> currentData;
    Engine::CompositeDisposable buttons;
    bool created = false;
    Engine::Rx::Subject<std::string> openShopDetailSubject;
};

}  // namespace Tamsine::UI::Notification
