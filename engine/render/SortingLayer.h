#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The project's named sorting layers, back to front. Renderers on a layer further back draw
// before those on a layer further forward, whatever their sorting order. "Default" (id 0) always
// exists and starts as the only layer; the layers go back to that at every engine shutdown.
// Main thread only.
class SortingLayer {
public:
    static constexpr int DefaultId = 0;

    int id() const { return id_; }
    const std::string& name() const { return name_; }
    // Position from the back (the draw order of the layer); -1 for an unknown layer.
    int value() const;

    // Every layer, back to front.
    static std::vector<SortingLayer> layers();

    // Appends a layer in front of all others and returns its id. ArgumentException for an empty
    // name or one already in use.
    static int Add(std::string name);
    // The same at `index` from the back (clamped to the list), moving the others forward.
    static int Insert(int index, std::string name);

    // 0 for an unknown name ("Default" is 0 too).
    static int NameToID(std::string_view name);
    // "" for an unknown id.
    static std::string IDToName(int id);
    static bool IsValid(int id);
    // The layer's position from the back; unknown ids sort as "Default".
    static int GetLayerValueFromID(int id);
    static int GetLayerValueFromName(std::string_view name);

private:
    SortingLayer(int id, std::string name) : id_(id), name_(std::move(name)) {}

    int id_ = 0;
    std::string name_;
};

}  // namespace Engine
