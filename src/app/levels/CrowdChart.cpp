/*
 * Builds the whole chart as one SVG string, in pixels on a picture of fixed size. The largest
 * samples of all lines set a shared scale, which is rounded up to whole tick steps before anything
 * is drawn. Two small functions then map road and men to pixels, and the grid, the frame and the
 * curves all go through the same scale, so they stay aligned. SVG paints in document order, so the
 * curves come last and lie over the grid.
 */
#include "app/levels/CrowdChart.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace tw {
namespace {

constexpr double WIDTH = 760.0;
constexpr double HEIGHT = 380.0;
constexpr double LEFT = 56.0;
constexpr double RIGHT = 20.0;
constexpr double TOP = 58.0;
constexpr double BOTTOM = 44.0;

/// A round step for about `count` ticks over `span`: 1, 2 or 5 times a power of ten.
double TickStep(double span, int count) {
    // The lower bound keeps log10 away from zero. A span of 173 with 10 ticks gives 17.3, whose
    // power is 10; 1 x 10 is too small and 2 x 10 fits, so the step is 20.
    const double raw = std::max(span / count, 1e-9);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (raw <= factor * power) {
            return factor * power;
        }
    }
    // Reached when the raw step is above five times the power: 57 over 6 ticks is 9.5, which gives
    // 10.
    return 10.0 * power;
}

/// A tick's number: whole numbers without decimals.
std::string Number(double value) {
    std::ostringstream text;
    // Tick values are built by repeated addition, so a tiny rounding error must not turn a whole
    // number into a decimal one.
    if (std::fabs(value - std::round(value)) < 1e-6) {
        text << static_cast<long long>(std::llround(value));
    } else {
        text << value;
    }
    return text.str();
}

// Goes character by character over the input, so the ampersands it writes are not escaped a second
// time.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string CrowdChartSvg(const std::string& title, const std::vector<ChartLine>& lines) {
    // Starting at 10 keeps the scale above zero when there are no lines or samples, since both
    // maxima are divisors below.
    double maxZ = 10.0;
    double maxMen = 10.0;
    for (const ChartLine& line : lines) {
        for (const CrowdSample& sample : line.samples) {
            maxZ = std::max(maxZ, static_cast<double>(sample.z));
            maxMen = std::max(maxMen, static_cast<double>(sample.men));
        }
    }
    const double zStep = TickStep(maxZ, 10);
    const double menStep = TickStep(maxMen, 6);
    // Rounding up puts the last tick exactly on the plot's edge: 173 metres with a step of 20
    // become 180, and 57 men with a step of 10 become 60.
    maxZ = std::ceil(maxZ / zStep) * zStep;
    maxMen = std::ceil(maxMen / menStep) * menStep;
    const double plotW = WIDTH - LEFT - RIGHT;
    const double plotH = HEIGHT - TOP - BOTTOM;
    // A sample behind the road's zero is drawn on the left edge. With a maximum of 180, z = 90
    // lands at 56 + 342 = 398.
    const auto x = [&](double z) { return LEFT + std::max(0.0, z) / maxZ * plotW; };
    // SVG counts y downwards, so men are subtracted from the bottom edge: 0 men lie at 336 and the
    // maximum at 58.
    const auto y = [&](double men) { return TOP + plotH - men / maxMen * plotH; };

    std::ostringstream svg;
    // One decimal is enough for coordinates. Tick labels are formatted by Number in a stream of
    // its own, so they read 20 and not 20.0.
    svg.setf(std::ios::fixed);
    svg.precision(1);
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << WIDTH << "\" height=\"" << HEIGHT
        << "\" viewBox=\"0 0 " << WIDTH << " " << HEIGHT
        << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n";
    svg << "<text x=\"" << LEFT << "\" y=\"24\" font-size=\"15\" font-weight=\"bold\">" << Escape(title)
        << "</text>\n";
    // The small slack keeps the last grid line when the summed steps end slightly above the
    // maximum.
    for (double z = 0.0; z <= maxZ + 1e-6; z += zStep) {
        svg << "<line x1=\"" << x(z) << "\" y1=\"" << TOP << "\" x2=\"" << x(z) << "\" y2=\"" << TOP + plotH
            << "\" stroke=\"#E4E7EE\"/>\n";
        svg << "<text x=\"" << x(z) << "\" y=\"" << TOP + plotH + 16 << "\" text-anchor=\"middle\">"
            << Number(z) << "</text>\n";
    }
    for (double men = 0.0; men <= maxMen + 1e-6; men += menStep) {
        svg << "<line x1=\"" << LEFT << "\" y1=\"" << y(men) << "\" x2=\"" << LEFT + plotW << "\" y2=\""
            << y(men) << "\" stroke=\"#E4E7EE\"/>\n";
        svg << "<text x=\"" << LEFT - 6 << "\" y=\"" << y(men) + 4 << "\" text-anchor=\"end\">" << Number(men)
            << "</text>\n";
    }
    svg << "<rect x=\"" << LEFT << "\" y=\"" << TOP << "\" width=\"" << plotW << "\" height=\"" << plotH
        << "\" fill=\"none\" stroke=\"#5A6070\"/>\n";
    svg << "<text x=\"" << LEFT + plotW / 2 << "\" y=\"" << HEIGHT - 8
        << "\" text-anchor=\"middle\">road (z, metres)</text>\n";
    svg << "<text x=\"14\" y=\"" << TOP + plotH / 2 << "\" text-anchor=\"middle\" transform=\"rotate(-90 14 "
        << TOP + plotH / 2 << ")\">men</text>\n";
    double legendX = LEFT;
    for (const ChartLine& line : lines) {
        svg << "<line x1=\"" << legendX << "\" y1=\"40\" x2=\"" << legendX + 18 << "\" y2=\"40\" stroke=\""
            << line.colour << "\" stroke-width=\"3\"/>\n";
        svg << "<text x=\"" << legendX + 22 << "\" y=\"44\">" << Escape(line.label) << "</text>\n";
        // Text width is only estimated, at 7 pixels per byte of the label, plus 44 for the stroke
        // and the gap: a label of 10 letters moves the next entry by 114.
        legendX += 7.0 * static_cast<double>(line.label.size()) + 44.0;
    }
    for (const ChartLine& line : lines) {
        // A line without samples draws no curve but has already had its legend entry.
        if (line.samples.empty()) {
            continue;
        }
        svg << "<polyline fill=\"none\" stroke=\"" << line.colour
            << "\" stroke-width=\"2\" stroke-linejoin=\"round\" points=\"";
        // Points are joined in the order the samples are stored; nothing here sorts them by z.
        for (const CrowdSample& sample : line.samples) {
            svg << x(sample.z) << "," << y(sample.men) << " ";
        }
        svg << "\"/>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace tw
