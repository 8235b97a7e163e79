/*
 * Checks the lists of outfit suggestions that the model makes from the avatars in the picture, the
 * owned items and, for a mix or a mash-up, a source post. The fixture builds avatar bodies from
 * test content, hands them to a model and sets a stub that counts renders. A test opens the model,
 * asks for a list, mostly through Load, and looks at the suggestions, the renders and the loading
 * indicator. Entry 0 is the picture as it stands; those after it are drawn at random.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/AvatarItem.h"
#include "app/post/PostThumbInfo.h"
#include "engine/core/Random.h"
#include "engine/render/Texture2D.h"
#include "tests/app/avatar/RigContentFixture.h"
#include "tests/app/coord/model/ModelTestSite.h"
#include "tests/app/coord/model/TwoAvatarsOfMine.h"

namespace ModelAITesting {

using Tamsine::Coord::AIData;
using Tamsine::Coord::ClientAvatarPosition;
using Tamsine::Coord::ClientEquippedItem;
using Tamsine::Coord::FaceParam;
using Tamsine::Coord::Model;

// Body loads the dresses, the hair and the hat as items, so these ids must exist in the fixture's
// content.
constexpr const char* Dress1 = "C00001-A-001-dress01";
constexpr const char* Dress2 = "C00001-A-001-dress02";
constexpr const char* Hair1 = "C00001-A-001-hair01";
constexpr const char* Hat = "C00001-A-001-hat01";
constexpr const char* Space1 = "R00001-S-001-space01";
constexpr const char* Top1 = "R00001-S-001-top01";

// The eye distance of an eye item ends up in the avatar's face, where the mix test reads it back
// as EyeOffset[2].
ClientEquippedItem Equipped(const std::string& id, pb::ItemCategory category, std::int32_t eyeDistance = 0) {
    ClientEquippedItem item;
    item.Id = id;
    item.Category = category;
    item.EyeDistance = eyeDistance;
    return item;
}

// The catalogue's rows, every item owned once, avatars 41 (current, shown, in dress 1 and hair 1
// with a raised nose) and 42 (hidden, in the hat) in the picture; renders and the loading
// indicator are counted.
class ModelAITest : public RigContentTesting::RigContentFixture {
protected:
    void SetUp() override {
        RigContentFixture::SetUp();
        // A fixed seed makes the random suggestions the same on each run.
        Engine::Random::InitState(11);
        site.avatars = CoordModelTesting::TwoAvatarsOfMine();
        std::vector<ModelTesting::ModelSite::Owned> owned;
        // Each catalogue row goes both into the master data and into the inventory, so whatever is
        // known is also owned.
        for (const auto& row : source.items()->All()) {
            site.master.Add(row->ItemId(), row->Category(), row->IsInitItem());
            owned.push_back({row->ItemId(), 1, 1});
        }
        site.Own(owned);
    }
    void TearDown() override {
        // The model refers to the bodies, so it goes first, then the bodies, and last the content
        // they were built from. A handle whose avatar is already gone is skipped.
        model.reset();
        for (auto& body : bodies)
            if (Tamsine::Avatar* live = body.Get()) Engine::Object::DestroyImmediate(live->gameObject());
        RigContentFixture::TearDown();
    }
    // Creation is asynchronous: pumping the clock completes the bare body, and running the session
    // completes the loading of each item before it is attached.
    Tamsine::Avatar* Body(const std::vector<std::string>& items) {
        auto create = Tamsine::AvatarCreator::CreateAsync(nullptr, true, false);
        EXPECT_TRUE(clock.PumpUntil([&] { return create.IsCompleted(); }));
        Tamsine::Avatar* body = create.Result();
        for (const auto& id : items) {
            auto item = Tamsine::AvatarCreator::CreateItemAsync(id, true, false);
            EXPECT_TRUE(session->RunUntil([&] { return item.IsCompleted(); }));
            body->AttachItem(item.Result());
        }
        bodies.emplace_back(body);
        return body;
    }
    void Open(const std::function<void(Model&)>& source = {}) {
        model = site.Build();
        // The mix or mash-up source is loaded before the avatars are added.
        if (source) source(*model);
        Tamsine::Avatar* rin = Body({Dress1, Hair1});
        // The nose offset of 3 and the x position of -40 differ from the defaults, so that the
        // first test can recognise them in the suggestions.
        rin->SetCustomNosePositionY(3);
        rin->SetPosition(-40, 10, 0);
        model->Avatar().AddAvatar(41, rin, true, "Rin", true);
        model->Avatar().AddAvatar(42, Body({Hat}), true, "Mio", false);
        model->Avatar().SetCurrentAvatar(model->Avatar().GetAvatar(41));
        // Comes after the avatars are added, so that their order in the picture is up to date
        // before suggestions are made.
        model->Avatar().RefreshIndex();
        model->SetAIRenderer([this](const AIData& data, Engine::CancellationToken) {
            // The call is recorded before the check, so a failing render counts too: with failAt
            // at 1 the first render succeeds and the second throws.
            rendered.push_back(&data);
            if (failAt >= 0 && static_cast<int>(rendered.size()) == failAt + 1)
                throw std::runtime_error("render failed");
            return Engine::Tasks::FromResult(Engine::Texture2D::Create(4, 4));
        });
    }
    // The model calls the factory when loading starts and disposes of the result when it ends, so
    // equal counts mean that the indicator was closed again.
    Model::LoadingScopeFactory Scope() {
        return [this] {
            ++opened;
            return Engine::Disposable::Create([this] { ++closed; });
        };
    }
    // Result throws when the task has failed, so a test that expects an error calls GetAIData
    // itself.
    Model::AISuggestions Load(bool isReload) {
        auto task = model->GetAIData(Scope(), isReload);
        EXPECT_TRUE(session->RunUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
    static std::vector<std::int64_t> AvatarIds(const AIData& data) {
        std::vector<std::int64_t> ids;
        for (const auto& avatar : data.avatarAIDataList) ids.push_back(avatar->AvatarId);
        return ids;
    }

    // Declared before the model that is built from it, so it is destroyed after the model.
    ModelTesting::ModelSite site;
    std::unique_ptr<Model> model;
    std::vector<Engine::ObjectRef<Tamsine::Avatar>> bodies;
    std::vector<const AIData*> rendered;
    // Index of the render that throws, counted from 0 over the whole test; negative means none.
    int failAt = -1;
    int opened = 0;
    int closed = 0;
};

TEST_F(ModelAITest, TheFirstListStartsWithThePictureAndKeepsEveryFace) {
    Open();
    const FaceParam face = model->Avatar().GetAvatar(41)->Avatar()->GetFaceParam();
    ASSERT_EQ(face.NoseOffset, 3);
    const auto list = Load(false);
    // The picture as it stands and three drawn suggestions, each with one avatar, since 42 is
    // hidden.
    ASSERT_EQ(list.size(), 4u);
    const AIData& current = *list[0];
    ASSERT_EQ(current.avatarAIDataList.size(), 1u);
    const auto& me = *current.avatarAIDataList[0];
    EXPECT_EQ(me.AvatarId, 41);
    EXPECT_TRUE(me.IsMyAvatar);
    std::vector<std::string> worn = me.FashionItemList;
    EXPECT_EQ(std::set<std::string>(worn.begin(), worn.end()).count(Dress1), 1u);
    EXPECT_EQ(std::set<std::string>(worn.begin(), worn.end()).count(Hair1), 1u);
    EXPECT_FLOAT_EQ(me.clientAvatarPosition.X, -40) << "one avatar keeps its place";
    EXPECT_EQ(current.RoomItemList, model->GetLastCoord(41, false, true));
    for (const auto& suggestion : list) {
        ASSERT_EQ(AvatarIds(*suggestion), std::vector<std::int64_t>{41});
        EXPECT_EQ(suggestion->avatarAIDataList[0]->faceParam, face) << "faces are never changed";
        EXPECT_TRUE(suggestion->avatarAIDataList[0]->IsMyAvatar);
        EXPECT_NE(suggestion->Thumbnail, nullptr);
    }
    EXPECT_EQ(rendered.size(), 4u);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);

    // Reopened without a change: the same list, nothing drawn, rendered or shown loading.
    const auto again = Load(false);
    // This compares the suggestions by pointer, so a new list with equal content would not pass.
    EXPECT_EQ(again, list);
    EXPECT_EQ(rendered.size(), 4u);
    EXPECT_EQ(opened, 1);
}

TEST_F(ModelAITest, AChoiceSurvivesAReloadAndShowingAnAvatarStartsAfresh) {
    Open();
    const auto first = Load(false);
    // Choosing entry 2 protects it from the reload, which replaces the other three.
    model->SelectAIData(2);
    const auto reloaded = Load(true);
    EXPECT_EQ(reloaded[2], first[2]) << "the chosen suggestion is kept";
    for (const int i : {0, 1, 3}) EXPECT_NE(reloaded[i], first[i]) << i;
    EXPECT_EQ(model->GetAIData(2), first[2]);

    model->Avatar().ShowAvatar(42, true);
    // The offset check below reads Index, so the order has to be refreshed after the avatar is
    // shown. With two avatars, index 0 expects 2000 times 2, which is 4000, and index 1 expects
    // 2000.
    model->Avatar().RefreshIndex();
    const auto fresh = Load(false);
    // Another avatar in the picture makes the old list and the choice void, even though no reload
    // was asked for.
    EXPECT_EQ(model->AIModel().LastSelectIndex(), -1);
    EXPECT_NE(fresh[2], first[2]);
    ASSERT_EQ(AvatarIds(*fresh[0]), (std::vector<std::int64_t>{41, 42}));
    const auto& hatWearer = fresh[0]->avatarAIDataList[1]->FashionItemList;
    EXPECT_NE(std::find(hatWearer.begin(), hatWearer.end(), Hat), hatWearer.end()) << "the picture as it stands";
    // Two avatars stand on the slots of a couple layout, front-most drawn on top.
    for (const auto& avatar : fresh[0]->avatarAIDataList)
        EXPECT_EQ(avatar->clientAvatarPosition.Offset,
                  2000 * (2 - model->Avatar().GetAvatar(avatar->AvatarId)->Index)) << avatar->AvatarId;
    // Three loads of four renders each, so the kept suggestion was rendered again on the reload.
    EXPECT_EQ(rendered.size(), 12u);
}

TEST_F(ModelAITest, AnItemOwnedOnceAndWornByAHiddenAvatarIsNeverSuggested) {
    Open();
    // Without the hat in the inventory the test would pass for the wrong reason, so its presence
    // is checked first.
    bool hatSeenInInventory = false;
    for (const auto& item : site.inventory.AllItems()) hatSeenInInventory |= item->Master->ItemId() == Hat;
    ASSERT_TRUE(hatSeenInInventory);
    // Suggestions are random, so a single list without the hat would prove little. Avatar 42 is
    // hidden but still wears the one copy there is.
    for (int round = 0; round < 30; ++round) {
        for (const auto& suggestion : Load(true)) {
            const auto& ids = suggestion->avatarAIDataList[0]->FashionItemList;
            EXPECT_EQ(std::find(ids.begin(), ids.end(), Hat), ids.end()) << round;
        }
    }
}

TEST_F(ModelAITest, ARenderErrorEndsTheListAfterTheLoadingIndicatorCloses) {
    Open();
    failAt = 1;
    // Called directly with the scope, as Load would throw on the failed task before the counts
    // could be checked.
    auto task = model->GetAIData(Scope(), false);
    ASSERT_TRUE(session->RunUntil([&] { return task.IsCompleted(); }));
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    // The new suggestions stay, with the pictures rendered before the error.
    ASSERT_NE(model->GetAIData(0), nullptr);
    // The first render gave a picture and the second threw, so entry 0 has a thumbnail and entry 1
    // has none.
    EXPECT_NE(model->GetAIData(0)->Thumbnail, nullptr);
    EXPECT_EQ(model->GetAIData(1)->Thumbnail, nullptr);
}

TEST_F(ModelAITest, AMixKeepsTheSourceAvatarsOutfitFaceAndRoom) {
    Open([](Model& m) {
        Tamsine::Coord::Define::CoordSceneParam param;
        param.info = std::make_shared<Tamsine::Post::PostThumbInfo>();
        ClientAvatarPosition at;
        at.X = 70;
        param.info->postThumbAvatarInfos.emplace_back(
            std::vector{Equipped(Dress2, pb::DRESS), Equipped("C00001-A-001-eye01", pb::EYE, 4)}, at, 7, "seven");
        param.info->roomItems = {Equipped(Space1, pb::SPACE), Equipped(Top1, pb::TOP)};
        param.postId = "post-1";
        param.avatarId = 41;
        m.LoadMix(param);
    });
    // The source avatar is added with false where mine have true, which is what IsMyAvatar reports
    // below.
    model->Avatar().AddAvatar(7, Body({Dress2}), false, "seven", true);
    model->Avatar().RefreshIndex();
    const auto list = Load(false);
    for (const auto& suggestion : list) {
        ASSERT_EQ(AvatarIds(*suggestion), (std::vector<std::int64_t>{41, 7}));
        const auto& other = *suggestion->avatarAIDataList[1];
        EXPECT_FALSE(other.IsMyAvatar);
        // The body wears the dress alone, so the eye item shows that the outfit comes from the
        // source post and not from the body.
        EXPECT_EQ(other.FashionItemList, (std::vector<std::string>{Dress2, "C00001-A-001-eye01"}));
        EXPECT_EQ(other.faceParam.EyeOffset[2], 4) << "the face read from the source items";
        EXPECT_EQ(suggestion->RoomItemList, (std::vector<std::string>{Space1, Top1}));
    }
    // The drawn suggestions put both avatars on a couple layout's slots.
    std::set<float> xs;
    // Entry 1 is the first drawn one. Two different x values mean that the avatars do not share a
    // slot, and 70, the place in the source post, is no longer used.
    for (const auto& avatar : list[1]->avatarAIDataList) xs.insert(avatar->clientAvatarPosition.X);
    EXPECT_EQ(xs.size(), 2u);
    EXPECT_EQ(xs.count(70), 0u);
}

TEST_F(ModelAITest, AMashUpKeepsTheSourceRoomAndPlacement) {
    Open([](Model& m) {
        Tamsine::Coord::Define::CoordSceneParam param;
        param.info = std::make_shared<Tamsine::Post::PostThumbInfo>();
        ClientAvatarPosition at;
        at.X = 55;
        at.Scale = 1.25f;
        param.info->postThumbAvatarInfos.emplace_back(std::vector{Equipped(Dress2, pb::DRESS)}, at, 7, "seven");
        param.info->roomItems = {Equipped(Space1, pb::SPACE)};
        param.postId = "post-1";
        param.avatarId = 41;
        m.LoadMashUp(param);
    });
    for (const auto& suggestion : Load(false)) {
        // A mash-up takes the source avatar's place and scale but not the avatar: 41 stands alone
        // at 55, although Open put its body at -40.
        ASSERT_EQ(AvatarIds(*suggestion), std::vector<std::int64_t>{41});
        EXPECT_FLOAT_EQ(suggestion->avatarAIDataList[0]->clientAvatarPosition.X, 55);
        EXPECT_FLOAT_EQ(suggestion->avatarAIDataList[0]->clientAvatarPosition.Scale, 1.25f);
        EXPECT_EQ(suggestion->RoomItemList, std::vector<std::string>{Space1});
    }
}

TEST_F(ModelAITest, TheSuggestionsAreRenderedByOneOffscreenRenderer) {
    Open();
    // An empty function takes away the counting stub set by Open, so the model has to render the
    // thumbnails itself.
    model->SetAIRenderer({});
    const auto list = Load(false);
    for (const auto& suggestion : list) {
        ASSERT_NE(suggestion->Thumbnail, nullptr);
        EXPECT_GT(suggestion->Thumbnail->width(), 0);
    }
    EXPECT_EQ(closed, 1);
}

}  // namespace ModelAITesting
