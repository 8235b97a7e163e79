/*
 * Keeps the list of live renderers that cameras walk, and each renderer's sorting and material
 * state. The constructor appends to the list, destruction blanks a slot, and all() closes the gaps
 * on its next call. One pointer holds either a shared material or the renderer's own copy, and
 * ownsMaterial_ tells which.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/SortingLayer.h"

namespace Engine {
namespace {

// The live renderers in creation order, with the slots of those gone since the last all() left
// empty: a frame's destroys then cost one pass, not a search each. Leaked on purpose: renderers may
// outlive statics.
struct RendererRegistry {
    std::vector<Renderer*> renderers;
    std::size_t holes = 0;
};

RendererRegistry& Registry() {
    static auto* registry = new RendererRegistry;
    return *registry;
}

}  // namespace

Renderer::Renderer() {
    RendererRegistry& registry = Registry();
    registryIndex_ = registry.renderers.size();
    registry.renderers.push_back(this);
    registered_ = true;
}

Renderer::~Renderer() { Unregister(); }

void Renderer::Unregister() {
    // Runs on destroy and again from the destructor. Without the flag the second run could blank a
    // slot that all() has since given to another renderer.
    if (!registered_) return;
    registered_ = false;
    RendererRegistry& registry = Registry();
    registry.renderers[registryIndex_] = nullptr;
    ++registry.holes;
}

void Renderer::OnDestroyObject() {
    Unregister();
    Behaviour::OnDestroyObject();
}

// Compacts in place: from [A, null, C], C moves to slot 1 and the size becomes 2. The returned
// list is live, so creating a renderer during a walk may reallocate it, and destroying one leaves
// a null in it.
const std::vector<Renderer*>& Renderer::all() {
    RendererRegistry& registry = Registry();
    if (registry.holes == 0) return registry.renderers;
    std::size_t kept = 0;
    for (Renderer* renderer : registry.renderers) {
        if (!renderer) continue;
        // Unregister finds its slot through this index, so it must follow each move.
        renderer->registryIndex_ = kept;
        registry.renderers[kept++] = renderer;
    }
    registry.renderers.resize(kept);
    registry.holes = 0;
    return registry.renderers;
}

void Renderer::SetSortingLayerID(int id) { sortingLayerId_ = SortingLayer::IsValid(id) ? id : SortingLayer::DefaultId; }

std::string Renderer::sortingLayerName() const {
    std::string name = SortingLayer::IDToName(sortingLayerId_);
    return name.empty() ? SortingLayer::IDToName(SortingLayer::DefaultId) : name;
}

void Renderer::SetSortingLayerName(std::string_view name) { sortingLayerId_ = SortingLayer::NameToID(name); }

void Renderer::SetSortingOrder(int order) { sortingOrder_ = std::clamp(order, MinSortingOrder, MaxSortingOrder); }

int Renderer::sortingLayerValue() const { return SortingLayer::GetLayerValueFromID(sortingLayerId_); }

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    // A destroyed material counts as not set.
    return sharedMaterial_ && sharedMaterial_->IsAlive() ? sharedMaterial_ : defaultMaterial();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownsMaterial_ = false;
}

std::shared_ptr<Material> Renderer::material() {
    // A destroyed copy is replaced too, this time by a copy of the default material.
    if (!ownsMaterial_ || !sharedMaterial_ || !sharedMaterial_->IsAlive()) {
        std::shared_ptr<Material> source = sharedMaterial();
        if (!source) return nullptr;
        auto copy = Material::Create(*source);
        copy->SetName(source->name() + " (Instance)");
        sharedMaterial_ = std::move(copy);
        ownsMaterial_ = true;
    }
    return sharedMaterial_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    // Setting null gives up ownership, so the next material() call copies the default one.
    ownsMaterial_ = sharedMaterial_ != nullptr;
}

}  // namespace Engine
