/*
 * Turns the mannequin enum into display names, read from one attribute cache that is built on
 * first use and then shared.
 */
#include "app/scenes/thumbnaileditor/ThumbnailEditor.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::ThumbnailEditor {

const Brivel::AttributeCache<ThumbnailEditor::TorsoType, std::string>& ThumbnailEditor::TorsoTypeCache() {
    static const Brivel::AttributeCache<TorsoType, std::string> cache;
    return cache;
}

std::vector<std::string> ThumbnailEditor::GetTorsoTypeList() {
    std::vector<std::string> names;
    // The names come in the order in which Members yields the enum.
    for (const auto& member : Engine::Enums::Members<TorsoType>()) names.push_back(TorsoTypeCache()[member.value]);
    return names;
}

}  // namespace Tamsine::ThumbnailEditor
