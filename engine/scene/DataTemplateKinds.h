#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/DataTemplate.h"
#include "engine/scene/GameObject.h"

namespace Engine {

// The type of a component field in a data template, and so the JSON it takes.
enum class DataFieldType {
    Bool,         // true / false
    Int,          // an integer in [min, max] (enumerations as their numbers)
    Float,        // a finite number in [min, max]
    Vector3,      // [x, y, z], each in [min, max]
    Color,        // "#RRGGBB" or "#RRGGBBAA"
    LayerName,    // a sorting layer's name, checked by the field's `accepts`
    Texture,      // a texture entry's name
    Sprite,       // {"texture":ENTRY,"pivot":[x,y],"ppu":N}
    Sound,        // a sound entry's name
    IntList,      // up to MaxListEntries of Int
    FloatList,    // up to MaxListEntries of Float
    Vector3List,  // up to MaxListEntries of Vector3
    ColorList,    // up to MaxListEntries of Color
    NodePath,     // a node path (DataNodePath) from the component's node to a node of the template
    NodePathList, // up to MaxListEntries of NodePath
    TextList,     // up to MaxListEntries of texts, each of at most MaxNameBytes bytes
};

struct DataField {
    std::string name;
    DataFieldType type = DataFieldType::Int;
    double min = 0;
    double max = 0;
    // Sets the field on a component of the kind; the value is of the field's type, checked.
    std::function<void(Component&, const DataValue&, const DataTemplateResources&)> apply;
    // The field's current value; nothing when it holds no value (a missing sprite or sound).
    std::function<std::optional<DataValue>(const Component&)> capture;
    // An extra check of a LayerName's text (or any value); empty when accepted, else why not.
    std::function<std::string(const DataValue&)> accepts;
};

struct DataComponentKind {
    std::string name;
    std::type_index type = typeid(void);
    std::function<Component*(GameObject&)> add;
    std::vector<DataField> fields;

    const DataField* FindField(std::string_view field) const;
};

// The component kinds data templates may name. Registrations stay for the process; registering
// a name again with the same type keeps the first, with another type throws
// InvalidOperationException. Register on the main thread; lookups from any thread.
class DataTemplateKinds {
public:
    static void Register(DataComponentKind kind);
    static const DataComponentKind* Find(std::string_view name);
    static const DataComponentKind* Find(std::type_index type);
    static std::vector<std::string> Names();
};

// Registration of a kind for the component type T, one field at a time:
//   DataKindBuilder<SpriteRenderer>("SpriteRenderer").Bool("flipX", get, set)...Register();
template <class T>
class DataKindBuilder {
public:
    explicit DataKindBuilder(std::string name) {
        kind_.name = std::move(name);
        kind_.type = typeid(T);
        kind_.add = [](GameObject& object) -> Component* { return object.AddComponent<T>(); };
    }

    // A field whose value is of variant alternative V: `get(const T&)` returns something V (or
    // std::optional<V>) is made from, `set(T&, const V&, resources)` applies it.
    template <class V, class Get, class Set>
    DataKindBuilder& Field(std::string name, DataFieldType type, double min, double max, Get get, Set set,
                           std::function<std::string(const DataValue&)> accepts = {}) {
        DataField field;
        field.name = std::move(name);
        field.type = type;
        field.min = min;
        field.max = max;
        field.accepts = std::move(accepts);
        field.apply = [set](Component& component, const DataValue& value, const DataTemplateResources& resources) {
            set(static_cast<T&>(component), std::get<V>(value), resources);
        };
        field.capture = [get](const Component& component) -> std::optional<DataValue> {
            auto value = get(static_cast<const T&>(component));
            std::optional<DataValue> captured;
            if constexpr (requires { value.has_value(); }) {
                if (value.has_value()) captured.emplace(std::in_place_type<V>, std::move(*value));
            } else {
                captured.emplace(std::in_place_type<V>, std::move(value));
            }
            return captured;
        };
        kind_.fields.push_back(std::move(field));
        return *this;
    }

    void Register() { DataTemplateKinds::Register(std::move(kind_)); }

private:
    DataComponentKind kind_;
};

}  // namespace Engine
