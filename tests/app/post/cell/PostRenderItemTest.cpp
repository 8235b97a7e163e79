/*
 * Checks which picture a post cell shows while two observable sources change under it, and that
 * the cell keeps a correct count of its use of a thumbnail. The fixture owns both sources and one
 * instantiated cell. Tests bind the cell through Setup, push values into the sources and read the
 * result from the cell's image, its loading object and the thumbnail's use count. A live texture
 * takes precedence, and the thumbnail fills in while the live source is absent or holds null.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/post/cell/PostRenderItem.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/core/Object.h"
#include "engine/core/TestClock.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace PostRenderItemTesting {
namespace {

using Tamsine::ThumbData;
using Tamsine::UI::PostRenderItem;

class PostRenderItemTest : public ::testing::Test {
protected:
    PostRenderItemTest() {
        PostRenderItem::RegisterTemplate();
        item = Engine::Template<PostRenderItem>::Load(PostRenderItem::TemplatePath).Instantiate(nullptr);
    }
    ~PostRenderItemTest() override {
        // Runs before `live` and `thumb` are destroyed, so the cell goes while these two sources
        // still exist. A test that destroys the cell itself must null `item`, or it would be
        // destroyed a second time here.
        if (item) Engine::Object::DestroyImmediate(item->gameObject());
    }

    bool Loading() const { return item->loadingObj->activeSelf(); }
    Engine::Texture* Shown() const { return item->avatarImg->texture(); }
    void Bind(bool withAvatar, bool withThumb) {
        // nullopt means the cell gets no such source at all, which differs from a bound source
        // that holds null for now.
        item->Setup(withAvatar ? std::optional<PostRenderItem::AvatarTex>(live) : std::nullopt,
                    withThumb ? std::optional<PostRenderItem::ThumbTex>(thumb) : std::nullopt, std::nullopt);
    }
    static std::shared_ptr<ThumbData> NewThumb() { return std::make_shared<ThumbData>(Engine::Texture2D::Create(4, 4)); }

    Engine::TestClock clock;
    Engine::Rx::ReactiveProperty<std::shared_ptr<Engine::RenderTexture>> live{std::shared_ptr<Engine::RenderTexture>()};
    Engine::Rx::ReactiveProperty<std::shared_ptr<ThumbData>> thumb{std::shared_ptr<ThumbData>()};
    PostRenderItem* item = nullptr;
};

TEST_F(PostRenderItemTest, TheLiveTextureWinsOverTheThumbnailAndLoadingShowsOnlyWithNeither) {
    Bind(true, true);
    EXPECT_TRUE(Loading());
    EXPECT_EQ(Shown(), nullptr);

    auto first = NewThumb();
    thumb.SetValue(first);
    EXPECT_FALSE(Loading());
    EXPECT_EQ(Shown(), first->texture().get());

    auto rig = Engine::RenderTexture::Create(8, 8);
    live.SetValue(rig);
    EXPECT_EQ(Shown(), rig.get());
    // A new thumbnail while the live picture shows leaves the live one in place.
    auto second = NewThumb();
    thumb.SetValue(second);
    EXPECT_EQ(Shown(), rig.get());

    live.SetValue(nullptr);
    // The fallback is `second` and not `first`, so a thumbnail that arrived while the live picture
    // covered it must not be lost.
    EXPECT_EQ(Shown(), second->texture().get());
    EXPECT_FALSE(Loading());
}

TEST_F(PostRenderItemTest, NeitherSourceLeavesTheImageEmptyAndLoading) {
    Bind(true, true);
    thumb.SetValue(NewThumb());
    // `thumb` still holds a picture here, so the empty image comes from the cell no longer being
    // bound to it.
    Bind(false, false);
    EXPECT_TRUE(Loading());
    EXPECT_EQ(Shown(), nullptr);
}

TEST_F(PostRenderItemTest, OneBindingHoldsOneUseOfTheThumbnailItShows) {
    Bind(false, true);
    auto first = NewThumb();
    thumb.SetValue(first);
    EXPECT_EQ(first->useCount(), 1);

    // Each new value releases the one before rather than piling up.
    auto second = NewThumb();
    thumb.SetValue(second);
    EXPECT_EQ(first->useCount(), 0);
    EXPECT_EQ(second->useCount(), 1);
    // Setting the thumbnail already shown must not add a second use.
    thumb.SetValue(second);
    EXPECT_EQ(second->useCount(), 1);
    thumb.SetValue(nullptr);
    EXPECT_EQ(second->useCount(), 0);
    EXPECT_TRUE(Loading());
}

TEST_F(PostRenderItemTest, ASecondSetupEndsTheFirstSourcesAndItsUse) {
    Bind(false, true);
    auto first = NewThumb();
    thumb.SetValue(first);

    Engine::Rx::ReactiveProperty<std::shared_ptr<ThumbData>> other{NewThumb()};
    item->Setup(std::nullopt, PostRenderItem::ThumbTex(other), std::nullopt);
    EXPECT_EQ(first->useCount(), 0);
    EXPECT_EQ(other.Value()->useCount(), 1);
    EXPECT_EQ(Shown(), other.Value()->texture().get());

    // The old source no longer reaches the cell.
    thumb.SetValue(NewThumb());
    EXPECT_EQ(Shown(), other.Value()->texture().get());
    EXPECT_EQ(thumb.Value()->useCount(), 0);
}

TEST_F(PostRenderItemTest, DestroyingTheCellReleasesItsUse) {
    Bind(false, true);
    auto shown = NewThumb();
    thumb.SetValue(shown);
    Engine::Object::DestroyImmediate(item->gameObject());
    item = nullptr;
    EXPECT_EQ(shown->useCount(), 0);
    // No expectation follows: the test passes if this value does no harm once the cell is gone.
    thumb.SetValue(NewThumb());
}

}  // namespace
}  // namespace PostRenderItemTesting
