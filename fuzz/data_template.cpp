// Data-only templates (engine/scene/DataTemplate) with every component kind of the app: reading
// either refuses with FormatException or gives a document that writes and reads back the same;
// an accepted document then builds. One instance stands under a root of the scene, another is
// worn by an avatar body as an item (its bones carried by the body's bone followers); one frame
// runs over both (animators, spring bones, bone followers) and one small picture is drawn, all
// without an error escaping.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "app/asset/TemplateKinds.h"
#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarBody.h"
#include "app/avatar/AvatarItem.h"
#include "app/avatar/AvatarShaders.h"
#include "app/define/LayerDefine.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DataTemplate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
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

// The same package's objects, made afresh for each build.
class FuzzResources final : public Engine::DataTemplateResources {
public:
    FuzzResources() : wall_(Engine::Texture2D::Create(8, 8)), bell_(Engine::AudioClip::Create("bell", 64, 1, 8000)) {
        wall_->SetName("wall");
    }
    std::shared_ptr<Engine::Texture2D> Texture(const std::string& entry) const override {
        return entry == "wall" ? wall_ : nullptr;
    }
    std::shared_ptr<Engine::AudioClip> Sound(const std::string& entry) const override {
        return entry == "bell" ? bell_ : nullptr;
    }

private:
    std::shared_ptr<Engine::Texture2D> wall_;
    std::shared_ptr<Engine::AudioClip> bell_;
};

// Builds the document twice, as a scene object and as an avatar's item, runs a frame and draws.
void BuildOfFuzz(const Engine::DataTemplateDocument& document) {
    Engine::TestClock clock;
    Engine::CameraRenderer::Install(false);
    const auto built = Engine::DataTemplate::Make(std::make_shared<const Engine::DataTemplateDocument>(document),
                                                  std::make_shared<FuzzResources>());
    Engine::GameObject* scene = Engine::GameObject::Create("FuzzScene");
    built.Instantiate(scene->transform());

    Engine::GameObject* body = Tamsine::AvatarBody::Build(scene->transform());
    auto* avatar = body->AddComponent<Tamsine::Avatar>();
    avatar->Init();
    avatar->SetSafeActive(true);
    // Without a category the item's own configuration names one, as for an id the master lacks.
    avatar->AttachItem(std::make_unique<Tamsine::AvatarItem>(built.Instantiate(), document.name,
                                                             pb::ITEM_CATEGORY_NONE));
    clock.Advance();

    auto target = Engine::RenderTexture::Create(32, 32);
    Engine::GameObject* eye = Engine::GameObject::Create("FuzzCamera", scene->transform());
    eye->transform()->SetPosition({0, 4.5f, -10});
    auto* camera = eye->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(5);
    camera->SetEnabled(false);
    camera->SetTargetTexture(target);
    camera->Render();
    Engine::Object::DestroyImmediate(scene);
    Engine::Object::DestroyImmediate(target.get());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetLogEnabled(false);
    Tamsine::TemplateKinds::Register();
    Tamsine::LayerDefine::RegisterLayers();
    Tamsine::AvatarShaders::Register();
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

    try {
        BuildOfFuzz(document);
    } catch (const std::exception& failed) {
        std::fprintf(stderr, "fuzz: %s\n", failed.what());
        Fuzz::Check(false, "an accepted document builds, wears and runs a frame");
    }
    return 0;
}
