/*
 * Fills a server's stores from one JSON document. ApplySeedFile loads the text and ApplySeedText
 * walks the top-level members in a fixed order, because later sections look up what earlier ones
 * stored: posts before comments and favorites, hashtags and news before accounts, accounts and
 * people before follows, fan clubs and chat rooms. Small readers turn JSON values into typed ones,
 * and every bad value ends in FailSeed, which throws with the path of that value. Checking and
 * storing alternate section by section, so a throw leaves the sections before it applied.
 */
#include "localserver/SeedFile.h"

#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "localserver/ActivityStore.h"
#include "localserver/ChallengeStore.h"
#include "localserver/ChatStore.h"
#include "localserver/CommentStore.h"
#include "localserver/FeedStore.h"
#include "localserver/HashTagStore.h"
#include "localserver/NewsStore.h"
#include "localserver/PostStore.h"
#include "localserver/ProfileServiceHandler.h"
#include "localserver/Server.h"
#include "localserver/ShopFile.h"
#include "localserver/ShopStore.h"
#include "localserver/SocialStore.h"

namespace LocalServer {
namespace {

using Json = nlohmann::json;

// 64 shifted left by 20 bits is 67,108,864 bytes; a file of exactly that size is still read.
constexpr std::uintmax_t MaxSeedBytes = 64ull << 20;
// Written both for the clubs an account lists in `fanclubs` and for the `members` of a seeded fan
// club, so the two ways of seeding a membership give the same status.
constexpr int JoinedStatusOfSeed = 2;
constexpr int PendingStatusOfSeed = 1;

// Every refusal of the seed goes through here, so messages share one form, such as "seed:
// accounts[0].uid: is not a string". As it is [[noreturn]], a reader that returns a value may end
// with a call to it, as TagIdOfSeed does.
[[noreturn]] void FailSeed(const std::string& where, const std::string& what) {
    throw std::runtime_error("seed: " + where + ": " + what);
}

// Refuses a misspelt member instead of ignoring it. It also proves that the value is an object,
// which callers rely on when they use contains and [] afterwards. It does not ask for any member
// to be present, so callers test with contains first: [] on a const object must not be given a
// missing key.
void OnlyMembersOfSeed(const Json& object, const std::string& where, std::initializer_list<std::string_view> names) {
    if (!object.is_object()) FailSeed(where, "is not an object");
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (auto name : names) known = known || key == name;
        if (!known) FailSeed(where, "unknown member " + key);
    }
}

// An id the server keeps as a key and hands back in answers: visible ASCII, not empty.
std::string IdOfSeed(const Json& value, const std::string& where) {
    if (!value.is_string()) FailSeed(where, "is not a string");
    auto text = value.get<std::string>();
    // size counts bytes, which are characters here because the loop below lets only one-byte
    // characters through.
    if (text.empty() || text.size() > 256) FailSeed(where, "must be 1 to 256 characters");
    // Read as unsigned char so that the bytes of non-ASCII text compare as 0x80 and above. The
    // bounds leave '!' (0x21) to '~' (0x7e): space and DEL are refused along with the control
    // characters.
    for (unsigned char c : text)
        if (c <= 0x20 || c >= 0x7f) FailSeed(where, "must be visible ASCII");
    return text;
}

// A missing member gives an empty list, just as [] does, so a caller that must tell them apart has
// to test contains itself. Order and repeats are kept; DistinctIdsOfSeed is the variant that
// refuses repeats. A bad entry is reported by index, such as "accounts[0].favorites[2]".
std::vector<std::string> IdsOfSeed(const Json& object, const char* member, const std::string& where) {
    std::vector<std::string> ids;
    if (!object.contains(member)) return ids;
    const auto& list = object[member];
    const auto at = where + "." + member;
    if (!list.is_array()) FailSeed(at, "is not an array");
    for (std::size_t i = 0; i < list.size(); ++i) ids.push_back(IdOfSeed(list[i], at + "[" + std::to_string(i) + "]"));
    return ids;
}

// Turns the value back into text and lets protobuf's own JSON parser fill the message. Fields may
// therefore be named in either form that parser takes, `postId` or `post_id`, though the paths in
// later errors use the first form.
template <typename Message>
Message MessageOfSeed(const Json& value, const std::string& where) {
    if (!value.is_object()) FailSeed(where, "is not an object");
    Message message;
    google::protobuf::util::JsonParseOptions options;
    // An unknown field fails the seed, as OnlyMembersOfSeed does for the seed's own objects. This
    // is why members that are not part of the message, such as `likers` and `expire_time`, are
    // removed before the value gets here.
    options.ignore_unknown_fields = false;
    const auto status = google::protobuf::util::JsonStringToMessage(value.dump(), &message, options);
    if (!status.ok()) FailSeed(where, std::string(status.message()));
    return message;
}

// An absent limit is nullopt and stays distinct from 0, which is a limit like any other; both are
// passed on to the store as they are.
std::optional<int> LimitOfSeed(const Json& limits, const char* member) {
    if (!limits.contains(member)) return std::nullopt;
    const auto& value = limits[member];
    // The type test comes first because get throws its own exception on a string. A literal such
    // as 5.0 is a floating-point value and is refused, and a number beyond the int64 range turns
    // negative in get, so the test for values below 0 catches it.
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
        value.get<std::int64_t>() > std::numeric_limits<int>::max())
        FailSeed(std::string("limits.") + member, "must be a whole number from 0");
    return static_cast<int>(value.get<std::int64_t>());
}

// Used with signed types, std::int32_t and std::int64_t. It checks the range of the type only; a
// caller that wants no negatives tests for them itself.
template <typename Number>
Number WholeNumberOfSeed(const Json& value, const std::string& where) {
    if (!value.is_number_integer()) FailSeed(where, "is not a whole number");
    // The JSON library stores literals without a minus sign as unsigned, so those are compared as
    // unsigned: read as int64, 18446744073709551615 would become -1 and pass. For std::int32_t,
    // 2147483648 fails in this first branch, while -1 is stored as signed and takes the second,
    // which checks both ends.
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<Number>::max())
                                   : value.get<std::int64_t>() < std::numeric_limits<Number>::min() ||
                                         value.get<std::int64_t>() > std::numeric_limits<Number>::max())
        FailSeed(where, "is out of range");
    return static_cast<Number>(value.get<std::int64_t>());
}

// A post's likers in the order they liked: mids, or {"mid", "like_time"} with the time in Unix ms.
std::vector<LikeOfPost> LikersOfSeed(const Json& list, const std::string& where) {
    if (!list.is_array()) FailSeed(where, "is not an array");
    std::vector<LikeOfPost> likes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto at = where + "[" + std::to_string(i) + "]";
        const auto& entry = list[i];
        if (entry.is_string()) {
            // A bare mid gets like time 0, the same as an object without `like_time`.
            likes.push_back(LikeOfPost{IdOfSeed(entry, at), 0});
            continue;
        }
        OnlyMembersOfSeed(entry, at, {"mid", "like_time"});
        if (!entry.contains("mid")) FailSeed(at, "has no mid");
        LikeOfPost like{IdOfSeed(entry["mid"], at + ".mid"), 0};
        if (entry.contains("like_time")) {
            like.likeTimeMs = WholeNumberOfSeed<std::int64_t>(entry["like_time"], at + ".like_time");
            if (like.likeTimeMs < 0) FailSeed(at + ".like_time", "must be from 0");
        }
        likes.push_back(std::move(like));
    }
    return likes;
}

// Entries stay in file order: `rank` is stored but does not sort them here. A rank may be
// negative, as only the int32 range is checked, and the id is checked for its form, not for what
// it names.
std::vector<TrendEntry> TrendOfSeed(const Json& list) {
    if (!list.is_array()) FailSeed("trend", "is not an array");
    std::vector<TrendEntry> entries;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto at = "trend[" + std::to_string(i) + "]";
        OnlyMembersOfSeed(list[i], at, {"id", "rank"});
        if (!list[i].contains("id") || !list[i].contains("rank")) FailSeed(at, "needs id and rank");
        entries.push_back(TrendEntry{IdOfSeed(list[i]["id"], at + ".id"),
                                     WholeNumberOfSeed<std::int32_t>(list[i]["rank"], at + ".rank")});
    }
    return entries;
}

std::vector<HashTagEntry> HashTagsOfSeed(const Json& list) {
    if (!list.is_array()) FailSeed("hashtags", "is not an array");
    std::vector<HashTagEntry> entries;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto at = "hashtags[" + std::to_string(i) + "]";
        const auto& entry = list[i];
        OnlyMembersOfSeed(entry, at, {"id", "tag", "count", "posts"});
        // The tests run from left to right, so get is reached only for a string.
        if (!entry.contains("tag") || !entry["tag"].is_string() || entry["tag"].get<std::string>().empty())
            FailSeed(at + ".tag", "must be a text that is not empty");
        HashTagEntry tag;
        tag.tag = entry["tag"].get<std::string>();
        // Without an `id` or `count`, the entry keeps the value HashTagEntry starts with.
        if (entry.contains("id")) tag.id = WholeNumberOfSeed<std::int64_t>(entry["id"], at + ".id");
        if (entry.contains("count")) tag.count = WholeNumberOfSeed<std::int64_t>(entry["count"], at + ".count");
        // Only the form of these post ids is checked; they are not looked up among the seeded
        // posts.
        tag.posts = IdsOfSeed(entry, "posts", at);
        entries.push_back(std::move(tag));
    }
    return entries;
}

// Words are free text, unlike ids: spaces, non-ASCII characters and any length are accepted. Only
// an empty word is refused.
std::vector<std::string> NgWordsOfSeed(const Json& list) {
    if (!list.is_array()) FailSeed("ngwords", "is not an array");
    std::vector<std::string> words;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& word = list[i];
        if (!word.is_string() || word.get<std::string>().empty())
            FailSeed("ngwords[" + std::to_string(i) + "]", "must be a text that is not empty");
        words.push_back(word.get<std::string>());
    }
    return words;
}

// A hashtag id of the account's tag picker: one of the file's `hashtags`.
std::int64_t TagIdOfSeed(const Json& value, const std::string& where, const std::vector<HashTagEntry>& tags) {
    const auto id = WholeNumberOfSeed<std::int64_t>(value, where);
    for (const auto& tag : tags)
        if (tag.id == id) return id;
    FailSeed(where, "names no hashtag: " + std::to_string(id) + " is not an id of hashtags");
}

// Keeps the order and repeats of the list and gives an empty one when the member is absent. `tags`
// is passed in so that one copy of the hashtag list serves all the ids of an account.
std::vector<std::int64_t> TagIdsOfSeed(const Json& entry, const char* member, const std::string& where,
                                       const std::vector<HashTagEntry>& tags) {
    std::vector<std::int64_t> ids;
    if (!entry.contains(member)) return ids;
    const auto& list = entry[member];
    const auto at = where + "." + member;
    if (!list.is_array()) FailSeed(at, "is not an array");
    for (std::size_t i = 0; i < list.size(); ++i) ids.push_back(TagIdOfSeed(list[i], at + "[" + std::to_string(i) + "]", tags));
    return ids;
}

// Returns nullopt when none of the three members is present, and SeedOneAccount then does not call
// SetPicker. One member is enough to make a picker, even an empty list: "tag_history": [] sets a
// picker with nothing in it.
std::optional<TagPickerEntry> TagPickerOfSeed(Server& server, const Json& entry, const std::string& where) {
    if (!entry.contains("tag_history") && !entry.contains("tag_recommend") && !entry.contains("tag_campaign"))
        return std::nullopt;
    // Read back from the feed store, not from the document, so SeedFeeds must have run before the
    // first account is seeded.
    const auto tags = server.feeds().HashTags();
    TagPickerEntry picker;
    picker.history = TagIdsOfSeed(entry, "tag_history", where, tags);
    picker.recommend = TagIdsOfSeed(entry, "tag_recommend", where, tags);
    if (entry.contains("tag_campaign")) picker.campaign = TagIdOfSeed(entry["tag_campaign"], where + ".tag_campaign", tags);
    return picker;
}

// Keyword -> milliseconds of server time its hashtag answers wait.
std::map<std::string, std::int64_t> DelaysOfSeed(const Json& delays) {
    if (!delays.is_object()) FailSeed("delays", "is not an object");
    std::map<std::string, std::int64_t> result;
    for (const auto& [keyword, value] : delays.items()) {
        const auto at = "delays." + keyword;
        const auto ms = WholeNumberOfSeed<std::int64_t>(value, at);
        if (ms < 0) FailSeed(at, "must be a whole number from 0");
        // The keyword is stored as written and does not pass IdOfSeed, so it may hold spaces or
        // non-ASCII text. A wait of 0 is accepted.
        result[keyword] = ms;
    }
    return result;
}

// The account's recommended users: `indirect` and `direct` mids, kept as listed; the answer leaves
// out those that name no user or are blocked when asked.
RecommendedUsers RecommendedUsersOfSeed(const Json& entry, const std::string& where) {
    OnlyMembersOfSeed(entry, where, {"indirect", "direct"});
    return RecommendedUsers{IdsOfSeed(entry, "indirect", where), IdsOfSeed(entry, "direct", where)};
}

// The keys are parent ids, each with its `mix` and `mash_up` lists. Every entry is stored as soon
// as it is read, so the entries before a bad one stay set. None of the ids is looked up.
void SeedCollabs(FeedStore& feeds, const Json& collabs) {
    if (!collabs.is_object()) FailSeed("collabs", "is not an object");
    for (const auto& [parent, entry] : collabs.items()) {
        const auto at = "collabs." + parent;
        // The key is wrapped in a Json value so that the check for ids applies to member names
        // too; the returned copy is not needed.
        IdOfSeed(Json(parent), at);
        OnlyMembersOfSeed(entry, at, {"mix", "mash_up"});
        feeds.SetCollab(parent, CollabEntry{IdsOfSeed(entry, "mix", at), IdsOfSeed(entry, "mash_up", at)});
    }
}

// Stores each shop as soon as it is read. ApplySeedText calls this before SeedShops, so the
// look-up in server.shops() sees the shops the server already held, while those of the same
// document are installed afterwards.
void SeedRentalShops(Server& server, const Json& list) {
    if (!list.is_array()) FailSeed("rental_shops", "is not an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto at = "rental_shops[" + std::to_string(i) + "]";
        OnlyMembersOfSeed(list[i], at, {"id", "end_time", "items"});
        if (!list[i].contains("id")) FailSeed(at, "has no id");
        RentalShop shop;
        shop.id = IdOfSeed(list[i]["id"], at + ".id");
        // A shop's own rental term comes from its detail; a second one would hide it.
        if (server.shops().Has(shop.id)) FailSeed(at + ".id", "the shop id " + shop.id + " is taken by a shop");
        // Optional: without it the shop keeps the end time RentalShop starts with.
        if (list[i].contains("end_time")) shop.endTimeMs = WholeNumberOfSeed<std::int64_t>(list[i]["end_time"], at + ".end_time");
        shop.itemIds = IdsOfSeed(list[i], "items", at);
        server.posts().SetRentalShop(std::move(shop));
    }
}

// Read whole before any is added, so a bad entry adds none of them.
void SeedShops(Server& server, const Json& list) {
    try {
        ShopStore::Install(server.shops(), server.posts(), ReadShopEntries(list, "shops"), "shops");
    } catch (const std::runtime_error& error) {
        // The shop readers throw messages of their own, so the prefix that FailSeed would give is
        // added here. Exceptions of types not derived from std::runtime_error pass through
        // unchanged.
        throw std::runtime_error(std::string("seed: ") + error.what());
    }
}

void SeedFeeds(Server& server, const Json& document) {
    auto& feeds = server.feeds();
    // These four lists are set whether or not the document names them, so a seed without `meetup`
    // sets an empty one. The members below are set only when present and otherwise leave the
    // server as it was.
    feeds.SetMeetUp(IdsOfSeed(document, "meetup", "file"));
    feeds.SetTimeline(IdsOfSeed(document, "timeline", "file"));
    feeds.SetNewPosts(IdsOfSeed(document, "new_posts", "file"));
    feeds.SetGiphyTrend(IdsOfSeed(document, "giphy_trend", "file"));
    if (document.contains("trend")) feeds.SetTrend(TrendOfSeed(document["trend"]));
    // Must come before the accounts, whose tag pickers are checked against this list.
    if (document.contains("hashtags")) feeds.SetHashTags(HashTagsOfSeed(document["hashtags"]));
    if (document.contains("ngwords")) server.AddNgWords(NgWordsOfSeed(document["ngwords"]));
    if (document.contains("delays")) server.hashTags().SetDelays(DelaysOfSeed(document["delays"]));
    if (document.contains("collabs")) SeedCollabs(feeds, document["collabs"]);
    if (document.contains("client_update_required")) {
        if (!document["client_update_required"].is_boolean()) FailSeed("client_update_required", "is not true or false");
        feeds.SetClientUpdateRequired(document["client_update_required"].get<bool>());
    }
}

// One member or request of a seeded fan club: whose, and its times in Unix ms.
struct FanTieOfSeed {
    std::string mid;
    FanclubTie tie;
};

// Whom one user follows and who joined or asked to join its fan club, as the seed names them.
// Applied once every account and person exists, the accounts' first, so follows happen in file order.
struct TiesOfSeed {
    std::string where;  // "accounts[0]" or "people[3]"
    std::string key;    // the social store's: the account's uid, or the person's mid
    // Errors compare names with this mid, and the user's fan club is stored under it; follows and
    // blocks are stored under `key`.
    std::string mid;
    // Only serves the error path: accounts write `following`, people write `follows`.
    const char* followsMember = "follows";
    std::vector<std::string> follows;
    std::vector<FanTieOfSeed> members;
    std::vector<FanTieOfSeed> requests;
    std::vector<BlockRecord> blocked;  // an account's only
};

// An account's `blocked`: entries `mid`, `id` (the record's name) and `time` (Unix ms from 0).
std::vector<BlockRecord> BlocksOfSeed(const Json& entry, const std::string& where) {
    // Checks the form of each entry only. Whether the blocked user exists, and whether a mid or
    // record id comes twice, is settled in ApplyTiesOfSeed, once all users are known.
    std::vector<BlockRecord> blocks;
    if (!entry.contains("blocked")) return blocks;
    const auto& list = entry["blocked"];
    if (!list.is_array()) FailSeed(where + ".blocked", "is not an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto at = where + ".blocked[" + std::to_string(i) + "]";
        OnlyMembersOfSeed(list[i], at, {"mid", "id", "time"});
        for (const char* member : {"mid", "id", "time"})
            if (!list[i].contains(member)) FailSeed(at, std::string("has no ") + member);
        // The record takes the id first and the mid second, the other way round than the seed's
        // entry is described. Both are strings, so swapping them would still compile.
        BlockRecord record{IdOfSeed(list[i]["id"], at + ".id"), IdOfSeed(list[i]["mid"], at + ".mid"),
                           WholeNumberOfSeed<std::int64_t>(list[i]["time"], at + ".time")};
        if (record.time < 0) FailSeed(at + ".time", "must be a whole number from 0");
        blocks.push_back(std::move(record));
    }
    return blocks;
}

// Looks for each id among those before it. For ["a", "b", "a"], index 2 searches the first two
// entries, finds "a" and reports [2] as the repeat. At index 0 the searched range is empty, so the
// first id passes. The cost grows with the square of the list's length.
std::vector<std::string> DistinctIdsOfSeed(const Json& object, const char* member, const std::string& where) {
    auto ids = IdsOfSeed(object, member, where);
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(i), ids[i]) != ids.begin() + static_cast<std::ptrdiff_t>(i))
            FailSeed(where + "." + member + "[" + std::to_string(i) + "]", "names " + ids[i] + " twice");
    return ids;
}

// A fan-club time of the seed: Unix ms from 1, as 0 stands for the start of a list.
std::int64_t FanTimeOfSeed(const Json& value, const std::string& where) {
    const auto time = WholeNumberOfSeed<std::int64_t>(value, where);
    if (time < 1) FailSeed(where, "must be a whole number from 1");
    return time;
}

// `fanclub`: `members` (mids, joined by `seedStart`, or {mid, time}) and `requests` ({mid, time,
// expire}: made at `time`, counted as absent from `expire`, by default 3 days later).
void FanclubOfSeed(const Json& club, const std::string& at, std::int64_t seedStart, TiesOfSeed& ties) {
    OnlyMembersOfSeed(club, at, {"members", "requests"});
    // Shared by both lists below, so one mid cannot be a member and have a request pending in the
    // same club.
    std::set<std::string> named;
    const auto add = [&](const std::string& mid, const std::string& where) {
        if (!named.insert(mid).second) FailSeed(where, "names " + mid + " twice");
    };
    if (club.contains("members")) {
        const auto& list = club["members"];
        if (!list.is_array()) FailSeed(at + ".members", "is not an array");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto where = at + ".members[" + std::to_string(i) + "]";
            // Bare mids joined in file order a millisecond apart, the last at the seed's start, so
            // that a list of them pages by time like one of real joins.
            const auto later = static_cast<std::int64_t>(list.size() - 1 - i);
            // With three members and a seed start of 1000, `later` is 2, 1 and 0, and the times
            // are 998, 999 and 1000. The lower bound of 1 holds when the clock reads less than the
            // list is long, since 0 is not a valid join time. An object without `time` keeps this
            // time too. Members have expire 0.
            FanTieOfSeed member{{}, FanclubTie{JoinedStatusOfSeed, seedStart > later ? seedStart - later : 1, 0}};
            if (list[i].is_object()) {
                OnlyMembersOfSeed(list[i], where, {"mid", "time"});
                if (!list[i].contains("mid")) FailSeed(where, "has no mid");
                member.mid = IdOfSeed(list[i]["mid"], where + ".mid");
                if (list[i].contains("time")) member.tie.time = FanTimeOfSeed(list[i]["time"], where + ".time");
            } else {
                member.mid = IdOfSeed(list[i], where);
            }
            add(member.mid, where);
            ties.members.push_back(std::move(member));
        }
    }
    if (club.contains("requests")) {
        const auto& list = club["requests"];
        if (!list.is_array()) FailSeed(at + ".requests", "is not an array");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto where = at + ".requests[" + std::to_string(i) + "]";
            OnlyMembersOfSeed(list[i], where, {"mid", "time", "expire"});
            // Unlike a member, a request has no default time, since its expiry is counted from it.
            for (const char* member : {"mid", "time"})
                if (!list[i].contains(member)) FailSeed(where, std::string("has no ") + member);
            FanTieOfSeed request{IdOfSeed(list[i]["mid"], where + ".mid"),
                                 FanclubTie{PendingStatusOfSeed, FanTimeOfSeed(list[i]["time"], where + ".time"), 0}};
            const auto lifetime = SocialStore::JoinRequestLifetimeMs;
            // Compares with the maximum minus the lifetime, because adding first could overflow a
            // signed number. A request made too close to the end of the range gets the largest
            // time as its expiry.
            request.tie.expire = request.tie.time > std::numeric_limits<std::int64_t>::max() - lifetime
                                     ? std::numeric_limits<std::int64_t>::max()
                                     : request.tie.time + lifetime;
            if (list[i].contains("expire")) {
                request.tie.expire = WholeNumberOfSeed<std::int64_t>(list[i]["expire"], where + ".expire");
                // Equal times are refused too: such a request would count as absent from the
                // moment it was made.
                if (request.tie.expire <= request.tie.time) FailSeed(where + ".expire", "must be after its time");
            }
            add(request.mid, where);
            ties.requests.push_back(std::move(request));
        }
    }
}

// `follows` (or an account's `following`) and `fanclub` of one entry.
TiesOfSeed TiesOfEntry(const Json& entry, const std::string& where, const char* followsMember, std::int64_t seedStart) {
    TiesOfSeed ties;
    ties.where = where;
    // Keeps the pointer, not a copy, so the name must outlive the ties; both callers pass string
    // literals.
    ties.followsMember = followsMember;
    ties.follows = DistinctIdsOfSeed(entry, followsMember, where);
    if (entry.contains("fanclub")) FanclubOfSeed(entry["fanclub"], where + ".fanclub", seedStart, ties);
    return ties;
}

// Makes three passes over all users: follows, then fan clubs, then blocks. Each name is checked
// right before it is applied, so an error leaves the ties before it in place.
void ApplyTiesOfSeed(Server& server, const std::vector<TiesOfSeed>& ties) {
    auto& social = server.social();
    // An account is found by its mid, whoever else through the social store, which holds the
    // `users` list and the people, as SeedPeople adds them there.
    const auto known = [&](const std::string& mid) { return server.accounts().UidOfMid(mid) || social.UserExists(mid); };
    const auto check = [&](const std::string& mid, const TiesOfSeed& tie, const std::string& at) {
        // Tested before the look-up, so that following, joining or blocking oneself gets a message
        // of its own.
        if (mid == tie.mid) FailSeed(at, "names its own mid " + mid);
        if (!known(mid)) FailSeed(at, "names no user: " + mid + " is no account, person nor one of users");
    };
    for (const auto& tie : ties)
        for (std::size_t i = 0; i < tie.follows.size(); ++i) {
            check(tie.follows[i], tie, tie.where + "." + tie.followsMember + "[" + std::to_string(i) + "]");
            social.SetFollowing(tie.key, tie.follows[i]);
        }
    for (const auto& tie : ties)
        for (const auto* list : {&tie.members, &tie.requests})
            for (std::size_t i = 0; i < list->size(); ++i) {
                const auto& [mid, fanTie] = (*list)[i];
                check(mid, tie, tie.where + ".fanclub." + (list == &tie.members ? "members[" : "requests[") +
                                    std::to_string(i) + "]");
                // The fan is stored under its social key, which is the uid for an account and the
                // mid for anyone else; the club is named by its owner's mid. Passing an account's
                // mid as the first argument would file the tie under a key that account does not
                // use.
                social.SetFanclubTie(server.accounts().UidOfMid(mid).value_or(mid), tie.mid, fanTie);
            }
    // Last, as a block ends the follows and fan-club ties between the two.
    for (const auto& tie : ties)
        for (std::size_t i = 0; i < tie.blocked.size(); ++i) {
            const auto& record = tie.blocked[i];
            const auto at = tie.where + ".blocked[" + std::to_string(i) + "]";
            check(record.mid, tie, at + ".mid");
            // The last argument is the blocked user's social key, found the same way as a fan's
            // above. A false result covers both a repeated user and a repeated record id.
            if (!social.SeedBlock(tie.key, tie.mid, record, server.accounts().UidOfMid(record.mid).value_or(record.mid)))
                FailSeed(at, "blocks " + record.mid + " twice or repeats the id " + record.id);
            // Takes mids on both sides, not social keys. SeedChats runs later, so the rooms of the
            // seed are not added yet at this point.
            server.chats().Withhold(tie.mid, record.mid, true);
        }
}

// Reads most of the entry before it creates the account, then fills the other stores under its
// uid. `favorites` and `schedule_read` are still checked after that, so an error there leaves the
// account in place. Follows, fan club and blocks are only returned, for ApplyTiesOfSeed to apply
// once everyone exists.
TiesOfSeed SeedOneAccount(Server& server, const Json& entry, const std::string& where, std::vector<SeedLink>* links) {
    OnlyMembersOfSeed(entry, where,
                      {"uid", "signin", "items", "following", "fanclubs", "fanclub", "favorites", "tag_history",
                       "tag_recommend", "tag_campaign", "blocked", "recommend", "link", "news_read",
                       "schedule_read"});
    if (!entry.contains("uid")) FailSeed(where, "has no uid");
    const auto uid = IdOfSeed(entry["uid"], where + ".uid");
    if (entry.contains("link")) {
        const auto& link = entry["link"];
        // A value that is not a string differs from both names and fails here too, so the get
        // below always reads a string.
        if (link != "google" && link != "apple") FailSeed(where + ".link", "must be \"google\" or \"apple\"");
        // A null `links` means that the caller cannot carry out links; the seed is then refused
        // instead of losing the link unnoticed.
        if (!links) FailSeed(where + ".link", "needs a tool that links the identity stand-in's user (engageprobe)");
        links->push_back(SeedLink{uid, link.get<std::string>()});
    }
    // Read before the account is created, so an unknown hashtag id stops the entry before anything
    // is stored for this uid.
    const auto picker = TagPickerOfSeed(server, entry, where);
    std::optional<RecommendedUsers> recommended;
    if (entry.contains("recommend")) recommended = RecommendedUsersOfSeed(entry["recommend"], where + ".recommend");
    // Stays an empty message when the entry has no `signin`; the account is created all the same.
    pb::SignInResponse signIn;
    if (entry.contains("signin")) signIn = MessageOfSeed<pb::SignInResponse>(entry["signin"], where + ".signin");
    std::vector<pb::OwnedItem> items;
    if (entry.contains("items")) {
        const auto& list = entry["items"];
        if (!list.is_array()) FailSeed(where + ".items", "is not an array");
        for (std::size_t i = 0; i < list.size(); ++i)
            items.push_back(MessageOfSeed<pb::OwnedItem>(list[i], where + ".items[" + std::to_string(i) + "]"));
    }
    // The clock's present time becomes the join time of the last bare mid in the account's fan
    // club.
    auto ties = TiesOfEntry(entry, where, "following", server.clock().NowUnixMilliseconds());
    ties.blocked = BlocksOfSeed(entry, where);
    const auto favorites = IdsOfSeed(entry, "favorites", where);
    // The news is seeded before the accounts.
    const auto newsRead = IdsOfSeed(entry, "news_read", where);
    // Needs the news store to be filled already. An id that only fits the form is not enough here.
    for (std::size_t i = 0; i < newsRead.size(); ++i)
        if (!server.news().HasNews(newsRead[i]))
            FailSeed(where + ".news_read[" + std::to_string(i) + "]", "is no notice of the seed's news");
    std::vector<std::string> joined;
    if (entry.contains("fanclubs")) {
        const auto& fanclubs = entry["fanclubs"];
        if (!fanclubs.is_object()) FailSeed(where + ".fanclubs", "is not an object");
        for (const auto& [mid, status] : fanclubs.items()) {
            const auto at = where + ".fanclubs." + mid;
            IdOfSeed(Json(mid), at);
            // Only joined clubs can be written from the fan's side; a pending request belongs in
            // the `fanclub.requests` of the club's owner. The mid itself is checked for its form,
            // not looked up.
            if (status != "JOINED") FailSeed(at, "must be \"JOINED\"");
            joined.push_back(mid);
        }
    }
    // Copied out first, because signIn is moved into the account on the next line and must not be
    // read afterwards.
    std::vector<std::string> wishes(signIn.wish_list().begin(), signIn.wish_list().end());
    if (!server.accounts().SeedAccount(uid, std::move(signIn), std::move(items)))
        FailSeed(where + ".uid", "the uid " + uid + " is taken");
    auto& social = server.social();
    // From here on the uid is known to be new, so the stores below get entries of this account
    // only once per seed.
    for (const auto& mid : joined) social.SetFanclubStatus(uid, mid, JoinedStatusOfSeed);
    social.SetWishes(uid, std::move(wishes));
    for (const auto& newsId : newsRead) social.RecordReadNews(uid, newsId);
    // The one result of Favorite that counts as stored; any other fails the seed. The document's
    // limits are already in force here, so a list longer than limits.favorite is refused at the
    // first entry beyond it.
    constexpr int favoriteTaken = 1;
    for (std::size_t i = 0; i < favorites.size(); ++i)
        if (social.Favorite(uid, favorites[i]) != favoriteTaken)
            FailSeed(where + ".favorites[" + std::to_string(i) + "]", "is no post or passes limits.favorite");
    if (picker) server.hashTags().SetPicker(uid, *picker);
    if (entry.contains("schedule_read")) {
        if (!entry["schedule_read"].is_boolean()) FailSeed(where + ".schedule_read", "is not a bool");
        social.SetScheduleRead(uid, entry["schedule_read"].get<bool>());
    }
    if (recommended) social.SetRecommendedUsers(uid, std::move(*recommended));
    // Read back from the account store, since signIn has been moved away.
    const auto profile = server.accounts().Profile(uid);
    ties.key = uid;
    // An account whose profile has no mid goes by its uid. The ties need a mid that is never
    // empty, as the fan club is stored under it and names are compared with it.
    ties.mid = profile && !profile->mid().empty() ? profile->mid() : uid;
    return ties;
}

// A comment target the seed names: a post of the seed, or a news or schedule notice by its id.
void TargetOfSeedComment(Server& server, const pb::CommentTargetId& target, const std::string& where) {
    // Only a post is looked up. News and schedules are seeded after the comments, so for them just
    // the form of the id can be checked. The default case also catches a target that was never
    // set.
    switch (target.target_case()) {
        case pb::CommentTargetId::kPostId:
            IdOfSeed(Json(target.post_id()), where + ".postId");
            if (!server.social().PostExists(target.post_id()))
                FailSeed(where + ".postId", "names no post: " + target.post_id() + " is not one of posts or wire_posts");
            return;
        case pb::CommentTargetId::kNewsId: IdOfSeed(Json(target.news_id()), where + ".newsId"); return;
        case pb::CommentTargetId::kScheduleId: IdOfSeed(Json(target.schedule_id()), where + ".scheduleId"); return;
        default: FailSeed(where, "has no post_id, news_id or schedule_id");
    }
}

// pb.Comments in protobuf's JSON form, replies after the comment they answer. The reply count, the
// post owner's reply and the caller's vote are the server's to answer, not the seed's.
void SeedComments(Server& server, const Json& list) {
    // Each comment is stored before the next one is read, so the comments before a bad one stay.
    // It also means a reply can only rely on comments above it in the list.
    if (!list.is_array()) FailSeed("comments", "is not an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto at = "comments[" + std::to_string(i) + "]";
        auto comment = MessageOfSeed<pb::Comment>(list[i], at);
        IdOfSeed(Json(comment.comment_id()), at + ".commentId");
        // Empty means a comment on the target itself; anything else names the comment it answers
        // and has to be a valid id.
        if (!comment.target_comment_id().empty()) IdOfSeed(Json(comment.target_comment_id()), at + ".targetCommentId");
        // A reply may leave its target out, but one that gives a target has it checked like any
        // other. A comment that is no reply always gets here, and without a target it fails in the
        // default case of TargetOfSeedComment.
        if (comment.has_target_id() || comment.target_comment_id().empty())
            TargetOfSeedComment(server, comment.target_id(), at + ".targetId");
        if (!comment.has_writer_profile()) FailSeed(at, "has no writer_profile");
        IdOfSeed(Json(comment.writer_profile().mid()), at + ".writerProfile.mid");
        if (!comment.comment().empty() && !comment.giphy_url().empty()) FailSeed(at, "has both comment and giphy_url");
        // Exactly one of text and picture is needed, except that a deleted comment may have
        // neither. Having both is refused even then, by the test above.
        if (comment.comment().empty() && comment.giphy_url().empty() && !comment.deleted())
            FailSeed(at, "has neither comment nor giphy_url");
        if (comment.comment_count() != 0) FailSeed(at + ".commentCount", "is counted by the server");
        if (comment.has_post_user_comment()) FailSeed(at + ".postUserComment", "is the server's to answer");
        if (comment.my_reaction() != pb::Comment::NONE) FailSeed(at + ".myReaction", "is each caller's own");
        // Seed answers with the reason when it refuses a comment and with nothing when it took it.
        // The comment has been moved away, so the error uses only the path.
        if (auto refused = server.comments().Seed(std::move(comment))) FailSeed(at, *refused);
    }
}

// The seed's own `expire_time` beside a wire message's fields, taken out of the entry.
std::int64_t ExpireTimeOfSeed(Json& entry, const std::string& where) {
    // A value that is no object is left for MessageOfSeed, which reports it with the same path. 0
    // stands for no expiry given.
    if (!entry.is_object() || !entry.contains("expire_time")) return 0;
    const auto expire = WholeNumberOfSeed<std::int64_t>(entry["expire_time"], where + ".expire_time");
    if (expire < 0) FailSeed(where + ".expire_time", "must be from 0");
    // Removed because the message parser refuses fields it does not know.
    entry.erase("expire_time");
    return expire;
}

// Read whole before any is added, so a bad entry adds none of them.
void SeedNews(Server& server, const Json& list) {
    if (!list.is_array()) FailSeed("news", "is not an array");
    std::vector<NewsEntry> entries;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto at = "news[" + std::to_string(i) + "]";
        // Copied because ExpireTimeOfSeed removes a member, while the document itself is const.
        Json wire = list[i];
        NewsEntry entry;
        entry.expireTimeMs = ExpireTimeOfSeed(wire, at);
        entry.info = MessageOfSeed<pb::NewsInfo>(wire, at);
        IdOfSeed(Json(entry.info.id()), at + ".id");
        if (entry.info.is_read()) FailSeed(at + ".isRead", "is each caller's own");
        // Compares with the entries read so far, so a repeat is reported at the later of the two,
        // before the store is touched.
        for (const auto& known : entries)
            if (known.info.id() == entry.info.id()) FailSeed(at + ".id", "the news id " + entry.info.id() + " is taken");
        entries.push_back(std::move(entry));
    }
    // The store may still refuse an entry, for its own reasons; those added before it then remain.
    // The path is built from the index because the entry has been moved from.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (auto refused = server.news().AddNews(std::move(entries[i]))) FailSeed("news[" + std::to_string(i) + "]", *refused);
}

// `member` is the name the seed used: "schedule" and "schedules" are one list.
void SeedSchedules(Server& server, const Json& list, const std::string& member) {
    if (!list.is_array()) FailSeed(member, "is not an array");
    std::vector<ScheduleEntry> entries;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto at = member + "[" + std::to_string(i) + "]";
        Json wire = list[i];
        ScheduleEntry entry;
        entry.expireTimeMs = ExpireTimeOfSeed(wire, at);
        entry.info = MessageOfSeed<pb::ScheduleInfo>(wire, at);
        // A schedule without an id is listed, but nothing can name it.
        if (!entry.info.schedule_id().empty()) IdOfSeed(Json(entry.info.schedule_id()), at + ".scheduleId");
        // Entries without an id are never repeats of each other, so a list may hold several of
        // them.
        for (const auto& known : entries)
            if (!known.info.schedule_id().empty() && known.info.schedule_id() == entry.info.schedule_id())
                FailSeed(at + ".scheduleId", "the schedule id " + entry.info.schedule_id() + " is taken");
        entries.push_back(std::move(entry));
    }
    // `member` keeps the error in the document's own words: "schedule[1]" or "schedules[1]".
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (auto refused = server.news().AddSchedule(std::move(entries[i])))
            FailSeed(member + "[" + std::to_string(i) + "]", *refused);
}


// An enum member of the schema named as it stands, such as "APPROVED".
template <typename Enum>
Enum EnumOfSeed(const Json& value, const std::string& where, bool (*parse)(const std::string&, Enum*)) {
    // `parse` is the function protobuf generates for the enum. It wants the exact name, so
    // "approved" fails where "APPROVED" passes, and a number is refused because it is no string.
    Enum parsed{};
    if (!value.is_string() || !parse(value.get<std::string>(), &parsed)) FailSeed(where, "is not a known name");
    return parsed;
}

// An absent member and an empty text give the same result. Unlike an id, the text may hold any
// characters and has no length limit.
std::string TextOfSeed(const Json& entry, const char* member, const std::string& where) {
    if (!entry.contains(member)) return {};
    if (!entry[member].is_string()) FailSeed(where + "." + member, "is not a string");
    return entry[member].get<std::string>();
}

// A person's `links`: entries `name` and `url`, kept as they stand (another user's links need not
// pass the edit rules: clients must cope with whatever a profile holds).
std::vector<pb::ProfileLink> LinksOfSeed(const Json& list, const std::string& where) {
    if (!list.is_array()) FailSeed(where, "is not an array");
    std::vector<pb::ProfileLink> links;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto at = where + "[" + std::to_string(i) + "]";
        OnlyMembersOfSeed(list[i], at, {"name", "url"});
        pb::ProfileLink link;
        link.set_name(TextOfSeed(list[i], "name", at));
        link.set_url(TextOfSeed(list[i], "url", at));
        // The position in the list, counted from 0, becomes the link's order; the seed has no
        // member to set it.
        link.set_order(static_cast<std::int32_t>(i));
        links.push_back(std::move(link));
    }
    return links;
}

// A person's `posts`: entries `id`, `filter` (SOLO, MIX or MASH_UP; default SOLO), `time` (Unix ms,
// default 0), `pinned` (default false) and `images` (picture addresses, at least one), made into
// wire posts of that person.
std::vector<pb::PostInfo> PostsOfPersonOfSeed(const Json& list, const std::string& where, const ChatStore::Person& owner,
                                              std::set<std::string>& takenIds, Server& server) {
    if (!list.is_array()) FailSeed(where, "is not an array");
    std::vector<pb::PostInfo> posts;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto at = where + "[" + std::to_string(i) + "]";
        const auto& entry = list[i];
        OnlyMembersOfSeed(entry, at, {"id", "filter", "time", "pinned", "images"});
        if (!entry.contains("id")) FailSeed(at, "has no id");
        pb::PostInfo post;
        post.set_post_id(IdOfSeed(entry["id"], at + ".id"));
        // No post of a person reaches the stores until all people are read, so `takenIds` is what
        // catches an id used twice within `people`, by one person or by two. The two stores catch
        // ids taken by `posts` and `wire_posts`.
        if (!takenIds.insert(post.post_id()).second || server.posts().Exists(post.post_id()) ||
            server.social().PostExists(post.post_id()))
            FailSeed(at + ".id", "the post id " + post.post_id() + " is taken");
        auto filter = pb::GetPostListRequest::SOLO;
        if (entry.contains("filter")) {
            // The parser takes every name of the request's enum, so the three that a post can be
            // are tested separately.
            filter = EnumOfSeed(entry["filter"], at + ".filter", &pb::GetPostListRequest::FilterType_Parse);
            if (filter != pb::GetPostListRequest::SOLO && filter != pb::GetPostListRequest::MIX &&
                filter != pb::GetPostListRequest::MASH_UP)
                FailSeed(at + ".filter", "must be SOLO, MIX or MASH_UP");
        }
        if (entry.contains("time")) {
            post.set_create_time(WholeNumberOfSeed<std::int64_t>(entry["time"], at + ".time"));
            if (post.create_time() < 0) FailSeed(at + ".time", "must be from 0");
        }
        if (entry.contains("pinned")) {
            if (!entry["pinned"].is_boolean()) FailSeed(at + ".pinned", "is not true or false");
            post.set_is_pinned(entry["pinned"].get<bool>());
        }
        // Addresses go through the same check as ids: 1 to 256 characters of visible ASCII,
        // without spaces.
        const auto images = IdsOfSeed(entry, "images", at);
        if (images.empty()) FailSeed(at + ".images", "must name at least one picture");
        // Made once and copied into each picture, so every picture of the post names this person
        // as its owner.
        pb::UserProfileSummary profile;
        profile.set_mid(owner.mid);
        profile.set_name(owner.name);
        profile.set_thumb_url(owner.thumb);
        for (std::size_t k = 0; k < images.size(); ++k) {
            auto& image = *post.add_image_list();
            // A post "p1" with two pictures gets the image ids "p1-0" and "p1-1", which differ
            // within the post because the index does.
            image.set_image_id(post.post_id() + "-" + std::to_string(k));
            image.set_thumb_url(images[k]);
            // The filter is not stored on the post. It shows only in which of the three members
            // the pictures have set, and all pictures of one post get the same.
            if (filter == pb::GetPostListRequest::MIX)
                *image.mutable_mix_v2()->mutable_post_profile() = profile;
            else if (filter == pb::GetPostListRequest::MASH_UP)
                *image.mutable_mash_up_v2()->mutable_post_profile() = profile;
            else
                *image.mutable_solo_v2()->mutable_profile() = profile;
        }
        // The list has at least one entry, as an empty one was refused above.
        post.set_thumb_url(images.front());
        // Capped before the cast, so a count beyond int32 could not turn negative.
        post.set_post_image_count(static_cast<std::int32_t>(std::min<std::size_t>(images.size(), INT32_MAX)));
        posts.push_back(std::move(post));
    }
    return posts;
}

// The first loop only reads and checks, collecting people and posts in local lists; the loops
// after it store them. A bad person therefore adds nobody. The ties are appended to the caller's
// list, behind those of the accounts.
void SeedPeople(Server& server, const Json& list, std::vector<TiesOfSeed>& ties) {
    if (!list.is_array()) FailSeed("people", "is not an array");
    std::vector<ChatStore::Person> people;
    std::vector<pb::PostInfo> posts;
    // One set for all people, handed to PostsOfPersonOfSeed each time.
    std::set<std::string> postIds;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto at = "people[" + std::to_string(i) + "]";
        const auto& entry = list[i];
        OnlyMembersOfSeed(entry, at,
                          {"mid", "name", "thumb", "online", "follows", "fanclub", "code", "intro", "links",
                           "code_changed", "posts"});
        if (!entry.contains("mid")) FailSeed(at, "has no mid");
        ChatStore::Person person;
        person.mid = IdOfSeed(entry["mid"], at + ".mid");
        for (const auto& known : people)
            if (known.mid == person.mid) FailSeed(at + ".mid", "the mid " + person.mid + " is taken");
        person.name = TextOfSeed(entry, "name", at);
        person.thumb = TextOfSeed(entry, "thumb", at);
        person.code = TextOfSeed(entry, "code", at);
        person.intro = TextOfSeed(entry, "intro", at);
        // People without a code are not compared, so any number of them may have none.
        if (!person.code.empty()) {
            // Accounts are seeded before people, so their codes can be asked for here. People of
            // this list are not stored yet and are compared directly.
            const bool taken = server.accounts().HoldsPlayerCode(person.code) ||
                               std::any_of(people.begin(), people.end(), [&](const auto& known) { return known.code == person.code; });
            if (taken) FailSeed(at + ".code", "the player code " + person.code + " is taken");
        }
        if (entry.contains("links")) person.links = LinksOfSeed(entry["links"], at + ".links");
        if (entry.contains("code_changed")) {
            person.codeChangedMs = WholeNumberOfSeed<std::int64_t>(entry["code_changed"], at + ".code_changed");
            // The next allowed change is answered as this plus the interval.
            if (person.codeChangedMs < 0 || person.codeChangedMs > INT64_MAX - ProfileServiceHandler::PlayerCodeInterval)
                FailSeed(at + ".code_changed", "is out of range");
        }
        // A person without `online` keeps the status that ChatStore::Person starts with.
        if (entry.contains("online"))
            person.online = EnumOfSeed(entry["online"], at + ".online", &pb::LoginStatus_Enum_Parse);
        if (entry.contains("posts")) {
            auto own = PostsOfPersonOfSeed(entry["posts"], at + ".posts", person, postIds, server);
            std::move(own.begin(), own.end(), std::back_inserter(posts));
        }
        auto tie = TiesOfEntry(entry, at, "follows", server.clock().NowUnixMilliseconds());
        tie.mid = person.mid;
        // When an account has the same mid, the ties go under its uid, so they are stored where
        // that account's own ties are. Otherwise the mid is the key.
        tie.key = server.accounts().UidOfMid(person.mid).value_or(person.mid);
        ties.push_back(std::move(tie));
        people.push_back(std::move(person));
    }
    for (auto& person : people) {
        // A person can be followed like any user.
        server.social().AddUser(person.mid);
        server.chats().AddPerson(std::move(person));
    }
    for (auto& post : posts) {
        // Each post goes to both stores: the social store knows that it exists, the post store
        // holds its content. The id is read before the post is moved on the next line. Comments
        // and favorites are seeded earlier, so they are checked before these posts exist.
        server.social().AddPost(post.post_id());
        server.posts().AddPost(std::move(post));
    }
}

// A room member's entry of `permission` or `last_read`: every key a member.
template <typename Read>
void PerMemberOfSeed(const Json& entry, const char* member, const std::string& where,
                     const std::vector<std::string>& members, Read read) {
    // Absent values leave the room's map empty; a room may give a value for both members, for one
    // or for none.
    if (!entry.contains(member)) return;
    const auto& values = entry[member];
    const auto at = where + "." + member;
    if (!values.is_object()) FailSeed(at, "is not an object");
    for (const auto& [mid, value] : values.items()) {
        if (std::find(members.begin(), members.end(), mid) == members.end()) FailSeed(at + "." + mid, "is no member");
        // Each caller checks the value itself and gets the full path for its errors, such as
        // "chats.rooms[0].unread." followed by the mid.
        read(mid, value, at + "." + mid);
    }
}

// Checks one message by itself; SeedChats checks that its id is new. Messages need not be in order
// of time, as nothing here compares them with each other.
ChatStore::Message ChatMessageOfSeed(const Json& entry, const std::string& at, const std::vector<std::string>& members) {
    OnlyMembersOfSeed(entry, at, {"id", "from", "time", "type", "content"});
    for (const auto* member : {"id", "from", "time", "content"})
        if (!entry.contains(member)) FailSeed(at, std::string("has no ") + member);
    ChatStore::Message message;
    message.id = IdOfSeed(entry["id"], at + ".id");
    message.from = IdOfSeed(entry["from"], at + ".from");
    // The sender must be one of the room's two members, which SeedChats has checked before it
    // reads messages.
    if (std::find(members.begin(), members.end(), message.from) == members.end())
        FailSeed(at + ".from", "is no member");
    message.time = WholeNumberOfSeed<std::int64_t>(entry["time"], at + ".time");
    if (message.time < 0) FailSeed(at + ".time", "must be from 0");
    // Without a `type`, the message keeps the one ChatStore::Message starts with.
    if (entry.contains("type")) message.type = EnumOfSeed(entry["type"], at + ".type", &pb::ChatMessageType_Enum_Parse);
    if (!entry["content"].is_string() || entry["content"].get<std::string>().empty())
        FailSeed(at + ".content", "must be a text that is not empty");
    message.content = entry["content"].get<std::string>();
    return message;
}

// Read whole before any is added, so a bad room adds none of them.
void SeedChats(Server& server, const Json& chats) {
    OnlyMembersOfSeed(chats, "chats", {"rooms"});
    if (!chats.contains("rooms")) return;
    const auto& list = chats["rooms"];
    if (!list.is_array()) FailSeed("chats.rooms", "is not an array");
    auto& store = server.chats();
    std::vector<ChatStore::Room> rooms;
    // Spans all rooms of the seed, so a message id is unique across rooms and not just within one.
    std::set<std::string> messageIds;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto at = "chats.rooms[" + std::to_string(i) + "]";
        const auto& entry = list[i];
        OnlyMembersOfSeed(entry, at, {"id", "members", "permission", "voice", "voice_encrypt", "last_read", "unread", "messages"});
        if (!entry.contains("id")) FailSeed(at, "has no id");
        ChatStore::Room room;
        room.id = IdOfSeed(entry["id"], at + ".id");
        room.members = IdsOfSeed(entry, "members", at);
        // The size is tested first, so both indexes exist when the members are compared and in
        // everything below.
        if (room.members.size() != 2 || room.members[0] == room.members[1])
            FailSeed(at + ".members", "must be two different mids");
        for (std::size_t m = 0; m < 2; ++m) {
            const auto& mid = room.members[m];
            // A mid that stands only in `users` is not enough: a member has to be an account or a
            // person of the chat store. Both sections must therefore be seeded first.
            if (!server.accounts().UidOfMid(mid) && !store.FindPerson(mid))
                FailSeed(at + ".members[" + std::to_string(m) + "]", "names no account nor person: " + mid);
        }
        for (const auto& known : rooms) {
            if (known.id == room.id) FailSeed(at + ".id", "the room id " + room.id + " is taken");
            // Order does not matter, so ["a", "b"] and ["b", "a"] are the same pair and may have
            // one room. Both lists have exactly two entries, as this form of is_permutation needs.
            if (std::is_permutation(known.members.begin(), known.members.end(), room.members.begin()))
                FailSeed(at + ".members", "the two already share the room " + known.id);
        }
        // The loop above covers rooms of this seed, which are not stored yet; these two look-ups
        // cover rooms the server already has.
        if (store.FindRoom(room.id)) FailSeed(at + ".id", "the room id " + room.id + " is taken");
        if (store.RoomOf(room.members[0], room.members[1])) FailSeed(at + ".members", "the two already share a room");
        using Where = const std::string&;
        PerMemberOfSeed(entry, "permission", at, room.members, [&](Where mid, const Json& value, Where where) {
            const auto permission = EnumOfSeed(value, where, &pb::ChatMessagePermissionType_Enum_Parse);
            if (permission == pb::ChatMessagePermissionType_Enum_NONE)
                FailSeed(where, "must be a permission other than NONE");
            room.permission[mid] = permission;
        });
        PerMemberOfSeed(entry, "last_read", at, room.members, [&](Where mid, const Json& value, Where where) {
            // Stored before it is tested, which does no harm: on an error the room is a local
            // value and goes away with the exception.
            room.lastRead[mid] = WholeNumberOfSeed<std::int64_t>(value, where);
            if (room.lastRead[mid] < 0) FailSeed(where, "must be from 0");
        });
        PerMemberOfSeed(entry, "unread", at, room.members, [&](Where mid, const Json& value, Where where) {
            room.unread[mid] = WholeNumberOfSeed<std::int32_t>(value, where);
            if (room.unread[mid] < 0) FailSeed(where, "must be from 0");
        });
        if (entry.contains("voice")) {
            if (!entry["voice"].is_boolean()) FailSeed(at + ".voice", "is not true or false");
            room.voice = entry["voice"].get<bool>();
        }
        if (entry.contains("voice_encrypt")) {
            // The value is a secret: the message names the member only.
            if (!entry["voice_encrypt"].is_string()) FailSeed(at + ".voice_encrypt", "is not a string");
            room.voiceEncrypt = entry["voice_encrypt"].get<std::string>();
        }
        if (entry.contains("messages")) {
            const auto& messages = entry["messages"];
            if (!messages.is_array()) FailSeed(at + ".messages", "is not an array");
            for (std::size_t m = 0; m < messages.size(); ++m) {
                const auto where = at + ".messages[" + std::to_string(m) + "]";
                auto message = ChatMessageOfSeed(messages[m], where, room.members);
                // insert fails when this seed has already used the id, and HasMessage covers those
                // stored earlier.
                if (!messageIds.insert(message.id).second || store.HasMessage(message.id))
                    FailSeed(where + ".id", "the message id " + message.id + " is taken");
                room.messages.push_back(std::move(message));
            }
        }
        rooms.push_back(std::move(room));
    }
    // Reached only when every room has passed, so no check is left that could stop halfway.
    for (auto& room : rooms) store.AddRoom(std::move(room));
}

// Read whole before any is set, so a bad entry sets none of them.
void SeedActivity(Server& server, const Json& lists) {
    if (!lists.is_object()) FailSeed("activity", "is not an object");
    std::vector<std::pair<std::string, pb::GetNotifyListResponse>> read;
    for (const auto& [uid, value] : lists.items()) {
        const auto at = "activity." + uid;
        // Keys are uids, not mids, and must belong to an account; a person from `people` cannot
        // have a list here.
        if (!server.accounts().Exists(uid)) FailSeed(at, "names no account");
        auto list = MessageOfSeed<pb::GetNotifyListResponse>(value, at);
        // Refused even though the message has the field, because whether more entries follow
        // depends on the page that is asked for.
        if (list.has_next()) FailSeed(at + ".hasNext", "is the server's to answer");
        read.emplace_back(uid, std::move(list));
    }
    for (auto& [uid, list] : read) server.activities().Set(uid, std::move(list));
}

// Read whole before any is set, so a bad entry sets none of them.
void SeedChallenges(Server& server, const Json& lists) {
    if (!lists.is_object()) FailSeed("challenge", "is not an object");
    std::vector<std::pair<std::string, pb::GetChallengeDataResponse>> read;
    for (const auto& [uid, value] : lists.items()) {
        const auto at = "challenge." + uid;
        // Needs the accounts to be seeded, as SeedActivity does.
        if (!server.accounts().Exists(uid)) FailSeed(at, "names no account");
        read.emplace_back(uid, MessageOfSeed<pb::GetChallengeDataResponse>(value, at));
    }
    for (auto& [uid, data] : read) server.challenges().Set(uid, std::move(data));
}

}  // namespace

// Returns the uids of the seeded accounts in file order. `links` may be null and is filled only by
// accounts that have a `link`. The order of the sections is part of how this works: moving one
// means checking what it looks up in the stores.
std::vector<std::string> ApplySeedText(Server& server, std::string_view json, std::vector<SeedLink>* links) {
    // The null argument means no callback, and false turns exceptions off: bad JSON gives a
    // discarded value, which the next line reports in the seed's own form.
    const auto document = Json::parse(json.begin(), json.end(), nullptr, false);
    if (document.is_discarded()) FailSeed("file", "is not JSON");
    OnlyMembersOfSeed(document, "file",
                      {"accounts", "users", "posts", "wire_posts", "limits", "meetup", "timeline", "trend",
                       "new_posts", "hashtags", "ngwords", "collabs", "client_update_required", "rental_shops",
                       "shops", "post_rewards", "comments", "giphy_trend", "news", "schedule", "schedules", "people", "chats",
                       "delays", "activity", "challenge"});
    auto& social = server.social();
    std::vector<std::string> uids;
    std::vector<TiesOfSeed> ties;
    // Users and bare posts come first, since follows, comments and favorites look them up.
    for (const auto& mid : IdsOfSeed(document, "users", "file")) social.AddUser(mid);
    for (const auto& post : IdsOfSeed(document, "posts", "file")) social.AddPost(post);
    if (document.contains("wire_posts")) {
        const auto& list = document["wire_posts"];
        if (!list.is_array()) FailSeed("wire_posts", "is not an array");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto at = "wire_posts[" + std::to_string(i) + "]";
            // `likers` is the seed's own member, beside the wire post's fields.
            Json wire = list[i];
            std::vector<LikeOfPost> likers;
            if (wire.is_object() && wire.contains("likers")) {
                likers = LikersOfSeed(wire["likers"], at + ".likers");
                // Taken out before the rest is read as a wire post, which would refuse the member
                // as unknown.
                wire.erase("likers");
            }
            auto post = MessageOfSeed<pb::PostInfo>(wire, at);
            IdOfSeed(Json(post.post_id()), at + ".postId");
            // Copied because the post is moved into the store before its likers are added under
            // this id.
            const auto postId = post.post_id();
            social.AddPost(postId);
            server.posts().AddPost(std::move(post));
            server.posts().SeedLikers(postId, likers);
        }
    }
    if (document.contains("limits")) {
        const auto& limits = document["limits"];
        OnlyMembersOfSeed(limits, "limits",
                          {"favorite", "wish", "follow_daily", "report_daily", "like_daily", "image_page", "pin", "bookmark",
                           "meetup_page", "feed_page", "comment_daily", "comment_thread_daily", "comment_like_daily",
                           "like_page", "follow_page", "request_page", "block", "block_page", "fan_page"});
        // Page sizes for requests, follows, blocks and fans must be at least 1, as a page of 0
        // entries could show nothing. An absent one passes, since the test needs a value first.
        // The other limits accept 0.
        if (const auto requestPage = LimitOfSeed(limits, "request_page")) {
            if (*requestPage == 0) FailSeed("limits.request_page", "must be a whole number from 1");
            server.chats().SetRequestPageSize(*requestPage);
        }
        const auto followPage = LimitOfSeed(limits, "follow_page");
        if (followPage && *followPage == 0) FailSeed("limits.follow_page", "must be a whole number from 1");
        const auto blockPage = LimitOfSeed(limits, "block_page");
        if (blockPage && *blockPage == 0) FailSeed("limits.block_page", "must be a whole number from 1");
        const auto fanPage = LimitOfSeed(limits, "fan_page");
        if (fanPage && *fanPage == 0) FailSeed("limits.fan_page", "must be a whole number from 1");
        // These values are matched to the fields by position and all have the same type, so a
        // swapped pair would compile and set the wrong limit. The same goes for the three groups
        // below.
        social.SetLimits(SocialLimits{LimitOfSeed(limits, "favorite"), LimitOfSeed(limits, "wish"),
                                      LimitOfSeed(limits, "follow_daily"), LimitOfSeed(limits, "report_daily"),
                                      followPage, LimitOfSeed(limits, "block"), blockPage, fanPage});
        server.posts().SetLimits(
            PostLimits{LimitOfSeed(limits, "like_daily"), LimitOfSeed(limits, "image_page"), LimitOfSeed(limits, "pin"),
                       LimitOfSeed(limits, "bookmark"), LimitOfSeed(limits, "like_page")});
        server.feeds().SetLimits(FeedLimits{LimitOfSeed(limits, "meetup_page"), LimitOfSeed(limits, "feed_page")});
        server.comments().SetLimits(CommentLimits{LimitOfSeed(limits, "comment_daily"),
                                                  LimitOfSeed(limits, "comment_thread_daily"),
                                                  LimitOfSeed(limits, "comment_like_daily")});
    }
    // Runs after the limits and before the accounts, which need the hashtags.
    SeedFeeds(server, document);
    if (document.contains("rental_shops")) SeedRentalShops(server, document["rental_shops"]);
    if (document.contains("shops")) SeedShops(server, document["shops"]);
    if (document.contains("comments")) SeedComments(server, document["comments"]);
    if (document.contains("news")) SeedNews(server, document["news"]);
    if (document.contains("schedule") && document.contains("schedules"))
        FailSeed("schedule", "and schedules are one list; name it once");
    // At most one of the two names is present here, so the list is seeded once, under the name the
    // document used.
    for (const char* member : {"schedule", "schedules"})
        if (document.contains(member)) SeedSchedules(server, document[member], member);
    if (document.contains("post_rewards")) server.posts().SetPostRewards(IdsOfSeed(document, "post_rewards", "file"));
    if (document.contains("accounts")) {
        const auto& accounts = document["accounts"];
        if (!accounts.is_array()) FailSeed("accounts", "is not an array");
        for (std::size_t i = 0; i < accounts.size(); ++i) {
            ties.push_back(SeedOneAccount(server, accounts[i], "accounts[" + std::to_string(i) + "]", links));
            // The key of an account's ties is its uid.
            uids.push_back(ties.back().key);
        }
    }
    // After the accounts and people, whom the rooms and the follows name.
    if (document.contains("people")) SeedPeople(server, document["people"], ties);
    // Runs even without `people`, as accounts have ties of their own.
    ApplyTiesOfSeed(server, ties);
    if (document.contains("chats")) SeedChats(server, document["chats"]);
    if (document.contains("activity")) SeedActivity(server, document["activity"]);
    if (document.contains("challenge")) SeedChallenges(server, document["challenge"]);
    return uids;
}

// Loads the whole file and leaves its meaning to ApplySeedText. Errors about the file itself carry
// its path in place of a member's.
std::vector<std::string> ApplySeedFile(Server& server, const std::filesystem::path& file,
                                       std::vector<SeedLink>* links) {
    std::error_code error;
    // The form with an error code does not throw, so a missing file is reported like any other
    // seed error.
    const auto size = std::filesystem::file_size(file, error);
    if (error) FailSeed(file.string(), "cannot be read");
    // Tested before the content is read, so an oversized file is never loaded into memory.
    if (size > MaxSeedBytes) FailSeed(file.string(), "is larger than 64 MiB");
    // Binary mode hands the bytes over unchanged, without translating line ends.
    std::ifstream in(file, std::ios::binary);
    if (!in) FailSeed(file.string(), "cannot be read");
    // With parentheses in place of the braces, this line would declare a function.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ApplySeedText(server, text, links);
}

}  // namespace LocalServer
