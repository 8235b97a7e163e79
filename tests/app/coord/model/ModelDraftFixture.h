/*
 * Keeps the surroundings of a draft test alive while the model under test comes and goes: one
 * database, two avatars of the user, a profile and an inventory. A test may first put pages
 * straight into the database with StorePage, then calls Build, then puts bodies in the picture
 * with AddMine, which needs a built model. A second Build throws away what the old model held in
 * memory, so what the new one reports has come through the shared stores. Teardown runs the other
 * way, model first.
 */
#pragma once

// An outfit model over a real local database in a temporary folder, with the generated
// catalogue behind its item rows and avatar bodies; rebuilt over the same stores on demand.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/AvatarItem.h"
#include "app/coord/model/CoordSecondAvatarTutorialModel.h"
#include "app/coord/model/Model.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/user/AvatarData.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserProfileModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/scene/GameObject.h"
#include "tests/app/avatar/RigContentFixture.h"
#include "tests/app/coord/model/TwoAvatarsOfMine.h"

namespace ModelDraftTesting {

using Tamsine::Coord::Model;
using Tamsine::SaveData::AvatarMoverUnit;
using Tamsine::SaveData::PostTempDraftData;

class ModelDraftFixture : public RigContentTesting::RigContentFixture {
protected:
    void SetUp() override {
        RigContentFixture::SetUp();
        Engine::SystemInfo::SetAppVersion("1.0.0");
        Tamsine::TimeUtility::ResetAllForTesting();
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("draft-user");
        avatars = CoordModelTesting::TwoAvatarsOfMine();
    }
    // The model goes first because it was built over *db. The bodies go before the base teardown
    // ends the rig content they came from, and one whose reference is already null is skipped, so
    // a test may destroy a body itself.
    void TearDown() override {
        model.reset();
        for (auto& body : bodies)
            if (Tamsine::Avatar* live = body.Get()) Engine::Object::DestroyImmediate(live->gameObject());
        db.reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        RigContentFixture::TearDown();
    }

    struct Mode {
        std::string rentalShopId;
        bool trial = false;
        Tamsine::ThumbTextureFactory* thumbFactory = nullptr;
    };
    Model& Build() { return Build(Mode{}); }
    Model& Build(const Mode& mode) {
        // The old model is disposed and destroyed before its successor is made, so two models
        // never work on the same database at once.
        if (model) model->Dispose();
        model.reset();
        std::shared_ptr<const Tamsine::InitialTrial::ShopDetailDisplayModel> shop;
        // The shop pointer stays null in an ordinary visit; passing one is what makes this an
        // initial trial.
        if (mode.trial) shop = std::make_shared<Tamsine::InitialTrial::ShopDetailDisplayModel>();
        model = std::make_unique<Model>(nullptr, source.items(), nullptr, nullptr, &profile, nullptr, nullptr, avatars,
                                        inventory, nullptr, nullptr, nullptr, *db, mode.thumbFactory, mode.rentalShopId,
                                        std::vector<Model::RentalShopItem>{}, Engine::DateTime(), shop, nullptr);
        return *model;
    }

    Tamsine::Avatar* Body(const std::vector<std::string>& items = {}) {
        auto create = Tamsine::AvatarCreator::CreateAsync(nullptr, true, false);
        // A new body completes by pumping the test clock, while the items below need the session
        // to run, hence the two kinds of wait.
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
    // An avatar of mine in the picture, shown, at a place.
    Tamsine::Avatar* AddMine(std::int64_t id, float x, const std::vector<std::string>& items = {}) {
        Tamsine::Avatar* body = Body(items);
        // Tests recognise a placement by its x, so AddMine(41, 5) is later looked for as a stored
        // unit with x = 5.
        body->SetPosition(x, 10, 0);
        model->Avatar().AddAvatar(id, body, true, "a" + std::to_string(id), true);
        model->Avatar().RefreshIndex();
        return body;
    }

    static AvatarMoverUnit Unit(std::int64_t avatarId, float x) {
        AvatarMoverUnit unit;
        unit.AvatarId = avatarId;
        unit.AvatarPos = {x, 0, 0};
        return unit;
    }
    // Writes around the model, so pages go in before Build.
    void StorePage(std::int32_t index, std::vector<AvatarMoverUnit> units) {
        PostTempDraftData draft;
        draft.PostIndex = index;
        draft.AvatarMoverUnitList = std::move(units);
        db->PostTempDraftAccessor().Save(draft);
    }
    // The x of every unit, for short checks of which page's placements an entry holds.
    static std::vector<float> Xs(const std::optional<std::vector<AvatarMoverUnit>>& units) {
        std::vector<float> xs;
        if (units)
            for (const auto& unit : *units) xs.push_back(unit.AvatarPos.x);
        return xs;
    }

    // Declared ahead of the model: members are destroyed in reverse order, so the model would
    // still end before the database it refers to.
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    Tamsine::ClientUser::ClientUserAvatarModel avatars;
    Tamsine::User::UserProfileModel profile;
    Tamsine::UserInventoryModel inventory{[] { return nullptr; }};
    std::unique_ptr<Model> model;
    std::vector<Engine::ObjectRef<Tamsine::Avatar>> bodies;
};

}  // namespace ModelDraftTesting
