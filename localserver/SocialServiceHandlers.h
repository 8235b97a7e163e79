#pragma once

#include <cstddef>

#include "localserver/ServiceContext.h"
#include "proto/fanclub.grpc.pb.h"
#include "proto/news.grpc.pb.h"
#include "proto/post.grpc.pb.h"
#include "proto/report.grpc.pb.h"
#include "proto/social.grpc.pb.h"

namespace LocalServer {

// pb.SocialService over the social store: Follow (NOT_FOUND for an unknown mid,
// FOLLOW_OVER_DAILY at the daily cap of the server day; the follow is the newest), Unfollow
// (NOT_ALLOW_UNFOLLOW_FANCLUB_MEMBER while joined, changing nothing) and GetFollowList: for
// BOTH_LIST the first page of each list, each with its own list_type, for FOLLOWER_LIST or
// FOLLOWING_LIST the page of that list after `offset_id` (from the start when empty; an id the
// list lacks answers an empty page); `limits.follow_page` entries a page, newest follow first
// for DESC, oldest first for ASC; `last_id` is the mid of the page's last entry; each entry as
// the caller sees that user; an unknown mid has empty lists. A list type or order the schema
// lacks, or a cursor with BOTH_LIST, is INVALID_ARGUMENT; a `search_name` is UNIMPLEMENTED; a
// mid or cursor over MaxIdBytes is RESOURCE_EXHAUSTED. Needs a valid access token.
class SocialServiceHandler final : public pb::SocialService::Service {
public:
    explicit SocialServiceHandler(ServiceContext& context) : context_(context) {}

    static constexpr std::size_t MaxIdBytes = 256;

    grpc::Status Follow(grpc::ServerContext* context, const pb::FollowRequest* request,
                        pb::FollowResponse* response) override;
    grpc::Status Unfollow(grpc::ServerContext* context, const pb::FollowRequest* request,
                          pb::FollowResponse* response) override;
    grpc::Status GetFollowList(grpc::ServerContext* context, const pb::GetFollowListRequest* request,
                               pb::GetFollowListResponse* response) override;

private:
    ServiceContext& context_;
};

// pb.FanclubService. RequestJoin records a request to the owner's club that expires 3 days
// after it is made: SUCCESS, following the owner in the same call with do_follow (FOLLOW_OVER_DAILY
// at the daily cap); NOT_FOLLOWED without it while the caller does not follow the owner; PENDING
// while one waits; ALREADY_JOINED; NOT_FOUND for an unknown owner, oneself or a block between the
// two. Leave ends a membership or withdraws a request (NOT_FOUND without either). The owner's
// calls: AcceptJoin makes the requester a member at the server's time, RejectJoin drops the
// request (both NOT_FOUND without a live request), Kick removes a member (NOT_FOUND for none).
// GetMyFanclubInfo pages the caller's club: members by join time, requests by request time, newest
// first for DESC, oldest for ASC; BOTH answers the first page of each, MEMBER or REQUEST the page
// of that list strictly after `offset_time` (0: from the start). GetJoinedFanclubList pages the
// clubs the caller joined, newest join first, strictly before `offset_join_time` (0: from the
// start). A page holds `limits.fan_page` entries and never ends inside a run of equal times, so it
// may hold more; `has_next` is true whenever the page is full, so a list may end on an empty page.
// Users blocked either way are left out. A find type or order the schema lacks, a cursor with BOTH
// or a negative cursor is INVALID_ARGUMENT; a mid over MaxIdBytes RESOURCE_EXHAUSTED. Needs a
// valid access token.
class FanclubServiceHandler final : public pb::FanclubService::Service {
public:
    explicit FanclubServiceHandler(ServiceContext& context) : context_(context) {}

    static constexpr std::size_t MaxIdBytes = 256;

    grpc::Status RequestJoin(grpc::ServerContext* context, const pb::RequestJoinFanclubRequest* request,
                             pb::RequestJoinFanclubResponse* response) override;
    grpc::Status AcceptJoin(grpc::ServerContext* context, const pb::AcceptJoinFanclubRequest* request,
                            pb::AcceptJoinFanclubResponse* response) override;
    grpc::Status RejectJoin(grpc::ServerContext* context, const pb::RejectJoinFanclubRequest* request,
                            pb::RejectJoinFanclubResponse* response) override;
    grpc::Status Kick(grpc::ServerContext* context, const pb::KickFanclubMemberRequest* request,
                      pb::KickFanclubMemberResponse* response) override;
    grpc::Status Leave(grpc::ServerContext* context, const pb::LeaveFanclubRequest* request,
                       pb::LeaveFanclubResponse* response) override;
    grpc::Status GetMyFanclubInfo(grpc::ServerContext* context, const pb::GetMyFanclubInfoRequest* request,
                                  pb::GetMyFanclubInfoResponse* response) override;
    grpc::Status GetJoinedFanclubList(grpc::ServerContext* context, const pb::GetJoinedFanclubListRequest* request,
                                      pb::GetJoinedFanclubListResponse* response) override;

private:
    ServiceContext& context_;
};

// pb.PostService: FavoritePost (CAPACITY_FULL at the cap, NOT_FOUND for an unknown post) and
// UnfavoritePost over the social store; over the post store (PostServiceHandler.cpp) LikeToPost
// and UnlikeToPost, GetLikeList (the likers in the order they liked, `limits.like_page` a page,
// each as the caller sees them; NOT_FOUND for an unknown post), GetPost (with the caller's like
// and favourite), GetPostImageList, DeletePost
// (the owner's only) and the pins; over the feed store (PostFeedHandlers.cpp) the favourites list
// (newest favourite first), SearchPost, GetCollabList, GetNewPostList, GetTrendList and GetGiphyTrendList, each paging
// by `limits.feed_page`, and GetPostList (a member's posts, newest first, by filter, or the caller's
// own bookmarked ones with the bookmark counters; NOT_FOUND for a mid no one has); AddPostBookmark and DelPostBookmark on the caller's
// own posts (PostServiceHandler.cpp, up to `limits.bookmark`); the post creation
// calls (PostCreateHandlers.cpp) NewPost, NewMixPost and NewMashUpPost, which check the caller's
// avatars, items, rentals and picture addresses, the caption and the source's permissions, and
// store the post made. Needs a valid access token; the other RPCs answer UNIMPLEMENTED.
class PostServiceHandler final : public pb::PostService::Service {
public:
    explicit PostServiceHandler(ServiceContext& context) : context_(context) {}

    static constexpr int MaxCaptionLength = 1000;  // UTF-16 units
    static constexpr int MaxCaptionTags = 20;
    static constexpr const char* NewPostMethod = "/pb.PostService/NewPost";
    static constexpr const char* NewMixPostMethod = "/pb.PostService/NewMixPost";
    static constexpr const char* NewMashUpPostMethod = "/pb.PostService/NewMashUpPost";
    // The RpcScript key of a forced result for whichever create call comes next (a key of the
    // method's own path goes first): rpcScript().ForceNextResult(AnyCreateCall, n).
    static constexpr const char* AnyCreateCall = "/pb.PostService/New*";
    // The key of a forced GetPostList reply (rpcScript().ForceNextReply): answered as it stands.
    static constexpr const char* GetPostListMethod = "/pb.PostService/GetPostList";
    // Keys of a forced bookmark result: the call answers it and leaves the bookmarks as they are.
    static constexpr const char* AddPostBookmarkMethod = "/pb.PostService/AddPostBookmark";
    static constexpr const char* DelPostBookmarkMethod = "/pb.PostService/DelPostBookmark";

    grpc::Status NewPost(grpc::ServerContext* context, const pb::NewPostRequest* request,
                         pb::NewPostResponse* response) override;
    grpc::Status NewMixPost(grpc::ServerContext* context, const pb::NewMixRequest* request,
                            pb::NewPostResponse* response) override;
    grpc::Status NewMashUpPost(grpc::ServerContext* context, const pb::NewMashUpRequest* request,
                               pb::NewPostResponse* response) override;
    grpc::Status GetPostList(grpc::ServerContext* context, const pb::GetPostListRequest* request,
                             pb::GetPostListResponse* response) override;

    grpc::Status FavoritePost(grpc::ServerContext* context, const pb::FavoritePostRequest* request,
                              pb::FavoritePostResponse* response) override;
    grpc::Status UnfavoritePost(grpc::ServerContext* context, const pb::UnfavoritePostRequest* request,
                                pb::UnfavoritePostResponse* response) override;
    grpc::Status LikeToPost(grpc::ServerContext* context, const pb::LikeToPostRequest* request,
                            pb::LikeToPostResponse* response) override;
    grpc::Status UnlikeToPost(grpc::ServerContext* context, const pb::UnlikeToPostRequest* request,
                              pb::UnlikeToPostResponse* response) override;
    grpc::Status GetLikeList(grpc::ServerContext* context, const pb::GetLikeListRequest* request,
                             pb::GetLikeListResponse* response) override;
    grpc::Status GetPost(grpc::ServerContext* context, const pb::GetPostRequest* request,
                         pb::GetPostResponse* response) override;
    grpc::Status GetPostImageList(grpc::ServerContext* context, const pb::GetPostImageListRequest* request,
                                  pb::GetPostImageListResponse* response) override;
    grpc::Status DeletePost(grpc::ServerContext* context, const pb::DeletePostRequest* request,
                            pb::DeletePostResponse* response) override;
    grpc::Status AddPinPost(grpc::ServerContext* context, const pb::AddPinPostRequest* request,
                            pb::AddPinPostResponse* response) override;
    grpc::Status RemovePinPost(grpc::ServerContext* context, const pb::RemovePinPostRequest* request,
                               pb::RemovePinPostResponse* response) override;
    grpc::Status AddPostBookmark(grpc::ServerContext* context, const pb::AddPostBookmarkRequest* request,
                                 pb::AddPostBookmarkResponse* response) override;
    grpc::Status DelPostBookmark(grpc::ServerContext* context, const pb::DelPostBookmarkRequest* request,
                                 pb::DelPostBookmarkResponse* response) override;
    grpc::Status GetFavoritePostList(grpc::ServerContext* context, const pb::GetFavoritePostListRequest* request,
                                     pb::GetFavoritePostListResponse* response) override;
    grpc::Status SearchPost(grpc::ServerContext* context, const pb::SearchPostRequest* request,
                            pb::SearchPostResponse* response) override;
    grpc::Status GetCollabList(grpc::ServerContext* context, const pb::GetCollabListRequest* request,
                               pb::GetCollabListResponse* response) override;
    grpc::Status GetNewPostList(grpc::ServerContext* context, const pb::GetNewPostListRequest* request,
                                pb::GetNewPostListResponse* response) override;
    grpc::Status GetTrendList(grpc::ServerContext* context, const pb::GetTrendListRequest* request,
                              pb::GetTrendListResponse* response) override;
    grpc::Status GetGiphyTrendList(grpc::ServerContext* context, const pb::GetGiphyTrendListRequest* request,
                                   pb::GetGiphyTrendListResponse* response) override;

private:
    ServiceContext& context_;
};

// pb.ReportService: report answers NOT_FOUND for a target user (or post) the store lacks and
// OVER_DAILY_LIMIT at the daily cap of the server day. Needs a valid access token.
class ReportServiceHandler final : public pb::ReportService::Service {
public:
    explicit ReportServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status report(grpc::ServerContext* context, const pb::ReportRequest* request,
                        pb::ReportResponse* response) override;

private:
    ServiceContext& context_;
};

// pb.NewsService: GetNewsList pages the published notices (the page after offset_id; is_read and
// unread_count for the caller); ReadNews records a published notice as read by the caller and
// answers SUCCESS, NOT_FOUND for any other id (both honour the script's forced reply and result);
// GetNewsDetail answers a notice of the news store while it is published on the server clock
// (is_read for the caller), NOT_FOUND otherwise; GetSchedule lists the schedules published now
// with is_read for the caller, and ReadSchedule records that the caller has seen them.
// Needs a valid access token; the other RPCs answer UNIMPLEMENTED.
class NewsServiceHandler final : public pb::NewsService::Service {
public:
    explicit NewsServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status GetNewsList(grpc::ServerContext* context, const pb::GetNewsListRequest* request,
                             pb::GetNewsListResponse* response) override;
    grpc::Status ReadNews(grpc::ServerContext* context, const pb::ReadNewsRequest* request,
                          pb::ReadNewsResponse* response) override;
    grpc::Status GetNewsDetail(grpc::ServerContext* context, const pb::GetNewsDetailRequest* request,
                               pb::GetNewsDetailResponse* response) override;
    grpc::Status GetSchedule(grpc::ServerContext* context, const google::protobuf::Empty* request,
                             pb::GetScheduleResponse* response) override;
    grpc::Status ReadSchedule(grpc::ServerContext* context, const google::protobuf::Empty* request,
                              pb::ReadScheduleResponse* response) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
