// Whole files read and written as bytes, for the benchmarks that compare outputs: the tests'
// own helpers under the names the benchmarks use.
#pragma once

#include "tests/support/file_text.h"

namespace velmora::bench {

inline std::string read(const std::filesystem::path& p) { return velmora::testing::read_text(p); }
inline void write(const std::filesystem::path& p, const std::string& s) { velmora::testing::write_text(p, s); }

}  // namespace velmora::bench
