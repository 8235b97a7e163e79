// avatar-content: the avatar content as data — the placeholder catalogue's generator, the built-in
// body's tree, a template file read back through the checked reader, items loaded through the
// content facade and the bare body rendered. Bad arguments print one line on stderr and exit 2.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/AvatarContentDump.h"
#include "tools/ContentSession.h"
#include <google/protobuf/util/json_util.h>

#include <map>
#include <memory>
#include <optional>

#include "app/asset/facade/AssetHandler.h"
#include "app/avatar/AvatarBody.h"
#include "app/define/LayerDefine.h"
#include "localserver/content/AvatarContentGenerator.h"
#include "tools/contentpack/ContentPackSupport.h"
#include "app/avatar/RigSnapshot.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/rx/Disposable.h"
#include "proto/master.pb.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/BoneFollower.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

namespace {

constexpr const char* usageText =
    "usage: avatar-content COMMAND [ARGS]\n"
    "commands:\n"
    "  generate OUT                         the catalogue: OUT/src, OUT/master and OUT/tree\n"
    "  body                                 the built-in body's nodes and components, depth first\n"
    "  dump FILE.tpl [--id ID]              a template through the reader, its folder as its package\n"
    "  load --serve URL --master DIR ID...  items through the content facade, instantiated\n"
    "  render-body --out FILE.png           the bare body as a 400x400 picture\n";

using Arguments = std::vector<std::string>;

// Writes the catalogue's sources, then builds them twice, first for the desktop and then for
// Android, and merges the second tree into the first. Returns 2 for bad arguments, 1 for an
// exception, or the package build's own nonzero code. OUT must not start with a dash, so a
// mistyped option never becomes a folder name.
int RunGenerate(const Arguments& args) {
    if (args.size() != 1 || args[0].empty() || args[0].starts_with("-")) {
        std::fprintf(stderr, "avatar-content: generate needs OUT\n");
        return 2;
    }
    const std::filesystem::path out = args[0];
    Engine::TestClock clock;
    Tamsine::LayerDefine::RegisterLayers();
    try {
        const auto counts = LocalServer::Content::AvatarContentGenerator::Write(out);
        // The package build reports each build on stdout; the summary below is this command's.
        std::ostringstream buildReport;
        // From here std::cout writes into buildReport, a local of this block. The old buffer has
        // to be put back on both the normal and the throwing path, or std::cout would keep
        // pointing at a destroyed stream. The report text itself is dropped.
        auto* saved = std::cout.rdbuf(buildReport.rdbuf());
        int built = 0;
        try {
            const std::string source = (out / "src").string();
            const std::string tree = (out / "tree").string();
            built = ContentPack::Build({source, tree});
            // The desktop tools read the desktop folder; the app, which runs as the phone build,
            // reads the Android one: the same packages, beside them under each build's hash.
            const std::filesystem::path phone = out / "tree-android";
            // The second build runs only if the first returned 0, and the merge only if both did,
            // so built keeps the first failing code.
            if (built == 0) built = ContentPack::Build({source, phone.string(), "--platform", "Android"});
            if (built == 0) {
                // For a package folder P, tree-android/P/Android moves to tree/P/Android. Entries
                // without an Android folder are skipped and go when the temporary tree is removed.
                // The rename expects tree/P to exist already, which is why the desktop build comes
                // first.
                for (const auto& entry : std::filesystem::directory_iterator(phone))
                    if (std::filesystem::is_directory(entry.path() / "Android"))
                        std::filesystem::rename(entry.path() / "Android", out / "tree" / entry.path().filename() / "Android");
                std::filesystem::remove_all(phone);
            }
        } catch (...) {
            std::cout.rdbuf(saved);
            throw;
        }
        std::cout.rdbuf(saved);
        // Checked only after std::cout is restored. A failed build prints no summary, and its code
        // becomes the exit code.
        if (built != 0) return built;
        std::printf("items %d skins %d rooms %d packages %d\n", counts.items, counts.skins, counts.rooms, counts.packages);
        return 0;
    } catch (const ContentPack::Refused& refused) {
        std::fprintf(stderr, "avatar-content: %s\n", refused.message.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "avatar-content: %s\n", error.what());
    }
    return 1;
}
// A coordinate as the listings print it: short, and never "-0".
std::string BodyNumber(float value) {
    // Negative zero compares equal to 0, so it leaves here as "0". Other values get six
    // significant digits: 0.5 prints as "0.5", 1234567 as "1.23457e+06".
    if (value == 0) return "0";
    std::ostringstream out;
    out << std::setprecision(6) << value;
    return out.str();
}

// The first matching cast decides the name. A component of another type is still listed, under the
// general name.
std::string BodyComponentKind(const Engine::Component& component) {
    if (dynamic_cast<const Engine::SpriteRenderer*>(&component)) return "SpriteRenderer";
    if (dynamic_cast<const Engine::SpriteMask*>(&component)) return "SpriteMask";
    if (dynamic_cast<const Engine::BoneFollower*>(&component)) return "BoneFollower";
    return "Component";
}

// Prints a node's line, then its components, then its children recursively. Positions are local to
// the parent. The root's path "." is not carried into its children: a child Hip is listed as
// "Hip", and a child Leg below it as "Hip/Leg".
void ListBodyNode(const Engine::Transform& node, const std::string& path) {
    const Engine::Vector3 at = node.localPosition();
    std::printf("node %s %d %s %s %s\n", path.c_str(), node.gameObject()->activeSelf() ? 1 : 0, BodyNumber(at.x).c_str(),
                BodyNumber(at.y).c_str(), BodyNumber(at.z).c_str());
    for (const Engine::Component* component : node.gameObject()->GetComponents<Engine::Component>()) {
        // The node's transform is itself a component, and its line has already been printed above.
        if (component == &node) continue;
        std::printf("comp %s %s\n", path.c_str(), BodyComponentKind(*component).c_str());
    }
    for (const Engine::Transform* child : node.children()) {
        const std::string& name = child->gameObject()->name();
        ListBodyNode(*child, path == "." ? name : path + "/" + name);
    }
}

// Shared by body and render-body. Registration comes before the load, which looks the body up by
// its path. The instance stays in the scene, and neither caller destroys it.
Engine::GameObject* MakeBareBody() {
    Tamsine::AvatarBody::Register();
    return Engine::Template<Engine::GameObject>::Load(std::string(Tamsine::AvatarBody::Path)).Instantiate();
}

int RunBody(const Arguments& args) {
    if (!args.empty()) {
        std::fprintf(stderr, "avatar-content: body takes no arguments\n");
        return 2;
    }
    // Not read here, but in place before the first scene object is made, as in load and
    // render-body.
    Engine::TestClock clock;
    ListBodyNode(*MakeBareBody()->transform(), ".");
    return 0;
}
int RunDump(const Arguments& args) { return Tools::AvatarContentDump(args); }
// Each id's category from the item tables of a --master folder (every *.json file in it).
std::optional<std::map<std::string, pb::ItemCategory>> ReadItemCategories(const std::filesystem::path& folder) {
    // An empty optional means the folder is missing or one of its tables does not parse, while a
    // folder without .json files gives an empty map. One bad file fails the whole read.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified, and emplace below keeps the first category seen for an id.
    // Sorting makes the result repeatable: if a.json and b.json both hold an id, a.json wins.
    std::sort(files.begin(), files.end());
    std::map<std::string, pb::ItemCategory> categories;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        pb::MasterData table;
        // The default parse options also refuse fields that the message does not know, so every
        // .json file in the folder has to fit pb::MasterData. Tables without items are fine and
        // are skipped next.
        if (!google::protobuf::util::JsonStringToMessage(text, &table).ok()) return std::nullopt;
        if (!table.has_item()) continue;
        for (const auto& row : table.item().data_list()) categories.emplace(row.item_id(), row.category());
    }
    return categories;
}

// This and the room test below are range checks on enum numbers. A category added to the proto
// counts as avatar or room purely by where its number falls.
bool IsAvatarCategoryOfLoad(pb::ItemCategory category) { return category >= pb::DRESS && category <= pb::FACELINE; }
bool IsRoomCategoryOfLoad(pb::ItemCategory category) { return category >= pb::SPACE && category <= pb::QUAD_PLACE; }

// Adds to the caller's counters, which must start at zero. Inactive nodes are counted too. A root
// with two children that carry one renderer each gives nodes=3 and renderers=2.
void CountInstance(const Engine::Transform& node, int& nodes, int& renderers) {
    ++nodes;
    renderers += static_cast<int>(node.gameObject()->GetComponents<Engine::SpriteRenderer>().size());
    for (const Engine::Transform* child : node.children()) CountInstance(*child, nodes, renderers);
}

int RunLoad(const Arguments& args) {
    std::string serve;
    std::string master;
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option that is the last argument has no value to take, so it falls through to the
        // refusal below. Repeating an option replaces its earlier value.
        if ((args[i] == "--serve" || args[i] == "--master") && i + 1 < args.size()) {
            (args[i] == "--serve" ? serve : master) = args[i + 1];
            ++i;
        } else if (args[i].starts_with("-")) {
            std::fprintf(stderr, "avatar-content: load does not take %s\n", args[i].c_str());
            return 2;
        } else {
            ids.push_back(args[i]);
        }
    }
    if (serve.empty() || master.empty() || ids.empty()) {
        std::fprintf(stderr, "avatar-content: load needs --serve URL --master DIR and at least one ID\n");
        return 2;
    }
    if (!serve.starts_with("http://") && !serve.starts_with("https://")) {
        std::fprintf(stderr, "avatar-content: --serve needs an http or https address\n");
        return 2;
    }
    // Read before the session is made, so an unusable folder is reported without contacting the
    // server.
    const auto categories = ReadItemCategories(master);
    if (!categories) {
        std::fprintf(stderr, "avatar-content: %s holds no readable master tables\n", master.c_str());
        return 1;
    }

    Engine::TestClock clock;
    Tools::ContentSession session(clock, serve);
    if (!session.LoadManifest()) {
        std::fprintf(stderr, "avatar-content: the content at %s did not load\n", session.base().c_str());
        return 1;
    }
    auto& asset = session.asset();

    for (const std::string& id : ids) {
        const auto found = categories->find(id);
        // An id missing from the tables is no error: unless its category falls in one of the two
        // ranges, nothing is requested and it is reported as none.
        const pb::ItemCategory category = found == categories->end() ? pb::ITEM_CATEGORY_NONE : found->second;
        std::shared_ptr<Tamsine::AssetHandler::ItemTemplate> loaded;
        if (IsAvatarCategoryOfLoad(category) || IsRoomCategoryOfLoad(category)) {
            auto stream = IsAvatarCategoryOfLoad(category) ? asset.AvatarItem().LoadVariantAsync(id, "", true)
                                                           : asset.RoomItem().LoadVariantAsync(id, "", true);
            // The handlers write to loaded and ended by reference, so the subscription is disposed
            // before this block ends. If the stream delivers more than one template, the last one
            // stays.
            bool ended = false;
            Engine::CompositeDisposable watch;
            watch.Add(stream.Subscribe([&](const std::shared_ptr<Tamsine::AssetHandler::ItemTemplate>& got) { loaded = got; },
                                       [&] { ended = true; }));
            session.RunUntil([&] { return ended; });
            watch.Dispose();
        }
        // An item that did not load gets its own line and the loop goes on, so the command still
        // exits 0.
        if (!loaded) {
            std::printf("item %s none\n", id.c_str());
            continue;
        }
        Engine::GameObject* instance = loaded->Instantiate();
        int nodes = 0;
        int renderers = 0;
        CountInstance(*instance->transform(), nodes, renderers);
        std::printf("item %s nodes=%d renderers=%d\n", id.c_str(), nodes, renderers);
        // Removed at once, so instances do not pile up in the scene from one id to the next.
        Engine::Object::DestroyImmediate(instance);
    }
    std::fflush(stdout);
    return 0;
}
int RunRenderBody(const Arguments& args) {
    if (args.size() != 2 || args[0] != "--out" || args[1].empty()) {
        std::fprintf(stderr, "avatar-content: render-body needs --out FILE.png\n");
        return 2;
    }
    Engine::TestClock clock;
    MakeBareBody();
    // One frame, so every mesh stands where its bone is.
    clock.Advance();
    const auto bytes = Tamsine::RigSnapshot::Take({}).EncodePng();
    std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check below also catches a write that fails
    // only at this point.
    out.close();
    if (bytes.empty() || !out) {
        std::fprintf(stderr, "avatar-content: cannot write %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}

struct Command {
    std::string_view name;
    std::function<int(const Arguments&)> run;
};

// The name is matched exactly by main, and the first match runs. A new command needs an entry here
// and a line in usageText.
const Command commands[] = {
    {"generate", RunGenerate}, {"body", RunBody}, {"dump", RunDump}, {"load", RunLoad}, {"render-body", RunRenderBody},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "avatar-content: a command is required (see --help)\n");
        return 2;
    }
    const std::string first = argv[1];
    if (first == "--help" || first == "-h") {
        std::fputs(usageText, stdout);
        return 0;
    }
    Arguments rest(argv + 2, argv + argc);
    // Help is looked for among all arguments before a command runs, so "generate OUT --help"
    // writes nothing. It also means no command can receive -h as a value.
    for (const auto& arg : rest) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(usageText, stdout);
            return 0;
        }
    }
    for (const auto& command : commands)
        if (command.name == first) return command.run(rest);
    std::fprintf(stderr, "avatar-content: unknown command %s\n", first.c_str());
    return 2;
}
