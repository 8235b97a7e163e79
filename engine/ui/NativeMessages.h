#pragma once

#include <string>

namespace Engine {

// How native plug-ins answer the app: a named message with one text argument for a scene object
// named by the plug-in ("NativeReceiver", "OnDatePick", "2024/5/3").
class NativeMessages {
public:
    // Any thread. On the main thread, at the next drain of posted work, the message goes to the
    // first object active in the loaded scenes with that name, to the handler each of its
    // MessageReceiver components registered under `method`. No such object, or no handler for the
    // method, is a logged warning; a handler that throws is logged and the others still run.
    static void Send(std::string objectName, std::string method, std::string text);
};

}  // namespace Engine
