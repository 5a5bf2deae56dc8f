/*
 * Checks the funnel counts and the printed report worked out from a list of stored events, with no
 * engine or save file involved. A helper turns bare names into events. The report tests look for
 * exact fragments of the text, padding included, so a change of column width fails them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/analytics_report.h"

namespace furrow {
namespace {

std::vector<StoredEvent> events(std::initializer_list<const char*> names) {
    std::vector<StoredEvent> out;
    std::int64_t id = 0;
    // Ids run from 1 in list order; time 0 and empty parameters do, since these tests vary nothing
    // but the names.
    for (const char* n : names) out.push_back({++id, 0, n, "{}"});
    return out;
}

// Near misses are mixed in on purpose: the three ModeSelection closings count as the second step
// but its single opening does not, and Complete_Panel_Close must not add to the one Complete.
TEST(AnalyticsReport, FunnelCountsEachStepFromTheMenuToAFinishedLevel) {
    auto steps = analyticsFunnel(events({
        "MainMenu_Screen_Opened",
        "MainMenu_Screen_Opened",
        "MainMenu_Screen_Opened",
        "MainMenu_Screen_Opened",
        "ModeSelection_Screen_Opened",
        "ModeSelection_Screen_Closed",
        "ModeSelection_Screen_Closed",
        "ModeSelection_Screen_Closed",
        "Mode_1_LevelSelection_Screen_Opened",
        "Mode_4_LevelSelection_Screen_Opened",
        "Mode_1_LevelSelection_Screen_Closed",
        "Mode_1_PlayerSelection_Screen_Opened",
        "OpenWorld_Mode_PlayerSelection_Screen_Opened",
        "Mode_1_PLayerSelection_Screen_Closed",
        "Mode_1_Level_1_Started",
        "Mode_4_Level_12_Started",
        "Mode_1_Level_1_Paused",
        "Mode_1_Level_1_Complete",
        "Mode_1_Level_1_Complete_Panel_Close",
        "Mode_1Level_1_Interstitial_AD_Requested",
        "login",
    }));
    std::vector<long long> counts;
    for (auto& s : steps) counts.push_back(s.count);
    EXPECT_THAT(counts, ::testing::ElementsAre(4, 3, 2, 2, 2, 1));
    EXPECT_EQ(steps[0].label, "menu opened");
    EXPECT_EQ(steps[5].label, "level complete");
}

TEST(AnalyticsReport, ReportListsCountsAndTheDropAtEachStep) {
    std::string r =
        analyticsReport(events({"MainMenu_Screen_Opened", "MainMenu_Screen_Opened", "MainMenu_Screen_Opened",
                                "MainMenu_Screen_Opened", "ModeSelection_Screen_Closed", "login"}));
    EXPECT_NE(r.find("Events stored: 6"), std::string::npos) << r;
    EXPECT_NE(r.find("       4  MainMenu_Screen_Opened"), std::string::npos) << r;
    EXPECT_NE(r.find("       1  login"), std::string::npos) << r;
    // Four menu openings and one mode chosen lose 3 of 4, hence 75.0%.
    EXPECT_NE(r.find("mode chosen              1   drop 3 (75.0%)"), std::string::npos) << r;
    // A step after an empty one has nothing to drop from.
    EXPECT_NE(r.find("player selection         0   drop 0\n"), std::string::npos) << r;
}

TEST(AnalyticsReport, NoEventsIsAnEmptyReport) {
    std::string r = analyticsReport({});
    EXPECT_NE(r.find("Events stored: 0"), std::string::npos);
    EXPECT_NE(r.find("menu opened              0"), std::string::npos) << r;
}

}  // namespace
}  // namespace furrow
