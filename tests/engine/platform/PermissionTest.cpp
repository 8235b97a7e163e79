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
        while (!task.IsCompleted() && frames < 10) {
            clock.Advance();
            ++frames;
        }
        EXPECT_TRUE(task.IsCompleted());
        return {task.Result(), frames};
    }

    std::vector<nlohmann::json> Records() {
        EXPECT_TRUE(clock.PumpUntil([] { return Permission::Instance().IsIdle(); }));
        std::vector<nlohmann::json> records;
        std::ifstream in(Permission::Instance().RecordFile());
        for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
        return records;
    }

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
    const Case cases[] = {
        {"granted", PermissionAnswer::Granted, true, false, PermissionAnswer::Granted},
        {std::nullopt, PermissionAnswer::Granted, true, false, PermissionAnswer::Granted},
        {"denied", PermissionAnswer::Denied, false, true, PermissionAnswer::Denied},
        {"denied-forever", PermissionAnswer::DeniedAndDontAskAgain, false, false, PermissionAnswer::DeniedAndDontAskAgain},
    };
    for (const Case& c : cases) {
        const std::string name = c.setting.value_or("(unset)");
        Permission::Instance().Reset();
        SetAnswer(c.setting);
        EXPECT_FALSE(Permission::Instance().HasUserAuthorizedPermission(Permission::Microphone)) << name;

        const auto [answer, frames] = Request();
        EXPECT_EQ(answer, c.answer) << name;
        EXPECT_EQ(frames, 1) << name << ": the prompt answers in the next frame";
        EXPECT_EQ(Permission::Instance().HasUserAuthorizedPermission(Permission::Microphone), c.grantedAfter) << name;

        const auto [second, secondFrames] = Request();
        EXPECT_EQ(second, c.secondAnswer) << name;
        EXPECT_EQ(secondFrames, c.promptedAgain ? 1 : 0) << name;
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

TEST_F(PermissionTest, AnUnreadableSettingIsDeniedWithAWarning) {
    Testing::LogCapture log;
    SetAnswer("yes please");
    EXPECT_EQ(Request().first, PermissionAnswer::Denied);
    EXPECT_TRUE(log.Contains(LogType::Warning, "MicPermission"));
}

TEST_F(PermissionTest, APermissionTheAppDoesNotDeclareIsDeniedWithoutAPrompt) {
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

    const std::vector<nlohmann::json> expected{
        {{"permission", Permission::Microphone}, {"prompted", true}, {"answer", "denied"}},
        {{"permission", Permission::Microphone}, {"prompted", true}, {"answer", "granted"}},
        {{"permission", Permission::Microphone}, {"prompted", false}, {"answer", "granted"}},
        {{"permission", "android.permission.CAMERA"}, {"prompted", false}, {"answer", "denied"}},
    };
    EXPECT_EQ(Records(), expected);
    const auto& journal = Permission::Instance().Journal();
    ASSERT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal[0].answer, PermissionAnswer::Denied);
    EXPECT_EQ(journal[3].permission, "android.permission.CAMERA");
    EXPECT_EQ(Permission::Instance().RecordFile(), paths.persistentDataPath() / "platform" / "permissions.jsonl");
}

}  // namespace
}  // namespace Engine::Platform
