/*
 * Runs mixes and mash-ups by "me" and "owner" against source posts seeded under every option name,
 * and checks the result of each call. The sources come in through ExtraWirePosts, which the
 * fixture's SetUp reads before a test body runs; ties between the two accounts are then set
 * straight in the social store. Requests start out valid and are spoiled one step at a time, so
 * the expected result names the check that refused. Accepted collabs are followed from the reply
 * into the post store, the feed and the profile lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "PostCreateFixture.h"
#include "localserver/FeedStore.h"
#include "localserver/PostStore.h"
#include "localserver/SocialStore.h"

namespace PostCreateTesting {
namespace {

using Result = pb::NewPostResponse;

// One source post per option value, each allowing the same for mixing and mashing up.
const std::vector<std::string>& OptionNames() {
    // Built on the first call and kept, so the returned reference stays valid. The names serve
    // twice, as option values in the seed's JSON and as the tail of the post ids: "FOLLOWER" gives
    // the post "src-FOLLOWER".
    static const std::vector<std::string> names = {"NONE",   "ALL",     "FOLLOWER", "FRIEND", "FRIEND_WITH_FANCLUB",
                                                   "FANCLUB", "DISABLE"};
    return names;
}

// Returns JSON objects joined by commas without the outer brackets, since PostCreateSeed puts the
// text inside its own array.
std::string SourcesOfSeed() {
    std::string list;
    // The comma goes before an entry and is left out while the list is still empty, so none trails
    // at the end, which JSON does not allow.
    for (const auto& name : OptionNames()) list += (list.empty() ? "" : ",") + SourcePostOfSeed("src-" + name, name, name);
    return list;
}

// Seen from the caller: Follows is "me" following "owner", FollowedBy the other way round. Fan
// sets the fan club status and no following at all.
enum class Relation { None, Follows, FollowedBy, Mutual, Fan };

// The name becomes part of the test's name, so it must be unique among the cases and hold only
// characters googletest accepts there.
struct MatrixCase {
    std::string name;
    Relation relation;
    // The option names that let the caller in.
    std::vector<std::string> allowed;
};

// Takes the parameter through WithParamInterface because PostCreateTest already brings the
// ::testing::Test base; TestWithParam would bring a second one.
class PostCreateCollabMatrixTest : public PostCreateTest, public ::testing::WithParamInterface<MatrixCase> {
public:
    std::string ExtraWirePosts() const override { return SourcesOfSeed(); }
};

// For the Follower case, src-FOLLOWER answers SUCCESS to both calls, src-FRIEND the publish option
// refusals, and src-NONE the plain refusals.
TEST_P(PostCreateCollabMatrixTest, SourceOptionDecidesAgainstTheCaller) {
    const auto& c = GetParam();
    auto& social = server->social();
    // Mutual passes both this condition and the next, None passes neither. Each case has a server
    // of its own, so no relation is left over from another.
    if (c.relation == Relation::Follows || c.relation == Relation::Mutual) social.SetFollowing("me", "owner");
    if (c.relation == Relation::FollowedBy || c.relation == Relation::Mutual) social.SetFollowing("owner", "me");
    if (c.relation == Relation::Fan) social.SetFanclubStatus("me", "owner", 2);
    for (const auto& name : OptionNames()) {
        SCOPED_TRACE(name);
        const bool allowed = std::find(c.allowed.begin(), c.allowed.end(), name) != c.allowed.end();
        // A closed source refuses with a different result than one open to some other relation. No
        // case lists NONE or DISABLE as allowed, so the branches below do not overlap.
        const bool closed = name == "NONE" || name == "DISABLE";
        const auto mix = Mix(ValidMix("src-" + name));
        const auto mashUp = MashUp(ValidMashUp("src-" + name));
        if (allowed) {
            EXPECT_EQ(mix.result(), Result::SUCCESS);
            EXPECT_EQ(mashUp.result(), Result::SUCCESS);
        } else if (closed) {
            EXPECT_EQ(mix.result(), Result::NOT_ALLOWED_MIX);
            EXPECT_EQ(mashUp.result(), Result::NOT_ALLOWED_MASH_UP);
        } else {
            EXPECT_EQ(mix.result(), Result::NOT_ALLOWED_PUBLISH_OPTION_MIX);
            EXPECT_EQ(mashUp.result(), Result::NOT_ALLOWED_PUBLISH_OPTION_MASH_UP);
        }
        EXPECT_EQ(mix.has_new_post_info(), allowed);
    }
}

// FRIEND takes a following in both directions, FRIEND_WITH_FANCLUB is met by that or by the fan
// club status, and FANCLUB by the status alone. Five cases with seven sources and two calls make
// 70 calls.
INSTANTIATE_TEST_SUITE_P(
    Relations, PostCreateCollabMatrixTest,
    ::testing::Values(MatrixCase{"Stranger", Relation::None, {"ALL"}},
                      MatrixCase{"Follower", Relation::Follows, {"ALL", "FOLLOWER"}},
                      // Being followed by the owner alone is no friendship.
                      MatrixCase{"FollowedByOwner", Relation::FollowedBy, {"ALL"}},
                      MatrixCase{"MutualFollower", Relation::Mutual, {"ALL", "FOLLOWER", "FRIEND", "FRIEND_WITH_FANCLUB"}},
                      MatrixCase{"FanClubMember", Relation::Fan, {"ALL", "FRIEND_WITH_FANCLUB", "FANCLUB"}}),
    [](const auto& info) { return info.param.name; });

// The same sources without a parameter, for tests that run once.
class PostCreateCollabTest : public PostCreateTest {
public:
    std::string ExtraWirePosts() const override { return SourcesOfSeed(); }
};

TEST_F(PostCreateCollabTest, OwnerMayCollabOwnPostUnlessClosed) {
    // The owner's token goes in twice: ValidMix needs it for an upload address issued to that
    // account, Mix for the call itself.
    EXPECT_EQ(Mix(ValidMix("src-FANCLUB", owner), owner).result(), Result::NOT_VALID);  // avatar 1 is not the owner's
    // Without the caller's avatar only the source's avatar 900 is left. No fan club status was
    // set, so the FANCLUB option does not bind the owner.
    auto mix = ValidMix("src-FANCLUB", owner);
    mix.clear_avatar_list();
    EXPECT_EQ(Mix(mix, owner).result(), Result::SUCCESS);
    auto closed = ValidMix("src-DISABLE", owner);
    closed.clear_avatar_list();
    EXPECT_EQ(Mix(closed, owner).result(), Result::NOT_ALLOWED_MIX);
}

TEST_F(PostCreateCollabTest, MissingSourceAndForeignAvatarsAreRefused) {
    // An empty id is answered like an unknown one.
    EXPECT_EQ(Mix(ValidMix("")).result(), Result::NOT_FOUND_POST);
    EXPECT_EQ(Mix(ValidMix("no-such-post")).result(), Result::NOT_FOUND_POST);
    EXPECT_EQ(MashUp(ValidMashUp("")).result(), Result::NOT_FOUND_POST);
    EXPECT_EQ(MashUp(ValidMashUp("no-such-post")).result(), Result::NOT_FOUND_POST);
    auto foreign = ValidMix("src-ALL");
    foreign.mutable_original_post_avatar_list(0)->set_avatar_id(901);  // not in the source's picture
    EXPECT_EQ(Mix(foreign).result(), Result::NOT_VALID);
    // Either copy of avatar 900 would pass alone; the repetition is what gets refused.
    auto twice = ValidMix("src-ALL");
    *twice.add_original_post_avatar_list() = twice.original_post_avatar_list(0);
    EXPECT_EQ(Mix(twice).result(), Result::NOT_VALID);
    auto unissued = ValidMix("src-ALL");
    unissued.set_collab_thumb("http://elsewhere/c.jpg");
    EXPECT_EQ(Mix(unissued).result(), Result::NOT_VALID);
    // An item on the caller's own avatar must be owned. The same "their_dress" on the source's
    // avatar passes in ValidMix.
    auto unowned = ValidMashUp("src-ALL");
    *unowned.mutable_avatar_list(0)->add_fashion_list() = ItemOf(pb::DRESS, "their_dress");
    EXPECT_EQ(MashUp(unowned).result(), Result::NOT_VALID);
    // An option number the schema lacks lets nobody in.
    auto odd = *server->posts().Stored("src-ALL");
    // The copy gets an id of its own so that src-ALL stays as it was for the deletion below.
    odd.set_post_id("src-99");
    odd.set_mix_publish_option(static_cast<pb::MixMashUpPublishOption::Enum>(99));
    odd.set_mash_up_publish_option(static_cast<pb::MixMashUpPublishOption::Enum>(-1));
    server->posts().AddPost(odd);
    EXPECT_EQ(Mix(ValidMix("src-99")).result(), Result::NOT_ALLOWED_MIX);
    EXPECT_EQ(MashUp(ValidMashUp("src-99")).result(), Result::NOT_ALLOWED_MASH_UP);
    // A deleted source is gone for collabs too.
    std::int32_t pins = 0;
    // Has to come last, as the cases above still need src-ALL.
    EXPECT_EQ(server->posts().Delete("owner", "src-ALL", pins), pb::DeletePostResponse::SUCCESS);
    EXPECT_EQ(Mix(ValidMix("src-ALL")).result(), Result::NOT_FOUND_POST);
}

// A collab's picture stands in the source's room: its items need no ownership, other rooms do, and
// saving the outfit leaves the caller's own room as it was.
TEST_F(PostCreateCollabTest, CollabMayUseTheSourceRoomButKeepsTheCallersRoom) {
    // The seeded source has an empty room, so the edited copy is added again under the same id to
    // give it two items.
    auto source = *server->posts().Stored("src-ALL");
    *source.mutable_image_list(0)->mutable_solo_v2()->add_room_list() = ItemOf(pb::SPACE, "their_room");
    *source.mutable_image_list(0)->mutable_solo_v2()->add_room_list() = ItemOf(pb::TOP, "their_lamp");
    server->posts().AddPost(source);
    // Takes the request by value and any type, so it serves mixes and mash-ups. Every id goes in
    // as SPACE, even "their_lamp", which the source holds as TOP; the mix is still expected to
    // pass.
    const auto withRoom = [](auto request, const std::vector<std::string>& ids) {
        for (const auto& id : ids) *request.add_room_list() = ItemOf(pb::SPACE, id);
        return request;
    };
    EXPECT_EQ(Mix(withRoom(ValidMix("src-ALL"), {"their_room", "their_lamp"})).result(), Result::SUCCESS);
    // Items of the source's room and owned ones, here sofa_1, may stand together.
    EXPECT_EQ(MashUp(withRoom(ValidMashUp("src-ALL"), {"their_room", "sofa_1"})).result(), Result::SUCCESS);
    EXPECT_EQ(Mix(withRoom(ValidMix("src-ALL"), {"their_room", "elsewhere_room"})).result(), Result::NOT_VALID);
    // The option is checked before the items: a stranger gets the option's refusal. Once "me"
    // follows the owner the same request gets further and fails on the room, which src-FOLLOWER
    // does not have.
    EXPECT_EQ(MashUp(withRoom(ValidMashUp("src-FOLLOWER"), {"their_room"})).result(),
              Result::NOT_ALLOWED_PUBLISH_OPTION_MASH_UP);
    server->social().SetFollowing("me", "owner");
    EXPECT_EQ(MashUp(withRoom(ValidMashUp("src-FOLLOWER"), {"their_room"})).result(), Result::NOT_VALID);

    auto saved = withRoom(ValidMashUp("src-ALL"), {"their_room"});
    saved.set_save_avatar(true);
    *saved.add_update_avatar_list() = AvatarOf(1, {ItemOf(pb::DRESS, "dress_1")});
    const auto reply = MashUp(saved);
    ASSERT_EQ(reply.result(), Result::SUCCESS);
    // The post shows the source's room while the account keeps "old_wall". A solo post saved the
    // same way replaces the account's room.
    EXPECT_EQ(reply.new_post_info().image_list(0).mash_up_v2().room_list(0).id(), "their_room");
    ASSERT_EQ(reply.updated_avatar_list_size(), 1);
    ASSERT_EQ(reply.updated_avatar_room_items_size(), 1);
    EXPECT_EQ(reply.updated_avatar_room_items(0).id(), "old_wall");
    EXPECT_EQ(server->accounts().RoomItems("me").front().id(), "old_wall");
}

TEST_F(PostCreateCollabTest, CollabPostsCarryTheSourceAndJoinItsLists) {
    const auto mix = Mix(ValidMix("src-ALL"));
    ASSERT_EQ(mix.result(), Result::SUCCESS);
    const auto& mixed = mix.new_post_info().image_list(0).mix_v2();
    EXPECT_EQ(mixed.original_post_id(), "src-ALL");
    EXPECT_EQ(mixed.original_post_profile().mid(), "owner");
    EXPECT_EQ(mixed.post_profile().mid(), "me");
    EXPECT_EQ(mixed.original_post_thumb_url(), "http://src/src-ALL");
    // The caller's avatars come first, then those taken from the source. The name "theirs" can
    // only come from the source post, as the request sets none.
    ASSERT_EQ(mixed.avatar_list_size(), 2);
    EXPECT_EQ(mixed.avatar_list(0).post_avatar_type(), pb::PostAvatarInfo::PostAvatarType::NONE);
    EXPECT_EQ(mixed.avatar_list(1).post_avatar_type(), pb::PostAvatarInfo::PostAvatarType::ORIGINAL_POST_AVATAR);
    EXPECT_EQ(mixed.avatar_list(1).name(), "theirs");
    EXPECT_EQ(mix.new_post_info().thumb_url(), mix.new_post_info().image_list(0).thumb_url());
    // No reward for collabs.
    EXPECT_EQ(mix.reward_item_list_size(), 0);

    const auto mashUp = MashUp(ValidMashUp("src-ALL"));
    ASSERT_EQ(mashUp.result(), Result::SUCCESS);
    EXPECT_EQ(mashUp.new_post_info().image_list(0).mash_up_v2().original_post_id(), "src-ALL");

    const auto collab = server->feeds().Collab("src-ALL");
    ASSERT_TRUE(collab);
    EXPECT_EQ(collab->mixes, std::vector<std::string>{mix.new_post_info().post_id()});
    EXPECT_EQ(collab->mashUps, std::vector<std::string>{mashUp.new_post_info().post_id()});
    // Read after both calls, since Stored is asked for the source's state now. Mixes and mash-ups
    // are counted apart.
    const auto source = server->posts().Stored("src-ALL");
    EXPECT_EQ(source->image_list(0).solo_v2().mix_count(), 1);
    EXPECT_EQ(source->image_list(0).solo_v2().mash_up_count(), 1);
    EXPECT_EQ(ListIds("me", pb::GetPostListRequest::MIX), std::vector<std::string>{mix.new_post_info().post_id()});
    EXPECT_EQ(ListIds("me", pb::GetPostListRequest::MASH_UP), std::vector<std::string>{mashUp.new_post_info().post_id()});
    // The owner's profile tab of others' collabs of its posts.
    EXPECT_EQ(ListIds("owner", pb::GetPostListRequest::MIX_OTHER).size(), 2u);
    // A collab carries no options of its own: nobody mixes it further.
    EXPECT_EQ(Mix(ValidMix(mix.new_post_info().post_id())).result(), Result::NOT_ALLOWED_MIX);
}

}  // namespace
}  // namespace PostCreateTesting
