/*
 * Checks one picture cell by itself: how its footer band follows a colour, how it hands a
 * thumbnail to the inner render cell, and what its tap and touch streams emit. The fixture
 * instantiates the cell from its registered template, and the tests step the tweens by advancing a
 * TestClock. A test binds the cell through Setup, with either a colour property or a picture
 * pointer, then reads the child views directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/post/PostThumbInfo.h"
#include "app/post/cell/PostFooterView.h"
#include "app/post/cell/PostOneRoomItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/TapDetector.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/core/Object.h"
#include "engine/core/TestClock.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

namespace PostOneRoomItemTesting {
namespace {

using Tamsine::UI::PostOneRoomItem;
using ColorProperty = Engine::Rx::ReactiveProperty<Engine::Color>;

class PostOneRoomItemTest : public ::testing::Test {
protected:
    // The template has to be registered before Load can find it by path. The ExButton flag is
    // static, so it is cleared here and again in the destructor to keep one test's press from
    // reaching the next.
    PostOneRoomItemTest() {
        Tamsine::UI::ExButton::SetAnyProcess(false);
        PostOneRoomItem::RegisterTemplate();
        item = Engine::Template<PostOneRoomItem>::Load(PostOneRoomItem::TemplatePath).Instantiate(nullptr);
    }
    ~PostOneRoomItemTest() override {
        Engine::Object::DestroyImmediate(item->gameObject());
        Tamsine::UI::ExButton::SetAnyProcess(false);
    }
    Engine::Color Band() const { return item->footerView->bgImg->color(); }
    void Follow(ColorProperty& color) {
        item->Setup(std::nullopt, std::nullopt, std::nullopt, Engine::Rx::ReadOnlyReactiveProperty<Engine::Color>(color));
    }

    Engine::TestClock clock;
    PostOneRoomItem* item = nullptr;
};

TEST_F(PostOneRoomItemTest, TheFooterTweensToEachColourFromWhereItIs) {
    ColorProperty color{Engine::Color(1, 0, 0, 1)};
    Follow(color);
    clock.AdvanceSeconds(0.25);
    // The exact match shows that a quarter of a second is long enough for the whole tween.
    EXPECT_EQ(Band(), Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(item->footerView->gradImg->color(), Engine::Color(1, 0, 0, 1));

    color.SetValue(Engine::Color(0, 0, 1, 1));
    clock.AdvanceSeconds(0.1);
    const Engine::Color halfway = Band();
    // Red left over together with blue already arriving proves that 0.1 seconds lies inside the
    // tween.
    EXPECT_GT(halfway.r, 0.0f);
    EXPECT_GT(halfway.b, 0.0f);
    // A new colour mid-way starts from the colour reached, not from the old target.
    color.SetValue(Engine::Color(0, 1, 0, 1));
    clock.Advance();
    // With red at 0.5 when the target changes, one tick must leave it between 0.25 and 0.5.
    // Starting from the old blue target, or jumping to green, would give 0.
    EXPECT_GT(Band().r, 0.5f * halfway.r);
    EXPECT_LT(Band().r, halfway.r);
    clock.AdvanceSeconds(0.25);
    EXPECT_EQ(Band(), Engine::Color(0, 1, 0, 1));
}

TEST_F(PostOneRoomItemTest, BindingAnotherPictureDropsTheOldColourAndNoneKeepsTheColour) {
    ColorProperty first{Engine::Color(1, 0, 0, 1)};
    Follow(first);
    clock.AdvanceSeconds(0.25);
    ColorProperty second{Engine::Color(0, 0, 1, 1)};
    Follow(second);
    // The first property changes after the second is bound, so a subscription left over from it
    // would pull the band to green.
    first.SetValue(Engine::Color(0, 1, 0, 1));
    clock.AdvanceSeconds(0.25);
    EXPECT_EQ(Band(), Engine::Color(0, 0, 1, 1));

    item->Setup(std::shared_ptr<Tamsine::Post::PostThumbInfo>());
    second.SetValue(Engine::Color(1, 1, 1, 1));
    clock.AdvanceSeconds(0.25);
    EXPECT_EQ(Band(), Engine::Color(0, 0, 1, 1));
    EXPECT_TRUE(item->renderItem->loadingObj->activeSelf());
}

TEST_F(PostOneRoomItemTest, APictureGivesItsThumbnailToTheRenderCell) {
    auto picture = std::make_shared<Tamsine::Post::PostThumbInfo>();
    auto thumb = std::make_shared<Tamsine::ThumbData>(Engine::Texture2D::Create(4, 4));
    picture->thumbTex.SetValue(thumb);
    item->Setup(picture);
    EXPECT_EQ(item->renderItem->avatarImg->texture(), thumb->texture().get());
    // Showing the picture takes exactly one use of the shared thumbnail.
    EXPECT_EQ(thumb->useCount(), 1);
    EXPECT_EQ(item->DecoCanvas(), item->renderItem->DecoCanvas());
}

TEST_F(PostOneRoomItemTest, ATapIsTapPostAndTouchesPassThrough) {
    std::vector<std::string> seen;
    auto a = item->UiEventObservable().Subscribe([&](Tamsine::Post::UiEvent event) {
        seen.push_back("event " + std::to_string(static_cast<int>(event)));
    });
    auto b = item->TouchObservable().Subscribe([&](bool down) { seen.push_back(down ? "down" : "up"); });
    Engine::PointerEventData data;
    item->tapDetector->OnPointerDown(data);
    item->tapDetector->OnPointerUp(data);
    // The touch release is reported before the tap event.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "event 1"}));
    a.Dispose();
    b.Dispose();
}

}  // namespace
}  // namespace PostOneRoomItemTesting
