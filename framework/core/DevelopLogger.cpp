/*
 * Tests the filter first, so a filtered format is not filled in, then hands the finished text to
 * DefaultLogger's own Log by qualified, non-virtual calls.
 */
#include "framework/core/DevelopLogger.h"

namespace Brivel {

using Engine::LogType;

void DevelopLogger::LogFormat(LogType type, std::string_view format, LogFormatArgs args) {
    if (!IsLogTypeAllowed(type)) return;
    DefaultLogger::Log(type, FormatLogText(format, args));
}

void DevelopLogger::LogFormat(LogType type, const Engine::Object* context, std::string_view format,
                              LogFormatArgs args) {
    if (!IsLogTypeAllowed(type)) return;
    DefaultLogger::Log(type, std::string(), FormatLogText(format, args), context);
}

}  // namespace Brivel
