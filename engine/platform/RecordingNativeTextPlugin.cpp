#include "engine/platform/RecordingNativeTextPlugin.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/platform/AndroidJavaException.h"

namespace Engine::Platform {
namespace {

using OrderedJson = nlohmann::ordered_json;

const std::initializer_list<const char*> removeMembers = {"id", "type"};
const std::initializer_list<const char*> layoutMembers = {"id", "parentId", "type", "fit", "x", "y", "w", "h"};
const std::initializer_list<const char*> textMembers = {"id",          "active",      "text",  "font_size",
                                                        "line_spacing", "single_line", "gravity", "color",
                                                        "backgroundColor", "truncate_height"};

// Empty when the record has exactly these members in this order, else what is wrong.
std::string CheckMembers(const OrderedJson& record, std::initializer_list<const char*> members) {
    std::vector<std::string> found;
    for (const auto& item : record.items()) found.push_back(item.key());
    std::vector<std::string> expected(members.begin(), members.end());
    if (found == expected) return {};
    std::string text = "members ";
    for (const auto& name : found) text += name + ",";
    text += " expected ";
    for (const auto& name : expected) text += name + ",";
    return text;
}

// Ids and types are whole numbers of the record's 32-bit range.
bool IsInt(const OrderedJson& value) { return value.is_number_integer(); }

}  // namespace

RecordingNativeTextPlugin::RecordingNativeTextPlugin() = default;
RecordingNativeTextPlugin::~RecordingNativeTextPlugin() = default;

AndroidClassRegistration RecordingNativeTextPlugin::Register() {
    return AndroidBridge::Register(ClassName, shared_from_this());
}

AndroidValue RecordingNativeTextPlugin::CallStatic(const std::string& method, std::span<const AndroidValue> args) {
    calls_.push_back(Call{method, std::vector<AndroidValue>(args.begin(), args.end())});
    return Dispatch(method, args);
}

AndroidValue RecordingNativeTextPlugin::Dispatch(const std::string& method, std::span<const AndroidValue> args) {
    if (method == "init") {
        RequireCount(method, args, 0);
        if (state_ == State::Initialized) Refuse(method, "called twice without \"destroy\"");
        state_ = State::Initialized;
        return {};
    }
    if (method == "update") {
        RequireInitialized(method);
        Update(args);
        return {};
    }
    if (method == "getDisplaySize") {
        RequireInitialized(method);
        return GetDisplaySize(args);
    }
    if (method == "createViewImage") {
        RequireInitialized(method);
        return CreateViewImage(args);
    }
    if (method == "destroy") {
        RequireCount(method, args, 0);
        RequireInitialized(method);
        state_ = State::Destroyed;
        return {};
    }
    Refuse(method, "java.lang.NoSuchMethodError");
}

void RecordingNativeTextPlugin::Update(std::span<const AndroidValue> args) {
    const std::string method = "update";
    RequireCount(method, args, 3);
    UpdateBatch batch;
    batch.removeJson = Argument<std::string>(method, args, 0, "String");
    batch.layoutJson = Argument<std::string>(method, args, 1, "String");
    batch.textJson = Argument<std::string>(method, args, 2, "String");
    batch.remove = ParseRecordArray(method, "remove", batch.removeJson);
    batch.layout = ParseRecordArray(method, "layout", batch.layoutJson);
    batch.text = ParseRecordArray(method, "text", batch.textJson);

    auto check = [&](const std::vector<std::string>& records, const char* name,
                     std::initializer_list<const char*> members) {
        for (std::size_t index = 0; index < records.size(); ++index) {
            OrderedJson record = OrderedJson::parse(records[index]);
            std::string problem = CheckMembers(record, members);
            if (problem.empty() && !IsInt(record["id"])) problem = "a non-integer id";
            if (problem.empty() && record.contains("type") && !IsInt(record["type"])) problem = "a non-integer type";
            if (!problem.empty())
                Refuse(method, std::string(name) + " record " + std::to_string(index) + " has " + problem);
        }
    };
    check(batch.remove, "remove", removeMembers);
    check(batch.layout, "layout", layoutMembers);
    check(batch.text, "text", textMembers);
    updates_.push_back(std::move(batch));
}

AndroidValue RecordingNativeTextPlugin::GetDisplaySize(std::span<const AndroidValue> args) {
    const std::string method = "getDisplaySize";
    RequireCount(method, args, 3);
    const auto& record = Argument<std::string>(method, args, 0, "String");
    float maxWidth = Argument<float>(method, args, 1, "float");
    float maxHeight = Argument<float>(method, args, 2, "float");
    auto parsed = OrderedJson::parse(record, nullptr, false);
    if (!parsed.is_object() || CheckMembers(parsed, textMembers) != "")
        Refuse(method, "the record is not a text record");
    if (!(maxWidth >= 0) || !(maxHeight >= 0)) Refuse(method, "the maximum size is negative");
    std::optional<std::string> answer =
        displaySizeResponder_ ? displaySizeResponder_(record, maxWidth, maxHeight) : displaySizeAnswer_;
    if (!answer) return {};
    return AndroidValue(std::move(*answer));
}

AndroidValue RecordingNativeTextPlugin::CreateViewImage(std::span<const AndroidValue> args) {
    const std::string method = "createViewImage";
    RequireCount(method, args, 4);
    const auto& record = Argument<std::string>(method, args, 0, "String");
    float width = Argument<float>(method, args, 1, "float");
    float height = Argument<float>(method, args, 2, "float");
    std::int32_t quality = Argument<std::int32_t>(method, args, 3, "int");
    auto parsed = OrderedJson::parse(record, nullptr, false);
    if (!parsed.is_object() || CheckMembers(parsed, textMembers) != "")
        Refuse(method, "the record is not a text record");
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        Refuse(method, "the image size is not positive");
    if (quality != -1 && (quality < 10 || quality > 100)) Refuse(method, "quality " + std::to_string(quality));
    std::optional<Bytes> answer = imageResponder_ ? imageResponder_(record, width, height, quality) : imageAnswer_;
    if (!answer) return {};
    return AndroidValue(std::move(*answer));
}

std::vector<std::string> RecordingNativeTextPlugin::Methods() const {
    std::vector<std::string> methods;
    for (const auto& call : calls_) methods.push_back(call.method);
    return methods;
}

std::size_t RecordingNativeTextPlugin::CountOf(const std::string& method) const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& call) { return call.method == method; }));
}

void RecordingNativeTextPlugin::ClearCalls() {
    calls_.clear();
    updates_.clear();
    protocolErrors_.clear();
}

std::optional<nlohmann::json> RecordingNativeTextPlugin::LatestTextRecord(std::int32_t id) const {
    for (auto batch = updates_.rbegin(); batch != updates_.rend(); ++batch) {
        for (auto text = batch->text.rbegin(); text != batch->text.rend(); ++text) {
            auto record = nlohmann::json::parse(*text);
            if (record["id"] == id) return record;
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::json> RecordingNativeTextPlugin::LatestLayoutRecord(std::int32_t id, std::int32_t type) const {
    for (auto batch = updates_.rbegin(); batch != updates_.rend(); ++batch) {
        for (auto text = batch->layout.rbegin(); text != batch->layout.rend(); ++text) {
            auto record = nlohmann::json::parse(*text);
            if (record["id"] == id && record["type"] == type) return record;
        }
    }
    return std::nullopt;
}

void RecordingNativeTextPlugin::SetDisplaySizeAnswer(std::optional<std::string> answer) {
    displaySizeAnswer_ = std::move(answer);
}

void RecordingNativeTextPlugin::SetDisplaySizeResponder(DisplaySizeResponder responder) {
    displaySizeResponder_ = std::move(responder);
}

void RecordingNativeTextPlugin::SetImageAnswer(std::optional<Bytes> answer) { imageAnswer_ = std::move(answer); }

void RecordingNativeTextPlugin::SetImageResponder(ImageResponder responder) { imageResponder_ = std::move(responder); }

void RecordingNativeTextPlugin::Refuse(const std::string& method, const std::string& reason) {
    std::string message = "\"" + method + "\": " + reason;
    protocolErrors_.push_back(message);
    throw AndroidJavaException(message);
}

void RecordingNativeTextPlugin::RequireInitialized(const std::string& method) {
    if (state_ == State::Created) Refuse(method, "called before \"init\"");
    if (state_ == State::Destroyed) Refuse(method, "called after \"destroy\"");
}

void RecordingNativeTextPlugin::RequireCount(const std::string& method, std::span<const AndroidValue> args,
                                             std::size_t count) {
    if (args.size() != count)
        Refuse(method, std::to_string(args.size()) + " arguments where " + std::to_string(count) + " were expected");
}

template <class T>
const T& RecordingNativeTextPlugin::Argument(const std::string& method, std::span<const AndroidValue> args,
                                             std::size_t index, const char* kind) {
    const T* value = std::get_if<T>(&args[index]);
    if (!value)
        Refuse(method, "argument " + std::to_string(index) + " is " + std::string(AndroidTypeName(args[index])) +
                           " where " + kind + " was expected");
    return *value;
}

std::vector<std::string> RecordingNativeTextPlugin::ParseRecordArray(const std::string& method, const char* name,
                                                                     const std::string& json) {
    auto array = OrderedJson::parse(json, nullptr, false);
    if (!array.is_array()) Refuse(method, std::string(name) + " is not a JSON array");
    if (array.dump() != json) Refuse(method, std::string(name) + " is not compact JSON");
    std::vector<std::string> records;
    for (const auto& element : array) {
        std::string where = std::string(name) + " element " + std::to_string(records.size());
        if (!element.is_string()) Refuse(method, where + " is not a string");
        const std::string& text = element.get_ref<const std::string&>();
        auto record = OrderedJson::parse(text, nullptr, false);
        if (!record.is_object()) Refuse(method, where + " is not a JSON object");
        if (record.dump() != text) Refuse(method, where + " is not compact JSON");
        records.push_back(text);
    }
    return records;
}

}  // namespace Engine::Platform
