#include "app/asset/TemplateAsset.h"

#include "app/asset/TemplateKinds.h"

namespace Tamsine {

TemplateAsset::TemplateAsset(std::string name, std::shared_ptr<const Engine::DataTemplateDocument> document,
                             std::shared_ptr<const Engine::DataTemplateResources> resources)
    : Engine::Object(std::move(name)), document_(std::move(document)), resources_(std::move(resources)) {}

std::string TemplateAsset::CheckName(const std::string&, const std::string&) { return {}; }

void TemplateAsset::Install() { TemplateKinds::Register(); }

}  // namespace Tamsine
