#pragma once

// Internal to engine/animation: an animator's bound properties.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <vector>

#include "engine/animation/PropertyBindings.h"

namespace Engine {

class AnimationClip;
struct CurveBinding;
class Transform;

namespace Detail {

// The float channels an animator writes: each curve binding resolved once against the animated
// hierarchy to a channel of a property group on some object, with the value the channel had when
// it was bound (its default, which a state that does not animate it goes back to).
class AnimationBindingTable {
public:
    AnimationBindingTable();
    ~AnimationBindingTable();

    // Binds under `root` from now on; forgets every channel.
    void Reset(Transform* root);
    bool hasRoot() const { return static_cast<bool>(root_); }

    // Channel per curve of the clip, -1 for curves whose node, object or property is missing.
    const std::vector<int>& ChannelsOf(const AnimationClip& clip);
    std::size_t channelCount() const { return channels_.size(); }
    float defaultValue(std::size_t channel) const { return channels_[channel].defaultValue; }
    const std::vector<float>& defaults() const { return defaults_; }

    // Writes `values` to the channels marked in `written` (groups are written whole, their other
    // channels keeping their current values), then tells each written component.
    void Write(const std::vector<float>& values, const std::vector<std::uint8_t>& written);
    // Puts every bound channel back to its default.
    void RestoreDefaults();

private:
    struct Slot {
        ObjectRef<Object> target;
        const PropertyBindings::Group* group;
        std::vector<int> channels;  // per channel of the group: our channel, or -1
    };
    struct Channel {
        std::size_t slot;
        int groupChannel;
        float defaultValue;
    };
    struct ClipChannels {
        std::weak_ptr<const Object> clip;
        std::uint64_t version = 0;
        std::vector<int> channels;
    };
    using Key = std::tuple<std::string, std::type_index, std::string>;

    int Resolve(const CurveBinding& binding);
    void WriteSlots(const std::vector<float>& values, const std::vector<std::uint8_t>* written);

    ObjectRef<Transform> root_;
    std::vector<Slot> slots_;
    std::vector<Channel> channels_;
    std::vector<float> defaults_;
    std::map<Key, int> byBinding_;
    std::map<const AnimationClip*, ClipChannels> byClip_;
};

}  // namespace Detail
}  // namespace Engine
