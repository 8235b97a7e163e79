/*
 * Exercises Room, which keeps an ordered list of attached items and derives sorting orders and
 * layers of their renderers from that list. The fixture builds item objects under one root,
 * attaches them with a category, then reads the effect back from the renderers and from the id
 * list. Adding, removing, swapping and reordering all change the ranks, so the tests look at the
 * renderers again after such a step. A parameterised suite at the end covers the mapping from item
 * type to category.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/define/LayerDefine.h"
#include "app/room/Room.h"
#include "app/room/RoomItem.h"
#include "app/room/RoomItemObject.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"

namespace RoomTesting {

using Tamsine::Room;
using Tamsine::RoomItem;
using Tamsine::RoomItemObject;
using Tamsine::RoomItemType;

// Holds one Room over a fresh root for each test. The helpers that add pieces return the raw
// object, which stays usable only until the room or the test destroys it.
class RoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Layers have to be registered first, because MakeItem looks them up by name and the layer
        // tests expect names back.
        Tamsine::LayerDefine::RegisterLayers();
        root = Engine::GameObject::Create("RoomRoot");
        room = std::make_unique<Room>(root->transform());
    }
    void TearDown() override {
        // The room was built on the root's transform, so it is released while that transform still
        // exists.
        room.reset();
        Engine::Object::DestroyImmediate(root);
    }

    // An item object under the room root with one renderer per (name, order) on the given layer.
    RoomItemObject* MakeItem(const std::string& id, const std::vector<std::pair<std::string, int>>& renderers,
                             const std::string& layer = "Default") {
        auto* go = Engine::GameObject::Create(id, root->transform());
        auto* object = go->AddComponent<RoomItemObject>();
        for (const auto& [name, order] : renderers) {
            auto* child = Engine::GameObject::Create(name, go->transform());
            child->SetLayer(Engine::LayerMask::NameToLayer(layer));
            // The order given here is the template value; Room may overwrite it once the item is
            // attached.
            child->AddComponent<Engine::SpriteRenderer>()->SetSortingOrder(order);
        }
        return object;
    }
    RoomItemObject* AddTop(const std::string& id) {
        // BackTop and FrontTop start at the values the first top receives, so a second top shows a
        // change only if Room rewrites it. Shade is a name without a band and acts as the control.
        auto* object = MakeItem(id, {{"BackTop", 5}, {"FrontTop", 10005}, {"Shade", 42}});
        room->Add(id, pb::TOP, object);
        return object;
    }
    RoomItemObject* AddBottom(const std::string& id) {
        auto* object = MakeItem(id, {{"BackBottom", 1}, {"FrontBottom", 10000}});
        room->Add(id, pb::BOTTOM, object);
        return object;
    }
    static int OrderOf(RoomItemObject* object, const std::string& name) {
        // Each reference is dereferenced without a check, so the object and all its collected
        // renderers must still be alive.
        for (const auto& renderer : object->SpriteRenderers())
            if (renderer->gameObject()->name() == name) return renderer->sortingOrder();
        // ADD_FAILURE does not stop the test. The -1 returned next matches none of the expected
        // orders, so the caller's comparison fails as well.
        ADD_FAILURE() << "no renderer " << name;
        return -1;
    }
    static std::string LayerOf(RoomItemObject* object, const std::string& name) {
        for (const auto& renderer : object->SpriteRenderers())
            if (renderer->gameObject()->name() == name)
                return Engine::LayerMask::LayerToName(renderer->gameObject()->layer());
        ADD_FAILURE() << "no renderer " << name;
        return {};
    }
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const auto& item : room->RoomItems()) ids.push_back(item.ItemId());
        return ids;
    }

    Engine::TestClock clock;
    Engine::GameObject* root = nullptr;
    std::unique_ptr<Room> room;
};

// Ranks are counted per category: A is top 0 and C is top 1, giving 5 + 0 and 5 + 1 at the back,
// 10005 and 10006 at the front. B stands between them in the list but uses up no top rank.
TEST_F(RoomTest, TopsAndBottomsTakeTheirBandsInAttachOrderAndSwapWithTheirPlaces) {
    RoomItemObject* a = AddTop("A");
    RoomItemObject* b = AddBottom("B");
    RoomItemObject* c = AddTop("C");

    EXPECT_EQ(OrderOf(a, "BackTop"), 5);
    EXPECT_EQ(OrderOf(c, "BackTop"), 6);
    EXPECT_EQ(OrderOf(b, "BackBottom"), 1);
    EXPECT_EQ(OrderOf(a, "FrontTop"), 10005);
    EXPECT_EQ(OrderOf(c, "FrontTop"), 10006);
    EXPECT_EQ(OrderOf(b, "FrontBottom"), 10000);
    EXPECT_EQ(OrderOf(a, "Shade"), 42) << "a renderer of another name keeps its order";

    // The two ids trade list positions 0 and 2 while B stays at 1. The top ranks follow the new
    // list, so C now gets 5 and A gets 6.
    room->ChangeAttachOrder("A", "C");
    EXPECT_EQ(Ids(), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(OrderOf(c, "BackTop"), 5);
    EXPECT_EQ(OrderOf(a, "BackTop"), 6);
    EXPECT_EQ(OrderOf(c, "FrontTop"), 10005);
    EXPECT_EQ(OrderOf(a, "FrontTop"), 10006);
    EXPECT_EQ(OrderOf(b, "BackBottom"), 1);
}

TEST_F(RoomTest, APieceWithoutRenderersIsPassedOverAndLaterPiecesStillGetTheirOrders) {
    AddTop("A");
    room->Add("Empty", pb::TOP, MakeItem("Empty", {}));
    // One whose object is gone counts the same way.
    RoomItemObject* gone = MakeItem("Gone", {{"BackTop", 5}});
    // Attached while alive and destroyed afterwards, so the Room still lists an item whose object
    // no longer exists when C is added.
    room->Add("Gone", pb::TOP, gone);
    Engine::Object::DestroyImmediate(gone->gameObject());
    // The template values 77 and 99999 lie far from the expected ones, which shows that both were
    // really assigned.
    RoomItemObject* c = MakeItem("C", {{"BackTop", 77}, {"FrontTop", 99999}});
    room->Add("C", pb::TOP, c);

    // C is the fourth top in the list but only the second with renderers. Had Empty and Gone taken
    // ranks, its back order would be 5 + 3 = 8 instead of 6.
    EXPECT_EQ(OrderOf(c, "BackTop"), 6);
    EXPECT_EQ(OrderOf(c, "FrontTop"), 10006);
}

TEST_F(RoomTest, SpacePlaceAndMusicItemsKeepTheirTemplateOrders) {
    // The renderers carry band names on purpose: the category decides whether an item is ordered
    // at all, before the name is looked at.
    RoomItemObject* space = MakeItem("S", {{"BackTop", 3}});
    room->Add("S", pb::SPACE, space);
    RoomItemObject* unknown = MakeItem("U", {{"FrontTop", 12}});
    room->Add("U", pb::ITEM_CATEGORY_NONE, unknown);
    // Attaching a top assigns orders again, and the two earlier items must come through that
    // untouched.
    AddTop("A");
    EXPECT_EQ(OrderOf(space, "BackTop"), 3);
    EXPECT_EQ(OrderOf(unknown, "FrontTop"), 12);
}

TEST_F(RoomTest, FrontRenderersGoToTheFrontLayerAndOnlyASpaceMovesItsBackOnes) {
    // Everything starts on the UI layer, so a renderer left alone can be told from one that was
    // moved. Within the space the sorting order separates back from front: 0 goes to RoomBack, 150
    // to RoomFront.
    RoomItemObject* space = MakeItem("S", {{"bg", 0}, {"bg2", 150}}, "UI");
    room->Add("S", pb::SPACE, space);
    RoomItemObject* top = MakeItem("T", {{"BackTop", 5}, {"FrontTop", 10005}}, "UI");
    room->Add("T", pb::TOP, top);

    EXPECT_EQ(LayerOf(space, "bg"), "RoomBack");
    EXPECT_EQ(LayerOf(space, "bg2"), "RoomFront");
    EXPECT_EQ(LayerOf(top, "BackTop"), "UI") << "a top's back keeps its template layer";
    EXPECT_EQ(LayerOf(top, "FrontTop"), "RoomFront");
}

TEST_F(RoomTest, RemovalByAPlaceCategoryTakesEveryPlaceTypeLastFirst) {
    const std::vector<std::pair<std::string, pb::ItemCategory>> items{
        {"P", pb::PLACE},        {"S", pb::SPACE},      {"Cp", pb::COUPLE_PLACE},
        {"Tp", pb::TRIPLE_PLACE}, {"Qp", pb::QUAD_PLACE}, {"M", pb::MUSIC}};
    std::map<std::string, Engine::ObjectRef<RoomItemObject>> objects;
    for (const auto& [id, category] : items) {
        RoomItemObject* object = MakeItem(id, {});
        // ObjectRef turns false once its object is destroyed, so it can be tested after the
        // removal, where a raw pointer would dangle.
        objects[id] = Engine::ObjectRef<RoomItemObject>(object);
        room->Add(id, category, object);
    }

    // Any of the place types stands for the whole group: asking for COUPLE_PLACE also takes P, Tp
    // and Qp. Ids come back in reverse attach order, and S and M are not part of the group.
    EXPECT_EQ(room->Remove(pb::COUPLE_PLACE), (std::vector<std::string>{"Qp", "Tp", "Cp", "P"}));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"S", "M"}));
    // Destruction is checked only after the clock has advanced, so do not rely on the objects
    // being gone as soon as Remove returns.
    clock.Advance();
    for (const char* id : {"P", "Cp", "Tp", "Qp"}) EXPECT_FALSE(objects[id]) << id << " is destroyed";
    EXPECT_TRUE(objects["S"]);

    EXPECT_EQ(room->Remove(pb::SPACE), (std::vector<std::string>{"S"}));
    // A category with no items yields an empty list, not an error.
    EXPECT_TRUE(room->Remove(pb::TOP).empty());
    EXPECT_EQ(Ids(), (std::vector<std::string>{"M"}));
}

TEST_F(RoomTest, RemovalByIdTakesTheFirstMatchAndReordersTheRest) {
    AddTop("A");
    // Duplicate ids are accepted and occupy separate places, so C starts as the third top with
    // back order 7.
    AddTop("A");
    RoomItemObject* c = AddTop("C");
    // Removal by id returns at most one item, hence an optional, while removal by category returns
    // a list of ids.
    std::optional<RoomItem> removed = room->Remove("A");
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(removed->ItemId(), "A");
    EXPECT_EQ(removed->Category(), pb::TOP);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(OrderOf(c, "BackTop"), 6);
    // The second A goes as well, leaving C as the first top: its order has fallen from 7 over 6 to
    // 5.
    room->Remove("A");
    EXPECT_EQ(OrderOf(c, "BackTop"), 5);

    EXPECT_FALSE(room->Remove("nothing").has_value());
    EXPECT_EQ(Ids(), (std::vector<std::string>{"C"}));
}

TEST_F(RoomTest, ReorderSortsByTheListWithUnlistedIdsFirstAndKeepsTies) {
    AddTop("A");
    AddBottom("B");
    RoomItemObject* c = AddTop("C");
    // X is missing from the order list below and was attached last, so finding it at the front
    // shows where unlisted ids go.
    room->Add("X", pb::MUSIC, MakeItem("X", {}));
    const std::vector<std::string> order{"C", "B", "A"};
    room->ReorderAllItems(order);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"X", "C", "B", "A"}));
    // C is now the first top. X stands before it but is music and takes no top rank.
    EXPECT_EQ(OrderOf(c, "BackTop"), 5);
    // The ids come in the current list order, so C precedes A although A was attached first.
    EXPECT_EQ(room->GetFromCategory(pb::TOP), (std::vector<std::string>{"C", "A"}));
    EXPECT_TRUE(room->GetFromCategory(pb::SPACE).empty());
}

TEST_F(RoomTest, SwappingAnIdNotInTheRoomIsRefusedAndChangesNothing) {
    AddTop("A");
    AddTop("C");
    // A is present and only Z is unknown, so both ids have to be found before anything moves;
    // otherwise the list could be left half changed.
    EXPECT_THROW(room->ChangeAttachOrder("A", "Z"), Engine::ArgumentException);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"A", "C"}));
}

// One row of the mapping table. The name becomes part of the test name, so it must be unique and
// consist of letters, digits or underscores, as GoogleTest requires.
struct TypeCase {
    const char* name;
    RoomItemType type;
    pb::ItemCategory category;
};

class RoomItemTypeTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(RoomItemTypeTest, MapsToItsRoomCategory) {
    EXPECT_EQ(RoomItem::RoomItemTypeToCategory(GetParam().type), GetParam().category);
}

// Max and a number cast in from outside the named values both fall back to ITEM_CATEGORY_NONE, the
// same result as None.
INSTANTIATE_TEST_SUITE_P(Types, RoomItemTypeTest,
                         ::testing::Values(TypeCase{"None", RoomItemType::None, pb::ITEM_CATEGORY_NONE},
                                           TypeCase{"Space", RoomItemType::Space, pb::SPACE},
                                           TypeCase{"Top", RoomItemType::Top, pb::TOP},
                                           TypeCase{"Bottom", RoomItemType::Bottom, pb::BOTTOM},
                                           TypeCase{"Place", RoomItemType::Place, pb::PLACE},
                                           TypeCase{"Music", RoomItemType::Music, pb::MUSIC},
                                           TypeCase{"Max", RoomItemType::Max, pb::ITEM_CATEGORY_NONE},
                                           TypeCase{"OutOfRange", static_cast<RoomItemType>(42),
                                                    pb::ITEM_CATEGORY_NONE}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace RoomTesting
