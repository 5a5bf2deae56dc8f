#pragma once
// What the stored analytics events say: how often each event was sent, and how
// many players went on from the main menu to a finished level, step by step.

#include <string>
#include <vector>

#include "platform/store/event_table.h"

namespace furrow {

struct FunnelStep {
    std::string label;
    long long count = 0;
};

// The steps in order: menu opened, mode chosen, level selection, player selection,
// level started, level complete.
std::vector<FunnelStep> analyticsFunnel(const std::vector<StoredEvent>& events);
// The report printed by `furrow --analytics-report`.
std::string analyticsReport(const std::vector<StoredEvent>& events);

}  // namespace furrow
