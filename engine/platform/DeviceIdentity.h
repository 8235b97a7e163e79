#pragma once

#include <string>
#include <vector>

namespace Engine::Platform {

// The phone's identity as the app reads it: the device identifier, the model and the language.
// The identifier is the setting "DeviceId" when set, else the one made once per install
// (SystemInfo::deviceUniqueIdentifier: 32 lower-case hex digits of a random 128-bit value in an
// owner-only file of the persistent data folder); model and language come from SystemInfo.
// Each answer is noted in the journal. Main thread.
class DeviceIdentity {
public:
    struct Call {
        // "DeviceUniqueIdentifier", "DeviceModel" or "Language".
        std::string what;
        std::string answer;
    };

    static DeviceIdentity& Instance();

    std::string DeviceUniqueIdentifier();
    std::string DeviceModel();
    // The ISO 639 code of the device's language ("ja").
    std::string Language();

    const std::vector<Call>& Journal() const { return journal_; }
    void ClearJournal() { journal_.clear(); }

private:
    std::string Note(std::string what, std::string answer);

    std::vector<Call> journal_;
};

}  // namespace Engine::Platform
