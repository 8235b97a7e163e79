#include "app/config/CoordTextColorConfiguration.h"

#include "app/config/ConfigurationReader.h"

namespace Tamsine {
namespace {

constexpr std::string_view CoordTextColorRecordName = "CoordTextColorConfiguration";

}  // namespace

CoordTextColorConfiguration CoordTextColorConfiguration::FromJson(std::string_view json) {
    CoordTextColorConfiguration configuration;
    const auto root = ConfigurationReader::Parse(json, CoordTextColorRecordName);
    if (!root) return configuration;
    const ConfigurationReader reader(*root, CoordTextColorRecordName);
    reader.Read("basicColors", configuration.basicColors_);
    reader.Read("pastelColors", configuration.pastelColors_);
    return configuration;
}

std::shared_ptr<const CoordTextColorConfiguration> CoordTextColorConfiguration::Load(std::string_view path) {
    auto text = ConfigurationReader::LoadText(path, CoordTextColorRecordName);
    if (!text) return nullptr;
    return std::make_shared<const CoordTextColorConfiguration>(FromJson(*text));
}

}  // namespace Tamsine
