#pragma once

#include <string>
#include <utility>

#include "engine/rx/Observable.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/MessageReceiver.h"

namespace Tamsine {

// The scene object the native plug-ins answer to: their callbacks arrive as named messages for
// the object "NativeReceiver" and are published, as (key, value), on one stream for the process.
class NativeReceiver : public Engine::MonoBehaviour, public Engine::MessageReceiver {
public:
    static constexpr const char* ReceiverName = "NativeReceiver";
    static constexpr const char* DatePickKey = "OnDatePick";
    static constexpr const char* TimePickKey = "OnTimePick";

    NativeReceiver();

    // Every callback of every receiver.
    static Engine::Rx::Observable<std::pair<std::string, std::string>> ReceiveObservable();

    // Makes sure one receiver object exists and survives scene loads; once per engine run.
    static void Initialize();

    void OnDatePick(const std::string& date);
    void OnTimePick(const std::string& time);
};

}  // namespace Tamsine
