#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/CancellationToken.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {
class ExButton;
class ExRawImage;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Profile {

// One post thumbnail of a profile's post row. A picture that fails to load is asked for again
// after 0.5, 1, 2, 4 and 8 seconds, then left until the thumbnail is set again.
class ProfilePostItem : public Engine::MonoBehaviour {
public:
    static constexpr double FirstRetrySeconds = 0.5;
    static constexpr int MaxRetryCount = 5;

    // Set by the template.
    Engine::ObjectRef<ExRawImage> thumbImage;
    Engine::ObjectRef<ExButton> postButton;
    Engine::ObjectRef<Engine::GameObject> multiBadge;
    Engine::ObjectRef<Engine::GameObject> pinObject;

    ProfilePostItem();
    ~ProfilePostItem() override;

    // Cancels the earlier load and its retries, clears the picture and loads `url`; an empty
    // address (a post without a picture) loads nothing.
    void SetThumbTexture(const std::string& url);
    // Retries made for the current address so far.
    int RetryCount() const { return retryCount; }
    bool IsRetryPending() const { return retryPending; }

protected:
    void OnDestroy() override;

private:
    void StartLoad();
    void OnLoadEnded(const Engine::CancellationToken& token);
    void CancelLoad();

    std::string currentUrl;
    int retryCount = 0;
    bool retryPending = false;
    std::unique_ptr<Engine::CancellationTokenSource> loadCts;
    Engine::SerialDisposable loadSubscription;
    Engine::SerialDisposable retryTimer;
};

}  // namespace Tamsine::UI::Profile
