#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AndroidBridge.h"

namespace Engine::Platform {

// A native side of the text-input classes that lives in the process, for tests and the probe tool:
// EditTextClass and ChatClass. It records every call, reads the JSON arguments strictly (a
// malformed record, a missing or mistyped member fails the call), answers "create" true and
// reports as the platform would, through NativeMessages (so the reports arrive on the main thread
// in a later frame):
//   edit text: "OnCreated" after "create"; "OnTextEdited" with the whole text when the user types
//     or replaces it (cut to the field's character limit in UTF-16 units, as the platform's
//     length filter cuts, never inside a surrogate pair; a limit of 0 or less is none);
//     "OnKeyboardOpen" and "OnHeightChanged" (the on-screen keyboard's height) on "focus";
//     "OnHeightChanged" "0" and "OnKeyboardClosed" on "unFocus".
//   chat bar: "OnCreated" and "OnHeightChanged" "100" after "create"; "OnTextEdited" when the user
//     types; "OnPlusSelected", "OnStampSelected" or "OnSend" (with the bar's text) for a press.
// Main thread only.
class LoopbackNativeInput : public std::enable_shared_from_this<LoopbackNativeInput> {
public:
    static constexpr const char* EditTextClass = "com.brivel.input.NativeEditText";
    static constexpr const char* ChatClass = "com.brivel.input.ChatInputField";

    struct Call {
        std::string className;
        // 1, 2, ... in the order the instances were made.
        int instance = 0;
        std::string method;
        std::vector<AndroidValue> args;
    };

    // One instance the app made.
    struct Instance {
        std::string className;
        int id = 0;
        // From the last "create"; empty before.
        std::string receiver;
        std::string text;
        bool created = false;
        bool disposed = false;
        bool shown = true;
        // The edit field's, from "create" and "setCharacterLimit".
        int characterLimit = 0;
    };

    static std::shared_ptr<LoopbackNativeInput> Create();

    // Registers both classes; the registrations take them out again.
    std::vector<AndroidClassRegistration> Register();

    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // Called with each call as it is recorded.
    void SetCallObserver(std::function<void(const Call&)> observer) { observer_ = std::move(observer); }

    // Called with each report as it is sent (receiver, method, payload).
    void SetReportObserver(std::function<void(const std::string&, const std::string&, const std::string&)> observer) {
        reportObserver_ = std::move(observer);
    }

    const std::vector<std::shared_ptr<Instance>>& Instances() const { return instances_; }
    // The live, created instance whose receiver is `receiver`, or null.
    const Instance* Find(std::string_view receiver) const;

    // The user types `text` at the end of the field that reports to `receiver`; false when there is
    // no such live field.
    bool Type(std::string_view receiver, std::string_view text);
    // The user's edit makes the whole text of that field `text` (a paste over everything, a
    // deletion); reported as typing is. False when there is no such live field.
    bool Replace(std::string_view receiver, std::string_view text);
    // The user presses a button of the bar that reports to `receiver`: "plus", "stamp" or "right"
    // (send); false when there is no such live bar or button.
    bool Press(std::string_view receiver, std::string_view button);

private:
    class ClassSide;
    class ObjectSide;
    LoopbackNativeInput() = default;

    AndroidValue Handle(Instance& instance, const std::string& method, std::span<const AndroidValue> args);
    AndroidValue HandleChat(Instance& instance, const std::string& method, std::span<const AndroidValue> args);
    AndroidValue HandleEditText(Instance& instance, const std::string& method, std::span<const AndroidValue> args);
    Instance* FindMutable(std::string_view receiver);
    void Report(const std::string& receiver, const std::string& method, const std::string& payload);

    std::vector<Call> calls_;
    std::vector<std::shared_ptr<Instance>> instances_;
    std::function<void(const Call&)> observer_;
    std::function<void(const std::string&, const std::string&, const std::string&)> reportObserver_;
};

}  // namespace Engine::Platform
