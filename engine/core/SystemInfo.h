#pragma once

#include <string>

#include "engine/core/EnumInfo.h"

namespace Engine {

enum class RuntimePlatform {
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
    LinuxEditor = 16,
    WebGLPlayer = 17,
};
ENGINE_ENUM(RuntimePlatform, OSXEditor, OSXPlayer, WindowsPlayer, WindowsEditor, IPhonePlayer, Android, LinuxPlayer,
            LinuxEditor, WebGLPlayer)

enum class SystemLanguage {
    Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6, Czech = 7,
    Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13, French = 14, German = 15,
    Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19, Indonesian = 20, Italian = 21, Japanese = 22,
    Korean = 23, Latvian = 24, Lithuanian = 25, Norwegian = 26, Polish = 27, Portuguese = 28, Romanian = 29,
    Russian = 30, SerboCroatian = 31, Slovak = 32, Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36,
    Turkish = 37, Ukrainian = 38, Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42,
};
ENGINE_ENUM(SystemLanguage, Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
            English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian,
            Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian,
            SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
            ChineseSimplified, ChineseTraditional, Unknown)

// What the app asks about the device and the build. Each value is worked out on first use; tests
// replace any of them with the setters and go back to the device's values with Reset() (setters
// and Reset on the main thread only; the getters from any thread).
class SystemInfo {
public:
    // Android: this build stands in for the phone app and takes its branches.
    static RuntimePlatform platform();
    static bool isEditor();  // false
    // The setting "AppVersion", else the build's version (PLUMETTA_APP_VERSION, "0.1.0").
    static std::string appVersion();
    // The build's product name (PLUMETTA_PRODUCT_NAME, "Plumetta"), which names the photo album.
    static std::string productName();
    // The setting "EngineVersion", else the engine build's version (PLUMETTA_ENGINE_VERSION,
    // "0.1.0").
    static std::string engineVersion();
    // "<system> <release> <machine>" from uname, e.g. "Linux 6.1.0-18-amd64 x86_64".
    static std::string operatingSystem();
    // The machine's product name (DMI), else "PC".
    static std::string deviceModel();
    // A random id made once per install and kept in the persistent data folder (file
    // "device_id", 0600): 32 lower-case hex digits. Not derived from the hardware.
    static std::string deviceUniqueIdentifier();
    // The setting "SystemLanguage" (a member name such as "English", or a locale such as "en_US"),
    // else the locale of LC_ALL, LC_MESSAGES or LANG; Japanese when none names a language.
    static SystemLanguage systemLanguage();
    // The ISO 639 code of the same locale ("ja", "en"); "ja" when none names a language.
    static std::string languageCode();

    static void SetPlatform(RuntimePlatform value);
    static void SetIsEditor(bool value);
    static void SetAppVersion(std::string value);
    static void SetEngineVersion(std::string value);
    static void SetOperatingSystem(std::string value);
    static void SetDeviceModel(std::string value);
    static void SetDeviceUniqueIdentifier(std::string value);
    static void SetSystemLanguage(SystemLanguage value);
    static void SetLanguageCode(std::string value);
    static void Reset();
};

}  // namespace Engine
