/*
 * Checks that unloading unused assets is a task finished by the next frame, which frees released
 * temporaries and leaves alone what is still held, and that it can be cancelled before then.
 */
#include <gtest/gtest.h>

#include "engine/core/TestClock.h"
#include "engine/render/Assets.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/tasks/CancellationToken.h"

using namespace Engine;

TEST(AssetsTest, UnloadUnusedAssetsFreesReleasedTemporariesOnTheNextFrame) {
    TestClock clock;
    const int before = Texture::LiveCount();
    auto released = RenderTexture::GetTemporary(32, 32);
    auto inUse = RenderTexture::GetTemporary(32, 32);
    auto owned = Texture2D::Create(16, 16);
    auto destroyed = Texture2D::Create(16, 16);
    // This reference does not keep the texture alive, so it can tell when the texture is freed
    // once the test's own pointer is reset.
    ObjectRef<RenderTexture> releasedRef(released);
    RenderTexture::ReleaseTemporary(released);
    released.reset();
    Object::Destroy(destroyed.get());

    auto unload = Assets::UnloadUnusedAssetsAsync();
    EXPECT_FALSE(unload.IsCompleted());
    EXPECT_TRUE(releasedRef);

    clock.Advance();
    EXPECT_TRUE(unload.IsCompletedSuccessfully());
    // Released just now, yet freed: unloading does not wait for the pool's frame count.
    EXPECT_FALSE(releasedRef);
    EXPECT_TRUE(destroyed->IsDestroyed());
    // What the app still holds stays.
    EXPECT_TRUE(inUse->IsAlive());
    EXPECT_TRUE(owned->IsAlive());
    // Four textures were made; only inUse and owned still count.
    EXPECT_EQ(Texture::LiveCount(), before + 2);
    RenderTexture::ReleaseTemporary(inUse);
}

TEST(AssetsTest, CancelledUnloadEndsCancelled) {
    TestClock clock;
    CancellationTokenSource cancel;
    auto unload = Assets::UnloadUnusedAssetsAsync(cancel.Token());
    // No frame has passed, so the unload is still pending when it is cancelled.
    cancel.Cancel();
    EXPECT_EQ(unload.Status(), TaskStatus::Canceled);
}
