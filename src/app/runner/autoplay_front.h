#pragma once
// The level bot's road through the screens around a level, by input only: from the
// splash through consent and (on a first run) the profile, the main menu's Play, the
// mode, the level and a tractor in the store, into the level; and after a win from
// the completion panel's home button back to the main menu. It presses the buttons
// a player would and types where a player would type; it never sets saved keys.

#include <iosfwd>
#include <map>
#include <string>

#include "app/runner/autoplay.h"

namespace furrow {

class Engine;
class Object;

class FrontEndRoad {
public:
    FrontEndRoad(Engine& engine, LevelChoice choice, std::ostream& out);

    // One look at the screen before the level, and at most one input. True while
    // still on the way; false once the chosen level is being played or the road is
    // blocked (error() says where).
    bool stepToLevel();
    // After the win: one look and one input on the way back. True while on the way;
    // false once the main menu is up or the road is blocked.
    bool stepToMenu();

    bool blocked() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Real seconds a screen may stay without the road moving on before it is blocked.
    double screenSeconds = 30;
    // Real seconds each screen is looked at before a press, and between two presses.
    double lookSeconds = 0.6;
    // The name typed into the profile.
    std::string playerName = "Bot";

private:
    // Taps a shown control that takes touches, at most once every half second of real time.
    bool tap(Object* control);
    bool tapPath(const std::string& path);
    // An advert loading or over the screen: waited for, and its Close pressed once the
    // countdown allows.
    bool advertUp();
    Object* shownAt(const std::string& path) const;
    bool profileStep();
    bool selectionStep();
    bool storeStep();
    bool levelReached();
    bool block(std::string why);
    // The scene now; notes when it changed, for the time limit.
    const std::string& scene();

    Engine& engine_;
    LevelChoice choice_;
    std::ostream& out_;
    std::string error_;
    std::string lastScene_;
    double sceneSince_ = 0;
    double lastTapAt_ = -1e9;
    int storeTurns_ = 0;
    bool triedToBuy_ = false;
    bool typed_ = false;
    bool returning_ = false;
    std::map<const Object*, double> tappedAt_;
};

}  // namespace furrow
