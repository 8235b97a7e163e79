#pragma once

#include <string>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Brivel {

// Turns the links that open the running app into a stream of their part after the scheme
// ("plumetta://post/12" gives "post/12"). A link is only published, never opened. Main thread only.
class DeepLinkReceiver final : public Engine::IDisposable {
public:
    // Subscribes to the platform's link activation.
    DeepLinkReceiver();
    ~DeepLinkReceiver() override;
    DeepLinkReceiver(const DeepLinkReceiver&) = delete;
    DeepLinkReceiver& operator=(const DeepLinkReceiver&) = delete;

    Engine::Rx::Observable<std::string> DeepLinkObservable() const { return deepLinkSubject.AsObservable(); }

    // Splits the link at every "://", dropping empty pieces; exactly two pieces publish the second.
    void OnDeepLinkActivated(const std::string& link);
    // Unsubscribes and ends the stream.
    void Dispose() override;

private:
    Engine::Rx::Subject<std::string> deepLinkSubject;
    Engine::Disposable activation;
    bool disposed = false;
};

}  // namespace Brivel
