/*
 * Draws the loading ring in code and spins it. RegisterTemplate puts the builder under
 * TemplatePath; each object built from it gets a raw image with the shared ring texture and a
 * LoadingIndicator, whose Update turns it every frame.
 */
#include "app/utility/graphics/LoadingIndicator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/RawImage.h"

namespace Tamsine {

namespace {

constexpr int LoadingSide = 48;

// A ring whose opacity fades along three quarters of its round, so a turn reads as motion.
std::shared_ptr<Engine::Texture2D> LoadingRing() {
    // A weak reference: the indicators share one texture, but the cache does not keep it alive.
    // IsAlive is asked as well, because an engine object can be destroyed while pointers to it
    // remain.
    static std::weak_ptr<Engine::Texture2D> cached;
    if (auto texture = cached.lock(); texture && texture->IsAlive()) return texture;
    auto texture = Engine::Texture2D::Create(LoadingSide, LoadingSide);
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(LoadingSide) * LoadingSide);
    // The middle between pixel centres 0 and 47, that is 23.5.
    const float centre = (LoadingSide - 1) / 2.0f;
    for (int y = 0; y < LoadingSide; ++y)
        for (int x = 0; x < LoadingSide; ++x) {
            const float dx = x - centre, dy = y - centre;
            const float r = std::sqrt(dx * dx + dy * dy) / centre;
            // Full at 0.78 of the radius, falling to nothing 0.1 to either side, at 0.68 and 0.88.
            const float ring = std::clamp(1.0f - std::fabs(r - 0.78f) * 10.0f, 0.0f, 1.0f);
            // Maps the angle from -pi..pi to 0..1.
            const float turn = (std::atan2(dy, dx) + 3.14159265f) / 6.2831853f;
            // The first quarter turn stays transparent, then opacity rises evenly: turn 0.625
            // gives 0.5, turn 1 gives 1.
            const float fade = std::clamp((turn - 0.25f) / 0.75f, 0.0f, 1.0f);
            pixels[static_cast<std::size_t>(y) * LoadingSide + x] =
                Engine::Color32(255, 120, 160, static_cast<std::uint8_t>(std::lround(ring * fade * 255)));
        }
    texture->SetPixels32(pixels);
    texture->Apply(false);
    cached = texture;
    return texture;
}

Engine::GameObject* BuildLoadingIndicator(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Loading", parent);
    static_cast<Engine::RectTransform*>(go->transform())->SetSizeDelta({LoadingSide, LoadingSide});
    go->AddComponent<Engine::RawImage>()->SetTexture(LoadingRing());
    go->AddComponent<LoadingIndicator>();
    return go;
}

}  // namespace

void LoadingIndicator::RegisterTemplate() {
    // The check makes repeated calls harmless, as when SetLoader runs again.
    if (!Engine::Templates::IsRegistered(TemplatePath)) Engine::Templates::Register(TemplatePath, &BuildLoadingIndicator);
}

void LoadingIndicator::Update() {
    // Scaled by the frame time, so the speed does not depend on the frame rate.
    transform()->Rotate(Engine::Vector3(0, 0, -Speed * Engine::Time::deltaTime()));
}

}  // namespace Tamsine
