#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::UI {
class ExButton;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Profile {

// One entry of the link sheet: the link's title over its address; a tap opens the address.
class ProfileLinkItem : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<ExTmpText> titleText;
    Engine::ObjectRef<ExTmpText> urlText;
    Engine::ObjectRef<ExButton> linkButton;

    ProfileLinkItem();
    ~ProfileLinkItem() override;

    void Setup(const std::string& title, const std::string& url);
    const std::string& CurrentUrl() const { return currentUrl; }

protected:
    void OnDestroy() override;

private:
    std::string currentUrl;
    Engine::CompositeDisposable buttonSubscription;
    bool wired = false;
};

}  // namespace Tamsine::UI::Profile
