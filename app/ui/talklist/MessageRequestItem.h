#pragma once

#include <memory>
#include <string>

#include "app/ui/talklist/TalkListRows.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/rx/Observer.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {

class ExButton;
class ExTmpText;

// The entry at the top of the talk list that opens the message requests, with the number of
// unread requests.
class MessageRequestItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = MessageRequestItemData;

    static constexpr const char* TemplatePath = "UI/UserList/MessageRequestItem";
    static constexpr float RowHeight = 110;
    static constexpr const char* LabelText = "メッセージリクエスト";
    // The badge shows up to 99 and "99+" from 100 on.
    static constexpr int BadgeLimit = 100;
    static constexpr const char* OverLimitText = "99+";

    // Set by the template.
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<ExTmpText> label;
    // The parent of the count text.
    Engine::ObjectRef<Engine::GameObject> badge;
    Engine::ObjectRef<ExTmpText> countText;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // Each tap of the entry.
    Engine::Rx::Observable<Engine::Rx::Unit> OpenRequestObs() const { return openSubject; }
    const std::shared_ptr<Data>& CurrentItem() const { return currentItem; }

    // Empty for no badge; "99+" from 100 on.
    static std::string BadgeTextOf(int unreadRequestCount);

    // Registers the entry's template unless registered.
    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Data> currentItem;
    Engine::Rx::Subject<Engine::Rx::Unit> openSubject;
    Engine::CompositeDisposable buttons;
    bool created = false;
    bool laidOut = false;
};

}  // namespace Tamsine::UI
