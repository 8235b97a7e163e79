#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/TimeZoneInfo.h"

// The local zone for one test, from the TZ setting as on a device.
class LocalZone {
public:
    explicit LocalZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous = old;
        setenv("TZ", zone, 1);
        Engine::TimeZoneInfo::ClearCachedData();
    }
    ~LocalZone() {
        if (previous)
            setenv("TZ", previous->c_str(), 1);
        else
            unsetenv("TZ");
        Engine::TimeZoneInfo::ClearCachedData();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    std::optional<std::string> previous;
};
