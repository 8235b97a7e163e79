/*
 * Builds a fixed table of sample posts into protobuf messages and loads them into the server's
 * stores. Posts makes the messages afresh from the table on each call, and both ItemIds and AddTo
 * start from its result, so a change to a table row reaches the item list and the feeds together.
 * The table names its writers by their position in a small user array. AddTo registers the users
 * first, then stores each post and puts its id on both feeds.
 */
#include "localserver/DemoPosts.h"

#include <set>
#include <utility>

#include "localserver/FeedStore.h"
#include "localserver/PostStore.h"
#include "localserver/Server.h"
#include "localserver/SocialStore.h"

namespace LocalServer {
namespace {

struct DemoUser {
    const char* mid;
    const char* name;
};

// DemoPost::user is an index into this array, so reordering it changes who wrote which post.
constexpr DemoUser Users[] = {{"demo-mio", "みお"}, {"demo-ren", "れん"}, {"demo-sora", "そら"}};

// One avatar's outfit: what differs between the posts; the face is the catalogue's one set.
struct DemoOutfit {
    const char* hair;
    const char* dress;
    // Worn on top of skin, face, hair and dress; may be empty, as for demo-post-8.
    std::vector<std::pair<pb::ItemCategory, const char*>> extras;
};

// One row of the table. `user` must be a valid index into Users, as nothing checks it, and
// `comments` is just the number shown on the post: no comment is created for it.
struct DemoPost {
    const char* id;
    int user;
    const char* caption;
    std::vector<const char*> tags;
    int likes;
    int comments;
    // Each outfit becomes one picture with one avatar.
    std::vector<DemoOutfit> pictures;
};

constexpr const char* Skin = "C00001-A-001-skinc";
constexpr std::pair<pb::ItemCategory, const char*> Face[] = {
    {pb::FACELINE, "C00001-A-001-face01"}, {pb::EYE, "C00001-A-001-eye01"}, {pb::EYEBROW, "C00001-A-001-brow01"},
    {pb::NOSE, "C00001-A-001-nose01"},     {pb::LIP, "C00001-A-001-lip01"}};
// Goes into the picture's room list, not into the avatar's fashion list like the items above.
constexpr std::pair<pb::ItemCategory, const char*> Room[] = {
    {pb::PLACE, "R00001-S-001-place01"}, {pb::BOTTOM, "R00001-S-001-bottom01"}, {pb::TOP, "R00001-S-001-top01"}};

constexpr const char* Hair1 = "C00001-A-001-hair01";
constexpr const char* Hair2 = "C00001-A-001-hair02";
constexpr const char* Dress1 = "C00001-A-001-dress01";
constexpr const char* Dress2 = "C00001-A-001-dress02";
constexpr const char* Dress3 = "C00001-A-003-dress03";

// The table is built on the first call and then shared by reference, so the repeated calls in
// Posts copy nothing. Row order matters: a row's position sets its post's time and its avatar ids.
const std::vector<DemoPost>& PostsOfDemo() {
    static const std::vector<DemoPost> posts = {
        {"demo-post-1", 0, "今日のコーデ", {"春コーデ"}, 12, 2,
         {{Hair1, Dress1, {{pb::HAIR_ACC, "C00001-A-001-ribbon01"}}}}},
        {"demo-post-2", 1, "お出かけの日", {"おでかけ"}, 8, 0,
         {{Hair2, Dress2, {{pb::FACE_ACC, "C00001-A-001-glass01"}, {pb::BODY_ACC, "C00001-A-001-bag01"}}}}},
        {"demo-post-3", 2, "はじめての投稿です", {}, 3, 1, {{Hair1, Dress3, {{pb::HAIR_ACC, "C00001-A-001-hat01"}}}}},
        {"demo-post-4", 0, "雨の日はケープで", {"雨の日"}, 20, 4,
         {{Hair2, Dress1, {{pb::FRONT_BODY, "C00001-A-001-cape01"}}},
          {Hair2, Dress2, {{pb::HAIR_ACC, "C00001-A-001-ribbon01"}}}}},
        {"demo-post-5", 1, "羽根をつけてみた", {}, 5, 0, {{Hair1, Dress2, {{pb::BACK_BODY, "C00001-A-001-wing01"}}}}},
        {"demo-post-6", 2, "週末のコーデ", {"週末"}, 15, 3, {{Hair2, Dress3, {{pb::FACE_ACC, "C00001-A-001-paint01"}}}}},
        {"demo-post-7", 0, "仮面パーティー", {}, 7, 1, {{Hair1, Dress1, {{pb::HAIR_ACC, "C00001-A-001-mask01"}}}}},
        {"demo-post-8", 1, "シンプルに", {}, 1, 0, {{Hair2, Dress3, {}}}},
    };
    return posts;
}

pb::EquippedItem ItemOfDemo(pb::ItemCategory category, const char* id) {
    pb::EquippedItem item;
    item.set_category(category);
    item.set_id(id);
    return item;
}

// Posted an hour apart, the newest first, before 2026-01-01T00:00:00Z.
constexpr std::int64_t NewestPostMillis = 1767225600000 - 3600000;

}  // namespace

std::vector<pb::PostInfo> DemoPosts::Posts() {
    std::vector<pb::PostInfo> made;
    // Counts on across posts and pictures and starts over on each call, so the same avatar gets
    // the same id every time. The two pictures of demo-post-4 get 900004 and 900005, and
    // demo-post-8 ends at 900009. A row inserted in the middle shifts the ids after it.
    std::int64_t avatarId = 900001;
    for (std::size_t i = 0; i < PostsOfDemo().size(); ++i) {
        const DemoPost& demo = PostsOfDemo()[i];
        const DemoUser& user = Users[demo.user];
        pb::PostInfo post;
        post.set_post_id(demo.id);
        post.set_caption_body(demo.caption);
        for (const char* tag : demo.tags) post.add_caption_tags(tag);
        post.mutable_like_state()->set_count(demo.likes);
        post.set_comment_count(demo.comments);
        // Row 0 gets 1767222000000 (23:00 UTC on 31 December 2025) and row 7 gets 1767196800000,
        // seven hours earlier.
        post.set_create_time(NewestPostMillis - static_cast<std::int64_t>(i) * 3600000);
        post.set_mix_publish_option(pb::MixMashUpPublishOption::ALL);
        post.set_mash_up_publish_option(pb::MixMashUpPublishOption::ALL);
        // Taken from the same vector the loop below walks, so the count matches the pictures
        // added.
        post.set_post_image_count(static_cast<std::int32_t>(demo.pictures.size()));
        for (std::size_t p = 0; p < demo.pictures.size(); ++p) {
            const DemoOutfit& outfit = demo.pictures[p];
            auto* image = post.add_image_list();
            // The position keeps ids apart within a post: demo-post-4-0 and demo-post-4-1.
            image->set_image_id(std::string(demo.id) + "-" + std::to_string(p));
            auto* solo = image->mutable_solo_v2();
            // The writer's mid is set just here, on each picture's profile; no field of the post
            // itself receives it.
            solo->mutable_profile()->set_mid(user.mid);
            solo->mutable_profile()->set_name(user.name);
            auto* avatar = solo->add_avatar_list();
            avatar->set_avatar_id(avatarId++);
            avatar->set_name(user.name);
            *avatar->add_fashion_list() = ItemOfDemo(pb::SKIN, Skin);
            for (const auto& [category, id] : Face) *avatar->add_fashion_list() = ItemOfDemo(category, id);
            *avatar->add_fashion_list() = ItemOfDemo(pb::HAIR, outfit.hair);
            *avatar->add_fashion_list() = ItemOfDemo(pb::DRESS, outfit.dress);
            for (const auto& [category, id] : outfit.extras) *avatar->add_fashion_list() = ItemOfDemo(category, id);
            for (const auto& [category, id] : Room) *solo->add_room_list() = ItemOfDemo(category, id);
        }
        made.push_back(std::move(post));
    }
    return made;
}

// The set drops repeats and sorts: nine avatars share the skin, face and room items, yet each id
// comes out once, 22 ids for the present table.
std::vector<std::string> DemoPosts::ItemIds() {
    std::set<std::string> ids;
    for (const auto& post : Posts())
        for (const auto& image : post.image_list()) {
            for (const auto& avatar : image.solo_v2().avatar_list())
                for (const auto& item : avatar.fashion_list()) ids.insert(item.id());
            for (const auto& item : image.solo_v2().room_list()) ids.insert(item.id());
        }
    return {ids.begin(), ids.end()};
}

// Nothing here looks for ids already listed, so a second call on the same server would append them
// to both feeds again.
void DemoPosts::AddTo(Server& server) {
    for (const auto& user : Users) server.social().AddUser(user.mid);
    auto recommended = server.feeds().MeetUp();
    auto timeline = server.feeds().Timeline();
    for (auto& post : Posts()) {
        // Has to be a copy, because the post is moved into the store before its id goes onto the
        // feeds.
        const std::string id = post.post_id();
        server.social().AddPost(id);
        server.posts().AddPost(std::move(post));
        recommended.push_back(id);
        timeline.push_back(id);
    }
    server.feeds().SetMeetUp(std::move(recommended));
    server.feeds().SetTimeline(std::move(timeline));
}

}  // namespace LocalServer
