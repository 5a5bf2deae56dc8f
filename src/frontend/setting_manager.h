#pragma once
// The settings panel of the main menu: sound-effects and music volume sliders and
// the graphics quality choice. Volumes are applied and stored by the sound manager.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/instances.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/slider.h"

namespace furrow {

class SoundManager;

class SettingManager : public Component {
public:
    Ref<Slider> soundSlider;
    Ref<Slider> musicSlider;
    // The panel this manager opens and closes.
    Ref<Object> settingPanel;
    // One mark per quality level, lowest first; the chosen level's mark is shown.
    std::vector<Ref<Object>> qualityMarks;

    void OnSettingEnable();
    void HandleSound();
    void HandleMusic();
    void Open_Settings();
    void Save_Settings();
    void Close_Setings();
    // `qualityIndex`: 0 Low, 1 Medium, 2 High, 3 Ultra (the app clamps others); saved as given.
    void SetQuality(int qualityIndex);

    void start() override;

    static void describe(ClassBuilder<SettingManager>& c) {
        c.field("soundSlider", &SettingManager::soundSlider)
            .field("musicSlider", &SettingManager::musicSlider)
            .field("settingPanel", &SettingManager::settingPanel)
            .field("qualityMarks", &SettingManager::qualityMarks)
            .method("OnSettingEnable", &SettingManager::OnSettingEnable)
            .method("HandleSound", &SettingManager::HandleSound)
            .method("HandleMusic", &SettingManager::HandleMusic)
            .method("Open_Settings", &SettingManager::Open_Settings)
            .method("Save_Settings", &SettingManager::Save_Settings)
            .method("Close_Setings", &SettingManager::Close_Setings)
            .method("SetQuality", &SettingManager::SetQuality);
    }

private:
    void Setting_Panel_Status(bool open);
    void showQualityMark();
    // The sound manager of this engine, looked up on first use.
    SoundManager* sound();

    InstanceRef<SoundManager> sound_;
};

// The desktop front starts at the quality level the player last chose, when there is one.
void applySavedQuality(Engine& engine);

}  // namespace furrow
