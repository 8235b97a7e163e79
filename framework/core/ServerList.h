#pragma once

#include <string_view>
#include <vector>

#include "framework/core/ConnectInfomation.h"

namespace Brivel {

// The servers the app can connect to, in authored order, from the built-in record
// "Config/ServerList": a JSON object {"list": [{"name": ..., "api": ..., "assetBundle": ...}, ...]}.
//
// An address may name settings as "${Name}"; each is replaced by the setting's value when the
// record is loaded (Engine::Settings: settings.json or PLUMETTA_<NAME>), so a record can point at
// servers only known at run time, such as the local server a script starts. An unset setting leaves
// the empty text and logs a warning.
class ServerList {
public:
    static constexpr std::string_view ResourcePath = "Config/ServerList";

    ServerList() = default;

    // A text that is not such a record logs an error and gives an empty list; members that are
    // missing or not texts read as empty.
    static ServerList FromJson(std::string_view json);
    // The built-in record; an empty list (logged) when it is missing or unreadable.
    static ServerList Load();

    std::vector<ConnectInfomation> list;
};

}  // namespace Brivel
