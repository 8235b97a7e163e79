#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidValue.h"

namespace Engine::Platform {

// A stand-in for the native text plug-in that draws nothing: it records every call with its
// arguments, checks each against the plug-in's protocol, and answers the measuring and image calls
// from scripted values. Tests register it under its class name:
//
//     auto plugin = std::make_shared<RecordingNativeTextPlugin>();
//     auto registration = plugin->Register();
//
// A call that breaks the protocol (wrong argument kinds, a call before "init" or after "destroy",
// an "update" argument that is not a JSON array of strings each holding one compact JSON object
// with the record's members in order, a record that is not a text record, a negative measuring
// bound, an image of no size or a quality other than -1 or 10..100) is recorded, noted in
// ProtocolErrors and answered with an AndroidJavaException. Its messages never quote the records,
// which carry user text.
class RecordingNativeTextPlugin final : public AndroidClassImplementation,
                                        public std::enable_shared_from_this<RecordingNativeTextPlugin> {
public:
    static constexpr const char* ClassName = "com.brivel.nativetext.NativeTextHandler";

    using Bytes = std::vector<std::uint8_t>;
    using DisplaySizeResponder =
        std::function<std::optional<std::string>(const std::string& record, float maxWidth, float maxHeight)>;
    using ImageResponder =
        std::function<std::optional<Bytes>(const std::string& record, float width, float height, std::int32_t quality)>;

    struct Call {
        std::string method;
        std::vector<AndroidValue> args;
    };

    // One "update" call: each argument as sent, and the record texts its array holds.
    struct UpdateBatch {
        std::string removeJson;
        std::string layoutJson;
        std::string textJson;
        std::vector<std::string> remove;
        std::vector<std::string> layout;
        std::vector<std::string> text;
    };

    RecordingNativeTextPlugin();
    ~RecordingNativeTextPlugin() override;

    // Registers this plug-in in the bridge under ClassName.
    AndroidClassRegistration Register();

    AndroidValue CallStatic(const std::string& method, std::span<const AndroidValue> args) override;

    // Every call in order, also refused ones.
    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<std::string> Methods() const;
    std::size_t CountOf(const std::string& method) const;
    // The well-formed "update" calls in order.
    const std::vector<UpdateBatch>& Updates() const { return updates_; }
    const std::vector<std::string>& ProtocolErrors() const { return protocolErrors_; }
    // Forgets the calls, batches and errors; the plug-in's state (initialised, destroyed) stays.
    void ClearCalls();

    bool IsInitialized() const { return state_ == State::Initialized; }

    // The latest text record sent for a text id, or layout record for (id, type), parsed.
    std::optional<nlohmann::json> LatestTextRecord(std::int32_t id) const;
    std::optional<nlohmann::json> LatestLayoutRecord(std::int32_t id, std::int32_t type) const;

    // "getDisplaySize" answers with the responder when set, else with the fixed answer (null by
    // default: the plug-in can't measure). A responder may throw to act as a failing plug-in.
    void SetDisplaySizeAnswer(std::optional<std::string> answer);
    void SetDisplaySizeResponder(DisplaySizeResponder responder);
    // "createViewImage" likewise (null by default: no image).
    void SetImageAnswer(std::optional<Bytes> answer);
    void SetImageResponder(ImageResponder responder);

private:
    enum class State { Created, Initialized, Destroyed };

    AndroidValue Dispatch(const std::string& method, std::span<const AndroidValue> args);
    void Update(std::span<const AndroidValue> args);
    AndroidValue GetDisplaySize(std::span<const AndroidValue> args);
    AndroidValue CreateViewImage(std::span<const AndroidValue> args);
    [[noreturn]] void Refuse(const std::string& method, const std::string& reason);
    void RequireInitialized(const std::string& method);
    template <class T>
    const T& Argument(const std::string& method, std::span<const AndroidValue> args, std::size_t index,
                      const char* kind);
    void RequireCount(const std::string& method, std::span<const AndroidValue> args, std::size_t count);
    std::vector<std::string> ParseRecordArray(const std::string& method, const char* name, const std::string& json);

    State state_ = State::Created;
    std::vector<Call> calls_;
    std::vector<UpdateBatch> updates_;
    std::vector<std::string> protocolErrors_;
    std::optional<std::string> displaySizeAnswer_;
    DisplaySizeResponder displaySizeResponder_;
    std::optional<Bytes> imageAnswer_;
    ImageResponder imageResponder_;
};

}  // namespace Engine::Platform
