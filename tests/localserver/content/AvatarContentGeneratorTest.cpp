/*
 * Writes the generated avatar and room content into a temporary folder once for the whole suite
 * and checks it the way its readers see it. The tests compare a second run byte for byte, load the
 * master tables through MasterStore and look up icons and packages by the paths that AssetHelper
 * gives. Templates are read back, built into game objects with a package made from the generated
 * folder, and checked for their components and for single rendered pixels. The shared folder is
 * only read, so the tests do not depend on their order, but objects built in the scene must be
 * destroyed before the next snapshot.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/asset/AssetHelper.h"
#include "app/asset/TemplateAsset.h"
#include "app/asset/TemplateKinds.h"
#include "app/avatar/AvatarBody.h"
#include "app/avatar/AvatarItemConfiguration.h"
#include "app/avatar/RigSnapshot.h"
#include "app/define/LayerDefine.h"
#include "app/room/RoomItemObject.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/core/Utf16.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DataTemplate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "localserver/MasterStore.h"
#include "localserver/content/AvatarCatalogue.h"
#include "localserver/content/AvatarContentGenerator.h"

namespace AvatarContentGeneratorTesting {

namespace fs = std::filesystem;
using Engine::Color32;
using LocalServer::Content::AvatarCatalogue;
using LocalServer::Content::AvatarContentGenerator;
using LocalServer::Content::CatalogueItem;

// Opens in binary mode, so the bytes arrive unchanged on any platform. A file that cannot be
// opened gives an empty vector and no error.
std::vector<std::uint8_t> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The keys are paths relative to the root with forward slashes, so two trees in different places
// can be compared name by name. Folders themselves are not listed, so an empty one goes unnoticed.
std::map<std::string, std::vector<std::uint8_t>> FilesBelow(const fs::path& root) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = ReadAll(entry.path());
    return files;
}

// A path for one run's output that is deleted with the object. The folder itself is not created
// here: the generator gets a path where nothing exists yet, as it refuses a folder that already
// holds something.
struct TempFolder {
    fs::path path;
    TempFolder() {
        // The process id keeps parallel test processes apart and the counter keeps the folders
        // within one process apart.
        path = fs::temp_directory_path() / ("avatar-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        fs::remove_all(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        // The overload with an error code does not throw, which matters in a destructor: an
        // exception leaving it would end the whole test program.
        fs::remove_all(path, ignored);
    }
    static int& counter() {
        static int n = 0;
        return n;
    }
};

// A package folder of the source tree as the template's package: entries are its files' stems.
class FolderPackage : public Engine::DataTemplateReferences, public Engine::DataTemplateResources {
public:
    explicit FolderPackage(fs::path folder) : folder_(std::move(folder)) {}

    // Follows the reader's convention that an empty text means the entry exists and anything else
    // is the complaint. Any kind other than a texture is looked up as a .wav file.
    std::string Check(Engine::DataReferenceKind kind, const std::string& entry) const override {
        const char* extension = kind == Engine::DataReferenceKind::Texture ? ".png" : ".wav";
        return fs::is_regular_file(folder_ / (entry + extension)) ? "" : "no entry " + entry;
    }
    std::shared_ptr<Engine::Texture2D> Texture(const std::string& entry) const override {
        auto bytes = ReadAll(folder_ / (entry + ".png"));
        auto texture = Engine::Texture2D::Create(2, 2);
        // A picture that cannot be decoded becomes a null texture here and not an exception.
        if (!texture->LoadImage(bytes)) return nullptr;
        return texture;
    }
    // Sounds are only checked for existence by Check and never loaded, so an item built with this
    // package gets null clips.
    std::shared_ptr<Engine::AudioClip> Sound(const std::string&) const override { return nullptr; }

private:
    fs::path folder_;
};

class AvatarContentGeneratorTest : public ::testing::Test {
protected:
    Engine::TestClock clock;
    // A pointer, so that the folder is made and removed at set points of the suite and not during
    // static initialisation and exit.
    static inline TempFolder* content = nullptr;

    static void SetUpTestSuite() {
        // The suite's set-up runs before any fixture object exists, so the clock member is not
        // there yet and the generator gets one of its own. For the same reason the layers are
        // registered here as well as in SetUp.
        Engine::TestClock setup;
        Tamsine::LayerDefine::RegisterLayers();
        content = new TempFolder();
        AvatarContentGenerator::Write(content->path);
    }
    static void TearDownTestSuite() {
        // Deleting the object also removes the generated files from the disk.
        delete content;
        content = nullptr;
    }
    void SetUp() override {
        Tamsine::LayerDefine::RegisterLayers();
        Tamsine::TemplateKinds::Register();
    }

    // Only for items that have a package. PackageOf is empty for a skin, which would make this the
    // builds folder itself.
    static fs::path PackageFolder(const CatalogueItem& item) {
        return content->path / "src" / "builds" / "main" / AvatarContentGenerator::PackageOf(item);
    }
    // The template file carries the id in its original case, unlike the icons, whose file names
    // are lower case.
    static std::string TemplateText(const CatalogueItem& item) {
        auto bytes = ReadAll(PackageFolder(item) / (item.id + ".tpl"));
        return std::string(bytes.begin(), bytes.end());
    }
    // The item's template, read back through the checked reader and built with its package.
    static Engine::GameObject* Instantiate(const CatalogueItem& item) {
        // The same package serves twice: the reader checks the template's references against it,
        // and the built template takes its textures from it. The caller has to destroy the
        // returned object.
        auto package = std::make_shared<FolderPackage>(PackageFolder(item));
        auto document = std::make_shared<Engine::DataTemplateDocument>(
            Engine::DataTemplateReader::Read(TemplateText(item), package.get()));
        return Engine::DataTemplate::Make(document, package).Instantiate();
    }
};

TEST_F(AvatarContentGeneratorTest, TheSameCatalogueGivesTheSameBytes) {
    TempFolder again;
    const auto counts = AvatarContentGenerator::Write(again.path);
    // These totals change with the catalogue and must be updated whenever an item, skin or room is
    // added or removed.
    EXPECT_EQ(counts.items, 24);
    EXPECT_EQ(counts.skins, 36);
    EXPECT_EQ(counts.rooms, 12);
    const auto first = FilesBelow(content->path);
    const auto second = FilesBelow(again.path);
    // Equal sizes, together with each name of the first run being found in the second, mean that
    // both runs wrote the same set of files.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        auto other = second.find(name);
        ASSERT_NE(other, second.end()) << name;
        // Compared inside EXPECT_TRUE so that a difference prints the file's name and not the
        // contents of two pictures.
        EXPECT_TRUE(other->second == bytes) << name;
    }
    // A folder that already holds something is not written into.
    EXPECT_THROW(AvatarContentGenerator::Write(again.path), std::runtime_error);
}

TEST_F(AvatarContentGeneratorTest, EveryItemHasItsPackageIconsAndMasterRow) {
    LocalServer::MasterStore store;
    // Loads the tables through the server's own store, so a table it cannot read fails here and
    // not first in a running server.
    store.LoadFolder(content->path / "master");
    ASSERT_EQ(store.TableNames(), (std::vector<std::string>{"ItemMaster", "ThemeMaster"}));
    pb::GetMasterRequest request;
    const auto answer = store.Answer(request);
    // Collects the item ids of the tables that hold item rows. The others, such as the themes, are
    // passed over.
    std::set<std::string> rows;
    for (const auto& table : answer.modified_list())
        if (table.has_item())
            for (const auto& row : table.item().data_list()) rows.insert(row.item_id());

    const fs::path builds = content->path / "src" / "builds" / "main";
    for (const CatalogueItem& item : AvatarCatalogue::Items()) {
        EXPECT_TRUE(rows.contains(item.id)) << item.id;
        const std::string lower = Engine::ToLowerInvariant(item.id);
        const std::string kind = item.IsRoom() ? "room" : "avatar";
        // The result is dereferenced without a check, so this relies on AssetHelper finding a
        // theme in each catalogue id.
        const std::string theme = Engine::ToLowerInvariant(*Tamsine::AssetHelper::GetThemeId(item.id));
        EXPECT_TRUE(fs::is_regular_file(builds / kind / "thumbs_s" / theme / (lower + "_s.png"))) << item.id;
        EXPECT_TRUE(fs::is_regular_file(builds / kind / "thumbs_l" / theme / (lower + "_l.png"))) << item.id;
        // A skin has a master row and icons but no package, so there is no template to read and
        // the loop moves on.
        if (item.IsSkin()) {
            EXPECT_EQ(AvatarContentGenerator::PackageOf(item), "") << item.id;
            continue;
        }
        EXPECT_EQ(AvatarContentGenerator::PackageOf(item), Tamsine::AssetHelper::GetAssetBundleName(item.id));
        // The template's name is the item id and matches its entry, case aside.
        const auto document = Engine::DataTemplateReader::Read(TemplateText(item), nullptr);
        EXPECT_EQ(document.name, item.id);
        // CheckName answers an empty text when the names agree. It is given the lower-case id as
        // the entry, while the template keeps the original case.
        EXPECT_EQ(Tamsine::TemplateAsset::CheckName(document.name, lower), "") << item.id;
    }
}

// Every documented id is number 1 of its theme: "C00001-A-001-NAME" and "R00001-S-001-NAME". Only
// a skin's number is its colour.
TEST(AvatarCatalogueTest, ItemsAreNumberOneButTheLimitFillersAndEverySkinItsColour) {
    // The further ribbons, dress, tops and backdrop count on from 2, so that the outfit limits can
    // be reached.
    const std::set<std::string> counted{"C00001-A-002-ribbon02", "C00001-A-003-ribbon03", "C00001-A-004-ribbon04",
                                        "C00001-A-005-ribbon05", "C00001-A-006-ribbon06", "C00001-A-003-dress03",
                                        "R00001-S-003-top03",    "R00001-S-004-top04",    "R00001-S-002-space02"};
    // Counts how many of the listed exceptions were met, so that the list cannot keep an id which
    // the catalogue no longer has.
    std::size_t found = 0;
    for (const CatalogueItem& item : AvatarCatalogue::Items()) {
        // The editor's default face line keeps the id the editor asks for.
        if (item.id == "C00003-A-001-faceline") continue;
        const std::string prefix = item.IsRoom() ? "R00001-S-" : "C00001-A-";
        // Must hold before going on, because the skin check below cuts the id at the length of
        // this prefix.
        ASSERT_EQ(item.id.substr(0, prefix.size()), prefix) << item.id;
        if (item.IsSkin()) {
            // Takes the three digits after the prefix and rebuilds the id from them. For
            // "C00001-A-005-skinc" that is "005", so the id must be exactly the prefix, the number
            // and "-skinc".
            EXPECT_EQ(item.id, prefix + item.id.substr(prefix.size(), 3) + "-skinc") << item.id;
            EXPECT_GE(Tamsine::AssetHelper::GetColorId(item.id), 1) << item.id;
            continue;
        }
        if (counted.contains(item.id)) {
            ++found;
            continue;
        }
        // The number in the id is not the one in the name: "C00001-A-001-hair02" is number 001
        // although its name ends in 02.
        EXPECT_EQ(item.id, prefix + "001-" + item.name) << item.id;
    }
    EXPECT_EQ(found, counted.size());
    for (const char* id : {"C00001-A-001-hair02", "C00001-A-001-dress02", "R00001-S-001-top02", "C00001-A-005-skinc",
                           "C00003-A-001-faceline"})
        EXPECT_NE(AvatarCatalogue::Find(id), nullptr) << id;
    // Each probe must name an item of the catalogue, or the pixel test below would have nothing to
    // build.
    for (const auto& probe : AvatarCatalogue::Probes()) EXPECT_NE(AvatarCatalogue::Find(probe.id), nullptr) << probe.id;
}

TEST_F(AvatarContentGeneratorTest, ItemsBuildWithTheirRigAndDataComponents) {
    for (const CatalogueItem& item : AvatarCatalogue::Items()) {
        // Skins have no template, so there is nothing to build for them.
        if (item.IsSkin()) continue;
        Engine::GameObject* root = Instantiate(item);
        ASSERT_NE(root, nullptr) << item.id;
        EXPECT_EQ(root->name(), item.id);
        if (item.IsRoom()) {
            auto* object = root->GetComponent<Tamsine::RoomItemObject>();
            ASSERT_NE(object, nullptr) << item.id;
            EXPECT_EQ(static_cast<int>(object->RoomItemType()), item.roomItemType) << item.id;
            // One position for each slot and one renderer for each part. A part lost between
            // writing and reading the template shows up as a smaller count.
            EXPECT_EQ(object->Position().size(), item.slots.size()) << item.id;
            EXPECT_EQ(object->SpriteRenderers().size(), item.parts.size()) << item.id;
        } else {
            auto* config = root->GetComponent<Tamsine::AvatarItemConfiguration>();
            ASSERT_NE(config, nullptr) << item.id;
            EXPECT_EQ(config->itemCategory, item.category) << item.id;
            EXPECT_NE(root->transform()->Find("bone"), nullptr) << item.id;
            // The left-facing mesh is needed for every item that is not a room, but the
            // right-facing one must exist exactly when the item turns. A needless one fails just
            // like a missing one.
            EXPECT_NE(root->transform()->Find("mesh/left_down"), nullptr) << item.id;
            EXPECT_EQ(root->transform()->Find("mesh/right_down") != nullptr, item.turns) << item.id;
        }
        Engine::Object::DestroyImmediate(root);
    }
}

// Text for the failure messages. An empty optional reads "outside", and a plain colour converts to
// the optional by itself.
std::string DescribeProbe(std::optional<Color32> c) {
    if (!c) return "outside";
    return "(" + std::to_string(c->r) + ", " + std::to_string(c->g) + ", " + std::to_string(c->b) + ", " +
           std::to_string(c->a) + ")";
}

TEST_F(AvatarContentGeneratorTest, TheCatalogueProbesOfEachItemAlone) {
    // One view for all probes, so their points are measured in the same frame. Changing it can
    // move a point to another pixel or out of the picture.
    const Tamsine::RigSnapshot::View view{480, 480, 8, {0, 5}};
    for (const auto& probe : AvatarCatalogue::Probes()) {
        const CatalogueItem* item = AvatarCatalogue::Find(probe.id);
        ASSERT_NE(item, nullptr) << probe.id;
        Engine::GameObject* root = Instantiate(*item);
        Engine::GameObject* mask = nullptr;
        if (probe.turned) {
            // Turned: the right-facing variants show, and the whole item is mirrored.
            for (auto* renderer : root->GetComponentsInChildren<Engine::SpriteRenderer>(true)) {
                const std::string& name = renderer->gameObject()->name();
                // Only the parts marked as facing left or right are switched. Parts with neither
                // mark stay as they are and are just mirrored with the root.
                if (name.find("@ld") != std::string::npos) renderer->gameObject()->SetActive(false);
                if (name.find("@rd") != std::string::npos) renderer->gameObject()->SetActive(true);
            }
            root->transform()->SetLocalScale({-1, 1, 1});
        }
        if (item->id.ends_with("paint01")) {
            // Face paint shows only inside the body's head outline.
            mask = Engine::GameObject::Create("head_outline_mask");
            mask->transform()->SetPosition({0, 5.6f, 0});
            mask->AddComponent<Engine::SpriteMask>()->SetSprite(Tamsine::AvatarBody::MeshSprite("head"));
        }
        const auto got = Tamsine::RigSnapshot::Take(view).At(probe.at);
        ASSERT_TRUE(got) << probe.id;
        const std::string where = probe.id + " at (" + std::to_string(probe.at.x) + ", " + std::to_string(probe.at.y) + ")" +
                                  (probe.turned ? " turned" : "");
        if (probe.colour) {
            // A channel may differ by up to 2: where 200 is wanted, 198 to 202 pass and 203 fails.
            // Alpha is not compared with the probe but must be at least 253, so the pixel is
            // practically opaque.
            auto off = [](int a, int b) { return std::abs(a - b) > 2; };
            EXPECT_FALSE(off(got->r, probe.colour->r) || off(got->g, probe.colour->g) || off(got->b, probe.colour->b) ||
                         got->a < 253)
                << where << ": got " << DescribeProbe(got) << ", want " << DescribeProbe(probe.colour);
        } else {
            // A probe without a colour marks a spot the item must leave empty. Here there is no
            // tolerance: alpha has to be exactly 0.
            EXPECT_EQ(got->a, 0) << where << ": got " << DescribeProbe(got);
        }
        // The snapshot is given only a view and no object, so an item or mask left behind could
        // show up in the picture of the next probe.
        Engine::Object::DestroyImmediate(root);
        if (mask) Engine::Object::DestroyImmediate(mask);
    }
}

}  // namespace AvatarContentGeneratorTesting
