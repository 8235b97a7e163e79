#pragma once

#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Setting {

// The settings top page. For the title only the web-page rows and the cache clear are shown; the
// rows that need a signed-in user sit under userSettingsRoot.
class SettingView : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> userSettingsRoot;
    Engine::ObjectRef<ExButton> openCacheClearViewButton;
    Engine::ObjectRef<ExButton> openTermsButton;
    Engine::ObjectRef<ExButton> openPrivacyPolicyButton;
    Engine::ObjectRef<ExButton> openLicenseButton;
    Engine::ObjectRef<ExButton> openGuidelineButton;
    Engine::ObjectRef<ExButton> openContactButton;
    Engine::ObjectRef<ExButton> openReviewButton;
    Engine::ObjectRef<ExButton> backButton;

    Engine::Rx::Observable<Engine::Rx::Unit> OpenCacheClearObs() const { return cacheClear; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenTermsObs() const { return terms; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenPrivacyPolicyObs() const { return privacyPolicy; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenLicenseObs() const { return license; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenGuidelineObs() const { return guideline; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenContactObs() const { return contact; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenReviewObs() const { return review; }

    // The rows that need a signed-in user show only when not for the title.
    void SetUp(bool isTitle);

protected:
    Engine::Task<void> OnOpen() override;

private:
    Engine::Rx::Subject<Engine::Rx::Unit> cacheClear, terms, privacyPolicy, license, guideline, contact, review;
};

// The cache-clear page.
class SettingCashClearView : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<ExButton> clearButton;
    Engine::ObjectRef<ExButton> backButton;

    Engine::Rx::Observable<Engine::Rx::Unit> CacheClearObs() const { return clear; }

protected:
    Engine::Task<void> OnOpen() override;

private:
    Engine::Rx::Subject<Engine::Rx::Unit> clear;
};

// The plain templates "UI/Settings/Setting" and "UI/Settings/SettingCashClear".
class SettingTemplates {
public:
    static void Register();
};

}  // namespace Tamsine::UI::Setting
