/*
 * Checks when the thumbnail factory renders, reuses and destroys icons, both for the single target
 * icon and for the icons cached per avatar id. The tests watch the observables the factory hands
 * out, run frames until a render arrives, and then compare how many textures were published with
 * how many are still live. Later tests dispose, destroy or re-enter the factory while renders or
 * notifications are under way.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/coord/model/CoordAvatarThumbFactory.h"
#include "engine/render/Texture2D.h"
#include "tests/app/avatar/RigContentFixture.h"

namespace CoordAvatarThumbFactoryTesting {

using Tamsine::Coord::CoordAvatarThumbFactory;
using Parameter = Tamsine::ThumbnailCreator::CreateParameter;

const std::vector<std::string> Outfit{"C00001-A-001-dress01", "C00001-A-001-hair01"};

// Renders through the generated catalogue; every texture a watched observable ever held is kept,
// so that the live ones can be counted.
class CoordAvatarThumbFactoryTest : public RigContentTesting::RigContentFixture {
protected:
    // Null is skipped because it means the observable was emptied. Textures are recorded when
    // published, so one that never reaches a watched observable is not counted by Live.
    void Watch(const CoordAvatarThumbFactory::TextureProperty& property) {
        subscriptions.push_back(property.Subscribe([this](const CoordAvatarThumbFactory::TexturePtr& texture) {
            if (texture) seen.push_back(texture);
        }));
    }
    std::size_t Live() const {
        std::size_t live = 0;
        for (const auto& texture : seen) live += texture->IsBeingDestroyed() ? 0 : 1;
        return live;
    }
    bool Until(const std::function<bool()>& done) { return session->RunUntil(done); }
    // Changing x alters the placement alone, which lets a test tell a repeated outfit from one
    // that needs a new render.
    static Parameter Dressed(float x = 0) {
        Tamsine::Coord::ClientAvatarPosition position;
        position.X = x;
        return {Outfit, {}, position};
    }

    // Members are destroyed in reverse order: the factory first, then the subscriptions, then this
    // list. The callbacks write to the list, so it has to outlive both.
    std::vector<CoordAvatarThumbFactory::TexturePtr> seen;
    std::vector<Engine::Disposable> subscriptions;
    CoordAvatarThumbFactory factory;
};

TEST_F(CoordAvatarThumbFactoryTest, TheTargetFollowsTheLastAvatarAndRendersOnce) {
    Watch(factory.TargetTextureRp());
    auto first = factory.CreateTargetTextureAsync(1, {Dressed()});
    ASSERT_TRUE(Until([&] { return first.IsCompleted(); }));
    ASSERT_EQ(seen.size(), 1u);
    const auto icon = factory.TargetTextureRp().Value();
    EXPECT_EQ(icon->width(), 256);
    EXPECT_EQ(icon->height(), 256);
    // Opaque white round the head: a JPEG on white.
    EXPECT_GT(icon->GetPixel(2, 2).r, 0.95f);
    EXPECT_FLOAT_EQ(icon->GetPixel(2, 2).a, 1.0f);

    // The same avatar again: nothing is rendered, the icon stays.
    auto again = factory.CreateTargetTextureAsync(1, {Dressed(3)});
    // Checked before any frame runs: a repeated id completes at once, even though the placement
    // differs.
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(factory.TargetTextureRp().Value(), icon);

    // Avatar 2 and at once avatar 3: 2's render is cancelled, only 3's icon is ever shown.
    auto second = factory.CreateTargetTextureAsync(2, {Dressed()});
    auto third = factory.CreateTargetTextureAsync(3, {Dressed()});
    // The old icon is destroyed as soon as another avatar is requested, not when the new render
    // arrives.
    EXPECT_TRUE(icon->IsBeingDestroyed());
    ASSERT_TRUE(Until([&] { return second.IsCompleted() && third.IsCompleted(); }));
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_NE(factory.TargetTextureRp().Value(), nullptr);
    EXPECT_EQ(Live(), 1u);
}

TEST_F(CoordAvatarThumbFactoryTest, TheCacheRendersOnlyForNewItemsOrFace) {
    const auto icon = factory.GetAvatarTexture(5, Dressed());
    Watch(icon);
    ASSERT_TRUE(Until([&] { return icon.Value() != nullptr; }));
    // Another placement of the same outfit: the same observable, not rendered again.
    const auto same = factory.GetAvatarTexture(5, Dressed(7));
    EXPECT_EQ(same.Value(), icon.Value());
    // Gives a mistaken second render time to show up before the count is checked.
    clock.AdvanceFrames(5);
    EXPECT_EQ(seen.size(), 1u);

    // Another face: the same observable is emptied and filled anew.
    Parameter changed = Dressed();
    changed.FaceParam.NoseOffset = 2;
    const auto redrawn = factory.GetAvatarTexture(5, changed);
    // Both variables refer to one observable for id 5, and it is emptied within the call, before
    // any frame runs.
    EXPECT_EQ(redrawn.Value(), nullptr);
    EXPECT_EQ(icon.Value(), nullptr);
    ASSERT_TRUE(Until([&] { return icon.Value() != nullptr; }));
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(Live(), 1u);
}

TEST_F(CoordAvatarThumbFactoryTest, ClearingDropsTheIconsAndRendersIntoNewObservables) {
    const auto old = factory.GetAvatarTexture(5, Dressed());
    Watch(old);
    ASSERT_TRUE(Until([&] { return old.Value() != nullptr; }));
    factory.ClearCachedTexture();
    EXPECT_EQ(Live(), 0u);
    EXPECT_EQ(old.Value(), nullptr);

    // Id and outfit are the same as before, yet clearing has dropped the cache entry, so this
    // request must render again.
    const auto fresh = factory.GetAvatarTexture(5, Dressed());
    Watch(fresh);
    ASSERT_TRUE(Until([&] { return fresh.Value() != nullptr; }));
    // The old observable is served no more.
    EXPECT_EQ(old.Value(), nullptr);
    EXPECT_EQ(Live(), 1u);
}

TEST_F(CoordAvatarThumbFactoryTest, DisposingEndsRendersAndLeavesNoTexture) {
    Watch(factory.TargetTextureRp());
    auto done = factory.CreateTargetTextureAsync(1, {Dressed()});
    ASSERT_TRUE(Until([&] { return done.IsCompleted(); }));
    const auto cached = factory.GetAvatarTexture(1, Dressed());
    Watch(cached);
    ASSERT_TRUE(Until([&] { return cached.Value() != nullptr; }));
    // Renders still under way when the factory goes.
    auto pending = factory.CreateTargetTextureAsync(2, {Dressed()});
    const auto pendingIcon = factory.GetAvatarTexture(3, Dressed());
    Watch(pendingIcon);
    factory.Dispose();
    // A second Dispose must do no harm. The frames run afterwards let the renders in progress end,
    // and none of them may fill an observable again.
    factory.Dispose();
    EXPECT_EQ(Live(), 0u);
    clock.AdvanceFrames(30);
    EXPECT_EQ(Live(), 0u);
    EXPECT_EQ(factory.TargetTextureRp().Value(), nullptr);
    EXPECT_EQ(pendingIcon.Value(), nullptr);
    // A disposed factory renders nothing more.
    auto late = factory.CreateTargetTextureAsync(9, {Dressed()});
    EXPECT_TRUE(late.IsCompleted());
}

TEST_F(CoordAvatarThumbFactoryTest, ARenderOutlivingTheFactoryDestroysWhatItBrings) {
    auto owned = std::make_unique<CoordAvatarThumbFactory>();
    Watch(owned->TargetTextureRp());
    auto pending = owned->CreateTargetTextureAsync(1, {Dressed()});
    const auto icon = owned->GetAvatarTexture(2, Dressed());
    Watch(icon);
    // Destroys the factory without a prior Dispose while two renders are running. The pending task
    // must still complete, and the observables held by the test stay readable.
    owned.reset();
    ASSERT_TRUE(Until([&] { return pending.IsCompleted(); }));
    clock.AdvanceFrames(30);
    EXPECT_EQ(Live(), 0u);
    EXPECT_EQ(icon.Value(), nullptr);
}

TEST_F(CoordAvatarThumbFactoryTest, ObserversMayClearOrDestroyTheFactoryWhenAnIconEmpties) {
    auto owned = std::make_unique<CoordAvatarThumbFactory>();
    const auto first = owned->GetAvatarTexture(1, Dressed());
    Watch(first);
    ASSERT_TRUE(Until([&] { return first.Value() != nullptr; }));
    // Told of the emptying that a new face causes, one observer clears the cache and asks again.
    auto clearing = first.Subscribe([&](const CoordAvatarThumbFactory::TexturePtr& texture) {
        if (!texture && owned) {
            owned->ClearCachedTexture();
            Watch(owned->GetAvatarTexture(2, Dressed()));
        }
    });
    Parameter changed = Dressed();
    changed.FaceParam.LipOffset = 1;
    // The new face empties the first icon inside this call, so the observer clears the cache and
    // adds avatar 2 while the call is still working on its own entry.
    Watch(owned->GetAvatarTexture(1, changed));
    clearing.Dispose();

    // Another destroys the factory outright.
    const auto target = owned->TargetTextureRp();
    Watch(target);
    auto request = owned->CreateTargetTextureAsync(4, {Dressed()});
    ASSERT_TRUE(Until([&] { return request.IsCompleted(); }));
    auto destroying = target.Subscribe([&](const CoordAvatarThumbFactory::TexturePtr& texture) {
        // The unique_ptr is set to null before the factory is deleted, so if its destructor
        // empties the target again, this reset does nothing.
        if (!texture) owned.reset();
    });
    // Emptying the icon of avatar 4 destroys the factory in the middle of this call. The rest of
    // the call must therefore not touch the factory's members, and the returned task still has to
    // complete.
    auto next = owned->CreateTargetTextureAsync(5, {Dressed()});
    EXPECT_EQ(owned, nullptr);
    ASSERT_TRUE(Until([&] { return next.IsCompleted(); }));
    clock.AdvanceFrames(30);
    EXPECT_EQ(Live(), 0u);
}

}  // namespace CoordAvatarThumbFactoryTesting
