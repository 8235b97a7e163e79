// Costs of the avatar content: reading and checking the catalogue's largest data-only template,
// and building a dress from its template with its package's pictures (per instance, destroyed
// again), in microseconds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/asset/TemplateKinds.h"
#include "app/define/LayerDefine.h"
#include "engine/core/TestClock.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DataTemplate.h"
#include "engine/scene/GameObject.h"
#include "localserver/content/AvatarCatalogue.h"
#include "localserver/content/AvatarContentGenerator.h"

namespace {

namespace fs = std::filesystem;
using LocalServer::Content::AvatarCatalogue;
using LocalServer::Content::AvatarContentGenerator;

// Opened in binary mode, so the string holds the file's bytes unchanged and its size is the file's
// size, which pictures and the byte counts below rely on. A file that cannot be opened gives an
// empty string.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A package folder of the generated source as a template's package.
class FolderPackageOfBench : public Engine::DataTemplateReferences, public Engine::DataTemplateResources {
public:
    explicit FolderPackageOfBench(fs::path folder) : folder_(std::move(folder)) {}
    // An empty answer means the entry exists, any other text is the complaint. Every kind but
    // Texture is looked up as a .wav, so a texture "a" needs a.png in the folder.
    std::string Check(Engine::DataReferenceKind kind, const std::string& entry) const override {
        const char* extension = kind == Engine::DataReferenceKind::Texture ? ".png" : ".wav";
        return fs::is_regular_file(folder_ / (entry + extension)) ? "" : "no entry " + entry;
    }
    // Decoded once, as a loaded package's pictures are: instances share them.
    std::shared_ptr<Engine::Texture2D> Texture(const std::string& entry) const override {
        // A picture that failed to decode is kept as null and found here too, so it is not read
        // again.
        if (auto found = textures_.find(entry); found != textures_.end()) return found->second;
        const std::string bytes = ReadText(folder_ / (entry + ".png"));
        auto texture = Engine::Texture2D::Create(2, 2);
        if (!texture->LoadImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()})) texture = nullptr;
        textures_[entry] = texture;
        return texture;
    }
    // No clip is built for a sound, even for an entry whose .wav Check has found.
    std::shared_ptr<Engine::AudioClip> Sound(const std::string&) const override { return nullptr; }

private:
    fs::path folder_;
    // Mutable because Texture is const in the interface and still has to fill the cache.
    mutable std::map<std::string, std::shared_ptr<Engine::Texture2D>> textures_;
};

// The catalogue generated once into a temporary folder.
struct GeneratedContent {
    // The process id keeps two runs at the same time out of each other's folder. As a member
    // initialiser it is set before the constructor's body uses it.
    fs::path root = fs::temp_directory_path() / ("bench-avatar-content-" + std::to_string(::getpid()));
    GeneratedContent() {
        Engine::TestClock clock;
        Tamsine::LayerDefine::RegisterLayers();
        Tamsine::TemplateKinds::Register();
        fs::remove_all(root);
        AvatarContentGenerator::Write(root);
    }
    ~GeneratedContent() {
        // The overload with an error code does not throw, and an exception leaving a destructor
        // would end the program.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path PackageOf(const LocalServer::Content::CatalogueItem& item) const {
        return root / "src" / "builds" / "main" / AvatarContentGenerator::PackageOf(item);
    }
    // Built at the first call and removed at exit. Both benchmarks call it before their timed
    // loops, so generating the catalogue is not measured, however often the library reruns them.
    static GeneratedContent& Instance() {
        static GeneratedContent content;
        return content;
    }
};

void BM_ReadTheLargestTemplate(benchmark::State& state) {
    Engine::TestClock clock;
    auto& content = GeneratedContent::Instance();
    std::string largest;
    fs::path package;
    for (const auto& item : AvatarCatalogue::Items()) {
        if (item.IsSkin()) continue;
        std::string text = ReadText(content.PackageOf(item) / (item.id + ".tpl"));
        // Strictly larger, so of two templates of equal size the first stays.
        if (text.size() > largest.size()) {
            largest = std::move(text);
            package = content.PackageOf(item);
        }
    }
    FolderPackageOfBench references(package);
    for (auto _ : state) benchmark::DoNotOptimize(Engine::DataTemplateReader::Read(largest, &references));
    // Lets the library report a rate: 1000 iterations over a 20000-byte template count as 20000000
    // bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(largest.size()));
    state.SetLabel(std::to_string(largest.size()) + " bytes");
}
BENCHMARK(BM_ReadTheLargestTemplate)->Unit(benchmark::kMicrosecond);

void BM_InstantiateADress(benchmark::State& state) {
    Engine::TestClock clock;
    auto& content = GeneratedContent::Instance();
    const auto* dress = AvatarCatalogue::Find("C00001-A-001-dress01");
    // One object plays both parts: it checks the references while the template is read, then hands
    // out the pictures as the template's resources.
    auto package = std::make_shared<FolderPackageOfBench>(content.PackageOf(*dress));
    auto document = std::make_shared<Engine::DataTemplateDocument>(
        Engine::DataTemplateReader::Read(ReadText(content.PackageOf(*dress) / (dress->id + ".tpl")), package.get()));
    auto made = Engine::DataTemplate::Make(document, package);
    for (auto _ : state) {
        Engine::GameObject* instance = made.Instantiate();
        benchmark::DoNotOptimize(instance);
        // Destroying inside the loop keeps instances from piling up, and its cost is part of the
        // measured time.
        Engine::Object::DestroyImmediate(instance);
    }
}
BENCHMARK(BM_InstantiateADress)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
