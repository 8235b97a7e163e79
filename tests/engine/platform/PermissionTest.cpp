/*
 * Drives permission requests from a settings file to their answer, with frames advanced by hand,
 * and checks the remembered state, the journal and its record file. Settings are written under a
 * scoped data path, reloaded and only then used by a request; that order matters, because a
 * request sees the settings as last loaded. The permission object is shared by the tests, so the
 * fixture resets it on both sides. The later tests cover the notification permission and the SDK
 * level read through the Java class bridge.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/Permission.h"
#include "tests/support/LogCapture.h"

namespace Engine::Platform {
namespace {

namespace fs = std::filesystem;

class PermissionTest : public testing::Test {
protected:
    void SetUp() override { Permission::Instance().Reset(); }
    void TearDown() override {
        Permission::Instance().Reset();
        Settings::Reload();
    }

    // An empty optional leaves the key out of the file. The stream is a temporary, so the file is
    // closed at the end of that statement, before the reload reads it. The remembered permission
    // is left alone here, which the tests that change the setting between requests depend on.
    void SetAnswer(const std::optional<std::string>& answer) {
        nlohmann::json settings = nlohmann::json::object();
        if (answer) settings["MicPermission"] = *answer;
        fs::create_directories(paths.persistentDataPath());
        std::ofstream(paths.persistentDataPath() / "settings.json") << settings.dump();
        Settings::Reload();
    }

    // Requests and runs frames until the answer comes; the frames it took.
    std::pair<PermissionAnswer, int> Request(const std::string& permission = Permission::Microphone) {
        auto task = Permission::Instance().RequestUserPermission(permission);
        int frames = 0;
        // A task that is already complete skips the loop and counts 0 frames, which is how the
        // tests recognise an answer given without a prompt. The cap of ten ends the wait for a
        // task that never completes.
        while (!task.IsCompleted() && frames < 10) {
            clock.Advance();
            ++frames;
        }
        EXPECT_TRUE(task.IsCompleted());
        return {task.Result(), frames};
    }

    // Pumps the clock until the permission object is idle before opening the file, then parses one
    // JSON value per line. A malformed line makes the parser throw, which fails the test.
    std::vector<nlohmann::json> Records() {
        EXPECT_TRUE(clock.PumpUntil([] { return Permission::Instance().IsIdle(); }));
        std::vector<nlohmann::json> records;
        std::ifstream in(Permission::Instance().RecordFile());
        for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
        return records;
    }

    // Declared before the clock, so the scoped paths are in place when the clock is built and are
    // still there when it is destroyed.
    ScopedPaths paths;
    TestClock clock;
};

TEST_F(PermissionTest, EachSettingAnswersThePromptAndOnlyAPlainRefusalIsAskedAgain) {
    struct Case {
        std::optional<std::string> setting;
        PermissionAnswer answer;
        bool grantedAfter;
        bool promptedAgain;
        PermissionAnswer secondAnswer;
    };
    // In the "denied" row both requests prompt and take 1 frame each. In the "denied-forever" row
    // the second takes 0 frames and repeats the first answer. An absent setting behaves like
    // "granted".
    const Case cases[] = {
        {"granted", PermissionAnswer::Granted, true, false, PermissionAnswer::Granted},
        {std::nullopt, PermissionAnswer::Granted, true, false, PermissionAnswer::Granted},
        {"denied", PermissionAnswer::Denied, false, true, PermissionAnswer::Denied},
        {"denied-forever", PermissionAnswer::DeniedAndDontAskAgain, false, false, PermissionAnswer::DeniedAndDontAskAgain},
    };
    for (const Case& c : cases) {
        const std::string name = c.setting.value_or("(unset)");
        // Clears the remembered answer and the journal of the row before; without it the journal
        // would hold more than the two entries expected below.
        Permission::Instance().Reset();
        SetAnswer(c.setting);
        // Even the setting "granted" authorises nothing until a request has been answered.
        EXPECT_FALSE(Permission::Instance().HasUserAuthorizedPermission(Permission::Microphone)) << name;

        const auto [answer, frames] = Request();
        EXPECT_EQ(answer, c.answer) << name;
        EXPECT_EQ(frames, 1) << name << ": the prompt answers in the next frame";
        EXPECT_EQ(Permission::Instance().HasUserAuthorizedPermission(Permission::Microphone), c.grantedAfter) << name;

        const auto [second, secondFrames] = Request();
        EXPECT_EQ(second, c.secondAnswer) << name;
        EXPECT_EQ(secondFrames, c.promptedAgain ? 1 : 0) << name;
        // An assertion that stops the test, since the lines below index both entries.
        ASSERT_EQ(Permission::Instance().Journal().size(), 2u) << name;
        EXPECT_TRUE(Permission::Instance().Journal()[0].prompted) << name;
        EXPECT_EQ(Permission::Instance().Journal()[1].prompted, c.promptedAgain) << name;
    }
}

TEST_F(PermissionTest, ARememberedAnswerStandsWhenTheSettingChanges) {
    SetAnswer("granted");
    Request();
    SetAnswer("denied");
    EXPECT_EQ(Request().first, PermissionAnswer::Granted);

    // The remembered grant would otherwise answer the next request before "denied-forever" could
    // take effect.
    Permission::Instance().Reset();
    SetAnswer("denied-forever");
    Request();
    SetAnswer("granted");
    EXPECT_EQ(Request().first, PermissionAnswer::DeniedAndDontAskAgain);

    // A plain refusal is asked again, and the new answer counts.
    Permission::Instance().Reset();
    SetAnswer("denied");
    Request();
    SetAnswer("granted");
    EXPECT_EQ(Request().first, PermissionAnswer::Granted);
    EXPECT_TRUE(Permission::Instance().HasUserAuthorizedPermission(Permission::Microphone));
}

// An unreadable value refuses, unlike an absent one, which grants.
TEST_F(PermissionTest, AnUnreadableSettingIsDeniedWithAWarning) {
    Testing::LogCapture log;
    SetAnswer("yes please");
    EXPECT_EQ(Request().first, PermissionAnswer::Denied);
    EXPECT_TRUE(log.Contains(LogType::Warning, "MicPermission"));
}

TEST_F(PermissionTest, APermissionTheAppDoesNotDeclareIsDeniedWithoutAPrompt) {
    // The setting grants, so the refusal below must come from the permission not being declared.
    SetAnswer("granted");
    const auto [answer, frames] = Request("android.permission.CAMERA");
    EXPECT_EQ(answer, PermissionAnswer::Denied);
    EXPECT_EQ(frames, 0);
    EXPECT_FALSE(Permission::Instance().HasUserAuthorizedPermission("android.permission.CAMERA"));
    // Declared ones are kept apart.
    EXPECT_FALSE(Permission::Instance().HasUserAuthorizedPermission(Permission::Microphone));
}

TEST_F(PermissionTest, TheJournalNotesEveryRequestInMemoryAndInItsFile) {
    SetAnswer("denied");
    Request();
    SetAnswer("granted");
    Request();
    Request();
    Request("android.permission.CAMERA");

    // The refusal is followed by a second prompt, which grants; the third request is then answered
    // from memory, so its prompted flag is false. The undeclared permission is journaled too,
    // though it never prompts.
    const std::vector<nlohmann::json> expected{
        {{"permission", Permission::Microphone}, {"prompted", true}, {"answer", "denied"}},
        {{"permission", Permission::Microphone}, {"prompted", true}, {"answer", "granted"}},
        {{"permission", Permission::Microphone}, {"prompted", false}, {"answer", "granted"}},
        {{"permission", "android.permission.CAMERA"}, {"prompted", false}, {"answer", "denied"}},
    };
    // Parsed objects are compared, so the order of keys in the file doesn't matter, but a missing
    // or extra key does.
    EXPECT_EQ(Records(), expected);
    const auto& journal = Permission::Instance().Journal();
    ASSERT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal[0].answer, PermissionAnswer::Denied);
    EXPECT_EQ(journal[3].permission, "android.permission.CAMERA");
    EXPECT_EQ(Permission::Instance().RecordFile(), paths.persistentDataPath() / "platform" / "permissions.jsonl");
}

// Takes the whole settings object, so a test can write keys other than the microphone's. Unlike
// SetAnswer it also resets the permission, after the reload, so the state that follows starts from
// the new settings.
void WritePermissionSettings(const ScopedPaths& paths, const nlohmann::json& settings) {
    fs::create_directories(paths.persistentDataPath());
    std::ofstream(paths.persistentDataPath() / "settings.json") << settings.dump();
    Settings::Reload();
    Permission::Instance().Reset();
}

TEST_F(PermissionTest, TheNotificationPermissionStartsFromItsSettingAndTheNextAnswerCountsOnce) {
    struct Case {
        const char* name;
        std::optional<std::string> setting;
        bool granted;
        bool warns;
    };
    // This setting gives the starting state, not the answer to a prompt: it is checked without any
    // request. Unset, "missing" and unreadable values all start as not granted, and only the last
    // warns.
    const Case cases[] = {
        {"unset", std::nullopt, false, false},
        {"missing", "missing", false, false},
        {"granted", "granted", true, false},
        {"unreadable", "maybe", false, true},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row keeps one row's warning out of the next.
        Testing::LogCapture log;
        nlohmann::json settings = nlohmann::json::object();
        if (c.setting) settings["NotificationPermission"] = *c.setting;
        WritePermissionSettings(paths, settings);
        EXPECT_EQ(Permission::Instance().HasUserAuthorizedPermission(Permission::PostNotifications), c.granted) << c.name;
        EXPECT_EQ(log.Contains(LogType::Warning, "NotificationPermission"), c.warns) << c.name;
    }

    WritePermissionSettings(paths, nlohmann::json::object());
    std::vector<std::string> asked;
    Permission::Instance().SetAskedObserver([&](const std::string& name) { asked.push_back(name); });
    // The queued answer serves one request: the first gets Denied, and the second prompts again
    // and gets the default grant.
    Permission::Instance().SetNextAnswer(Permission::PostNotifications, PermissionAnswer::Denied);
    const auto [denied, frames] = Request(Permission::PostNotifications);
    EXPECT_EQ(denied, PermissionAnswer::Denied);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(Request(Permission::PostNotifications).first, PermissionAnswer::Granted) << "the next answer was used up";
    EXPECT_EQ(Request(Permission::Microphone).first, PermissionAnswer::Granted) << "the microphone keeps its setting";
    EXPECT_EQ(asked, (std::vector<std::string>{Permission::PostNotifications, Permission::PostNotifications,
                                               Permission::Microphone}));
    // The observer refers to a local vector, while the permission object outlives this test.
    Permission::Instance().SetAskedObserver(nullptr);

    // Takes back the grant left by the second request, so that the next one prompts and can use
    // the queued answer.
    Permission::Instance().SetGranted(Permission::PostNotifications, false);
    Permission::Instance().SetNextAnswer(Permission::PostNotifications, PermissionAnswer::DeniedAndDontAskAgain);
    Request(Permission::PostNotifications);
    // A queued grant can't undo a lasting refusal: the request completes in 0 frames with the old
    // answer.
    Permission::Instance().SetNextAnswer(Permission::PostNotifications, PermissionAnswer::Granted);
    const auto [forever, foreverFrames] = Request(Permission::PostNotifications);
    EXPECT_EQ(forever, PermissionAnswer::DeniedAndDontAskAgain) << "never asked again";
    EXPECT_EQ(foreverFrames, 0);
}

TEST_F(PermissionTest, TheSdkLevelIsTheBuildVersionFieldOnTheBridge) {
    struct Case {
        std::optional<std::string> setting;
        int level;
    };
    // Both an absent level and one that isn't a number give 34.
    const Case cases[] = {{std::nullopt, 34}, {"32", 32}, {"33", 33}, {"not a number", 34}};
    for (const Case& c : cases) {
        nlohmann::json settings = nlohmann::json::object();
        if (c.setting) settings["SdkLevel"] = *c.setting;
        WritePermissionSettings(paths, settings);
        // The class can be looked up only while its registration lives, so the handle is kept for
        // the whole iteration.
        auto registration = Permission::RegisterBuildVersion();
        AndroidJavaClass version("android.os.Build$VERSION");
        EXPECT_EQ(version.GetStatic<std::int32_t>("SDK_INT"), c.level) << c.setting.value_or("(unset)");
    }
    auto registration = Permission::RegisterBuildVersion();
    AndroidJavaClass version("android.os.Build$VERSION");
    // The class object was built before this call and the file still holds the last row's text,
    // which gives 34, so reading 30 shows that the set level wins and that nothing was cached.
    Permission::Instance().SetSdkLevel(30);
    EXPECT_EQ(version.GetStatic<std::int32_t>("SDK_INT"), 30) << "read at each query";
    EXPECT_THROW(version.GetStatic<std::int32_t>("RELEASE"), AndroidJavaException);
    EXPECT_THROW(version.GetStatic<std::string>("SDK_INT"), AndroidJavaException) << "an int, not a string";
    // Ends the registration early, so that a new lookup of the class has to throw.
    registration.Dispose();
    EXPECT_THROW(AndroidJavaClass("android.os.Build$VERSION"), AndroidJavaException);
}

}  // namespace
}  // namespace Engine::Platform
