// The report's picture: win rate by level, one line per policy with its 95% interval as a band,
// drawn as SVG text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bot {

struct Series {
    std::string name;
    std::vector<double> values;  // one per level, 0..1
    std::vector<double> lo, hi;  // the interval around each value; empty: no band
};

struct PlotMarks {
    std::vector<double> guides;   // dashed horizontal lines (0..1)
    std::vector<size_t> columns;  // levels (by index) drawn on a tinted column: the peaks
    size_t split = 0;             // a dashed vertical line before this index (0: none) ...
    std::string splitLabel;       // ... and its caption
};

// levels[i] is the x of values[i] in every series.
[[nodiscard]] std::string WinRatePlot(const std::vector<int>& levels, const std::vector<Series>& series,
                                      const PlotMarks& marks, const std::string& title);

}  // namespace bot
