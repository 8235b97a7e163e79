/*
 * Checks the views that put one interface over the five content variants of pb::PostImage.
 * PostInfoOf() returns a view of the variant that is set, or null when there is none;
 * CollabPostInfoOf() does so only for mix and mash-up. A view refers to the message and copies
 * nothing, so changes show on both sides and the message has to outlive the view. The
 * parameterized tests run over Variants(), and the remaining ones cover absent parts, decoding
 * from bytes and the concepts that admit a variant.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/network/proto/PostInfoView.h"

namespace {

using Tamsine::Proto::CollabPostInfoOf;
using Tamsine::Proto::CollabPostInfoView;
using Tamsine::Proto::ICollabPostInfo;
using Tamsine::Proto::IPostInfo;
using Tamsine::Proto::PostInfoOf;
using Tamsine::Proto::PostInfoView;

// One parameter of the suite: how to fill a picture with this variant, and whether a collab view
// is expected for it.
struct VariantCase {
    std::string name;
    std::function<void(pb::PostImage&)> fill;  // puts one avatar, room item and decoration in
    bool collab;
};

// A template because the variants are separate message types that merely share these list names; a
// variant lacking one of the lists would not compile here.
template <typename Content>
void FillCommon(Content& content) {
    content.add_avatar_list()->set_avatar_id(1);
    content.add_room_list()->set_id("room");
    content.add_deco_list()->set_id("deco");
}

// ShopMix is marked false although Mix is true: it has the common lists but no original-post
// fields, which the static_assert at the end confirms. A new variant needs an entry here to be
// covered.
std::vector<VariantCase> Variants() {
    return {
        {"Solo", [](pb::PostImage& image) { FillCommon(*image.mutable_solo_v2()); }, false},
        {"Mix", [](pb::PostImage& image) { FillCommon(*image.mutable_mix_v2()); }, true},
        {"MashUp", [](pb::PostImage& image) { FillCommon(*image.mutable_mash_up_v2()); }, true},
        {"ShopSolo", [](pb::PostImage& image) { FillCommon(*image.mutable_shop_solo_v2()); }, false},
        {"ShopMix", [](pb::PostImage& image) { FillCommon(*image.mutable_shop_mix_v2()); }, false},
    };
}

class PostInfoViewVariantTest : public testing::TestWithParam<VariantCase> {};

TEST_P(PostInfoViewVariantTest, ViewsEveryVariantThroughItsOwnLists) {
    pb::PostImage image;
    GetParam().fill(image);

    auto view = PostInfoOf(image);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->AvatarList().size(), 1);
    EXPECT_EQ(view->AvatarList()[0].avatar_id(), 1);
    EXPECT_EQ(view->RoomList()[0].id(), "room");
    EXPECT_EQ(view->DecoList()[0].id(), "deco");

    // The lists are the picture's own: a removal through the view shows in the wire message.
    view->DecoList().RemoveLast();
    view->AvatarList().Add()->set_avatar_id(2);
    // Encoding and parsing again shows that the edits reached the message: removing the only
    // decoration leaves 0, and adding avatar 2 to avatar 1 gives 2.
    pb::PostImage decoded;
    ASSERT_TRUE(decoded.ParseFromString(image.SerializeAsString()));
    const auto reread = PostInfoOf(decoded);
    EXPECT_EQ(reread->DecoList().size(), 0);
    EXPECT_EQ(reread->AvatarList().size(), 2);

    EXPECT_EQ(CollabPostInfoOf(image) != nullptr, GetParam().collab);
}

TEST_P(PostInfoViewVariantTest, ConstPictureGivesAConstViewOfTheSameLists) {
    pb::PostImage image;
    GetParam().fill(image);
    const pb::PostImage& readOnly = image;

    const auto view = PostInfoOf(readOnly);
    ASSERT_NE(view, nullptr);
    // The view made inside this line is temporary, but the address compared is that of the
    // picture's own list, so both views must give the same one.
    EXPECT_EQ(&view->RoomList(), &PostInfoOf(image)->RoomList());
    EXPECT_EQ(CollabPostInfoOf(readOnly) != nullptr, GetParam().collab);
}

// The lambda names each test after its variant. Google Test accepts only letters, digits and
// underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(Variants, PostInfoViewVariantTest, testing::ValuesIn(Variants()),
                         [](const testing::TestParamInfo<VariantCase>& info) { return info.param.name; });

TEST(PostInfoViewTest, PictureWithoutContentHasNoView) {
    pb::PostImage image;
    image.set_image_id("i");
    EXPECT_EQ(PostInfoOf(image), nullptr);
    EXPECT_EQ(CollabPostInfoOf(image), nullptr);

    // Content that arrived only under a member this schema does not know.
    pb::PostImage unknownMember;
    // The explicit length 3 is needed because the literal contains a zero byte, where a plain C
    // string would end. Parsing still succeeds, since protobuf keeps fields it does not know
    // instead of rejecting them.
    ASSERT_TRUE(unknownMember.ParseFromString(std::string("\x9A\x07\x00", 3)));
    EXPECT_EQ(PostInfoOf(unknownMember), nullptr);
}

// The view is made before the options are set and still sees them, so it looks at the message on
// every call. Null means the option was never set; an option that is set but empty gives a pointer
// whose blur type reads as NONE.
TEST(PostInfoViewTest, OptionsAreAbsentOrTheVariantsOwn) {
    pb::SoloPostInfoV2 solo;
    PostInfoView<pb::SoloPostInfoV2> view(solo);
    EXPECT_EQ(view.BlurOption(), nullptr);
    EXPECT_EQ(view.FilterOption(), nullptr);

    // Present but empty is not absent.
    solo.mutable_blur_option();
    solo.mutable_filter_option()->set_filter_id("f");
    ASSERT_NE(view.BlurOption(), nullptr);
    EXPECT_EQ(view.BlurOption(), &solo.blur_option());
    EXPECT_EQ(view.BlurOption()->blur_type(), pb::BlurOption::NONE);
    ASSERT_NE(view.FilterOption(), nullptr);
    EXPECT_EQ(view.FilterOption()->filter_id(), "f");
}

// Both collab variants decoded from their own field numbers: mix 4 to 11, mash-up 7 to 14.
TEST(PostInfoViewTest, CollabViewReadsTheOriginalPostFieldsOfBothVariants) {
    struct Case {
        std::string name;
        std::string bytes;
    };
    // Written as raw bytes so that the field numbers themselves are tested: setters would follow a
    // renumbered schema and hide the change. The length beside each literal must be changed
    // together with it. A hex escape also takes in any hex digits after it, so the one-letter
    // texts use o, p, i and t, not a to f.
    const Case cases[] = {
        // mix_v2 (111): original_post_profile 4, post_profile 5, original_post_id 6,
        // no_original_post_reason 7, original_post_thumb_url 8, is_original_post_use_rental 9,
        // blur_option 10
        {"Mix", std::string("\xFA\x06\x18"
                            "\x22\x03\x0A\x01o"
                            "\x2A\x03\x0A\x01p"
                            "\x32\x01i"
                            "\x38\x02"
                            "\x42\x01t"
                            "\x48\x01"
                            "\x52\x02\x08\x01",
                            27)},
        // mash_up_v2 (112): the same fields numbered 7 to 13
        {"MashUp", std::string("\x82\x07\x18"
                               "\x3A\x03\x0A\x01o"
                               "\x42\x03\x0A\x01p"
                               "\x4A\x01i"
                               "\x50\x02"
                               "\x5A\x01t"
                               "\x60\x01"
                               "\x6A\x02\x08\x01",
                               27)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pb::PostImage image;
        ASSERT_TRUE(image.ParseFromString(c.bytes));
        const auto collab = CollabPostInfoOf(image);
        ASSERT_NE(collab, nullptr);
        ASSERT_NE(collab->OriginalPostProfile(), nullptr);
        EXPECT_EQ(collab->OriginalPostProfile()->mid(), "o");
        ASSERT_NE(collab->PostProfile(), nullptr);
        EXPECT_EQ(collab->PostProfile()->mid(), "p");
        EXPECT_EQ(collab->OriginalPostId(), "i");
        EXPECT_EQ(collab->NoOriginalPostReason(), pb::NoPostReasonType::BLOCK);
        EXPECT_EQ(collab->OriginalPostThumbUrl(), "t");
        EXPECT_TRUE(collab->IsOriginalPostUseRental());
        ASSERT_NE(collab->BlurOption(), nullptr);
        EXPECT_EQ(collab->BlurOption()->blur_type(), pb::BlurOption::BACK_BLUR);

        // Through the plain view the same picture answers as well.
        const IPostInfo& plain = *collab;
        EXPECT_EQ(plain.BlurOption(), collab->BlurOption());
    }
}

// Message fields that are unset come back as null, while text and enum fields have no such state
// and read as "" and NONE. Callers must check the two profiles before using them.
TEST(PostInfoViewTest, AbsentProfilesReadAsNone) {
    pb::MixPostInfoV2 mix;
    CollabPostInfoView<pb::MixPostInfoV2> view(mix);
    EXPECT_EQ(view.OriginalPostProfile(), nullptr);
    EXPECT_EQ(view.PostProfile(), nullptr);
    EXPECT_EQ(view.OriginalPostId(), "");
    EXPECT_EQ(view.NoOriginalPostReason(), pb::NoPostReasonType::NONE);
}

// The second mutable_mix_v2() returns the same submessage, so the view made while the id was
// "first" now answers "second".
TEST(PostInfoViewTest, ViewFollowsTheVariantItWasMadeFrom) {
    pb::PostImage image;
    image.mutable_mix_v2()->set_original_post_id("first");
    const auto collab = CollabPostInfoOf(image);
    image.mutable_mix_v2()->set_original_post_id("second");
    EXPECT_EQ(collab->OriginalPostId(), "second");
}

// Only the variants of the right shape make views.
static_assert(Tamsine::Proto::PostContent<pb::ShopMixPostInfoV2>);
// Checked when compiling. The picture itself lacks the lists of a variant, so it must not be
// accepted as content by mistake.
static_assert(!Tamsine::Proto::PostContent<pb::PostImage>);
static_assert(Tamsine::Proto::CollabPostContent<pb::MashUpPostInfoV2>);
static_assert(!Tamsine::Proto::CollabPostContent<pb::SoloPostInfoV2>);
static_assert(!Tamsine::Proto::CollabPostContent<pb::ShopMixPostInfoV2>);

}  // namespace
