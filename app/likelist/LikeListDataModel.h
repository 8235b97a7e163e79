#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/post.pb.h"

namespace Tamsine {
class UserFanModel;
class UserFollowModel;
namespace User {
class IReadOnlyAccount;
}
}  // namespace Tamsine

namespace Tamsine::LikeList {

using RowRecord = std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>;
// The rows of the list, in display order; the type an AsyncScrollListView binds.
using RowCollection = Engine::Rx::ReactiveCollection<RowRecord>;

// The rows of one post's likers, and the paging state of the list. Main thread.
class LikeListDataModel {
public:
    // Everything is borrowed and must outlive the data model.
    LikeListDataModel(const User::IReadOnlyAccount& account, UserFollowModel& followModel, UserFanModel& fanModel);
    ~LikeListDataModel();
    LikeListDataModel(const LikeListDataModel&) = delete;
    LikeListDataModel& operator=(const LikeListDataModel&) = delete;

    RowCollection& ListData() { return listData; }
    // The mids of tapped rows.
    Engine::Rx::Observable<std::string> ProfileObservable() const { return profileSubject; }

    // Replaces the rows with the likers of the first page; row ids start again at 1.
    void Init(const std::string& postId, const google::protobuf::RepeatedPtrField<pb::LikeInfo>& likes);
    // Appends one liker. A follow toggle that exists already keeps its state.
    void AddData(const pb::LikeInfo& likeInfo);
    void AddLoading();
    // Removes the last loading row; nothing when there is none.
    void RemoveLoading();
    // Switches the liker's following toggle, which asks the server; nothing without a toggle.
    void OnFollow(const std::string& mid);
    // Empties the rows and forgets the post; the next row has id 1 again.
    void Dispose();

    std::string PostId;
    // The server has likers after LastId.
    bool HasNext = false;
    // The tail_id of the last page.
    std::string LastId;
    // The id of the last row made.
    std::uint64_t ListIndex() const { return listIndex; }

private:
    RowCollection listData;
    Engine::Rx::Subject<std::string> profileSubject;
    const User::IReadOnlyAccount& account;
    UserFollowModel& followModel;
    UserFanModel& fanModel;
    std::uint64_t listIndex = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::LikeList
