// The developer login's model over the real application operator: user keys from server and slot
// choices, the tokens of the current key and the two broker messages.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app/define/LocalSaveKey.h"
#include "app/scenes/login/LoginModel.h"
#include "app/user/UserModel.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/rx/MessageBroker.h"
#include "tests/app/application/OperatorFixture.h"

namespace LoginModelTests {

using Tamsine::LocalSaveKey;
using Tamsine::Login::Model;
using Tamsine::Login::ServerKey;

// Runs the model against an operator whose configuration names two servers, "dev" and "stg". SetUp
// installs that configuration, builds the operator and subscribes to both broker messages, so the
// messages list holds them in the order they were sent. A test first writes values with Store or
// picks a key with ChangeUser, then calls Make, because the model reads the current key while it
// is constructed. Shown reads the three fields back, and Prefs shows what was really stored.
class LoginModelTest : public OperatorTests::OperatorFixture {
protected:
    void SetUp() override {
        OperatorFixture::SetUp();
        nlohmann::json servers = nlohmann::json::array();
        for (const char* name : {"dev", "stg"}) servers.push_back({{"name", name}, {"api", "http://127.0.0.1:1"}});
        nlohmann::json root{{"servers", servers}};
        // The server list has to be in the configuration before Build, which makes the operator
        // from it.
        configuration.SetServer(
            std::make_shared<const Tamsine::ServerConfiguration>(Tamsine::ServerConfiguration::FromJson(root.dump())));
        Build();
        auto& broker = Engine::Rx::MessageBroker::Default();
        // Subscribed before any model exists, so a message sent from the model's constructor is
        // caught too.
        subscriptions.Add(broker.Receive<Model::ChangeUserEvent>().Subscribe(
            [this](const Model::ChangeUserEvent& e) { messages.push_back("change " + e.UserKey); }));
        subscriptions.Add(broker.Receive<Model::DeleteUserEvent>().Subscribe(
            [this](const Model::DeleteUserEvent&) { messages.push_back("delete"); }));
    }
    void TearDown() override {
        // The model goes first because it was given references into the operator, which the base
        // TearDown takes down last.
        model.reset();
        subscriptions.Dispose();
        OperatorFixture::TearDown();
    }

    Tamsine::UserPrefs& Prefs() { return *op->LocalData(); }
    Model& Make() {
        // Replaces any earlier model. The constructor already settles the user key, so preferences
        // must be prepared before this call.
        model = std::make_unique<Model>(*op->Network(), Prefs(), op->UserModel());
        return *model;
    }
    // The three fields as a subscriber sees them at once.
    std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        for (auto* property : {&model->jwt, &model->mid, &model->uid}) {
            // The "?" stays only if a property gives a new subscriber nothing, so a missing value
            // can be told from an empty one.
            std::string value = "?";
            // The property hands over its current value during Subscribe, so the subscription can
            // be disposed in the same statement.
            property->Subscribe([&](const std::string& v) { value = v; }).Dispose();
            shown.push_back(value);
        }
        return shown;
    }
    void Store(const std::string& userKey, const std::string& jwt, const std::string& mid, const std::string& uid) {
        // ChangeUser comes first because the three values are stored under the current key. That
        // key stays current after Store returns.
        Prefs().ChangeUser(userKey);
        Prefs().SetString(LocalSaveKey::JwtToken, jwt);
        Prefs().SetString(LocalSaveKey::Mid, mid);
        Prefs().SetString(LocalSaveKey::Uid, uid);
    }

    std::unique_ptr<Model> model;
    std::vector<std::string> messages;
    Engine::CompositeDisposable subscriptions;
};

TEST_F(LoginModelTest, TheDefaultKeyBecomesTheFirstServersSlotZero) {
    Store("dev_0", "j0", "m0", "u0");
    // Store left dev_0 current, so the key is put back to "default" to give the constructor
    // something to convert.
    Prefs().ChangeUser("default");
    Make();
    ASSERT_TRUE(model->CurrentServerKey());
    EXPECT_EQ(*model->CurrentServerKey(), (ServerKey{"dev", 0}));
    EXPECT_EQ(Prefs().UserKey(), "dev_0");
    // Exactly one message, sent during construction: the move from "default" to the first server,
    // "dev", with slot 0.
    EXPECT_EQ(messages, (std::vector<std::string>{"change dev_0"}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"j0", "m0", "u0"}));
    EXPECT_EQ(model->GetServerNames(), (std::vector<std::string>{"dev", "stg"}));
}

TEST_F(LoginModelTest, ASlotChoiceSwitchesTheKeyAndRefreshesTheFields) {
    Store("stg_1", "j-stg", "", "u-stg");
    Prefs().ChangeUser("default");
    Make();
    // Drops the "change dev_0" that construction sent, so only the effect of UpdateAccount is
    // compared.
    messages.clear();
    // Server index 1 is "stg" and slot 1 follows the underscore, which gives the key stg_1.
    model->UpdateAccount({1, 1});
    EXPECT_EQ(Prefs().UserKey(), "stg_1");
    EXPECT_EQ(messages, (std::vector<std::string>{"change stg_1"}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"j-stg", "", "u-stg"}));
}

TEST_F(LoginModelTest, AServerIndexOutsideTheListIsIgnored) {
    Prefs().ChangeUser("stg_2");
    Make();
    messages.clear();
    // With two servers the valid indexes are 0 and 1, so 2 is the first one past the end. Clamping
    // instead of ignoring would show here as dev_0 or stg_0.
    for (int index : {-1, 2, 100}) model->UpdateAccount({index, 0});
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Prefs().UserKey(), "stg_2");
}

TEST_F(LoginModelTest, AKeyOfAnotherFormKeepsTheCurrentChoice) {
    Prefs().ChangeUser("stg_2");
    Make();
    // In turn: no underscore, a slot that is not a number, two underscores, an empty slot, and the
    // default key. Several name the known server "dev", so it is the form alone that turns them
    // down.
    for (const char* key : {"stg", "dev_x", "dev_1_2", "dev_", "default"}) {
        model->UpdateServer(key);
        EXPECT_EQ(Prefs().UserKey(), "stg_2") << key;
    }
}

TEST_F(LoginModelTest, DeletionEmptiesTheFieldsKeepsTheKeyAndAnnouncesDeletionFirst) {
    Store("dev_1", "j1", "m1", "u1");
    Store("dev_2", "j2", "m2", "u2");
    Prefs().ChangeUser("dev_1");
    Make();
    // Only the messages of the deletion itself are of interest, so any from construction are
    // dropped.
    messages.clear();
    model->DeleteAccount();
    EXPECT_EQ(Prefs().UserKey(), "dev_1");
    // The change message carries the same key as before. A listener that reloads on it finds the
    // values already gone, having heard of the deletion first.
    EXPECT_EQ(messages, (std::vector<std::string>{"delete", "change dev_1"}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"", "", ""}));
    // Only the current key's values go.
    Prefs().ChangeUser("dev_2");
    EXPECT_EQ(Prefs().GetString(LocalSaveKey::JwtToken), "j2");
}

TEST_F(LoginModelTest, TokensAreStoredForTheCurrentKeyAtOnce) {
    Prefs().ChangeUser("dev_1");
    Make();
    model->UpdateJwt("edited-jwt");
    model->UpdateUid("edited-uid");
    // The mid was not edited and stays empty, while the two edited fields show their new text
    // without a reload.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"edited-jwt", "", "edited-uid"}));
    Prefs().ChangeUser("dev_0");
    // Another slot of the same server sees nothing of the edit, so the values belong to the whole
    // key and not to the server.
    EXPECT_EQ(Prefs().GetString(LocalSaveKey::JwtToken), "");
    Prefs().ChangeUser("dev_1");
    EXPECT_EQ(Prefs().GetString(LocalSaveKey::JwtToken), "edited-jwt");
    EXPECT_EQ(Prefs().GetString(LocalSaveKey::Uid), "edited-uid");
}

}  // namespace LoginModelTests
