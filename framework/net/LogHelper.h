#pragma once

#include <string>

namespace Brivel::Net {

// The switch for the network log file. The network log never goes to a file.
class LogHelper {
public:
    LogHelper() = delete;

    static bool IsOutput() { return false; }
    // Empty: no file.
    static std::string GetOutputPath() { return {}; }
    static void SetOutputLog(bool use) {}
};

}  // namespace Brivel::Net
