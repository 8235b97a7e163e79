/*
 * Checks which picture holds the live render texture while posts are swiped, removed, cleared or
 * dropped in the middle of a render. The fixture points the avatar, room and atelier creators at
 * one content site; a test then opens the viewer and reads presenter->liveSets, the list of post
 * and picture indexes that were given a texture. A post that wears an item has content to load
 * first, which leaves time to act before its render ends. UntilLive stops waiting as soon as the
 * wanted set arrives, while Frames runs a fixed number of frames so that an unwanted late set
 * would show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PostPresenterFixture.h"
#include "app/avatar/AvatarCreator.h"
#include "app/room/RoomCreator.h"
#include "tests/app/room/RoomContentSite.h"

namespace PostPresenterTesting {
namespace {

using PostEvent = Tamsine::Post::Model::PostEvent;

constexpr const char* Dress = "C00001-A-001-dress01";
constexpr const char* Hair = "C00001-A-001-hair01";

// The presenter with a rig that renders: avatar content served on loopback.
class PostPresenterRigTest : public PostPresenterFixture {
protected:
    void SetUp() override {
        PostPresenterFixture::SetUp();
        ASSERT_TRUE(site.Start({
            RoomContentTesting::AvatarItemPackage(Dress, 10, "b_body", "dressF1@color"),
            RoomContentTesting::AvatarItemPackage(Hair, 20, "b_hair", "hairF1"),
        }));
        site.master.Add(Dress, pb::DRESS);
        site.master.Add(Hair, pb::HAIR);
        Tamsine::AvatarCreator::SetManager(site.asset.get(), nullptr, &site.master);
        Tamsine::RoomCreator::SetManager(site.asset.get(), &site.master);
        Tamsine::Post::PostAtelierCreator::SetManager(&site.master, &site.asset->PostFilter());
        Tamsine::Post::PostAtelierCreator::ResetForTest();
        // Reached only when the site has started: a failed ASSERT_TRUE above returns from SetUp
        // early, and TearDown then leaves the creators alone.
        managed = true;
    }
    void TearDown() override {
        // The presenter goes first and gets two frames to wind down while the creators still have
        // their managers and the site still runs.
        presenter.reset();
        clock.AdvanceFrames(2);
        if (managed) {
            // The creators hold plain pointers into site, so they are taken back before the site
            // stops, in the reverse order of SetUp.
            Tamsine::Post::PostAtelierCreator::SetManager(nullptr, nullptr);
            Tamsine::RoomCreator::SetManager(nullptr, nullptr);
            Tamsine::AvatarCreator::SetManager(nullptr, nullptr, nullptr);
        }
        site.Stop();
        PostPresenterFixture::TearDown();
    }
    // Frames until the rig has set a texture again (false when it never does).
    bool UntilLive(std::size_t sets) {
        // Gives up after 600 frames. The argument is the total size of liveSets and not a number
        // of further sets, so a test either counts on (1, 2, 3) or clears the list first.
        for (int i = 0; i < 600 && presenter->liveSets.size() < sets; ++i) {
            clock.Advance();
            clock.PumpUntil([&] { return presenter->liveSets.size() >= sets; }, 0.01);
        }
        return presenter->liveSets.size() >= sets;
    }
    // The condition never holds, so no pump ends early. This is the wait for showing that
    // something does not happen.
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance();
            clock.PumpUntil([] { return false; }, 0.005);
        }
    }

    // Posts d0, d1, ... wearing nothing but post `dressed` (a dress) and post `haired` (a hair),
    // whose content has to be loaded first.
    void SeedDressed(int count, int dressed, int haired = -1) {
        Ids ids;
        for (int i = 0; i < count; ++i) {
            auto post = PostListTesting::SoloPost("d" + std::to_string(i), "other", 1);
            // SeedDressed(5, 2, 4) puts the dress on d2 and the hair on d4 and leaves d0, d1 and
            // d3 bare. The default of -1 matches no post.
            if (i == dressed || i == haired) {
                auto* avatar = post.mutable_image_list(0)->mutable_solo_v2()->add_avatar_list();
                avatar->set_avatar_id(1);
                avatar->set_name("Mio");
                auto* item = avatar->add_fashion_list();
                item->set_category(i == dressed ? pb::DRESS : pb::HAIR);
                item->set_id(i == dressed ? Dress : Hair);
            }
            AddWirePost(post);
            ids.push_back(post.post_id());
        }
        server->feeds().SetNewPosts(ids);
        server->feeds().SetLimits(LocalServer::FeedLimits{10, 10});
    }

    RoomContentTesting::RoomContentSite site;
    bool managed = false;
};

TEST_F(PostPresenterRigTest, OnlyTheShownPictureEverHoldsTheLiveTexture) {
    OpenOn(4, 10, 3);
    ASSERT_NE(presenter->MainPostAtelier(), nullptr);
    ASSERT_TRUE(UntilLive(1));
    EXPECT_EQ(LivePictures(), (std::vector<Index>{{0, 0}}));
    // The picture shares the atelier's own texture; a copy with the same pixels would not pass.
    EXPECT_EQ(list->GetPostInfo(0)->thumbInfos.Value()[0]->avatarTex.Value(), presenter->MainPostAtelier()->RenderTex());

    Swipe(Page);
    ASSERT_TRUE(UntilLive(2));
    EXPECT_EQ(LivePictures(), (std::vector<Index>{{1, 0}}));
    // This swipe moves to the second picture of the same post: the live index goes from {1, 0} to
    // {1, 1} while VIndexRp stays at 1.
    Swipe(-Page, true);
    ASSERT_TRUE(UntilLive(3));
    EXPECT_EQ(LivePictures(), (std::vector<Index>{{1, 1}}));
    EXPECT_EQ(presenter->VIndexRp().Value(), 1);
    EXPECT_EQ(presenter->liveSets, (std::vector<Index>{{0, 0}, {1, 0}, {1, 1}}));
}

TEST_F(PostPresenterRigTest, ARenderOvertakenBySwipesLeavesNoTexture) {
    SeedDressed(4, 1);
    MakePresenter();
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(UntilLive(1));
    // Emptied so that the waits and comparisons below count from zero.
    presenter->liveSets.clear();

    // On to the dressed post and on again before its render ends.
    Swipe(Page, false, 0);
    ASSERT_TRUE(presenter->liveSets.empty()) << "the dressed post's render waits for its content";
    Swipe(Page, false, 0);
    ASSERT_EQ(Current(), 2);
    ASSERT_TRUE(UntilLive(1));
    // UntilLive returned at the first set. The overtaken render could still finish after that, so
    // 60 more frames give a wrong {1, 0} the time to appear.
    Frames(60);
    EXPECT_EQ(presenter->liveSets, (std::vector<Index>{{2, 0}}));
    EXPECT_EQ(presenter->staleSets, 0);
    EXPECT_EQ(LivePictures(), (std::vector<Index>{{2, 0}}));
}

TEST_F(PostPresenterRigTest, ARenderWhosePostWasRemovedOrWhoseViewerWasClearedSetsNothing) {
    SeedDressed(5, 2, 4);
    MakePresenter();
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(UntilLive(1));
    presenter->liveSets.clear();
    // The dressed picture goes from the list while the rig renders it; the viewer stays on post 0.
    const auto removed = list->GetPostInfo(2)->thumbInfos.Value()[0];
    // Asks for the render of d2 directly, without a swipe, so the viewer's own position does not
    // change.
    presenter->UpdateMain(2, 0);
    ASSERT_TRUE(presenter->liveSets.empty());
    events.OnNext(PostEvent{PostEvent::OneOfCase::DeleteByPostId, "d2", "", std::nullopt});
    // With d2 gone, d3 has moved from index 3 to 2. From here on {2, 0} names a different picture,
    // which is why the old one is checked through the pointer taken before the removal.
    ASSERT_EQ(list->GetPostInfo(2)->postId, "d3");
    Frames(120);
    EXPECT_EQ(removed->avatarTex.Value(), nullptr);
    // Only the shown post 0 may have been rendered again; the picture now at (2, 0) is another.
    EXPECT_EQ(std::count(presenter->liveSets.begin(), presenter->liveSets.end(), Index{2, 0}), 0);
    for (const auto& live : LivePictures()) EXPECT_EQ(live, (Index{0, 0}));

    // Cleared while the rig renders: no texture, no viewer.
    presenter->liveSets.clear();
    // The removal moved d4 from index 4 to 3. Its hair has not been loaded yet, so this render too
    // is still under way when Clear comes.
    ASSERT_EQ(list->GetPostInfo(3)->postId, "d4");
    presenter->UpdateMain(3, 0);
    ASSERT_TRUE(presenter->liveSets.empty());
    presenter->Clear();
    Frames(60);
    EXPECT_TRUE(presenter->liveSets.empty());
    EXPECT_TRUE(LivePictures().empty());
    EXPECT_EQ(View(), nullptr);

    // Opened again, the kept rig renders again.
    const auto* rig = presenter->MainPostAtelier();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(presenter->MainPostAtelier(), rig);
    ASSERT_TRUE(UntilLive(1));
    EXPECT_EQ(LivePictures(), (std::vector<Index>{{0, 0}}));
}

TEST_F(PostPresenterRigTest, DestroyingThePresenterWhileTheRigRendersEndsQuietly) {
    OpenOn(3, 10);
    ASSERT_TRUE(UntilLive(1));
    presenter->UpdateMain(1, 0);
    // Destroyed right after the request with no frame in between; the frames that follow run
    // whatever the render left behind. The empty result also covers the texture set before the
    // request.
    presenter.reset();
    Frames(60);
    EXPECT_TRUE(LivePictures().empty()) << "the dropped render set nothing";
}

}  // namespace
}  // namespace PostPresenterTesting
