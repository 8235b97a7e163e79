#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/utility/IToggleModel.h"
#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Engine {
class GameObject;
class Sprite;
class Texture;
}  // namespace Engine

namespace Brivel::UI {
class NativeText;
}

namespace Tamsine::UI {
class ExButton;
class ExImage;
class ExRawImage;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Notification {

// The cell of one activity row: one acting user, or the users past the first ten in one combined
// row. Its taps come out as streams; it calls no server.
class ActivityListItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    // Picks the row's kind icon and which buttons it shows.
    enum class ActivityType : std::int32_t {
        None = 0,
        Comment = 1,
        Like = 2,
        Mashup = 3,
        Mix = 4,
        FollowMany = 5,
        Follow = 6,
        Fan = 7,
        CommentLike = 8,
    };
    // Marks rows about comments on a news notice or a schedule.
    enum class RightIconType : std::int32_t {
        None = 0,
        NewsCommentReply = 1,
        NewsCommentLike = 2,
        ScheduleCommentReply = 3,
        ScheduleCommentLike = 4,
    };

    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::string activityId, bool isNew, std::string activityUserMid,
             std::vector<std::string> thumbUrls, std::string userName, bool fanOfMySelf, std::string description,
             std::int64_t timeStamp, Engine::DateTime activityTime, std::string postThumbUrl, ActivityType activityType,
             RightIconType rightIconType, std::shared_ptr<IToggleModel> followToggle)
            : AsyncListItemData(id),
              activityId(std::move(activityId)),
              isNew(isNew),
              activityUserMid(std::move(activityUserMid)),
              thumbUrls(std::move(thumbUrls)),
              userName(std::move(userName)),
              fanOfMySelf(fanOfMySelf),
              description(std::move(description)),
              timeStamp(timeStamp),
              activityTime(activityTime),
              postThumbUrl(std::move(postThumbUrl)),
              activityType(activityType),
              rightIconType(rightIconType),
              followToggle(std::move(followToggle)) {}

        const std::string activityId;
        const bool isNew;
        // Empty on a combined row.
        const std::string activityUserMid;
        // One picture per user of the row, in the users' order; an entry may be empty.
        const std::vector<std::string> thumbUrls;
        const std::string userName;
        const bool fanOfMySelf;
        const std::string description;
        // Unix ms as the server sent it.
        const std::int64_t timeStamp;
        const Engine::DateTime activityTime;
        const std::string postThumbUrl;
        const ActivityType activityType;
        const RightIconType rightIconType;
        // The user's following toggle on a follow row of one user; null otherwise.
        const std::shared_ptr<IToggleModel> followToggle;
    };

    // One sprite of the type-icon list.
    struct IconData {
        ActivityType type = ActivityType::None;
        std::shared_ptr<Engine::Sprite> sprite;
    };
    // One sprite of the right-icon list.
    struct RightIconData {
        RightIconType type = RightIconType::None;
        std::shared_ptr<Engine::Sprite> sprite;
    };

    static constexpr const char* NameSuffix = "...";

    // Set by the template.
    Engine::ObjectRef<ExButton> rootButton;
    Engine::ObjectRef<Engine::GameObject> userThumbnailRoot;
    Engine::ObjectRef<ExRawImage> thumbnail;
    Engine::ObjectRef<ExButton> userThumbnailButton;
    Engine::ObjectRef<Engine::GameObject> doubleThumbnailRoot;
    std::vector<Engine::ObjectRef<ExRawImage>> doubleThumbnails;
    std::shared_ptr<Engine::Texture> defaultThumbnail;
    Engine::ObjectRef<Engine::GameObject> fanIcon;
    Engine::ObjectRef<Brivel::UI::NativeText> userName;
    Engine::ObjectRef<Brivel::UI::NativeText> description;
    int userNameMaxWidth = 0;
    Engine::ObjectRef<ExTmpText> activityTime;
    Engine::ObjectRef<Engine::GameObject> followButtonRoot;
    Engine::ObjectRef<ExButton> followButton;
    Engine::ObjectRef<ExButton> unfollowButton;
    Engine::ObjectRef<Engine::GameObject> followerListButtonRoot;
    Engine::ObjectRef<ExButton> followerListButton;
    Engine::ObjectRef<Engine::GameObject> profileButtonRoot;
    Engine::ObjectRef<ExButton> profileButton;
    Engine::ObjectRef<Engine::GameObject> postThumbnailRoot;
    Engine::ObjectRef<ExRawImage> postThumbnail;
    std::shared_ptr<Engine::Texture> defaultPostThumbnail;
    Engine::ObjectRef<ExImage> typeIconImage;
    Engine::ObjectRef<Engine::GameObject> rightIconRoot;
    Engine::ObjectRef<ExImage> rightIcon;
    Engine::ObjectRef<ExImage> rightIconTypeImage;
    std::vector<IconData> iconDataList;
    std::vector<RightIconData> rightIconDataList;

    ActivityListItem();
    ~ActivityListItem() override;

    // The shown row's user mid, on a tap of the user picture; nothing on a row without a mid.
    Engine::Rx::Observable<std::string> UserThumbnailClickObs() const;
    // The shown row's user mid, on a tap of the profile button; nothing on a row without a mid.
    Engine::Rx::Observable<std::string> ProfileClickObs() const;
    // The shown row's activity id, on a tap of the row.
    Engine::Rx::Observable<std::string> ClickObs() const;
    // (activity id, user mid, true for the follow button and false for the unfollow button).
    Engine::Rx::Observable<std::tuple<std::string, std::string, bool>> ChangeFollowObs() const;
    // A tap of the follower-list button.
    Engine::Rx::Observable<Engine::Rx::Unit> FollowerListClickObs() const;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The row shown; null while none is.
    const std::shared_ptr<Data>& CurrentData() const { return currentData; }
    // The label for a row at the clock's now; empty when the label is hidden.
    static std::string TimeLabel(const Data& row);

protected:
    void OnDestroy() override;

private:
    void ShowThumbnails(const Data& row);
    void LoadThumbnail(ExRawImage* image, const std::string& url, const std::shared_ptr<Engine::Texture>& fallback);
    void ShowFollow(const Data& row);
    void ShowIcons(const Data& row);
    void ShowName(const Data& row);
    void ShowTime(const Data& row);
    const std::shared_ptr<Engine::Sprite>* TypeSprite(ActivityType type) const;

    std::shared_ptr<Data> currentData;
    // What the shown row subscribed: its toggle and its picture loads.
    Engine::CompositeDisposable disposable;
    // The buttons' wiring, made once.
    Engine::CompositeDisposable buttons;
    bool created = false;
    Engine::Rx::Subject<std::string> userThumbnailClickSubject;
    Engine::Rx::Subject<std::string> profileClickSubject;
    Engine::Rx::Subject<std::string> clickSubject;
    Engine::Rx::Subject<std::tuple<std::string, std::string, bool>> changeFollowSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> followerListClickSubject;
};

}  // namespace Tamsine::UI::Notification
