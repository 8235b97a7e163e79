/*
 * Routes a setting's value by whether it is empty: a non-empty one goes straight into the process
 * environment, an empty one is merged into the JSON file. The first merge keeps the file's earlier
 * text, and the destructor writes that text back. The engine's settings are reloaded after the
 * file is changed and after it is put back.
 */
#include "tools/chatprobe/MicSettings.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"

namespace ChatProbe {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Through a file beside it, so the engine never reads half a file.
void WriteText(const fs::path& path, const std::string& text) {
    // This error goes unchecked because a missing folder makes the open below fail, which the
    // flush check reports.
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    const fs::path temporary = path.string() + ".chatprobe";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) throw Engine::IOException("cannot write " + temporary.string());
    }
    fs::rename(temporary, path, error);
    if (error) throw Engine::IOException("cannot replace " + path.string() + ": " + error.message());
}

}  // namespace

MicSettings::~MicSettings() {
    try {
        Restore();
    } catch (const Engine::Exception& error) {
        Engine::Debug::LogError(error.Message());
    }
}

void MicSettings::Set(const std::string& name, const std::string& value) {
    const std::string variable = Engine::Settings::EnvironmentName(name);
    if (!value.empty()) {
        setenv(variable.c_str(), value.c_str(), 1);
        return;
    }
    // The variable would hide the file's value.
    unsetenv(variable.c_str());
    WriteEmpty(name);
}

void MicSettings::WriteEmpty(const std::string& name) {
    if (file.empty()) file = Engine::Paths::persistentDataPath() / "settings.json";
    const std::optional<std::string> text = ReadText(file);
    // The outer optional says whether a snapshot was taken, the inner whether a file existed. With
    // no file at first, two empty values in a row leave the inner one empty, so the restore
    // deletes the file.
    if (!original) original = text;
    nlohmann::json settings = nlohmann::json::object();
    if (text) {
        // With exceptions off, malformed text gives a discarded value, which fails the object
        // check as an array would.
        settings = nlohmann::json::parse(*text, nullptr, false);
        if (!settings.is_object())
            throw Engine::IOException(file.string() + " does not hold a JSON object: " + name + " cannot be set there");
    }
    settings[name] = "";
    WriteText(file, settings.dump(2) + "\n");
    Engine::Settings::Reload();
}

void MicSettings::Restore() {
    if (!original) return;
    if (*original) {
        WriteText(file, **original);
    } else {
        std::error_code error;
        fs::remove(file, error);
    }
    // Without a snapshot another restore does nothing, and the next empty value takes a new one.
    original.reset();
    Engine::Settings::Reload();
}

}  // namespace ChatProbe
