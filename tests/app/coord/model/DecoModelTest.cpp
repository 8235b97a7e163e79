/*
 * Checks the decoration list model, the conversions between list items, post items and saved
 * drafts, and the undo history of decoration edits. The fixture hands the model a save callback
 * that appends to a list, so the number and content of the entries tell when a change was saved
 * and in what state. List items refer to scene objects through handles, and several tests read
 * placement, drawing order or destruction back from those objects. The conversion and history
 * tests use no model and build their data directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/coord/model/CoordUtils.h"
#include "app/coord/model/DecoModel.h"
#include "app/coord/model/history/DecoHistoryModel.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/widget/UIFlip.h"
#include "engine/core/Guid.h"
#include "engine/core/Quaternion.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace DecoModelTesting {

using Tamsine::Coord::ClientEquippedItem;
using Tamsine::Coord::CoordUtils;
using Tamsine::Coord::DecoHistoryAction;
using Tamsine::Coord::DecoHistoryData;
using Tamsine::Coord::DecoHistoryModel;
using Tamsine::Coord::DecoHistoryType;
using Tamsine::Coord::DecoItem;
using Tamsine::Coord::DecoModel;
using Tamsine::Coord::DecoType;

// Sets the kind, the value and the taken-over flag; every other field keeps its default, and no
// scene object is attached until a test does so.
DecoItem Deco(DecoType type, std::string value, bool isInit = false) {
    DecoItem item;
    item.DecoType = type;
    item.Value = std::move(value);
    item.IsInit = isInit;
    return item;
}

// A model whose saves are recorded as the values of the list at each save.
class DecoModelTest : public testing::Test {
protected:
    // Clearing the model may already have destroyed some of these objects, so each handle is asked
    // for a live object before anything is destroyed.
    void TearDown() override {
        for (auto& object : objects)
            if (Engine::GameObject* live = object.Get()) Engine::Object::DestroyImmediate(live);
    }

    // The object is registered as a handle, so TearDown destroys it even when a failed assertion
    // ends the test early.
    Engine::GameObject* Object(const char* name, Engine::Vector3 position = {}) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        object->transform()->SetLocalPosition(position);
        objects.emplace_back(object);
        return object;
    }
    // An item without a value is listed as a question mark, so it still takes its place in the
    // order being compared.
    std::vector<std::string> Values() const {
        std::vector<std::string> values;
        for (const auto& item : model.DecoItems()) values.push_back(item.Value.value_or("?"));
        return values;
    }

    // Declared before the model, whose callback writes into it: members are built in this order
    // and destroyed in reverse, so the list exists as long as the model does.
    std::vector<std::vector<std::string>> saves;
    DecoModel model{[this](const std::vector<DecoItem>& items) {
        std::vector<std::string> values;
        for (const auto& item : items) values.push_back(item.Value.value_or("?"));
        saves.push_back(values);
    }};
    std::vector<Engine::ObjectRef<Engine::GameObject>> objects;
};

TEST_F(DecoModelTest, EveryChangeButClearSavesTheWholeList) {
    // One call adds three items and saves once, after the last of them, as the single entry with
    // a, b and c shows.
    model.Add({Deco(DecoType::Giphy, "a"), Deco(DecoType::Text, "b"), Deco(DecoType::Balloon, "c")});
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves.back(), (std::vector<std::string>{"a", "b", "c"}));
    // A copy of the id, since it has to outlive the list changes below, including the removal of
    // its own item.
    const std::string b = model.DecoItems()[1].Id;
    EXPECT_EQ(Engine::Guid::TryParse(b).has_value(), true);
    // The hyphenated text form of a Guid has 32 hexadecimal digits and four hyphens, which makes
    // 36 characters.
    EXPECT_EQ(b.size(), 36u);
    EXPECT_NE(b, model.DecoItems()[0].Id);

    // Replace finds the item by id and overwrites its style, colours, text, size, alignment and
    // flip. The id stays the same, so the lookups below still find the item.
    model.Replace(b, Tamsine::TextStampType::WhiteWithBg, {1, 0, 0, 1}, {0, 0, 1, 1}, "B", Tamsine::Coord::TextSize::L,
                  Brivel::Input::NativeEditText::HAlign::Right, true);
    EXPECT_EQ(model.Get(b)->TextStampType, Tamsine::TextStampType::WhiteWithBg);
    EXPECT_EQ(model.Get(b)->TextSize, Tamsine::Coord::TextSize::L);
    EXPECT_TRUE(model.Get(b)->IsFlip);
    EXPECT_EQ(saves.size(), 2u);
    // Unknown ids: Replace and Remove still save, Update does not.
    model.Replace("nobody", Tamsine::TextStampType::Black, {}, {}, "x", {}, {}, false);
    EXPECT_EQ(model.Remove("nobody"), std::nullopt);
    model.Update("nobody", Object("o"));
    // Two saves up to the first Replace, then one more each for the unknown Replace and the
    // unknown Remove.
    EXPECT_EQ(saves.size(), 4u);

    const auto removed = model.Remove(b);
    ASSERT_TRUE(removed);
    // The removed item is handed back in its latest state, with the text that Replace wrote and
    // not the one it was added with.
    EXPECT_EQ(removed->Value, "B");
    EXPECT_EQ(saves.back(), (std::vector<std::string>{"a", "c"}));
    const std::size_t before = saves.size();
    // Clear empties the list without a save, so the last saved state is still a and c while the
    // model holds nothing.
    model.Clear(false);
    EXPECT_EQ(saves.size(), before);
    EXPECT_TRUE(model.DecoItems().empty());
}

TEST_F(DecoModelTest, UpdateTakesTheObjectsLocalPlacement) {
    model.Add({Deco(DecoType::Giphy, "a")});
    const std::string id = model.DecoItems()[0].Id;
    Engine::GameObject* object = Object("o", {12.5f, -3, 1});
    // A turn of minus 30 degrees comes back as 330, since the stored angle is counted from 0 up to
    // 360.
    object->transform()->SetLocalRotation(Engine::Quaternion::Euler(0, 0, -30));
    // An item has a single scale number and takes it from the x axis: 1.5 here, while the y scale
    // of 2 is left out.
    object->transform()->SetLocalScale({1.5f, 2, 1});
    model.Update(id, object);
    const DecoItem& item = model.DecoItems()[0];
    EXPECT_EQ(item.Position, Engine::Vector3(12.5f, -3, 1));
    EXPECT_NEAR(item.Rotate, 330.0f, 1e-3);
    EXPECT_FLOAT_EQ(item.Scale, 1.5f);
    EXPECT_EQ(saves.size(), 2u);
}

TEST_F(DecoModelTest, ATapMovesTheDecorationToTheEndWithTwoSaves) {
    model.Add({Deco(DecoType::Giphy, "a"), Deco(DecoType::Text, "b"), Deco(DecoType::HashTag, "c")});
    Engine::GameObject* object = Object("dragger");
    auto* dragger = object->AddComponent<Tamsine::Dragger>();
    dragger->SetId(model.DecoItems()[0].Id);
    // Drops the save made by Add, so that the list afterwards holds the saves of the tap alone.
    saves.clear();
    // Tap finds the item by the dragger's id, removes it and adds it again at the end. Both halves
    // save, so for one save the item is absent from the stored list: first b c, then b c a.
    model.Tap(*dragger);
    EXPECT_EQ(Values(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(saves, (std::vector<std::vector<std::string>>{{"b", "c"}, {"b", "c", "a"}}));
    // The item was added without a scene object; the tap gives it the one that carries the
    // dragger.
    EXPECT_EQ(model.DecoItems().back().SceneObject.Get(), object);
    // An id the list does not hold: only the removal's save.
    dragger->SetId("gone");
    model.Tap(*dragger);
    // Two saves from the first tap and one from the second. As no item was found, there is nothing
    // to add back and no second save.
    EXPECT_EQ(saves.size(), 3u);
    EXPECT_EQ(Values(), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(DecoModelTest, TakenOverDecorationsSurviveTheUsersClearAndAreNotCounted) {
    Engine::GameObject* mine = Object("mine");
    Engine::GameObject* theirs = Object("theirs");
    DecoItem own = Deco(DecoType::Text, "own");
    own.SceneObject = mine;
    DecoItem init = Deco(DecoType::Text, "init", true);
    init.SceneObject = theirs;
    model.Add({init, own, Deco(DecoType::Giphy, "gif")});
    // The kind None means no filter here: all three items count, and two remain once the one taken
    // over is left out.
    EXPECT_EQ(model.GetCount(DecoType::None), 3);
    EXPECT_EQ(model.GetCount(DecoType::Text), 2);
    EXPECT_EQ(model.GetCountWithoutInit(DecoType::None), 2);
    EXPECT_EQ(model.GetCountWithoutInit(DecoType::Text), 1);
    EXPECT_EQ(model.GetCountWithoutInit(DecoType::Balloon), 0);

    // With true, Clear removes the items the user added and destroys their objects, while
    // taken-over items keep both their place and their object. With false everything goes.
    model.Clear(true);
    EXPECT_EQ(Values(), (std::vector<std::string>{"init"}));
    // The raw pointer is read after the clear, which works because the object is marked for
    // destruction at this point and not yet freed.
    EXPECT_TRUE(mine->IsBeingDestroyed());
    EXPECT_FALSE(theirs->IsBeingDestroyed());
    model.Clear(false);
    EXPECT_TRUE(model.DecoItems().empty());
    EXPECT_TRUE(theirs->IsBeingDestroyed());
}

// Reorder turns a position into a list index by counting back from the last item that is not taken
// over. With five items, two of them taken over, position p is index 2 minus p.
TEST_F(DecoModelTest, ReorderCountsFromTheEndPastTheTakenOverOnes) {
    struct Case {
        const char* name;
        int before, current;
        std::vector<std::string> order;
    };
    // List: a b c, then i1 i2 taken over; positions count from the end past those two, so
    // position 0 is c, 1 is b, 2 is a.
    const std::vector<std::string> start{"a", "b", "c", "i1", "i2"};
    // The two named items exchange places; neither is inserted between others. Positions 2 and 0
    // name a and c, so a b c becomes c b a, where moving a to the end would give b c a. Positions
    // outside 0 to 2 and two equal positions leave the list alone, and the largest and smallest
    // int are refused in the same way.
    const Case cases[] = {
        {"the last two", 0, 1, {"a", "c", "b", "i1", "i2"}},
        {"first and last of mine", 2, 0, {"c", "b", "a", "i1", "i2"}},
        {"same place", 1, 1, start},
        {"current past the start", 0, 3, start},
        {"before past the start", 3, 0, start},
        {"negative", -3, 0, start},
        {"int32 extremes", std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the same five items; without the clear, those of the case before would
        // still be in the list and shift the positions.
        model.Clear(false);
        model.Add({Deco(DecoType::Text, "a"), Deco(DecoType::Text, "b"), Deco(DecoType::Text, "c"),
                   Deco(DecoType::Text, "i1", true), Deco(DecoType::Text, "i2", true)});
        // Counted after Add, so that the comparison below sees the save of Reorder alone.
        const std::size_t saved = saves.size();
        model.Reorder(c.before, c.current);
        EXPECT_EQ(Values(), c.order);
        // A call that changes nothing must not save, so a case expects a save exactly when its
        // order differs from the start.
        EXPECT_EQ(saves.size(), saved + (c.order == start ? 0u : 1u));
    }
}

TEST_F(DecoModelTest, PostItemsFollowTheSiblingOrderAndCarryEachKindsFields) {
    Engine::GameObject* parent = Object("parent");
    // Children go with their parent in TearDown, so they are not registered themselves. Their
    // sibling order starts as the order of creation: gif, balloon, text.
    const auto child = [&](const char* name, Engine::Vector3 position) {
        Engine::GameObject* object = Engine::GameObject::Create(name, parent->transform());
        object->transform()->SetLocalPosition(position);
        return object;
    };
    // The coordinates are halves, to show the rounding to the even neighbour: 2.5 becomes 2 and
    // 3.5 becomes 4, and the balloon's negative ones mirror that.
    Engine::GameObject* gifObject = child("gif", {2.5f, 3.5f, 0});
    Engine::GameObject* balloonObject = child("balloon", {-2.5f, -3.5f, 0});
    Engine::GameObject* textObject = child("text", {0.5f, 1.5f, 0});
    balloonObject->transform()->SetLocalScale({2, 2, 1});
    // A mirrored balloon is given a RotateY of 180. The gif, which has neither this component nor
    // the item's flip flag, stays at 0.
    balloonObject->AddComponent<Tamsine::UI::UIFlip>()->SetHorizontal(true);
    parent->transform()->SetLocalRotation(Engine::Quaternion::Euler(0, 0, 10));
    textObject->transform()->SetLocalRotation(Engine::Quaternion::Euler(0, 0, 20));

    DecoItem gif = Deco(DecoType::Giphy, "https://media.example/media/G1/200.gif");
    gif.SceneObject = gifObject;
    DecoItem balloon = Deco(DecoType::Balloon, "hello");
    balloon.BalloonKey = "round";
    balloon.TextSize = Tamsine::Coord::TextSize::LL;
    balloon.TextAlign = Brivel::Input::NativeEditText::HAlign::Center;
    balloon.IsFlip = true;
    balloon.TextColor = {1, 0, 0, 1};
    balloon.SceneObject = balloonObject;
    DecoItem text = Deco(DecoType::Text, "hi");
    text.TextStampType = Tamsine::TextStampType::BlackWithBg;
    text.SceneObject = textObject;
    // Without a scene object an item has no place in the drawing order and is left out: four items
    // are added and three come back.
    DecoItem hidden = Deco(DecoType::HashTag, "#gone");
    // The list order differs from the drawing order: the text is drawn first of all.
    model.Add({balloon, gif, hidden, text});
    // The siblings now stand as text, gif, balloon, and the results follow that order, not the
    // list's balloon, gif, hashtag, text.
    textObject->transform()->SetAsFirstSibling();

    const auto items = model.GetUserDecoItemAll();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Category, pb::TEXT);
    // What the id carries depends on the kind: the number of the style for a text, the address for
    // a gif and the key for a balloon.
    EXPECT_EQ(items[0].Id, "2");
    EXPECT_EQ(items[0].Text, "hi");
    // The world angle: the parent's ten degrees and its own twenty.
    EXPECT_NEAR(items[0].RotateZ, 30.0f, 1e-3);
    // The text stands at 0.5 and 1.5, which round to 0 and 2.
    EXPECT_EQ(items[0].X, 0);
    EXPECT_EQ(items[0].Y, 2);
    EXPECT_EQ(items[1].Category, pb::GIPHY);
    EXPECT_EQ(items[1].Id, "https://media.example/media/G1/200.gif");
    EXPECT_EQ(items[1].X, 2);
    EXPECT_EQ(items[1].Y, 4);
    EXPECT_EQ(items[1].RotateY, 0);
    EXPECT_EQ(items[2].Category, pb::BALLOON);
    EXPECT_EQ(items[2].Id, "round");
    EXPECT_EQ(items[2].Text, "hello");
    EXPECT_EQ(items[2].X, -2);
    EXPECT_EQ(items[2].Y, -4);
    EXPECT_EQ(items[2].RotateY, 180);
    EXPECT_FLOAT_EQ(items[2].Scale, 2);
    EXPECT_EQ(items[2].TextSize, Tamsine::Coord::TextSize::LL);
    EXPECT_TRUE(items[2].IsFlip);

    // The message form holds scale and angle times one hundred, so a scale of 2 becomes 200 and 30
    // degrees become 3000. The colour becomes hexadecimal text with red first and alpha last: 1,
    // 0, 0, 1 gives FF, 00, 00, FF.
    const auto wire = model.GetDecoAll();
    ASSERT_EQ(wire.size(), 3u);
    EXPECT_EQ(wire[2].category(), pb::BALLOON);
    EXPECT_EQ(wire[2].scale(), 200);
    EXPECT_EQ(wire[2].textcolor(), "#FF0000FF");
    EXPECT_EQ(wire[2].deco_category(), "BALLOON_ITEM");
    EXPECT_EQ(wire[0].rotate_z(), 3000);
}

TEST_F(DecoModelTest, EachGifGivesOneAddress) {
    model.Add({Deco(DecoType::Giphy, "https://media.example/media/G1/200.gif"),
               Deco(DecoType::Text, "https://media.example/media/G2/200.gif"),
               Deco(DecoType::Giphy, "https://other.example/media/G1/giphy.gif"),
               Deco(DecoType::Giphy, "nopath"), Deco(DecoType::Giphy, "https://media.example/media/G3/200.gif")});
    // Five items give two addresses. The text is passed over for its kind, the third item names
    // the same G1 as the first on another host and counts as a repeat, and nopath has no path part
    // to tell it by. The first address of a gif is the one kept, and the list order stays.
    EXPECT_EQ(model.GetDistinctGiphyAllUrls(),
              (std::vector<std::string>{"https://media.example/media/G1/200.gif",
                                        "https://media.example/media/G3/200.gif"}));
    const DecoType kinds[] = {DecoType::Text, DecoType::Giphy};
    // Several kinds are joined, here four gifs and one text. An empty set of kinds means no
    // filter, so the last call also gives all five.
    EXPECT_EQ(model.GetAll(kinds).size(), 5u);
    const DecoType text[] = {DecoType::Text};
    EXPECT_EQ(model.GetAll(text).size(), 1u);
    EXPECT_EQ(model.GetAll({}).size(), 5u);
}

TEST(DecoConversionsTest, PositionsRoundHalfToEven) {
    struct Case {
        float value;
        std::int32_t rounded;
    };
    // A half goes to the even neighbour. Values beyond the range of a 32-bit integer stop at its
    // ends, and a value that is no number gives 0; in C++ a plain cast from such floats would be
    // undefined.
    const Case cases[] = {{2.5f, 2},   {3.5f, 4},  {-2.5f, -2}, {-3.5f, -4}, {0.49f, 0},
                          {1e10f, std::numeric_limits<std::int32_t>::max()},
                          {-1e10f, std::numeric_limits<std::int32_t>::min()},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), std::numeric_limits<std::int32_t>::max()}};
    for (const Case& c : cases) {
        EXPECT_EQ(CoordUtils::RoundPosition(c.value), c.rounded) << c.value;
        Tamsine::SaveData::DecoDraftData draft;
        draft.Position = {c.value, -c.value, 0};
        // Converting a draft must round X by the same rule as the direct call above.
        const ClientEquippedItem item = CoordUtils::ConvertEquippedItem(draft);
        EXPECT_EQ(item.X, c.rounded) << c.value;
    }
}

TEST(DecoConversionsTest, PostItemsBecomeDecorationsOfTheirKind) {
    ClientEquippedItem wire;
    wire.Id = "3";
    wire.Text = "words";
    wire.X = 10;
    wire.Y = -20;
    wire.RotateZ = 45;
    wire.Scale = 1.25f;
    wire.TextColor = {0, 1, 0, 1};
    wire.TextSize = Tamsine::Coord::TextSize::L;
    wire.TextAlign = Brivel::Input::NativeEditText::HAlign::Right;
    wire.IsFlip = true;

    wire.Category = pb::TEXT;
    // For a text the post item's id is read as the style number, so 3 gives WhiteWithBg. The flag
    // passed beside the item becomes IsInit.
    const DecoItem text = CoordUtils::GetDecoText(wire, true);
    EXPECT_EQ(text.DecoType, DecoType::Text);
    EXPECT_EQ(text.TextStampType, Tamsine::TextStampType::WhiteWithBg);
    EXPECT_EQ(text.Value, "words");
    EXPECT_EQ(text.Position, Engine::Vector3(10, -20, 0));
    EXPECT_FLOAT_EQ(text.Rotate, 45);
    EXPECT_FLOAT_EQ(text.Scale, 1.25f);
    EXPECT_EQ(text.TextColor, Engine::Color(0, 1, 0, 1));
    // Size, alignment and flip are the balloon's alone.
    EXPECT_EQ(text.TextSize, Tamsine::Coord::TextSize::S);
    EXPECT_EQ(static_cast<int>(text.TextAlign), 0);
    EXPECT_FALSE(text.IsFlip);
    EXPECT_TRUE(text.IsInit);
    EXPECT_EQ(CoordUtils::GetDecoHashTag(wire, false).DecoType, DecoType::HashTag);

    // The same post item now stands for a balloon: its id is read as the key and its text as the
    // value, and the size and flip that the text conversion passed over are taken.
    wire.Id = "round";
    wire.Category = pb::BALLOON;
    const DecoItem balloon = CoordUtils::GetDecoGiphyAndBalloon(wire, false);
    EXPECT_EQ(balloon.DecoType, DecoType::Balloon);
    EXPECT_EQ(balloon.BalloonKey, "round");
    EXPECT_EQ(balloon.Value, "words");
    EXPECT_EQ(balloon.TextSize, Tamsine::Coord::TextSize::L);
    EXPECT_TRUE(balloon.IsFlip);
    // For a gif the address in the id becomes the value; the words still in the text field are
    // ignored.
    wire.Id = "https://media.example/media/G1/200.gif";
    wire.Category = pb::GIPHY;
    const DecoItem gif = CoordUtils::GetDecoGiphyAndBalloon(wire, false);
    EXPECT_EQ(gif.DecoType, DecoType::Giphy);
    EXPECT_EQ(gif.Value, wire.Id);
    EXPECT_EQ(gif.BalloonKey, "");

    // A style that is no number is the first style, not a failure.
    wire.Category = pb::TEXT;
    wire.Id = "bold";
    EXPECT_EQ(CoordUtils::GetDecoText(wire, false).TextStampType, Tamsine::TextStampType::White);
}

TEST(DecoConversionsTest, AStoredDecorationKeepsEveryFieldAndGetsANewId) {
    Tamsine::SaveData::DecoDraftData stored;
    stored.DecoType = DecoType::Text;
    stored.TextStampType = Tamsine::TextStampType::Black;
    stored.TextSize = Tamsine::Coord::TextSize::M;
    stored.TextAlign = Brivel::Input::NativeEditText::HAlign::Left;
    stored.IsFlip = true;
    stored.IsInit = true;
    stored.Value = "kept";
    stored.Position = {1.5f, 2.5f, 3};
    stored.Rotate = 12;
    stored.Scale = 0.5f;
    // Converting one draft twice gives two items with different ids. Turning the first back into a
    // draft gives one equal to the stored draft, so the new id takes no part in that comparison.
    const DecoItem a = CoordUtils::GetDecoItem(stored);
    const DecoItem b = CoordUtils::GetDecoItem(stored);
    EXPECT_NE(a.Id, b.Id);
    EXPECT_EQ(Tamsine::SaveData::DecoDraftData(a), stored);
    const ClientEquippedItem item = CoordUtils::ConvertEquippedItem(stored);
    // This conversion puts the value into the id even for a text, unlike GetUserDecoItemAll, where
    // the id of a text is its style number.
    EXPECT_EQ(item.Id, "kept");
    EXPECT_EQ(item.Category, pb::TEXT);
    // 1.5 and 2.5 lie on either side of the even number 2, so both round to it.
    EXPECT_EQ(item.X, 2);
    EXPECT_EQ(item.Y, 2);
    EXPECT_FLOAT_EQ(item.RotateZ, 12);
}

// The finish screen's history as it is used: three steps pushed, walked back, never forward.
TEST(DecoHistoryModelTest, UndoWalksBackThreeStepsAndThenGivesNothing) {
    DecoHistoryModel history;
    std::vector<std::pair<bool, bool>> published;
    // Subscribing publishes nothing by itself: the exact list at the end holds three pushes and
    // three undos.
    Engine::Disposable watch = history.PrevNextStatus().Subscribe([&](auto status) { published.push_back(status); });
    DecoItem deco = Deco(DecoType::Balloon, "b");
    // A step is a list of records that are undone together, here a list of one.
    for (auto action : {DecoHistoryAction::Add, DecoHistoryAction::Move, DecoHistoryAction::Change})
        history.Push({DecoHistoryData(action, deco)});
    for (auto action : {DecoHistoryAction::Change, DecoHistoryAction::Move, DecoHistoryAction::Add}) {
        const auto step = history.Prev();
        ASSERT_TRUE(step);
        ASSERT_EQ(step->size(), 1u);
        EXPECT_EQ((*step)[0].Action, action);
        EXPECT_EQ((*step)[0].Type, DecoHistoryType::Balloon);
    }
    // The fourth undo has no step left; it returns nothing and adds no status.
    EXPECT_FALSE(history.Prev());
    using S = std::pair<bool, bool>;
    // The first flag says that undo is possible, the second that redo is. The pushes leave nothing
    // to redo, the first two undos leave steps on both sides, and the third uses up the last step
    // to undo.
    EXPECT_EQ(published, (std::vector<S>{{true, false}, {true, false}, {true, false}, {true, true}, {true, true},
                                         {false, true}}));
    // The callback writes into a local list, so the subscription ends before that list goes out of
    // scope.
    watch.Dispose();
}

TEST(DecoHistoryModelTest, AReplacedObjectIsReplacedInEveryStoredStep) {
    Engine::GameObject* oldObject = Engine::GameObject::Create("old");
    Engine::GameObject* otherObject = Engine::GameObject::Create("other");
    Engine::GameObject* newObject = Engine::GameObject::Create("new");
    // The dragger sits on the replacement object, because ReplaceSceneObject also hands the new id
    // to it.
    auto* dragger = newObject->AddComponent<Tamsine::Dragger>();
    DecoItem a = Deco(DecoType::Text, "a");
    a.SceneObject = oldObject;
    DecoItem other = Deco(DecoType::Text, "other");
    other.SceneObject = otherObject;
    DecoItem unplaced = Deco(DecoType::Text, "unplaced");

    DecoHistoryModel history;
    // The records of a come first in both steps, beside one with another object and one with no
    // object. The replacement has to change the first record of each step and leave the second as
    // it was.
    history.Push({DecoHistoryData(DecoHistoryAction::Add, a), DecoHistoryData(DecoHistoryAction::Add, other)});
    history.Push({DecoHistoryData(DecoHistoryAction::Move, a), DecoHistoryData(DecoHistoryAction::Add, unplaced)});
    // The old object is gone by the time its replacement is reported.
    Engine::Object::DestroyImmediate(oldObject);
    // Matching goes by the identity kept in the handle, which still tells the destroyed object
    // from a handle that was never set. Otherwise the unplaced record in the second step would be
    // changed as well.
    history.ReplaceSceneObject("new-id", Engine::ObjectRef<Engine::GameObject>(a.SceneObject),
                               Engine::ObjectRef<Engine::GameObject>(newObject));
    EXPECT_EQ(dragger->Id(), "new-id");

    const auto second = history.Prev();
    ASSERT_TRUE(second);
    EXPECT_EQ((*second)[0].Id, "new-id");
    EXPECT_EQ((*second)[0].SceneObject.Get(), newObject);
    EXPECT_EQ((*second)[1].Id, unplaced.Id);
    EXPECT_EQ((*second)[1].SceneObject.Get(), nullptr);
    const auto first = history.Prev();
    ASSERT_TRUE(first);
    // The older step was changed too, so undoing further back never leads to the destroyed object.
    EXPECT_EQ((*first)[0].Id, "new-id");
    EXPECT_EQ((*first)[1].Id, other.Id);
    EXPECT_EQ((*first)[1].SceneObject.Get(), otherObject);

    // A handle that never held an object touches nothing.
    history.Push({DecoHistoryData(DecoHistoryAction::Add, unplaced)});
    // The unplaced record's handle is empty as well, and matching empty with empty would give it
    // the id x.
    history.ReplaceSceneObject("x", {}, Engine::ObjectRef<Engine::GameObject>(otherObject));
    EXPECT_EQ((*history.Prev())[0].Id, unplaced.Id);
    // No fixture owns these objects, so the test destroys them itself; the old one is already
    // gone.
    Engine::Object::DestroyImmediate(otherObject);
    Engine::Object::DestroyImmediate(newObject);
}

TEST(DecoHistoryDataTest, RecordsTheStateBeforeTheChange) {
    Engine::GameObject* object = Engine::GameObject::Create("deco");
    object->transform()->SetLocalPosition({5, 6, 0});
    object->transform()->SetLocalScale({2, 2, 1});
    auto* dragger = object->AddComponent<Tamsine::Dragger>();
    dragger->SetId("deco-id");

    // The record copies the id from the dragger and the placement from its object at this moment,
    // so for undo it has to be built before the object is moved. From a dragger alone it is the
    // Move of a Sticker.
    const DecoHistoryData moved(*dragger);
    EXPECT_EQ(moved.Id, "deco-id");
    EXPECT_EQ(moved.Type, DecoHistoryType::Sticker);
    EXPECT_EQ(moved.Action, DecoHistoryAction::Move);
    EXPECT_EQ(moved.Position, Engine::Vector3(5, 6, 0));
    EXPECT_EQ(moved.Scale, Engine::Vector3(2, 2, 1));
    EXPECT_EQ(moved.SceneObject.Get(), object);

    // Given an avatar number, the record is of the kind Avatar, while its id is still the
    // dragger's.
    const DecoHistoryData avatar(DecoHistoryAction::Move, 77, *dragger);
    EXPECT_EQ(avatar.Type, DecoHistoryType::Avatar);
    EXPECT_EQ(avatar.AvatarId, 77);
    EXPECT_EQ(avatar.Id, "deco-id");

    // The size of this number is 2 to the power 53 plus 1, the first whole number that a double
    // cannot hold. A detour through double would change the last digit, so the text has to come
    // from the 64-bit integer.
    const auto replaced = DecoHistoryData::CreateReplaceAvatarHistoryData(-9007199254740993);
    EXPECT_EQ(replaced.Id, "-9007199254740993");
    EXPECT_EQ(replaced.Action, DecoHistoryAction::ReplaceAvatar);

    struct Case {
        DecoType deco;
        DecoHistoryType history;
    };
    // A gif is recorded as a Sticker, and None, which has no counterpart, falls back to Text.
    for (const Case c : {Case{DecoType::Giphy, DecoHistoryType::Sticker}, Case{DecoType::Text, DecoHistoryType::Text},
                         Case{DecoType::HashTag, DecoHistoryType::HashTag},
                         Case{DecoType::Balloon, DecoHistoryType::Balloon}, Case{DecoType::None, DecoHistoryType::Text}}) {
        DecoItem item = Deco(c.deco, "v");
        item.TextStampType = Tamsine::TextStampType::Black;
        item.SceneObject = object;
        const DecoHistoryData data(DecoHistoryAction::Remove, item);
        EXPECT_EQ(data.Type, c.history);
        // The style is recorded as its number for each of these kinds, not for texts alone.
        EXPECT_EQ(data.TextType, 1);
        EXPECT_EQ(data.Value, "v");
        // The item's own position was left at its default, so 5 and 6 are read from the scene
        // object.
        EXPECT_EQ(data.Position, Engine::Vector3(5, 6, 0));
    }
    Engine::Object::DestroyImmediate(object);
}

}  // namespace DecoModelTesting
