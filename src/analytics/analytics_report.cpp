/*
 * Turns a list of stored events into text: a count per event name, then a six-step funnel from the
 * opened menu to the completed level. stepOf maps a name to its step, analyticsFunnel tallies with
 * it, and analyticsReport formats both parts. Nothing is kept between calls. The patterns must
 * match the names AnalyticsListener sends, or a step quietly stays at zero.
 */
#include "analytics/analytics_report.h"

#include <cstdio>
#include <map>
#include <string_view>

namespace furrow {

namespace {

bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}
bool endsWith(std::string_view s, std::string_view e) {
    // The length test comes first because the unsigned subtraction would wrap for a tail longer
    // than the name.
    return s.size() >= e.size() && s.substr(s.size() - e.size()) == e;
}

// "Mode_" + number + "_Level_" + number + tail, nothing else.
bool isLevelEvent(std::string_view s, std::string_view tail) {
    if (!startsWith(s, "Mode_") || !endsWith(s, tail)) return false;
    // "Mode_2_Level_5_Complete" leaves "2_Level_5". In "Mode_Started" prefix and tail share an
    // underscore, so the length wraps, substr clamps it, and "Started" is refused below for
    // lacking "_Level_".
    std::string_view mid = s.substr(5, s.size() - 5 - tail.size());
    auto digits = [](std::string_view d) {
        if (d.empty()) return false;
        for (char c : d)
            if (c < '0' || c > '9') return false;
        return true;
    };
    std::size_t sep = mid.find("_Level_");
    return sep != std::string_view::npos && digits(mid.substr(0, sep)) && digits(mid.substr(sep + 7));
}

int stepOf(std::string_view name) {
    if (name == "MainMenu_Screen_Opened") return 0;
    if (name == "ModeSelection_Screen_Closed") return 1;
    if (startsWith(name, "Mode_") && endsWith(name, "_LevelSelection_Screen_Opened")) return 2;
    if (name == "OpenWorld_Mode_PlayerSelection_Screen_Opened" ||
        (startsWith(name, "Mode_") && endsWith(name, "_PlayerSelection_Screen_Opened")))
        return 3;
    if (isLevelEvent(name, "_Started")) return 4;
    if (isLevelEvent(name, "_Complete")) return 5;
    return -1;
}

}  // namespace

std::vector<FunnelStep> analyticsFunnel(const std::vector<StoredEvent>& events) {
    std::vector<FunnelStep> steps = {{"menu opened", 0},      {"mode chosen", 0},   {"level selection", 0},
                                     {"player selection", 0}, {"level started", 0}, {"level complete", 0}};
    // Counts events, not players: a menu opened three times adds three. Names with step -1 are
    // skipped.
    for (const auto& e : events)
        if (int s = stepOf(e.name); s >= 0) ++steps[static_cast<std::size_t>(s)].count;
    return steps;
}

std::string analyticsReport(const std::vector<StoredEvent>& events) {
    // The map also sorts the report by event name.
    std::map<std::string, long long> counts;
    for (const auto& e : events) ++counts[e.name];
    std::string out = "Events stored: " + std::to_string(events.size()) + "\n\nCount per event:\n";
    char buf[512];
    for (const auto& [name, n] : counts) {
        // A line over 511 characters is cut, losing its line break too.
        std::snprintf(buf, sizeof buf, "  %8lld  %s\n", n, name.c_str());
        out += buf;
    }
    out += "\nFunnel (drop from the step before):\n";
    std::vector<FunnelStep> steps = analyticsFunnel(events);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i == 0) {
            std::snprintf(buf, sizeof buf, "  %-17s %8lld\n", steps[i].label.c_str(), steps[i].count);
        } else {
            long long before = steps[i - 1].count;
            // Negative when a step outnumbers the one before: 10 then 12 prints drop -2 (-20.0%).
            // With nothing before, the percentage is left out to avoid dividing by zero.
            long long drop = before - steps[i].count;
            if (before > 0)
                std::snprintf(buf, sizeof buf, "  %-17s %8lld   drop %lld (%.1f%%)\n", steps[i].label.c_str(),
                              steps[i].count, drop,
                              100.0 * static_cast<double>(drop) / static_cast<double>(before));
            else
                std::snprintf(buf, sizeof buf, "  %-17s %8lld   drop %lld\n", steps[i].label.c_str(),
                              steps[i].count, drop);
        }
        out += buf;
    }
    return out;
}

}  // namespace furrow
