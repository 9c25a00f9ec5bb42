#pragma once
// Runs the benchmarks of a program and keeps the time per iteration of each (the median
// when repeated), so that its main can print the ratios between them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name = r.run_name.str();
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                perIteration[name] = r.GetAdjustedRealTime();
                fromMedian[name] = true;
            } else if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !fromMedian[name]) {
                perIteration[name] = r.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // `a` over `b`, when both ran and `b` took any time (each in its run's own time unit).
    std::optional<double> Ratio(const std::string& a, const std::string& b) const {
        const auto x = perIteration.find(a), y = perIteration.find(b);
        if (x == perIteration.end() || y == perIteration.end() || y->second <= 0)
            return std::nullopt;
        return x->second / y->second;
    }

    std::map<std::string, double> perIteration;
    std::map<std::string, bool> fromMedian;
};

// The headless drivers (unless the environment names others), the engine's log kept off
// the console, and the command line read. False when it holds what Google Benchmark does
// not know.
inline bool StartHeadlessBenchmarks(int& argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    engine::log::setStderr(false);
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}
