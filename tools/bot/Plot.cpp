// A line chart in plain SVG: axes, a grid every 20 %, guide lines, tinted columns, one coloured
// line with dots and a translucent interval band per series, and a legend.
#include "tools/bot/Plot.h"

#include <cstdio>
#include <sstream>

namespace bot {

namespace {

// One decimal is enough for pixel coordinates and keeps the SVG short: 466.666 becomes 466.7.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Works in a single pass over the input, so the ampersands it writes are not escaped a second
// time. Caller-supplied text (title, split caption, series names) has to go through here, or a
// stray angle bracket would break the SVG.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

}  // namespace

std::string WinRatePlot(const std::vector<int>& levels, const std::vector<Series>& series, const PlotMarks& marks,
                        const std::string& title) {
    static const char* colors[] = {"#d55e00", "#0072b2", "#009e73", "#cc79a7", "#e69f00", "#56b4e9"};
    // The margins leave a plot area 990 wide (1200 - 60 - 150) and 350 high (440 - 40 - 50); the
    // wide right margin holds the legend.
    const double w = 1200, h = 440, left = 60, right = 150, top = 40, bottom = 50;
    const double pw = w - left - right, ph = h - top - bottom;
    const size_t n = levels.size();
    // Spreads the levels evenly by index, not by level number, with the first and last on the
    // plot's edges. With 12 levels they stand 90 apart, so index 1 is at 150. A single level goes
    // in the middle, which also avoids dividing by zero.
    auto x = [&](size_t i) {
        return left + (n <= 1 ? pw / 2 : pw * static_cast<double>(i) / static_cast<double>(n - 1));
    };
    // SVG's y grows downwards, so the rate is flipped: 0.8 lands at 40 + 350 * 0.2 = 110. Nothing
    // is clamped; a value outside 0..1 is drawn outside the plot area.
    auto y = [&](double v) { return top + ph * (1 - v); };

    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w
      << " " << h << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    s << "<rect width=\"100%\" height=\"100%\" fill=\"#fffaf4\"/>\n";
    s << "<text x=\"" << Num(left) << "\" y=\"24\" font-size=\"16\" font-weight=\"bold\">" << Escape(title)
      << "</text>\n";
    const double step = n <= 1 ? pw : pw / static_cast<double>(n - 1);
    // SVG paints in document order, so the tint is written before the grid and the series to stay
    // behind them. Indexes past the last level are skipped.
    for (size_t c : marks.columns)
        if (c < n)
            s << "<rect x=\"" << Num(x(c) - step / 2) << "\" y=\"" << Num(top) << "\" width=\"" << Num(step)
              << "\" height=\"" << Num(ph) << "\" fill=\"#f3e2d0\"/>\n";
    for (int g = 0; g <= 5; ++g) {
        const double v = g / 5.0;
        s << "<line x1=\"" << Num(left) << "\" y1=\"" << Num(y(v)) << "\" x2=\"" << Num(left + pw) << "\" y2=\""
          << Num(y(v)) << "\" stroke=\"#e4d8cc\"/>\n";
        s << "<text x=\"" << Num(left - 8) << "\" y=\"" << Num(y(v) + 4) << "\" text-anchor=\"end\">" << g * 20
          << "%</text>\n";
    }
    for (double m : marks.guides)
        s << "<line x1=\"" << Num(left) << "\" y1=\"" << Num(y(m)) << "\" x2=\"" << Num(left + pw) << "\" y2=\""
          << Num(y(m)) << "\" stroke=\"#888\" stroke-dasharray=\"6 4\"/>\n";
    // The line falls halfway between the level before the split and the split itself: with 12
    // levels and split 4, at 420 - 45 = 375.
    if (marks.split > 0 && marks.split < n) {
        const double sx = x(marks.split) - step / 2;
        s << "<line x1=\"" << Num(sx) << "\" y1=\"" << Num(top) << "\" x2=\"" << Num(sx) << "\" y2=\"" << Num(top + ph)
          << "\" stroke=\"#555\" stroke-dasharray=\"3 3\"/>\n";
        s << "<text x=\"" << Num(sx - 4) << "\" y=\"" << Num(top + ph - 8) << "\" text-anchor=\"end\">"
          << Escape(marks.splitLabel) << "</text>\n";
    }
    for (size_t i = 0; i < n; ++i) {
        // Up to 20 levels all are labelled, up to 60 every fifth, beyond that every tenth, and the
        // first always. The test is on the index, so levels numbered from 1 get 1, 5, 10 and so
        // on.
        const bool label = n <= 20 || (n <= 60 ? i % 5 == 4 : i % 10 == 9) || i == 0;
        s << "<line x1=\"" << Num(x(i)) << "\" y1=\"" << Num(top + ph) << "\" x2=\"" << Num(x(i)) << "\" y2=\""
          << Num(top + ph + (label ? 6 : 3)) << "\" stroke=\"#555\"/>\n";
        if (label)
            s << "<text x=\"" << Num(x(i)) << "\" y=\"" << Num(top + ph + 20) << "\" text-anchor=\"middle\">"
              << levels[i] << "</text>\n";
    }
    s << "<line x1=\"" << Num(left) << "\" y1=\"" << Num(top) << "\" x2=\"" << Num(left) << "\" y2=\"" << Num(top + ph)
      << "\" stroke=\"#555\"/>\n";
    s << "<line x1=\"" << Num(left) << "\" y1=\"" << Num(top + ph) << "\" x2=\"" << Num(left + pw) << "\" y2=\""
      << Num(top + ph) << "\" stroke=\"#555\"/>\n";
    s << "<text x=\"" << Num(left + pw / 2) << "\" y=\"" << Num(h - 12) << "\" text-anchor=\"middle\">level</text>\n";
    s << "<text transform=\"translate(16 " << Num(top + ph / 2)
      << ") rotate(-90)\" text-anchor=\"middle\">win rate</text>\n";
    for (size_t k = 0; k < series.size(); ++k) {
        // The colours repeat after six series: the seventh is drawn like the first.
        const char* c = colors[k % (sizeof colors / sizeof colors[0])];
        const auto& v = series[k].values;
        const auto& lo = series[k].lo;
        const auto& hi = series[k].hi;
        // The band needs both bounds for all levels, since the loops below index them up to n;
        // with shorter or empty bounds it is left out.
        if (lo.size() >= n && hi.size() >= n && n > 0) {
            s << "<polygon fill=\"" << c << "\" fill-opacity=\"0.18\" stroke=\"none\" points=\"";
            for (size_t i = 0; i < n; ++i) s << (i ? " " : "") << Num(x(i)) << "," << Num(y(hi[i]));
            // The outline runs along the upper bound left to right, then back along the lower one,
            // so the polygon closes around the interval. Testing before decrementing lets the
            // unsigned index reach 0 without wrapping inside the loop.
            for (size_t i = n; i-- > 0;) s << " " << Num(x(i)) << "," << Num(y(lo[i]));
            s << "\"/>\n";
        }
        s << "<polyline fill=\"none\" stroke=\"" << c << "\" stroke-width=\"2\" points=\"";
        // A series shorter than the levels simply ends early, and surplus values are ignored.
        for (size_t i = 0; i < n && i < v.size(); ++i) s << (i ? " " : "") << Num(x(i)) << "," << Num(y(v[i]));
        s << "\"/>\n";
        for (size_t i = 0; i < n && i < v.size(); ++i)
            s << "<circle cx=\"" << Num(x(i)) << "\" cy=\"" << Num(y(v[i])) << "\" r=\"" << (n > 60 ? "1.8" : "3")
              << "\" fill=\"" << c << "\"/>\n";
        // Legend rows are 22 apart in series order, so the third sits at 40 + 10 + 44 = 94.
        const double ly = top + 10 + 22.0 * static_cast<double>(k);
        s << "<line x1=\"" << Num(left + pw + 16) << "\" y1=\"" << Num(ly) << "\" x2=\"" << Num(left + pw + 40)
          << "\" y2=\"" << Num(ly) << "\" stroke=\"" << c << "\" stroke-width=\"3\"/>\n";
        s << "<text x=\"" << Num(left + pw + 46) << "\" y=\"" << Num(ly + 4) << "\">" << Escape(series[k].name)
          << "</text>\n";
    }
    s << "</svg>\n";
    return s.str();
}

}  // namespace bot
