/*
 * Exercises the loopback text field through the same Java-object calls an app makes, and plays the
 * user with the Type() and Replace() methods. Reports travel the other way: they are queued during
 * a call and reach the scene object named in the create record when the clock advances. A test
 * therefore registers the classes, creates a field, makes its edits, advances one frame and
 * compares the whole list of reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidJavaObject.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/MessageReceiver.h"

namespace Engine::Platform {
namespace {

// Keeps each message as its name, a blank and its text, in order of arrival. A message with no
// text leaves the blank at the end, as in "OnCreated ".
class ReportsLoopbackTest : public MonoBehaviour, public MessageReceiver {
public:
    ReportsLoopbackTest() {
        // The handlers keep the name as a bare pointer, which stays valid after the loop because
        // the names are string literals.
        for (const char* name : {"OnCreated", "OnTextEdited", "OnKeyboardOpen", "OnHeightChanged", "OnKeyboardClosed"})
            RegisterMessageHandler(name, [this, name](const std::string& text) { reports.push_back(std::string(name) + " " + text); });
    }
    std::vector<std::string> reports;
};

// Tests change this record by searching for exact pieces of it. Respelling a member, even by a
// blank, makes such a search miss and the replacement throw.
constexpr const char* ValidRecordLoopbackTest =
    R"({"gameObjectName":"Box-1","x":1,"y":2.5,"width":3,"height":4,"fontSize":24,"characterLimit":100,)"
    R"("placeHolder":"Aa","editMode":0,"lineLimit":100,"fontColor":"#FF000000","placeHolderColor":"#FF808080",)"
    R"("backGroundColor":"#00000000","gravity":51,"hAlign":0,"vAlign":0,"acceptChars":""})";

class LoopbackNativeInputTest : public ::testing::Test {
protected:
    TestClock clock;
    // Must stay above the registrations, which are initialised from it. Members are destroyed in
    // reverse, so the registrations go first.
    std::shared_ptr<LoopbackNativeInput> native = LoopbackNativeInput::Create();
    std::vector<AndroidClassRegistration> registrations = native->Register();
};

TEST_F(LoopbackNativeInputTest, ObjectsNeedARegisteredClassThatMakesInstances) {
    EXPECT_THROW(AndroidJavaObject("com.example.Missing"), AndroidJavaException);
    struct StaticOnly : AndroidClassImplementation {
        // Only static calls are provided, so the class is known to the bridge but no object can be
        // made from it.
        AndroidValue CallStatic(const std::string&, std::span<const AndroidValue>) override { return {}; }
    };
    auto registration = AndroidBridge::Register("com.example.StaticOnly", std::make_shared<StaticOnly>());
    EXPECT_THROW(AndroidJavaObject("com.example.StaticOnly"), AndroidJavaException);

    AndroidJavaObject field(LoopbackNativeInput::EditTextClass);
    // The answer of "create" is a bool, and asking for an integer throws instead of converting it.
    EXPECT_THROW(field.Call<std::int32_t>("create", std::string(ValidRecordLoopbackTest)), AndroidJavaException);
    EXPECT_THROW(field.Call("noSuchMethod"), AndroidJavaException);
    EXPECT_THROW(field.Call("setText", 3), AndroidJavaException);
    field.Dispose();
    // A disposed object fails with an exception of its own, distinct from those of the Java side.
    EXPECT_THROW(field.Call("show"), ObjectDisposedException);
}

TEST_F(LoopbackNativeInputTest, TheCreateRecordIsReadStrictly) {
    struct Case {
        const char* name;
        std::string record;
    };
    std::string valid = ValidRecordLoopbackTest;
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const Case cases[] = {
        {"not JSON", "{"},
        {"trailing text", valid + "x"},
        {"an array", "[]"},
        {"a member missing", replaced(R"(,"acceptChars":"")", "")},
        {"an extra member", replaced(R"("acceptChars":"")", R"("acceptChars":"","more":1)")},
        {"a float where an integer belongs", replaced(R"("fontSize":24)", R"("fontSize":24.5)")},
        {"a string where a number belongs", replaced(R"("x":1)", R"("x":"1")")},
        {"a number where a string belongs", replaced(R"("placeHolder":"Aa")", R"("placeHolder":1)")},
    };
    for (const auto& c : cases) {
        // Each record gets a new field, so no row depends on what an earlier one left behind.
        AndroidJavaObject field(LoopbackNativeInput::EditTextClass);
        EXPECT_THROW(field.Call<bool>("create", c.record), AndroidJavaException) << c.name;
    }
    AndroidJavaObject field(LoopbackNativeInput::EditTextClass);
    EXPECT_TRUE(field.Call<bool>("create", valid));
    EXPECT_THROW(field.Call("updateRect", std::string(R"({"x":1,"y":2,"width":3})")), AndroidJavaException);
    field.Call("updateRect", std::string(R"({"x":1,"y":2,"width":3,"height":4})"));
    // Failed calls are recorded too.
    EXPECT_EQ(native->Calls().size(), std::size(cases) + 3);
}

TEST_F(LoopbackNativeInputTest, ReportsArriveInTheNextFrameAtTheNamedReceiver) {
    Screen::SetResolution(750, 1000);
    auto* receiver = GameObject::Create("Box-1")->AddComponent<ReportsLoopbackTest>();
    AndroidJavaObject field(LoopbackNativeInput::EditTextClass);
    ASSERT_TRUE(field.Call<bool>("create", std::string(ValidRecordLoopbackTest)));
    // Text set by the app is not reported back. It still counts as content, so typing "c" next
    // reports "abc" and no report for "ab" appears.
    field.Call("setText", std::string("ab"));
    EXPECT_TRUE(receiver->reports.empty());
    EXPECT_TRUE(native->Type("Box-1", "c"));
    // No field has this name, so the input is turned down and leaves no report.
    EXPECT_FALSE(native->Type("Box-2", "c"));
    field.Call("focus");
    field.Call("unFocus");
    clock.Advance();
    EXPECT_EQ(receiver->reports,
              (std::vector<std::string>{"OnCreated ", "OnTextEdited abc", "OnKeyboardOpen abc", "OnHeightChanged 400",
                                        "OnHeightChanged 0", "OnKeyboardClosed abc"}));
    field.Call("dispose");
    // The field is gone from the native side at once, without waiting for a frame.
    EXPECT_EQ(native->Find("Box-1"), nullptr);
    EXPECT_FALSE(native->Type("Box-1", "d"));
}

TEST_F(LoopbackNativeInputTest, EditsAreCutToTheFieldsLimitBetweenCodePointsAndAReplaceTakesTheWholeText) {
    auto* receiver = GameObject::Create("Box-1")->AddComponent<ReportsLoopbackTest>();
    std::string record = ValidRecordLoopbackTest;
    // The 20 is the length of the text being replaced, quotes and colon included.
    record.replace(record.find("\"characterLimit\":100"), 20, "\"characterLimit\":4");
    AndroidJavaObject field(LoopbackNativeInput::EditTextClass);
    ASSERT_TRUE(field.Call<bool>("create", record));
    EXPECT_TRUE(native->Type("Box-1", "ab"));
    // One unit left: the emoji's pair does not fit and is not split.
    EXPECT_TRUE(native->Type("Box-1", "c\U0001F600"));
    // The field holds "abc" by now, so "d" takes the fourth and last unit and "e" is dropped.
    EXPECT_TRUE(native->Type("Box-1", "de"));
    // Each emoji takes two units, so the two fill the limit of four and the "x" is cut. The
    // earlier text does not count, since the whole of it is replaced.
    EXPECT_TRUE(native->Replace("Box-1", "\U0001F600\U0001F600x"));
    // A limit of 0 means none, so the longer text that follows arrives whole.
    field.Call("setCharacterLimit", 0);
    EXPECT_TRUE(native->Replace("Box-1", "no limit now"));
    EXPECT_TRUE(native->Replace("Box-1", ""));
    EXPECT_FALSE(native->Replace("Box-2", "x"));
    clock.Advance();
    EXPECT_EQ(receiver->reports, (std::vector<std::string>{"OnCreated ", "OnTextEdited ab", "OnTextEdited abc",
                                                           "OnTextEdited abcd", "OnTextEdited \U0001F600\U0001F600",
                                                           "OnTextEdited no limit now", "OnTextEdited "}));
    field.Call("setCharacterLimit", 2);
    field.Call("setText", std::string("long"));
    // Read straight from the field, so no frame is needed first.
    EXPECT_EQ(native->Find("Box-1")->text, "lo") << "the platform's filter takes text set by the app too";
}

}  // namespace
}  // namespace Engine::Platform
