#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/MessageReceiver.h"

using namespace Engine;

namespace MessageReceiverTests {
namespace {

class EditTextReceiver : public MonoBehaviour, public MessageReceiver {
public:
    explicit EditTextReceiver(std::vector<std::string>* heard, std::string tag = "edit") : heard_(heard) {
        RegisterMessageHandler("OnTextEdited", [this, tag](const std::string& text) {
            heard_->push_back(tag + ":" + text);
        });
        RegisterMessageHandler("OnKeyboardClosed", [this, tag](const std::string& text) {
            heard_->push_back(tag + " closed:" + text);
        });
    }

private:
    std::vector<std::string>* heard_;
};

class Failing : public MonoBehaviour, public MessageReceiver {
public:
    Failing() {
        RegisterMessageHandler("OnTextEdited", [](const std::string&) { throw std::runtime_error("receiver broke"); });
    }
};

struct LogCapture {
    LogCapture() {
        Debug::SetLogHandler([this](LogType type, const std::string& message, const Object*) {
            entries.push_back({type, message});
        });
    }
    ~LogCapture() { Debug::ResetLogHandler(); }
    int Count(LogType type) const {
        int n = 0;
        for (const auto& e : entries) n += e.first == type;
        return n;
    }
    std::vector<std::pair<LogType, std::string>> entries;
};

}  // namespace

TEST(MessageReceiverTest, MessageReachesEveryReceiverInComponentOrder) {
    TestClock clock;
    std::vector<std::string> heard;
    GameObject* go = GameObject::Create("NativeEditText");
    go->AddComponent<EditTextReceiver>(&heard, "first");
    go->AddComponent<EditTextReceiver>(&heard, "second")->SetEnabled(false);

    EXPECT_EQ(SendMessage(go, "OnTextEdited", "hello"), 2);
    EXPECT_EQ(SendMessage("NativeEditText", "OnKeyboardClosed", "done"), 2);

    EXPECT_EQ(heard, (std::vector<std::string>{"first:hello", "second:hello", "first closed:done",
                                               "second closed:done"}));
}

TEST(MessageReceiverTest, UnknownMessagesAndObjectsAreErrorsWhenRequired) {
    TestClock clock;
    LogCapture logs;
    std::vector<std::string> heard;
    GameObject* go = GameObject::Create("Receiver");
    go->AddComponent<EditTextReceiver>(&heard);

    EXPECT_EQ(SendMessage(go, "OnUnknown", "x"), 0);
    EXPECT_EQ(SendMessage("Nobody", "OnTextEdited", "x"), 0);
    EXPECT_EQ(logs.Count(LogType::Error), 2);

    EXPECT_EQ(SendMessage(go, "OnUnknown", "x", SendMessageOptions::DontRequireReceiver), 0);
    EXPECT_EQ(SendMessage(nullptr, "OnTextEdited", "x", SendMessageOptions::DontRequireReceiver), 0);
    EXPECT_EQ(logs.Count(LogType::Error), 2);
    EXPECT_TRUE(heard.empty());
}

TEST(MessageReceiverTest, ThrowingHandlerIsLoggedAndTheRestStillRun) {
    TestClock clock;
    LogCapture logs;
    std::vector<std::string> heard;
    GameObject* go = GameObject::Create("Receiver");
    go->AddComponent<Failing>();
    go->AddComponent<EditTextReceiver>(&heard);

    EXPECT_EQ(SendMessage(go, "OnTextEdited", "abc"), 2);

    EXPECT_EQ(heard, std::vector<std::string>{"edit:abc"});
    EXPECT_EQ(logs.Count(LogType::Exception), 1);
}

TEST(MessageReceiverTest, HandlersCanBeListedReplacedAndRemoved) {
    TestClock clock;
    std::vector<std::string> heard;
    GameObject* go = GameObject::Create("Receiver");
    auto* receiver = go->AddComponent<EditTextReceiver>(&heard);

    auto handlers = GetMessageHandlers(go, "OnTextEdited");
    ASSERT_EQ(handlers.size(), 1u);
    handlers[0]("listed");

    receiver->RegisterMessageHandler("OnTextEdited", [&](const std::string& t) { heard.push_back("replaced:" + t); });
    SendMessage(go, "OnTextEdited", "a");
    receiver->UnregisterMessageHandler("OnTextEdited");
    SendMessage(go, "OnTextEdited", "b", SendMessageOptions::DontRequireReceiver);

    EXPECT_EQ(heard, (std::vector<std::string>{"edit:listed", "replaced:a"}));
    EXPECT_TRUE(GetMessageHandlers(go, "OnTextEdited").empty());
    EXPECT_THROW(receiver->RegisterMessageHandler("", [](const std::string&) {}), ArgumentException);
    EXPECT_THROW(receiver->RegisterMessageHandler("OnX", nullptr), ArgumentNullException);
}

TEST(MessageReceiverTest, DestroyedObjectsGetNothing) {
    TestClock clock;
    std::vector<std::string> heard;
    GameObject* go = GameObject::Create("Receiver");
    go->AddComponent<EditTextReceiver>(&heard);

    Object::DestroyImmediate(go);

    EXPECT_EQ(SendMessage("Receiver", "OnTextEdited", "x", SendMessageOptions::DontRequireReceiver), 0);
    EXPECT_TRUE(heard.empty());
}

}  // namespace MessageReceiverTests
