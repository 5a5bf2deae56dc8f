/*
 * Plays music, the song playlist and effects by putting clips on a few authored audio sources.
 * Starting the playlist stops the music source; playTrack then starts a song together with a task
 * that waits for its end and moves on, so the list goes round in a circle. currentGPTrack tells
 * that task which song to measure, and songWait_ lets a new song replace the old wait. The
 * volume-change methods set their sources and also save the value in the store.
 */
#include "game_core/sound_manager.h"

#include "game_core/saved_keys.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"

namespace furrow {

SoundManager* SoundManager::_SoundManager() {
    return runningInstance<SoundManager>();
}

void SoundManager::describe(ClassBuilder<SoundManager>& c) {
    c.field("mainMenuSound", &SoundManager::mainMenuSound)
        .field("gamePlaySound", &SoundManager::gamePlaySound)
        .field("gamePlayTracks", &SoundManager::gamePlayTracks)
        .field("buttonClick", &SoundManager::buttonClick)
        .field("typingSound", &SoundManager::typingSound)
        .field("coinAddition", &SoundManager::coinAddition)
        .field("levelFailed", &SoundManager::levelFailed)
        .field("levelComplete", &SoundManager::levelComplete)
        .field("reviveTimerSound", &SoundManager::reviveTimerSound)
        .field("musicSource", &SoundManager::musicSource)
        .field("gamePlaySongsSource", &SoundManager::gamePlaySongsSource)
        .field("sfxSource", &SoundManager::sfxSource)
        .field("coinParticlsSoundSource", &SoundManager::coinParticlsSoundSource)
        .field("typingSfxSource", &SoundManager::typingSfxSource)
        .field("levelFail_CompleteSource", &SoundManager::levelFail_CompleteSource)
        .field("CurrentAudioListener", &SoundManager::CurrentAudioListener)
        .field("currentGPTrack", &SoundManager::currentGPTrack)
        .method("playButtonClickSound", &SoundManager::playButtonClickSound)
        .method("playNextGamePlaySongTrack", &SoundManager::playNextGamePlaySongTrack)
        .method("playPreviousGamePlaySongTrack", &SoundManager::playPreviousGamePlaySongTrack)
        .method("PauseGamePlaySongsTrack", &SoundManager::PauseGamePlaySongsTrack)
        .method("ResumeGamePlaySongsTrack", &SoundManager::ResumeGamePlaySongsTrack)
        .method("sfxVolumeChange", &SoundManager::sfxVolumeChange)
        .method("BgMusicVolumeChange", &SoundManager::BgMusicVolumeChange);
}

void SoundManager::awake() {
    // claim returns the instance that holds the place. A later copy gets a different pointer back,
    // so it destroys its own object and returns before it can mark itself persistent or change its
    // sources.
    if (engine().instances().claim(this) != this) {
        engine().destroy(object());
        return;
    }
    object().keepAcrossSceneLoads();
    verifyAudioSources();
}

void SoundManager::verifyAudioSources() {
    // Any source may be left empty in the scene, hence the test on each. typingSfxSource is in
    // neither list and keeps its authored settings.
    for (auto* s : {&musicSource, &gamePlaySongsSource, &sfxSource, &coinParticlsSoundSource,
                    &levelFail_CompleteSource})
        if (*s) (*s)->playOnAwake = false;
    // Background music repeats by itself. The songs source gets no loop setting here, because
    // waitForSongEnd is what moves the playlist on.
    if (musicSource) musicSource->loop = true;
    for (auto* s : {&sfxSource, &coinParticlsSoundSource, &levelFail_CompleteSource})
        if (*s) (*s)->loop = false;
}

void SoundManager::playMainMenuSounds() {
    musicSource->clip = mainMenuSound;
    musicSource->play();
}

void SoundManager::playMainMenuSounds(float volume) {
    playMainMenuSounds();
    // Menu and gameplay music share this source, so the volume stays in force when the overload
    // without a volume is called later.
    musicSource->setVolume(volume);
}

void SoundManager::playGameplayBGSounds() {
    musicSource->clip = gamePlaySound;
    musicSource->play();
}

void SoundManager::playGameplayBGSounds(float volume) {
    playGameplayBGSounds();
    musicSource->setVolume(volume);
}

void SoundManager::StopGameplayBGSounds() {
    musicSource->stop();
}

void SoundManager::playGamePlaySongs(float volume) {
    // Music and songs must not sound together, so the music stops first, even when the playlist is
    // only being resumed.
    musicSource->stop();
    // A paused playlist continues with its current song, and the volume argument is not used on
    // this path.
    if (songsPaused) {
        ResumeGamePlaySongsTrack();
        return;
    }
    // The playlist starts from its first song, and the index follows it.
    currentGPTrack = 0;
    playTrack(0);
    gamePlaySongsSource->setVolume(volume);
}

// Callers set currentGPTrack to the same index first, because the wait started below reads that
// field and not this parameter. Only an empty list is handled here; otherwise the index must
// already be in range.
void SoundManager::playTrack(int index) {
    if (gamePlayTracks.empty()) return;
    gamePlaySongsSource->clip = gamePlayTracks[static_cast<std::size_t>(index)];
    gamePlaySongsSource->play();
    // One wait at a time: a new song replaces the wait for the old one.
    stopSequence(songWait_);
    songWait_ = startSequence(waitForSongEnd());
}

Task SoundManager::waitForSongEnd() {
    // An empty list, a missing source or an empty clip entry keeps the condition false, so the
    // task goes on waiting instead of skipping ahead.
    co_await Until{[this] {
        if (gamePlayTracks.empty() || !gamePlaySongsSource) return false;
        // The remainder keeps the read inside the list even if the list has become shorter: index
        // 5 with 3 songs reads song 2.
        const ClipRef& song =
            gamePlayTracks[static_cast<std::size_t>(currentGPTrack) % gamePlayTracks.size()];
        return song && gamePlaySongsSource->time() >= song->length();
    }};
    // This goes back through playTrack, which starts a new wait, so one task covers one song.
    playNextGamePlaySongTrack();
}

void SoundManager::playNextGamePlaySongTrack() {
    if (gamePlayTracks.empty()) return;
    currentGPTrack = currentGPTrack + 1;
    // With 3 songs, index 2 steps to 3 and wraps to 0.
    if (currentGPTrack >= static_cast<int>(gamePlayTracks.size())) currentGPTrack = 0;
    playTrack(currentGPTrack);
}

void SoundManager::playPreviousGamePlaySongTrack() {
    if (gamePlayTracks.empty()) return;
    currentGPTrack = currentGPTrack - 1;
    // Stepping back from 0 gives -1, which becomes the last index: 2 with 3 songs.
    if (currentGPTrack < 0) currentGPTrack = static_cast<int>(gamePlayTracks.size()) - 1;
    playTrack(currentGPTrack);
}

void SoundManager::PauseGamePlaySongsTrack() {
    // playGamePlaySongs reads this flag to choose between resuming and starting again from the
    // first song.
    songsPaused = true;
    gamePlaySongsSource->pause();
}

void SoundManager::ResumeGamePlaySongsTrack() {
    songsPaused = false;
    gamePlaySongsSource->unPause();
}

void SoundManager::playButtonClickSound() {
    sfxSource->clip = buttonClick;
    sfxSource->play();
}

void SoundManager::playCoinSound() {
    coinParticlsSoundSource->clip = coinAddition;
    coinParticlsSoundSource->play();
}

void SoundManager::PlayLetterTypingSound() {
    // A call while the sound is still playing does nothing, so rapid calls do not restart it for
    // each letter.
    if (!typingSfxSource->isPlaying()) typingSfxSource->play();
}

void SoundManager::StopLetterTypingSound() {
    if (typingSfxSource->isPlaying()) typingSfxSource->stop();
}

void SoundManager::playReviveSound() {
    levelFail_CompleteSource->clip = reviveTimerSound;
    levelFail_CompleteSource->play();
    levelFail_CompleteSource->setVolume(1);
}

void SoundManager::StoplevelFail_Complete_Revive_Sounds() {
    // Revive, failed and complete jingles share this source, so one stop silences whichever is
    // playing, and starting one replaces the clip of another.
    levelFail_CompleteSource->stop();
}

void SoundManager::playLevelFailedSound() {
    levelFail_CompleteSource->clip = levelFailed;
    levelFail_CompleteSource->play();
}

void SoundManager::playLevelCompleteSound() {
    levelFail_CompleteSource->clip = levelComplete;
    levelFail_CompleteSource->play();
}

void SoundManager::sfxVolumeChange(float value) {
    sfxSource->setVolume(value);
    coinParticlsSoundSource->setVolume(value);
    typingSfxSource->setVolume(value);
    engine().store().setFloat(saved_keys::SFXVol, value);
}

void SoundManager::BgMusicVolumeChange(float value) {
    musicSource->setVolume(value);
    gamePlaySongsSource->setVolume(value);
    // The jingles follow the music volume, not the effects volume.
    levelFail_CompleteSource->setVolume(value);
    engine().store().setFloat(saved_keys::MusicVol, value);
}

void SoundManager::sfxVolume() {
    sfxSource->setVolume(engine().store().getFloat(saved_keys::SFXVol, 1, 0, 1));
}

void SoundManager::changeVolume() {
    audioOf(engine()).setListenerVolume(engine().store().getFloat(saved_keys::ListnerVol, 1, 0, 1));
}

}  // namespace furrow
