/*
 * Checks the client-side model of a user, built either from a full profile or from a short card,
 * together with its links, pictures, avatars and room. Fan and follow states live in separate
 * models, and the user model shares their properties, so a later change there shows through it.
 * The helpers build the wire records that the constructors and update calls take in. The later
 * tests drive the profile and avatar parts directly, following published values, picture lifetime
 * and the rules for partial updates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/user/AvatarData.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserFanModel.h"
#include "app/user/UserFollowModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/TestClock.h"
#include "engine/render/Texture2D.h"

namespace ClientUserModelTests {
namespace {

using Tamsine::ClientUser::AvatarData;
using Tamsine::ClientUser::ClientUserAvatarModel;
using Tamsine::ClientUser::ClientUserModel;
using Tamsine::ClientUser::ProfileBasicModel;
using Tamsine::ClientUser::ProfileLinkModel;

// The offset gives two items with the same id a field to differ in, as the coordinate comparison
// needs.
pb::EquippedItem Item(const std::string& id, int offset = 0) {
    pb::EquippedItem item;
    item.set_id(id);
    item.set_offset(offset);
    return item;
}

pb::UserAvatarInfo Avatar(std::int64_t id, std::vector<std::string> items, const std::string& thumb = "") {
    pb::UserAvatarInfo avatar;
    avatar.set_avatar_id(id);
    avatar.set_name("avatar " + std::to_string(id));
    avatar.set_thumb_url(thumb);
    // The scale repeats the avatar's id, so a position copied from the wrong avatar is noticed.
    avatar.mutable_avatar_position()->set_scale(static_cast<int>(id));
    for (const auto& item : items) *avatar.add_fashion_list() = Item(item);
    return avatar;
}

pb::UserProfile FullProfile() {
    pb::UserProfile profile;
    profile.set_mid("m1");
    profile.set_name("Rin");
    profile.set_player_code("rin_01");
    profile.set_intro("hello");
    profile.set_online(pb::LoginStatus::DAY_3);
    profile.set_thumb_url("http://t/1");
    profile.set_available_date(1767225600000);  // 2026-01-01T00:00:00Z
    profile.set_fan_of_self(true);
    profile.set_fanclub_join_status(pb::FanclubJoinStatus::JOINED);
    for (const char* url : {"http://a", "http://b"}) {
        auto* link = profile.add_links();
        link->set_name(std::string("name ") + url);
        link->set_url(url);
        link->set_order(7);  // not consulted
    }
    *profile.add_avatars() = Avatar(10, {"hair", "top"}, "http://thumb/10");
    *profile.add_avatars() = Avatar(11, {"hat"});
    return profile;
}

class ClientUserModelTest : public ::testing::Test {
protected:
    // The clock offset and the queue of objects to destroy outlive a single test, so both are
    // settled here for the next one.
    void TearDown() override {
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::Object::ProcessPendingDestroys();
    }

    Engine::TestClock clock;
    // These are members, so they outlive the user models that the tests create as locals and that
    // share their properties.
    Tamsine::UserFanModel fan{nullptr};
    Tamsine::UserFollowModel follow{nullptr, nullptr};
};

TEST_F(ClientUserModelTest, AFullRecordFillsEveryValueAndSharesTheFanStatus) {
    const ClientUserModel user(FullProfile(), {Item("sofa")}, &fan, follow.AddFollowingInfo("m1", pb::FollowRelation::FRIEND),
                               follow.AddFollowedInfo("m1", pb::FollowRelation::FRIEND), false);
    const auto& basic = user.Basic();
    EXPECT_EQ(basic.Name().Value(), "Rin");
    EXPECT_EQ(basic.Id().Value(), "rin_01");
    EXPECT_EQ(basic.Comment().Value(), "hello");
    EXPECT_EQ(basic.LoginStatus().Value(), pb::LoginStatus::DAY_3);
    EXPECT_EQ(basic.ThumbUrl().Value().first, "http://t/1");
    // The record carries only an address. The picture stays null until SetThumb() supplies one.
    EXPECT_EQ(basic.ThumbUrl().Value().second, nullptr);
    EXPECT_EQ(basic.IdEditableDate().Value(), Tamsine::TimeUtility::ServerTimeToUtcDateTime(1767225600000));
    EXPECT_EQ(basic.Mid(), "m1");
    EXPECT_FALSE(basic.IsSelf());
    EXPECT_TRUE(basic.FanOfSelf());
    ASSERT_EQ(basic.Links().Count(), 2);
    EXPECT_EQ(basic.Links()[1]->Title.Value(), "name http://b");
    // The first of the two links is published, by its place in the list; both carry the same order
    // number.
    EXPECT_EQ(basic.FirstLink().Value(), "http://a");
    // The fan model's own property: a later change shows here.
    ASSERT_TRUE(basic.FanOfTargetStatus().has_value());
    EXPECT_EQ(basic.FanOfTargetStatus()->Value(), pb::FanclubJoinStatus::JOINED);
    // The change is made in the fan model alone, and the user model answers with it without being
    // rebuilt.
    fan.AddFanStatus("m1", pb::FanclubJoinStatus::NONE);
    EXPECT_EQ(basic.FanOfTargetStatus()->Value(), pb::FanclubJoinStatus::NONE);
    // The follow state is the registry's toggles.
    ASSERT_TRUE(user.Follow().IsFollowing().has_value());
    EXPECT_TRUE(user.Follow().IsFollowing()->Value());
    // Registering the same mid again changes the existing toggle rather than replacing it, so the
    // user built earlier sees it.
    follow.AddFollowingInfo("m1", pb::FollowRelation::NO_RELATION);
    EXPECT_FALSE(user.Follow().IsFollowing()->Value());
    // Following and being followed are separate toggles: clearing the first leaves the second on.
    EXPECT_TRUE(user.Follow().IsFollowed()->Value());

    const auto& avatars = basic.Avatar();
    EXPECT_EQ(avatars.AvatarCount(), 2);
    // The first avatar of the record becomes the current one.
    EXPECT_EQ(avatars.GetCurrentReadOnlyAvatar()->AvatarId(), 10);
    EXPECT_EQ(avatars.GetReadOnlyAvatar(11)->Name().Value(), "avatar 11");
    EXPECT_EQ(avatars.GetReadOnlyAvatar(10)->ThumbUrl().Value(), "http://thumb/10");
    EXPECT_EQ(avatars.GetReadOnlyAvatar(11)->AvatarPosition().Value().scale(), 11);
    EXPECT_EQ(avatars.GetReadOnlyAvatar(12), nullptr);
}

TEST_F(ClientUserModelTest, ACardLeavesTheProfileBareAndNeedsAFanModel) {
    pb::UserProfileSummary card;
    card.set_mid("m2");
    card.set_name("Kai");
    card.set_player_code("kai");
    card.set_online(pb::LoginStatus::WEEK_1);
    card.set_thumb_url("http://t/2");
    card.set_fan_of_self(true);
    card.set_fan_of_target(true);  // not read
    card.set_fanclub_join_status(pb::FanclubJoinStatus::PENDING);
    // Null toggles are accepted for another user; the follow state then simply has no value.
    const ClientUserModel user(card, &fan, nullptr, nullptr, false);
    const auto& basic = user.Basic();
    EXPECT_EQ(basic.Name().Value(), "Kai");
    EXPECT_EQ(basic.Id().Value(), "kai");
    EXPECT_EQ(basic.LoginStatus().Value(), pb::LoginStatus::WEEK_1);
    EXPECT_EQ(basic.ThumbUrl().Value().first, "http://t/2");
    EXPECT_TRUE(basic.FanOfSelf());
    // Building the model enters the card's join status in the fan model under the user's mid.
    EXPECT_EQ(fan.GetFanStatus("m2"), pb::FanclubJoinStatus::PENDING);
    EXPECT_EQ(basic.Comment().Value(), "");
    EXPECT_EQ(basic.FirstLink().Value(), "");
    EXPECT_EQ(basic.Links().Count(), 0);
    // A card has no such date, and the minimum date stands for that.
    EXPECT_EQ(basic.IdEditableDate().Value(), Engine::DateTime::MinValue);
    EXPECT_EQ(basic.Avatar().AvatarCount(), 0);
    EXPECT_FALSE(user.Follow().IsFollowing().has_value());

    // Without a fan model the constructor throws for another user. The own profile, built with
    // true as the last argument, may pass null.
    EXPECT_THROW(ClientUserModel(card, nullptr, nullptr, nullptr, false), Engine::ArgumentNullException);
}

TEST_F(ClientUserModelTest, TheOwnProfileHasNoTogglesAndNoFanStatus) {
    // Real toggles are passed in on purpose: the model has to drop them because the user is the
    // own one.
    const ClientUserModel self(FullProfile(), {}, nullptr, follow.AddFollowingInfo("m1", pb::FollowRelation::FRIEND),
                               follow.AddFollowedInfo("m1", pb::FollowRelation::FRIEND), true);
    EXPECT_TRUE(self.Basic().IsSelf());
    EXPECT_FALSE(self.Follow().IsFollowing().has_value());
    EXPECT_FALSE(self.Follow().IsFollowed().has_value());
    EXPECT_FALSE(self.Basic().FanOfTargetStatus().has_value());
}

TEST_F(ClientUserModelTest, TheFirstLinkFollowsWhateverLinkIsFirst) {
    auto profile = FullProfile();
    profile.clear_links();
    // Marked as the own profile, so no fan model is needed. The links are cleared to start the
    // published address at empty.
    ProfileBasicModel basic(profile, {}, nullptr, true);
    std::vector<std::string> seen;
    auto sub = basic.FirstLink().Subscribe([&](const std::string& url) { seen.push_back(url); });
    auto link = [](const std::string& url) {
        // Links are shared pointers, so the test can change an address after the link has been put
        // in the list.
        auto model = std::make_shared<ProfileLinkModel>();
        model->Url.SetValue(url);
        return model;
    };
    auto a = link("http://a");
    auto b = link("http://b");
    basic.links.Add(a);          // first link added
    basic.links.Add(b);          // a second one changes nothing
    a->Url.SetValue("http://a2");  // the first one's address changes
    b->Url.SetValue("http://b2");  // the second one's does not count
    basic.links.Move(1, 0);      // b moves to the front
    a->Url.SetValue("http://a3");  // a is no longer followed
    basic.links.Set(0, link("http://c"));
    basic.links.RemoveAt(0);     // a is first again
    basic.links.RemoveAt(0);     // none left
    // After the move the order is b, a, which publishes b2. The change to a3 is silent while a is
    // second and appears only when c is removed and a leads again. Removing the last link
    // publishes the empty string.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "http://a", "http://a2", "http://b2", "http://c", "http://a3", ""}));

    basic.links.Add(link("x"));
    basic.links.Add(link("y"));
    const auto wire = basic.CreateProtoLinkModel();
    ASSERT_EQ(wire.size(), 2u);
    EXPECT_EQ(wire[1].url(), "y");
    // The order number is derived from the position in the list: x gets 0 and y gets 1.
    EXPECT_EQ(wire[1].order(), 1);
    EXPECT_EQ(wire[0].order(), 0);
}

TEST_F(ClientUserModelTest, TheModelDestroysThePicturesItHeld) {
    // The test keeps its own references, so it can still ask about the pictures after the model
    // has gone.
    auto first = Engine::Texture2D::Create(1, 1);
    auto second = Engine::Texture2D::Create(1, 1);
    {
        ProfileBasicModel basic(FullProfile(), {}, nullptr, true);
        bool completed = false;
        // The third callback reports completion, which is expected from Dispose() and not from a
        // picture change.
        auto sub = basic.ThumbUrl().Subscribe([](const auto&) {}, [](std::exception_ptr) {}, [&] { completed = true; });
        basic.SetThumb("http://p/1", first);
        basic.SetThumb("http://p/1b", first);  // the same picture again stays
        EXPECT_FALSE(first->IsBeingDestroyed());
        // The model owns the picture it holds, so a different one marks the old one for
        // destruction. Code that hands over a picture must not count on it after that.
        basic.SetThumb("http://p/2", second);
        EXPECT_TRUE(first->IsBeingDestroyed());
        EXPECT_FALSE(second->IsBeingDestroyed());
        EXPECT_EQ(basic.ThumbUrl().Value().first, "http://p/2");
        basic.Dispose();
        EXPECT_TRUE(second->IsBeingDestroyed());
        EXPECT_TRUE(completed);
        // A second Dispose() has to be harmless, and the destructor still follows at the end of
        // the block.
        basic.Dispose();
    }
    // Until now the pictures were only marked. Handling the queue is what turns IsBeingDestroyed
    // into IsDestroyed.
    Engine::Object::ProcessPendingDestroys();
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_TRUE(second->IsDestroyed());
}

TEST_F(ClientUserModelTest, AvatarUpdatesKeepTheCurrentAvatarAndTheirRules) {
    auto profile = FullProfile();
    ClientUserAvatarModel model(profile.avatars(), {Item("sofa"), Item("lamp")});
    // A new id is appended; the first stays current.
    auto added = model.UpdateAvatarData(Avatar(12, {"hair"}));
    EXPECT_EQ(model.AvatarCount(), 3);
    EXPECT_EQ(model.GetCurrentAvatar()->AvatarId(), 10);
    EXPECT_EQ(model.AvatarList()[2], added);
    // Empty name and address: the address stays, the name empties; an empty list undresses.
    pb::UserAvatarInfo bare;
    bare.set_avatar_id(10);
    // A known id updates the avatar in place and returns the same object, so pointers held
    // elsewhere stay valid.
    EXPECT_EQ(model.UpdateAvatarData(bare), model.GetAvatar(10));
    EXPECT_EQ(model.GetAvatar(10)->ThumbUrl().Value(), "http://thumb/10");
    EXPECT_EQ(model.GetAvatar(10)->Name().Value(), "");
    EXPECT_EQ(model.GetAvatar(10)->FashionInfo().EquippedItems().Count(), 0);
    // The position has no exception for missing data: an absent one overwrites the old scale of 10
    // with 0.
    EXPECT_EQ(model.GetAvatar(10)->AvatarPosition().Value().scale(), 0);
    // The list form, in order.
    google::protobuf::RepeatedPtrField<pb::UserAvatarInfo> list;
    *list.Add() = Avatar(11, {"hair", "hair"});
    *list.Add() = Avatar(13, {});
    model.UpdateAvatarData(list);
    // Id 11 was there already and 13 is new, so the two entries raise the count only from 3 to 4.
    EXPECT_EQ(model.AvatarCount(), 4);
    // Avatar 11 wears it twice and avatar 12 once, which makes 3. Copies count separately, and
    // avatar 10 adds none since it was undressed above.
    EXPECT_EQ(model.GetEquippedItemCount("hair"), 3);
    EXPECT_EQ(model.GetEquippedItemCount("sofa"), 0);  // the room does not count

    model.SetThumbUrl(11, "http://thumb/11");
    // An empty address leaves the earlier one standing, and the next call, for an id that does not
    // exist, is ignored.
    model.SetThumbUrl(11, "");
    model.SetThumbUrl(99, "http://nobody");
    EXPECT_EQ(model.GetAvatar(11)->ThumbUrl().Value(), "http://thumb/11");

    // An empty list leaves the room as it is, unlike an avatar's clothes, which an empty list
    // removes. A list with items replaces the whole content.
    model.UpdateRoom({});
    EXPECT_EQ(model.RoomInfo().EquippedItems().Count(), 2);
    model.UpdateRoom({Item("bed")});
    ASSERT_EQ(model.RoomInfo().EquippedItems().Count(), 1);
    EXPECT_EQ(model.RoomInfo().EquippedItems()[0].id(), "bed");

    // A snapshot does not follow later registrations.
    const auto snapshot = model.Avatars();
    // Registration adds a fifth avatar, while the snapshot taken before keeps its four.
    model.RegisterAvatarFashion(Avatar(14, {}));
    EXPECT_EQ(snapshot.Count(), 4);
    EXPECT_EQ(model.AvatarCount(), 5);
}

TEST_F(ClientUserModelTest, TheOpponentIsTheFirstAvatarOfAnotherId) {
    google::protobuf::RepeatedPtrField<pb::UserAvatarInfo> one;
    *one.Add() = Avatar(1, {});
    ClientUserAvatarModel single(one, {});
    // The only avatar has the id asked about, so there is no opponent and the result is null.
    // Callers have to allow for that.
    EXPECT_EQ(single.GetOpponent(1), nullptr);
    // The given id need not belong to an avatar: for 5 the first one differs already and is
    // returned.
    EXPECT_EQ(single.GetOpponent(5)->AvatarId(), 1);
    *one.Add() = Avatar(2, {});
    ClientUserAvatarModel pair(one, {});
    EXPECT_EQ(pair.GetReadOnlyOpponent(1)->AvatarId(), 2);
    EXPECT_EQ(pair.GetReadOnlyOpponent(2)->AvatarId(), 1);
    // With no avatars there is no current one, so the answer is null rather than an error.
    EXPECT_EQ(ClientUserAvatarModel().GetCurrentAvatar(), nullptr);
}

TEST_F(ClientUserModelTest, SameCoordComparesItemsFieldByFieldAsASet) {
    AvatarData avatar(Avatar(1, {"a", "b"}));
    struct Row {
        const char* name;
        std::vector<pb::EquippedItem> given;
        bool expect;
    };
    // The counts must be equal and each given item must match a worn one in all fields. One item
    // fails by count, and an offset of 3 against 0 fails by field. Two copies of "a" pass, because
    // the count is 2 and both are found; the order plays no part.
    const Row rows[] = {
        {"same order", {Item("a"), Item("b")}, true},
        {"other order", {Item("b"), Item("a")}, true},
        {"one less", {Item("a")}, false},
        {"one more", {Item("a"), Item("b"), Item("c")}, false},
        {"two copies of one worn item", {Item("a"), Item("a")}, true},
        {"a field differs", {Item("a"), Item("b", 3)}, false},
        {"nothing", {}, false},
    };
    for (const auto& row : rows) EXPECT_EQ(avatar.IsSameCoord(row.given), row.expect) << row.name;
    // Nothing worn and nothing given counts as the same, though an empty list does not match a
    // dressed avatar.
    EXPECT_TRUE(AvatarData(Avatar(2, {})).IsSameCoord({}));
}

}  // namespace
}  // namespace ClientUserModelTests
