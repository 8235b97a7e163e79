/*
 * Checks calls to static methods of host classes that are found by name. A registration puts an
 * implementation under a class name, and a handle looks that name up when it is constructed. A
 * call through the handle packs its arguments into values, passes them to the implementation and
 * converts the answer to the type the caller asked for. The fixture registers a fresh scripted
 * implementation for each of its tests, which then look at the recorded calls, the converted
 * results or the exceptions.
 */
#include "engine/platform/AndroidJavaClass.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/platform/AndroidBridge.h"

namespace {

using Engine::Platform::AndroidBridge;
using Engine::Platform::AndroidClassImplementation;
using Engine::Platform::AndroidJavaClass;
using Engine::Platform::AndroidJavaException;
using Engine::Platform::AndroidValue;
using Bytes = std::vector<std::uint8_t>;

// Answers each method with the value stored under its name and remembers the arguments.
class ScriptedClass final : public AndroidClassImplementation {
public:
    std::vector<std::pair<std::string, std::vector<AndroidValue>>> calls;
    std::map<std::string, AndroidValue> answers;

    AndroidValue CallStatic(const std::string& method, std::span<const AndroidValue> args) override {
        // Recorded before anything can throw, so a call that fails is listed too.
        calls.emplace_back(method, std::vector<AndroidValue>(args.begin(), args.end()));
        // An ordinary C++ exception and not a bridge one, to show that the bridge wraps it on the
        // way out.
        if (method == "fail") throw std::runtime_error("host exploded");
        auto it = answers.find(method);
        // Throwing for a method without an answer keeps a misspelt name from passing as a null
        // result.
        if (it == answers.end()) throw AndroidJavaException("java.lang.NoSuchMethodError: " + method);
        return it->second;
    }
};

class AndroidJavaClassTest : public ::testing::Test {
protected:
    // Must stay declared before the registration, whose initialiser uses it: members are
    // initialised in the order of declaration.
    std::shared_ptr<ScriptedClass> implementation = std::make_shared<ScriptedClass>();
    Engine::Platform::AndroidClassRegistration registration =
        AndroidBridge::Register("com.example.Bridge", implementation);
};

TEST_F(AndroidJavaClassTest, CallsReachTheClassByNameWithTheirArgumentsInOrder) {
    // A default AndroidValue is the null result, which is enough for a call that asks for no
    // return type.
    implementation->answers["go"] = AndroidValue();
    AndroidJavaClass handle("com.example.Bridge");
    // A literal and a std::string both arrive as strings, and the byte vector arrives as one
    // argument, which makes six in all.
    handle.CallStatic("go", "text", std::string("more"), 7, 2.5f, true, Bytes{1, 2});

    ASSERT_EQ(implementation->calls.size(), 1u);
    const auto& [method, args] = implementation->calls[0];
    EXPECT_EQ(method, "go");
    ASSERT_EQ(args.size(), 6u);
    EXPECT_EQ(std::get<std::string>(args[0]), "text");
    EXPECT_EQ(std::get<std::string>(args[1]), "more");
    EXPECT_EQ(std::get<std::int32_t>(args[2]), 7);
    EXPECT_EQ(std::get<float>(args[3]), 2.5f);
    EXPECT_EQ(std::get<bool>(args[4]), true);
    EXPECT_EQ(std::get<Bytes>(args[5]), (Bytes{1, 2}));
}

TEST_F(AndroidJavaClassTest, ResultsConvertToTheAskedKind) {
    implementation->answers = {{"text", AndroidValue(std::string("{\"x\":1}"))},
                               {"null", AndroidValue()},
                               {"bytes", AndroidValue(Bytes{9})},
                               {"number", AndroidValue(std::int32_t{4})},
                               {"ratio", AndroidValue(0.5f)},
                               {"flag", AndroidValue(true)}};
    AndroidJavaClass handle("com.example.Bridge");
    EXPECT_EQ(handle.CallStatic<std::optional<std::string>>("text"), "{\"x\":1}");
    EXPECT_EQ(handle.CallStatic<std::optional<std::string>>("null"), std::nullopt);
    // A plain std::string turns null into an empty string, so a caller that must tell the two
    // apart has to ask for the optional.
    EXPECT_EQ(handle.CallStatic<std::string>("null"), "");
    EXPECT_EQ(handle.CallStatic<std::optional<Bytes>>("bytes"), Bytes{9});
    EXPECT_EQ(handle.CallStatic<std::optional<Bytes>>("null"), std::nullopt);
    EXPECT_EQ(handle.CallStatic<std::int32_t>("number"), 4);
    EXPECT_EQ(handle.CallStatic<float>("ratio"), 0.5f);
    EXPECT_EQ(handle.CallStatic<bool>("flag"), true);

    // A value of another kind is not converted: bytes do not become text and the number 4 does not
    // become true. Null has no integer form, so it throws and does not give 0.
    EXPECT_THROW(handle.CallStatic<std::optional<std::string>>("bytes"), AndroidJavaException);
    EXPECT_THROW(handle.CallStatic<std::int32_t>("null"), AndroidJavaException);
    EXPECT_THROW(handle.CallStatic<bool>("number"), AndroidJavaException);
}

TEST_F(AndroidJavaClassTest, UnknownClassesAndMethodsAndHostErrorsAreBridgeErrors) {
    try {
        // The lookup is made by the constructor, so a wrong class name shows up here and not at
        // the first call.
        AndroidJavaClass missing("com.example.Missing");
        FAIL() << "a missing class was found";
    } catch (const AndroidJavaException& error) {
        EXPECT_EQ(error.Message(), "java.lang.ClassNotFoundException: com.example.Missing");
    }
    AndroidJavaClass handle("com.example.Bridge");
    EXPECT_THROW(handle.CallStatic("nothing"), AndroidJavaException);
    try {
        handle.CallStatic("fail");
        FAIL() << "the host error was lost";
    } catch (const AndroidJavaException& error) {
        // Class and method are put before the original text, so the message tells which call
        // failed.
        EXPECT_EQ(error.Message(), "com.example.Bridge.fail: host exploded");
    }
}

TEST_F(AndroidJavaClassTest, ADisposedHandleRefusesCalls) {
    implementation->answers["go"] = AndroidValue();
    AndroidJavaClass handle("com.example.Bridge");
    handle.Dispose();
    EXPECT_TRUE(handle.IsDisposed());
    EXPECT_THROW(handle.CallStatic("go"), Engine::ObjectDisposedException);
    // The refusal comes before the call is passed on, so the implementation has recorded nothing.
    EXPECT_TRUE(implementation->calls.empty());
}

TEST_F(AndroidJavaClassTest, ARegistrationLastsAsLongAsItsHandle) {
    implementation->answers["go"] = AndroidValue();
    AndroidJavaClass early("com.example.Bridge");
    EXPECT_TRUE(registration.IsActive());
    registration.Dispose();
    EXPECT_FALSE(registration.IsActive());
    EXPECT_FALSE(AndroidBridge::IsRegistered("com.example.Bridge"));
    EXPECT_THROW(AndroidJavaClass("com.example.Bridge"), AndroidJavaException);
    // A handle made before keeps the class it found.
    EXPECT_NO_THROW(early.CallStatic("go"));
}

TEST_F(AndroidJavaClassTest, AnOlderRegistrationDoesNotRemoveANewerOne) {
    auto newer = std::make_shared<ScriptedClass>();
    // Registering a name again replaces the earlier entry and makes the earlier registration
    // inactive at once. Disposing that one must then change nothing, or it would remove the entry
    // that now belongs to the newer one.
    auto newerRegistration = AndroidBridge::Register("com.example.Bridge", newer);
    EXPECT_FALSE(registration.IsActive());
    registration.Dispose();
    EXPECT_EQ(AndroidBridge::Find("com.example.Bridge"), newer);

    // A move hands over the duty to unregister. The source becomes inactive, so the entry has one
    // owner and goes when that owner is disposed.
    Engine::Platform::AndroidClassRegistration moved = std::move(newerRegistration);
    EXPECT_TRUE(moved.IsActive());
    EXPECT_FALSE(newerRegistration.IsActive());
    moved.Dispose();
    EXPECT_FALSE(AndroidBridge::IsRegistered("com.example.Bridge"));
}

TEST(AndroidBridge, RefusesAnEmptyNameOrANullClass) {
    // The cast to void marks the returned registration as deliberately ignored; both calls are
    // expected to throw before they give one.
    EXPECT_THROW((void)AndroidBridge::Register("", std::make_shared<ScriptedClass>()), Engine::ArgumentException);
    EXPECT_THROW((void)AndroidBridge::Register("com.example.Null", nullptr), Engine::ArgumentNullException);
}

}  // namespace
