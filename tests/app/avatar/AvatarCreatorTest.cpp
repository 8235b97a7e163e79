/*
 * Drives the avatar creator from a list of item ids to a dressed avatar, with content fetched over
 * HTTP from a local server. The fixture writes a small build of item packages, loads its manifest
 * through an asset handler, fills an in-memory item master and hands both to the creator. Most
 * tests then start a creation, advance the clock until the task completes, and look at the avatar,
 * the lookup and request counts, or the objects left in the scene. Several cover creations that
 * cannot run their full course: cancellation, a missing body, a throwing lookup, a destroyed
 * parent and shutdown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/facade/AssetHandler.h"
#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarBody.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/AvatarDef.h"
#include "app/avatar/AvatarItem.h"
#include "app/master/IItemMaster.h"
#include "app/network/proto/ItemMasterRow.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Sprite.h"
#include "engine/scene/BuiltInObjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/asset/ContentPackage.h"
#include "framework/core/SecureStringExtension.h"
#include "localserver/HttpServer.h"
#include "tests/framework/asset/ContentTestFiles.h"

namespace AvatarCreatorTesting {

namespace fs = std::filesystem;
using Engine::GameObject;
using Tamsine::Avatar;
using Tamsine::AvatarCreator;
using Tamsine::AvatarItem;

// A segment of the package URLs, so the written build and the request counts have to use the same
// value.
constexpr const char* Platform = "Android";
// The third part of a skin id carries the number the avatar reports: 005 gives skin 5.
constexpr const char* Skin5 = "C00001-A-005-skinc";
constexpr const char* Skin7 = "C00001-A-007-skinc";
constexpr const char* Dress = "C00001-A-001-dress01";
constexpr const char* Hair = "C00001-A-001-hair01";
constexpr const char* Odd = "C00001-A-001-odd01";  // its template says Skin; the master has no row

// Item rows by id; GetOrDefault of `failing` throws from its `failAt`-th lookup on.
class ItemMasterOfCreator final : public Tamsine::Master::IItemMaster {
public:
    void Add(const std::string& id, pb::ItemCategory category) {
        pb::ItemMaster::Data data;
        data.set_item_id(id);
        data.set_category(category);
        rows_[id] = Tamsine::Proto::ItemMasterRow::Create(std::move(data));
    }
    // Only lookups by id have real answers. Keys, All and the queries by type or category give
    // empty lists, so a test that depends on them needs more than this class.
    std::vector<std::string> Keys() const override { return {}; }
    ItemData GetOrDefault(std::string_view id) const override {
        // Counted before the throw, so a failing lookup is included. With failAt at 2, the first
        // lookup returns the row and the second throws.
        ++lookups[std::string(id)];
        if (id == failing && lookups[std::string(id)] >= failAt) throw Engine::InvalidOperationException("master broke");
        const auto row = rows_.find(std::string(id));
        return row == rows_.end() ? nullptr : row->second;
    }
    std::vector<ItemData> GetOrDefault(const std::vector<pb::ItemType>&) const override { return {}; }
    std::vector<ItemData> GetOrDefault(const std::vector<pb::ItemCategory>&) const override { return {}; }
    // Goes through GetOrDefault, so it adds to the count and can throw as well. When it returns
    // false, result has been set to null.
    bool TryGet(std::string_view id, ItemData& result) const override {
        result = GetOrDefault(id);
        return result != nullptr;
    }
    std::vector<std::shared_ptr<const Tamsine::Proto::ItemMasterRow>> All() const override { return {}; }

    mutable std::map<std::string, int> lookups;
    std::string failing;
    int failAt = 1;

private:
    std::map<std::string, ItemData> rows_;
};

// C00001-A-001-hair01 becomes avatar/items/c00001/c00001-a-001-hair01. The theme folder is written
// in, so this fits ids of that theme only.
std::string PackageOf(const std::string& id) {
    std::string lower = id;
    // The parameter is unsigned because tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return "avatar/items/c00001/" + lower;
}

AssetTesting::BuiltPackage ItemPackage(const std::string& id, int category, const std::string& bone,
                                       const std::string& mesh) {
    // Cuts the folder off again, which leaves the lower-case id as the entry's name inside the
    // package.
    std::string lower = PackageOf(id).substr(std::string("avatar/items/c00001/").size());
    // The root bears the item id, the name by which tests later search the scene for leftovers.
    // Below it hang one bone node and one mesh node with a renderer. The strings are pasted in
    // unescaped, so they must hold no quotes or backslashes.
    const std::string doc = R"({"template":1,"name":")" + id + R"(","root":{"name":")" + id +
                            R"(","components":[{"type":"AvatarItemConfiguration","itemCategory":)" +
                            std::to_string(category) + R"(}],"children":[{"name":")" + bone +
                            R"(","children":[{"name":")" + mesh + R"(","components":[{"type":"SpriteRenderer"}]}]}]}})";
    return {PackageOf(id), {}, doc, lower, Brivel::Asset::PackageEntryKind::Template};
}

// The creator is reached through static calls, so its managers are shared state: each test
// installs its own in SetUp and takes them away in TearDown.
class AvatarCreatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Site());
        // The hash b1 must equal the build name given to WriteBuild below, since it is the first
        // part of each package URL that Requests counts.
        server.Route("/manifest/", [](const LocalServer::RouteRequest&) {
            LocalServer::RouteResponse response;
            response.contentType = "application/json";
            response.body = R"({"items":[{"type":0,"hash":"b1"}]})";
            return response;
        });
        server.Start();
        AssetTesting::WriteBuild(Site(), "b1", Platform,
                                 {ItemPackage(Dress, 10, "b_body", "dressF1@color"),
                                  ItemPackage(Hair, 20, "b_hair", "hairF1"), ItemPackage(Odd, 25, "b_body", "odd")});
        Brivel::SecureString pass;
        Brivel::SecureStringExtension::Set(pass, "install secret");
        asset = std::make_unique<Tamsine::AssetHandler>(client, server.BaseUrl() + "/", std::move(pass), "", "1.0");
        auto manifest = asset->LoadManifestAsync();
        // The manifest must be in before any test runs. Its loading needs both frames and server
        // answers, hence the polling.
        ASSERT_TRUE(Until([&] { return manifest.IsCompleted(); }));
        ASSERT_TRUE(manifest.Result());
        master.Add(Skin5, pb::SKIN);
        master.Add(Skin7, pb::SKIN);
        master.Add(Dress, pb::DRESS);
        master.Add(Hair, pb::HAIR);
        // The creator gets plain pointers to the fixture's own handler and master, so they must
        // stay alive until TearDown clears them. Odd is not among the rows added above.
        AvatarCreator::SetManager(asset.get(), nullptr, &master);
    }
    void TearDown() override {
        // Comes first, so that the creator no longer points at the handler when the next line
        // destroys it.
        AvatarCreator::SetManager(nullptr, nullptr, nullptr);
        asset.reset();
        // Loaded packages are listed globally, apart from the handler; unloading them keeps one
        // test's content out of the next.
        for (auto& package : Brivel::Asset::ContentPackage::GetAllLoadedAssetBundles()) package->Unload(true);
        server.Stop();
    }

    fs::path Site() const { return paths.root() / "site"; }
    std::size_t Requests(const std::string& id) const {
        return server.RequestCount("/b1/" + std::string(Platform) + "/" + PackageOf(id));
    }
    // Polls with up to 600 rounds of one frame and a short pump each. If done already holds, it
    // returns without advancing a frame, so tests that wait for objects to disappear advance the
    // clock once more themselves.
    bool Until(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            clock.Advance();
            clock.PumpUntil(done, 0.02);
        }
        // Catches a condition that came true during the last round.
        return done();
    }
    // Uses EXPECT because a gtest ASSERT cannot leave a function that returns a value. After a
    // timeout the result is not touched and null comes back, so callers check for null first. An
    // error inside the task comes out of Result.
    Avatar* Dressed(std::vector<std::string> ids, bool self = false, Engine::CancellationToken token = {},
                    Engine::Transform* parent = nullptr) {
        auto create = AvatarCreator::CreateAsync(parent, std::move(ids), true, self, false, token);
        EXPECT_TRUE(Until([&] { return create.IsCompleted(); }));
        return create.IsCompleted() ? create.Result() : nullptr;
    }
    // Keeps the order of the attach list, so comparing with it checks the order of the items too.
    static std::vector<std::string> Attached(const Avatar& avatar) {
        std::vector<std::string> ids;
        for (const auto& item : avatar.AttachItemList()) ids.push_back(item->ItemId());
        return ids;
    }

    // Members are built in this order and destroyed in reverse. The paths must precede the server,
    // whose options read paths.root(), and the clock outlives everything below it.
    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    LocalServer::HttpServer server{[this] {
        LocalServer::HttpServerOptions options;
        options.staticRoot = paths.root() / "site";
        return options;
    }()};
    std::shared_ptr<Engine::Net::HttpClient> client = std::make_shared<Engine::Net::HttpClient>();
    std::unique_ptr<Tamsine::AssetHandler> asset;
    ItemMasterOfCreator master;
};

// The ids asked for, then the skin number and the attached ids, in order, that must result. The
// name becomes part of the gtest name, so it must be unique and made of letters, digits or
// underscores.
struct DressCase {
    const char* name;
    std::vector<std::string> ids;
    int skin;
    std::vector<std::string> attached;
};

class AvatarCreatorDressTest : public AvatarCreatorTest, public ::testing::WithParamInterface<DressCase> {};

TEST_P(AvatarCreatorDressTest, SkinAndItemsFromTheIds) {
    const DressCase& c = GetParam();
    Avatar* avatar = Dressed(c.ids);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->SkinNo(), c.skin);
    EXPECT_EQ(Attached(*avatar), c.attached);
    EXPECT_EQ(Requests(Skin5), 0u) << "a skin is a colour, never content";
    EXPECT_TRUE(avatar->SafeActiveSelf());
    for (const auto& item : avatar->AttachItemList()) EXPECT_TRUE(item->SafeActiveSelf()) << item->ItemId();
}

// Skin 1 is expected wherever the ids hold no skin known to the master. With two skins the first
// one wins, and the other is not attached either. An id that is malformed, has no template or is
// refused drops out without stopping the rest.
INSTANTIATE_TEST_SUITE_P(
    Cases, AvatarCreatorDressTest,
    ::testing::Values(DressCase{"SkinDressHair", {Skin5, Dress, Hair}, 5, {Dress, Hair}},
                      DressCase{"SkinLast", {Dress, Skin5}, 5, {Dress}},
                      DressCase{"TwoSkins", {Skin7, Dress, Skin5}, 7, {Dress}},
                      DressCase{"NoSkin", {Dress}, 1, {Dress}},
                      DressCase{"MissingTemplate", {"C00001-A-001-nothing", Dress}, 1, {Dress}},
                      DressCase{"IdWithoutTheme", {"nonsense", Hair}, 1, {Hair}},
                      DressCase{"RefusedByTheAvatar", {Odd, Dress}, 1, {Dress}},
                      DressCase{"HairTwice", {Hair, Hair}, 1, {Hair}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AvatarCreatorTest, TheSecondSkinIsLookedUpAndYieldsNothing) {
    Avatar* avatar = Dressed({Skin7, Skin5});
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(master.lookups[Skin5], 1) << "looked up as an item, after the search stopped at the first skin";
    EXPECT_TRUE(avatar->AttachItemList().empty());
}

TEST_F(AvatarCreatorTest, AnIdTwiceIsLoadedTwice) {
    Avatar* avatar = Dressed({Hair, Hair});
    ASSERT_NE(avatar, nullptr);
    // Neither id is a skin, so the search runs through the whole list before it gives up: 2
    // lookups there and 2 for the loads.
    EXPECT_EQ(master.lookups[Hair], 4) << "twice in the skin search, once per load";
    // The replaced copy may stay among the children until a frame has passed, which would make the
    // count 2.
    clock.Advance();
    std::size_t roots = 0;
    for (Engine::Transform* child : avatar->ItemsRoot()->children()) roots += child->gameObject()->name() == Hair;
    EXPECT_EQ(roots, 1u) << "the first copy was replaced and destroyed";
}

TEST_F(AvatarCreatorTest, AnEmptyListGivesABareBodyWithItsLimbs) {
    Avatar* avatar = Dressed({});
    ASSERT_NE(avatar, nullptr);
    // A creation from ids sets the default skin even when the list is empty, while the overload
    // without ids leaves the number at 0.
    EXPECT_EQ(avatar->SkinNo(), 1);
    Engine::Transform* arm = Avatar::FindChildNode(avatar->MeshRoot(), "armL");
    ASSERT_NE(arm, nullptr);
    EXPECT_TRUE(arm->gameObject()->activeSelf());
}

TEST_F(AvatarCreatorTest, TheBareBodyIsPlacedUnderItsParentAtOnce) {
    GameObject* parent = GameObject::Create("stage");
    // The offset tells local from world placement: a body made at the world origin and then
    // parented with its position kept would have a local x of -3.
    parent->transform()->SetPosition({3, 0, 0});
    auto create = AvatarCreator::CreateAsync(parent->transform(), false, true);
    ASSERT_TRUE(create.IsCompleted()) << "the standard body is cached: no wait";
    Avatar* avatar = create.Result();
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->transform()->parent(), parent->transform());
    EXPECT_EQ(avatar->transform()->localPosition(), Engine::Vector3(0, 0, 0));
    EXPECT_FALSE(avatar->SafeActiveSelf());
    EXPECT_FALSE(avatar->MeshRoot()->gameObject()->activeSelf());
    EXPECT_EQ(avatar->SkinNo(), 0) << "a bare body is not given a skin";
}

TEST_F(AvatarCreatorTest, ATokenCancelledFirstGivesWhatTheCacheHolds) {
    // The own-avatar loader keeps the dress.
    ASSERT_NE(Dressed({Dress}, true), nullptr);
    Engine::CancellationTokenSource cancelled;
    cancelled.Cancel();
    // Nothing new can be fetched, so the hair drops out, while the dress comes from the cache and
    // the skin needs no content. Both calls pass self as true; otherwise they would not share the
    // loader that kept the dress.
    Avatar* avatar = Dressed({Skin5, Dress, Hair}, true, cancelled.Token());
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->SkinNo(), 5);
    EXPECT_EQ(Attached(*avatar), (std::vector<std::string>{Dress}));
}

TEST_F(AvatarCreatorTest, CreateItemGivesADetachedItemOrNone) {
    auto dress = AvatarCreator::CreateItemAsync(Dress, false, false);
    ASSERT_TRUE(Until([&] { return dress.IsCompleted(); }));
    // The result is handed over as a unique_ptr, and no avatar owns the item, so the test removes
    // its objects itself with DestroyItem.
    std::unique_ptr<AvatarItem> item = dress.Result();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ItemId(), Dress);
    EXPECT_EQ(item->ItemCategory(), pb::DRESS);
    EXPECT_FALSE(item->SafeActiveSelf());
    EXPECT_EQ(item->RootObject()->transform()->parent(), nullptr);
    item->DestroyItem();

    auto skin = AvatarCreator::CreateItemAsync(Skin5, true, false);
    // No wait is needed: the master's row already says skin, so there is nothing to load.
    ASSERT_TRUE(skin.IsCompleted());
    EXPECT_EQ(skin.Result(), nullptr);
    // With no row in the master, the rule that gave null for Skin5 does not apply. The item is
    // made, and it is the avatar that turns it down, as in the RefusedByTheAvatar case.
    auto odd = AvatarCreator::CreateItemAsync(Odd, true, false);
    ASSERT_TRUE(Until([&] { return odd.IsCompleted(); }));
    std::unique_ptr<AvatarItem> oddItem = odd.Result();
    ASSERT_NE(oddItem, nullptr);
    EXPECT_EQ(oddItem->ItemCategory(), pb::SKIN) << "without a master row the template names the category";
    oddItem->DestroyItem();
}

TEST_F(AvatarCreatorTest, AtMostSixtyFourIdsAreLoaded) {
    // The 63 fillers put the dress at place 64, the hair at 65 and the skin at 66. The dress is
    // thus the last id to count, and the skin search is cut at the same place, which leaves skin
    // 1.
    std::vector<std::string> ids(63, "C00001-A-001-nothing");
    ids.push_back(Dress);
    ids.push_back(Hair);
    ids.push_back(Skin5);
    Avatar* avatar = Dressed(ids);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(Attached(*avatar), (std::vector<std::string>{Dress}));
    EXPECT_EQ(master.lookups.count(Hair), 0u) << "ids past the 64th are never looked at";
    EXPECT_EQ(avatar->SkinNo(), 1);
}

TEST_F(AvatarCreatorTest, WithoutABodyTheLoadedItemsAreDestroyed) {
    Engine::Templates::Unregister(AvatarCreator::BODY_PATH);
    // Unregistering the path is not enough while the creator holds its cached standard body; the
    // reset drops that.
    AvatarCreator::ResetForTest();
    auto create = AvatarCreator::CreateAsync(nullptr, {Dress, Hair}, true, false, false);
    ASSERT_TRUE(Until([&] { return create.IsCompleted(); }));
    EXPECT_EQ(create.Result(), nullptr);
    clock.Advance();
    EXPECT_EQ(GameObject::Find(Dress), nullptr);
    EXPECT_EQ(GameObject::Find(Hair), nullptr);
    // SetUp does not register the body, so the test puts back what it removed for those that run
    // after it.
    Tamsine::AvatarBody::Register();
}

TEST_F(AvatarCreatorTest, AnErrorCreatingOneItemDestroysTheOthersAndComesBack) {
    master.failing = Hair;
    master.failAt = 2;  // the skin search passes, the item's own lookup throws
    // Dressed would call Result itself, outside EXPECT_THROW, so the task is awaited by hand here.
    auto create = AvatarCreator::CreateAsync(nullptr, {Dress, Hair}, true, false, false);
    ASSERT_TRUE(Until([&] { return create.IsCompleted(); }));
    EXPECT_THROW(create.Result(), Engine::InvalidOperationException);
    clock.Advance();
    EXPECT_EQ(GameObject::Find(Dress), nullptr) << "the dress that loaded is not left behind";
    EXPECT_EQ(GameObject::Find("Avatar"), nullptr);
}

TEST_F(AvatarCreatorTest, AParentDestroyedWhileItemsLoadGetsNothing) {
    // Holding back the hair keeps the creation pending while the dress is free to arrive, so there
    // is a loaded item to clean up.
    server.ScriptDelay("/b1/" + std::string(Platform) + "/" + PackageOf(Hair), 0.3);
    GameObject* parent = GameObject::Create("stage");
    auto create = AvatarCreator::CreateAsync(parent->transform(), {Dress, Hair}, true, false, false);
    // Guards the premise: with the creation already finished, the parent would be destroyed too
    // late to test anything.
    ASSERT_FALSE(create.IsCompleted());
    Engine::Object::Destroy(parent);
    // The parent disappears while these frames run. A null parent means the scene root in other
    // tests, so the creator has to tell a parent that was lost from one that was never given.
    ASSERT_TRUE(Until([&] { return create.IsCompleted(); }));
    EXPECT_EQ(create.Result(), nullptr);
    clock.Advance();
    EXPECT_EQ(GameObject::Find(Dress), nullptr);
    EXPECT_EQ(GameObject::Find(Hair), nullptr);
    EXPECT_EQ(GameObject::Find("Avatar"), nullptr) << "nothing is made at the scene root instead";
}

TEST_F(AvatarCreatorTest, ShutdownWhileItemsLoadLeavesNothingRunning) {
    server.ScriptDelay("/b1/" + std::string(Platform) + "/" + PackageOf(Hair), 0.3);
    auto create = AvatarCreator::CreateAsync(nullptr, {Dress, Hair}, true, false, false);
    // No check follows; the test passes if the teardown ends without a crash or a hang. The local
    // task goes first, then TearDown drops the handler and stops the server, and the clock goes
    // last.
    ASSERT_FALSE(create.IsCompleted());
    // The fixture ends the engine with the load pending; nothing resumes afterwards.
}

TEST_F(AvatarCreatorTest, BuiltInObjectsAndTemplatesByPath) {
    // The registration is global and would outlast the test, hence the Unregister further down.
    Engine::BuiltInObjects::Register<Engine::Sprite>("Test/AvatarCreatorSprite",
                                                     [] { return Tamsine::AvatarBody::MeshSprite("head"); });
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    bool completed = false;
    // The clock is not advanced before the results are checked, so values and completion have to
    // arrive within Subscribe itself.
    AvatarCreator::LoadObjectAsync<Engine::Sprite>("Test/AvatarCreatorSprite")
        .Subscribe([&](const auto& sprite) { sprites.push_back(sprite); }, [&] { completed = true; });
    // The path is known but holds a Sprite, so asking for a clip gives null rather than an object
    // of the wrong type.
    AvatarCreator::LoadObjectAsync<Engine::AnimationClip>("Test/AvatarCreatorSprite")
        .Subscribe([&](const auto& clip) { EXPECT_EQ(clip, nullptr) << "another kind"; });
    AvatarCreator::LoadObjectAsync<Engine::Sprite>("Test/Nothing")
        .Subscribe([&](const auto& sprite) { sprites.push_back(sprite); });
    // Fatal, as both entries are indexed next. An unknown path must still deliver a value, a null
    // one, or the size would be 1.
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_NE(sprites[0], nullptr);
    EXPECT_EQ(sprites[1], nullptr);
    EXPECT_TRUE(completed);
    Engine::BuiltInObjects::Unregister("Test/AvatarCreatorSprite");

    // Templates behave alike: a missing one delivers an empty handle instead of staying silent, so
    // both paths add an entry.
    std::vector<bool> found;
    for (const char* path : {"Avatar/Body", "Test/Nothing"})
        AvatarCreator::LoadTemplateAsync(path).Subscribe([&](const auto& handle) { found.push_back(!handle.IsEmpty()); });
    EXPECT_EQ(found, (std::vector<bool>{true, false}));
}

}  // namespace AvatarCreatorTesting
