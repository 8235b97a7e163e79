#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "localserver/Server.h"

// A server record whose game server is `server`; its maintenance pages are the server's own, and
// its asset and sheet addresses lead nowhere.
inline nlohmann::json LocalServerRecord(const LocalServer::Server& server, const std::string& name) {
    return {{"name", name},
            {"api", "http://" + server.grpcTarget()},
            {"reviewApi", ""},
            {"secure", false},
            {"asset", "http://127.0.0.1:1/asset/"},
            {"localizeCsv", "http://127.0.0.1:1/sheet.csv"},
            {"maintenanceAndroidUrl", server.httpBaseUrl() + "/maintenance"},
            {"maintenanceIosUrl", server.httpBaseUrl() + "/ios-maintenance"}};
}
