/*
 * Holds the RPC list as macros that take another macro, so code that needs something for each RPC
 * passes in its own row macro. RpcCatalog.cpp shows the two steps: BRIVEL_NET_RPC_SERVICES calls S
 * with a service name, and S pastes that name onto BRIVEL_NET_RPCS_ and hands its row macro to the
 * result. A name in the service list therefore needs a list macro with exactly that suffix.
 * Nothing here separates the rows, so the row macro brings its own comma or semicolon, and the
 * message types must be declared wherever a list is expanded.
 */
#pragma once

// The unary RPCs of the server, one table for the per-service clients, the method catalogue and
// the tools. Services come in the order of the client core's getters; within a service, the
// RPCs come in the order the schema declares them, named exactly as it spells them.
//
//   BRIVEL_NET_RPC_SERVICES(S)        S(Service) for each service
//   BRIVEL_NET_RPCS_<Service>(R)      R(Service, Rpc, Request, Response) for each of its RPCs
//
// Streaming RPCs (ActivityNotifyService.ConnectStream, ChatService.ChatStream,
// SandboxService.EchoStream) are not listed: they are opened through StreamMethods.h.

#define BRIVEL_NET_RPC_SERVICES(S) \
    S(AchievementService) \
    S(ActivityNotifyService) \
    S(AuthService) \
    S(AvatarService) \
    S(ChallengeService) \
    S(ChatService) \
    S(CommentService) \
    S(DevelopService) \
    S(FanclubService) \
    S(GiftBoxService) \
    S(HashTagService) \
    S(MasterService) \
    S(MeetUpService) \
    S(NewsService) \
    S(PostService) \
    S(PresentService) \
    S(ProfileService) \
    S(ReportService) \
    S(SandboxService) \
    S(ShopService) \
    S(SocialService) \
    S(SystemService) \
    S(TopService) \
    S(TradeService) \
    S(UploadService) \
    S(UserService) \
    S(UserItemService)

// In the catalogue the first row becomes the name "AchievementServiceRpcClient.GetAchievement" and
// the path "/pb.AchievementService/GetAchievement".
#define BRIVEL_NET_RPCS_AchievementService(R) \
    R(AchievementService, GetAchievement, pb::GetAchievementRequest, pb::GetAchievementResponse) \
    R(AchievementService, GetAchievementHistory, pb::GetAchievementHistoryRequest, pb::GetAchievementHistoryResponse) \
    R(AchievementService, ReceiveAchievementReward, pb::ReceiveAchievementRewardRequest, pb::ReceiveAchievementRewardResponse)

// GetNotifySummary sends no fields, so its request is protobuf's own Empty, written with its full
// namespace because it is not a pb type.
#define BRIVEL_NET_RPCS_ActivityNotifyService(R) \
    R(ActivityNotifyService, GetNotifySummary, google::protobuf::Empty, pb::GetNotifySummaryResponse) \
    R(ActivityNotifyService, GetNotifyList, pb::GetNotifyListRequest, pb::GetNotifyListResponse)

// GetLinkProviders takes an Empty and UpdateFCMToken answers with one, so a success of the latter
// tells the caller nothing beyond the fact that the call did not fail.
#define BRIVEL_NET_RPCS_AuthService(R) \
    R(AuthService, SignUp, pb::SignUpRequest, pb::SignUpResponse) \
    R(AuthService, SignIn, pb::SignInRequest, pb::SignInResponse) \
    R(AuthService, GetLinkProviders, google::protobuf::Empty, pb::GetLinkProvidersResponse) \
    R(AuthService, Link, pb::LinkRequest, pb::LinkResponse) \
    R(AuthService, Unlink, pb::UnlinkRequest, pb::UnlinkResponse) \
    R(AuthService, RefreshAccessToken, pb::RefreshAccessTokenRequest, pb::RefreshAccessTokenResponse) \
    R(AuthService, Wakeup, pb::WakeupRequest, pb::WakeupResponse) \
    R(AuthService, UpdateFCMToken, pb::UpdateFCMTokenRequest, google::protobuf::Empty)

// A row added at the end needs a backslash on the row before it; without one the macro ends there
// and the new row becomes stray code.
#define BRIVEL_NET_RPCS_AvatarService(R) \
    R(AvatarService, UpdateAvatarName, pb::UpdateAvatarNameRequest, pb::UpdateAvatarNameResponse) \
    R(AvatarService, UpdateAvatarThumb, pb::UpdateAvatarThumbRequest, pb::UpdateAvatarThumbResponse)

// Position matters: these two rows follow AvatarService's and precede ChatService's in
// UnaryRpcCatalog(), so moving a row moves its catalogue index.
#define BRIVEL_NET_RPCS_ChallengeService(R) \
    R(ChallengeService, GetChallengeData, pb::GetChallengeDataRequest, pb::GetChallengeDataResponse) \
    R(ChallengeService, ReceiveChallengeReward, pb::ReceiveChallengeRewardRequest, pb::ReceiveChallengeRewardResponse)

// GetLatestMessageList and GetPreviousMessageList share both message types, and approving and
// rejecting a permission share a response. A message type alone therefore does not identify an
// RPC; the name has to.
#define BRIVEL_NET_RPCS_ChatService(R) \
    R(ChatService, GetTalkList, pb::GetTalkListRequest, pb::GetTalkListResponse) \
    R(ChatService, JoinRoom, pb::JoinRoomRequest, pb::JoinRoomResponse) \
    R(ChatService, GetMessageRequestList, pb::GetMessageRequestListRequest, pb::GetMessageRequestListResponse) \
    R(ChatService, GetLatestMessageList, pb::GetChatMessageListRequest, pb::GetChatMessageListResponse) \
    R(ChatService, GetPreviousMessageList, pb::GetChatMessageListRequest, pb::GetChatMessageListResponse) \
    R(ChatService, ApproveMessagePermission, pb::ApproveMessagePermissionRequest, pb::UpdateMessagePermissionResponse) \
    R(ChatService, RejectMessagePermission, pb::RejectMessagePermissionRequest, pb::UpdateMessagePermissionResponse) \
    R(ChatService, WriteMessage, pb::WriteChatMessageRequest, pb::WriteChatMessageResponse)

// The capitals differ between UnlikeToComment and UnDislikeToComment and must stay so: the name
// goes into the call path as it is, and gRPC paths are case-sensitive.
#define BRIVEL_NET_RPCS_CommentService(R) \
    R(CommentService, PostComment, pb::PostCommentRequest, pb::PostCommentResponse) \
    R(CommentService, FetchPostComment, pb::FetchPostCommentRequest, pb::FetchPostCommentResponse) \
    R(CommentService, DeleteComment, pb::DeleteCommentRequest, pb::DeleteCommentResponse) \
    R(CommentService, FetchThreadComment, pb::FetchThreadCommentRequest, pb::FetchThreadCommentResponse) \
    R(CommentService, LikeToComment, pb::LikeToCommentRequest, pb::LikeToCommentResponse) \
    R(CommentService, UnlikeToComment, pb::UnlikeToCommentRequest, pb::UnlikeToCommentResponse) \
    R(CommentService, DislikeToComment, pb::DislikeToCommentRequest, pb::DislikeToCommentResponse) \
    R(CommentService, UnDislikeToComment, pb::UnDislikeToCommentRequest, pb::UnDislikeToCommentResponse) \
    R(CommentService, FetchPostCommentById, pb::FetchPostCommentByIdRequest, pb::FetchPostCommentByIdResponse)

// ChangeUserTime and GetUserTime both answer with DevelopUserTimeResponse, so one reader can
// handle either result. SendActivity and SendItem return an Empty, with no data to read.
#define BRIVEL_NET_RPCS_DevelopService(R) \
    R(DevelopService, SendActivity, pb::DevelopSendActivityRequest, google::protobuf::Empty) \
    R(DevelopService, SendItem, pb::DevelopSendItemRequest, google::protobuf::Empty) \
    R(DevelopService, ChangeUserTime, pb::DevelopChangeTimeRequest, pb::DevelopUserTimeResponse) \
    R(DevelopService, GetUserTime, google::protobuf::Empty, pb::DevelopUserTimeResponse) \
    R(DevelopService, RegisterShopModelPost, pb::RegisterShopModelPostRequest, pb::RegisterShopModelPostResponse) \
    R(DevelopService, ValidateShopModelPost, pb::ValidateShopModelPostRequest, pb::ValidateShopModelPostResponse)

// The RPC names are short while the messages carry the word Fanclub, as in Leave and
// LeaveFanclubRequest. The types cannot be derived from the RPC name, so a row has to spell out
// both.
#define BRIVEL_NET_RPCS_FanclubService(R) \
    R(FanclubService, RequestJoin, pb::RequestJoinFanclubRequest, pb::RequestJoinFanclubResponse) \
    R(FanclubService, AcceptJoin, pb::AcceptJoinFanclubRequest, pb::AcceptJoinFanclubResponse) \
    R(FanclubService, RejectJoin, pb::RejectJoinFanclubRequest, pb::RejectJoinFanclubResponse) \
    R(FanclubService, GetMyFanclubInfo, pb::GetMyFanclubInfoRequest, pb::GetMyFanclubInfoResponse) \
    R(FanclubService, GetJoinedFanclubList, pb::GetJoinedFanclubListRequest, pb::GetJoinedFanclubListResponse) \
    R(FanclubService, Leave, pb::LeaveFanclubRequest, pb::LeaveFanclubResponse) \
    R(FanclubService, Kick, pb::KickFanclubMemberRequest, pb::KickFanclubMemberResponse)

// GetGiftBoxHistoryList uses messages without "List" in their names, GetGiftBoxHistoryRequest and
// GetGiftBoxHistoryResponse, unlike GetGiftBoxList above it.
#define BRIVEL_NET_RPCS_GiftBoxService(R) \
    R(GiftBoxService, GetGiftBoxList, pb::GetGiftBoxListRequest, pb::GetGiftBoxListResponse) \
    R(GiftBoxService, GetGiftBoxHistoryList, pb::GetGiftBoxHistoryRequest, pb::GetGiftBoxHistoryResponse) \
    R(GiftBoxService, OpenGiftBox, pb::OpenGiftBoxRequest, pb::OpenGiftBoxResponse)

// GetHashTagInfo's catalogue entry holds the descriptor of Empty as its request, which
// ProtoMessage::FullTypeName reads as "Google.Protobuf.WellKnownTypes.Empty".
#define BRIVEL_NET_RPCS_HashTagService(R) \
    R(HashTagService, SearchHashTag, pb::SearchHashTagRequest, pb::SearchHashTagResponse) \
    R(HashTagService, GetHashTagInfo, google::protobuf::Empty, pb::GetHashTagInfoResponse) \
    R(HashTagService, DeleteHashTagHistory, pb::DeleteHashTagHistoryRequest, pb::DeleteHashTagHistoryResponse)

// A service with one RPC still needs its own list macro, since the expansion looks it up by the
// service's name.
#define BRIVEL_NET_RPCS_MasterService(R) \
    R(MasterService, GetMaster, pb::GetMasterRequest, pb::GetMasterResponse)

// The first RPC shares its name with the start of the service's: the path is
// "/pb.MeetUpService/MeetUp" and the RPC name "MeetUpServiceRpcClient.MeetUp".
#define BRIVEL_NET_RPCS_MeetUpService(R) \
    R(MeetUpService, MeetUp, pb::MeetUpRequest, pb::MeetUpResponse) \
    R(MeetUpService, GetTimeline, pb::GetTimelineRequest, pb::GetTimelineResponse)

// ReadSchedule takes an Empty, so its request cannot say which schedule was read, while ReadNews
// has a request message of its own.
#define BRIVEL_NET_RPCS_NewsService(R) \
    R(NewsService, GetNewsList, pb::GetNewsListRequest, pb::GetNewsListResponse) \
    R(NewsService, ReadNews, pb::ReadNewsRequest, pb::ReadNewsResponse) \
    R(NewsService, GetNewsDetail, pb::GetNewsDetailRequest, pb::GetNewsDetailResponse) \
    R(NewsService, GetSchedule, google::protobuf::Empty, pb::GetScheduleResponse) \
    R(NewsService, ReadSchedule, google::protobuf::Empty, pb::ReadScheduleResponse)

// NewPost, NewMashUpPost and NewMixPost take different requests but all answer with
// NewPostResponse, so code that handles a new post can serve the three. The request names
// NewMashUpRequest and NewMixRequest drop the "Post" of their RPCs. The opposites of the Add calls
// are spelled differently, DelPostBookmark but RemovePinPost, and each spelling ends up in a path.
#define BRIVEL_NET_RPCS_PostService(R) \
    R(PostService, NewPost, pb::NewPostRequest, pb::NewPostResponse) \
    R(PostService, NewMashUpPost, pb::NewMashUpRequest, pb::NewPostResponse) \
    R(PostService, NewMixPost, pb::NewMixRequest, pb::NewPostResponse) \
    R(PostService, LikeToPost, pb::LikeToPostRequest, pb::LikeToPostResponse) \
    R(PostService, UnlikeToPost, pb::UnlikeToPostRequest, pb::UnlikeToPostResponse) \
    R(PostService, GetLikeList, pb::GetLikeListRequest, pb::GetLikeListResponse) \
    R(PostService, SearchPost, pb::SearchPostRequest, pb::SearchPostResponse) \
    R(PostService, GetCollabList, pb::GetCollabListRequest, pb::GetCollabListResponse) \
    R(PostService, GetPost, pb::GetPostRequest, pb::GetPostResponse) \
    R(PostService, GetPostList, pb::GetPostListRequest, pb::GetPostListResponse) \
    R(PostService, GetTrendList, pb::GetTrendListRequest, pb::GetTrendListResponse) \
    R(PostService, DeletePost, pb::DeletePostRequest, pb::DeletePostResponse) \
    R(PostService, GetGiphyTrendList, pb::GetGiphyTrendListRequest, pb::GetGiphyTrendListResponse) \
    R(PostService, GetNewPostList, pb::GetNewPostListRequest, pb::GetNewPostListResponse) \
    R(PostService, GetPostImageList, pb::GetPostImageListRequest, pb::GetPostImageListResponse) \
    R(PostService, FavoritePost, pb::FavoritePostRequest, pb::FavoritePostResponse) \
    R(PostService, UnfavoritePost, pb::UnfavoritePostRequest, pb::UnfavoritePostResponse) \
    R(PostService, GetFavoritePostList, pb::GetFavoritePostListRequest, pb::GetFavoritePostListResponse) \
    R(PostService, AddPostBookmark, pb::AddPostBookmarkRequest, pb::AddPostBookmarkResponse) \
    R(PostService, DelPostBookmark, pb::DelPostBookmarkRequest, pb::DelPostBookmarkResponse) \
    R(PostService, AddPinPost, pb::AddPinPostRequest, pb::AddPinPostResponse) \
    R(PostService, RemovePinPost, pb::RemovePinPostRequest, pb::RemovePinPostResponse)

// The catalogue only turns an RPC name into text, so a misspelt name still compiles there and
// shows up as a wrong path. A misspelt message type fails to compile.
#define BRIVEL_NET_RPCS_PresentService(R) \
    R(PresentService, GetPresentInfo, pb::GetPresentInfoRequest, pb::GetPresentInfoResponse) \
    R(PresentService, GetPresentDetail, pb::GetPresentDetailRequest, pb::GetPresentDetailResponse) \
    R(PresentService, SendPresent, pb::SendPresentRequest, pb::SendPresentResponse)

// CheckPlayerName stands apart from UpdateName because the rows keep the schema's order; grouping
// them by subject would change their places in the catalogue.
#define BRIVEL_NET_RPCS_ProfileService(R) \
    R(ProfileService, GetProfile, pb::GetProfileRequest, pb::GetProfileResponse) \
    R(ProfileService, UpdateName, pb::UpdateNameRequest, pb::UpdateNameResponse) \
    R(ProfileService, CheckPlayerCode, pb::CheckPlayerCodeRequest, pb::CheckPlayerCodeResponse) \
    R(ProfileService, UpdatePlayerCode, pb::UpdatePlayerCodeRequest, pb::UpdatePlayerCodeResponse) \
    R(ProfileService, UpdateIntro, pb::UpdateIntroRequest, pb::UpdateIntroResponse) \
    R(ProfileService, UpdateLinks, pb::UpdateLinksRequest, pb::UpdateLinksResponse) \
    R(ProfileService, UpdateThumb, pb::UpdateThumbRequest, pb::UpdateThumbResponse) \
    R(ProfileService, CheckPlayerName, pb::CheckPlayerNameRequest, pb::CheckPlayerNameResponse) \
    R(ProfileService, GetLoginStatus, pb::GetLoginStatusRequest, pb::GetLoginStatusResponse)

// The lower-case name has to stay: "/pb.ReportService/Report" would name a different method on the
// wire from "/pb.ReportService/report".
#define BRIVEL_NET_RPCS_ReportService(R) \
    R(ReportService, report, pb::ReportRequest, pb::ReportResponse)

// Both calls have the same request and response types, so only the paths, ending in "/Echo" and
// "/EchoAuth", tell them apart.
#define BRIVEL_NET_RPCS_SandboxService(R) \
    R(SandboxService, Echo, pb::EchoRequest, pb::EchoResponse) \
    R(SandboxService, EchoAuth, pb::EchoRequest, pb::EchoResponse)

// Two rows have message names that differ from the RPC's: Purchase uses ShopPurchaseRequest, and
// ReceiveSpinGaugeReward uses messages with "Shop" inserted after "Receive".
#define BRIVEL_NET_RPCS_ShopService(R) \
    R(ShopService, GetShopList, pb::GetShopListRequest, pb::GetShopListResponse) \
    R(ShopService, GetClosedShopList, pb::GetClosedShopListRequest, pb::GetClosedShopListResponse) \
    R(ShopService, GetShopDetail, pb::GetShopDetailRequest, pb::GetShopDetailResponse) \
    R(ShopService, Purchase, pb::ShopPurchaseRequest, pb::ShopPurchaseResponse) \
    R(ShopService, ReceiveSpinGaugeReward, pb::ReceiveShopSpinGaugeRewardRequest, pb::ReceiveShopSpinGaugeRewardResponse)

// Follow and Unfollow share both message types, so the direction lies in the RPC name alone.
// Swapping the two names would still compile and would reverse what each call asks for.
#define BRIVEL_NET_RPCS_SocialService(R) \
    R(SocialService, Follow, pb::FollowRequest, pb::FollowResponse) \
    R(SocialService, Unfollow, pb::FollowRequest, pb::FollowResponse) \
    R(SocialService, GetFollowList, pb::GetFollowListRequest, pb::GetFollowListResponse)

// With Empty both ways, what a caller learns is whether the call succeeded, plus its header and
// trailer metadata.
#define BRIVEL_NET_RPCS_SystemService(R) \
    R(SystemService, HealthCheck, google::protobuf::Empty, google::protobuf::Empty)

// An Empty request has no fields to differ in, so two pending GetSubMenuInfo calls look equal to
// the registry's duplicate check unless the caller sets AllowDuplicate.
#define BRIVEL_NET_RPCS_TopService(R) \
    R(TopService, GetSubMenuInfo, google::protobuf::Empty, pb::GetSubMenuInfoResponse)

// GetMyTradeList takes an Empty, so nothing in the request message says whose trades are wanted,
// whereas GetTradeList and GetTradeHistoryList each have a request of their own.
#define BRIVEL_NET_RPCS_TradeService(R) \
    R(TradeService, GetTradeInfo, google::protobuf::Empty, pb::GetTradeInfoResponse) \
    R(TradeService, Listing, pb::ListingRequest, pb::ListingResponse) \
    R(TradeService, GetMyTradeList, google::protobuf::Empty, pb::GetMyTradeListResponse) \
    R(TradeService, GetTradeList, pb::GetTradeListRequest, pb::GetTradeListResponse) \
    R(TradeService, Trade, pb::TradeRequest, pb::TradeResponse) \
    R(TradeService, CancelTrade, pb::CancelTradeRequest, pb::CancelTradeResponse) \
    R(TradeService, GetTradeHistoryList, pb::GetTradeHistoryListRequest, pb::GetTradeHistoryListResponse) \
    R(TradeService, ReceiveTradeItem, pb::ReceiveTradeItemRequest, pb::ReceiveTradeItemResponse)

// The three calls have no message type in common, so a caller that moves from the single URL to a
// list call must build another request and read another response.
#define BRIVEL_NET_RPCS_UploadService(R) \
    R(UploadService, GetPresignedURL, pb::GetPresignedURLRequest, pb::GetPresignedURLResponse) \
    R(UploadService, GetPresignedURLList, pb::GetPresignedURLListRequest, pb::GetPresignedURLListResponse) \
    R(UploadService, GetMultipleUploadTypePresignedURLList, pb::GetMultipleUploadTypePresignedURLListRequest, pb::GetMultipleUploadTypePresignedURLListResponse)

// SearchUser's messages reverse the word order, UserSearchRequest and UserSearchResponse; the
// other rows here use the RPC name followed by Request or Response.
#define BRIVEL_NET_RPCS_UserService(R) \
    R(UserService, SearchUser, pb::UserSearchRequest, pb::UserSearchResponse) \
    R(UserService, GetRecommendUserList, pb::GetRecommendUserListRequest, pb::GetRecommendUserListResponse) \
    R(UserService, BlockUser, pb::BlockUserRequest, pb::BlockUserResponse) \
    R(UserService, UnblockUser, pb::UnblockUserRequest, pb::UnblockUserResponse) \
    R(UserService, GetBlockedUserList, pb::GetBlockedUserListRequest, pb::GetBlockedUserListResponse) \
    R(UserService, DeleteUser, pb::DeleteUserRequest, pb::DeleteUserResponse) \
    R(UserService, GetUserPushSetting, pb::GetUserPushSettingRequest, pb::GetUserPushSettingResponse) \
    R(UserService, UpdateUserPushSetting, pb::UpdateUserPushSettingRequest, pb::UpdateUserPushSettingResponse)

// Wish and Unwish share both message types and differ only in name, and OwnedItems answers with
// the singular OwnedItemResponse. As this service comes last in the service list, Unwish is the
// catalogue's final entry.
#define BRIVEL_NET_RPCS_UserItemService(R) \
    R(UserItemService, OwnedItems, google::protobuf::Empty, pb::OwnedItemResponse) \
    R(UserItemService, GetItemDetail, pb::GetItemDetailRequest, pb::GetItemDetailResponse) \
    R(UserItemService, GetWishList, pb::GetWishListRequest, pb::GetWishListResponse) \
    R(UserItemService, Wish, pb::WishRequest, pb::WishResponse) \
    R(UserItemService, Unwish, pb::WishRequest, pb::WishResponse)
