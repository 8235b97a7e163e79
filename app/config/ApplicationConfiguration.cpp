#include "app/config/ApplicationConfiguration.h"

#include "app/config/ConfigurationReader.h"
#include "app/config/LocalizeConfiguration.h"
#include "app/config/ServerConfiguration.h"
#include "app/config/UIConfiguration.h"
#include "app/config/WebUrlConfiguration.h"
#include "engine/core/Settings.h"
#include "framework/core/R7Debug.h"

namespace Tamsine {
namespace {

constexpr std::string_view RecordName = "ApplicationConfiguration";

// The record the field points to, loaded by its resource path.
template <class TRecord>
std::shared_ptr<const TRecord> LoadReference(const ConfigurationReader& reader, const char* field) {
    std::string path;
    reader.Read(field, path);
    if (path.empty()) return nullptr;
    return TRecord::Load(path);
}

}  // namespace

ApplicationConfiguration::ApplicationConfiguration()
    : slackHookUrl_(Engine::Settings::GetOr(SlackHookUrlSetting, "")) {}

ApplicationConfiguration ApplicationConfiguration::FromJson(std::string_view json) {
    ApplicationConfiguration configuration;
    const auto root = ConfigurationReader::Parse(json, RecordName);
    if (!root) return configuration;
    const ConfigurationReader reader(*root, RecordName);
    reader.Read("fps", configuration.fps_);
    reader.Read("defaultSceneType", configuration.defaultSceneType_);
    reader.Read("buildNo", configuration.buildNo_);
    reader.Read("buildKey", configuration.buildKey_);
    reader.Read("buildBranch", configuration.buildBranch_);
    reader.Read("enableLoginScene", configuration.enableLoginScene_);
    reader.Read("pushAvailable", configuration.pushAvailable_);
    reader.Read("appleLoginAvailable", configuration.appleLoginAvailable_);
    configuration.ui_ = LoadReference<UIConfiguration>(reader, "uiConfiguration");
    configuration.localize_ = LoadReference<LocalizeConfiguration>(reader, "localize");
    configuration.server_ = LoadReference<ServerConfiguration>(reader, "serverConfiguration");
    configuration.webUrl_ = LoadReference<WebUrlConfiguration>(reader, "webUrlConfiguration");
    reader.Read("audioMixer", configuration.audioMixer_);
    reader.Read("providerWebClientID", configuration.providerWebClientID_);
    if (reader.Has("slackHookUrl"))
        Brivel::R7Debug::LogWarning("The configuration " + std::string(RecordName) +
                                    ": \"slackHookUrl\" is ignored; the address is the setting " +
                                    std::string(SlackHookUrlSetting) + ".");
    return configuration;
}

ApplicationConfiguration ApplicationConfiguration::Load(std::string_view path) {
    auto text = ConfigurationReader::LoadText(path, RecordName);
    if (!text) return {};
    return FromJson(*text);
}

}  // namespace Tamsine
