/*
 * Checks which part of an activated deep link a receiver passes on to its subscribers, and that
 * disposing the receiver ends both the stream and its interest in later links. Links are handed in
 * through the engine's own entry point, and subscribers have received them by the time that call
 * returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/input/DeepLink.h"
#include "framework/common/DeepLinkReceiver.h"

namespace {

using Brivel::DeepLinkReceiver;

TEST(DeepLinkReceiverTest, PublishesWhatFollowsTheSchemeOfATwoPieceLink) {
    struct Case {
        const char* link;
        const char* published;  // null: nothing
    };
    const Case cases[] = {
        {"plumetta://post/12?from=share", "post/12?from=share"},
        {"plumetta://", nullptr},
        {"://post/12", nullptr},
        {"plumetta://a://b", nullptr},
        {"plumetta://://post", "post"},
        {"plumetta:post/12", nullptr},
        {"", nullptr},
        {"https://example.com/page", "example.com/page"},
    };
    Engine::TestClock clock;
    DeepLinkReceiver receiver;
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        auto subscription = receiver.DeepLinkObservable().Subscribe([&](const std::string& s) { seen.push_back(s); });
        Engine::DeepLink::Activate(c.link);
        subscription.Dispose();
        // The streamed seen.front() is evaluated only when the check fails, and then `seen` has an
        // element.
        if (c.published)
            EXPECT_EQ(seen, std::vector<std::string>{c.published}) << c.link;
        else
            EXPECT_TRUE(seen.empty()) << c.link << " gave " << seen.front();
    }
}

TEST(DeepLinkReceiverTest, DisposeUnsubscribesAndEndsTheStream) {
    Engine::TestClock clock;
    std::vector<std::string> seen;
    bool completed = false;
    {
        DeepLinkReceiver receiver;
        auto subscription = receiver.DeepLinkObservable().Subscribe([&](const std::string& s) { seen.push_back(s); },
                                                                    [&] { completed = true; });
        Engine::DeepLink::Activate("plumetta://first");
        receiver.Dispose();
        // Checked inside the block, so that Dispose and not the destructor must have completed the
        // stream.
        EXPECT_TRUE(completed);
        Engine::DeepLink::Activate("plumetta://second");
    }
    Engine::DeepLink::Activate("plumetta://third");
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
}

}  // namespace
