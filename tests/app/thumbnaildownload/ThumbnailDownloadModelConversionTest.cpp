// What the bulk save's model makes of one wire post: the poster, the other poster, the marks by
// the first picture's content, empty entries for pictures it cannot use, and counts from outside.
#include <gtest/gtest.h>

#include <google/protobuf/util/json_util.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "app/master/IBannedGiphyMaster.h"
#include "app/post/PostThumbInfo.h"
#include "app/thumbnaildownload/ThumbnailDownloadModel.h"

namespace {

using Tamsine::ThumbnailDownload::ThumbnailDownloadModel;

// A parse failure is recorded with the JSON text but does not end the test, so the post is still
// returned and the expectations after it may fail as well. The parser rejects unknown field names
// by default, so a misspelled key in a test's JSON shows up here.
pb::PostInfo WirePost(const std::string& json) {
    pb::PostInfo post;
    const auto status = google::protobuf::util::JsonStringToMessage(json, &post);
    EXPECT_TRUE(status.ok()) << status.message() << ": " << json;
    return post;
}

// The parameter is named url, yet the test using this class puts "banned" in the decoration's id.
// The two literals have to stay equal for useBannedDeco to be set.
class BannedGif final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view url) const override { return url == "banned"; }
};

TEST(ThumbnailDownloadModelConversionTest, PosterAndOpponentFollowTheFirstPicturesContent) {
    // The opponent has three outcomes: nullopt when the content has no other poster, an empty
    // string when there is one whose post is gone, and otherwise the name.
    struct Case {
        const char* what;
        const char* picture;
        std::string userName;
        std::string userId;
        std::optional<std::string> opponent;
        bool isMix;
        bool isSwitch;
        pb::NoPostReasonType::Enum reason;
    };
    // In the deleted mix the wire still names "Bo", but the expected opponent is empty: the reason
    // wins over the name. A mix sets only isMix and a mash-up only isSwitch.
    const Case cases[] = {
        {"solo", R"({"soloV2": {"profile": {"name": "Ann", "playerCode": "A1"}}})", "Ann", "A1", std::nullopt, false,
         false, pb::NoPostReasonType::NONE},
        {"mix", R"({"mixV2": {"postProfile": {"name": "Ann", "playerCode": "A1"}, "originalPostProfile": {"name": "Bo"}}})",
         "Ann", "A1", "Bo", true, false, pb::NoPostReasonType::NONE},
        {"mix of a deleted post",
         R"({"mixV2": {"postProfile": {"name": "Ann"}, "originalPostProfile": {"name": "Bo"}, "noOriginalPostReason": "DELETED"}})",
         "Ann", "", "", true, false, pb::NoPostReasonType::DELETED},
        {"mash-up", R"({"mashUpV2": {"postProfile": {"name": "Ann", "playerCode": "A1"}, "originalPostProfile": {"name": "Cy"}}})",
         "Ann", "A1", "Cy", false, true, pb::NoPostReasonType::NONE},
        {"mash-up of a withdrawn poster",
         R"({"mashUpV2": {"postProfile": {"name": "Ann"}, "noOriginalPostReason": "WITHDRAW"}})", "Ann", "", "", false,
         true, pb::NoPostReasonType::WITHDRAW},
        {"shop solo", R"({"shopSoloV2": {}})", "", "", std::nullopt, false, false, pb::NoPostReasonType::NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One picture and a count of 1 agree, so each case tests the content alone.
        const auto post = WirePost(std::string(R"({"postId": "p", "postImageCount": 1, "imageList": [)") + c.picture + "]}");
        // No banned list is passed here, and the conversion has to manage with null.
        const auto vm = ThumbnailDownloadModel::ConvertToVm(post, nullptr);
        EXPECT_EQ(vm->PostId(), "p");
        EXPECT_EQ(vm->UserName(), c.userName);
        EXPECT_EQ(vm->UserId(), c.userId);
        // Comparing optionals keeps nullopt and an empty string apart, which the solo and deleted
        // cases rely on.
        EXPECT_EQ(vm->OpponentName(), c.opponent);
        EXPECT_EQ(vm->IsMix(), c.isMix);
        EXPECT_EQ(vm->IsSwitch(), c.isSwitch);
        EXPECT_EQ(vm->NoPostReason(), c.reason);
        EXPECT_EQ(vm->PostImageCount(), 1);
        EXPECT_FALSE(vm->IsSelected().Value());
        ASSERT_EQ(vm->PostThumbInfoList().size(), 1u);
        EXPECT_TRUE(vm->PostThumbInfoList()[0]);
    }
}

TEST(ThumbnailDownloadModelConversionTest, UnusablePicturesLeaveEmptyEntriesInTheirPlaces) {
    const BannedGif banned;
    // Only the middle picture has content. If unusable ones were skipped, "ok" would move from
    // index 1 to index 0 and the list would shrink below the count of 3.
    const auto post = WirePost(R"({"postId": "p", "postImageCount": 3, "imageList": [
        {"imageId": "none"},
        {"imageId": "ok", "thumbUrl": "http://t/ok", "soloV2": {"decoList": [{"category": "GIPHY", "id": "banned"}]}},
        {"imageId": "none-either"}]})");
    const auto vm = ThumbnailDownloadModel::ConvertToVm(post, &banned);
    ASSERT_EQ(vm->PostThumbInfoList().size(), 3u);
    EXPECT_FALSE(vm->PostThumbInfoList()[0]);
    ASSERT_TRUE(vm->PostThumbInfoList()[1]);
    EXPECT_EQ(vm->PostThumbInfoList()[1]->thumbUrl, "http://t/ok");
    EXPECT_TRUE(vm->PostThumbInfoList()[1]->useBannedDeco);
    EXPECT_FALSE(vm->PostThumbInfoList()[2]);
    // The first picture has no content: no poster.
    EXPECT_EQ(vm->UserName(), "");
    EXPECT_FALSE(vm->OpponentName().has_value());

    // With no pictures at all there is no first picture to read a poster from, so the text fields
    // stay empty and the list has no entries, not even an empty one.
    const auto empty = ThumbnailDownloadModel::ConvertToVm(WirePost(R"({"postId": "e"})"), nullptr);
    EXPECT_TRUE(empty->PostThumbInfoList().empty());
    EXPECT_FALSE(empty->IsMix());
    EXPECT_EQ(empty->UserId(), "");
}

TEST(ThumbnailDownloadModelConversionTest, SelectedCountStaysInRangeForCountsFromOutside) {
    // The session, account and banned list are all null: caching, counting and selecting need none
    // of them.
    ThumbnailDownloadModel model(nullptr, nullptr, nullptr);
    const auto Post = [](const std::string& id, std::int64_t count) {
        return WirePost(R"({"postId": ")" + id + R"(", "postImageCount": )" + std::to_string(count) + "}");
    };
    // A negative count would let a selection slip under the limit.
    const auto negative = model.GetModel(Post("neg", -50));
    EXPECT_EQ(negative->PostImageCount(), 0);
    // Two selections of 2147483647 add up to 4294967294, which does not fit in 32 bits. The total
    // has to stop at the maximum and not wrap to a negative number.
    const auto huge = model.GetModel(Post("huge", std::numeric_limits<std::int32_t>::max()));
    const auto again = model.GetModel(Post("again", std::numeric_limits<std::int32_t>::max()));
    for (const auto& vm : {negative, huge, again}) vm->SetIsSelected(true);
    EXPECT_EQ(model.GetSelectedCount(), std::numeric_limits<std::int32_t>::max());
    // The cache hands back the first view model of an id, whatever the later wire post says.
    EXPECT_EQ(model.GetModel(Post("huge", 1)), huge);
    // The post whose count became 0 is handed out too: selection depends on the flag, not on the
    // number of pictures.
    EXPECT_EQ(model.GetAllSelectedViewModels().size(), 3u);
    // Without an account both halves of the pair are empty.
    EXPECT_EQ(model.GetSelfUser(), std::make_pair(std::string(), std::string()));
}

}  // namespace
