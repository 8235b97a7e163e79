// Data-only templates (engine/scene/DataTemplate) with every component kind of the app: reading
// either refuses with FormatException or gives a document that writes and reads back the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/asset/TemplateKinds.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/DataTemplate.h"
#include "fuzz/FuzzSupport.h"

namespace {

// A package holding the texture "wall" and the sound "bell".
class FuzzPackage final : public Engine::DataTemplateReferences {
public:
    std::string Check(Engine::DataReferenceKind kind, const std::string& entry) const override {
        if (kind == Engine::DataReferenceKind::Texture && entry == "wall") return {};
        if (kind == Engine::DataReferenceKind::Sound && entry == "bell") return {};
        return "no such entry";
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetLogEnabled(false);
    Tamsine::TemplateKinds::Register();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const FuzzPackage package;
    Engine::DataTemplateDocument document;
    try {
        document = Engine::DataTemplateReader::Read(text, &package);
    } catch (const Engine::FormatException&) {
        return 0;
    }
    const std::string written = Engine::DataTemplateWriter::Write(document);
    Engine::DataTemplateDocument again;
    try {
        again = Engine::DataTemplateReader::Read(written, &package);
    } catch (const Engine::FormatException&) {
        Fuzz::Check(false, "a written document reads back");
    }
    Fuzz::Check(again == document, "a document reads back as it was written");
    Fuzz::Check(Engine::DataTemplateWriter::Write(again) == written, "writing is stable");
    return 0;
}
