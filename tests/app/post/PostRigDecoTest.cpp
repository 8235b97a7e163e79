/*
 * Builds post rigs against a content site that carries one room and one filter, and checks which
 * root a rig gets, how the room's filter id becomes a material, and how a screen's deco canvas is
 * lent to a rig and given back. SetUp hands the site's managers to static creators, so TearDown
 * has to clear that global state again. Tests get a rig from Rig(), which keeps ownership in the
 * fixture, then drive it through Update() or a deco scope. The scope tests end a loan in three
 * ways: with both sides alive, with the canvas destroyed first, and with the rig destroyed first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/post/PostAtelier.h"
#include "app/post/PostAtelierCreator.h"
#include "app/post/PostCameraManager.h"
#include "app/post/PostDecoCanvas.h"
#include "app/post/rendering/PostEffectCamera.h"
#include "app/avatar/AvatarCreator.h"
#include "app/room/RoomCreator.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "tests/app/room/RoomContentSite.h"
#include "tests/support/LogCapture.h"

namespace PostRigDecoTesting {

using Tamsine::Post::PostAtelier;
using Tamsine::Post::PostAtelierCreator;
using Tamsine::UI::PostDecoCanvas;

constexpr const char* Space = "R00001-S-001-space01";
constexpr const char* Warm = "warm_01";

// A filter package as the content builds carry it: a material document named by the filter id.
AssetTesting::BuiltPackage FilterPackage(const std::string& id) {
    // The filter test reads this shader name and the 0.25 in _M03 back from the loaded material,
    // so the document and that test must change together.
    return {"filter/items/" + id, {}, R"({"shader":"PostEffect/ColorMatrix","floats":{"_M03":0.25}})", id,
            Brivel::Asset::PackageEntryKind::Material};
}

class PostRigDecoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT leaves SetUp early and skips the test body, but TearDown still runs.
        ASSERT_TRUE(site.Start({RoomContentTesting::RoomPackage(Space, 1, {{"bg", 0, "RoomBack"}}), FilterPackage(Warm)}));
        site.master.Add(Space, pb::SPACE);
        Tamsine::AvatarCreator::SetManager(site.asset.get(), nullptr, &site.master);
        Tamsine::RoomCreator::SetManager(site.asset.get(), &site.master);
        PostAtelierCreator::SetManager(&site.master, &site.asset->PostFilter());
        PostAtelierCreator::ResetForTest();
    }
    void TearDown() override {
        // Rigs go first, while the creators still hold their managers, and the clock then moves on
        // before those are cleared. The static pointers are reset before the site stops, because
        // they point at what the site owns.
        rigs.clear();
        site.clock.Advance();
        PostAtelierCreator::SetManager(nullptr, nullptr);
        Tamsine::RoomCreator::SetManager(nullptr, nullptr);
        Tamsine::AvatarCreator::SetManager(nullptr, nullptr, nullptr);
        site.Stop();
    }
    // Runs the site until the creation completes, then moves the rig into `rigs` and returns a
    // borrowed pointer. Growth of the vector moves only the unique_ptrs, so pointers from earlier
    // calls stay valid until rigs.clear(). A null result is returned and not stored, which is why
    // callers check for null.
    PostAtelier* Rig() {
        auto create = PostAtelierCreator::CreateSetAsync(false);
        EXPECT_TRUE(site.Until([&] { return create.IsCompleted(); }));
        std::unique_ptr<PostAtelier> rig = std::move(create.Result());
        if (!rig) return nullptr;
        rigs.push_back(std::move(rig));
        return rigs.back().get();
    }
    // The ASSERT returns from this helper only and the calling test carries on, so the test must
    // check the outcome itself.
    void Update(PostAtelier& rig, const std::string& filterId) {
        PostAtelier::RoomParameter room;
        room.ItemIds = {Space};
        room.PostFilterOptionData = Tamsine::Coord::PostFilterOptionData(filterId);
        auto update = rig.UpdateItemsAsync({}, room);
        ASSERT_TRUE(site.Until([&] { return update.IsCompleted(); }));
        update.Result();
    }
    // A screen's own deco canvas, under a screen object.
    PostDecoCanvas* ScreenCanvas() {
        // Each call makes a fresh screen and points `screen` at it, so when a test asks for two
        // canvases, later parent checks mean the second screen.
        PostDecoCanvas::RegisterTemplate();
        screen = Engine::GameObject::CreateUI("Screen");
        return Engine::Template<PostDecoCanvas>::Load(std::string(PostDecoCanvas::TemplatePath)).Instantiate(screen->transform());
    }

    RoomContentTesting::RoomContentSite site;
    std::vector<std::unique_ptr<PostAtelier>> rigs;
    Engine::GameObject* screen = nullptr;
};

// The first rig stays; every later one is disposed right after it is built: none of them may take
// the first one's index and place.
TEST_F(PostRigDecoTest, RigsBuiltPastTheHundredthNeverTakeTheIndexOfOneStillAlive) {
    PostAtelier* kept = Rig();
    ASSERT_NE(kept, nullptr);
    // With the kept rig this makes 101. Dispose() does not take a rig out of `rigs`, so the
    // objects themselves live until TearDown.
    for (int i = 1; i <= 100; ++i) {
        PostAtelier* rig = Rig();
        ASSERT_NE(rig, nullptr) << i;
        EXPECT_NE(rig->Root()->name(), "AvatarRoot0") << i;
        EXPECT_NE(rig->RootPos().x, 0) << i;
        rig->Dispose();
    }
}

TEST_F(PostRigDecoTest, TheFilterOfTheRoomIsLoadedByIdAndABadIdRendersUnfiltered) {
    PostAtelier* rig = Rig();
    ASSERT_NE(rig, nullptr);
    Update(*rig, Warm);
    auto filter = rig->CameraManager()->MainEffectCamera()->material();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->shader()->name(), "PostEffect/ColorMatrix");
    EXPECT_FLOAT_EQ(filter->GetFloat("_M03"), 0.25f);

    // The good filter is still set when the first bad id arrives, so a null material there shows
    // that the old filter was dropped, not just that no new one was loaded.
    for (const char* bad : {"../warm_01", "warm 01", "", "a/b"}) {
        SCOPED_TRACE(bad);
        Update(*rig, bad);
        EXPECT_EQ(rig->CameraManager()->MainEffectCamera()->material(), nullptr);
    }
    // The length limit is inclusive: 64 characters pass and 65 do not.
    EXPECT_TRUE(PostAtelierCreator::IsFilterId(std::string(64, 'a')));
    EXPECT_FALSE(PostAtelierCreator::IsFilterId(std::string(65, 'a')));
}

TEST_F(PostRigDecoTest, ABorrowedCanvasIsDrawnByTheRigAndGoesBackWhenTheScopeEnds) {
    PostAtelier* rig = Rig();
    ASSERT_NE(rig, nullptr);
    PostDecoCanvas* borrowed = ScreenCanvas();
    auto* rect = borrowed->rectTransform();
    // Starts from a size other than zero, so the zero sizeDelta checked below can only come from
    // the loan stretching the canvas.
    rect->SetSizeDelta({10, 10});
    Engine::Disposable scope = rig->RenderDecoToTextureScope(borrowed);
    EXPECT_EQ(borrowed->transform()->parent(), rig->Canvas()->transform()->parent());
    EXPECT_EQ(rig->RentalCanvas(), borrowed);
    EXPECT_EQ(rect->anchorMax(), Engine::Vector2(1, 1));
    EXPECT_EQ(rect->sizeDelta(), Engine::Vector2(0, 0));

    // The rig's pause and time reach the borrowed canvas too (it has no stickers: nothing breaks).
    Engine::Disposable pause = rig->DecoPauseScope();
    rig->UpdateDecoTime(0.5f);
    pause.Dispose();

    scope.Dispose();
    EXPECT_EQ(borrowed->transform()->parent(), screen->transform());
    EXPECT_EQ(rig->RentalCanvas(), nullptr);
    scope.Dispose();
    EXPECT_EQ(borrowed->transform()->parent(), screen->transform()) << "a second dispose does nothing";
}

TEST_F(PostRigDecoTest, DisposingTheScopeOfACanvasDestroyedWhileBorrowedDoesNothing) {
    PostAtelier* rig = Rig();
    ASSERT_NE(rig, nullptr);
    PostDecoCanvas* borrowed = ScreenCanvas();
    Engine::Disposable scope = rig->RenderDecoToTextureScope(borrowed);
    Engine::Object::Destroy(borrowed->gameObject());
    // Capture begins after Destroy(), so the zero counts cover the dispose and the clock step that
    // follows it.
    Engine::Testing::LogCapture logs;
    scope.Dispose();
    site.clock.Advance();
    EXPECT_EQ(rig->RentalCanvas(), nullptr);
    EXPECT_EQ(logs.Count(Engine::LogType::Error), 0u);
    EXPECT_EQ(logs.Count(Engine::LogType::Exception), 0u);
    // The rig's own canvas is untouched.
    ASSERT_NE(rig->Canvas(), nullptr);

    // A scope that outlives its rig does nothing either.
    PostDecoCanvas* second = ScreenCanvas();
    Engine::Disposable late = rig->RenderDecoToTextureScope(second);
    // This destroys the rig, so `rig` dangles from here on and only the scope and the canvas may
    // still be used.
    rigs.clear();
    late.Dispose();
    site.clock.Advance();
    EXPECT_EQ(second->transform()->parent(), screen->transform());
}

}  // namespace PostRigDecoTesting
