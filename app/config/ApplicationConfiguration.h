#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/define/ClientBuildKey.h"
#include "app/define/SceneType.h"

namespace Tamsine {

class LocalizeConfiguration;
class ServerConfiguration;
class UIConfiguration;
class WebUrlConfiguration;

// The app's build-time configuration, from the built-in record "Config/ApplicationConfiguration":
//   {"fps", "defaultSceneType", "buildNo", "buildKey", "buildBranch", "enableLoginScene",
//    "pushAvailable", "appleLoginAvailable", "uiConfiguration", "localize",
//    "serverConfiguration", "webUrlConfiguration", "audioMixer", "providerWebClientID"}
// The four record members name the resources of the records they point to
// ("Config/UIConfiguration"); a record that cannot be loaded is logged and left none.
//
// The chat webhook address is not kept in the record: it is the setting "SlackHookUrl"
// (PLUMETTA_SLACKHOOKURL), empty when unset.
class ApplicationConfiguration {
public:
    static constexpr std::string_view ResourcePath = "Config/ApplicationConfiguration";
    static constexpr std::string_view SlackHookUrlSetting = "SlackHookUrl";

    // The defaults; the webhook address from its setting.
    ApplicationConfiguration();

    // A text that is no such record logs an error and gives the defaults. Loads the records it
    // points to, so the main thread only.
    static ApplicationConfiguration FromJson(std::string_view json);
    // The record at path; the defaults (logged) when there is no such resource.
    static ApplicationConfiguration Load(std::string_view path = ResourcePath);

    // 60 unless set.
    std::int32_t Fps() const { return fps_; }
    SceneType DefaultSceneType() const { return defaultSceneType_; }
    const std::string& BuildNo() const { return buildNo_; }
    ClientBuildKey BuildKey() const { return buildKey_; }
    const std::string& BuildBranch() const { return buildBranch_; }
    bool EnableLoginScene() const { return enableLoginScene_; }
    bool PushAvailable() const { return pushAvailable_; }
    bool AppleLoginAvailable() const { return appleLoginAvailable_; }
    // Each null unless the record points to one that loads.
    const std::shared_ptr<const UIConfiguration>& UI() const { return ui_; }
    const std::shared_ptr<const LocalizeConfiguration>& Localize() const { return localize_; }
    const std::shared_ptr<const ServerConfiguration>& Server() const { return server_; }
    const std::shared_ptr<const WebUrlConfiguration>& WebUrl() const { return webUrl_; }
    // The name of the mixer asset the audio player is handed; empty unless set.
    const std::string& AudioMixer() const { return audioMixer_; }
    // The setting's value when the record was made.
    const std::string& SlackHookUrl() const { return slackHookUrl_; }
    const std::string& ProviderWebClientID() const { return providerWebClientID_; }

    // For a run that starts elsewhere or talks to other servers than the record says.
    void SetDefaultSceneType(SceneType type) { defaultSceneType_ = type; }
    void SetServer(std::shared_ptr<const ServerConfiguration> server) { server_ = std::move(server); }
    void SetWebUrl(std::shared_ptr<const WebUrlConfiguration> webUrl) { webUrl_ = std::move(webUrl); }
    void SetPushAvailable(bool available) { pushAvailable_ = available; }

private:
    std::int32_t fps_ = 60;
    SceneType defaultSceneType_ = SceneType::Unknown;
    std::string buildNo_;
    ClientBuildKey buildKey_ = ClientBuildKey::Production;
    std::string buildBranch_;
    bool enableLoginScene_ = false;
    bool pushAvailable_ = false;
    bool appleLoginAvailable_ = false;
    std::shared_ptr<const UIConfiguration> ui_;
    std::shared_ptr<const LocalizeConfiguration> localize_;
    std::shared_ptr<const ServerConfiguration> server_;
    std::shared_ptr<const WebUrlConfiguration> webUrl_;
    std::string audioMixer_;
    std::string slackHookUrl_;
    std::string providerWebClientID_;
};

}  // namespace Tamsine
