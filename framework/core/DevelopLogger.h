#pragma once

#include "framework/core/DefaultLogger.h"

namespace Brivel {

// The logger of development builds: everything goes on to the engine's default logger as it is,
// settings included, except that formats are filled in here. A format with a context logs with an
// empty tag, so it shows as ": <text>".
class DevelopLogger final : public DefaultLogger {
public:
    void LogFormat(Engine::LogType type, std::string_view format, LogFormatArgs args) override;
    void LogFormat(Engine::LogType type, const Engine::Object* context, std::string_view format,
                   LogFormatArgs args) override;
};

}  // namespace Brivel
