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
class ExTmpText;
class UserInfoItem;

// One blocked account: icon, name on one line cut to its width, public id and the unblock button.
// A tap elsewhere on the row does nothing.
class UserListUnblockItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    struct Data : Brivel::AsyncScrollListView::AsyncListItemData {
        Data(std::uint64_t id, std::string dataId, std::string mid, std::string thumbUrl, std::string userName,
             std::string userId)
            : AsyncListItemData(id),
              dataId(std::move(dataId)),
              mid(std::move(mid)),
              thumbUrl(std::move(thumbUrl)),
              userName(std::move(userName)),
              userId(std::move(userId)) {}
        // The block entry's id, the cursor of the next page.
        const std::string dataId;
        const std::string mid;
        const std::string thumbUrl;
        const std::string userName;
        // The user's public id (player code).
        const std::string userId;
    };

    static constexpr float RowHeight = 140;
    static constexpr float NameMaxWidth = 380;
    static constexpr const char* TemplatePath = "UI/UserList/UserListUnblockItem";
    static constexpr const char* UnblockLabel = "ブロック解除";

    // Set by the template.
    Engine::ObjectRef<UserInfoItem> userInfoItem;
    Engine::ObjectRef<ExTmpText> userIdText;
    Engine::ObjectRef<ExButton> unblockButton;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The bound record on each tap of the unblock button.
    Engine::Rx::Observable<std::shared_ptr<Data>> UnblockButtonClickObs() const { return unblockClickSubject; }
    const std::shared_ptr<Data>& Current() const { return current; }

    // Registers the template unless registered.
    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    void WireButton();

    std::shared_ptr<Data> current;
    Engine::Rx::Subject<std::shared_ptr<Data>> unblockClickSubject;
    Engine::CompositeDisposable buttons;
    bool buttonWired = false;
    bool laidOut = false;
};

}  // namespace Tamsine::UI
