// The check's report for people (one line per finding, grouped) and as JSON for tools.
#pragma once

#include <ostream>

#include "tools/distcheck/findings.h"

namespace velmora::distcheck {

void writeText(const Report& report, std::ostream& out);
void writeJson(const Report& report, std::ostream& out);

}  // namespace velmora::distcheck
