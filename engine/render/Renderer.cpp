#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/SortingLayer.h"

namespace Engine {
namespace {

// Leaked on purpose: renderers may outlive statics.
std::vector<Renderer*>& RendererList() {
    static auto* renderers = new std::vector<Renderer*>;
    return *renderers;
}

}  // namespace

Renderer::Renderer() {
    RendererList().push_back(this);
    registered_ = true;
}

Renderer::~Renderer() { Unregister(); }

void Renderer::Unregister() {
    if (!registered_) return;
    registered_ = false;
    std::erase(RendererList(), this);
}

void Renderer::OnDestroyObject() {
    Unregister();
    Behaviour::OnDestroyObject();
}

const std::vector<Renderer*>& Renderer::all() { return RendererList(); }

void Renderer::SetSortingLayerID(int id) { sortingLayerId_ = SortingLayer::IsValid(id) ? id : SortingLayer::DefaultId; }

std::string Renderer::sortingLayerName() const {
    std::string name = SortingLayer::IDToName(sortingLayerId_);
    return name.empty() ? SortingLayer::IDToName(SortingLayer::DefaultId) : name;
}

void Renderer::SetSortingLayerName(std::string_view name) { sortingLayerId_ = SortingLayer::NameToID(name); }

void Renderer::SetSortingOrder(int order) { sortingOrder_ = std::clamp(order, MinSortingOrder, MaxSortingOrder); }

int Renderer::sortingLayerValue() const { return SortingLayer::GetLayerValueFromID(sortingLayerId_); }

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterial_ && sharedMaterial_->IsAlive() ? sharedMaterial_ : defaultMaterial();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownsMaterial_ = false;
}

std::shared_ptr<Material> Renderer::material() {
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
    ownsMaterial_ = sharedMaterial_ != nullptr;
}

}  // namespace Engine
