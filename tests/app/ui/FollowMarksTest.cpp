/*
 * Checks how the relation label and the follow button turn the two follow flags into text,
 * colours, outline and visibility. The fixture installs a palette whose four entries the button
 * looks up by id, and builds both widgets under the canvas. The label is set once per call from
 * plain values, while the button binds to reactive flags and redraws when they change. The later
 * tests therefore change flags after Set and check that only the current bindings still draw.
 */
#include <memory>
#include <optional>
#include <string>

#include "UiKitFixture.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/FollowButton.h"
#include "app/ui/parts/FollowRelationItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/Template.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"

namespace FollowMarksTest {
namespace {

using Tamsine::UI::FollowButton;
using Tamsine::UI::FollowRelationItem;
using Flag = Engine::Rx::ReactiveProperty<bool>;

// The four colours all differ, so a mix-up of text with image or of follow with unfollow fails a
// comparison.
const Engine::Color FollowImage{1, 1, 1, 1};
const Engine::Color FollowText{1, 0, 0, 1};
const Engine::Color UnfollowImage{0, 0, 1, 1};
const Engine::Color UnfollowText{0, 1, 0, 1};

class FollowMarks : public UiKitTest::UiKitFixture {
protected:
    FollowMarks() {
        auto palette = std::make_shared<Engine::ColorPalette>("Test");
        palette->SetColor("Follow/Image", FollowImage);
        palette->SetColor("Follow/Text", FollowText);
        palette->SetColor("Unfollow/Image", UnfollowImage);
        palette->SetColor("Unfollow/Text", UnfollowText);
        Engine::ColorPaletteStore::SetActivePalette(palette);
    }
    // The active palette is global state. Clearing it keeps this test's colours from reaching the
    // tests that run later in the same process.
    ~FollowMarks() override { Engine::ColorPaletteStore::SetActivePalette(std::shared_ptr<Engine::ColorPalette>()); }

    // With withLabel false the item's statusLabel stays unset, which is the case the end of the
    // label test needs.
    FollowRelationItem* Relation(bool withLabel = true) {
        auto* go = Engine::GameObject::CreateUI("relation", canvasRoot->transform());
        auto* item = go->AddComponent<FollowRelationItem>();
        if (withLabel) item->statusLabel = go->AddComponent<Tamsine::UI::ExTmpText>();
        return item;
    }
    // The template has to be registered before it is loaded by its path. The colour ids must match
    // the names the constructor put in the palette, and they are set here, before a test calls
    // Set.
    FollowButton* Button() {
        FollowButton::RegisterTemplate();
        auto* button = Engine::Template<FollowButton>::Load(FollowButton::TemplatePath).Instantiate(canvasRoot->transform());
        button->followImageColor.id = "Follow/Image";
        button->followTextColor.id = "Follow/Text";
        button->unfollowImageColor.id = "Unfollow/Image";
        button->unfollowTextColor.id = "Unfollow/Text";
        return button;
    }
};

TEST_F(FollowMarks, TheRelationLabelByWireRelationAndByFlags) {
    struct Case {
        pb::FollowRelation::Enum relation;
        bool shown;
        std::string label;
    };
    const Case relations[] = {
        {pb::FollowRelation::NO_RELATION, false, ""},
        {pb::FollowRelation::FOLLOWING, true, "フォロー中"},
        {pb::FollowRelation::FOLLOWER, true, "フォロワー"},
        {pb::FollowRelation::FRIEND, true, "相互フォロー"},
    };
    // One item goes through all the rows, so a row also shows that Set undoes what the row before
    // left behind. The hidden first row is followed by a shown one, which has to switch the object
    // on again.
    FollowRelationItem* item = Relation();
    for (const auto& c : relations) {
        item->Set(c.relation);
        EXPECT_EQ(item->gameObject()->activeSelf(), c.shown) << c.relation;
        EXPECT_EQ(item->statusLabel->text(), c.label) << c.relation;
    }

    struct FlagCase {
        bool following, followed, fan;
        bool shown;
        std::string label;
    };
    // The fan flag outranks the other two, whatever they are: {true, true, true} gives the fan
    // club text, not the mutual one. Without it the pair of flags decides, and only three false
    // flags hide the item.
    const FlagCase flags[] = {
        {true, true, true, true, "ファンクラブ参加中"},
        {true, false, true, true, "ファンクラブ参加中"},
        {false, false, true, true, "ファンクラブ参加中"},
        {true, true, false, true, "相互フォロー"},
        {true, false, false, true, "フォロー中"},
        {false, true, false, true, "フォロワー"},
        {false, false, false, false, ""},
    };
    for (const auto& c : flags) {
        item->Set(c.following, c.followed, c.fan);
        EXPECT_EQ(item->gameObject()->activeSelf(), c.shown) << c.following << c.followed << c.fan;
        EXPECT_EQ(item->statusLabel->text(), c.label) << c.following << c.followed << c.fan;
    }

    // Without its label the item changes nothing, not even its visibility.
    FollowRelationItem* bare = Relation(false);
    // Both calls would hide an item that has its label, so staying active shows that they returned
    // early.
    bare->Set(pb::FollowRelation::NO_RELATION);
    bare->Set(false, false, false);
    EXPECT_TRUE(bare->gameObject()->activeSelf());
}

TEST_F(FollowMarks, TheButtonDrawsEachPairOfFlags) {
    struct Case {
        bool following, followed;
        std::string label;
        Engine::Color text, image;
        float outline;
    };
    const Case cases[] = {
        {true, true, "相互フォロー", FollowText, FollowImage, 1},
        {true, false, "フォロー中", FollowText, FollowImage, 1},
        {false, true, "フォローバック", UnfollowText, UnfollowImage, 0},
        {false, false, "フォローする", UnfollowText, UnfollowImage, 0},
    };
    FollowButton* button = Button();
    // The button outlives the flags of a pass, so from the second row on Set meets a button still
    // bound to the previous pair. The following flag alone picks the colours and the outline; the
    // followed flag changes only the words.
    for (const auto& c : cases) {
        Flag following(c.following);
        Flag followed(c.followed);
        button->Set(following, followed);
        EXPECT_EQ(button->buttonText->text(), c.label);
        EXPECT_TRUE(button->buttonText->color().Equals(c.text)) << c.label;
        EXPECT_TRUE(button->buttonImage->color().Equals(c.image)) << c.label;
        EXPECT_EQ(button->buttonImage->StrokeWidth(), c.outline) << c.label;
    }
}

TEST_F(FollowMarks, TheButtonFollowsBothFlagsAndDropsOldBindings) {
    FollowButton* button = Button();
    Flag following(true);
    // An absent follower flag counts as false.
    button->Set(following, std::nullopt);
    EXPECT_EQ(button->buttonText->text(), "フォロー中");

    Flag followed(false);
    button->Set(following, followed);
    // The text is read with no frame in between, so a changed flag must redraw at once.
    followed.SetValue(true);
    EXPECT_EQ(button->buttonText->text(), "相互フォロー");
    following.SetValue(false);
    EXPECT_EQ(button->buttonText->text(), "フォローバック");

    // Set up again: the earlier flags no longer draw.
    Flag other(false);
    button->Set(std::nullopt, other);
    EXPECT_EQ(button->buttonText->text(), "フォローする");
    // If the old pair were still bound, following true with followed false would end in the
    // "フォロー中" text. The unchanged text shows that the second Set let go of both.
    following.SetValue(true);
    followed.SetValue(false);
    EXPECT_EQ(button->buttonText->text(), "フォローする");

    int taps = 0;
    auto subscription = button->OnClickObservable().Subscribe([&](const Engine::Rx::Unit&) { ++taps; });
    UiKitTest::Click(button->button);
    EXPECT_EQ(taps, 1);

    // Destroyed: its bindings go with it.
    Engine::Object::Destroy(button->gameObject());
    clock.Advance();
    // Changing a flag that was bound to the destroyed button must not reach it. Nothing is
    // compared here; the step only has to run through.
    other.SetValue(true);
    subscription.Dispose();
}

}  // namespace
}  // namespace FollowMarksTest
