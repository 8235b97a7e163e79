/*
 * Turns JSON text into a checked template model, a model into GameObjects, and live GameObjects
 * back into a model and text. Reading tests the raw text for size and nesting, parses it, lets
 * TemplateChecker build the model node by node, and then walks the finished model once more for
 * its node paths. Building goes down the same model parent first, and capturing fills it from a
 * live hierarchy. These steps share the component kinds in DataTemplateKinds, which must be
 * registered beforehand: for an unknown kind reading refuses the text, building throws and
 * capturing skips the component.
 */
#include "engine/scene/DataTemplate.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/Exceptions.h"
#include "engine/scene/DataTemplateKinds.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

// Ordered, so that a component's fields keep the document's order.
using TemplateJson = nlohmann::ordered_json;

// Two levels per node (the node and its children list), and below the deepest node its
// components, a component, a value and a vector inside it.
constexpr std::size_t MaxJsonDepthOfTemplate = 2 * DataTemplateFormat::MaxDepth + 4;
constexpr double MaxPivotOfTemplate = 10.0;
constexpr double MaxPpuOfTemplate = 10000.0;
// Above zero, so a sprite's ppu can be neither zero nor negative.
constexpr double MinPpuOfTemplate = 0.001;
constexpr std::size_t MaxEntryNameOfTemplate = 255;

// Outside text as a refusal may quote it: printable ASCII, at most 64 bytes.
std::string ShownOfTemplate(std::string_view text) {
    std::string shown(text.substr(0, 64));
    // Bytes from 0x80 up become '?' on either kind of platform: a signed char makes them negative,
    // below 0x20, and an unsigned one puts them above 0x7e.
    for (char& c : shown)
        if (c < 0x20 || c > 0x7e) c = '?';
    return text.size() > 64 ? shown + "..." : shown;
}

// `why` is a bare clause without capital or full stop, as the sentence is built around it. Since
// this does not return, callers use a value right after its check, without an else.
[[noreturn]] void RefuseTemplate(const std::string& why) { throw FormatException("The template is refused: " + why + "."); }

// Refuses nesting past what a valid document can have before the recursive parser sees it.
void CheckTemplateNesting(std::string_view text) {
    // Counts open brackets and braces outside strings. A backslash takes the next character with
    // it, so in "a\"[" the escaped quote does not end the string and the bracket does not count.
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With MaxDepth at 24 the limit is 2 * 24 + 4 = 52: the 24th node opens level 48, its
            // component list 49, a component 50, a list value 51 and a vector in that list 52.
            if (++depth > MaxJsonDepthOfTemplate) RefuseTemplate("it nests deeper than a template can");
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket leaves the unsigned count at zero instead of wrapping it;
            // the parser reports it afterwards.
            --depth;
        }
    }
}

// Keeps one set of keys per open object, so a key may come back in another object: {"a": {"x": 1},
// "b": {"x": 2}} passes, {"x": 1, "x": 2} does not. The callback notes the first repeat and the
// refusal follows the parse, so broken JSON is reported before a repeated key.
TemplateJson ParseTemplateJson(std::string_view text) {
    // Repeated keys would leave it to the parser which one counts.
    std::vector<std::set<std::string>> keys;
    std::string repeated;
    TemplateJson::parser_callback_t watch = [&](int, TemplateJson::parse_event_t event, TemplateJson& parsed) {
        if (event == TemplateJson::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == TemplateJson::parse_event_t::object_end) {
            if (!keys.empty()) keys.pop_back();
        } else if (event == TemplateJson::parse_event_t::key && !keys.empty()) {
            const auto key = parsed.get<std::string>();
            if (!keys.back().insert(key).second && repeated.empty()) repeated = key;
        }
        // True keeps the value just parsed; false would drop it from the result.
        return true;
    };
    TemplateJson json;
    try {
        json = TemplateJson::parse(text.begin(), text.end(), watch);
    } catch (const TemplateJson::exception& e) {
        RefuseTemplate(std::string("it is not JSON (") + e.what() + ")");
    }
    if (!repeated.empty()) RefuseTemplate("the key \"" + ShownOfTemplate(repeated) + "\" is repeated");
    return json;
}

// Has no separators and is neither "." nor "..", so an entry name cannot act as a path.
// "wood_01.png" passes, "Wood.png" and "a/b" do not.
bool IsEntryNameOfTemplate(std::string_view name) {
    if (name.empty() || name.size() > MaxEntryNameOfTemplate || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
    });
}

// The digit's value, with letters in either case ('b' and 'B' give 11), or -1 for another
// character.
int HexDigitOfTemplate(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Channels are clamped to 0..1, so brighter values are cut to FF, and rounded to the nearest step:
// 0.5 * 255 = 127.5 gives 128, written 80. The alpha pair is left out when it is FF, and
// ColorValue reads a missing one as 1.
std::string TemplateColorText(Color color) {
    auto byte = [](float channel) {
        return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
    };
    // "#RRGGBBAA" is nine characters and needs one more for the terminator.
    char text[10];
    const int alpha = byte(color.a);
    if (alpha == 255)
        std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    else
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b), alpha);
    return text;
}

// Every number of a template ends in a float; documents hold it as that float's value.
double TemplateFloatValue(double value) { return static_cast<double>(static_cast<float>(value)); }

// The shortest text that reads back as the same float, as a JSON number.
nlohmann::ordered_json TemplateFloatJson(double value) {
    // For 0.1 the float is about 0.10000000149 and its shortest text "0.1"; reading that text as a
    // double gives the 0.1 the JSON shows. Widening the float directly would print the long
    // digits.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, static_cast<float>(value));
    double shortest = 0;
    std::from_chars(text, result.ptr, shortest);
    // Whole numbers are written without a fraction, 2 rather than 2.0. From 1e15 up they stay
    // floating point, well before the cast could overflow.
    if (shortest == std::floor(shortest) && std::fabs(shortest) < 1e15) return static_cast<std::int64_t>(shortest);
    return shortest;
}

// Checks one document against the caps and the registry while turning it into the model.
class TemplateChecker {
public:
    // `references` may be null, and then entry names are checked for their form alone. The pointer
    // is kept but not owned, so it has to outlive the checker.
    explicit TemplateChecker(const DataTemplateReferences* references) : references_(references) {}

    DataTemplateDocument Document(const TemplateJson& json) {
        if (!json.is_object()) RefuseTemplate("it is not a JSON object");
        KnownKeys(json, {"template", "name", "root"}, "the document");
        const auto version = json.find("template");
        // The integer test also turns away 1.0 and "1", which the parser holds as a float and a
        // string.
        if (version == json.end() || !version->is_number_integer() || *version != DataTemplateFormat::Version)
            RefuseTemplate("\"template\" is not 1");
        DataTemplateDocument document;
        document.name = Name(json, "the document");
        const auto root = json.find("root");
        if (root == json.end()) RefuseTemplate("the document has no \"root\"");
        document.root = Node(*root, 1, "");
        std::vector<const DataTemplateNode*> ancestors;
        // Paths wait until the whole tree stands, as one may lead to a node that comes later in
        // the document.
        CheckPaths(document.root, ancestors);
        return document;
    }

private:
    // Every node path leads, from its component's node, to a node of the document without leaving
    // it. `ancestors` are the nodes above `node`, the root first.
    static void CheckPaths(const DataTemplateNode& node, std::vector<const DataTemplateNode*>& ancestors) {
        for (const auto& component : node.components) {
            const DataComponentKind* kind = DataTemplateKinds::Find(component.type);
            for (const auto& [key, value] : component.fields) {
                const DataField* field = kind ? kind->FindField(key) : nullptr;
                // Component has already refused unknown kinds and keys. The lookup here is for the
                // field's type, which tells which alternative Value stored and so which std::get
                // below fits.
                if (!field) continue;
                const std::string what = component.type + " of the node \"" + node.name + "\"'s " + key;
                if (field->type == DataFieldType::NodePath) {
                    CheckPath(node, ancestors, std::get<std::string>(value), what);
                } else if (field->type == DataFieldType::NodePathList) {
                    for (const auto& path : std::get<std::vector<std::string>>(value)) CheckPath(node, ancestors, path, what);
                }
            }
        }
        // A node is an ancestor to its children but not to itself, so it is pushed after its own
        // components are checked and popped once its subtree is done. The pointers stay valid
        // because nothing changes the document during the walk.
        ancestors.push_back(&node);
        for (const auto& child : node.children) CheckPaths(child, ancestors);
        ancestors.pop_back();
    }

    // Walks the path over the model the way Resolve later walks live objects. From B with the
    // ancestors root and A, "../C" starts at depth 2, goes to above[1], which is A, and then looks
    // for C among A's children. Of siblings with the same name the first is taken, here and in
    // Resolve.
    static void CheckPath(const DataTemplateNode& from, const std::vector<const DataTemplateNode*>& ancestors,
                          const std::string& path, const std::string& what) {
        const DataTemplateNode* at = &from;
        std::size_t depth = ancestors.size();  // of `at`: the root is at 0
        // A copy, because the walk changes it while the caller's list must still describe `from`
        // for the next path.
        std::vector<const DataTemplateNode*> above(ancestors);
        std::size_t start = 0;
        while (start <= path.size()) {
            // Without a further slash the step runs to the end of the text, and `start` then lands
            // past path.size(), which ends the loop.
            const std::size_t slash = std::min(path.find('/', start), path.size());
            const std::string_view step(path.data() + start, slash - start);
            if (step == "..") {
                // The root has nothing above it in the document, even though the built object may
                // get a parent in the scene.
                if (depth == 0) RefuseTemplate(what + " \"" + ShownOfTemplate(path) + "\" leaves the template");
                at = above[--depth];
                above.pop_back();
            } else {
                const auto child = std::find_if(at->children.begin(), at->children.end(),
                                                [&](const DataTemplateNode& n) { return n.name == step; });
                if (child == at->children.end())
                    RefuseTemplate(what + " \"" + ShownOfTemplate(path) + "\" names no node of the template");
                // The node being left goes on the list before the step down, so a later ".." comes
                // back to it.
                above.push_back(at);
                ++depth;
                at = &*child;
            }
            start = slash + 1;
        }
    }

    // Refuses a misspelt key, whose value would otherwise be lost unnoticed. Component has its own
    // check, as its keys depend on the kind.
    static void KnownKeys(const TemplateJson& object, std::initializer_list<std::string_view> known, const std::string& where) {
        for (const auto& [key, value] : object.items())
            if (std::find(known.begin(), known.end(), key) == known.end())
                RefuseTemplate(where + " has the unknown key \"" + ShownOfTemplate(key) + "\"");
    }

    static std::string Name(const TemplateJson& object, const std::string& where) {
        const auto name = object.find("name");
        if (name == object.end() || !name->is_string()) RefuseTemplate(where + " has no name");
        auto text = name->get<std::string>();
        if (!DataTemplateFormat::IsValidName(text))
            RefuseTemplate(where + " has a name that is not 1 to 64 printable ASCII bytes without \"/\" or \"\\\"");
        return text;
    }

    // The range is tested on the number as written. What comes back has float precision, so 0.1
    // becomes about 0.10000000149.
    static double Number(const TemplateJson& value, double min, double max, const std::string& what) {
        if (!value.is_number()) RefuseTemplate(what + " is not a number");
        const double number = value.get<double>();
        if (!std::isfinite(number) || number < min || number > max) RefuseTemplate(what + " is out of range");
        return TemplateFloatValue(number);
    }

    static std::int64_t Integer(const TemplateJson& value, double min, double max, const std::string& what) {
        // The parser holds non-negative whole numbers as unsigned, and these can exceed int64.
        // Comparing before the cast keeps such a number from wrapping to a negative one.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(max)) RefuseTemplate(what + " is out of range");
            return static_cast<std::int64_t>(number);
        }
        // A number written with a fraction is a float to the parser, so 3.0 is refused here.
        if (!value.is_number_integer()) RefuseTemplate(what + " is not an integer");
        const auto number = value.get<std::int64_t>();
        if (static_cast<double>(number) < min || static_cast<double>(number) > max) RefuseTemplate(what + " is out of range");
        return number;
    }

    static Vector3 Vector(const TemplateJson& value, double limit, const std::string& what) {
        if (!value.is_array() || value.size() != 3) RefuseTemplate(what + " is not [x, y, z]");
        return Vector3(static_cast<float>(Number(value[0], -limit, limit, what)), static_cast<float>(Number(value[1], -limit, limit, what)),
                       static_cast<float>(Number(value[2], -limit, limit, what)));
    }

    static Vector3 RangedVector(const TemplateJson& value, double min, double max, const std::string& what) {
        if (!value.is_array() || value.size() != 3) RefuseTemplate(what + " is not [x, y, z]");
        return Vector3(static_cast<float>(Number(value[0], min, max, what)), static_cast<float>(Number(value[1], min, max, what)),
                       static_cast<float>(Number(value[2], min, max, what)));
    }

    static Color ColorValue(const TemplateJson& value, const std::string& what) {
        if (!value.is_string()) RefuseTemplate(what + " is not a colour");
        const auto text = value.get<std::string>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') RefuseTemplate(what + " is not \"#RRGGBB\" or \"#RRGGBBAA\"");
        float channels[4] = {1, 1, 1, 1};
        // Pair i starts at character 1 + 2i. "#FF8000" has seven characters, so i runs from 0 to 2
        // and gives 255, 128 and 0 over 255, which is 1, about 0.502 and 0, with alpha left at 1.
        // Nine characters let in the fourth pair.
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            const int high = HexDigitOfTemplate(text[1 + i * 2]);
            const int low = HexDigitOfTemplate(text[2 + i * 2]);
            if (high < 0 || low < 0) RefuseTemplate(what + " is not \"#RRGGBB\" or \"#RRGGBBAA\"");
            channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        return Color(channels[0], channels[1], channels[2], channels[3]);
    }

    std::string Reference(const TemplateJson& value, DataReferenceKind kind, const std::string& what) const {
        if (!value.is_string()) RefuseTemplate(what + " is not an entry name");
        auto entry = value.get<std::string>();
        if (!IsEntryNameOfTemplate(entry)) RefuseTemplate(what + " is not an entry name");
        if (references_) {
            // The answer is a reason, or an empty text when the entry is accepted. The entry can
            // be quoted as it is, since the name test above lets through a narrow set of ASCII
            // characters.
            const auto why = references_->Check(kind, entry);
            if (!why.empty()) RefuseTemplate(what + " \"" + entry + "\": " + why);
        }
        return entry;
    }

    DataSprite Sprite(const TemplateJson& value, const std::string& what) const {
        if (!value.is_object()) RefuseTemplate(what + " is not a sprite");
        KnownKeys(value, {"texture", "pivot", "ppu"}, what);
        DataSprite sprite;
        const auto texture = value.find("texture");
        if (texture == value.end()) RefuseTemplate(what + " has no texture");
        sprite.texture = Reference(*texture, DataReferenceKind::Texture, what + "'s texture");
        // Pivot and ppu may be missing and then keep DataSprite's initial values; the texture may
        // not.
        if (const auto pivot = value.find("pivot"); pivot != value.end()) {
            if (!pivot->is_array() || pivot->size() != 2) RefuseTemplate(what + "'s pivot is not [x, y]");
            sprite.pivot = Vector2(static_cast<float>(Number((*pivot)[0], -MaxPivotOfTemplate, MaxPivotOfTemplate, what + "'s pivot")),
                                   static_cast<float>(Number((*pivot)[1], -MaxPivotOfTemplate, MaxPivotOfTemplate, what + "'s pivot")));
        }
        if (const auto ppu = value.find("ppu"); ppu != value.end())
            sprite.ppu = static_cast<float>(Number(*ppu, MinPpuOfTemplate, MaxPpuOfTemplate, what + "'s ppu"));
        return sprite;
    }

    // Checks the spelling alone; whether the path leads to a node is settled by CheckPaths once
    // the tree is complete.
    static std::string PathValue(const TemplateJson& value, const std::string& what) {
        if (!value.is_string() || !DataNodePath::IsWellFormed(value.get<std::string>()))
            RefuseTemplate(what + " is not a node path");
        return value.get<std::string>();
    }

    // An empty list passes. The result refers to `value` itself, so the parsed document has to
    // outlive its use.
    static const TemplateJson& List(const TemplateJson& value, const std::string& what) {
        if (!value.is_array()) RefuseTemplate(what + " is not a list");
        if (value.size() > DataTemplateFormat::MaxListEntries) RefuseTemplate(what + " has more than 64 entries");
        return value;
    }

    // The field's type decides both the check and the alternative the DataValue ends up holding.
    // CheckPaths relies on that pairing when it reads paths with std::get, so changing what a type
    // returns here means changing its readers too.
    DataValue Value(const DataField& field, const TemplateJson& value, const std::string& what) const {
        switch (field.type) {
            case DataFieldType::Bool:
                if (!value.is_boolean()) RefuseTemplate(what + " is not true or false");
                return value.get<bool>();
            case DataFieldType::Int:
                return Integer(value, field.min, field.max, what);
            case DataFieldType::Float:
                return Number(value, field.min, field.max, what);
            case DataFieldType::Vector3:
                return RangedVector(value, field.min, field.max, what);
            case DataFieldType::Color:
                return ColorValue(value, what);
            case DataFieldType::LayerName:
                // Any text passes here; unlike a node's own layer, the name is not looked up.
                if (!value.is_string()) RefuseTemplate(what + " is not a layer name");
                return value.get<std::string>();
            case DataFieldType::Texture:
                return Reference(value, DataReferenceKind::Texture, what);
            case DataFieldType::Sound:
                return Reference(value, DataReferenceKind::Sound, what);
            case DataFieldType::Sprite:
                return Sprite(value, what);
            case DataFieldType::IntList: {
                std::vector<std::int64_t> list;
                for (const auto& entry : List(value, what)) list.push_back(Integer(entry, field.min, field.max, what));
                return list;
            }
            case DataFieldType::FloatList: {
                std::vector<double> list;
                for (const auto& entry : List(value, what)) list.push_back(Number(entry, field.min, field.max, what));
                return list;
            }
            case DataFieldType::Vector3List: {
                std::vector<Vector3> list;
                for (const auto& entry : List(value, what)) list.push_back(RangedVector(entry, field.min, field.max, what));
                return list;
            }
            case DataFieldType::ColorList: {
                std::vector<Color> list;
                for (const auto& entry : List(value, what)) list.push_back(ColorValue(entry, what));
                return list;
            }
            case DataFieldType::NodePath:
                return PathValue(value, what);
            case DataFieldType::NodePathList: {
                std::vector<std::string> list;
                for (const auto& entry : List(value, what)) list.push_back(PathValue(entry, what));
                return list;
            }
            case DataFieldType::TextList: {
                std::vector<std::string> list;
                for (const auto& entry : List(value, what)) {
                    // The cap is the one for names, 64 bytes, but empty texts and non-ASCII bytes
                    // pass.
                    if (!entry.is_string() || entry.get<std::string>().size() > DataTemplateFormat::MaxNameBytes)
                        RefuseTemplate(what + " is not a list of short texts");
                    list.push_back(entry.get<std::string>());
                }
                return list;
            }
        }
        // Reached by a type without a case above; it throws, so the function does not run off its
        // end without a value.
        RefuseTemplate(what + " has a field of no known type");
    }

    // Fields the document leaves out are no error: they are not recorded, and the built component
    // keeps what it had after being added. Those present keep the document's order, in which
    // BuildTemplateNode also applies them.
    DataTemplateComponent Component(const TemplateJson& json, const std::string& where) const {
        if (!json.is_object()) RefuseTemplate("a component of " + where + " is not an object");
        const auto type = json.find("type");
        if (type == json.end() || !type->is_string()) RefuseTemplate("a component of " + where + " has no type");
        DataTemplateComponent component;
        component.type = type->get<std::string>();
        const DataComponentKind* kind = DataTemplateKinds::Find(component.type);
        if (!kind) RefuseTemplate(where + " has a component of the unknown kind \"" + ShownOfTemplate(component.type) + "\"");
        const std::string what = component.type + " of " + where;
        for (const auto& [key, value] : json.items()) {
            if (key == "type") continue;
            const DataField* field = kind->FindField(key);
            if (!field) RefuseTemplate(what + " has the unknown key \"" + ShownOfTemplate(key) + "\"");
            DataValue checked = Value(*field, value, what + "'s " + key);
            // Runs after Value, so the kind's own test receives the alternative that belongs to
            // the field's type. Like a reference check, it answers with a reason or with an empty
            // text.
            if (field->accepts) {
                const auto why = field->accepts(checked);
                if (!why.empty()) RefuseTemplate(what + "'s " + key + ": " + why);
            }
            component.fields.emplace_back(key, std::move(checked));
        }
        return component;
    }

    DataTemplateNode Node(const TemplateJson& json, std::size_t depth, const std::string& parentPath) {
        // The root is at depth 1, so 24 levels including it pass and a 25th is refused.
        if (depth > DataTemplateFormat::MaxDepth) RefuseTemplate("nodes nest deeper than 24");
        // Counted before the node is looked at, so the 1025th ends the walk whatever it contains.
        if (++nodes_ > DataTemplateFormat::MaxNodes) RefuseTemplate("it has more than 1024 nodes");
        // Until its name is known, a message can point to the node by its parent alone; after that
        // it gives the full path, such as "root/arm/hand".
        const std::string unnamed = parentPath.empty() ? "the root" : "a node under \"" + parentPath + "\"";
        if (!json.is_object()) RefuseTemplate(unnamed + " is not an object");
        DataTemplateNode node;
        node.name = Name(json, unnamed);
        const std::string path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
        const std::string where = "the node \"" + path + "\"";
        KnownKeys(json, {"name", "active", "layer", "position", "rotation", "scale", "components", "children"}, where);
        // An absent key leaves DataTemplateNode's initial value in place, so these have to match
        // the values TemplateNodeJson leaves out, or a written template would read back
        // differently.
        if (const auto active = json.find("active"); active != json.end()) {
            if (!active->is_boolean()) RefuseTemplate(where + "'s active is not true or false");
            node.active = active->get<bool>();
        }
        if (const auto layer = json.find("layer"); layer != json.end()) {
            // The layer must be known when the text is read. The model keeps its name, and
            // BuildTemplateNode looks up the number again.
            if (!layer->is_string() || LayerMask::NameToLayer(layer->get<std::string>()) < 0)
                RefuseTemplate(where + " names no known layer");
            node.layer = layer->get<std::string>();
        }
        if (const auto position = json.find("position"); position != json.end())
            node.position = Vector(*position, DataTemplateFormat::MaxPosition, where + "'s position");
        if (const auto rotation = json.find("rotation"); rotation != json.end())
            node.rotation = Vector(*rotation, DataTemplateFormat::MaxRotation, where + "'s rotation");
        if (const auto scale = json.find("scale"); scale != json.end())
            node.scale = Vector(*scale, DataTemplateFormat::MaxScale, where + "'s scale");
        if (const auto components = json.find("components"); components != json.end()) {
            if (!components->is_array()) RefuseTemplate(where + "'s components are not a list");
            if (components->size() > DataTemplateFormat::MaxComponents) RefuseTemplate(where + " has more than 8 components");
            for (const auto& component : *components) node.components.push_back(Component(component, where));
        }
        if (const auto children = json.find("children"); children != json.end()) {
            if (!children->is_array()) RefuseTemplate(where + "'s children are not a list");
            for (const auto& child : *children) node.children.push_back(Node(child, depth + 1, path));
        }
        return node;
    }

    const DataTemplateReferences* references_;
    // Counts over the whole recursion and is not reset, so a checker serves one document; Read
    // makes a new one per call.
    std::size_t nodes_ = 0;
};

nlohmann::ordered_json TemplateVectorJson(Vector3 v) { return nlohmann::ordered_json::array({TemplateFloatJson(v.x), TemplateFloatJson(v.y), TemplateFloatJson(v.z)}); }

// Floats, vectors and colours go through the same helpers whether they stand alone or in a list.
// The last branch takes whatever is left as a list, so a new DataValue alternative that cannot be
// iterated needs a branch of its own.
nlohmann::ordered_json TemplateValueJson(const DataValue& value) {
    using Ordered = nlohmann::ordered_json;
    return std::visit(
        [](const auto& v) -> Ordered {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::int64_t> || std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, double>) {
                return TemplateFloatJson(v);
            } else if constexpr (std::is_same_v<V, Vector3>) {
                return TemplateVectorJson(v);
            } else if constexpr (std::is_same_v<V, Color>) {
                return TemplateColorText(v);
            } else if constexpr (std::is_same_v<V, DataSprite>) {
                Ordered sprite = Ordered::object();
                sprite["texture"] = v.texture;
                // Pivot and ppu are written even at their initial values, unlike a node's
                // settings.
                sprite["pivot"] = Ordered::array({TemplateFloatJson(v.pivot.x), TemplateFloatJson(v.pivot.y)});
                sprite["ppu"] = TemplateFloatJson(v.ppu);
                return sprite;
            } else {
                Ordered list = Ordered::array();
                for (const auto& entry : v) {
                    using E = std::decay_t<decltype(entry)>;
                    if constexpr (std::is_same_v<E, double>) list.push_back(TemplateFloatJson(entry));
                    else if constexpr (std::is_same_v<E, Vector3>) list.push_back(TemplateVectorJson(entry));
                    else if constexpr (std::is_same_v<E, Color>) list.push_back(TemplateColorText(entry));
                    else list.push_back(entry);
                }
                return list;
            }
        },
        value);
}

// Settings at their plain values are left out, so an untouched node without components or children
// comes to {"name": "arm"}.
nlohmann::ordered_json TemplateNodeJson(const DataTemplateNode& node) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["name"] = node.name;
    if (!node.active) json["active"] = false;
    if (node.layer != "Default") json["layer"] = node.layer;
    if (node.position != Vector3::zero()) json["position"] = TemplateVectorJson(node.position);
    if (node.rotation != Vector3::zero()) json["rotation"] = TemplateVectorJson(node.rotation);
    if (node.scale != Vector3::one()) json["scale"] = TemplateVectorJson(node.scale);
    if (!node.components.empty()) {
        // ordered_json keeps its members in a vector, so adding a key to `json` may move them and
        // leave this reference dangling. It is used up before "children" is added.
        auto& components = json["components"] = nlohmann::ordered_json::array();
        for (const auto& component : node.components) {
            nlohmann::ordered_json entry = nlohmann::ordered_json::object();
            // The key "type" is reserved: a field of that name would overwrite this one here and
            // be skipped on reading.
            entry["type"] = component.type;
            for (const auto& [key, value] : component.fields) entry[key] = TemplateValueJson(value);
            components.push_back(std::move(entry));
        }
    }
    if (!node.children.empty()) {
        auto& children = json["children"] = nlohmann::ordered_json::array();
        for (const auto& child : node.children) children.push_back(TemplateNodeJson(child));
    }
    return json;
}

// Euler angles as read back from a rotation: within ±180 and without -0.
Vector3 TidyTemplateEuler(Vector3 angles) {
    auto tidy = [](float a) {
        // fmod leaves a value between -360 and 360, and the two shifts bring it into the half-open
        // range above -180 up to 180: 270 becomes -90 and -180 becomes 180.
        float r = std::fmod(a, 360.0f);
        if (r > 180.0f) r -= 360.0f;
        if (r <= -180.0f) r += 360.0f;
        // Rounding to thousandths drops small conversion noise: 359.9999 is about -0.0001 by now,
        // rounds to -0 and is returned as 0. A node that is not really turned thus writes no
        // rotation.
        const float rounded = std::round(r * 1000.0f) / 1000.0f;
        return rounded == 0.0f ? 0.0f : rounded;
    };
    return Vector3(tidy(angles.x), tidy(angles.y), tidy(angles.z));
}

DataTemplateNode CaptureTemplateNode(const GameObject& object) {
    DataTemplateNode node;
    node.name = object.name();
    node.active = object.activeSelf();
    node.layer = LayerMask::LayerToName(object.layer());
    // A document names layers, so a layer without a name cannot be recorded and the node goes to
    // "Default".
    if (node.layer.empty()) node.layer = "Default";
    const Transform* transform = object.transform();
    node.position = transform->localPosition();
    node.rotation = TidyTemplateEuler(transform->localEulerAngles());
    node.scale = transform->localScale();
    for (const Component* component : object.GetComponents<Component>()) {
        // typeid on the dereferenced pointer gives the component's actual type rather than
        // Component. One without a registered kind is left out, with no error.
        const DataComponentKind* kind = DataTemplateKinds::Find(std::type_index(typeid(*component)));
        if (!kind) continue;
        DataTemplateComponent captured;
        captured.type = kind->name;
        // A field whose capture gives nothing is left out and stays untouched when the template is
        // built.
        for (const auto& field : kind->fields)
            if (auto value = field.capture(*component)) captured.fields.emplace_back(field.name, std::move(*value));
        node.components.push_back(std::move(captured));
    }
    for (std::size_t i = 0; i < transform->childCount(); ++i) node.children.push_back(CaptureTemplateNode(*transform->GetChild(i)->gameObject()));
    return node;
}

// The name is passed apart from the node because the root takes the document's name. Node paths do
// not notice: they reach the root by ".." and no step spells its name.
GameObject* BuildTemplateNode(const DataTemplateNode& node, const std::string& name, Transform* parent,
                      const DataTemplateResources& resources) {
    GameObject* object = GameObject::Create(name, parent);
    Transform* transform = object->transform();
    transform->SetLocalPosition(node.position);
    transform->SetLocalEulerAngles(node.rotation);
    transform->SetLocalScale(node.scale);
    // An unknown name leaves the layer the object was created with.
    if (const int layer = LayerMask::NameToLayer(node.layer); layer >= 0) object->SetLayer(layer);
    for (const auto& component : node.components) {
        const DataComponentKind* kind = DataTemplateKinds::Find(component.type);
        // Read has refused such kinds already, so this concerns a model put together without it.
        // An unknown field key, in contrast, is skipped.
        if (!kind) throw InvalidOperationException("The template component kind \"" + component.type + "\" is not registered.");
        Component* added = kind->add(*object);
        for (const auto& [key, value] : component.fields)
            if (const DataField* field = kind->FindField(key)) field->apply(*added, value, resources);
    }
    // The children follow the components, so the apply calls above run before this node's children
    // from the document are built.
    for (const auto& child : node.children) BuildTemplateNode(child, child.name, transform, resources);
    // Switched off last: until then components and children are added to a node that is itself
    // active.
    if (!node.active) object->SetActive(false);
    return object;
}

}  // namespace

bool DataNodePath::IsWellFormed(std::string_view path) {
    // Room for 24 steps up and 24 down, with a name of 64 bytes and a slash for each: 24 * 2 * 65
    // = 3120 bytes.
    if (path.empty() || path.size() > DataTemplateFormat::MaxDepth * 2 * (DataTemplateFormat::MaxNameBytes + 1)) return false;
    std::size_t start = 0;
    // The comparison includes the end so that a trailing slash yields its empty last step: "arm/"
    // splits into "arm" and "", and the empty name is refused.
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view step = path.substr(start, slash - start);
        if (step != ".." && !DataTemplateFormat::IsValidName(step)) return false;
        start = slash + 1;
    }
    return true;
}

// Null when a step finds no child or ".." goes past the topmost object. This walks the live
// hierarchy, so ".." may also climb out of a built template; for paths in a document CheckPath
// rules that out.
Transform* DataNodePath::Resolve(Transform* from, std::string_view path) {
    if (!from || !IsWellFormed(path)) return nullptr;
    Transform* at = from;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view step = path.substr(start, slash - start);
        if (step == "..") {
            at = at->parent();
        } else {
            Transform* next = nullptr;
            for (Transform* child : at->children())
                if (child->gameObject()->name() == step) {
                    next = child;
                    break;
                }
            at = next;
        }
        start = slash + 1;
    }
    return at;
}

// Climbs from `to` until it meets `from` or one of its ancestors, noting the nodes for the way
// down. From root/A/B to root/C/D it notes D and C, stops at root, adds ".." for B and for A, and
// gives "../../C/D". Two transforms without a common ancestor give an empty text, and so does a
// transform paired with itself.
std::string DataNodePath::Between(const Transform* from, const Transform* to) {
    if (!from || !to) return {};
    std::vector<const Transform*> down;
    const Transform* common = to;
    for (; common && common != from && !from->IsChildOf(common); common = common->parent()) down.push_back(common);
    if (!common) return {};
    std::string path;
    for (const Transform* up = from; up != common; up = up->parent()) path += path.empty() ? ".." : "/..";
    for (auto it = down.rbegin(); it != down.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->gameObject()->name();
    }
    return path;
}

bool DataTemplateFormat::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > MaxNameBytes) return false;
    // "/" is kept out because node paths are split at it.
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c <= 0x7e && c != '/' && c != '\\'; });
}

DataTemplateDocument DataTemplateReader::Read(std::string_view text, const DataTemplateReferences* references) {
    // The size cap comes first because it bounds the work of the two passes over the text that
    // follow.
    if (text.size() > DataTemplateFormat::MaxBytes) RefuseTemplate("it is larger than 1 MiB");
    CheckTemplateNesting(text);
    const TemplateJson json = ParseTemplateJson(text);
    return TemplateChecker(references).Document(json);
}

std::string DataTemplateWriter::Write(const DataTemplateDocument& document) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["template"] = DataTemplateFormat::Version;
    json["name"] = document.name;
    json["root"] = TemplateNodeJson(document.root);
    // Indented by one space per level, with a line break at the end.
    return json.dump(1) + "\n";
}

// The root's own pose and active state are recorded like those of its descendants. `name` is what
// Make gives the built root, while the object's own name stays in the root node.
DataTemplateDocument DataTemplateWriter::Capture(const GameObject& root, std::string name) {
    DataTemplateDocument document;
    document.name = std::move(name);
    document.root = CaptureTemplateNode(root);
    return document;
}

Template<GameObject> DataTemplate::Make(std::shared_ptr<const DataTemplateDocument> document,
                                        std::shared_ptr<const DataTemplateResources> resources) {
    if (!document) throw ArgumentNullException("document");
    if (!resources) throw ArgumentNullException("resources");
    // The builder shares ownership of both, so they live at least as long as it does. Building
    // reads them without changing them, so one document can serve repeated builds.
    return Template<GameObject>([document = std::move(document), resources = std::move(resources)](Transform* parent) {
        return BuildTemplateNode(document->root, document->name, parent, *resources);
    });
}

}  // namespace Engine
