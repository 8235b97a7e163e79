#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ui/profile/ProfileRows.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Tamsine::UI::Profile {

class ProfilePostItem;

// One row of up to three post thumbnails; a tap names the post.
class ProfilePostGroupListItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = ProfilePostGroupListItemData;

    static constexpr const char* TemplatePath = "UI/Profile/ListItem/ProfilePostGroupListItem";
    // Three cells of the picture's 750 x 1084 shape and two gaps fill the row.
    static constexpr float CellWidth = 246;
    static constexpr float CellHeight = 356;
    static constexpr float Gap = 4;
    static constexpr float RowHeight = CellHeight + Gap;

    // Set by the template, in order.
    std::vector<Engine::ObjectRef<ProfilePostItem>> items;

    ProfilePostGroupListItem();
    ~ProfilePostGroupListItem() override;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The post id of a tapped thumbnail.
    Engine::Rx::Observable<std::string> OnSelectPostObs() const { return selectSubject; }
    const std::shared_ptr<Data>& CurrentData() const { return currentData; }

    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Data> currentData;
    Engine::Rx::Subject<std::string> selectSubject;
    Engine::CompositeDisposable bindDisposables;
    Engine::CompositeDisposable buttons;
    bool created = false;
    bool laidOut = false;
};

}  // namespace Tamsine::UI::Profile
