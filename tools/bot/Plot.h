// The report's picture: win rate by level, one line per policy, drawn as SVG text.
#pragma once

#include <string>
#include <vector>

namespace bot {

struct Series {
    std::string name;
    std::vector<double> values;  // one per level, 0..1
};

// levels[i] is the x of values[i] in every series; marks are dashed guide lines (0..1).
[[nodiscard]] std::string WinRatePlot(const std::vector<int>& levels, const std::vector<Series>& series,
                                      const std::vector<double>& marks, const std::string& title);

}  // namespace bot
