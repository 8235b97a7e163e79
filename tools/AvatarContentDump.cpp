/*
 * Prints the tree of one template file after running it through the engine's reader. The arguments
 * are settled first, then the file's folder is indexed, the document is read with that index
 * answering for the entries it refers to, and its name is compared with the file's and with the
 * optional id. Each refusal is thrown and ends in one error line. Printing starts only once all
 * checks have passed, so a refused template leaves nothing on stdout.
 */
#include "tools/AvatarContentDump.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

#include "app/asset/TemplateAsset.h"
#include "app/asset/TemplateKinds.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/DataTemplate.h"

namespace Tools {

namespace {

namespace fs = std::filesystem;

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 names pass through
// untouched.
std::string LowerOfDump(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A coordinate as the listings print it: short, and never "-0".
std::string DumpNumber(float value) {
    // Negative zero also compares equal to 0, so it is caught here before the stream could print
    // its sign. Other values get six significant digits: 1234567 prints as 1.23457e+06.
    if (value == 0) return "0";
    std::ostringstream out;
    out << std::setprecision(6) << value;
    return out.str();
}

// Thrown for refusals found in this tool, beside the engine's own FormatException; the message is
// what follows "error ".
struct Refused {
    std::string message;
};

// The folder's files as the entries contentpack would make of them: lower-cased stems, the kind
// by extension.
class FolderPackage final : public Engine::DataTemplateReferences {
public:
    explicit FolderPackage(const fs::path& folder) {
        std::error_code error;
        for (const auto& file : fs::directory_iterator(folder, error)) {
            if (!file.is_regular_file() || file.path().filename().string().starts_with(".")) continue;
            const std::string stem = LowerOfDump(file.path().stem().string());
            const std::string extension = LowerOfDump(file.path().extension().string());
            // The key is the stem without its extension, so hat.png and Hat.wav collide, and the
            // template file takes a key too. The first file met stays and is only marked, which
            // lets Check refuse the name whichever came first.
            auto [at, added] = entries_.emplace(stem, Entry{extension, file.path()});
            if (!added) at->second.repeated = true;
        }
        // A folder that cannot be opened gives an end iterator, so the loop is skipped; only this
        // test tells it from an empty folder.
        if (error) throw Refused{"cannot list the folder " + folder.string()};
    }

    // An empty result means the reference is accepted, otherwise it is the reason for refusal.
    // Keys are lower case and the entry is looked up as given. A kind other than Sound is held to
    // the texture rules.
    std::string Check(Engine::DataReferenceKind kind, const std::string& entry) const override {
        const auto found = entries_.find(entry);
        if (found == entries_.end()) return "the folder has no such entry";
        if (found->second.repeated) return "the folder has more than one file of that name";
        if (kind == Engine::DataReferenceKind::Sound) return found->second.extension == ".wav" ? "" : "it is not a sound entry";
        if (found->second.extension != ".png") return "it is not a texture entry";
        return TextureSize(found->second.path);
    }

private:
    struct Entry {
        std::string extension;
        fs::path path;
        bool repeated = false;
    };

    // Reads the header alone: 8 signature bytes, the first chunk's length and type, then width at
    // byte 16 and height at byte 20. A file shorter than 24 bytes fails the read and counts as no
    // PNG.
    static std::string TextureSize(const fs::path& path) {
        unsigned char header[24] = {};
        std::ifstream in(path, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return "it is not a PNG file";
        static constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        if (!std::equal(std::begin(signature), std::end(signature), header)) return "it is not a PNG file";
        // PNG stores numbers big-endian: 00 00 04 00 gives 1024. The casts come before the shifts
        // because a byte would otherwise widen to a signed int, and 24 places could reach its sign
        // bit.
        auto big = [&](int at) {
            return static_cast<unsigned long>(header[at]) << 24 | static_cast<unsigned long>(header[at + 1]) << 16 |
                   static_cast<unsigned long>(header[at + 2]) << 8 | header[at + 3];
        };
        const auto side = static_cast<unsigned long>(Engine::DataTemplateFormat::MaxTextureSide);
        if (big(16) > side || big(20) > side) return "the texture is larger than 2048 a side";
        return {};
    }

    std::map<std::string, Entry> entries_;
};

// At most one byte past the cap, so that a huge file is refused without being read whole.
std::string ReadTemplateFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Refused{"cannot read " + path.string()};
    std::string text(Engine::DataTemplateFormat::MaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eof and fail but not bad, so it is no error; gcount then
    // gives the length really read.
    if (in.bad()) throw Refused{"cannot read " + path.string()};
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// Depth first, a node's components before its children. The root is "." and its children drop that
// prefix, giving "body" and then "body/hat".
void PrintDumpNode(const Engine::DataTemplateNode& node, const std::string& path) {
    std::printf("node %s %d %s %s %s\n", path.c_str(), node.active ? 1 : 0, DumpNumber(node.position.x).c_str(),
                DumpNumber(node.position.y).c_str(), DumpNumber(node.position.z).c_str());
    for (const auto& component : node.components) std::printf("comp %s %s\n", path.c_str(), component.type.c_str());
    for (const auto& child : node.children) PrintDumpNode(child, path == "." ? child.name : path + "/" + child.name);
}

int DumpUsage(const std::string& message) {
    std::fprintf(stderr, "avatar-content: dump %s\n", message.c_str());
    return 2;
}

}  // namespace

int AvatarContentDump(const std::vector<std::string>& args) {
    std::string file;
    std::optional<std::string> id;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--id") {
            // Refuses an --id without a value as well as a second one. The value is consumed here,
            // so it may itself start with a dash.
            if (i + 1 >= args.size() || id) return DumpUsage("needs one --id ID");
            id = args[++i];
        } else if (args[i].starts_with("-")) {
            return DumpUsage("does not know " + args[i]);
        } else if (!file.empty()) {
            return DumpUsage("takes one FILE.tpl");
        } else {
            file = args[i];
        }
    }
    if (file.empty() || LowerOfDump(fs::path(file).extension().string()) != ".tpl") return DumpUsage("needs FILE.tpl");

    try {
        Tamsine::TemplateKinds::Register();
        const fs::path path(file);
        // A bare "hat.tpl" has an empty parent path, which cannot be listed, so the current folder
        // stands in.
        const FolderPackage package(path.parent_path().empty() ? fs::path(".") : path.parent_path());
        const auto document = Engine::DataTemplateReader::Read(ReadTemplateFile(path), &package);
        if (const auto why = Tamsine::TemplateAsset::CheckName(document.name, LowerOfDump(path.stem().string())); !why.empty())
            throw Refused{why};
        // Letter case is ignored here, but the message shows both names as written.
        if (id && LowerOfDump(*id) != LowerOfDump(document.name))
            throw Refused{"the document is named \"" + document.name + "\", not \"" + *id + "\""};
        PrintDumpNode(document.root, ".");
        return 0;
    } catch (const Refused& refused) {
        std::fprintf(stderr, "error %s\n", refused.message.c_str());
    } catch (const Engine::FormatException& e) {
        std::fprintf(stderr, "error %s\n", e.Message().c_str());
    }
    return 1;
}

}  // namespace Tools
