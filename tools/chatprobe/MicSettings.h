#pragma once

// The microphone settings chatprobe's script sets (MicDevices, MicSource, MicPermission), where the
// engine reads them: a value in the probe's environment, or, for an empty value, which an
// environment variable cannot carry (an empty one counts as unset), in settings.json of the data
// folder. The file is put back as it was when the probe ends, so a later run starts from the
// install's own settings.

#include <filesystem>
#include <optional>
#include <string>

namespace ChatProbe {

class MicSettings {
public:
    MicSettings() = default;
    MicSettings(const MicSettings&) = delete;
    MicSettings& operator=(const MicSettings&) = delete;
    ~MicSettings();

    // Engine::IOException when settings.json cannot take an empty value.
    void Set(const std::string& name, const std::string& value);

private:
    void WriteEmpty(const std::string& name);
    void Restore();

    std::filesystem::path file;
    // The file's text before the first write; empty when there was no file.
    std::optional<std::optional<std::string>> original;
};

}  // namespace ChatProbe
