#pragma once
// The gameplay controller's HUD and panels: the coin bar, the objective dialog and
// the instruction bar, the in-play buttons, the pause panel with its sliders and
// music controls, the loading bar, the joystick hint and the canvas mode.

#include <string>

namespace furrow {

class GamePlayManager;
class GameplayServices;
class Toggle;

class GameplayHud {
public:
    GameplayHud(GamePlayManager& gpm, GameplayServices& services) : gpm_(gpm), services_(services) {}
    GameplayHud(const GameplayHud&) = delete;  // it belongs to one controller

    void updateCoins();
    void setInstruction(std::string text);
    void showObjective();
    void closeObjective();
    // Hides the objective dialogs and the instruction panel, quietly, as the level ends.
    void putObjectivesAway();
    void clickSound();
    void hideButtons();
    void showButtons();
    void hideOpenWorldButtons();
    void showJoystickHint(bool on);
    void applySoundSlider();
    void applyMusicSlider();
    void pause();
    void resume();
    void canvasToOverlay();
    void canvasToCamera();
    void playOrPauseSongs(Toggle* musicToggle);
    void nextSong();
    void previousSong();
    // One step of the loading bar while the loading screen shows.
    void fillLoadingBar();
    // The loading bar and its text at `fraction` of a scene load.
    void showLoadProgress(float fraction);

private:
    GamePlayManager& gpm_;
    GameplayServices& services_;
};

}  // namespace furrow
