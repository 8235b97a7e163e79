/*
 * Turns named animation events into changes on an avatar: objects attached below its bones, its
 * facing and its spring bones. Handle finds the event in ActionTable, runs the matching operation,
 * then publishes its name and parameter text through actionSubject_. Attaching takes two stages:
 * AddObject checks the request and starts a load, and Attach places the object once the template
 * arrives, checking again what may have changed meanwhile. objectList_ maps each index to its
 * object, while loads_ holds the subscriptions whose callbacks still point at this receiver. Init
 * has to supply the avatar and the loader before AddObject can do anything.
 */
#include "app/avatar/AvatarActionEvent.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarDef.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine {
namespace {

// How an event's parameter reaches its operation.
enum class ActionParameter : std::uint8_t { None, Int, String };

// The operation is a plain function pointer, so a table lambda cannot capture and gets its
// receiver as an argument.
struct ActionEntry {
    std::string_view name;
    ActionParameter parameter;
    void (*call)(AvatarActionEvent& receiver, const Engine::AnimationEvent& event);
};

// Registration, dispatch and EventNames all read this table, so a new event needs only a row here
// and a larger array size. A size larger than the number of rows would leave entries with an empty
// name and a null call.
constexpr std::array<ActionEntry, 11> ActionTable{{
    {"AddObject", ActionParameter::String,
     [](AvatarActionEvent& r, const Engine::AnimationEvent& e) { r.AddObject(e.stringParameter); }},
    {"DelObject", ActionParameter::Int,
     [](AvatarActionEvent& r, const Engine::AnimationEvent& e) { r.DelObject(e.intParameter); }},
    {"DelObjectAll", ActionParameter::None, [](AvatarActionEvent& r, const Engine::AnimationEvent&) { r.DelObjectAll(); }},
    {"Direction", ActionParameter::String,
     [](AvatarActionEvent& r, const Engine::AnimationEvent& e) { r.Direction(e.stringParameter); }},
    {"FlipDirectionLR", ActionParameter::None,
     [](AvatarActionEvent& r, const Engine::AnimationEvent&) { r.FlipDirectionLR(); }},
    {"FlipDirectionDU", ActionParameter::None,
     [](AvatarActionEvent& r, const Engine::AnimationEvent&) { r.FlipDirectionDU(); }},
    {"PauseSpring", ActionParameter::None, [](AvatarActionEvent& r, const Engine::AnimationEvent&) { r.PauseSpring(); }},
    {"ResumeSpring", ActionParameter::None, [](AvatarActionEvent& r, const Engine::AnimationEvent&) { r.ResumeSpring(); }},
    {"PlaySE", ActionParameter::String,
     [](AvatarActionEvent& r, const Engine::AnimationEvent& e) { r.PlaySE(e.stringParameter); }},
    {"PlaySystemSE", ActionParameter::String,
     [](AvatarActionEvent& r, const Engine::AnimationEvent& e) { r.PlaySystemSE(e.stringParameter); }},
    {"PlayVoice", ActionParameter::String,
     [](AvatarActionEvent& r, const Engine::AnimationEvent& e) { r.PlayVoice(e.stringParameter); }},
}};

// Has static storage, so the span returned by EventNames stays valid for the whole run.
constexpr std::array<std::string_view, ActionTable.size()> ActionNames = [] {
    std::array<std::string_view, ActionTable.size()> names{};
    for (std::size_t i = 0; i < ActionTable.size(); ++i) names[i] = ActionTable[i].name;
    return names;
}();

const ActionEntry* FindAction(std::string_view name) {
    for (const ActionEntry& entry : ActionTable)
        if (entry.name == name) return &entry;
    return nullptr;
}

// An Int event carrying 7 is published as "7", and an event without a parameter as empty text.
std::string ParameterText(const ActionEntry& entry, const Engine::AnimationEvent& event) {
    switch (entry.parameter) {
        case ActionParameter::None: return {};
        case ActionParameter::Int: return std::to_string(event.intParameter);
        case ActionParameter::String: return event.stringParameter;
    }
    return {};
}

// The whole text as a decimal int32, or nothing.
std::optional<std::int32_t> ParseIndex(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "3x" parses as 3 and only the end
    // check refuses it. "-3" does parse; callers check the range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Empty fields are kept: "1@@x" gives "1", "" and "x", and empty text gives one empty part. The
// parts are views into the text and must not outlive it.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The prefix alone is refused; at least one character must follow it.
bool IsAttachTemplate(std::string_view objectName) {
    return objectName.size() > AvatarActionEvent::AttachPathPrefix.size() &&
           objectName.starts_with(AvatarActionEvent::AttachPathPrefix);
}

}  // namespace

AvatarActionEvent::AvatarActionEvent() {
    for (const ActionEntry& entry : ActionTable)
        RegisterAnimationEventWithEvent(std::string(entry.name), [this](const Engine::AnimationEvent& e) { Handle(e); });
}

AvatarActionEvent::~AvatarActionEvent() { DisposeLoads(); }

Avatar* AvatarActionEvent::GetAvatar() const { return avatar_.Get(); }

std::span<const std::string_view> AvatarActionEvent::EventNames() { return ActionNames; }

void AvatarActionEvent::Init(Avatar* avatar, LoadObject loadObject) {
    avatar_ = avatar;
    loadObject_ = std::move(loadObject);
}

// Observers are told after the operation has run, even if it ignored its parameter. After
// AddObject the object may therefore still be loading.
void AvatarActionEvent::Handle(const Engine::AnimationEvent& event) {
    const ActionEntry* entry = FindAction(event.functionName);
    if (!entry) return;
    entry->call(*this, event);
    actionSubject_.OnNext(Action{std::string(entry->name), ParameterText(*entry, event)});
}

void AvatarActionEvent::AddObject(const std::string& param) {
    const std::vector<std::string_view> parts = SplitAt(param, '@');
    // The form is index@bone@object, so "2@handL@name" asks for index 2 on the bone handL.
    if (parts.size() != 3) return;
    const std::optional<std::int32_t> index = ParseIndex(parts[0]);
    // Index 0 is never attached, because DelObject reads it as a request to clear a whole group.
    if (!index || *index <= 0) return;
    AddObject(*index, parts[1], parts[2]);
}

void AvatarActionEvent::AddObject(std::int32_t index, std::string_view addBone, std::string_view objectName) {
    Avatar* avatar = avatar_.Get();
    if (!avatar || !avatar->SafeActiveSelf() || index <= 0 || index > MaxIndex) return;
    if (!IsAttachTemplate(objectName) || !loadObject_) return;
    // Repeating the same object on the same index starts no new load. If the held object has since
    // been destroyed, the load goes ahead.
    if (const auto held = objectList_.find(index); held != objectList_.end()) {
        const Engine::GameObject* object = held->second.Get();
        if (object && object->name() == objectName) return;
    }
    Engine::Transform* bone = nullptr;
    if (!Avatar::TryFindChildNode(avatar->transform(), addBone, bone)) return;

    const std::string name(objectName);
    // The bone may be destroyed while the load runs, so the callback keeps a reference that Attach
    // can test, not a raw pointer.
    const Engine::ObjectRef<Engine::Transform> boneRef(bone);
    // Load callbacks only set their flag; finished entries stay in loads_ until this sweep.
    std::erase_if(loads_, [](const PendingLoad& load) { return *load.finished; });
    // Shared with the callbacks because a load may finish inside Subscribe, before any entry
    // exists. In that case nothing is stored below.
    auto finished = std::make_shared<bool>(false);
    Engine::Disposable subscription = Engine::TakeUntilDestroy(loadObject_(name), *avatar)
        .Subscribe(
            [this, index, name, boneRef](const Engine::Template<Engine::GameObject>& objectTemplate) {
                Attach(index, name, boneRef, objectTemplate);
            },
            // A load that fails attaches nothing, as a missing template.
            [finished](std::exception_ptr) { *finished = true; }, [finished] { *finished = true; });
    if (!*finished) loads_.push_back({std::move(finished), std::move(subscription)});
}

// Entries already finished but not yet swept are left out by their flag.
std::size_t AvatarActionEvent::PendingLoadCount() const {
    return static_cast<std::size_t>(
        std::count_if(loads_.begin(), loads_.end(), [](const PendingLoad& load) { return !*load.finished; }));
}

// The list is emptied before anything is disposed, so code run by a disposal cannot disturb the
// loop. A second call, from the destructor after OnDestroy, finds nothing to do.
void AvatarActionEvent::DisposeLoads() {
    std::vector<PendingLoad> loads = std::move(loads_);
    loads_.clear();
    for (const PendingLoad& load : loads) load.subscription.Dispose();
}

void AvatarActionEvent::Attach(std::int32_t index, const std::string& objectName,
                               const Engine::ObjectRef<Engine::Transform>& bone,
                               const Engine::Template<Engine::GameObject>& objectTemplate) {
    Engine::Transform* parent = bone.Get();
    if (!objectTemplate || !parent) return;
    const auto held = objectList_.find(index);
    Engine::GameObject* existing = held == objectList_.end() ? nullptr : held->second.Get();
    // Replacing a live object leaves the total unchanged, so MaxObjects limits only indices
    // without one.
    if (existing) {
        if (existing->name() == objectName) return;
        Engine::Object::Destroy(existing);
        objectList_.erase(held);
    } else if (LiveObjectCount() >= MaxObjects) {
        return;
    }
    Engine::GameObject* object = objectTemplate.Instantiate(parent);
    // This name is what later requests for the same index are compared with.
    object->SetName(objectName);
    Engine::Transform* placement = object->transform();
    // Clears the template's own placement so that the object sits exactly on the bone.
    placement->SetLocalScale({1, 1, 1});
    placement->SetLocalPosition({0, 0, 0});
    placement->SetLocalRotation(Engine::Quaternion::identity());
    objectList_[index] = object;
}

// References to objects destroyed elsewhere do not count towards the limit.
std::size_t AvatarActionEvent::LiveObjectCount() const {
    std::size_t count = 0;
    for (const auto& [index, object] : objectList_)
        if (object.Get()) ++count;
    return count;
}

void AvatarActionEvent::DelObject(std::int32_t index) {
    if (objectList_.empty()) return;
    // Index 0 removes the entries below ResidentThreshold and keeps those at or above it, which go
    // only by their own index or through DelObjectAll.
    if (index == 0) {
        for (auto it = objectList_.begin(); it != objectList_.end();) {
            if (it->first >= ResidentThreshold) {
                ++it;
                continue;
            }
            if (Engine::GameObject* object = it->second.Get()) Engine::Object::Destroy(object);
            it = objectList_.erase(it);
        }
        return;
    }
    const auto held = objectList_.find(index);
    if (held == objectList_.end()) return;
    if (Engine::GameObject* object = held->second.Get()) Engine::Object::Destroy(object);
    objectList_.erase(held);
}

void AvatarActionEvent::DelObjectAll() {
    for (auto& [index, object] : objectList_)
        if (Engine::GameObject* live = object.Get()) Engine::Object::Destroy(live);
    objectList_.clear();
}

// Any other word leaves the facing as it is.
void AvatarActionEvent::Direction(const std::string& param) {
    Avatar* avatar = avatar_.Get();
    if (!avatar) return;
    if (param == "left_down")
        avatar->SetDirection(AvatarDef::Direction::LeftDown);
    else if (param == "right_down")
        avatar->SetDirection(AvatarDef::Direction::RightDown);
}

void AvatarActionEvent::FlipDirectionLR() {
    Avatar* avatar = avatar_.Get();
    if (!avatar) return;
    // Every direction other than LeftDown turns to LeftDown.
    avatar->SetDirection(avatar->GetDirection() == AvatarDef::Direction::LeftDown ? AvatarDef::Direction::RightDown
                                                                                   : AvatarDef::Direction::LeftDown);
}

void AvatarActionEvent::PauseSpring() {
    if (Avatar* avatar = avatar_.Get()) avatar->PauseSpringBones();
}

void AvatarActionEvent::ResumeSpring() {
    if (Avatar* avatar = avatar_.Get()) avatar->ResumeSpringBones();
}

// Entries whose object is gone are skipped, so no pointer in the result is null.
std::map<std::int32_t, Engine::GameObject*> AvatarActionEvent::Objects() const {
    std::map<std::int32_t, Engine::GameObject*> live;
    for (const auto& [index, object] : objectList_)
        if (Engine::GameObject* o = object.Get()) live.emplace(index, o);
    return live;
}

// Loads are stopped before the action stream completes, so none can attach an object afterwards.
void AvatarActionEvent::OnDestroy() {
    DisposeLoads();
    actionSubject_.OnCompleted();
}

}  // namespace Tamsine
