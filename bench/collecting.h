// A console reporter that also keeps one value of every iteration run (a time, a counter), by
// the run's name, for the ratios a benchmark program prints after its runs.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Collecting : public benchmark::ConsoleReporter {
public:
    using Pick = std::function<std::optional<double>(const Run&)>;
    explicit Collecting(Pick pick) : pick_(std::move(pick)) {}

    // Every run's value, in the order of the runs (one a repetition).
    std::map<std::string, std::vector<double>> values;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                if (std::optional<double> value = pick_(run)) values[run.benchmark_name()].push_back(*value);
        ConsoleReporter::ReportRuns(runs);
    }

private:
    Pick pick_;
};
