/*
 * Keeps the sorting layers in one list whose order is the draw order. A layer's id stays fixed
 * while its position shifts as others are inserted, so sort values are looked up by id when asked
 * for and not stored. Lookups scan the list from the back layer forward.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"

namespace Engine {
namespace {

struct LayerEntry {
    int id;
    std::string name;
};

struct Layers {
    std::vector<LayerEntry> entries{{SortingLayer::DefaultId, "Default"}};
    // Id 0 belongs to the default layer. Reset restarts the count as well, so ids obtained before
    // a shutdown must not be used after it.
    int nextId = 1;
    PlayerLoopRegistration shutdown = Application::OnShutdown([this] { Reset(); }, 70);

    void Reset() {
        entries = {{SortingLayer::DefaultId, "Default"}};
        nextId = 1;
    }
    int IndexOf(int id) const {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].id == id) return static_cast<int>(i);
        return -1;
    }
};

// Leaked on purpose: renderers may ask during static destruction.
Layers& State() {
    static auto* layers = new Layers;
    return *layers;
}

}  // namespace

// Looked up at each call, since a later Insert may have moved the layer.
int SortingLayer::value() const { return State().IndexOf(id_); }

std::vector<SortingLayer> SortingLayer::layers() {
    std::vector<SortingLayer> result;
    // The results are copies; changing the returned vector does not affect the list.
    for (const auto& entry : State().entries) result.push_back(SortingLayer(entry.id, entry.name));
    return result;
}

int SortingLayer::Add(std::string name) { return Insert(static_cast<int>(State().entries.size()), std::move(name)); }

int SortingLayer::Insert(int index, std::string name) {
    ENGINE_ASSERT_MAIN_THREAD("SortingLayer::Insert");
    Layers& state = State();
    // Both checks come before an id is taken or the list changes, so a rejected name leaves no
    // trace.
    if (name.empty()) throw ArgumentException("A sorting layer needs a name.", "name");
    for (const auto& entry : state.entries)
        if (entry.name == name) throw ArgumentException("The sorting layer \"" + name + "\" exists already.", "name");
    // With two layers, index 9 becomes 2 (the front) and -1 becomes 0. Inserting at 0 puts the new
    // layer behind "Default", whose position then becomes 1.
    index = std::clamp(index, 0, static_cast<int>(state.entries.size()));
    int id = state.nextId++;
    state.entries.insert(state.entries.begin() + index, LayerEntry{id, std::move(name)});
    return id;
}

int SortingLayer::NameToID(std::string_view name) {
    for (const auto& entry : State().entries)
        if (entry.name == name) return entry.id;
    return DefaultId;
}

std::string SortingLayer::IDToName(int id) {
    int index = State().IndexOf(id);
    return index >= 0 ? State().entries[static_cast<std::size_t>(index)].name : std::string();
}

bool SortingLayer::IsValid(int id) { return State().IndexOf(id) >= 0; }

int SortingLayer::GetLayerValueFromID(int id) {
    int index = State().IndexOf(id);
    // The default layer's position is searched for because it need not be 0. That search succeeds,
    // as no code here removes the layer.
    return index >= 0 ? index : State().IndexOf(DefaultId);
}

int SortingLayer::GetLayerValueFromName(std::string_view name) { return GetLayerValueFromID(NameToID(name)); }

}  // namespace Engine
