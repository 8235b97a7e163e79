#include "engine/input/DeepLink.h"

#include "engine/core/MainThread.h"
#include "engine/rx/Subjects.h"

namespace Engine {
namespace {

// Subscribers live as long as they like: the stream is made once per process.
Rx::Subject<std::string>& DeepLinkSubject(const char* what) {
    ENGINE_ASSERT_MAIN_THREAD(what);
    static Rx::Subject<std::string> activated;
    return activated;
}

}  // namespace

Rx::Observable<std::string> DeepLink::activatedObservable() {
    return DeepLinkSubject("DeepLink::activatedObservable").AsObservable();
}

void DeepLink::Activate(const std::string& link) { DeepLinkSubject("DeepLink::Activate").OnNext(link); }

}  // namespace Engine
