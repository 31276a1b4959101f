#include "bench/bench_main.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <cpuid.h>
#endif

namespace {

// The console table as usual, and the times kept for the summary.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    explicit RecordingReporter(BenchTimes& times) : ConsoleReporter(OO_Tabular), times_(times) {}

    // Of the aggregates only the median is shown: on a shared machine the
    // mean is pulled by outliers, and the spread is in the repetitions anyway.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> shown;
        for (const Run& run : runs)
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name == "median")
                shown.push_back(run);
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string& name = run.run_name.function_name;
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    times_[name] = seconds;
                    medians_.push_back(name);
                }
            } else if (!HasMedian(name)) {
                times_[name] = seconds; // replaced by the median when there is one
            }
        }
    }

private:
    bool HasMedian(const std::string& name) const
    {
        for (const std::string& m : medians_)
            if (m == name)
                return true;
        return false;
    }

    BenchTimes& times_;
    std::vector<std::string> medians_;
};

bool HasFlag(int argc, char** argv, const char* flag)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            return true;
    return false;
}

} // namespace

void PrintCpu()
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    unsigned int regs[12] = {};
    if (__get_cpuid(0x80000000u, &regs[0], &regs[1], &regs[2], &regs[3]) &&
        regs[0] >= 0x80000004u) {
        for (unsigned int leaf = 0; leaf < 3; ++leaf)
            __get_cpuid(0x80000002u + leaf, &regs[leaf * 4], &regs[leaf * 4 + 1],
                        &regs[leaf * 4 + 2], &regs[leaf * 4 + 3]);
        char brand[49] = {};
        std::memcpy(brand, regs, 48);
        const char* start = brand;
        while (*start == ' ')
            ++start;
        std::printf("CPU: %s\n", start);
        return;
    }
#endif
    std::printf("CPU: unknown\n");
}

int RunBenchmarks(int argc, char** argv, void (*summary)(const BenchTimes& times))
{
    // Defaults first, so the same flags given on the command line override
    // them. The repetitions of all benchmarks run in a random order, each
    // short, so that a busy spell of the machine falls on a primitive and its
    // floor alike instead of on whichever ran at that time; a short warm-up
    // keeps the first benchmark from paying for the clock ramping up.
    struct Default {
        const char* flag; // left out when the command line has this flag
        char* argument;
    };
    static char repetitions[] = "--benchmark_repetitions=15";
    static char warmup[] = "--benchmark_min_warmup_time=0.1";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char minTime[] = "--benchmark_min_time=0.05";
    static char aggregates[] = "--benchmark_display_aggregates_only=true";
    const Default defaults[] = {
        {"--benchmark_repetitions", repetitions},
        {"--benchmark_min_warmup_time", warmup},
        {"--benchmark_enable_random_interleaving", interleave},
        {"--benchmark_min_time", minTime},
        {"--benchmark_display_aggregates_only", aggregates},
    };
    std::vector<char*> args(argv, argv + argc);
    for (const Default& d : defaults) {
        // Either aggregates flag stands for both.
        const bool aggregatesGiven =
            d.argument == aggregates && HasFlag(argc, argv, "--benchmark_report_aggregates_only");
        if (!HasFlag(argc, argv, d.flag) && !aggregatesGiven)
            args.insert(args.begin() + 1, d.argument);
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    PrintCpu();
    BenchTimes times;
    RecordingReporter reporter(times);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (summary != nullptr)
        summary(times);
    return 0;
}
