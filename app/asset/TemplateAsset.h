#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/DataTemplate.h"
#include "engine/scene/Template.h"

namespace Tamsine {

// A template entry (kind 7) of a content package as an engine object, named by its entry: the
// checked document with the textures and sounds of its package it references. The document's
// name is the item id in its own case; it must be the entry's name once lower-cased.
class TemplateAsset final : public Engine::Object {
public:
    TemplateAsset(std::string name, std::shared_ptr<const Engine::DataTemplateDocument> document,
                  std::shared_ptr<const Engine::DataTemplateResources> resources);

    const Engine::DataTemplateDocument& document() const { return *document_; }
    // The item id, as the document writes it; it names each instance's root.
    const std::string& id() const { return document_->name; }
    // A template building the document's tree (it keeps this asset's objects alive).
    const Engine::Template<Engine::GameObject>& AsTemplate() const { return template_; }
    Engine::GameObject* Instantiate(Engine::Transform* parent = nullptr) const { return template_.Instantiate(parent); }

    // Why a document named `documentName` cannot be the entry `entryName`; empty when it can.
    static std::string CheckName(const std::string& documentName, const std::string& entryName);

    // Registers the component kinds and makes template entries load as TemplateAsset. Main
    // thread, before the first load; calling it again does nothing.
    static void Install();

private:
    std::shared_ptr<const Engine::DataTemplateDocument> document_;
    std::shared_ptr<const Engine::DataTemplateResources> resources_;
    Engine::Template<Engine::GameObject> template_;
};

}  // namespace Tamsine
