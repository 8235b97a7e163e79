#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/MessageReceiver.h"
#include "engine/ui/NativeMessages.h"
#include "tests/support/LogCapture.h"

namespace Engine {
namespace {

class PickReceiver : public MonoBehaviour, public MessageReceiver {
public:
    PickReceiver() {
        RegisterMessageHandler("OnDatePick", [this](const std::string& text) {
            heard.push_back(text);
            onMainThread.push_back(MainThread::IsMainThread());
        });
    }
    std::vector<std::string> heard;
    std::vector<bool> onMainThread;
};

TEST(NativeMessagesTest, AMessageFromAnyThreadReachesItsHandlerOnTheMainThread) {
    TestClock clock;
    auto* receiver = GameObject::Create("NativeReceiver")->AddComponent<PickReceiver>();
    std::thread plugin([] { NativeMessages::Send("NativeReceiver", "OnDatePick", "2024/5/3"); });
    plugin.join();
    NativeMessages::Send("NativeReceiver", "OnDatePick", "2024/5/4");
    EXPECT_TRUE(receiver->heard.empty()) << "delivered at the next drain, not inside Send";
    clock.Advance();
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"2024/5/3", "2024/5/4"}));
    EXPECT_EQ(receiver->onMainThread, (std::vector<bool>{true, true}));
}

TEST(NativeMessagesTest, UnknownObjectsAndMethodsAreWarnings) {
    TestClock clock;
    Testing::LogCapture log;
    auto* receiver = GameObject::Create("NativeReceiver")->AddComponent<PickReceiver>();
    NativeMessages::Send("Nobody", "OnDatePick", "x");
    NativeMessages::Send("NativeReceiver", "OnTimePick", "10:30");
    clock.Advance();
    EXPECT_TRUE(receiver->heard.empty());
    EXPECT_TRUE(log.Contains(LogType::Warning, "no active object named Nobody"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "NativeReceiver has no handler"));
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST(NativeMessagesTest, AnInactiveOrDestroyedReceiverGetsNothing) {
    TestClock clock;
    Testing::LogCapture log;
    GameObject* go = GameObject::Create("NativeReceiver");
    auto* receiver = go->AddComponent<PickReceiver>();
    go->SetActive(false);
    NativeMessages::Send("NativeReceiver", "OnDatePick", "1/1/1");
    clock.Advance();
    EXPECT_TRUE(receiver->heard.empty());

    go->SetActive(true);
    NativeMessages::Send("NativeReceiver", "OnDatePick", "2/2/2");
    Object::DestroyImmediate(go);
    clock.Advance();
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
}

}  // namespace
}  // namespace Engine
