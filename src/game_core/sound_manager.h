#pragma once
// The game's one audio service: menu and gameplay music, the playlist of
// gameplay songs, clicks, coins, typing and the level-end and revive jingles.
// The first manager lives for the whole game; later copies remove themselves.

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class SoundManager : public Component {
public:
    // Clips.
    ClipRef mainMenuSound, gamePlaySound;
    std::vector<ClipRef> gamePlayTracks;
    // typingSound is authored but not played: the typing source plays the clip the scene gives it.
    ClipRef buttonClick, typingSound, coinAddition, levelFailed, levelComplete, reviveTimerSound;
    // Sources.
    Ref<AudioSource> musicSource, gamePlaySongsSource, sfxSource, coinParticlsSoundSource, typingSfxSource,
        levelFail_CompleteSource;
    Ref<Object> CurrentAudioListener;  // authored; the listener volume is global, so nothing reads it
    int currentGPTrack = 0;
    bool songsPaused = false;

    // The running engine's sound manager, or nullptr.
    static SoundManager* _SoundManager();

    void playMainMenuSounds();
    void playMainMenuSounds(float volume);
    void playGameplayBGSounds();
    void playGameplayBGSounds(float volume);
    void StopGameplayBGSounds();
    void playGamePlaySongs(float volume);
    void playNextGamePlaySongTrack();
    void playPreviousGamePlaySongTrack();
    void PauseGamePlaySongsTrack();
    void ResumeGamePlaySongsTrack();
    void playButtonClickSound();
    void playCoinSound();
    void PlayLetterTypingSound();
    void StopLetterTypingSound();
    void playReviveSound();
    void StoplevelFail_Complete_Revive_Sounds();
    void playLevelFailedSound();
    void playLevelCompleteSound();
    void sfxVolumeChange(float value);
    void BgMusicVolumeChange(float value);
    void sfxVolume();
    void changeVolume();

    void awake() override;

    static void describe(ClassBuilder<SoundManager>& c);

private:
    void verifyAudioSources();
    // Plays gameplay song `index` (zero-based, as gamePlayTracks), then the next when it ends.
    void playTrack(int index);
    Task waitForSongEnd();

    TaskHandle songWait_;
};

}  // namespace furrow
