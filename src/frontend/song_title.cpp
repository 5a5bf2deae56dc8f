/*
 * Shows the current song's name, holds it, then fades it by lowering the text's alpha.
 * ShowCurrentSong() restarts the timer, update() carries it through hold and fade, and onEnable()
 * clears what was left.
 */
#include "frontend/song_title.h"

#include <algorithm>

#include "game_core/sound_manager.h"
#include "platform/core/time.h"

namespace furrow {

void SongTitle::ShowCurrentSong() {
    SoundManager* sm = SoundManager::_SoundManager();
    if (!sm) return;
    std::size_t index = static_cast<std::size_t>(std::max(0, sm->currentGPTrack));
    std::string name;
    if (index < titles.size())
        name = titles[index];
    else if (index < sm->gamePlayTracks.size() && sm->gamePlayTracks[index])
        name = sm->gamePlayTracks[index]->name();
    if (Text* t = object().getComponent<Text>()) t->text = name;
    shownFor_ = 0;
    showing_ = true;
    setAlpha(1);
}

// A pause opened later starts without the last song's name.
void SongTitle::onEnable() {
    showing_ = false;
    setAlpha(0);
}

void SongTitle::update() {
    if (!showing_) return;
    shownFor_ += Component::time().unscaledDelta();
    float fading = shownFor_ - holdSeconds;
    if (fading <= 0) return;
    // A zero fade hides the text at once and never reaches the division below.
    if (fadeSeconds <= 0 || fading >= fadeSeconds) {
        showing_ = false;
        setAlpha(0);
        return;
    }
    // With the default times, 1.75 s gives fading 0.25 and alpha 0.75.
    setAlpha(1 - fading / fadeSeconds);
}

void SongTitle::setAlpha(float a) {
    if (Text* t = object().getComponent<Text>()) t->color.a = a;
}

}  // namespace furrow
