// A console reporter that also remembers each benchmark's time per iteration, so that a
// benchmark can be printed beside the plain C++ peer it is compared with.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace velmora::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.iterations > 0) ns_per_op_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints operations per second of each subject and its cost relative to its peer.
    void print_ratios(const std::vector<std::pair<std::string, std::string>>& subject_and_peer) const {
        std::printf("\n%-34s %16s %16s %10s\n", "operation", "ops/s", "peer ops/s", "ratio");
        for (const auto& [subject, peer] : subject_and_peer) {
            auto s = ns_per_op_.find(subject), p = ns_per_op_.find(peer);
            if (s == ns_per_op_.end() || p == ns_per_op_.end()) continue;
            std::printf("%-34s %16.0f %16.0f %9.1fx\n", subject.c_str(), 1e9 / s->second, 1e9 / p->second,
                        s->second / p->second);
        }
    }

private:
    std::map<std::string, double> ns_per_op_;
};

}  // namespace velmora::bench
