// Small helpers shared by the benchmark programs: the password, a clock, the median.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace velmora::bench {

// The password comes from the environment, never from the command line (other users see that).
inline std::string passwordFromEnvironment() {
    const char* value = std::getenv("VELMORA_BENCH_PASSWORD");
    return value ? value : "";
}

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace velmora::bench
