#pragma once
// One mode's level panel in the selection scene: a grid of level buttons with lock
// marks and a highlight, an offer to unlock the next level for a video, Back to the
// mode panel, and a loading panel while the tractor store loads. Each mode's panel
// keeps its progress under its own key.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/instances.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace furrow {

class AdsManager;
class Game_Controller;
class SoundManager;

class LevelSelection : public Component {
public:
    Ref<Object> levelSelection;
    Ref<Object> ModeSelectionPanel;
    Ref<Object> levelsParent;
    std::vector<Ref<Object>> Levels;
    std::string UnlockedLevelsPref;
    int totalLevelsUnlocked = 0;
    int selectedLevel = 0;
    bool isLoading = true;
    Ref<Slider> LoadingSlider;
    Ref<Text> loading_Text;
    Ref<Object> loadingPanel;
    // Shown only while a level is left to unlock: an offer past the last level
    // would raise the progress beyond what the panel can show.
    Ref<Object> unlockLevelWatchVideoBtn;

    // The panel that registered last in the running engine, or nullptr.
    static LevelSelection* Instance();

    // Plays level `temp` (zero-based, its button's place in Levels): stored as the selected level.
    void selectLevel(int temp);
    void PlaySelectedLevel();
    void BackBtn();
    void WatchVideoToUnlockLevel();
    void PlayButtonClickSound();

    void awake() override;
    void onEnable() override;
    void update() override;

    static void describe(ClassBuilder<LevelSelection>& c) {
        c.field("levelSelection", &LevelSelection::levelSelection)
            .field("ModeSelectionPanel", &LevelSelection::ModeSelectionPanel)
            .field("levelsParent", &LevelSelection::levelsParent)
            .field("Levels", &LevelSelection::Levels)
            .field("UnlockedLevelsPref", &LevelSelection::UnlockedLevelsPref)
            .field("totalLevelsUnlocked", &LevelSelection::totalLevelsUnlocked)
            .field("selectedLevel", &LevelSelection::selectedLevel)
            .field("isLoading", &LevelSelection::isLoading)
            .field("LoadingSlider", &LevelSelection::LoadingSlider)
            .field("loading_Text", &LevelSelection::loading_Text)
            .field("loadingPanel", &LevelSelection::loadingPanel)
            .field("unlockLevelWatchVideoBtn", &LevelSelection::unlockLevelWatchVideoBtn)
            .method("selectLevel", &LevelSelection::selectLevel)
            .method("PlaySelectedLevel", &LevelSelection::PlaySelectedLevel)
            .method("BackBtn", &LevelSelection::BackBtn)
            .method("WatchVideoToUnlockLevel", &LevelSelection::WatchVideoToUnlockLevel);
    }

private:
    void HighlightSelectedLevel();
    void UnlockLevelReward();
    bool levelLeftToUnlock() const;
    Task LoadScene();
    // The adverts, sound and registry of this engine, looked up on first use.
    AdsManager* ads();
    SoundManager* sound();
    Game_Controller* registry();

    InstanceRef<AdsManager> ads_;
    InstanceRef<SoundManager> sound_;
    InstanceRef<Game_Controller> registry_;
};

}  // namespace furrow
