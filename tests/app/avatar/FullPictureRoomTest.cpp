// The full picture's room, built again for every picture, on the generated catalogue of the build
// tree: the decoded textures kept across builds must give the very same picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/TemplateTextureCache.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/post/PostAtelierCreator.h"
#include "app/room/RoomCreator.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Texture2D.h"
#include "tools/AvatarContentSource.h"
#include "tools/ContentSession.h"
#include "RigContentFixture.h"

#ifndef PLUMETTA_TEST_AVATAR_CONTENT
#error "PLUMETTA_TEST_AVATAR_CONTENT names the generated catalogue"
#endif

namespace FullPictureRoomTesting {

using Tamsine::TemplateTextureCache;
using Tamsine::ThumbnailCreator;

const std::vector<std::string> Outfit{"C00001-A-001-dress01", "C00001-A-001-hair01"};
const std::vector<std::string> RoomIds{"R00001-S-001-space01", "R00001-S-001-top01", "R00001-S-001-bottom01"};
// The space's back wall, as the catalogue paints it.
const Engine::Color32 SpaceWall(250, 240, 220, 255);

class FullPictureRoomTest : public RigContentTesting::RigContentFixture {
protected:
    std::vector<Engine::Color32> Picture() {
        const ThumbnailCreator::CreateRoomParameter room(RoomIds, {}, {});
        auto task = creator->CreateBodyWithRoomThumbnailTextureAsync({{Outfit, {}, {}}}, room, {});
        EXPECT_TRUE(session->RunUntil([&] { return task.IsCompleted(); }));
        if (!task.IsCompletedSuccessfully() || !task.Result()) return {};
        return task.Result()->GetPixels32();
    }

};

TEST_F(FullPictureRoomTest, ARoomBuiltAgainFromKeptTexturesShowsTheSamePicture) {
    auto& kept = TemplateTextureCache::Shared();
    kept.Clear();
    const auto first = Picture();
    ASSERT_FALSE(first.empty());
    // The room is in the picture, not only the avatar.
    EXPECT_GT(std::count(first.begin(), first.end(), SpaceWall), 0);
    const std::size_t keptAfterFirst = kept.Count();
    const std::size_t bytesAfterFirst = kept.Bytes();
    EXPECT_GT(keptAfterFirst, 0u);

    const auto second = Picture();
    ASSERT_EQ(second.size(), first.size());
    EXPECT_TRUE(second == first) << "the rebuilt room changed the picture";
    // The second build found every texture kept and kept nothing new.
    EXPECT_EQ(kept.Count(), keptAfterFirst);
    EXPECT_EQ(kept.Bytes(), bytesAfterFirst);

    // With nothing kept the room decodes again, to the same picture.
    kept.Clear();
    const auto cold = Picture();
    EXPECT_TRUE(cold == first) << "the picture from kept textures differs from a fresh decode";
}

}  // namespace FullPictureRoomTesting
