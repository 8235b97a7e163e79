#include "engine/scene/DataTemplate.h"

#include <algorithm>

#include "engine/core/Exceptions.h"

namespace Engine {

bool DataTemplateFormat::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > MaxNameBytes) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c <= 0x7e && c != '/' && c != '\\'; });
}

DataTemplateDocument DataTemplateReader::Read(std::string_view, const DataTemplateReferences*) {
    throw NotSupportedException("Data templates cannot be read yet.");
}

std::string DataTemplateWriter::Write(const DataTemplateDocument&) { throw NotSupportedException("Data templates cannot be written yet."); }

DataTemplateDocument DataTemplateWriter::Capture(const GameObject&, std::string) {
    throw NotSupportedException("Data templates cannot be captured yet.");
}

Template<GameObject> DataTemplate::Make(std::shared_ptr<const DataTemplateDocument>, std::shared_ptr<const DataTemplateResources>) {
    throw NotSupportedException("Data templates cannot be built yet.");
}

}  // namespace Engine
