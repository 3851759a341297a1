// Linked into every benchmark: when the program ends, prints the peak resident memory of the
// process, so that each figure of speed comes with what it cost in memory.
#include <sys/resource.h>

#include <cstdio>

namespace {

struct PeakMemoryReport
{
    PeakMemoryReport() = default;
    PeakMemoryReport(const PeakMemoryReport&) = delete;
    PeakMemoryReport& operator=(const PeakMemoryReport&) = delete;
    ~PeakMemoryReport()
    {
        rusage usage{};
        if (getrusage(RUSAGE_SELF, &usage) == 0) // ru_maxrss is in kilobytes on Linux
            std::printf("peak memory: %.1f MB\n", double(usage.ru_maxrss) / 1024.0);
        std::fflush(stdout);
    }
};

const PeakMemoryReport report;

} // namespace
