#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tamsine {

// The servers the app can use, in authored order, from the built-in record
// "Config/ServerConfiguration":
//   {"servers": [{"name", "api", "reviewApi", "secure", "asset", "localizeCsv",
//                 "maintenanceAndroidUrl", "maintenanceIosUrl"}, ...]}
// Addresses may name settings as "${Name}" (see ConfigurationReader::ExpandSettings), so the
// record can point at servers only known at run time, such as the local server.
class ServerConfiguration {
public:
    static constexpr std::string_view ResourcePath = "Config/ServerConfiguration";

    class Server {
    public:
        Server() = default;

        const std::string& Name() const { return name_; }
        const std::string& ApiServer() const { return api_; }
        const std::string& ReviewApiServer() const { return reviewApi_; }
        bool UseSecure() const { return secure_; }
        const std::string& AssetServer() const { return asset_; }
        const std::string& LocalizeCsvServer() const { return localizeCsv_; }
        // The maintenance-check address of the running platform: the Android one in the editor and
        // on Android (this build), the iPhone one on iPhone, empty elsewhere.
        std::string MaintenanceUrl() const;

    private:
        friend class ServerConfiguration;

        std::string name_;
        std::string api_;
        std::string reviewApi_;
        bool secure_ = false;
        std::string asset_;
        std::string localizeCsv_;
        std::string maintenanceAndroidUrl_;
        std::string maintenanceIosUrl_;
    };

    ServerConfiguration() = default;

    // A text that is no such record logs an error and gives an empty list.
    static ServerConfiguration FromJson(std::string_view json);
    // The record at path; null (logged) when there is no such resource.
    static std::shared_ptr<const ServerConfiguration> Load(std::string_view path = ResourcePath);

    const std::vector<Server>& List() const { return servers_; }
    // A copy whose first record has the given API and content addresses in place of its own (an
    // API address makes the record plain, not secure); the same list when it is empty.
    ServerConfiguration WithDefaultAddresses(std::optional<std::string> api, std::optional<std::string> asset) const;
    // The first server; IndexOutOfRangeException when the list is empty.
    const Server& Default() const;

private:
    std::vector<Server> servers_;
};

}  // namespace Tamsine
