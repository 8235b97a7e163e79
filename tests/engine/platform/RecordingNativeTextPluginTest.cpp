/*
 * Checks a recording replacement for a native text plug-in by calling it through AndroidJavaClass,
 * the way engine code reaches a Java class. Accepted calls are recorded, and update batches are
 * split into single records that can be looked up later. Calls that break the protocol throw
 * AndroidJavaException, are noted as errors and still appear in the call list. The order matters:
 * init opens the plug-in, destroy closes it, and other calls are accepted only in between.
 */
#include "engine/platform/RecordingNativeTextPlugin.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/AndroidJavaClass.h"

namespace {

using Engine::Platform::AndroidJavaClass;
using Engine::Platform::AndroidJavaException;
using Engine::Platform::AndroidValue;
using Engine::Platform::RecordingNativeTextPlugin;
using Bytes = std::vector<std::uint8_t>;

// A complete text record in the compact form and member order the plug-in accepts. The table of
// violations shows how strict that is, so an edit to the spacing or members here would break the
// tests that expect success.
const std::string textRecord =
    R"({"id":4,"active":true,"text":"hi","font_size":24.5,"line_spacing":1.0,"single_line":false,"gravity":17,"color":-1,"backgroundColor":0,"truncate_height":false})";
const std::string layoutRecord = R"({"id":4,"parentId":0,"type":0,"fit":true,"x":1,"y":2,"w":3,"h":4})";

// A JSON array holding each record text as a JSON string.
std::string ArrayOf(std::initializer_list<std::string> records) {
    // Every record is pushed as a string, not as an object, so dump() escapes it: {"id":3} becomes
    // ["{\"id\":3}"]. The plug-in refuses an array that holds the objects themselves.
    nlohmann::json array = nlohmann::json::array();
    for (const auto& record : records) array.push_back(record);
    return array.dump();
}

class RecordingNativeTextPluginTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse. The plug-in must exist before it
    // can register, and the class must be registered before the handler calls it; at the end the
    // registration goes before the plug-in.
    std::shared_ptr<RecordingNativeTextPlugin> plugin = std::make_shared<RecordingNativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration registration = plugin->Register();
    AndroidJavaClass handler{RecordingNativeTextPlugin::ClassName};
};

TEST_F(RecordingNativeTextPluginTest, RecordsEveryCallAndSplitsUpdateBatchesIntoRecords) {
    handler.CallStatic("init");
    std::string remove = ArrayOf({R"({"id":9,"type":0})", R"({"id":3,"type":1})"});
    handler.CallStatic("update", remove, ArrayOf({layoutRecord}), ArrayOf({textRecord}));
    handler.CallStatic("destroy");

    EXPECT_EQ(plugin->Methods(), (std::vector<std::string>{"init", "update", "destroy"}));
    ASSERT_EQ(plugin->Updates().size(), 1u);
    const auto& batch = plugin->Updates()[0];
    // The batch keeps the raw argument beside the split records, so both the exact text sent and
    // the unescaped records can be compared.
    EXPECT_EQ(batch.removeJson, remove);
    EXPECT_EQ(batch.remove, (std::vector<std::string>{R"({"id":9,"type":0})", R"({"id":3,"type":1})"}));
    EXPECT_EQ(batch.layout, std::vector<std::string>{layoutRecord});
    EXPECT_EQ(batch.text, std::vector<std::string>{textRecord});
    EXPECT_EQ((*plugin->LatestTextRecord(4))["gravity"], 17);
    // Layout records are looked up by id and type together. Type 0 was sent for id 4, so asking
    // for type 1 finds nothing.
    EXPECT_EQ((*plugin->LatestLayoutRecord(4, 0))["h"], 4);
    EXPECT_FALSE(plugin->LatestLayoutRecord(4, 1));
    EXPECT_TRUE(plugin->ProtocolErrors().empty());
    EXPECT_FALSE(plugin->IsInitialized());
}

TEST_F(RecordingNativeTextPluginTest, AnswersMeasuringAndImagesFromTheScript) {
    handler.CallStatic("init");
    using Text = std::optional<std::string>;
    // Until an answer is scripted, measuring and image calls give a Java null, seen here as
    // nullopt. They are valid calls all the same and add no protocol error.
    EXPECT_EQ(handler.CallStatic<Text>("getDisplaySize", textRecord, 100.0f, 50.0f), std::nullopt);
    EXPECT_EQ(handler.CallStatic<std::optional<Bytes>>("createViewImage", textRecord, 10.0f, 10.0f, -1), std::nullopt);

    plugin->SetDisplaySizeAnswer(std::string(R"({"x":5,"y":6})"));
    plugin->SetImageAnswer(Bytes{1, 2, 3});
    EXPECT_EQ(handler.CallStatic<Text>("getDisplaySize", textRecord, 100.0f, 50.0f), R"({"x":5,"y":6})");
    EXPECT_EQ(handler.CallStatic<std::optional<Bytes>>("createViewImage", textRecord, 10.0f, 10.0f, 80), (Bytes{1, 2, 3}));

    // A responder takes precedence over the fixed answer set earlier and receives the call's
    // arguments, so 100 by 50 comes back as "100x50" and not as the old JSON.
    plugin->SetDisplaySizeResponder([](const std::string& record, float w, float h) -> std::optional<std::string> {
        return std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h));
    });
    EXPECT_EQ(handler.CallStatic<Text>("getDisplaySize", textRecord, 100.0f, 50.0f), "100x50");
    EXPECT_TRUE(plugin->ProtocolErrors().empty());
}

// One call that must be refused. The arguments are a run-time list, which lets a case carry the
// wrong number or the wrong types, and initFirst tells whether the plug-in is opened beforehand.
struct Violation {
    const char* name;
    bool initFirst;
    const char* method;
    std::vector<AndroidValue> args;
};

class RecordingNativeTextPluginProtocol : public RecordingNativeTextPluginTest,
                                          public ::testing::WithParamInterface<Violation> {};

TEST_P(RecordingNativeTextPluginProtocol, IsRefusedAndNoted) {
    const Violation& v = GetParam();
    if (v.initFirst) handler.CallStatic("init");
    EXPECT_THROW(handler.Call(v.method, v.args), AndroidJavaException);
    // Exactly one error also proves that the init made beforehand was accepted without complaint.
    EXPECT_EQ(plugin->ProtocolErrors().size(), 1u);
    EXPECT_EQ(plugin->Calls().back().method, v.method) << "refused calls are recorded too";
    // A refused update must leave no batch behind, not even the arguments that were valid by
    // themselves.
    EXPECT_TRUE(plugin->Updates().empty());
}

std::vector<Violation> Violations() {
    std::string empty = "[]";
    // Most cases differ from an accepted call in one respect, so a failure points at one rule.
    // Whitespace counts, as "[ ]" is refused while "[]" passes. Member order counts, as parentId
    // before id is refused. Number types count too, as an integer 1 is not taken for a float
    // width. Image quality 5 and 101 are refused, while the test above has -1 and 80 accepted.
    return {
        {"UpdateBeforeInit", false, "update", {empty, empty, empty}},
        {"MeasureBeforeInit", false, "getDisplaySize", {textRecord, 1.0f, 1.0f}},
        {"DestroyBeforeInit", false, "destroy", {}},
        {"InitTwice", true, "init", {}},
        {"UnknownMethod", true, "measure", {}},
        {"TwoUpdateArguments", true, "update", {empty, empty}},
        {"UpdateWithAnInt", true, "update", {empty, std::int32_t{0}, empty}},
        {"NotAnArray", true, "update", {std::string("{}"), empty, empty}},
        {"NotCompact", true, "update", {std::string("[ ]"), empty, empty}},
        {"ObjectInsteadOfString", true, "update", {std::string(R"([{"id":1,"type":0}])"), empty, empty}},
        {"StringIsNotAnObject", true, "update", {ArrayOf({"[1]"}), empty, empty}},
        {"RecordNotCompact", true, "update", {ArrayOf({R"({"id": 1,"type":0})"}), empty, empty}},
        {"RemoveWithExtraMember", true, "update", {ArrayOf({R"({"id":1,"type":0,"x":1})"}), empty, empty}},
        {"LayoutOutOfOrder", true, "update",
         {empty, ArrayOf({R"({"parentId":0,"id":4,"type":0,"fit":true,"x":1,"y":2,"w":3,"h":4})"}), empty}},
        {"LayoutWithFloat", true, "update",
         {empty, ArrayOf({R"({"id":4.5,"parentId":0,"type":0,"fit":true,"x":1,"y":2,"w":3,"h":4})"}), empty}},
        {"TextMissingMembers", true, "update", {empty, empty, ArrayOf({R"({"id":4,"active":true})"})}},
        {"MeasureWithAnInt", true, "getDisplaySize", {textRecord, std::int32_t{1}, 1.0f}},
        {"MeasureNotARecord", true, "getDisplaySize", {std::string("hello"), 1.0f, 1.0f}},
        {"MeasureNegativeRoom", true, "getDisplaySize", {textRecord, -1.0f, 1.0f}},
        {"ImageQualityFive", true, "createViewImage", {textRecord, 1.0f, 1.0f, std::int32_t{5}}},
        {"ImageQualityOver", true, "createViewImage", {textRecord, 1.0f, 1.0f, std::int32_t{101}}},
        {"ImageOfNoSize", true, "createViewImage", {textRecord, 0.0f, 1.0f, std::int32_t{-1}}},
    };
}

// The case name becomes part of the test name, and GoogleTest allows only letters, digits and
// underscores there, so names in the table must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Calls, RecordingNativeTextPluginProtocol, ::testing::ValuesIn(Violations()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordingNativeTextPluginTest, NothingIsTakenAfterDestroyUntilInitAgain) {
    handler.CallStatic("init");
    handler.CallStatic("destroy");
    EXPECT_THROW(handler.CallStatic("update", "[]", "[]", "[]"), AndroidJavaException);
    handler.CallStatic("init");
    EXPECT_NO_THROW(handler.CallStatic("update", "[]", "[]", "[]"));
    // Only the update between destroy and the second init was refused; starting again after a
    // destroy is not counted as a double init.
    EXPECT_EQ(plugin->ProtocolErrors().size(), 1u);
    // Clearing empties the calls and the errors but leaves the plug-in initialised, so a test can
    // clear midway and go on without another init.
    plugin->ClearCalls();
    EXPECT_TRUE(plugin->Calls().empty());
    EXPECT_TRUE(plugin->ProtocolErrors().empty());
    EXPECT_TRUE(plugin->IsInitialized());
}

}  // namespace
