/*
 * Checks how server records are read from JSON, how ${...} references in their addresses are
 * filled from settings, and what the built-in list holds. ScopedEnvironment sets the variables
 * behind those settings and puts the old state back, so the tests do not affect one another.
 * LogCapture shows which faults are reported.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Settings.h"
#include "framework/core/ServerList.h"
#include "tests/support/LogCapture.h"

namespace Brivel {
namespace {

using Engine::LogType;
using Engine::Testing::LogCapture;

// Sets an environment variable for the length of a test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // The old value is copied, because the pointer from getenv may not outlive a later setenv.
        if (const char* old = std::getenv(name)) previous_ = old;
        // Kept apart from the text, since a variable set to an empty string must be restored as
        // set and not as missing.
        had_ = std::getenv(name) != nullptr;
        // A null value means the variable has to be absent during the test.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (had_)
            setenv(name_.c_str(), previous_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::string previous_;
    bool had_ = false;
};

TEST(ServerListTest, ReadsRecordsInAuthoredOrder) {
    const auto servers = ServerList::FromJson(R"({"list": [
        {"name": "dev", "api": "https://api.dev", "assetBundle": "https://cdn.dev/"},
        {"name": "partial", "api": 5},
        {"name": "prod", "api": "https://api.prod", "assetBundle": "https://cdn.prod/", "extra": true}]})");
    ASSERT_EQ(servers.list.size(), 3u);
    EXPECT_EQ(servers.list[0], ConnectInfomation("dev", "https://api.dev", "https://cdn.dev/"));
    // The api is a number and the assetBundle is missing. Both read as empty text, and the record
    // keeps its place in the list.
    EXPECT_EQ(servers.list[1], ConnectInfomation("partial", "", ""));
    EXPECT_EQ(servers.list[2].name, "prod");
}

TEST(ServerListTest, AddressesNameSettingsFilledInWhenLoaded) {
    // The reference ${TestServerApi} is looked up under the prefixed name in capitals.
    ScopedEnvironment api("PLUMETTA_TESTSERVERAPI", "http://127.0.0.1:5001");
    ScopedEnvironment missing("PLUMETTA_TESTSERVERMISSING", nullptr);
    LogCapture log;
    const auto servers = ServerList::FromJson(R"({"list": [
        {"name": "local", "api": "${TestServerApi}", "assetBundle": "${TestServerApi}/content/"},
        {"name": "unset", "api": "${TestServerMissing}", "assetBundle": "${not closed"}]})");
    ASSERT_EQ(servers.list.size(), 2u);
    EXPECT_EQ(servers.list[0].api, "http://127.0.0.1:5001");
    EXPECT_EQ(servers.list[0].assetBundle, "http://127.0.0.1:5001/content/");
    // An unset setting becomes empty text with a warning, while a reference without its closing
    // brace stays as written.
    EXPECT_EQ(servers.list[1].api, "");
    EXPECT_EQ(servers.list[1].assetBundle, "${not closed");
    EXPECT_TRUE(log.Contains(LogType::Warning, "TestServerMissing is not set"));
}

TEST(ServerListTest, TextsThatAreNoRecordGiveAnEmptyList) {
    for (const char* text : {"", "not json", "[]", R"({"list": {}})"}) {
        LogCapture log;
        EXPECT_TRUE(ServerList::FromJson(text).list.empty()) << text;
        EXPECT_EQ(log.Count(LogType::Error), 1u) << text;
    }
    // An object without a list is a valid empty record, unlike the texts above, which log one
    // error each.
    EXPECT_TRUE(ServerList::FromJson("{}").list.empty());
}

TEST(ServerListTest, TheBuiltInRecordHoldsTheLocalServer) {
    ScopedEnvironment api("PLUMETTA_LOCALSERVERAPI", "http://127.0.0.1:6001");
    ScopedEnvironment asset("PLUMETTA_LOCALSERVERASSET", "http://127.0.0.1:6002/");
    const auto servers = ServerList::Load();
    // Stops here if the list is empty, as the next line reads its first element.
    ASSERT_FALSE(servers.list.empty());
    EXPECT_EQ(servers.list[0], ConnectInfomation("local", "http://127.0.0.1:6001", "http://127.0.0.1:6002/"));
}

}  // namespace
}  // namespace Brivel
