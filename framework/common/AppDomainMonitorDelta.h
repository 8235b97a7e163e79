#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/rx/Disposable.h"

namespace Brivel::Develop {

// The running program, in place of a runtime domain.
struct AppDomain {
    std::string FriendlyName;

    // This program, by its name.
    static AppDomain CurrentDomain();
};

// Measures a stretch of code: disposing it logs the processor time the process used since
// construction, "FriendlyName={0}, CPU={1}ms", and the heap bytes allocated meanwhile with the
// change of the bytes in use, "Allocated {0:N0} bytes of which {1:N0} survived GCs". There is no
// collector, so nothing is collected before the count. Disposing twice logs once.
class AppDomainMonitorDelta final : public Engine::IDisposable {
public:
    explicit AppDomainMonitorDelta(std::optional<AppDomain> domain = std::nullopt);
    ~AppDomainMonitorDelta() override;
    AppDomainMonitorDelta(const AppDomainMonitorDelta&) = delete;
    AppDomainMonitorDelta& operator=(const AppDomainMonitorDelta&) = delete;

    void Dispose() override;

    // Processor time (user and system) the process has used.
    static std::int64_t TotalProcessorTimeMicroseconds();

private:
    AppDomain domain;
    std::int64_t totalProcessorTime;
    std::uint64_t totalAllocatedMemorySize;
    std::int64_t survivedMemorySize;
    bool disposed = false;
};

}  // namespace Brivel::Develop
