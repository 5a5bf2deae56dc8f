/*
 * Runs a seven-day reward streak from two saved integers, the day number of the last claim and the
 * streak length. claimableDay() and claimedInRun() derive the state from these and today's number,
 * claim() advances them, and refresh() redraws the panel from the derived state. Nothing is
 * cached, so a new day shows only at the next refresh().
 */
#include "platform/kits/daily_rewards.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/engine/engine.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace furrow {

namespace {

// Consecutive dates differ by exactly 1, even across months and years, which the streak tests rely
// on.
int dayNumber(std::chrono::year_month_day ymd) {
    return static_cast<int>(std::chrono::sys_days(ymd).time_since_epoch().count());
}

int localDayNumber() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    using namespace std::chrono;
    // Uses local calendar fields, so the number changes at local midnight; tm_year counts from
    // 1900 and tm_mon from 0.
    return dayNumber(year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                     day{static_cast<unsigned>(local.tm_mday)});
}

// The saved streak, 0..kDays: a value the calendar never writes starts the run again.
int streakOf(const Store& store) {
    int streak = store.getInt(DailyRewards::kStreakKey);
    return streak < 0 || streak > DailyRewards::kDays ? 0 : streak;
}

}  // namespace

bool parseDayNumber(const std::string& date, int& out) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The extra %c matches only when text follows the day, making the count 4 and rejecting the
    // string.
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return false;
    using namespace std::chrono;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    // Turns down well-formed but impossible dates such as 30 February; out is then left untouched.
    if (!ymd.ok()) return false;
    out = dayNumber(ymd);
    return true;
}

void DailyRewards::awake() {
    if (rewards.size() != kDays)
        log().error(describeForLog() + ": " + std::to_string(rewards.size()) +
                    " rewards authored for a week of 7 days; days without one give no coins");
}

int DailyRewards::todayNumber() const {
    if (today.empty()) return localDayNumber();
    int n = 0;
    if (parseDayNumber(today, n)) return n;
    log().error(describeForLog() + ": today \"" + today +
                "\" is not a YYYY-MM-DD date; using the local date");
    return localDayNumber();
}

int DailyRewards::rewardFor(int day) const {
    if (day < 0 || day >= static_cast<int>(rewards.size())) return 0;
    return rewards[static_cast<std::size_t>(day)];
}

int DailyRewards::claimableDay() const {
    Store& store = engine().store();
    if (!store.hasKey(kLastClaimDayKey)) return 0;
    int last = store.getInt(kLastClaimDayKey);
    int now = todayNumber();
    // A clock set back before the last claim waits for a later day.
    if (now <= last) return -1;
    // A streak of 3 gives index 3, the fourth day; a full streak of 7 wraps to 0.
    if (now == last + 1) return streakOf(store) % kDays;
    return 0;
}

int DailyRewards::claimedInRun() const {
    Store& store = engine().store();
    if (!store.hasKey(kLastClaimDayKey)) return 0;
    int last = store.getInt(kLastClaimDayKey);
    int streak = streakOf(store);
    int now = todayNumber();
    if (now <= last) return streak;
    // A finished week keeps its seven marks on the day of the last claim and clears them the day
    // after.
    if (now == last + 1) return streak >= kDays ? 0 : streak;
    return 0;
}

int DailyRewards::claim() {
    int day = claimableDay();
    if (day < 0) return 0;
    Store& store = engine().store();
    DailyClaim taken{day, rewardFor(day)};
    store.setInt(kStreakKey, day + 1);
    // Both keys are written before onClaim runs, so a claim() made from inside the callback on the
    // same day finds nothing to take.
    store.setInt(kLastClaimDayKey, todayNumber());
    if (onClaim) engine().guarded(*this, "onClaim", [&] { onClaim(taken); });
    refresh();
    onClaimed.invoke(*this);
    return taken.coins;
}

void DailyRewards::refresh() {
    int ready = claimableDay();
    int claimed = claimedInRun();
    for (std::size_t i = 0; i < slotTexts.size(); ++i)
        if (Text* t = slotTexts[i].get()) t->text = std::to_string(rewardFor(static_cast<int>(i)));
    for (std::size_t i = 0; i < claimedMarks.size(); ++i)
        if (Object* o = claimedMarks[i].get()) o->setActive(static_cast<int>(i) < claimed);
    // When nothing can be claimed ready is -1, which matches no index, so each today mark is
    // hidden.
    for (std::size_t i = 0; i < todayMarks.size(); ++i)
        if (Object* o = todayMarks[i].get()) o->setActive(static_cast<int>(i) == ready);
    if (Button* b = claimButton.get()) b->interactable = ready >= 0;
    if (Text* t = statusText.get()) {
        if (ready >= 0)
            t->text = "Day " + std::to_string(ready + 1) + ": " + std::to_string(rewardFor(ready)) + " coins";
        else
            t->text = "Come back tomorrow";
    }
}

}  // namespace furrow
