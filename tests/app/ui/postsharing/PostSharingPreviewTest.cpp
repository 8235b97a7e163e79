/*
 * Drives the share preview with campaigns, still pictures and video files, and checks what it
 * shows, which stream each button fires and when the video's pooled texture is given back. A video
 * goes through several stages: the path is checked against the cache folder, a texture is taken,
 * the player prepares the file, and then the image is shown and playback starts. The tests break
 * in at different stages with a refused path, a second video, a close or a cancelled token, and
 * compare the number of pooled textures with the count at the start. Small real clips are written
 * to disk, so the player has something to prepare.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "PostSharingFixture.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/DateTime.h"
#include "engine/core/Paths.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "localserver/TitleMovie.h"
#include "tests/support/LogCapture.h"

namespace PostSharingTesting {
namespace {

namespace fs = std::filesystem;

// The clip is encoded on the first call and kept for the rest of the run, since the static is set
// up once. Ten frames at ten a second make one second of video.
const std::string& SmallClip() {
    static const std::string clip = [] {
        LocalServer::MovieShape shape;
        shape.width = 64;
        shape.height = 36;
        shape.framesPerSecond = 10;
        shape.frames = 10;
        return LocalServer::EncodeMovie(shape);
    }();
    return clip;
}

// The preview is opened in the constructor body, after the members below have been set up, so the
// null initialiser of the pointer does not undo it. The pointer does not own the screen; the
// layers do, and the base fixture disposes them.
class PostSharingPreviewTest : public PostSharingFixture {
protected:
    PostSharingPreviewTest() { preview = OpenPreview(); }

    fs::path WriteClip(const fs::path& path) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << SmallClip();
        return path;
    }
    fs::path CacheClip(const std::string& name = "20260101000000.mp4") {
        return WriteClip(Engine::Paths::temporaryCachePath() / name);
    }
    bool WaitPrepared() {
        // Preparing a file takes real time and does not need the game clock to move, so this pumps
        // until the player is ready. Callers assert the result, because the checks that follow
        // mean little if the wait gave up.
        return clock.PumpUntil([&] { return preview->videoPlayer->IsPrepared(); });
    }

    Engine::ScopedPaths paths;
    Engine::Testing::LogCapture logs;
    PostSharingPreview* preview = nullptr;
};

std::shared_ptr<pb::PostCampaignMaster::Data> CampaignOf(Engine::DateTime localStart, Engine::DateTime localEnd) {
    auto campaign = std::make_shared<pb::PostCampaignMaster::Data>();
    campaign->set_campaign_id("spring");
    // The conversion uses the local zone in force during this call, so a test that changes the
    // zone must do so before it builds the campaign.
    campaign->set_start_time(Tamsine::TimeUtility::UtcDateTimeToServerTime(localStart.ToUniversalTime()));
    campaign->set_end_time(Tamsine::TimeUtility::UtcDateTimeToServerTime(localEnd.ToUniversalTime()));
    campaign->set_button_text("キャンペーンに参加");
    campaign->set_share_text("#plumetta_spring");
    return campaign;
}

struct ZoneCase {
    const char* name;
    int hours;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

class PostSharingPreviewZones : public PostSharingPreviewTest, public ::testing::WithParamInterface<ZoneCase> {
protected:
    // The base class has already opened the preview when the zone changes. That is early enough,
    // since the dates are first converted when a test sets the campaign.
    PostSharingPreviewZones() : saved(Engine::TimeZoneInfo::Local()) {
        Engine::TimeZoneInfo::SetLocal(
            Engine::TimeZoneInfo::CreateCustomTimeZone("Test/Zone", Engine::TimeSpan::FromHours(GetParam().hours)));
    }
    // Restoring in the destructor also covers a test that stops early at a failed assertion, so
    // the zone does not carry over into later tests.
    ~PostSharingPreviewZones() override { Engine::TimeZoneInfo::SetLocal(saved); }
    Engine::TimeZoneInfo saved;
};

TEST_P(PostSharingPreviewZones, TheCampaignBlockShowsItsPeriodInLocalTimeWithJapaneseWeekdays) {
    // The expected text is the same in each zone. Nine hours ahead, the start is 15:00 UTC on 31
    // March, so formatting in UTC would show 2024/3/31 (日). Eight hours behind, the end is 07:59
    // UTC on 1 May and would show the wrong month.
    preview->SetCampaignInfo(CampaignOf(Engine::DateTime(2024, 4, 1, 0, 0, 0, Engine::DateTimeKind::Local),
                                        Engine::DateTime(2024, 4, 30, 23, 59, 0, Engine::DateTimeKind::Local)));
    EXPECT_TRUE(Shown(preview->campaignRoot));
    EXPECT_EQ(preview->campaignScheduleText->text(), "2024/4/1 (月) 〜 2024/4/30 (火) 23:59まで");
    EXPECT_EQ(preview->campaignButtonText->text(), "キャンペーンに参加");
}

INSTANTIATE_TEST_SUITE_P(Zones, PostSharingPreviewZones,
                         ::testing::Values(ZoneCase{"Tokyo", 9}, ZoneCase{"Utc", 0}, ZoneCase{"WestOfUtc", -8}),
                         [](const ::testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.name); });

TEST_F(PostSharingPreviewTest, WithoutACampaignTheBlockIsHidden) {
    // A campaign is set first, so that the null has a visible block to hide. Without it the test
    // would also pass if null did nothing.
    preview->SetCampaignInfo(CampaignOf(Engine::DateTime(2024, 4, 1, 0, 0, 0, Engine::DateTimeKind::Local),
                                        Engine::DateTime(2024, 4, 30, 23, 59, 0, Engine::DateTimeKind::Local)));
    preview->SetCampaignInfo(nullptr);
    EXPECT_FALSE(Shown(preview->campaignRoot));
}

TEST_F(PostSharingPreviewTest, TheShareAndCampaignButtonsTellWhichOnTheShareStreamAndSaveOnItsOwn) {
    std::vector<bool> shares;
    int saves = 0;
    Engine::CompositeDisposable subscriptions;
    subscriptions.Add(preview->ShareObs().Subscribe([&](bool campaign) { shares.push_back(campaign); }));
    subscriptions.Add(preview->SaveLocalObs().Subscribe([&](Engine::Rx::Unit) { ++saves; }));
    preview->SetCampaignInfo(CampaignOf(Engine::DateTime(2024, 4, 1, 0, 0, 0, Engine::DateTimeKind::Local),
                                        Engine::DateTime(2024, 4, 30, 23, 59, 0, Engine::DateTimeKind::Local)));
    // A click holds every button for a moment.
    for (auto* button : {preview->shareButton.Get(), preview->campaignButton.Get(), preview->saveLocalButton.Get()}) {
        UiKitTest::Click(button);
        clock.AdvanceSeconds(1);
    }
    // Exactly two entries in click order: false from the share button, true from the campaign
    // button, and none from the save button.
    EXPECT_EQ(shares, (std::vector<bool>{false, true}));
    EXPECT_EQ(saves, 1);
}

TEST_F(PostSharingPreviewTest, APictureIsShownAsItIsAndTheCloseButtonClosesThePreview) {
    EXPECT_FALSE(Shown(preview->postPreviewImage));
    auto still = Engine::Texture2D::Create(750, 1194);
    preview->SetPostPreviewTexture(still);
    EXPECT_TRUE(Shown(preview->postPreviewImage));
    EXPECT_EQ(preview->postPreviewImage->texture(), still.get());
    EXPECT_EQ(preview->VideoTexture(), nullptr);
    UiKitTest::Click(preview->closeButton.Get());
    clock.AdvanceSeconds(0.3);
    EXPECT_TRUE(Closed(preview));
}

TEST_F(PostSharingPreviewTest, AVideoInTheCacheFolderPlaysInALoopIntoATextureOfTheImagesSize) {
    const int before = Engine::RenderTexture::temporariesInUse();
    preview->SetPostPreviewVideo(CacheClip().string(), {});
    ASSERT_NE(preview->VideoTexture(), nullptr);
    const Engine::Vector2 size = static_cast<Engine::RectTransform*>(preview->postPreviewImage->transform())->rect().size();
    // The image's size can be fractional, so the test rounds to the nearest whole number: 749.6
    // gives 750, where a plain cast would give 749.
    EXPECT_EQ(preview->VideoTexture()->width(), static_cast<int>(std::nearbyint(size.x)));
    EXPECT_EQ(preview->VideoTexture()->height(), static_cast<int>(std::nearbyint(size.y)));
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), before + 1);
    ASSERT_TRUE(WaitPrepared());
    clock.AdvanceFrames(1);
    EXPECT_TRUE(Shown(preview->postPreviewImage));
    EXPECT_EQ(preview->postPreviewImage->texture(), preview->VideoTexture());
    EXPECT_TRUE(preview->videoPlayer->IsPlaying());
    EXPECT_TRUE(preview->videoPlayer->IsLooping());

    preview->Close(false);
    clock.AdvanceSeconds(0.3);
    EXPECT_TRUE(Closed(preview));
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), before) << "closing gives the texture back";
}

TEST_F(PostSharingPreviewTest, ASecondVideoGivesTheFirstTexturesBackAndARefusedOneStopsThePlayingOne) {
    const int before = Engine::RenderTexture::temporariesInUse();
    preview->SetPostPreviewVideo(CacheClip("a.mp4").string(), {});
    ASSERT_TRUE(WaitPrepared());
    clock.AdvanceFrames(1);
    ASSERT_TRUE(preview->videoPlayer->IsPlaying());
    preview->SetPostPreviewVideo(CacheClip("b.mp4").string(), {});
    // The second video takes its own texture, so the count stays one above the start when the
    // first texture has gone back. Two above would mean that the first was kept.
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), before + 1);
    EXPECT_FALSE(Shown(preview->postPreviewImage)) << "hidden until the second is prepared";

    // This b.mp4 is not the one written to the cache folder. The refusal must still end the
    // earlier video, so the count falls back to the start.
    preview->SetPostPreviewVideo((paths.root() / "b.mp4").string(), {});
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), before);
    EXPECT_FALSE(preview->videoPlayer->IsPlaying());
    EXPECT_FALSE(Shown(preview->postPreviewImage));
}

TEST_F(PostSharingPreviewTest, AFileOutsideTheCacheFolderIsRefused) {
    const fs::path cache = Engine::Paths::temporaryCachePath();
    const fs::path outside = WriteClip(paths.root() / "elsewhere" / "clip.mp4");
    // For a cache folder named cache this gives cache2/clip.mp4. Its path begins with the same
    // characters, so comparing text without a separator would wrongly take it as inside.
    const fs::path sibling = WriteClip(fs::path(cache.string() + "2") / "clip.mp4");
    const fs::path escaping = cache / ".." / "elsewhere" / "clip.mp4";
    // A link inside the folder to a file outside it is followed before the check.
    const fs::path link = cache / "link.mp4";
    fs::create_symlink(outside, link);
    const int before = Engine::RenderTexture::temporariesInUse();
    // The last cases are the cache folder itself, which is not a file inside it, the link, and a
    // bare relative name.
    for (const fs::path& refused : {outside, sibling, escaping, cache, link, fs::path("clip.mp4")}) {
        SCOPED_TRACE(refused.string());
        preview->SetPostPreviewVideo(refused.string(), {});
        EXPECT_EQ(preview->VideoTexture(), nullptr);
        // The empty address shows that the path was turned down before it reached the player.
        EXPECT_TRUE(preview->videoPlayer->Url().empty());
        EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), before);
    }
    EXPECT_TRUE(logs.Contains("inside the temporary cache folder"));
    clock.AdvanceFrames(5);
    EXPECT_FALSE(Shown(preview->postPreviewImage));
}

TEST_F(PostSharingPreviewTest, AVideoPreparedAfterThePreviewBeganClosingIsNeverShown) {
    const int before = Engine::RenderTexture::temporariesInUse();
    preview->SetPostPreviewVideo(CacheClip().string(), {});
    Engine::VideoPlayer* player = preview->videoPlayer.Get();
    bool prepared = false;
    // The test listens to the player directly, because it has to know that preparing did finish
    // although the preview shows no sign of it.
    auto subscription = player->PrepareCompleted().Subscribe([&](Engine::VideoPlayer*) { prepared = true; });
    preview->Close(false);
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), before) << "the texture goes back when closing starts";
    // The game clock stands: the preview is still fading out when the file is ready.
    ASSERT_TRUE(clock.PumpUntil([&] { return prepared; }));
    // If the preview were already gone, the checks below would say nothing about a file that
    // becomes ready during the fade.
    ASSERT_TRUE(preview->IsAlive());
    EXPECT_FALSE(Shown(preview->postPreviewImage));
    EXPECT_FALSE(player->IsPlaying());
    // The texture is back in the pool, where another user may take it, so the player must no
    // longer point at it.
    EXPECT_EQ(player->TargetTexture(), nullptr);
    // The handler writes to a local variable by reference, so it is detached before that variable
    // goes out of scope.
    subscription.Dispose();
}

TEST_F(PostSharingPreviewTest, AVideoPreparedAfterItsTokenWasCancelledIsNeverShown) {
    Engine::CancellationTokenSource source;
    preview->SetPostPreviewVideo(CacheClip().string(), source.Token());
    // Cancelling falls between the request and the file being ready. The player still finishes
    // preparing, as the wait below asserts, and the preview must ignore the result.
    source.Cancel();
    ASSERT_TRUE(WaitPrepared());
    clock.AdvanceFrames(3);
    EXPECT_FALSE(Shown(preview->postPreviewImage));
    EXPECT_FALSE(preview->videoPlayer->IsPlaying());
}

}  // namespace
}  // namespace PostSharingTesting
