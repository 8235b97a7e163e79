// The developer login scene over the real application operator: the view's lists and fields
// against the preference store's user keys, the copy buttons, and the Develop-only rule.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app/define/ClientBuildKey.h"
#include "app/define/LocalSaveKey.h"
#include "app/scenes/login/LoginScene.h"
#include "app/tracking/UserEventTracker.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/input/GUIUtility.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/app/application/OperatorFixture.h"

namespace LoginSceneTests {

using Tamsine::LocalSaveKey;
using Tamsine::SceneType;
using Tamsine::Login::DebugLoginView;
using Tamsine::Login::LoginScene;

// Builds the application configuration for one build key. The login scene is enabled for each key,
// so in these tests only the build key can decide whether the scene stays open. The server list is
// not in this record; BuildAs sets it separately.
std::string ConfigurationJsonOfLogin(Tamsine::ClientBuildKey key) {
    nlohmann::json record = {{"buildNo", "42"},
                             {"buildKey", Engine::Enums::ToString(key)},
                             {"buildBranch", "feature/x"},
                             {"enableLoginScene", true},
                             {"uiConfiguration", "Config/UIConfiguration"},
                             {"localize", "Config/LocalizeConfiguration"},
                             {"webUrlConfiguration", "Config/WebUrlConfiguration"}};
    return record.dump();
}

// Drives the scene through its view, as a user would. BuildAs makes the operator for a build key,
// Store and ChangeUser prepare the preferences, and Enter loads the scene and lets it settle. That
// order matters, since the preferences belong to the operator and the scene fills its lists and
// fields on entry. View, Part, Options and Fields look the parts up afresh on each call, so no
// pointer is kept across a scene change.
class LoginSceneTest : public OperatorTests::OperatorFixture {
protected:
    void SetUp() override {
        OperatorFixture::SetUp();
        LoginScene::Register();
    }

    void BuildAs(Tamsine::ClientBuildKey key) {
        // One test builds three operators in a single process, so the tracker is reset ahead of
        // each of them.
        Tamsine::UserEventTracker::ResetForTesting();
        configuration = Tamsine::ApplicationConfiguration::FromJson(ConfigurationJsonOfLogin(key));
        nlohmann::json servers = nlohmann::json::array();
        for (const char* name : {"dev", "stg"}) servers.push_back({{"name", name}, {"api", "http://127.0.0.1:1"}});
        nlohmann::json root{{"servers", servers}};
        // Has to precede Build, and follow the assignment of configuration above, which would
        // otherwise overwrite it.
        configuration.SetServer(
            std::make_shared<const Tamsine::ServerConfiguration>(Tamsine::ServerConfiguration::FromJson(root.dump())));
        Build();
        // Waits for the splash for at most 60 rounds and goes on either way. Having it open first
        // is what gives the later check that the scene closed it a meaning.
        for (int i = 0; i < 60 && !op->Layer()->Exists(Tamsine::LayerType::System, Tamsine::SubLayerType::Splash); ++i)
            Frames();
    }
    void Store(const std::string& userKey, const std::string& jwt, const std::string& mid, const std::string& uid) {
        // Leaves userKey as the current key; tests that do not call ChangeUser afterwards enter
        // the scene with it.
        Prefs().ChangeUser(userKey);
        Prefs().SetString(LocalSaveKey::JwtToken, jwt);
        Prefs().SetString(LocalSaveKey::Mid, mid);
        Prefs().SetString(LocalSaveKey::Uid, uid);
    }
    void Enter() {
        op->SceneEntity().LoadScene(SceneType::Login);
        Settle();
    }
    // Runs a fixed number of rounds rather than waiting for a condition, so that a change that
    // should not happen also gets time to show up.
    void Settle(int frames = 120) {
        for (int i = 0; i < frames; ++i) Frames();
    }
    Tamsine::UserPrefs& Prefs() { return *op->LocalData(); }
    // Null while the login scene is not loaded, for example after the app has moved on to the
    // title.
    DebugLoginView* View() {
        Engine::GameObject* go = Engine::GameObject::Find("LoginScene");
        LoginScene* scene = go ? go->GetComponent<LoginScene>() : nullptr;
        return scene ? scene->View() : nullptr;
    }
    template <class T>
    T* Part(const char* path) {
        // Parts are found by their path in the view's getter, such as "account/mid". A missing
        // view and a missing part both end as null.
        auto* getter = View() ? View()->GetComponent<Tamsine::UI::ComponentGetter>() : nullptr;
        T* part = getter ? getter->Get<T>(path) : nullptr;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The path is printed to tell which part was missing.
        EXPECT_NE(part, nullptr) << path;
        return part;
    }
    std::vector<std::string> Options(const char* path) {
        std::vector<std::string> texts;
        // A missing list gives an empty result, besides the failure that Part records.
        if (auto* list = Part<Engine::Dropdown>(path))
            for (const auto& option : list->options()) texts.push_back(option.text);
        return texts;
    }
    // The jwt field, the mid text and the uid field.
    std::vector<std::string> Fields() {
        return {Part<Engine::InputField>("account/jwt_input")->text(), Part<Engine::Text>("account/mid")->text(),
                Part<Engine::InputField>("account/uid_input")->text()};
    }
    // Raises the click event itself, with no pointer input, so the listeners run before Click
    // returns.
    void Click(const char* path) { Part<Engine::Button>(path)->onClick().Invoke(); }
};

TEST_F(LoginSceneTest, TheFirstEntryTurnsTheDefaultKeyIntoTheFirstServersSlotZero) {
    BuildAs(Tamsine::ClientBuildKey::Develop);
    Store("dev_0", "jwt-0", "mid-0", "uid-0");
    Prefs().ChangeUser("default");
    Enter();
    ASSERT_EQ(op->SceneEntity().CurrentType(), SceneType::Login);
    ASSERT_NE(View(), nullptr);
    // The build key, number and branch from the configuration record, one per line, with tabs as
    // part of the expected text.
    EXPECT_EQ(Part<Engine::Text>("build_info")->text(), "Develop\nBuildNo\t: 42\nBranch \t: feature/x");
    EXPECT_EQ(Options("account/server_list"), (std::vector<std::string>{"dev", "stg"}));
    // The slots are the same for each server: 0, 1 and 2.
    EXPECT_EQ(Options("account/server_index_list"), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(Part<Engine::Dropdown>("account/server_list")->value(), 0);
    // Entering the scene wrote the key back to the preferences: "default" became server "dev" with
    // slot 0.
    EXPECT_EQ(Prefs().UserKey(), "dev_0");
    EXPECT_EQ(Fields(), (std::vector<std::string>{"jwt-0", "mid-0", "uid-0"}));
    EXPECT_FALSE(op->Layer()->Exists(Tamsine::LayerType::System, Tamsine::SubLayerType::Splash));
}

TEST_F(LoginSceneTest, ChoosingASlotSwitchesTheKeyAndRefreshesTheFields) {
    BuildAs(Tamsine::ClientBuildKey::Develop);
    Store("stg_1", "jwt-s1", "", "uid-s1");
    Prefs().ChangeUser("dev_0");
    Enter();
    // Only the server changes and the slot is kept, so dev_0 becomes stg_0 and not yet the stored
    // stg_1.
    Part<Engine::Dropdown>("account/server_list")->SetValue(1);
    EXPECT_EQ(Prefs().UserKey(), "stg_0");
    Part<Engine::Dropdown>("account/server_index_list")->SetValue(1);
    EXPECT_EQ(Prefs().UserKey(), "stg_1");
    // The empty mid was stored as empty and must be shown so, not left over from another key.
    EXPECT_EQ(Fields(), (std::vector<std::string>{"jwt-s1", "", "uid-s1"}));
}

TEST_F(LoginSceneTest, AStoredKeyWhoseServerIsGoneMovesToTheFirstServerWithItsSlot) {
    BuildAs(Tamsine::ClientBuildKey::Develop);
    // The key has the right form, server and slot, but its server is not in the list. That differs
    // from a malformed key: the slot is still usable and is kept.
    Prefs().ChangeUser("gone_2");
    Enter();
    EXPECT_EQ(Part<Engine::Dropdown>("account/server_list")->value(), 0);
    EXPECT_EQ(Part<Engine::Dropdown>("account/server_index_list")->value(), 2);
    // Server index 0 is "dev" and slot 2 comes from gone_2, so the stored key is rewritten as
    // dev_2.
    EXPECT_EQ(Prefs().UserKey(), "dev_2");
}

TEST_F(LoginSceneTest, LeavingTheJwtFieldStoresItsTextAtOnce) {
    BuildAs(Tamsine::ClientBuildKey::Develop);
    Prefs().ChangeUser("dev_1");
    Enter();
    auto* field = Part<Engine::InputField>("account/jwt_input");
    field->SetText("edited");
    // SetText only changes the text. The end of the edit is what stores it, and the test raises
    // that event itself because no focus moves here.
    field->onEndEdit().Invoke(field->text());
    EXPECT_EQ(Prefs().GetString(LocalSaveKey::JwtToken), "edited");
    auto* uid = Part<Engine::InputField>("account/uid_input");
    uid->SetText("guest-9");
    uid->onEndEdit().Invoke(uid->text());
    EXPECT_EQ(Prefs().GetString(LocalSaveKey::Uid), "guest-9");
}

TEST_F(LoginSceneTest, DeletingTheAccountEmptiesTheFieldsAndKeepsTheKey) {
    BuildAs(Tamsine::ClientBuildKey::Develop);
    // Store leaves dev_1 as the current key, which is the one the scene opens with.
    Store("dev_1", "jwt-1", "mid-1", "uid-1");
    Enter();
    // Without full fields at the start, the empty ones after the click would prove nothing.
    ASSERT_EQ(Fields(), (std::vector<std::string>{"jwt-1", "mid-1", "uid-1"}));
    Click("account/delete");
    EXPECT_EQ(Fields(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(Prefs().UserKey(), "dev_1");
    // The stored value is gone as well, not just the text in the view.
    EXPECT_EQ(Prefs().GetString(LocalSaveKey::JwtToken), "");
}

TEST_F(LoginSceneTest, TheCopyButtonsPutEachValueOnTheClipboard) {
    BuildAs(Tamsine::ClientBuildKey::Develop);
    Store("dev_0", "jwt-c", "mid-c", "uid-c");
    Enter();
    // The three values differ, so a button wired to the wrong field is noticed. A button that
    // copies nothing fails too, since the clipboard still holds the value before it.
    const std::pair<const char*, const char*> cases[] = {
        {"account/jwt_copy", "jwt-c"}, {"account/mid_copy", "mid-c"}, {"account/uid_copy", "uid-c"}};
    for (const auto& [button, expected] : cases) {
        Click(button);
        EXPECT_EQ(Engine::GUIUtility::systemCopyBuffer(), expected) << button;
    }
}

TEST_F(LoginSceneTest, TheLoginButtonGoesToTheTitle) {
    BuildAs(Tamsine::ClientBuildKey::Develop);
    Enter();
    Click("bottom/login");
    // The scene change needs frames of its own after the click.
    Settle();
    EXPECT_EQ(op->SceneEntity().CurrentType(), SceneType::Title);
}

TEST_F(LoginSceneTest, OutsideADevelopBuildTheSceneSendsTheAppToTheTitle) {
    // Each of these builds has the login scene enabled in its configuration, so it is the build
    // key that closes it.
    for (auto key : {Tamsine::ClientBuildKey::Production, Tamsine::ClientBuildKey::Daily, Tamsine::ClientBuildKey::Beta}) {
        SCOPED_TRACE(Engine::Enums::ToString(key));
        BuildAs(key);
        Store("dev_0", "secret-jwt", "", "");
        Prefs().ChangeUser("default");
        Enter();
        // Enter has already run its own frames; these further ones leave time for the redirect to
        // the title to finish.
        Settle();
        EXPECT_EQ(op->SceneEntity().CurrentType(), SceneType::Title);
        EXPECT_FALSE(op->Layer()->Exists(Tamsine::SubLayerType::DebugLoginView));
        // Nothing was switched.
        EXPECT_EQ(Prefs().UserKey(), "default");
        // The operator of this round has to be gone before the next BuildAs makes another.
        op->Dispose();
        op.reset();
    }
}

}  // namespace LoginSceneTests
