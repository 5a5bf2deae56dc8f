/*
 * Keeps the settings panel in step with the saved volumes and the app's graphics level. Opening
 * the panel loads both sliders from the store and passes their values to the sound manager; saving
 * passes the current values on again and closes the panel. A quality choice is applied and stored
 * at once, without waiting for a save.
 */
#include "frontend/setting_manager.h"

#include "game_core/saved_keys.h"
#include "game_core/sound_manager.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/store/store.h"

namespace furrow {

void applySavedQuality(Engine& engine) {
    // With no saved choice the app keeps its own level; the default of 0 is not applied.
    if (engine.store().hasKey(saved_keys::Graphic_Quality))
        engine.app().setQualityLevel(engine.store().getInt(saved_keys::Graphic_Quality, 0));
}

SoundManager* SettingManager::sound() {
    return sound_.get(engine().instances());
}

void SettingManager::start() {
    OnSettingEnable();
}

void SettingManager::OnSettingEnable() {
    Store& store = engine().store();
    // Both sliders are set without notifying, and the handlers below then pass the values on once.
    // A missing volume starts at 1.
    soundSlider->setValueWithoutNotify(
        store.hasKey(saved_keys::SFXVol) ? store.getFloat(saved_keys::SFXVol, 1, 0, 1) : 1.f);
    musicSlider->setValueWithoutNotify(
        store.hasKey(saved_keys::MusicVol) ? store.getFloat(saved_keys::MusicVol, 1, 0, 1) : 1.f);
    HandleMusic();
    HandleSound();
    showQualityMark();
}

void SettingManager::HandleSound() {
    if (SoundManager* sm = sound()) sm->sfxVolumeChange(soundSlider->value());
}

void SettingManager::HandleMusic() {
    if (SoundManager* sm = sound()) sm->BgMusicVolumeChange(musicSlider->value());
}

void SettingManager::Open_Settings() {
    OnSettingEnable();
    Setting_Panel_Status(true);
}

void SettingManager::Save_Settings() {
    HandleSound();
    HandleMusic();
    Setting_Panel_Status(false);
}

void SettingManager::Close_Setings() {
    Setting_Panel_Status(false);
}

void SettingManager::SetQuality(int qualityIndex) {
    if (SoundManager* sm = sound()) sm->playButtonClickSound();
    engine().app().setQualityLevel(qualityIndex);
    engine().store().setInt(saved_keys::Graphic_Quality, qualityIndex);
    showQualityMark();
}

void SettingManager::Setting_Panel_Status(bool open) {
    if (SoundManager* sm = sound()) sm->playButtonClickSound();
    if (Object* panel = settingPanel.get()) panel->setActive(open);
}

void SettingManager::showQualityMark() {
    // Reads the level back from the app, so the mark follows the level in force even if the
    // requested index was clamped.
    int level = engine().app().qualityLevel();
    for (std::size_t i = 0; i < qualityMarks.size(); ++i)
        if (Object* mark = qualityMarks[i].get()) mark->setActive(static_cast<int>(i) == level);
}

}  // namespace furrow
