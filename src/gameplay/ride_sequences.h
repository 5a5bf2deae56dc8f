#pragma once
// The ride, dismount, tool, reset and seed-shop sequences. Each darkens the
// screen, swaps what the player controls or what the tractor carries while it is
// dark, and brightens it again.

#include "platform/core/task.h"

namespace furrow {

class GamePlayManager;
class GameplayServices;

class RideSequences {
public:
    RideSequences(GamePlayManager& gpm, GameplayServices& services) : gpm_(gpm), services_(services) {}
    RideSequences(const RideSequences&) = delete;  // it belongs to one controller

    void ride();
    void dismount();
    void resetVehicle();
    void attachPressed();
    void releasePressed();
    // 1 puts the level's tool on, 0 takes it off.
    void attachOrDetach(int status);
    void enableTool();
    void disableTool();
    void openShop();
    void buySeeds();
    void notEnoughCoins();
    void closeNotEnoughCoins();

private:
    Task rideSequence();
    Task dismountSequence();
    Task attachSequence();
    Task shopOpenSequence();
    Task buySeedSequence();
    Task notEnoughCoinsSequence();

    GamePlayManager& gpm_;
    GameplayServices& services_;
};

}  // namespace furrow
