#pragma once

#include <memory>

#include "app/ui/userlist/UserListRows.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Tamsine::UI {

class ExButton;
class ExTmpText;

// The explanation under a campaign tag, with a button to the news item that tells of it when
// the row names one.
class UserListHashTagCampaignItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = UserListHashTagCampaignItemData;
    static constexpr const char* TemplatePath = "UI/UserList/UserListHashTagCampaignItem";
    static constexpr float RowHeight = 120;
    // The open-news button's label.
    static constexpr const char* OpenNewsLabel = "詳しく見る";

    // Registers the cell's template, unless registered.
    static void RegisterTemplate();

    // Set by the template.
    Engine::ObjectRef<ExTmpText> detailText;
    Engine::ObjectRef<ExButton> openNewsButton;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The news ids of the button's taps.
    Engine::Rx::Observable<std::string> OpenNewsObservable() const { return openNewsSubject; }
    const std::shared_ptr<Data>& Current() const { return current; }
    bool IsOpenNewsShown() const;
    void TapOpenNews();

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Data> current;
    Engine::Rx::Subject<std::string> openNewsSubject;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Tamsine::UI
