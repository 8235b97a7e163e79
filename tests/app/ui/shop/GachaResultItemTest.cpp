// The draw result items: what a tile shows for an item, the twin item's two halves and their taps,
// and the stand-in animator's states by rarity with their lengths, the view clip's event and the
// open states left at their end, under the test clock.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/asset/IconSize.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/Item.h"
#include "app/ui/popup/GachaResultItem.h"
#include "app/ui/popup/GachaResultItemAnimator.h"
#include "app/ui/widget/ExImage.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserItemData.h"
#include "app/utility/animation/AnimationEventInvoker.h"
#include "app/utility/animation/AnimatorExtension.h"
#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/ui/Canvas.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/RowItemMaster.h"

namespace GachaResultItemTesting {
namespace {

using Tamsine::UserItemChange;
using Tamsine::UserItemDataGroup;
using Tamsine::UI::GachaResultItem;
using Tamsine::UI::GachaResultItemAnimator;
using Tamsine::UI::GachaResultItemW;
using Reveal = GachaResultItemAnimator::Reveal;

// Frames of 10 ms, so a time is read to the frame.
constexpr double StepOfResult = 0.01;

// Gives each test a canvas to build items under, a master of five rows, an inventory that looks
// its rows up there, and its own clock. An id must be in the master before it is drawn, because
// the inventory asks the master for the row when it needs one.
class GachaResultItemTest : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so the clock already exists when the
    // canvas is made. The ExButton flag is static and outlives a test, which is why it is cleared
    // here and again in the destructor: a value left by one test would otherwise reach the next.
    GachaResultItemTest() {
        Tamsine::UI::ExButton::SetAnyProcess(false);
        Engine::GameObject* canvasObject = Engine::GameObject::CreateUI("Canvas");
        canvasObject->AddComponent<Engine::Canvas>()->SetRenderMode(Engine::RenderMode::ScreenSpaceOverlay);
        root = canvasObject->transform();
        // One dress for each rarity from N to SSR, with ids that name the rarity, so a test can
        // tell from a tap's id which record was sent.
        Put("a-n", pb::ItemRarity::N);
        Put("a-r", pb::ItemRarity::R);
        Put("a-sr", pb::ItemRarity::SR);
        Put("a-ssr", pb::ItemRarity::SSR);
        // The one row outside the DRESS category. The tile test relies on it for the colour swatch
        // that takes the place of the thumbnail.
        Put("S01-SK-007-skin", pb::ItemRarity::N, pb::SKIN);
    }

    ~GachaResultItemTest() override { Tamsine::UI::ExButton::SetAnyProcess(false); }

    // Writes an avatar row. The category falls back to DRESS, so a caller names it only for
    // another kind of item.
    void Put(const std::string& id, pb::ItemRarity::Enum rarity, pb::ItemCategory category = pb::DRESS) {
        pb::ItemMaster::Data row;
        row.set_item_id(id);
        row.set_type(pb::AVATAR);
        row.set_category(category);
        row.set_rarity(rarity);
        master.Put(row);
    }
    // The draw's records of these ids, each added once (new the first time).
    UserItemDataGroup Draw(const std::vector<std::string>& ids) { return inventory.Upsert(ids, 1); }

    Tamsine::UI::GachaResultItem* Single() { return GachaResultItem::Build(root, Tamsine::Size::X180); }
    // Goes through the item's event invoker, so it suits items that have one. The second half of a
    // twin item has a null invoker and can't be passed here.
    Engine::Animator* AnimatorOf(GachaResultItem& item) { return item.AnimationEventInvoker()->Animator(); }
    // An empty reference counts as not shown, so a badge that was never created and one that is
    // switched off read the same. It looks at the object's own active flag, not at its parents'.
    static bool Shown(const Engine::ObjectRef<Engine::GameObject>& object) { return object && object->activeSelf(); }
    // A record without a master row reads as "?", so a tap that sends such a record fails the id
    // comparison instead of dereferencing null.
    static std::string IdOf(const UserItemChange& item) { return item.Master ? item.Master->ItemId() : "?"; }

    // Seconds of 10 ms frames until the task completes (at most `limit`), or none.
    std::optional<double> SecondsUntil(const Engine::Task<void>& task, double limit = 2) {
        // The clock moves in whole frames and the task is checked between them, so the result is a
        // multiple of 10 ms and may run past the true end by a frame. The callers' tolerances
        // allow for that. A task that is already complete gives 0.
        const double start = Engine::Time::timeAsDouble();
        while (!task.IsCompleted() && Engine::Time::timeAsDouble() - start < limit) clock.Advance(StepOfResult);
        // A task still running at the limit gives no value, so callers assert has_value before
        // they read the seconds.
        if (!task.IsCompleted()) return std::nullopt;
        return Engine::Time::timeAsDouble() - start;
    }

    Engine::TestClock clock;
    Engine::Transform* root = nullptr;
    TestSupport::RowItemMaster master;
    // The lookup captures this and reads master, so master is declared first: it is then built
    // before the inventory and destroyed after it.
    Tamsine::UserInventoryModel inventory{{}, [this](const std::string& id) { return master.GetOrDefault(id); }};
};

TEST(GachaResultItemAnimatorTest, EachRevealHasItsRaritysStateAndEveryOtherRarityTheNOne) {
    struct Case {
        pb::ItemRarity::Enum rarity;
        const char *single, *view, *open;
    };
    // The last two rows use 9 and -1, which are not named rarities. They expect the same names as
    // N, as does NONE, so an unknown rarity from the data still has a state to play.
    const Case cases[] = {
        {pb::ItemRarity::NONE, "singleNormal1Start", "consecutiveGachas_NsingleAnim_1View",
         "consecutiveGachas_NsingleAnim_2Open"},
        {pb::ItemRarity::N, "singleNormal1Start", "consecutiveGachas_NsingleAnim_1View",
         "consecutiveGachas_NsingleAnim_2Open"},
        {pb::ItemRarity::R, "singleRare1Start", "consecutiveGachas_RsingleAnim_1View", "consecutiveGachas_RsingleAnim_2Open"},
        {pb::ItemRarity::SR, "singleSRare1Start", "consecutiveGachas_SRsingleAnim_1View",
         "consecutiveGachas_SRsingleAnim_2Open"},
        {pb::ItemRarity::SSR, "singleSSR1Start", "consecutiveGachas_SSRsingleAnim_1View",
         "consecutiveGachas_SSRsingleAnim_2Open"},
        {static_cast<pb::ItemRarity::Enum>(9), "singleNormal1Start", "consecutiveGachas_NsingleAnim_1View",
         "consecutiveGachas_NsingleAnim_2Open"},
        {static_cast<pb::ItemRarity::Enum>(-1), "singleNormal1Start", "consecutiveGachas_NsingleAnim_1View",
         "consecutiveGachas_NsingleAnim_2Open"},
    };
    const auto singles = GachaResultItemAnimator::StateMap(Reveal::Single);
    const auto views = GachaResultItemAnimator::StateMap(Reveal::View);
    const auto opens = GachaResultItemAnimator::StateMap(Reveal::Open);
    // NONE, N, R, SR and SSR each have an entry of their own; the fallback for other values lies
    // in StateName and not in the map.
    EXPECT_EQ(singles.size(), 5u);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rarity));
        EXPECT_EQ(GachaResultItemAnimator::StateName(Reveal::Single, c.rarity), c.single);
        EXPECT_EQ(GachaResultItemAnimator::StateName(Reveal::View, c.rarity), c.view);
        EXPECT_EQ(GachaResultItemAnimator::StateName(Reveal::Open, c.rarity), c.open);
        // The values 9 and -1 have no entry, so at() is called only for rarities from NONE to SSR.
        if (c.rarity >= pb::ItemRarity::NONE && c.rarity <= pb::ItemRarity::SSR) {
            EXPECT_EQ(singles.at(c.rarity), c.single);
            EXPECT_EQ(views.at(c.rarity), c.view);
            EXPECT_EQ(opens.at(c.rarity), c.open);
        }
    }
}

TEST_F(GachaResultItemTest, ASingleStatePlaysForItsLengthAndHoldsItsEnd) {
    for (auto rarity : {pb::ItemRarity::N, pb::ItemRarity::R, pb::ItemRarity::SR, pb::ItemRarity::SSR}) {
        SCOPED_TRACE(static_cast<int>(rarity));
        // A new item for each rarity, so the state held at the end of one pass can't be taken for
        // the state of the next.
        GachaResultItem* item = Single();
        const std::string& state = GachaResultItemAnimator::StateName(Reveal::Single, rarity);
        Engine::Task<void> playing = item->PlayAnimation(state, {});
        // Checked before the clock moves: the state has to be current as soon as PlayAnimation
        // returns, not a frame later.
        EXPECT_TRUE(AnimatorOf(*item)->GetCurrentAnimatorStateInfo(0).IsName(state));
        const auto seconds = SecondsUntil(playing);
        ASSERT_TRUE(seconds.has_value());
        // The tolerance is two and a half frames of 10 ms, enough for the frame that starts the
        // state and the one that notices its end.
        EXPECT_NEAR(*seconds, GachaResultItemAnimator::SingleSeconds, 0.025);
        // Another 0.1 s after the task has completed. An animator that fell back to a rest state
        // at the end of the clip would be caught by the next check.
        clock.AdvanceFrames(10, StepOfResult);
        EXPECT_TRUE(AnimatorOf(*item)->GetCurrentAnimatorStateInfo(0).IsName(state)) << "held, not left";
        const Engine::Transform* stage = item->transform()->Find(GachaResultItemAnimator::StageNode);
        ASSERT_NE(stage, nullptr);
        // At the end of the clip the stage must be back at full size, since the held pose is what
        // the player goes on looking at.
        EXPECT_NEAR(stage->localScale().x, 1.0f, 1e-3f);
        Engine::Object::Destroy(item->gameObject());
        clock.Advance(StepOfResult);
    }
}

TEST_F(GachaResultItemTest, AViewStateSendsItsEventHalfwayAndOpenLeavesForTheOpenedStateAtItsEnd) {
    // Both controllers go through the same steps and the same timing checks. What may differ is
    // the event, so a clip without one must still last ViewSeconds and still wait for the trigger.
    for (bool withEvents : {true, false}) {
        SCOPED_TRACE(withEvents ? "with events" : "silent");
        GachaResultItem* item =
            GachaResultItem::Build(root, Tamsine::Size::X180, GachaResultItemAnimator::CreateController(withEvents));
        Engine::Animator* animator = AnimatorOf(*item);
        const Engine::Transform* cover = item->transform()->Find(GachaResultItemAnimator::CoverNode);
        ASSERT_NE(cover, nullptr);
        EXPECT_FALSE(cover->gameObject()->activeSelf()) << "no cover at rest";
        std::vector<std::pair<std::string, double>> events;
        // The clock does not move between here and PlayAnimationEvent, so the times stored by the
        // subscription count from the start of the view state.
        const double start = Engine::Time::timeAsDouble();
        auto subscription = item->AnimationEventInvoker()->StringObservable().Subscribe(
            [&](const std::string& key) { events.emplace_back(key, Engine::Time::timeAsDouble() - start); });
        // The task is handed out from inside the callback, so it starts empty. Finding it set
        // right after PlayAnimationEvent proves that the callback ran during the call.
        std::optional<Engine::Task<void>> viewing;
        // Hidden on purpose first; otherwise the check that playing shows the item would pass
        // without testing anything.
        item->Hide();
        item->PlayAnimationEvent([&viewing](Tamsine::AnimationEventInvoker& invoker) {
            viewing = invoker.PlayAsync(GachaResultItemAnimator::StateName(Reveal::View, pb::ItemRarity::SR));
        });
        ASSERT_TRUE(viewing.has_value());
        EXPECT_TRUE(item->gameObject()->activeSelf()) << "playing shows the item";
        const auto viewSeconds = SecondsUntil(*viewing);
        ASSERT_TRUE(viewSeconds.has_value());
        EXPECT_NEAR(*viewSeconds, GachaResultItemAnimator::ViewSeconds, 0.025);
        if (withEvents) {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].first, GachaResultItemAnimator::ViewEventKey);
            EXPECT_NEAR(events[0].second, GachaResultItemAnimator::ViewEventSeconds, 0.025);
        } else {
            EXPECT_TRUE(events.empty());
        }
        EXPECT_TRUE(cover->gameObject()->activeSelf()) << "covered while viewed";
        // Waits 0.2 s beyond the end of the view clip. The view state must still be current then,
        // because the slots of a multi draw finish their views at different times and open
        // together.
        clock.AdvanceFrames(20, StepOfResult);
        const std::string& open = GachaResultItemAnimator::StateName(Reveal::Open, pb::ItemRarity::SR);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(
            GachaResultItemAnimator::StateName(Reveal::View, pb::ItemRarity::SR)))
            << "a view state waits for the trigger";

        // The trigger is read on the animator's update, so one frame has to pass before the open
        // state is current.
        animator->SetTrigger(GachaResultItemAnimator::OpenTrigger);
        clock.Advance(StepOfResult);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(open));
        // The wait begins when the open state has already run for about a frame, so the measured
        // time can fall a frame short of OpenSeconds. The tolerance of 0.03 covers this.
        Engine::Task<void> opening = Tamsine::AnimatorExtension::WaitAsync(animator, open);
        const auto openSeconds = SecondsUntil(opening);
        ASSERT_TRUE(openSeconds.has_value());
        EXPECT_NEAR(*openSeconds, GachaResultItemAnimator::OpenSeconds, 0.03);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(GachaResultItemAnimator::OpenedState));
        // The cover is checked one frame after the opened state is entered, which gives that state
        // an update in which to apply its pose.
        clock.Advance(StepOfResult);
        EXPECT_FALSE(cover->gameObject()->activeSelf()) << "opened: the item shows";
        Engine::Object::Destroy(item->gameObject());
        clock.Advance(StepOfResult);
    }
}

TEST_F(GachaResultItemTest, APlayIsCancelledByItsTokenAndEndsAtOnceForAHiddenItem) {
    GachaResultItem* item = Single();
    const std::string& state = GachaResultItemAnimator::StateName(Reveal::Single, pb::ItemRarity::R);
    Engine::CancellationTokenSource cancel;
    Engine::Task<void> playing = item->PlayAnimation(state, cancel.Token());
    // One frame of play before the cancel, and one after it for the waiting task to see the token.
    clock.Advance(StepOfResult);
    cancel.Cancel();
    clock.Advance(StepOfResult);
    EXPECT_TRUE(playing.IsCanceled());

    item->Hide();
    // A hidden item has no animation to wait for, so the task must be complete on return, and as a
    // success: a caller awaiting several items is neither held up nor cancelled by a hidden one.
    EXPECT_TRUE(item->PlayAnimation(state, {}).IsCompletedSuccessfully());
    item->Show();
    // This token is tied to the item's own life, so destroying the item must end the play without
    // anyone calling Cancel.
    Engine::Task<void> destroyed = item->PlayAnimation(state, item->GetCancellationTokenOnDestroy());
    bool completed = false;
    // The second handler is the stream's completion. It lets a subscriber learn that no more taps
    // will come, without asking the item.
    auto subscription = item->OnClick().Subscribe([](const UserItemChange&) {}, [&completed] { completed = true; });
    Engine::Object::Destroy(item->gameObject());
    clock.Advance(StepOfResult);
    clock.Advance(StepOfResult);
    // Completed in either way is accepted here, cancelled or not; what matters is that no task is
    // left waiting on a destroyed item.
    EXPECT_TRUE(destroyed.IsCompleted());
    EXPECT_TRUE(completed) << "the tap stream ends with the item";
}

TEST_F(GachaResultItemTest, AnItemShowsItsTileBadgeAndWishMarkAndEmitsItsRecordOnATap) {
    struct Case {
        const char* name;
        std::string id;
        // Adds the id once before the draw under test, so that the second Upsert reports a repeat.
        // The cases use different ids because they share one inventory.
        bool drawnBefore;
        bool isWish;
        // Puts the new badge on a record that is not new itself. The a-sr case is drawn twice and
        // would have no badge without it.
        bool forceIsNew;
        bool newBadge;
        // Swatch and thumbnail exclude each other, so this one flag gives the expected state of
        // both.
        bool swatch;
    };
    const Case cases[] = {
        {"a first draw is new", "a-r", false, false, false, true, false},
        {"a repeat is not new unless forced, and wished", "a-sr", true, true, true, true, false},
        {"a repeat neither new nor wished", "a-n", true, false, false, false, false},
        {"a skin shows its colour swatch", "S01-SK-007-skin", false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.drawnBefore) Draw({c.id});
        const UserItemChange drawn = Draw({c.id}).Items()[0];
        GachaResultItem* item = GachaResultItem::Build(root, Tamsine::Size::X350);
        item->Setup(drawn, Tamsine::Size::X350, c.isWish, c.forceIsNew);
        Tamsine::Item* tile = item->itemThumb.Get();
        EXPECT_EQ(tile->ItemId(), c.id);
        EXPECT_EQ(tile->Size(), Tamsine::Size::X350);
        // The icon size follows from the tile size: an X350 tile takes the L icon.
        EXPECT_EQ(tile->IconSize(), Tamsine::IconSize::L);
        EXPECT_EQ(Shown(item->newBadge), c.newBadge);
        EXPECT_EQ(Shown(item->wishObj), c.isWish);
        EXPECT_EQ(tile->color->gameObject()->activeSelf(), c.swatch);
        EXPECT_EQ(tile->thumb->gameObject()->activeSelf(), !c.swatch);
        std::vector<std::string> taps;
        auto subscription = item->OnClick().Subscribe([&taps](const UserItemChange& tapped) { taps.push_back(IdOf(tapped)); });
        // The tap goes to the tile's button, not to the result item, so this also checks that the
        // item passes the tile's tap on with its own record.
        UiKitTest::Click(tile->btnMain.Get());
        EXPECT_EQ(taps, std::vector<std::string>{c.id});
        Engine::Object::Destroy(item->gameObject());
        // Time passes after the tap, so the next case's tap doesn't follow at the same moment.
        clock.AdvanceSeconds(0.4);
    }
}

TEST_F(GachaResultItemTest, AGroupShowsItsFirstItemWithItsWishFlagAndAnEmptyGroupABlankTileThatEmitsNothing) {
    GachaResultItem* item = Single();
    std::vector<std::string> asked, taps;
    // Subscribed once, before the first Setup, and kept for all three. The stream belongs to the
    // item and has to survive each change of its content.
    auto subscription = item->OnClick().Subscribe([&taps](const UserItemChange& tapped) { taps.push_back(IdOf(tapped)); });
    // The wish question is put for the shown item alone. With a-ssr and a-r in the group, asked
    // ends as a-ssr and a-r is not looked up.
    item->Setup(Draw({"a-ssr", "a-r"}), Tamsine::Size::X180, [&asked](const std::string& id) {
        asked.push_back(id);
        return id == "a-ssr";
    });
    EXPECT_EQ(item->itemThumb->ItemId(), "a-ssr");
    EXPECT_EQ(asked, std::vector<std::string>{"a-ssr"});
    EXPECT_TRUE(Shown(item->wishObj));
    EXPECT_TRUE(Shown(item->newBadge));

    // The same item is used again, so the id, wish mark and badge of a-ssr must all be cleared and
    // not merely left unset. The wish function is empty too: with no item there is nothing to ask
    // it.
    item->Setup(UserItemDataGroup({}), Tamsine::Size::X180, {});
    EXPECT_FALSE(item->ItemData().has_value());
    EXPECT_EQ(item->itemThumb->ItemId(), "");
    EXPECT_FALSE(Shown(item->wishObj));
    EXPECT_FALSE(Shown(item->newBadge));
    ASSERT_NE(item->itemThumb->btnMain.Get(), nullptr) << "the tile keeps its button for the next item";
    UiKitTest::Click(item->itemThumb->btnMain.Get());
    EXPECT_TRUE(taps.empty());

    // The item-get layer's record: the inventory entry as it stands.
    clock.AdvanceSeconds(0.4);
    // The draw at the top of the test added a-r to the inventory, so the entry exists and can be
    // dereferenced.
    const auto record = inventory.GetOrDefault("a-r");
    item->Setup(*record, Tamsine::Size::X350, false, false);
    UiKitTest::Click(item->itemThumb->btnMain.Get());
    EXPECT_EQ(taps, std::vector<std::string>{"a-r"});
    EXPECT_FALSE(Shown(item->newBadge)) << "the stored entry is not marked new";
}

TEST_F(GachaResultItemTest, ATwinItemShowsBothHalvesAndATapOnEitherEmitsThatHalf) {
    GachaResultItemW* twin = GachaResultItemW::Build(root, Tamsine::Size::X180);
    GachaResultItem* child = twin->childGachaResultItem.Get();
    ASSERT_NE(child, nullptr);
    // Code that plays a twin item has to go through the twin's own invoker; the child has none to
    // offer.
    EXPECT_EQ(child->AnimationEventInvoker(), nullptr) << "the twin's animator plays both halves";
    std::vector<std::string> taps;
    auto subscription = twin->OnClick().Subscribe([&taps](const UserItemChange& tapped) { taps.push_back(IdOf(tapped)); });
    const auto wishR = [](const std::string& id) { return id == "a-r"; };

    // The first item of the group goes to the twin itself and the second to its child, and each
    // half asks for its own wish flag: a-sr gets no mark, a-r does.
    twin->Setup(Draw({"a-sr", "a-r"}), Tamsine::Size::X180, wishR);
    EXPECT_TRUE(child->gameObject()->activeSelf());
    EXPECT_EQ(twin->itemThumb->ItemId(), "a-sr");
    EXPECT_EQ(child->itemThumb->ItemId(), "a-r");
    EXPECT_FALSE(Shown(twin->wishObj));
    EXPECT_TRUE(Shown(child->wishObj));
    // A half's newness is its own: the draw made both new, the second repeat makes neither.
    EXPECT_TRUE(Shown(child->newBadge));
    // Set up again: the earlier forwarding goes, so a tap on the second half emits once.
    twin->Setup(Draw({"a-n", "a-r"}), Tamsine::Size::X180, wishR);
    // The first Setup's draw already added a-r, so this time its record is a repeat and the badge
    // has to go away again.
    EXPECT_FALSE(Shown(child->newBadge));
    UiKitTest::Click(child->itemThumb->btnMain.Get());
    clock.AdvanceSeconds(0.4);
    UiKitTest::Click(twin->itemThumb->btnMain.Get());
    clock.AdvanceSeconds(0.4);
    EXPECT_EQ(taps, (std::vector<std::string>{"a-r", "a-n"}));

    // The child keeps the a-r tile from the Setup before, which is why the click below can still
    // find a button on it.
    twin->Setup(Draw({"a-ssr"}), Tamsine::Size::X180, wishR);
    EXPECT_FALSE(child->gameObject()->activeSelf()) << "one item: no second half";
    EXPECT_EQ(twin->itemThumb->ItemId(), "a-ssr");
    UiKitTest::Click(child->itemThumb->btnMain.Get());
    EXPECT_EQ(taps.size(), 2u) << "the hidden half's last item is not forwarded";
}

}  // namespace
}  // namespace GachaResultItemTesting
