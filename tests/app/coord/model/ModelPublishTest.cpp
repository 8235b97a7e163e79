// Publishing from the outfit model against the loopback server: what each request carries, the
// order of the uploads, what the answers change locally, and the guards around a publish.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/savedata/TrackEventCountAccessor.h"
#include "app/user/UserItemData.h"
#include "app/utility/graphics/Texture2DExtension.h"
#include "engine/render/Texture2D.h"
#include "app/user/AvatarData.h"
#include "engine/tasks/CancellationToken.h"
#include "tests/app/coord/model/ModelPublishFixture.h"

namespace ModelPublishTesting {
namespace {

using Tamsine::UserEvent;
using Tamsine::Coord::PublishOption;
using Tamsine::SaveData::CoordItemDraftData;
using Tamsine::SaveData::FaceCacheDraftData;

// Publishes are started on a real model, driven frame by frame to their end, and judged from three
// sides: the requests and uploads the loopback server recorded, the events sent, and local state
// such as owned items, thumbnails and the saving flag. Publisher makes the model, so it comes
// before avatars are added; a test of several pictures stores its pages first, then selects the
// Multi type and calls Init. A started publish is a pending task, which Finish or a hand-written
// frame loop has to drive. Where a test loops over variants, the server script is reset and the
// model made again, while event counts run on over the rounds.
class ModelPublishTest : public ModelPublishFixture {
protected:
    // The user's avatars 41 (dress) and 42 (dress and hair) in the picture, 42 shown or not.
    void TwoOfMine(bool bothShown) {
        AddMine(41, -1, {Dress01});
        AddMine(42, 1, {Dress01, Hair01});
        if (!bothShown) {
            // The flag is written straight to the avatar's entry, so the indexes are brought up to
            // date by a call of their own.
            model->Avatar().GetAvatar(42)->IsShow = false;
            model->Avatar().RefreshIndex();
        }
    }
    // Gives back the running task, not its result: the caller passes it to Finish, or reads it at
    // once where the model should answer without a frame. The last argument is an empty
    // cancellation token, so a test that cancels calls SaveCoord itself.
    Engine::Task<Model::NewPostResponsePtr> Save(bool shouldSaveAvatar, std::string caption = "hello",
                                                 std::vector<std::string> tags = {"summer"}) {
        return model->SaveCoord(shouldSaveAvatar, std::move(caption), std::move(tags), {});
    }
    // Reads the stored count of an event, whereas Tracked lists what was sent, in order. The
    // once-only events are checked on both sides.
    std::int32_t CountOf(UserEvent event) { return db->TrackEventCountAccessor().GetCount(event); }
    // Mean absolute channel difference of two JPEGs of one size; huge when they differ in size.
    static double Distance(const std::string& a, const Model::Bytes& b) {
        Engine::DecodedImage left, right;
        std::string error;
        const std::vector<std::uint8_t> leftBytes(a.begin(), a.end());
        // Data that does not decode also gives 1e9. A broken upload is then equally far from both
        // reference heads, and the strict less-than in the head check fails instead of passing by
        // chance.
        if (!Engine::ImageCodec::Decode(leftBytes, left, error) || !Engine::ImageCodec::Decode(b, right, error) ||
            left.rgba.size() != right.rgba.size() || left.rgba.empty())
            return 1e9;
        double sum = 0;
        // The difference is taken in int, so 10 against 250 adds 240. Alpha counts as a channel:
        // for two pixels, eight values, a single difference of 16 gives a mean of 2.
        for (std::size_t i = 0; i < left.rgba.size(); ++i) sum += std::abs(int(left.rgba[i]) - int(right.rgba[i]));
        return sum / static_cast<double>(left.rgba.size());
    }
    int OwnedCount(const std::string& itemId) {
        // An item that was never owned and one with a count of zero or less both read as 0, so the
        // reward can be checked whether or not an entry exists.
        const auto item = owned.GetOrDefault(itemId);
        return item && item->Count.Value() > 0 ? item->Count.Value() : 0;
    }
};

TEST_F(ModelPublishTest, ASoloPostWithTwoAvatarsOfMineUploadsTheirHeadsFirstAndSendsTheWholeTable) {
    Publisher();
    TwoOfMine(true);
    Tamsine::SaveData::CoordPostSettingAccessor::PostSettingData setting;
    // Mutual together with the fan flag should come out as FRIEND_WITH_FANCLUB on the mix option;
    // the same choice without the flag gives plain FRIEND in the test with one avatar shown.
    setting.PairOption = PublishOption::Mutual;
    setting.PairWithFan = true;
    // The most open choice is set on purpose: the DISABLE expected below can then come from the
    // two shown avatars and not from the setting.
    setting.SwitchOption = PublishOption::All;
    model->SetPostSetting(setting);

    const auto response = Finish(Save(true, "caption", {"a", "b"}));
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->result(), pb::NewPostResponse::SUCCESS);

    // One URL request: the two heads, then the picture.
    ASSERT_EQ(SlotRequests(), (std::vector<std::vector<std::pair<pb::UploadType, int>>>{
                                  {{pb::AVATAR_THUMB, 2}, {pb::POST_THUMB, 1}}}));
    // The uploads are looked up by the address named in the post request, so the size and head
    // checks below also prove that the request names the address where that very picture was put.
    const auto puts = Puts();
    ASSERT_EQ(puts.size(), 3u);
    for (const auto& put : puts) {
        EXPECT_EQ(put.Header("Content-Type"), "image/jpeg");
        EXPECT_EQ(put.Header("Cache-Control"), "max-age=604800");
    }

    const auto sent = Requests<pb::NewPostRequest>(NewPostPath);
    ASSERT_EQ(sent.size(), 1u);
    const pb::NewPostRequest& request = sent[0];
    ASSERT_EQ(request.post_image_list_size(), 1);
    const pb::NewPostImage& image = request.post_image_list(0);
    EXPECT_EQ(JpegSize(PutFor(image.fashion_thumb())), (std::pair{375, 542}));
    ASSERT_EQ(image.avatar_list_size(), 2);
    for (const auto& avatar : image.avatar_list()) {
        EXPECT_TRUE(avatar.avatar_thumb().empty()) << "the picture's avatars carry no thumbnail";
        // Guards the next line: with an empty list the index would be -1. The skin entry is
        // expected last, after the worn items.
        ASSERT_GT(avatar.fashion_list_size(), 0);
        EXPECT_EQ(avatar.fashion_list(avatar.fashion_list_size() - 1).category(), pb::SKIN);
        EXPECT_TRUE(avatar.has_avatar_position());
    }
    EXPECT_TRUE(image.has_blur_option());
    EXPECT_TRUE(image.has_filter_option());
    // Nobody else's avatar is in this picture; the mix test is where this kind of list gets
    // filled.
    EXPECT_EQ(image.original_post_avatar_list_size(), 0);
    EXPECT_EQ(request.mix_publish_option(), pb::MixMashUpPublishOption::FRIEND_WITH_FANCLUB);
    EXPECT_EQ(request.mash_up_publish_option(), pb::MixMashUpPublishOption::DISABLE)
        << "two avatars of mine shown: nobody may mash it up";
    EXPECT_TRUE(request.save_avatar());
    EXPECT_FALSE(request.is_debug());
    EXPECT_EQ(request.caption_body(), "caption");
    EXPECT_EQ(std::vector<std::string>(request.caption_tags().begin(), request.caption_tags().end()),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(request.rental_shop_id().empty());
    EXPECT_TRUE(request.initial_trial_shop_id().empty());

    // Each avatar's head went to its own address: the first head URL is 41's.
    ASSERT_EQ(request.update_avatar_list_size(), 2);
    EXPECT_EQ(request.update_avatar_list(0).avatar_id(), 41);
    EXPECT_EQ(request.update_avatar_list(1).avatar_id(), 42);
    // The heads are rendered once more as references, in the order of the ids given, so index 0 is
    // 41 and index 1 is 42.
    auto heads = model->CreateFaceThumbnails({41, 42}, {});
    const auto rendered = Finish(heads);
    ASSERT_EQ(rendered.size(), 2u);
    ASSERT_TRUE(rendered[0] && rendered[1]);
    for (int i = 0; i < 2; ++i) {
        const std::string put = PutFor(request.update_avatar_list(i).avatar_thumb());
        // The check is relative, not byte for byte: an upload has to be nearer to its own avatar's
        // head than to the other one, which 1 - i selects. Swapped addresses would turn both
        // comparisons round.
        EXPECT_LT(Distance(put, *rendered[i]), Distance(put, *rendered[1 - i]))
            << "avatar " << request.update_avatar_list(i).avatar_id() << " got the other's head";
    }

    // After SUCCESS: the new thumbnails, the reward, the first-post events, the tutorial count.
    EXPECT_EQ(avatars.GetAvatar(41)->ThumbUrl().Value(), request.update_avatar_list(0).avatar_thumb());
    EXPECT_EQ(avatars.GetAvatar(42)->ThumbUrl().Value(), request.update_avatar_list(1).avatar_thumb());
    EXPECT_EQ(OwnedCount(RewardItem), 1);
    EXPECT_EQ(CountOf(UserEvent::PostFinish1st), 1);
    EXPECT_EQ(Tracked(), (std::vector<std::string>{NameOf(UserEvent::PostFinish1st), NameOf(UserEvent::PostFinish)}));
    EXPECT_EQ(tutorial->GetPostCreateCount(), 1);
    EXPECT_TRUE(model->isSavingPost) << "a post the server took keeps the stores off while the scene leaves";
    EXPECT_FALSE(model->IsPublishing());

    // The once-only event is not sent again.
    Finish(Save(false));
    EXPECT_EQ(Tracked(), (std::vector<std::string>{NameOf(UserEvent::PostFinish1st), NameOf(UserEvent::PostFinish),
                                                   NameOf(UserEvent::PostFinish)}));
}

TEST_F(ModelPublishTest, AnInitialTrialPostNamesItsShopAndSendsTheTrialsFirstEvent) {
    PublishMode trial;
    trial.initialTrial = true;
    Publisher(trial);
    AddMine(41, -1, {Dress01});
    // The result is fixed here, so the test rests on what the model does with a success and not on
    // how the server judges a trial post.
    script().ForceNextResult(LocalServer::PostServiceHandler::AnyCreateCall, pb::NewPostResponse::SUCCESS);
    ASSERT_NE(Finish(Save(false)), nullptr);
    const auto sent = Requests<pb::NewPostRequest>(NewPostPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].initial_trial_shop_id(), "trial-shop");
    // In a trial StartPostFinish takes the place of PostFinish1st, whose count stays at 0 and is
    // left for the first ordinary post. PostFinish is sent in both cases.
    EXPECT_EQ(CountOf(UserEvent::StartPostFinish), 1);
    EXPECT_EQ(CountOf(UserEvent::PostFinish1st), 0);
    EXPECT_EQ(Tracked(), (std::vector<std::string>{NameOf(UserEvent::StartPostFinish), NameOf(UserEvent::PostFinish)}));
    EXPECT_EQ(tutorial->GetPostCreateCount(), 0) << "the trial's post is not counted for the post tutorial";
}

TEST_F(ModelPublishTest, WithoutSavingOutfitsOnlyThePictureIsUploadedAndOneAvatarKeepsItsSwitchSetting) {
    Publisher();
    // With 42 hidden a single avatar of mine is shown, so the switch setting is passed on instead
    // of being forced to DISABLE as it is with two.
    TwoOfMine(false);
    Tamsine::SaveData::CoordPostSettingAccessor::PostSettingData setting;
    setting.SwitchOption = PublishOption::Mutual;
    setting.SwitchWithFan = false;
    // Here DISABLE comes from the setting itself. The pair choice goes to the mix option and the
    // switch choice to the mash-up option, and the two differ so that a mix-up would show.
    setting.PairOption = PublishOption::Disable;
    model->SetPostSetting(setting);

    ASSERT_NE(Finish(Save(false)), nullptr);
    EXPECT_EQ(SlotRequests(), (std::vector<std::vector<std::pair<pb::UploadType, int>>>{{{pb::POST_THUMB, 1}}}));
    EXPECT_EQ(Puts().size(), 1u);
    const auto sent = Requests<pb::NewPostRequest>(NewPostPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].save_avatar());
    EXPECT_EQ(sent[0].update_avatar_list_size(), 0);
    ASSERT_EQ(sent[0].post_image_list(0).avatar_list_size(), 1) << "the hidden avatar is not in the picture";
    EXPECT_EQ(sent[0].mash_up_publish_option(), pb::MixMashUpPublishOption::FRIEND);
    EXPECT_EQ(sent[0].mix_publish_option(), pb::MixMashUpPublishOption::DISABLE);
}

TEST_F(ModelPublishTest, ThumbnailsOfCurrentOutfitsAreKeptAndTheUpdateListStillNamesEveryAvatar) {
    Publisher();
    TwoOfMine(true);
    google::protobuf::RepeatedPtrField<pb::UserAvatarInfo> infos;
    for (std::int64_t id : {41, 42}) {
        pb::UserAvatarInfo* info = infos.Add();
        info->set_avatar_id(id);
        info->set_thumb_url("http://kept/" + std::to_string(id));
        // The stored outfit is copied from what the model reports for the avatar now, so both
        // match and the thumbnail counts as current. This is why the avatars are added to the
        // model before the user's data is replaced.
        for (const auto& item : model->GetFashionItemsFromAvatar(id)) *info->add_fashion_list() = item;
    }
    avatars = Tamsine::ClientUser::ClientUserAvatarModel(infos, {});

    Finish(Save(true));
    // Outfits are being saved, yet no head address is asked for, because both thumbnails still
    // fit.
    EXPECT_EQ(SlotRequests(), (std::vector<std::vector<std::pair<pb::UploadType, int>>>{{{pb::POST_THUMB, 1}}}));
    const auto sent = Requests<pb::NewPostRequest>(NewPostPath);
    ASSERT_EQ(sent.size(), 1u);
    // Keeping a thumbnail does not drop its avatar from the list: the old address is sent in place
    // of a new one.
    ASSERT_EQ(sent[0].update_avatar_list_size(), 2);
    EXPECT_EQ(sent[0].update_avatar_list(0).avatar_thumb(), "http://kept/41");
    EXPECT_EQ(sent[0].update_avatar_list(1).avatar_thumb(), "http://kept/42");
}

TEST_F(ModelPublishTest, RentalsTurnSavingOffListOnlyShownWearersAndRefreshOnlyMissingThumbnails) {
    Tamsine::SaveData::RentalPostTempDraftData rental;
    rental.ShopId = "shop-3";
    // Maps a rented item to its wearer, with 0 for the room. 41 is shown and 42 hidden, so R-1 and
    // R-2 are sent and R-3 is not.
    rental.UseRentalShopItemIdAndAvatarIdDict = {{"R-1", 41}, {"R-2", 0}, {"R-3", 42}};
    db->RentalPostTempDraftAccessor().getCollection().Upsert(rental);
    // 42 has a thumbnail of another outfit: in rental mode it is not refreshed.
    google::protobuf::RepeatedPtrField<pb::UserAvatarInfo> infos;
    // 41 has no thumbnail address at all, which makes it the one head to upload in rental mode.
    infos.Add()->set_avatar_id(41);
    pb::UserAvatarInfo* kept = infos.Add();
    kept->set_avatar_id(42);
    kept->set_thumb_url("http://kept/42");
    avatars = Tamsine::ClientUser::ClientUserAvatarModel(infos, {});
    PublishMode rentalMode;
    rentalMode.rentalShopId = "shop-3";
    Publisher(rentalMode);
    TwoOfMine(false);

    // Saving is asked for, but the rental mode overrides it: the request says false and carries no
    // update list, even though a head was uploaded for 41.
    Finish(Save(true));
    EXPECT_EQ(SlotRequests(), (std::vector<std::vector<std::pair<pb::UploadType, int>>>{
                                  {{pb::AVATAR_THUMB, 1}, {pb::POST_THUMB, 1}}}));
    const auto sent = Requests<pb::NewPostRequest>(NewPostPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rental_shop_id(), "shop-3");
    EXPECT_EQ(std::vector<std::string>(sent[0].rental_item_id_list().begin(), sent[0].rental_item_id_list().end()),
              (std::vector<std::string>{"R-1", "R-2"}))
        << "the hidden avatar's rental is left out, the room's kept";
    EXPECT_FALSE(sent[0].save_avatar());
    EXPECT_EQ(sent[0].update_avatar_list_size(), 0);
}

TEST_F(ModelPublishTest, AMixAndAMashUpSendTheirOwnRequests) {
    for (const bool mix : {true, false}) {
        SCOPED_TRACE(mix ? "mix" : "mash-up");
        // Clears what the server recorded in the round before; otherwise the second round would
        // still find requests of the first one.
        script().Reset();
        Publisher();
        Tamsine::Coord::Define::CoordSceneParam param;
        param.postId = "src-1";
        param.targetMid = "owner";
        (mix ? model->mixInfo : model->mashupInfo) = param;
        AddMine(41, -1, {Dress01});
        Tamsine::Avatar* theirs = Body({Dress01});
        // An avatar of the source post stands beside mine. It must not appear in avatar_list; a
        // mix names it in original_post_avatar_list instead.
        model->Avatar().AddAvatar(900, theirs, false, "theirs", true);
        model->Avatar().RefreshIndex();

        const auto response = Finish(Save(true, "mixed", {"t"}));
        ASSERT_NE(response, nullptr);
        // Neither kind may fall back to the ordinary post request, even though both start from the
        // same SaveCoord call.
        EXPECT_TRUE(Requests<pb::NewPostRequest>(NewPostPath).empty());
        if (mix) {
            const auto sent = Requests<pb::NewMixRequest>(NewMixPath);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].original_post_id(), "src-1");
            // A mix carries its picture in collab_thumb and a mash-up in fashion_thumb; the size
            // is the same as for a solo post.
            EXPECT_EQ(JpegSize(PutFor(sent[0].collab_thumb())), (std::pair{375, 542}));
            ASSERT_EQ(sent[0].avatar_list_size(), 1);
            EXPECT_EQ(sent[0].avatar_list(0).avatar_id(), 41);
            ASSERT_EQ(sent[0].original_post_avatar_list_size(), 1);
            EXPECT_EQ(sent[0].original_post_avatar_list(0).avatar_id(), 900);
            EXPECT_TRUE(sent[0].save_avatar());
            EXPECT_EQ(sent[0].update_avatar_list_size(), 1);
            EXPECT_EQ(sent[0].caption_body(), "mixed");
        } else {
            const auto sent = Requests<pb::NewMashUpRequest>(NewMashUpPath);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].original_post_id(), "src-1");
            EXPECT_EQ(JpegSize(PutFor(sent[0].fashion_thumb())), (std::pair{375, 542}));
            ASSERT_EQ(sent[0].avatar_list_size(), 1);
            EXPECT_EQ(sent[0].avatar_list(0).avatar_id(), 41);
            EXPECT_TRUE(sent[0].save_avatar());
        }
        // No reward for a collab, whatever the reply lists.
        EXPECT_EQ(OwnedCount(RewardItem), 0);
    }
    // Checked after the loop because the events of both rounds add up: resetting the script and
    // making the model again clear neither the counts nor the sent list. The mix sends the Pair
    // events, the mash-up the Switch events.
    EXPECT_EQ(CountOf(UserEvent::PairFinish1st), 1);
    EXPECT_EQ(CountOf(UserEvent::SwitchFinish1st), 1);
    EXPECT_EQ(Tracked(), (std::vector<std::string>{NameOf(UserEvent::PairFinish1st), NameOf(UserEvent::PairFinish),
                                                   NameOf(UserEvent::SwitchFinish1st), NameOf(UserEvent::SwitchFinish)}));
}

// ---- refusals and the guards

struct RefusalCase {
    const char* name;
    // A plain int and not the enum, so that a value the enum does not name, such as 99, can be
    // forced as well.
    int result;
    // Whether the answer is handled as a post the server kept. This is wider than SUCCESS:
    // INITIAL_TRIAL_USED and CAN_NOT_SELECT_SHOP count as taken, while an unknown value counts as
    // refused.
    bool taken;
};

class ModelPublishRefusalTest : public ModelPublishTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ModelPublishRefusalTest, OnlyAPostTheServerKeptSendsTheEventsAndKeepsTheStoresOff) {
    const RefusalCase& c = GetParam();
    PostTempDraftData page;
    // The page has to exist in the store before the move, since the moved placement is later read
    // back from page 0.
    page.PostIndex = 0;
    db->PostTempDraftAccessor().Save(page);
    Publisher();
    Tamsine::Avatar* body = AddMine(41, -1, {Dress01});
    script().ForceNextResult(LocalServer::PostServiceHandler::AnyCreateCall, c.result);

    const auto response = Finish(Save(false));
    // A refusal still hands its response to the caller, who can then tell the reasons apart. Null
    // is kept for a publish that got no answer.
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->result(), c.result);
    EXPECT_EQ(model->isSavingPost, c.taken);
    EXPECT_EQ(CountOf(UserEvent::PostFinish1st), c.taken ? 1 : 0) << "a refusal uses up no first-post event";
    EXPECT_EQ(Tracked().size(), c.taken ? 2u : 0u);

    // A move after a refused publish reaches the working draft again.
    body->SetPosition(3, 4, 0);
    // Goes through the store guard: with isSavingPost up nothing is written, so a kept post leaves
    // the draft without the new position, and after a refusal x = 3 is found again.
    model->SaveMoverTempDraftData();
    const auto stored = model->GetMoverTempDraftData(0);
    // Missing and empty drafts count as not moved, and testing for them first keeps front() from
    // being called on an empty list.
    const bool moved = stored && !stored->empty() && stored->front().AvatarPos.x == 3;
    EXPECT_EQ(moved, !c.taken);
}

INSTANTIATE_TEST_SUITE_P(Results, ModelPublishRefusalTest,
                         ::testing::Values(RefusalCase{"NgWord", pb::NewPostResponse::NG_WORD, false},
                                           RefusalCase{"NotValid", pb::NewPostResponse::NOT_VALID, false},
                                           RefusalCase{"Unknown", 99, false},
                                           RefusalCase{"InitialTrialUsed", pb::NewPostResponse::INITIAL_TRIAL_USED, true},
                                           RefusalCase{"CanNotSelectShop", pb::NewPostResponse::CAN_NOT_SELECT_SHOP, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelPublishTest, AFailedRequestGivesNothingAndLowersTheSavingFlag) {
    Publisher();
    AddMine(41, -1, {Dress01});
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::INTERNAL;
    failure.detail = "boom";
    // The failure is queued for the post request alone, so the address request and the upload
    // before it run normally. An RPC error has no response to pass on, hence null.
    script().Enqueue(NewPostPath, failure);
    EXPECT_EQ(Finish(Save(false)), nullptr);
    EXPECT_FALSE(model->isSavingPost);
    EXPECT_EQ(OwnedCount(RewardItem), 0);
    EXPECT_TRUE(Tracked().empty());
}

TEST_F(ModelPublishTest, ASecondPublishWhileOneRunsReturnsAtOnceAndSendsNothing) {
    Publisher();
    AddMine(41, -1, {Dress01});
    auto first = Save(false);
    // Started before any frame is driven, while the first is pending. It must be complete at once,
    // so it is not passed to Finish: a wait there would hide a second publish that was merely
    // queued.
    auto second = Save(false);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.Result(), nullptr);
    EXPECT_TRUE(model->IsPublishing());
    // The refused second call must not disturb the first, neither its result nor its flag, which
    // drops only when the first one ends.
    ASSERT_NE(Finish(first), nullptr);
    EXPECT_EQ(Requests<pb::NewPostRequest>(NewPostPath).size(), 1u);
    EXPECT_EQ(SlotRequests().size(), 1u);
    EXPECT_FALSE(model->IsPublishing());
}

TEST_F(ModelPublishTest, ACaptionOverTheCapIsAnsweredAtOnceWithoutRenderOrRequest) {
    Publisher();
    AddMine(41, -1, {Dress01});
    int renders = 0;
    // Replaces the real render with a counter, which shows whether the publish got as far as
    // rendering. Giving no picture ends it there with null and without a request.
    model->SetPublishPictureRenderer([&](Engine::CancellationToken) -> Engine::Task<std::optional<Model::Bytes>> {
        ++renders;
        co_return std::nullopt;
    });
    // 500 characters outside the BMP are 1,000 units: one more is over.
    std::string atCap;
    // One such character is four UTF-8 bytes, two UTF-16 units and one code point. The string is
    // 2,000 bytes but exactly 1,000 units, so a count in bytes would wrongly refuse it, and a
    // count in code points would let the longer one through.
    for (int i = 0; i < 500; ++i) atCap += "\xF0\x9F\x98\x80";
    auto over = Save(false, atCap + "a");
    ASSERT_TRUE(over.IsCompleted());
    // Unlike the other guards, this one answers with a response made locally, so the caller can
    // name the reason although the server was never asked.
    ASSERT_NE(over.Result(), nullptr);
    EXPECT_EQ(over.Result()->result(), pb::NewPostResponse::CAPTION_BODY_CHARACTERS_LIMIT);
    EXPECT_EQ(renders, 0);
    EXPECT_FALSE(model->isSavingPost);
    EXPECT_EQ(script().CallCount(), 0u);
    EXPECT_TRUE(Tracked().empty());

    // At the cap the publish goes on (here to a render that gives nothing).
    EXPECT_EQ(Finish(Save(false, atCap)), nullptr);
    EXPECT_EQ(renders, 1);
    EXPECT_FALSE(model->isSavingPost);
}

TEST_F(ModelPublishTest, AThrowingRenderReachesTheCallerWithTheFlagsLowered) {
    Publisher();
    AddMine(41, -1, {Dress01});
    model->SetPublishPictureRenderer([](Engine::CancellationToken) -> Engine::Task<std::optional<Model::Bytes>> {
        // The co_return after the throw makes the lambda a coroutine. The exception is then stored
        // in the task and comes out when the result is read, instead of leaving the call itself.
        throw std::runtime_error("render broke");
        co_return std::nullopt;
    });
    auto task = Save(true);
    // Driven by hand and for at most 600 frames, so that the exception comes up inside
    // EXPECT_THROW and a publish that hangs fails the assertion instead of blocking the run.
    for (int i = 0; i < 600 && !task.IsCompleted(); ++i) session->Frame();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_THROW(task.Result(), std::runtime_error);
    EXPECT_FALSE(model->isSavingPost);
    EXPECT_FALSE(model->IsPublishing());
    // No address was asked for although outfits were to be saved: the picture is rendered before
    // anything is uploaded, so a failed render leaves nothing on the server.
    EXPECT_TRUE(SlotRequests().empty());
}

TEST_F(ModelPublishTest, CancellingTheCallerOrDisposingTheModelEndsThePublishWithNothing) {
    for (const bool dispose : {false, true}) {
        SCOPED_TRACE(dispose ? "disposed" : "cancelled");
        script().Reset();
        Publisher();
        AddMine(41, -1, {Dress01});
        LocalServer::RpcOutcome hold;
        // The server takes the call but keeps its answer back until Release, which pins the
        // publish at a known point.
        hold.hold = true;
        script().Enqueue(NewPostPath, hold);
        Engine::CancellationTokenSource caller;
        auto task = model->SaveCoord(false, "", {}, caller.Token());
        // Frames move the publish on and the pump gives the call time to reach the server, so both
        // are needed. The loop also stops when the task ends early, and the assertion below then
        // reports it.
        for (int i = 0; i < 3000 && script().HeldCount(NewPostPath) == 0 && !task.IsCompleted(); ++i) {
            session->Frame();
            clock.PumpUntil([&] { return script().HeldCount(NewPostPath) > 0; }, 0.01);
        }
        ASSERT_EQ(script().HeldCount(NewPostPath), 1u) << "the request is in flight";
        if (dispose) model->Dispose();
        else caller.Cancel();
        // The answer is still held at this point, so the publish can end here only through the
        // cancellation or the disposal. Releasing earlier would let a normal reply finish it.
        EXPECT_EQ(Finish(task), nullptr);
        script().Release(NewPostPath);
        // Readable in both rounds, since Dispose ends the model's work but leaves the object in
        // place. The next test destroys the object itself.
        EXPECT_FALSE(model->isSavingPost);
    }
}

TEST_F(ModelPublishTest, DestroyingTheModelWhileAPublishWaitsEndsItWithNothing) {
    // Held where the publish waits: the URL request (the upload), then the post request.
    for (const std::string& path : {SlotsPath, NewPostPath}) {
        SCOPED_TRACE(path);
        script().Reset();
        Publisher();
        AddMine(41, -1, {Dress01});
        LocalServer::RpcOutcome hold;
        hold.hold = true;
        script().Enqueue(path, hold);
        auto task = Save(true);
        for (int i = 0; i < 3000 && script().HeldCount(path) == 0 && !task.IsCompleted(); ++i) {
            session->Frame();
            clock.PumpUntil([&] { return script().HeldCount(path) > 0; }, 0.01);
        }
        ASSERT_EQ(script().HeldCount(path), 1u);
        // The publish is suspended in the middle of its work when its model goes. The answer
        // released next arrives with no model left, and the task must still end with null, without
        // a reward or an event.
        model.reset();
        script().Release(path);
        EXPECT_EQ(Finish(task), nullptr);
    }
    EXPECT_EQ(OwnedCount(RewardItem), 0);
    EXPECT_TRUE(Tracked().empty());
}

TEST_F(ModelPublishTest, DestroyingTheModelWhileThePictureRendersEndsThePublishWithNothing) {
    Publisher();
    AddMine(41, -1, {Dress01});
    // Captures nothing: the renderer dies with the model while its frame still runs.
    model->SetPublishPictureRenderer([](Engine::CancellationToken token) -> Engine::Task<std::optional<Model::Bytes>> {
        while (!token.IsCancellationRequested()) co_await Engine::Tasks::Yield();
        co_return std::nullopt;
    });
    // The renderer waits until its token is cancelled, so the task can finish only if destroying
    // the model cancels that token. One frame is enough to get the render going, and the assertion
    // confirms that it is still waiting.
    auto task = Save(true);
    session->Frame();
    ASSERT_FALSE(task.IsCompleted());
    model.reset();
    EXPECT_EQ(Finish(task), nullptr);
    // The publish was still rendering, the stage before the first request, so the server must not
    // have been called at all.
    EXPECT_EQ(script().CallCount(), 0u);
}

// ---- several pictures

class ModelPublishMultiTest : public ModelPublishTest {
protected:
    static FaceCacheDraftData Face(pb::ItemCategory category, std::int32_t positionY, bool onHair = false) {
        FaceCacheDraftData face;
        face.Category = category;
        face.PositionY = positionY;
        face.IsEyeblowOnHair = onHair;
        return face;
    }
    // Page i: avatar 41 shown at x = i, with its eyebrow raised by i + 1 and over the hair.
    PostTempDraftData Page(std::int32_t index) {
        PostTempDraftData page;
        page.PostIndex = index;
        CoordItemDraftData entry;
        entry.AvatarId = 41;
        entry.IsShow = true;
        entry.AvatarItemIdList = {Dress01, Hair01};
        // The eyebrow value differs from page to page, as does the position, so that pages can be
        // told apart by their pictures; the nose value is the same on all of them.
        entry.FaceCacheDraftDataList = {Face(pb::NOSE, 2), Face(pb::EYEBROW, index + 1, true)};
        page.CoordItemDraftDataList = {entry};
        // Gives the page a default room; the field is empty until it is emplaced.
        page.CoordRoomDraftData.emplace();
        page.AvatarMoverUnitList = {Unit(41, static_cast<float>(index))};
        return page;
    }
};

TEST_F(ModelPublishMultiTest, ThreePagesGoInOneUrlRequestAndTheirPicturesFollowPageOrder) {
    Tamsine::ThumbTextureFactory factory("coord", true, 3);
    // The pages are stored before Init, which builds one draft model for each; the count of three
    // is asserted before publishing.
    for (std::int32_t i = 0; i < 3; ++i) { PostTempDraftData page = Page(i); db->PostTempDraftAccessor().Save(page); }
    PublishMode mode;
    mode.thumbFactory = &factory;
    Publisher(mode);
    // SaveMultiCoord returns null at once for a post of another type, so the Multi type has to be
    // selected first.
    model->SetDefaultMenu(Tamsine::UI::NewPostType::Multi, Tamsine::Coord::EditMode::AvatarOrRoom, 0);
    model->MultiCoordModel().Init();
    ASSERT_EQ(model->MultiCoordModel().DraftModels().size(), 3u);

    const auto response = Finish(model->SaveMultiCoord("three", {"x"}, {}));
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->result(), pb::NewPostResponse::SUCCESS);
    EXPECT_EQ(SlotRequests(), (std::vector<std::vector<std::pair<pb::UploadType, int>>>{{{pb::POST_THUMB, 3}}}));
    const auto sent = Requests<pb::NewPostRequest>(NewPostPath);
    ASSERT_EQ(sent.size(), 1u);
    const pb::NewPostRequest& request = sent[0];
    ASSERT_EQ(request.post_image_list_size(), 3);
    for (std::int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const pb::NewPostImage& image = request.post_image_list(i);
        // The page's own picture went to its address.
        auto render = model->CreateDraftThumb(i, {});
        const Model::TexturePtr texture = Finish(render);
        ASSERT_NE(texture, nullptr);
        // An upload is the page's render at half its width and height, encoded as JPEG. The
        // reference repeats the same steps so that the bytes can be compared exactly.
        auto half = Tamsine::Texture2DExtension::ResizeTexture(*texture, texture->width() / 2, texture->height() / 2);
        const Model::Bytes expected = Model::EncodePicture(*half, Tamsine::ThumbnailCreator::ImageType::Jpg);
        // The resized copy belongs to the test, which has to destroy it once it is encoded.
        Engine::Object::Destroy(half.get());
        EXPECT_EQ(PutFor(image.fashion_thumb()), std::string(expected.begin(), expected.end()));
        ASSERT_EQ(image.avatar_list_size(), 1);
        // Positions are sent as whole hundredths: page 2 has its avatar at x = 2, which gives 200.
        EXPECT_EQ(image.avatar_list(0).avatar_position().coordinate_x(), i * 100);
        // Dress, then hair; no skin is added to a page's avatar.
        const auto& worn = image.avatar_list(0).fashion_list();
        ASSERT_EQ(worn.size(), 2);
        EXPECT_EQ(worn[0].id(), Dress01);
        EXPECT_EQ(worn[1].id(), Hair01);
        EXPECT_TRUE(image.has_blur_option());
        EXPECT_TRUE(image.has_filter_option());
    }
    EXPECT_FALSE(request.save_avatar());
    // A post of several pictures sends NONE for both options, which is not the DISABLE of a single
    // picture with two shown avatars.
    EXPECT_EQ(request.mix_publish_option(), pb::MixMashUpPublishOption::NONE);
    EXPECT_EQ(request.mash_up_publish_option(), pb::MixMashUpPublishOption::NONE);
    EXPECT_TRUE(request.rental_shop_id().empty());
    EXPECT_EQ(request.rental_item_id_list_size(), 0);
    EXPECT_EQ(request.caption_body(), "three");
    EXPECT_TRUE(tutorial->HasCreatedMultiPostOnce());
    EXPECT_EQ(tutorial->GetPostCreateCount(), 1);
    // The model was given a plain pointer to the factory, so it is disposed only now, after the
    // reference renders in the loop.
    factory.Dispose();
}

TEST_F(ModelPublishMultiTest, APageAvatarCarriesItsFaceValuesAndWithoutPlacementTheDefaultAtItsSlot) {
    PostTempDraftData page = Page(0);
    FaceCacheDraftData bright;
    bright.Category = pb::HAIR;
    bright.Brightness = -5;
    page.CoordItemDraftDataList[0].FaceCacheDraftDataList.push_back(bright);
    // Copied after the hair entry was added, so the copy has it as its last element. That is the
    // entry changed to -7 below, while 41 keeps -5.
    CoordItemDraftData second = page.CoordItemDraftDataList[0];
    second.AvatarId = 42;
    second.FaceCacheDraftDataList.back().Brightness = -7;
    page.CoordItemDraftDataList.push_back(second);
    // 42 has no stored placement.
    db->PostTempDraftAccessor().Save(page);
    Publisher();
    model->SetDefaultMenu(Tamsine::UI::NewPostType::Multi, Tamsine::Coord::EditMode::AvatarOrRoom, 0);
    model->MultiCoordModel().Init();

    // Builds the request from the given picture addresses, one for the single page, without
    // rendering or sending, so no frames are needed.
    const pb::NewPostRequest request = model->BuildMultiPostRequest({"http://page/0"}, "", {});
    ASSERT_EQ(request.post_image_list_size(), 1);
    const pb::NewPostImage& image = request.post_image_list(0);
    EXPECT_EQ(image.fashion_thumb(), "http://page/0");
    ASSERT_EQ(image.avatar_list_size(), 2);
    const auto& placed = image.avatar_list(0).avatar_position();
    EXPECT_EQ(placed.scale(), 100);
    EXPECT_EQ(placed.offset(), 0) << "one unit: slot 0 of 1";
    const auto& unplaced = image.avatar_list(1).avatar_position();
    EXPECT_EQ(unplaced.scale(), 100) << "not all zeros";
    EXPECT_EQ(unplaced.coordinate_x(), 0);
    EXPECT_EQ(unplaced.rotate_z(), 0);
    // Both offsets are 0 but are counted differently: 41 by the one stored unit, 42 by its place
    // among the shown avatars, where index 1 of 2 gives 2 - 1 - 1 = 0.
    EXPECT_EQ(unplaced.offset(), 0) << "the last of two shown avatars";

    // The hair item carries the page's stored brightness for its avatar.
    for (const auto& avatar : image.avatar_list()) {
        ASSERT_EQ(avatar.fashion_list_size(), 2);
        EXPECT_EQ(avatar.fashion_list(1).category(), pb::HAIR);
        // Both avatars wear the same hair item, so a value looked up by item and not by avatar
        // would give the same brightness twice.
        EXPECT_EQ(avatar.fashion_list(1).hair_brightness(), avatar.avatar_id() == 41 ? -5 : -7);
    }
}

TEST_F(ModelPublishMultiTest, AStoredSlotAtTheInt32LimitsGivesAnOffsetHeldToInt32) {
    // Slot n - 1 - index: a stored index at either limit leaves the int32 range before it is held.
    PostTempDraftData page = Page(0);
    // A second unit makes n = 2. Avatar 43 is not among the page's avatars, so it counts for the
    // slots but is not sent.
    page.AvatarMoverUnitList.push_back(Unit(43, 0));
    // The offset is the slot times AvatarOffset. Index -1 gives slot 2 - 1 + 1 = 2, an ordinary
    // value. INT32_MIN gives 2147483649, already too large for int32 and held at the maximum.
    // INT32_MAX gives -2147483646, which still fits; the multiplication takes it below the range,
    // and it is held at the minimum.
    for (const auto& [index, offset] : {std::pair{INT32_MIN, INT32_MAX}, std::pair{INT32_MAX, INT32_MIN},
                                        std::pair{-1, 2 * Tamsine::Coord::Define::AvatarOffset}}) {
        SCOPED_TRACE(index);
        page.AvatarMoverUnitList.front().AvatarIndex = index;
        db->PostTempDraftAccessor().Save(page);
        Publisher();
        model->SetDefaultMenu(Tamsine::UI::NewPostType::Multi, Tamsine::Coord::EditMode::AvatarOrRoom, 0);
        model->MultiCoordModel().Init();
        const pb::NewPostRequest request = model->BuildMultiPostRequest({"http://page/0"}, "", {});
        ASSERT_EQ(request.post_image_list_size(), 1);
        ASSERT_EQ(request.post_image_list(0).avatar_list_size(), 1);
        EXPECT_EQ(request.post_image_list(0).avatar_list(0).avatar_position().offset(), offset);
    }
}

TEST_F(ModelPublishMultiTest, OnlyAPostOfSeveralPicturesIsSentBySaveMultiCoord) {
    PostTempDraftData page = Page(0);
    db->PostTempDraftAccessor().Save(page);
    Publisher();
    // The stored page alone does not make it a post of several pictures: the selected type
    // decides, and here the call ends at once, before any render or request and without raising
    // the saving flag.
    model->SetDefaultMenu(Tamsine::UI::NewPostType::Avatar, Tamsine::Coord::EditMode::AvatarOrRoom, 0);
    auto task = model->SaveMultiCoord("", {}, {});
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), nullptr);
    EXPECT_FALSE(model->isSavingPost);
    EXPECT_EQ(script().CallCount(), 0u);
}

}  // namespace
}  // namespace ModelPublishTesting
