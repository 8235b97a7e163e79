/*
 * Builds rooms from item templates served by a loopback content site and checks the item order,
 * categories, sorting orders, layers and the effect of cancelling. The fixture starts the site,
 * fills the item master, hands both to the static RoomCreator and creates a root object; TearDown
 * undoes this so that nothing carries over to the next test. Loads are asynchronous, so the
 * helpers run the site's frames until the task has completed. The last tests feed a template
 * stream by hand and check how waiting on it ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/asset/TemplateAsset.h"
#include "app/room/Room.h"
#include "app/room/RoomCreator.h"
#include "app/room/RoomItemObject.h"
#include "app/room/RoomPrefabDelivery.h"
#include "engine/core/Exceptions.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/DataTemplateKinds.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"
#include "tests/app/room/RoomContentSite.h"
#include "tests/support/LogCapture.h"

namespace RoomCreatorTesting {

using RoomContentTesting::RendererSpec;
using Tamsine::Room;
using Tamsine::RoomCreator;
using Tamsine::RoomItemObject;

// RoomPackage derives the package path from the id: the part before the first dash becomes the
// folder, and all of it is lower-cased. TopA is thus served as
// room/items/r00001/r00001-s-001-topa, the form the request counts below have to use.
constexpr const char* Space = "R00001-S-001-space01";
constexpr const char* TopA = "R00001-S-001-topa";
constexpr const char* TopC = "R00001-S-001-topc";
constexpr const char* BottomB = "R00001-S-001-bottomb";
constexpr const char* Couple = "R00001-S-001-couple01";
constexpr const char* Unlisted = "R00001-S-001-unlisted";  // a template the master does not know
constexpr const char* Bare = "R00001-S-001-bare";          // no RoomItemObject on its root
constexpr const char* Cancelling = "R00001-S-001-cancel";  // cancels the build while it is made
constexpr const char* Missing = "R00001-S-001-missing";    // no package

// Cancels `target` when it wakes: lets a test cancel exactly between an item's instantiation
// and the room's next check.
class CancelOnAwakeRoomTest : public Engine::MonoBehaviour {
public:
    // Static because the component is created from template data, which leaves the test no
    // instance to hand the source to. While it is null, waking has no effect.
    static inline Engine::CancellationTokenSource* target = nullptr;
    void Awake() override {
        if (target) target->Cancel();
    }
};

void RegisterCancelKind() {
    // SetUp runs for each test while the registration lasts for the whole process, so the flag
    // lets it happen once.
    static bool registered = false;
    if (registered) return;
    registered = true;
    Engine::DataKindBuilder<CancelOnAwakeRoomTest>("CancelOnAwakeRoomTest").Register();
}

class RoomCreatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCancelKind();
        ASSERT_TRUE(site.Start({
            RoomContentTesting::RoomPackage(Space, 1, {{"bg", 0}, {"bg2", 150}}),
            RoomContentTesting::RoomPackage(TopA, 2, {{"BackTop", 5, "RoomBack"}, {"FrontTop", 10005}}),
            RoomContentTesting::RoomPackage(TopC, 2, {{"BackTop", 5, "RoomBack"}, {"FrontTop", 10005}}),
            RoomContentTesting::RoomPackage(BottomB, 3, {{"BackBottom", 1}, {"FrontBottom", 10000}}),
            RoomContentTesting::RoomPackage(Couple, 4, {}),
            RoomContentTesting::RoomPackage(Unlisted, 2, {{"FrontTop", 10005}}),
            RoomContentTesting::RoomPackage(Bare, 2, {{"BackTop", 5}}, false),
            RoomContentTesting::RoomPackage(Cancelling, 4, {}, true, R"({"type":"CancelOnAwakeRoomTest"})"),
        }));
        // Unlisted and Missing are not added here, and Missing has no package above either. Bare
        // is known to the master, so its missing component is the one reason for it to fail.
        site.master.Add(Space, pb::SPACE);
        site.master.Add(TopA, pb::TOP);
        site.master.Add(TopC, pb::TOP);
        site.master.Add(BottomB, pb::BOTTOM);
        site.master.Add(Couple, pb::COUPLE_PLACE);
        site.master.Add(Bare, pb::TOP);
        site.master.Add(Cancelling, pb::PLACE);
        RoomCreator::SetManager(site.asset.get(), &site.master);
        root = Engine::GameObject::Create("RoomRoot");
    }
    void TearDown() override {
        // Cleared first, so that a component waking later cannot cancel a source that lived in the
        // finished test.
        CancelOnAwakeRoomTest::target = nullptr;
        RoomCreator::ResetForTest();
        // RoomCreator was given plain pointers to the asset handler and the master, so they are
        // withdrawn before site.Stop() destroys the handler.
        RoomCreator::SetManager(nullptr, nullptr);
        if (root) Engine::Object::DestroyImmediate(root);
        site.Stop();
    }

    std::unique_ptr<Room> Build(std::vector<std::string> ids, Engine::CancellationToken token = {}) {
        auto create = RoomCreator::CreateRoomAsync(std::move(ids), root->transform(), false, token);
        EXPECT_TRUE(site.Until([&] { return create.IsCompleted(); }));
        // The room is moved out of the task and belongs to the caller. Null stands for a cancelled
        // build, or for one that did not finish, in which case a failure is recorded as well.
        return create.IsCompleted() ? std::move(create.Result()) : nullptr;
    }
    std::shared_ptr<Tamsine::TemplateAsset> Prefab(const std::string& id, bool self,
                                                   Engine::CancellationToken token = {}) {
        auto load = RoomCreator::GetRoomPrefab(id, self, token);
        EXPECT_TRUE(site.Until([&] { return load.IsCompleted(); }));
        return load.IsCompleted() ? load.Result() : nullptr;
    }
    static std::vector<std::string> Ids(const Room& room) {
        std::vector<std::string> ids;
        for (const auto& item : room.RoomItems()) ids.push_back(item.ItemId());
        return ids;
    }
    // Looks at the scene and not at the Room, so it also shows objects that were created but did
    // not become part of a room.
    std::vector<std::string> RootChildren() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < root->transform()->childCount(); ++i)
            names.push_back(root->transform()->GetChild(i)->gameObject()->name());
        return names;
    }
    static const Engine::SpriteRenderer* Renderer(const RoomItemObject* object, const std::string& name) {
        // SpriteRenderers() cannot be called on a const object, hence the cast; the renderers are
        // only read. The name is that of the child object carrying the renderer, and an unknown
        // name gives nullptr.
        for (const auto& renderer : const_cast<RoomItemObject*>(object)->SpriteRenderers())
            if (renderer->gameObject()->name() == name) return renderer.Get();
        return nullptr;
    }

    RoomContentTesting::RoomContentSite site;
    Engine::GameObject* root = nullptr;
};

TEST_F(RoomCreatorTest, BuildsTheRoomInIdOrderWithMasterCategoriesBandsAndLayers) {
    std::unique_ptr<Room> room = Build({Space, TopA, BottomB, TopC, Couple});
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->Root(), root->transform());
    EXPECT_EQ(Ids(*room), (std::vector<std::string>{Space, TopA, BottomB, TopC, Couple}));
    std::vector<pb::ItemCategory> categories;
    for (const auto& item : room->RoomItems()) {
        categories.push_back(item.Category());
        ASSERT_NE(item.RoomItemObject(), nullptr);
        EXPECT_EQ(item.RoomItemObject()->transform()->parent(), root->transform());
    }
    EXPECT_EQ(categories, (std::vector<pb::ItemCategory>{pb::SPACE, pb::TOP, pb::BOTTOM, pb::TOP, pb::COUPLE_PLACE}));

    const auto& items = room->RoomItems();
    // The first top keeps its template orders. TopC is the second top in the list and moves up by
    // one, from 5 to 6 and from 10005 to 10006, although a bottom stands between them. BottomB is
    // the first of its category and stays at 10000.
    EXPECT_EQ(Renderer(items[1].RoomItemObject(), "BackTop")->sortingOrder(), 5);
    EXPECT_EQ(Renderer(items[3].RoomItemObject(), "BackTop")->sortingOrder(), 6);
    EXPECT_EQ(Renderer(items[3].RoomItemObject(), "FrontTop")->sortingOrder(), 10006);
    EXPECT_EQ(Renderer(items[2].RoomItemObject(), "FrontBottom")->sortingOrder(), 10000);
    auto layerOf = [](const Engine::SpriteRenderer* renderer) {
        return Engine::LayerMask::LayerToName(renderer->gameObject()->layer());
    };
    // The space's two renderers both start on Default and are split by sorting order: 0 goes to
    // RoomBack and 150 to RoomFront. For the other items FrontTop at 10005 moves to RoomFront,
    // while the back renderers keep the layer their template names.
    EXPECT_EQ(layerOf(Renderer(items[0].RoomItemObject(), "bg")), "RoomBack");
    EXPECT_EQ(layerOf(Renderer(items[0].RoomItemObject(), "bg2")), "RoomFront");
    EXPECT_EQ(layerOf(Renderer(items[1].RoomItemObject(), "BackTop")), "RoomBack") << "kept from the template";
    EXPECT_EQ(layerOf(Renderer(items[2].RoomItemObject(), "BackBottom")), "Default") << "kept from the template";
    EXPECT_EQ(layerOf(Renderer(items[1].RoomItemObject(), "FrontTop")), "RoomFront");
}

TEST_F(RoomCreatorTest, ItemsThatCannotBeMadeAreLeftOutAndUnknownIdsJoinWithoutACategory) {
    std::unique_ptr<Room> room = Build({Missing, Bare, Unlisted, TopA, "nonsense"});
    ASSERT_NE(room, nullptr);
    // Missing and "nonsense" have no package and Bare has no component, so three of the five ids
    // drop out without failing the build. The two left keep their relative order.
    EXPECT_EQ(Ids(*room), (std::vector<std::string>{Unlisted, TopA}));
    EXPECT_EQ(room->RoomItems()[0].Category(), pb::ITEM_CATEGORY_NONE);
    // The unknown item takes no part in the bands: the top is still the first one.
    EXPECT_EQ(Renderer(room->RoomItems()[1].RoomItemObject(), "BackTop")->sortingOrder(), 5);
    EXPECT_EQ(Renderer(room->RoomItems()[0].RoomItemObject(), "FrontTop")->sortingOrder(), 10005);
    EXPECT_EQ(RootChildren(), (std::vector<std::string>{Unlisted, TopA}))
        << "the template without a RoomItemObject is destroyed at once";
}

TEST_F(RoomCreatorTest, ATemplateWithoutTheComponentGivesNoItem) {
    // Calls the single item function directly, since a room build would hide the null result by
    // leaving the item out.
    auto create = RoomCreator::CreateRoomItemAsync(root->transform(), Bare, false);
    ASSERT_TRUE(site.Until([&] { return create.IsCompleted(); }));
    EXPECT_EQ(create.Result(), nullptr);
    EXPECT_TRUE(RootChildren().empty());
}

TEST_F(RoomCreatorTest, CancellationNoticedAfterAnItemIsMadeEndsWithNoRoom) {
    Engine::CancellationTokenSource source;
    CancelOnAwakeRoomTest::target = &source;
    // TopA is finished first. Cancelling then wakes during its own instantiation and cancels the
    // token, so the check that follows discards that item and ends the build without a room.
    std::unique_ptr<Room> room = Build({TopA, Cancelling, TopC}, source.Token());
    EXPECT_EQ(room, nullptr);
    EXPECT_EQ(RootChildren(), (std::vector<std::string>{TopA}))
        << "the item made when the cancellation came is destroyed; the earlier one stays for the caller";
    // Zero requests for TopC show that the build stopped before starting the next load, and not
    // merely that its result was thrown away.
    EXPECT_EQ(site.Requests("room/items/r00001/" + RoomContentTesting::LowerOfRooms(TopC)), 0u);
}

TEST_F(RoomCreatorTest, CancellationDuringALoadLeavesTheRestOutAndReturnsWhatWasMade) {
    Engine::CancellationTokenSource source;
    auto create = RoomCreator::CreateRoomAsync({TopA, TopC}, root->transform(), false, source.Token());
    // Waits until TopA hangs under the root, so the cancellation falls into the time when TopC is
    // being loaded. Unlike a cancellation noticed right after an item was made, this one still
    // returns a room with the items finished so far.
    ASSERT_TRUE(site.Until([&] { return root->transform()->childCount() == 1; }));
    source.Cancel();
    ASSERT_TRUE(site.Until([&] { return create.IsCompleted(); }));
    std::unique_ptr<Room> room = std::move(create.Result());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(Ids(*room), (std::vector<std::string>{TopA}));
    EXPECT_EQ(RootChildren(), (std::vector<std::string>{TopA}));
}

TEST_F(RoomCreatorTest, ARoomTakesAtMostItsLimitOfIdsWithAWarning) {
    // The list is filled to the limit with one repeated id, and TopA follows as the one id too
    // many. Repeats count separately and each becomes an item, so the size equals the limit and
    // the absent top shows that the end of the list was cut.
    std::vector<std::string> ids(RoomCreator::MaxRoomItemIds, Couple);
    ids.push_back(TopA);
    // Has to exist before the build starts, or the warning would go uncounted.
    Engine::Testing::LogCapture logs;
    std::unique_ptr<Room> room = Build(ids);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->RoomItems().size(), RoomCreator::MaxRoomItemIds);
    EXPECT_TRUE(room->GetFromCategory(pb::TOP).empty());
    EXPECT_EQ(logs.Count(Engine::LogType::Warning), 1u);
}

TEST_F(RoomCreatorTest, TemplatesComeThroughEitherLoaderAndACancelledLoadGivesNone) {
    auto plain = Prefab(TopA, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->id(), TopA);
    // The flag selects the loader. A different id is used than for the first load, so a result
    // kept from that one cannot stand in for it.
    auto self = Prefab(TopC, true);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->id(), TopC);
    EXPECT_EQ(Prefab(Missing, false), nullptr);

    Engine::CancellationTokenSource source;
    // The token is cancelled before the call, and Space has not been loaded earlier in this test.
    // The count of 0 therefore proves that no request went out at all.
    source.Cancel();
    EXPECT_EQ(Prefab(Space, false, source.Token()), nullptr);
    EXPECT_EQ(site.Requests("room/items/r00001/" + RoomContentTesting::LowerOfRooms(Space)), 0u);
}

TEST_F(RoomCreatorTest, TheTemplatesOwnComponentIsHiddenAndKeptPerId) {
    auto first = RoomCreator::GetRoomItem(Couple);
    ASSERT_TRUE(site.Until([&] { return first.IsCompleted(); }));
    RoomItemObject* object = first.Result();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->RoomItemType(), Tamsine::RoomItemType::Place);
    EXPECT_FALSE(object->gameObject()->activeInHierarchy()) << "never shown";

    auto second = RoomCreator::GetRoomItem(Couple);
    ASSERT_TRUE(site.Until([&] { return second.IsCompleted(); }));
    // The same pointer for the same id means that the component is kept and not instantiated
    // again, so callers share one object.
    EXPECT_EQ(second.Result(), object);

    auto bare = RoomCreator::GetRoomItem(Bare);
    ASSERT_TRUE(site.Until([&] { return bare.IsCompleted(); }));
    EXPECT_EQ(bare.Result(), nullptr);
}

class RoomPrefabDeliveryTest : public RoomCreatorTest {
protected:
    void SetUp() override {
        // The base SetUp must come first: Prefab needs the running site and the manager it
        // registers. Loading a real template gives the stream tests a non-null value to deliver.
        RoomCreatorTest::SetUp();
        prefab = Prefab(TopA, false);
        ASSERT_NE(prefab, nullptr);
    }
    std::shared_ptr<Tamsine::TemplateAsset> prefab;
};

TEST_F(RoomPrefabDeliveryTest, ADeliveredTemplateAnswersBeforeTheStreamCompletes) {
    Engine::Rx::Subject<std::shared_ptr<Tamsine::TemplateAsset>> stream;
    auto wait = Tamsine::AwaitRoomPrefabDeliveryAsync(stream, {});
    // A null delivery is skipped and the wait goes on; the first real template then completes it
    // within OnNext, without any frames being run.
    stream.OnNext(nullptr);
    EXPECT_FALSE(wait.IsCompleted()) << "a null delivery is no success";
    stream.OnNext(prefab);
    ASSERT_TRUE(wait.IsCompleted());
    EXPECT_EQ(wait.Result(), prefab);
    // Completing the stream after the answer has been given must not disturb the finished wait.
    stream.OnCompleted();
}

TEST_F(RoomPrefabDeliveryTest, CompletionCancellationAndErrorsAnswerAsTheyShould) {
    {
        Engine::Rx::Subject<std::shared_ptr<Tamsine::TemplateAsset>> stream;
        auto wait = Tamsine::AwaitRoomPrefabDeliveryAsync(stream, {});
        stream.OnNext(nullptr);
        // When the stream ends with nothing but null delivered, the wait answers null instead of
        // hanging.
        stream.OnCompleted();
        ASSERT_TRUE(wait.IsCompleted());
        EXPECT_EQ(wait.Result(), nullptr);
    }
    {
        Engine::Rx::Subject<std::shared_ptr<Tamsine::TemplateAsset>> stream;
        Engine::CancellationTokenSource source;
        auto wait = Tamsine::AwaitRoomPrefabDeliveryAsync(stream, source.Token());
        source.Cancel();
        ASSERT_TRUE(wait.IsCompleted());
        EXPECT_EQ(wait.Result(), nullptr);
        // The wait was already answered by the cancellation, so this late delivery must find
        // nothing left to complete.
        stream.OnNext(prefab);
    }
    {
        Engine::Rx::Subject<std::shared_ptr<Tamsine::TemplateAsset>> stream;
        auto wait = Tamsine::AwaitRoomPrefabDeliveryAsync(stream, {});
        stream.OnError(std::make_exception_ptr(Engine::InvalidOperationException("broken package")));
        ASSERT_TRUE(wait.IsCompleted());
        // The error completes the task and is thrown when the result is read, not out of OnError,
        // so the side that feeds the stream is not interrupted.
        EXPECT_THROW(wait.Result(), Engine::InvalidOperationException);
    }
}

}  // namespace RoomCreatorTesting
