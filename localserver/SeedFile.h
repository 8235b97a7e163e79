#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace LocalServer {

class Server;

// Seeds a started server from a JSON object: `accounts` (each `uid`, `signin` — a
// pb.SignInResponse in protobuf's JSON form whose result, tokens and times the server sets —,
// `items` (pb.OwnedItems), `following` (mids), `fanclubs` (mid -> "JOINED": the fan clubs it joined),
// `fanclub` (its own fan club: `members`, mids that joined it in list order a millisecond apart,
// the last at the seed's start on the server clock, or {`mid`, `time`} joined then, and `requests`, {`mid`, `time`, `expire`} waiting join
// requests made at `time` and absent from `expire`, by default 3 days later; times Unix ms from
// 1, a mid named once per club), `blocked` (its blocks: entries
// `mid`, `id` — the record's name, once per account — and `time`, Unix ms from 0; applied after
// the follows, whose ties between the two they end), `favorites` (post
// ids, oldest favourite first), `news_read` (ids of `news` the account has read), and for the tag picker `tag_history` and `tag_recommend` (ids of
// `hashtags`, in order) and `tag_campaign` (one id of `hashtags`); an id no entry has is refused),
// `recommend` (the users UserService.GetRecommendUserList answers it: `indirect` and `direct`, mids
// in order; those naming no user when asked are left out then),
// `users` and `posts` (the mids and post ids that exist), `wire_posts` (whole pb.PostInfo posts
// with all their pictures; their ids exist too), the feeds over the wire posts — `meetup`
// (recommended ids, in order), `timeline` (ids), `trend` (entries `id`, `rank`), `new_posts`
// (ids), `hashtags` (entries `id` — the wire's `tag_id` —, `tag`, `count` and `posts`: ids, newest
// first), `collabs` (parent id -> `mix` and `mash_up` ids) and `client_update_required` (bool) —,
// `giphy_trend` (the stickers most used in posts: GIF ids or addresses, most used first),
// `delays` (keyword -> milliseconds of server time, from 0, that SearchHashTag answers for the
// keyword wait; "" delays GetHashTagInfo),
// `ngwords` (words no avatar name, hashtag keyword, post caption, comment nor chat text may contain,
// joined to ServerOptions::ngWords; the chat compares them ignoring letter case), `rental_shops` (entries `id`,
// `end_time` — Unix ms after which its items are no longer rented, 0 or absent for no end — and
// `items`: the ids a post may wear without owning them), `shops` (what ShopService answers:
// entries `detail` — a pb.ShopDetail in protobuf's JSON form —, `summary`, `tickets`, `draws` and
// `withdrawn` (bool, default false: a withdrawn shop answers CLOSED), read by ReadShopEntries of
// ShopFile.h; each
// shop's `rentalItemIdList` may be worn in posts until its `rentalEndTime`, which a shop without
// one or a withdrawn shop has passed; a shop id may not repeat nor be one of `rental_shops`),
// `post_rewards` (item ids every NewPost grants), `comments` (pb.Comments in protobuf's JSON form,
// each with `comment_id`, `writer_profile` (with its `mid`), `comment` or `giphy_url` (neither only
// when `deleted`), `create_time` and `like_count` (any int64); a top-level comment has a `target_id`
// — a post of `posts` or `wire_posts`, or any news or schedule id —, a reply the `target_comment_id`
// of a top-level comment listed before it and no other target; `comment_count`,
// `post_user_comment` and `my_reaction` are the server's to answer and refused here), and `limits`
// (`favorite`, `wish`, `follow_daily`, `report_daily`, `like_daily`, `image_page` (pictures a post
// is sent with, default 10), `pin` (default 3), `bookmark` (bookmarked posts per account, default
// 10), `meetup_page` and `feed_page` (posts a recommendation page and a page of the other feeds,
// default 10), `follow_page` (entries of a follow list page, from 1, default 10), `request_page`
// (rooms of a message-request page, from 1, default 10), `block` (blocks per account, default
// 100), `block_page` (entries of a blocked-user page, from 1, default 10), `fan_page` (entries of a
// fan-club list page, from 1, default 10), `comment_daily` (comments and replies an account posts a server day),
// `comment_thread_daily` (of them, replies to one top-level comment) and
// `comment_like_daily` (comment likes an account gives a server day); no cap when absent), `news`
// (pb.NewsInfo notices in protobuf's JSON form, each with a unique `id`; `isForce` ones are added
// to the sign-in answer's `force_pop_news_list` of accounts that have not read them; `isRead` is
// each caller's own and refused) and `schedule` (pb.ScheduleInfo in protobuf's JSON form, each
// with a unique `scheduleId` or none; `schedules` is the same list under its older name, one of
// the two at most; an account's `schedule_read`, bool, default false, says it has seen them), each entry with the seed's own `expire_time` — Unix ms from which
// it is no longer published, 0 or absent for no end. A wire post's `isBookmark` bookmarks it for its owner; each account's bookmarks
// are then its own.
// The chat and the follow lists: `people` (users without an account, who can be followed:
// entries `mid`, `name`, `thumb` — the thumbnail address —, `online`, a pb.LoginStatus name,
// default "OTHER", `follows` (mids), `fanclub` (`members` and `requests`, as an account's), the
// profile's `code` (the player code, no one else's), `intro`, `links` (entries `name`, `url`, kept
// as they stand) and `code_changed` (Unix ms of the last code change), and `posts` (entries `id` —
// unique over all posts —, `filter` — SOLO, MIX or MASH_UP, default SOLO —, `time` in Unix ms,
// `pinned` and `images`: picture addresses, at least one), the person's wire posts; an account's
// card wins over a person's of the same mid) and `chats` (`rooms`: entries `id`,
// `members` — two mids of accounts or people; two rooms may not share both —, `permission` (member mid -> a
// pb.ChatMessagePermissionType name other than "NONE"; default "APPROVED"), `voice` (bool, default
// false), `voice_encrypt` (the room's voice password, a secret; random when absent), `last_read`
// (member mid -> Unix ms, default 0), `unread` (member mid -> the partner's unread messages not
// listed, 0 to the int32 end, default 0) and `messages` (entries `id` — unique over all rooms —,
// `from` — a member —, `time` in Unix ms from 0, `type` — a pb.ChatMessageType name, default
// "MSG_TEXT" — and `content`, not empty)).
// `challenge` maps an account's uid to its challenges: a pb.GetChallengeDataResponse in protobuf's
// JSON form, which ChallengeService answers by tab and changes as rewards are received.
// `activity` maps an account's uid to its activity notification list: a pb.GetNotifyListResponse
// in protobuf's JSON form (`static_notify_list`, `activity_list` in file order, `fanclub_summary`;
// `has_next` is the server's to answer and refused), which GetNotifyList pages.
// Follows happened in seed order: every account's `following`, then each person's `follows`, in
// file order; the follow lists sort by it. A follow or fan club member is a mid of an account, a
// person or `users`, not the user's own, named once; another is refused.
// An account's wishes start as its answer's `wish_list`. Every member is optional; an unknown one, a wrong type or a taken uid throws std::runtime_error naming it.
// An account's `link` ("google" or "apple") asks for the account to be linked to a user of the
// identity stand-in on that provider; only the client side can make that user, so the seed hands
// the wish back in `links` (uid and provider, in file order) for the caller to link. A seed with
// a `link` is refused when the caller takes no links.
// Answers the seeded accounts' uids in file order.
struct SeedLink {
    std::string uid;
    // "google" or "apple".
    std::string provider;
};
std::vector<std::string> ApplySeedText(Server& server, std::string_view json, std::vector<SeedLink>* links = nullptr);
// The same from a file; also throws when it cannot be read.
std::vector<std::string> ApplySeedFile(Server& server, const std::filesystem::path& file,
                                       std::vector<SeedLink>* links = nullptr);

}  // namespace LocalServer
