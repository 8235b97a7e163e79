#include "app/config/ServerConfiguration.h"

#include "app/config/ConfigurationReader.h"
#include "engine/core/Exceptions.h"
#include "engine/core/SystemInfo.h"

namespace Tamsine {
namespace {

constexpr std::string_view ServerRecordName = "ServerConfiguration";

}  // namespace

std::string ServerConfiguration::Server::MaintenanceUrl() const {
    if (Engine::SystemInfo::isEditor()) return maintenanceAndroidUrl_;
    switch (Engine::SystemInfo::platform()) {
        case Engine::RuntimePlatform::Android:
            return maintenanceAndroidUrl_;
        case Engine::RuntimePlatform::IPhonePlayer:
            return maintenanceIosUrl_;
        default:
            return {};
    }
}

ServerConfiguration ServerConfiguration::FromJson(std::string_view json) {
    ServerConfiguration configuration;
    const auto root = ConfigurationReader::Parse(json, ServerRecordName);
    if (!root) return configuration;
    const ConfigurationReader reader(*root, ServerRecordName);
    for (const auto& entry : reader.Records("servers", "ServerConfiguration.Server")) {
        Server server;
        entry.Read("name", server.name_);
        entry.Read("api", server.api_);
        entry.Read("reviewApi", server.reviewApi_);
        entry.Read("secure", server.secure_);
        entry.Read("asset", server.asset_);
        entry.Read("localizeCsv", server.localizeCsv_);
        entry.Read("maintenanceAndroidUrl", server.maintenanceAndroidUrl_);
        entry.Read("maintenanceIosUrl", server.maintenanceIosUrl_);
        for (std::string* address : {&server.api_, &server.reviewApi_, &server.asset_, &server.localizeCsv_,
                                     &server.maintenanceAndroidUrl_, &server.maintenanceIosUrl_})
            *address = ConfigurationReader::ExpandSettings(*address, ServerRecordName);
        configuration.servers_.push_back(std::move(server));
    }
    return configuration;
}

std::shared_ptr<const ServerConfiguration> ServerConfiguration::Load(std::string_view path) {
    auto text = ConfigurationReader::LoadText(path, ServerRecordName);
    if (!text) return nullptr;
    return std::make_shared<const ServerConfiguration>(FromJson(*text));
}

const ServerConfiguration::Server& ServerConfiguration::Default() const {
    if (servers_.empty())
        throw Engine::IndexOutOfRangeException("The server configuration lists no server; there is no default.");
    return servers_.front();
}

ServerConfiguration ServerConfiguration::WithDefaultAddresses(std::optional<std::string> api,
                                                              std::optional<std::string> asset) const {
    ServerConfiguration copy = *this;
    if (copy.servers_.empty()) return copy;
    Server& first = copy.servers_.front();
    if (api) {
        first.api_ = std::move(*api);
        first.secure_ = false;
    }
    if (asset) first.asset_ = std::move(*asset);
    return copy;
}

}  // namespace Tamsine
