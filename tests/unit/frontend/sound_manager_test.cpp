// The sound manager: its playlist, the typing sound, volumes and the one instance.
#include "game_core/sound_manager.h"

#include "../gameplay/game_fixture.h"
#include "gameplay/game_play_manager.h"
#include "platform/audio/audio.h"
#include "platform/ui/toggle.h"

namespace furrow {
namespace {

// Runs a SoundManager on silent made-up clips and checks which source plays which clip, at what
// volume and from what position. makeManager wires a manager with a source for each kind of sound,
// and playingSong reports what the playlist source is playing. The tests call the manager,
// directly or through the screens' toggle handlers, and move the engine's clock on, so the clip
// lengths given here decide when a song ends or a loop comes round.
ClipRef tone(const std::string& name, double length) {
    return std::make_shared<AudioClip>(name, length, [](double) { return 0.f; });
}

class SoundManagerTest : public testing::GameFixture {
protected:
    // Returns a woken manager owned by the engine. A test that calls this twice gets a second
    // instance beside the first, which is how the duplicate case is set up.
    SoundManager& makeManager(const std::string& name = "SoundManager") {
        Object& root = engine().createObject(name);
        root.setActive(false);  // wire it up before it wakes, as a scene file would
        // Each source sits on its own child object of the manager, so it wakes, survives and is
        // destroyed along with it.
        auto source = [&](const char* n) {
            return Ref<AudioSource>(&engine().createObject(n, &root).addComponent<AudioSource>());
        };
        SoundManager& sm = root.addComponent<SoundManager>();
        // Lengths are in seconds. The tests on song ends count on exactly 3, 4 and 5, so changing
        // them means changing the run times there.
        sm.gamePlayTracks = {tone("song A", 3), tone("song B", 4), tone("song C", 5)};
        sm.mainMenuSound = tone("menu", 10);
        sm.gamePlaySound = tone("gameplay", 10);
        sm.buttonClick = tone("click", 0.05);
        sm.reviveTimerSound = tone("revive", 6);
        sm.musicSource = source("Music");
        sm.gamePlaySongsSource = source("Songs");
        sm.sfxSource = source("Effects");
        sm.coinParticlsSoundSource = source("Coins");
        sm.typingSfxSource = source("Typing");
        sm.typingSfxSource->clip = tone("typing", 1.5);
        sm.typingSfxSource->loop = true;
        sm.levelFail_CompleteSource = source("LevelEnd");
        root.setActive(true);
        return sm;
    }
    // A paused or stopped source counts as silent, even while it still holds a clip.
    std::string playingSong(SoundManager& sm) {
        AudioSource& s = *sm.gamePlaySongsSource;
        return s.isPlaying() && s.clip ? s.clip->name() : "(silent)";
    }
};

TEST_F(SoundManagerTest, PrepareItsSourcesWhenCreated) {
    SoundManager& sm = makeManager();
    EXPECT_EQ(SoundManager::_SoundManager(), &sm);
    EXPECT_TRUE(sm.musicSource->loop);
    EXPECT_FALSE(sm.sfxSource->loop);
    EXPECT_FALSE(sm.levelFail_CompleteSource->loop);
    EXPECT_TRUE(sm.typingSfxSource->loop);  // left as the scene set it
    EXPECT_TRUE(sm.object().survivesSceneLoad());
}

TEST_F(SoundManagerTest, NextAndPreviousWrapAroundThePlaylist) {
    SoundManager& sm = makeManager();
    sm.playGamePlaySongs(0.8f);
    EXPECT_EQ(playingSong(sm), "song A");
    EXPECT_FLOAT_EQ(sm.gamePlaySongsSource->volume, 0.8f);
    // From index 0, one step back wraps to index 2, the last of three songs; the next step forward
    // wraps from 2 to 0.
    sm.playPreviousGamePlaySongTrack();
    EXPECT_EQ(playingSong(sm), "song C");
    EXPECT_EQ(sm.currentGPTrack, 2);
    sm.playNextGamePlaySongTrack();
    EXPECT_EQ(playingSong(sm), "song A");
    EXPECT_EQ(sm.currentGPTrack, 0);
    sm.playNextGamePlaySongTrack();
    EXPECT_EQ(playingSong(sm), "song B");
}

TEST_F(SoundManagerTest, ASongThatEndsIsFollowedByTheNext) {
    SoundManager& sm = makeManager();
    sm.playGamePlaySongs(1);
    engine().run(2.9);
    EXPECT_EQ(playingSong(sm), "song A");
    // Song A lasts 3 seconds: 2.9 is still inside it, and 0.2 more passes its end.
    engine().run(0.2);
    EXPECT_EQ(playingSong(sm), "song B");
    // Songs follow real time: a paused game does not hold the music back.
    engine().time().setTimeScale(0.01f);
    // At this time scale 4.1 seconds would count as only 0.041 of game time, so song B's 4 seconds
    // can run out only on the real clock.
    engine().run(4.1);
    EXPECT_EQ(playingSong(sm), "song C");
    engine().run(5.1);
    EXPECT_EQ(playingSong(sm), "song A");
}

TEST_F(SoundManagerTest, StartingThePlaylistWhilePausedResumesTheSongAndStopsTheMusic) {
    SoundManager& sm = makeManager();
    sm.playGamePlaySongs(1);
    sm.playNextGamePlaySongTrack();
    engine().run(1.0);
    sm.PauseGamePlaySongsTrack();
    double position = sm.gamePlaySongsSource->time();
    // The play count and the position together tell a resume from a restart: a restart would add
    // one to the count and go back to the beginning.
    int starts = sm.gamePlaySongsSource->playCount();
    engine().run(1.0);
    EXPECT_DOUBLE_EQ(sm.gamePlaySongsSource->time(), position);

    // The background music starts while the songs are still paused, so the next call has both to
    // stop it and to pick the song up where it was.
    sm.playGameplayBGSounds();
    EXPECT_TRUE(sm.musicSource->isPlaying());
    sm.playGamePlaySongs(1);
    EXPECT_FALSE(sm.musicSource->isPlaying());
    EXPECT_FALSE(sm.songsPaused);
    EXPECT_EQ(playingSong(sm), "song B");
    EXPECT_EQ(sm.gamePlaySongsSource->playCount(), starts);
    EXPECT_DOUBLE_EQ(sm.gamePlaySongsSource->time(), position);

    // Pausing and resuming leaves songsPaused false, so this time playGamePlaySongs takes the
    // other path: from song B back to index 0, song A.
    sm.playGameplayBGSounds();
    sm.PauseGamePlaySongsTrack();
    sm.ResumeGamePlaySongsTrack();
    sm.playGamePlaySongs(1);  // not paused: starts over from the first song
    EXPECT_FALSE(sm.musicSource->isPlaying());
    EXPECT_EQ(playingSong(sm), "song A");
}

TEST_F(SoundManagerTest, TypingEveryFrameKeepsOneUninterruptedSound) {
    SoundManager& sm = makeManager();
    // 120 frames of 1/60 second make 2 seconds of typing, longer than the 1.5 second clip, so the
    // sound has to loop while the calls keep coming.
    for (int frame = 0; frame < 120; ++frame) {
        sm.PlayLetterTypingSound();
        engine().frame(1.0 / 60);
    }
    EXPECT_EQ(sm.typingSfxSource->playCount(), 1);
    EXPECT_TRUE(sm.typingSfxSource->isPlaying());
    // The tolerance of 0.02 leaves room for a little more than one frame, which is about 0.0167.
    EXPECT_NEAR(sm.typingSfxSource->time(), 2.0 - 1.5, 0.02);  // looped once, never restarted
    sm.StopLetterTypingSound();
    EXPECT_FALSE(sm.typingSfxSource->isPlaying());
}

TEST_F(SoundManagerTest, TheReviveSoundPlaysAtFullVolumeUntilTheMusicVolumeChanges) {
    SoundManager& sm = makeManager();
    sm.BgMusicVolumeChange(0.3f);
    EXPECT_FLOAT_EQ(store().getFloat("MusicVol"), 0.3f);
    // The revive sound shares the level-end source. It starts at 1.0 although the music volume was
    // just set to 0.3, and the next music volume change reaches this source too.
    sm.playReviveSound();
    EXPECT_FLOAT_EQ(sm.levelFail_CompleteSource->volume, 1.0f);
    EXPECT_EQ(sm.levelFail_CompleteSource->clip->name(), "revive");
    sm.BgMusicVolumeChange(0.5f);
    EXPECT_FLOAT_EQ(sm.levelFail_CompleteSource->volume, 0.5f);
    sm.sfxVolumeChange(0.25f);
    EXPECT_FLOAT_EQ(sm.typingSfxSource->volume, 0.25f);
    EXPECT_FLOAT_EQ(store().getFloat("SFXVol"), 0.25f);
}

TEST_F(SoundManagerTest, ASecondManagerRemovesItselfAndTheFirstPlaysOnThroughSceneChanges) {
    SoundManager& first = makeManager();
    first.playGamePlaySongs(1);
    SoundManager& second = makeManager("SoundManager (copy)");
    // The Ref can still be asked after the object is gone. The plain reference second must not be
    // used once the frame below has run.
    Ref<Object> copy(&second.object());
    engine().runFrames(1);
    EXPECT_FALSE(copy.alive());
    EXPECT_EQ(SoundManager::_SoundManager(), &first);
    // The first manager's object is marked to survive scene loads, so this clears the scene around
    // it without stopping its song.
    engine().destroySceneObjects();
    engine().runFrames(30);
    EXPECT_EQ(SoundManager::_SoundManager(), &first);
    EXPECT_EQ(playingSong(first), "song A");
}

TEST_F(SoundManagerTest, TheTwoMusicTogglesReadOnAndOffTheOtherWayRound) {
    SoundManager& sm = makeManager();
    sm.playGamePlaySongs(1);
    Object& ui = engine().createObject("MusicToggle");
    Toggle& toggle = ui.addComponent<Toggle>();
    GamePlayManager& gpm = engine().createObject("GameManager").addComponent<GamePlayManager>();
    GamePlayMusicPlayer& player = engine().createObject("Player").addComponent<GamePlayMusicPlayer>();

    // Setting the toggle without notifying keeps listeners out of it, so only the explicit handler
    // calls below pause or resume.
    toggle.setIsOnWithoutNotify(false);
    gpm.PlayOrPauseGPSongsTrack(&toggle);
    EXPECT_TRUE(sm.songsPaused);
    toggle.setIsOnWithoutNotify(true);
    gpm.PlayOrPauseGPSongsTrack(&toggle);
    EXPECT_FALSE(sm.songsPaused);

    // The same toggle state means the opposite here: for GamePlayManager on resumes and off
    // pauses, for GamePlayMusicPlayer on pauses and off resumes.
    player.PlayOrPauseGPSongsTrack(&toggle);  // on: the player pauses
    EXPECT_TRUE(sm.songsPaused);
    toggle.setIsOnWithoutNotify(false);
    player.PlayOrPauseGPSongsTrack(&toggle);
    EXPECT_FALSE(sm.songsPaused);
    EXPECT_EQ(sm.sfxSource->playCount(), 4);  // a click each time

    // Next while paused starts the neighbouring song playing.
    sm.PauseGamePlaySongsTrack();
    // Song A, index 0, is the paused one, so the step leads to index 1 and leaves it playing, not
    // paused.
    player.PlayNextGPSongsTrack();
    EXPECT_EQ(playingSong(sm), "song B");
}

}  // namespace
}  // namespace furrow
