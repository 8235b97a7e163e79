/*
 * Takes readings of processor time and heap use when constructed, takes them again in Dispose and
 * logs the differences. The processor time is that of the whole process, so work done by other
 * threads meanwhile counts too.
 */
#include "framework/common/AppDomainMonitorDelta.h"

#include <sys/resource.h>

#include <cerrno>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"

namespace Brivel::Develop {

AppDomain AppDomain::CurrentDomain() { return AppDomain{program_invocation_short_name}; }

std::int64_t AppDomainMonitorDelta::TotalProcessorTimeMicroseconds() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    const auto micros = [](const timeval& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1000000 + static_cast<std::int64_t>(t.tv_usec);
    };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

AppDomainMonitorDelta::AppDomainMonitorDelta(std::optional<AppDomain> domain)
    : domain(domain ? std::move(*domain) : AppDomain::CurrentDomain()),
      totalProcessorTime(TotalProcessorTimeMicroseconds()),
      totalAllocatedMemorySize(Engine::AllocationCounter::TotalAllocatedBytes()),
      survivedMemorySize(Engine::AllocationCounter::BytesInUse()) {}

AppDomainMonitorDelta::~AppDomainMonitorDelta() {
    // An exception leaving the destructor would end the program, so one thrown while logging is
    // dropped.
    try {
        Dispose();
    } catch (...) {
    }
}

void AppDomainMonitorDelta::Dispose() {
    if (disposed) return;
    // Set before the logging, so that the destructor does not try again if a log call throws.
    disposed = true;
    const std::uint64_t allocated = Engine::AllocationCounter::TotalAllocatedBytes() - totalAllocatedMemorySize;
    // Signed, because more may be freed than allocated: 500 bytes in use at the start and 300 now
    // give -200.
    const std::int64_t survived = Engine::AllocationCounter::BytesInUse() - survivedMemorySize;
    const double cpu = static_cast<double>(TotalProcessorTimeMicroseconds() - totalProcessorTime) / 1000.0;
    Engine::Debug::Log(Engine::Format("FriendlyName={0}, CPU={1}ms", domain.FriendlyName, cpu));
    Engine::Debug::Log(Engine::Format("Allocated {0:N0} bytes of which {1:N0} survived GCs", allocated, survived));
}

}  // namespace Brivel::Develop
