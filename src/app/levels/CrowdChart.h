#pragma once
// A chart of the crowd's size along the road, as an SVG file.

#include "app/levels/PathOutcome.h"

#include <string>
#include <vector>

namespace tw {

/// One line of the chart.
struct ChartLine {
    std::string label;
    std::string colour;  // "#RRGGBB"
    std::vector<CrowdSample> samples;
};

/// The SVG text of a chart with the road (z, metres) across and the men up, one line per path.
std::string CrowdChartSvg(const std::string& title, const std::vector<ChartLine>& lines);

}  // namespace tw
