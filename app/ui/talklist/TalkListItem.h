#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/ui/talklist/TalkListRows.h"
#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Engine {
class GameObject;
}

namespace Brivel::UI {
class NativeText;
}

namespace Tamsine::UI {

class ExButton;
class ExTmpText;
class UserInfoItem;

namespace TalkList {

// One conversation of the talk list (or one message request): the partner's card, the newest
// message cut to its box, when it came and the unread count.
class TalkListItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = TalkListItemData;

    static constexpr const char* TemplatePath = "UI/UserList/TalkListItem";
    static constexpr float RowHeight = 160;
    static constexpr const char* YesterdayText = "昨日";
    static constexpr const char* Ellipsis = "...";
    // The badge stops counting here.
    static constexpr int BadgeLimit = 99;
    static constexpr const char* OverLimitText = "99+";
    // Far more than the box's lines hold: longer messages are measured by this head first.
    static constexpr int MeasuredUnits = 1000;

    // Set by the template.
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<UserInfoItem> userInfo;
    Engine::ObjectRef<Brivel::UI::NativeText> messageText;
    // The message's box: the text is cut to this height.
    float messageMaxHeight = 0;
    float messageWidth = 0;
    Engine::ObjectRef<ExTmpText> dateText;
    Engine::ObjectRef<Engine::GameObject> badge;
    Engine::ObjectRef<ExTmpText> badgeText;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The bound row's (mid, room id) on each tap; nothing while no row is bound.
    Engine::Rx::Observable<std::pair<std::string, std::string>> OnSelectObs() const { return selectSubject; }
    const std::shared_ptr<Data>& CurrentItem() const { return currentItem; }

    // "HH:mm" for today (or a later day), "昨日" for the day before, else "yyyy/M/d", by the
    // local calendar dates of the message and of the server's now.
    static std::string DateTextOf(Engine::DateTime messageDate);
    // Empty for no badge; "99+" from 99 on.
    static std::string BadgeTextOf(int unReadCount);

    // Registers the row's template unless registered.
    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    void SetMessage(const std::string& message);
    // The message, or a head of it that already overflows the box.
    std::string MeasuredPartOf(Brivel::UI::NativeText& text, const std::string& message) const;
    void SetDate(const Data& row);
    void SetBadge(int unReadCount);

    std::shared_ptr<Data> currentItem;
    // The full text last set, before cutting.
    std::string shownMessage;
    bool hasShownMessage = false;
    Engine::Rx::Subject<std::pair<std::string, std::string>> selectSubject;
    Engine::CompositeDisposable buttons;
    bool created = false;
    bool laidOut = false;
};

}  // namespace TalkList
}  // namespace Tamsine::UI
