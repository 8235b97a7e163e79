// The seeded challenges: refused seeds, and what each tab's answer carries.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "localserver/ChallengeStore.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"

namespace ChallengeSeedTesting {

using namespace LocalServer;

// Each seed holds one fault, and the error text must carry the key path of the faulty entry. The
// second seed also tests that nothing is half applied: its "u" is valid and has a "like" group,
// but stands beside the unknown "zz-nobody".
TEST(ChallengeSeedTest, ABadEntryIsRefusedByNameAndSetsNone) {
    struct Case {
        const char* json;
        const char* names;
    };
    const Case cases[] = {
        {R"({"challenge": []})", "challenge"},
        {R"({"accounts": [{"uid": "u"}], "challenge": {"u": {"like": {}}, "zz-nobody": {}}})", "challenge.zz-nobody"},
        {R"({"accounts": [{"uid": "u"}], "challenge": {"u": {"login_list": [{"info_list": [{"status": "Done"}]}]}}})",
         "challenge.u"},
    };
    for (const auto& c : cases) {
        ServerOptions options;
        options.clock = std::make_shared<ManualServerClock>();
        Server server(options);
        try {
            ApplySeedText(server, c.json);
            // Reached only when ApplySeedText returns without throwing. ADD_FAILURE records the
            // failure and lets the loop go on to the next seed.
            ADD_FAILURE() << c.json << " was taken";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.names), std::string::npos) << c.json << ": " << error.what();
        }
        EXPECT_FALSE(server.challenges().Data("u", pb::ChallengeTab::POST).has_like()) << c.json;
    }
}

TEST(ChallengeSeedTest, EachTabAnswersOnlyItsOwnGroupsWithTheTabInfos) {
    ServerOptions options;
    options.clock = std::make_shared<ManualServerClock>();
    Server server(options);
    ApplySeedText(server, R"({"accounts": [{"uid": "u"}], "challenge": {"u": {
        "like": {"title": "L"}, "create": {"title": "C"}, "reaction_list": [{"title": "R"}],
        "login_list": [{"title": "D"}], "login_event_list": [{"title": "E"}],
        "tab_info_list": [{"tab": "LOGIN", "new_badge": true}]}}})");
    const auto post = server.challenges().Data("u", pb::ChallengeTab::POST);
    EXPECT_EQ(post.like().title(), "L");
    EXPECT_EQ(post.create().title(), "C");
    EXPECT_EQ(post.reaction_list_size(), 1);
    // Sizes are never negative, so a sum of 0 means both login lists are empty.
    EXPECT_EQ(post.login_list_size() + post.login_event_list_size(), 0);
    const auto login = server.challenges().Data("u", pb::ChallengeTab::LOGIN);
    EXPECT_FALSE(login.has_like() || login.has_create() || login.reaction_list_size() > 0);
    EXPECT_EQ(login.login_list(0).title(), "D");
    EXPECT_EQ(login.login_event_list(0).title(), "E");
    // The tab infos belong to no single tab: they come with POST, LOGIN and even NONE, which is
    // why the same check runs on all three answers.
    for (const auto& answer : {post, login, server.challenges().Data("u", pb::ChallengeTab::NONE)}) {
        ASSERT_EQ(answer.tab_info_list_size(), 1);
        EXPECT_TRUE(answer.tab_info_list(0).new_badge());
    }
    // A protobuf message with no field set takes zero bytes, so this one check covers all groups
    // and the tab infos at once for a uid that was not seeded.
    EXPECT_EQ(server.challenges().Data("other", pb::ChallengeTab::POST).ByteSizeLong(), 0u);
}

}  // namespace ChallengeSeedTesting
