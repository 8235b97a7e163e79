/*
 * Turns the curves of animation clips into channel numbers and moves float values between those
 * channels and properties of live objects. ChannelsOf answers from a per-clip cache or has Resolve
 * look up each binding under the root. Channels are only appended until Reset empties the tables,
 * so a number stays usable as an index into a caller's value array until then. Write and
 * RestoreDefaults share WriteSlots, which updates whole property groups first and notifies the
 * components afterwards.
 */
#include "engine/animation/AnimationBindingTable.h"

#include <algorithm>

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Transform.h"

namespace Engine::Detail {

AnimationBindingTable::AnimationBindingTable() = default;

AnimationBindingTable::~AnimationBindingTable() = default;

void AnimationBindingTable::Reset(Transform* root) {
    root_ = root;
    slots_.clear();
    channels_.clear();
    defaults_.clear();
    byBinding_.clear();
    byClip_.clear();
}

const std::vector<int>& AnimationBindingTable::ChannelsOf(const AnimationClip& clip) {
    ClipChannels& entry = byClip_[&clip];
    auto alive = entry.clip.lock();
    // The map is keyed by address, which a new clip can reuse after an old one is destroyed; the
    // weak pointer tells the two apart. The version catches edits to the same clip.
    if (alive.get() == &clip && entry.version == clip.version()) return entry.channels;
    entry.clip = clip.weak_from_this();
    entry.version = clip.version();
    entry.channels.clear();
    for (const auto& curve : clip.curves()) entry.channels.push_back(Resolve(curve.binding));
    return entry.channels;
}

int AnimationBindingTable::Resolve(const CurveBinding& binding) {
    Key key(binding.path, binding.type.type(), binding.propertyName);
    // Failed lookups are remembered as -1 as well, so a node added later is not found until Reset
    // clears the map.
    if (auto found = byBinding_.find(key); found != byBinding_.end()) return found->second;
    int channel = -1;
    Transform* root = root_.Get();
    Transform* node = !root ? nullptr : binding.path.empty() ? root : root->Find(binding.path);
    Object* target = node ? binding.type.Find(*node->gameObject()) : nullptr;
    auto property = target ? PropertyBindings::Find(*target, binding.propertyName) : std::nullopt;
    if (property) {
        auto slot = std::find_if(slots_.begin(), slots_.end(),
                                 [&](const Slot& s) { return s.group == property->group && s.target.Get() == target; });
        if (slot == slots_.end()) {
            slots_.push_back(Slot{ObjectRef<Object>(target), property->group,
                                  std::vector<int>(property->group->channelCount(), -1)});
            slot = slots_.end() - 1;
        }
        int& groupChannel = slot->channels[static_cast<std::size_t>(property->channel)];
        // The default is read only when the channel is first bound, before this table has written
        // to it. With four channels already bound, binding channel 1 of a three-channel group
        // turns the slot's {-1, -1, -1} into {-1, 4, -1}.
        if (groupChannel < 0) {
            std::vector<float> current(property->group->channelCount());
            property->group->read(*target, current);
            groupChannel = static_cast<int>(channels_.size());
            const float value = current[static_cast<std::size_t>(property->channel)];
            channels_.push_back(Channel{static_cast<std::size_t>(slot - slots_.begin()), property->channel, value});
            defaults_.push_back(value);
        }
        channel = groupChannel;
    }
    // Missing parts stay unbound until the next rebind.
    byBinding_.emplace(std::move(key), channel);
    return channel;
}

void AnimationBindingTable::Write(const std::vector<float>& values, const std::vector<std::uint8_t>& written) {
    WriteSlots(values, &written);
}

void AnimationBindingTable::RestoreDefaults() { WriteSlots(defaults_, nullptr); }

void AnimationBindingTable::WriteSlots(const std::vector<float>& values, const std::vector<std::uint8_t>* written) {
    // Setters run user hooks (activation), which may update animators and bind more channels: walk
    // by index over copies.
    auto isWritten = [&](int channel) {
        const auto c = static_cast<std::size_t>(channel);
        // A null written selects every channel. The size checks skip channels bound after the
        // caller sized its arrays.
        return channel >= 0 && c < values.size() && (!written || (c < written->size() && (*written)[c]));
    };
    std::vector<float> buffer;
    std::vector<GameObject*> touched;
    for (std::size_t s = 0; s < slots_.size(); ++s) {
        const Slot slot = slots_[s];
        Object* target = slot.target.Get();
        if (!target || std::none_of(slot.channels.begin(), slot.channels.end(), isWritten)) continue;
        buffer.assign(slot.group->channelCount(), 0.0f);
        slot.group->read(*target, buffer);
        // With slot channels {-1, 4, -1}, current values {1, 2, 3} and values[4] = 9, the group is
        // written back as {1, 9, 3}.
        for (std::size_t i = 0; i < slot.channels.size(); ++i)
            if (isWritten(slot.channels[i])) buffer[i] = values[static_cast<std::size_t>(slot.channels[i])];
        slot.group->write(*target, buffer);
        GameObject* node = dynamic_cast<GameObject*>(target);
        if (auto* component = dynamic_cast<Component*>(target)) node = component->gameObject();
        if (node && std::find(touched.begin(), touched.end(), node) == touched.end()) touched.push_back(node);
    }
    std::vector<Component*> components;
    // Waiting until all slots are written lets components see the final values, once per node
    // however many of its slots changed.
    for (GameObject* node : touched) {
        if (!node->IsAlive()) continue;
        node->GetComponents<Component>(components);
        for (Component* component : components)
            if (component->IsAlive()) component->OnDidApplyAnimationProperties();
    }
}

}  // namespace Engine::Detail
