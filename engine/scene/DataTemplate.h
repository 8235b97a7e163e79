#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Template.h"

namespace Engine {

class AudioClip;
class Texture2D;
class Transform;

// A sprite as a data template holds it: a texture entry of the template's package, the pivot
// normalised over the texture and the texture pixels per world unit.
struct DataSprite {
    std::string texture;
    Vector2 pivot{0.5f, 0.5f};
    float ppu = 100.0f;
    friend bool operator==(const DataSprite& a, const DataSprite& b) {
        return a.texture == b.texture && a.pivot == b.pivot && a.ppu == b.ppu;
    }
};

// One field value of a component. Texts are entry names (textures, sounds), layer names or node
// paths, as the field's kind says.
using DataValue = std::variant<bool, std::int64_t, double, Vector3, Color, std::string, DataSprite,
                               std::vector<std::int64_t>, std::vector<double>, std::vector<Vector3>, std::vector<Color>,
                               std::vector<std::string>>;

struct DataTemplateComponent {
    std::string type;
    // In document order; keys the document leaves out keep the component's defaults.
    std::vector<std::pair<std::string, DataValue>> fields;
    friend bool operator==(const DataTemplateComponent&, const DataTemplateComponent&) = default;
};

struct DataTemplateNode {
    std::string name;
    bool active = true;
    std::string layer = "Default";
    Vector3 position = Vector3::zero();
    Vector3 rotation = Vector3::zero();  // Euler degrees
    Vector3 scale = Vector3::one();
    std::vector<DataTemplateComponent> components;
    std::vector<DataTemplateNode> children;
    friend bool operator==(const DataTemplateNode&, const DataTemplateNode&) = default;
};

// A whole checked document: {"template":1,"name":ID,"root":NODE}.
struct DataTemplateDocument {
    std::string name;
    DataTemplateNode root;
    friend bool operator==(const DataTemplateDocument&, const DataTemplateDocument&) = default;
};

// The limits every document is held to; a document past any of them is refused whole.
struct DataTemplateFormat {
    static constexpr int Version = 1;
    static constexpr std::size_t MaxBytes = std::size_t{1} << 20;
    static constexpr std::size_t MaxNodes = 1024;
    static constexpr std::size_t MaxDepth = 24;  // the root is at depth 1
    static constexpr std::size_t MaxComponents = 8;
    static constexpr std::size_t MaxListEntries = 64;
    static constexpr std::size_t MaxNameBytes = 64;
    static constexpr double MaxPosition = 10000.0;
    static constexpr double MaxScale = 100.0;
    static constexpr double MaxRotation = 360.0;
    static constexpr int MaxTextureSide = 2048;

    // 1 to 64 printable ASCII bytes, neither "/" nor "\".
    static bool IsValidName(std::string_view name);
};

// A path from one node of a template to another: node names separated by "/", each naming the
// first child of that name, and ".." for the parent. Paths a reader accepted stay inside their
// template.
class DataNodePath {
public:
    // Whether the text is such a path (not empty, every step a valid name or "..").
    static bool IsWellFormed(std::string_view path);
    // The node the path leads to from `from`; null when it leads nowhere.
    static Transform* Resolve(Transform* from, std::string_view path);
    // The path from `from` to `to` by the nodes' names; empty for the node itself or when the two
    // share no root.
    static std::string Between(const Transform* from, const Transform* to);
};

// What a document's references name, so that the reader can check them against the package.
enum class DataReferenceKind { Texture, Sound };

class DataTemplateReferences {
public:
    virtual ~DataTemplateReferences() = default;
    // Empty when `entry` is an entry of that kind in the template's package (a texture no larger
    // than MaxTextureSide a side); otherwise why not.
    virtual std::string Check(DataReferenceKind kind, const std::string& entry) const = 0;
};

// The objects a build hands to components: any thread may hold it, the build runs on the main
// thread.
class DataTemplateResources {
public:
    virtual ~DataTemplateResources() = default;
    // Null when the package has no such entry (or it did not decode).
    virtual std::shared_ptr<Texture2D> Texture(const std::string& entry) const = 0;
    virtual std::shared_ptr<AudioClip> Sound(const std::string& entry) const = 0;
};

// Parses and checks a whole document before anything is built: the caps above, every key known,
// every kind registered, every value of its field's type and range, every reference to an entry
// of the right kind (when `references` is given). Any thread. FormatException saying what is wrong.
class DataTemplateReader {
public:
    static DataTemplateDocument Read(std::string_view text, const DataTemplateReferences* references);
};

// A document as JSON text: the same document gives the same bytes; absent values are left out.
class DataTemplateWriter {
public:
    static std::string Write(const DataTemplateDocument& document);
    // A live tree as a document named `name`: its nodes and the components of registered kinds
    // with every field (sprites by their texture's name, sounds by their clip's name). Main thread.
    static DataTemplateDocument Capture(const GameObject& root, std::string name);
};

// Builds checked documents into the scene.
class DataTemplate {
public:
    // A template whose instances are the document's tree; the root is named by the document's
    // name. Components whose references are missing from `resources` are left without them.
    static Template<GameObject> Make(std::shared_ptr<const DataTemplateDocument> document,
                                     std::shared_ptr<const DataTemplateResources> resources);
};

}  // namespace Engine
