/*
 * Answers calls made through AndroidBridge to two Java text-input classes with plain C++ state.
 * Register installs one ClassSide per class; NewInstance adds an Instance to the shared list and
 * hands out an ObjectSide, whose calls come back through Handle and go on to HandleEditText or
 * HandleChat. Type, Replace and Press play the user: they look an instance up by its receiver,
 * change or read its text and send a report. An instance can be found that way only after a
 * successful create and before dispose.
 */
#include "engine/platform/LoopbackNativeInput.h"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Utf16.h"
#include "engine/input/Screen.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/platform/AndroidJavaException.h"
#include "engine/ui/NativeMessages.h"

namespace Engine::Platform {
namespace {

// Number takes whole and fractional JSON numbers alike; Integer refuses 12.0, because the parser
// stores it as a float.
enum class MemberKindLoopback { String, Number, Integer };

struct MemberLoopback {
    const char* name;
    MemberKindLoopback kind;
};

constexpr MemberLoopback EditTextCreateMembersLoopback[] = {
    {"gameObjectName", MemberKindLoopback::String}, {"x", MemberKindLoopback::Number},
    {"y", MemberKindLoopback::Number},              {"width", MemberKindLoopback::Number},
    {"height", MemberKindLoopback::Number},         {"fontSize", MemberKindLoopback::Integer},
    {"characterLimit", MemberKindLoopback::Integer}, {"placeHolder", MemberKindLoopback::String},
    {"editMode", MemberKindLoopback::Integer},      {"lineLimit", MemberKindLoopback::Integer},
    {"fontColor", MemberKindLoopback::String},      {"placeHolderColor", MemberKindLoopback::String},
    {"backGroundColor", MemberKindLoopback::String}, {"gravity", MemberKindLoopback::Integer},
    {"hAlign", MemberKindLoopback::Integer},        {"vAlign", MemberKindLoopback::Integer},
    {"acceptChars", MemberKindLoopback::String},
};

constexpr MemberLoopback RectMembersLoopback[] = {
    {"x", MemberKindLoopback::Number},
    {"y", MemberKindLoopback::Number},
    {"width", MemberKindLoopback::Number},
    {"height", MemberKindLoopback::Number},
};

[[noreturn]] void FailLoopback(const std::string& className, const std::string& method, const std::string& why) {
    // Never the argument itself: it may hold what the user typed.
    throw AndroidJavaException(className + "." + method + ": " + why);
}

// The record, read strictly: exactly the members named, each of its kind.
nlohmann::json ParseRecordLoopback(const std::string& className, const std::string& method, const std::string& text,
                                   std::span<const MemberLoopback> members) {
    // With exceptions switched off, bad JSON gives a discarded value, which the next line turns
    // into the same failure as valid JSON that is not an object.
    nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (record.is_discarded() || !record.is_object()) FailLoopback(className, method, "org.json.JSONException: not a JSON object");
    // Equal counts plus finding each listed name, all of them distinct, prove that no extra member
    // is present.
    if (record.size() != members.size()) FailLoopback(className, method, "org.json.JSONException: unexpected members");
    for (const auto& member : members) {
        auto it = record.find(member.name);
        if (it == record.end()) FailLoopback(className, method, std::string("org.json.JSONException: no value for ") + member.name);
        const bool ok = member.kind == MemberKindLoopback::String    ? it->is_string()
                        : member.kind == MemberKindLoopback::Integer ? it->is_number_integer()
                                                                     : it->is_number();
        if (!ok) FailLoopback(className, method, std::string("org.json.JSONException: wrong type of ") + member.name);
    }
    return record;
}

// Compares each argument's variant index with the expected one, without converting: an int where a
// float is expected fails. The handlers call it before std::get and before indexing args, so both
// can rely on the count and the types.
void ExpectArgsLoopback(const std::string& className, const std::string& method, std::span<const AndroidValue> args,
                        std::initializer_list<std::size_t> kinds) {
    bool ok = args.size() == kinds.size();
    std::size_t i = 0;
    for (auto kind : kinds) {
        if (!ok) break;
        ok = args[i++].index() == kind;
    }
    if (!ok) FailLoopback(className, method, "java.lang.NoSuchMethodError: no such signature");
}

// Positions of the alternatives inside AndroidValue. They must follow the order in which that
// variant declares its types, or ExpectArgsLoopback accepts the wrong ones.
constexpr std::size_t StringKindLoopback = 1, IntKindLoopback = 2, FloatKindLoopback = 3, BoolKindLoopback = 4,
                      BytesKindLoopback = 5;

int KeyboardHeightLoopback() {
    return static_cast<int>(std::lround(static_cast<double>(Screen::height()) * TouchScreenKeyboard::heightRatio()));
}

// What the field keeps of `inserted` after `kept`: the platform's length filter refuses what passes
// the limit, cutting between code points.
std::string LimitedLoopback(const std::string& kept, std::string_view inserted, int limit) {
    if (limit <= 0) return kept + std::string(inserted);
    // With a limit of 5 and 3 units kept, room is 2, so inserting xyz adds xy. Kept text already
    // at or over the limit is returned as it is, not shortened; callers that want a text cut pass
    // it as inserted, with nothing kept.
    const int room = limit - Length16(kept);
    if (room <= 0) return kept;
    return kept + CutAt16(inserted, room);
}

}  // namespace

// Holds its owner weakly, so a registration that outlives the LoopbackNativeInput does not keep it
// alive; creating an instance after that throws.
class LoopbackNativeInput::ClassSide final : public AndroidClassImplementation {
public:
    ClassSide(std::weak_ptr<LoopbackNativeInput> owner, std::string className)
        : owner_(std::move(owner)), className_(std::move(className)) {}

    // Every static call fails before it could reach Handle, so none is recorded in the call list.
    AndroidValue CallStatic(const std::string& method, std::span<const AndroidValue>) override {
        FailLoopback(className_, method, "java.lang.NoSuchMethodError: no static method");
    }
    std::shared_ptr<AndroidObjectImplementation> NewInstance() override;

private:
    std::weak_ptr<LoopbackNativeInput> owner_;
    std::string className_;
};

class LoopbackNativeInput::ObjectSide final : public AndroidObjectImplementation {
public:
    ObjectSide(std::weak_ptr<LoopbackNativeInput> owner, std::shared_ptr<Instance> instance)
        : owner_(std::move(owner)), instance_(std::move(instance)) {}

    AndroidValue Call(const std::string& method, std::span<const AndroidValue> args) override {
        // The local shared_ptr keeps the owner alive until Handle returns, even if an observer
        // releases the last outside reference during the call.
        auto owner = owner_.lock();
        if (!owner) FailLoopback(instance_->className, method, "java.lang.IllegalStateException: the native side is gone");
        return owner->Handle(*instance_, method, args);
    }

private:
    std::weak_ptr<LoopbackNativeInput> owner_;
    std::shared_ptr<Instance> instance_;
};

std::shared_ptr<AndroidObjectImplementation> LoopbackNativeInput::ClassSide::NewInstance() {
    auto owner = owner_.lock();
    if (!owner) throw AndroidJavaException("java.lang.InstantiationException: " + className_);
    auto instance = std::make_shared<Instance>();
    instance->className = className_;
    // Numbering runs over both classes together: with two instances in the list the next gets 3.
    // Disposed instances stay in the list, which keeps the ids unique.
    instance->id = static_cast<int>(owner->instances_.size()) + 1;
    owner->instances_.push_back(instance);
    return std::make_shared<ObjectSide>(owner_, std::move(instance));
}

std::shared_ptr<LoopbackNativeInput> LoopbackNativeInput::Create() {
    // The constructor is private, so std::make_shared cannot reach it. Shared ownership is needed
    // because Register hands out weak_from_this, which would be empty for an object not held by a
    // shared_ptr.
    return std::shared_ptr<LoopbackNativeInput>(new LoopbackNativeInput());
}

std::vector<AndroidClassRegistration> LoopbackNativeInput::Register() {
    std::vector<AndroidClassRegistration> registrations;
    registrations.push_back(AndroidBridge::Register(EditTextClass, std::make_shared<ClassSide>(weak_from_this(), EditTextClass)));
    registrations.push_back(AndroidBridge::Register(ChatClass, std::make_shared<ClassSide>(weak_from_this(), ChatClass)));
    return registrations;
}

const LoopbackNativeInput::Instance* LoopbackNativeInput::Find(std::string_view receiver) const {
    // Searches from the newest, so when two live instances use the same receiver the one made last
    // gets the user's input.
    for (auto it = instances_.rbegin(); it != instances_.rend(); ++it)
        if ((*it)->created && !(*it)->disposed && (*it)->receiver == receiver) return it->get();
    return nullptr;
}

LoopbackNativeInput::Instance* LoopbackNativeInput::FindMutable(std::string_view receiver) {
    return const_cast<Instance*>(std::as_const(*this).Find(receiver));
}

bool LoopbackNativeInput::Type(std::string_view receiver, std::string_view text) {
    Instance* instance = FindMutable(receiver);
    if (!instance) return false;
    // A chat bar has no limit, hence 0. The report goes out and the result is true even when the
    // limit lets nothing in: the payload is then the unchanged text.
    const int limit = instance->className == EditTextClass ? instance->characterLimit : 0;
    instance->text = LimitedLoopback(instance->text, text, limit);
    Report(instance->receiver, "OnTextEdited", instance->text);
    return true;
}

bool LoopbackNativeInput::Replace(std::string_view receiver, std::string_view text) {
    Instance* instance = FindMutable(receiver);
    if (!instance || instance->className != EditTextClass) return false;
    instance->text = LimitedLoopback({}, text, instance->characterLimit);
    Report(instance->receiver, "OnTextEdited", instance->text);
    return true;
}

void LoopbackNativeInput::Report(const std::string& receiver, const std::string& method, const std::string& payload) {
    // The observer runs at once, inside this call, while the message itself is delivered in a
    // later frame.
    if (reportObserver_) reportObserver_(receiver, method, payload);
    NativeMessages::Send(receiver, method, payload);
}

bool LoopbackNativeInput::Press(std::string_view receiver, std::string_view button) {
    Instance* instance = FindMutable(receiver);
    if (!instance || instance->className != ChatClass) return false;
    if (button == "plus") Report(instance->receiver, "OnPlusSelected", "");
    else if (button == "stamp") Report(instance->receiver, "OnStampSelected", "");
    else if (button == "right") Report(instance->receiver, "OnSend", instance->text);
    else return false;
    return true;
}

AndroidValue LoopbackNativeInput::Handle(Instance& instance, const std::string& method,
                                         std::span<const AndroidValue> args) {
    // The arguments are copied because the span only borrows them. Recording comes before any
    // check, so calls that go on to fail are in the list too.
    Call call{instance.className, instance.id, method, std::vector<AndroidValue>(args.begin(), args.end())};
    calls_.push_back(call);
    // The observer gets the local copy rather than the list's element, so it may call ClearCalls
    // without losing what it is reading. It runs before the call has any effect.
    if (observer_) observer_(call);
    // Applies to every method, so a second dispose throws as well.
    if (instance.disposed) FailLoopback(instance.className, method, "java.lang.IllegalStateException: disposed");
    if (instance.className == EditTextClass) return HandleEditText(instance, method, args);
    if (instance.className == ChatClass) return HandleChat(instance, method, args);
    FailLoopback(instance.className, method, "java.lang.NoSuchMethodError: no such method");
}

AndroidValue LoopbackNativeInput::HandleChat(Instance& instance, const std::string& method,
                                             std::span<const AndroidValue> args) {
    const std::string& type = instance.className;
    if (method == "setImage") {
        ExpectArgsLoopback(type, method, args, {StringKindLoopback, BytesKindLoopback});
        return {};
    }
    if (method == "create") {
        ExpectArgsLoopback(type, method, args,
                           {StringKindLoopback, FloatKindLoopback, IntKindLoopback, IntKindLoopback, BoolKindLoopback});
        // Until created is set, Find cannot see the bar. Both fields are set before the reports,
        // so a report observer can already look the bar up by its receiver.
        instance.receiver = std::get<std::string>(args[0]);
        instance.created = true;
        Report(instance.receiver, "OnCreated", "");
        Report(instance.receiver, "OnHeightChanged", "100");
        return true;
    }
    if (method == "setText") {
        ExpectArgsLoopback(type, method, args, {StringKindLoopback});
        instance.text = std::get<std::string>(args[0]);
        return {};
    }
    if (method == "focus" || method == "unFocus" || method == "show" || method == "hide" || method == "dispose") {
        ExpectArgsLoopback(type, method, args, {});
        // focus and unFocus change nothing here and, unlike on the edit field, send no report.
        if (method == "show" || method == "hide") instance.shown = method == "show";
        if (method == "dispose") instance.disposed = true;
        return {};
    }
    FailLoopback(type, method, "java.lang.NoSuchMethodError: no such method");
}

AndroidValue LoopbackNativeInput::HandleEditText(Instance& instance, const std::string& method,
                                                 std::span<const AndroidValue> args) {
    const std::string& type = instance.className;
    if (method == "create") {
        ExpectArgsLoopback(type, method, args, {StringKindLoopback});
        // Parsing comes before any assignment, so a refused record leaves the instance as it was.
        auto record = ParseRecordLoopback(type, method, std::get<std::string>(args[0]), EditTextCreateMembersLoopback);
        instance.receiver = record["gameObjectName"].get<std::string>();
        instance.characterLimit = record["characterLimit"].get<int>();
        // setText may have run before create, when the limit was still 0 and nothing was cut. With
        // abcdef stored and a limit of 4, the field starts as abcd. No OnTextEdited is sent for
        // this cut.
        instance.text = LimitedLoopback({}, instance.text, instance.characterLimit);
        instance.created = true;
        Report(instance.receiver, "OnCreated", "");
        return true;
    }
    if (method == "updateRect") {
        ExpectArgsLoopback(type, method, args, {StringKindLoopback});
        // Called only to check the record; the rectangle is not kept.
        ParseRecordLoopback(type, method, std::get<std::string>(args[0]), RectMembersLoopback);
        return {};
    }
    if (method == "setText") {
        ExpectArgsLoopback(type, method, args, {StringKindLoopback});
        // The app's own change is cut like the user's but sends no OnTextEdited.
        instance.text = LimitedLoopback({}, std::get<std::string>(args[0]), instance.characterLimit);
        return {};
    }
    if (method == "setCharacterLimit") {
        ExpectArgsLoopback(type, method, args, {IntKindLoopback});
        // Text already held keeps its length until setText, Replace or create cuts it; Type adds
        // nothing while the text is at or over the limit.
        instance.characterLimit = std::get<int>(args[0]);
        return {};
    }
    if (method == "setFontColor" || method == "setBackGroundColor") {
        ExpectArgsLoopback(type, method, args, {StringKindLoopback});
        return {};
    }
    if (method == "setFontSize" || method == "setGravity") {
        ExpectArgsLoopback(type, method, args, {IntKindLoopback});
        return {};
    }
    if (method == "focus") {
        ExpectArgsLoopback(type, method, args, {});
        // The keyboard is reported open before its height; unFocus sends its pair the other way
        // round, height 0 first and closing last.
        Report(instance.receiver, "OnKeyboardOpen", instance.text);
        Report(instance.receiver, "OnHeightChanged", std::to_string(KeyboardHeightLoopback()));
        return {};
    }
    if (method == "unFocus") {
        ExpectArgsLoopback(type, method, args, {});
        Report(instance.receiver, "OnHeightChanged", "0");
        Report(instance.receiver, "OnKeyboardClosed", instance.text);
        return {};
    }
    if (method == "show" || method == "hide") {
        ExpectArgsLoopback(type, method, args, {});
        instance.shown = method == "show";
        return {};
    }
    if (method == "dispose") {
        ExpectArgsLoopback(type, method, args, {});
        instance.disposed = true;
        return {};
    }
    FailLoopback(type, method, "java.lang.NoSuchMethodError: no such method");
}

}  // namespace Engine::Platform
