/*
 * Reports the free space of the temporary cache folder in megabytes, turning a failed query into a
 * logged 0.
 */
#include "app/utility/device/StorageCapacity.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"

namespace Tamsine {

double StorageCapacity::GetFreeDiscSpaceMb() { return GetAvailableStorageByteMb(); }

double StorageCapacity::GetAvailableStorageByteMb() {
    try {
        return MegabytesOf(Engine::Paths::FreeSpaceBytes(Engine::Paths::temporaryCachePath()));
    } catch (const std::exception& e) {
        Engine::Debug::LogError("The free space cannot be read: " + Engine::ExceptionMessage(e));
        return 0;
    }
}

double StorageCapacity::MegabytesOf(std::uint64_t availableBytes) {
    // The division is done in integers before the cast: 1047553 bytes give 1, 1047552 give 0.
    return static_cast<double>((availableBytes + 1023) / 1048576);
}

}  // namespace Tamsine
