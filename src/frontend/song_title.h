#pragma once
// The name of the song now playing, shown for a moment when the player steps to another
// song on the pause panel, then faded out. It runs on real time: the pause slows the game.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/text.h"

namespace furrow {

class SongTitle : public Component {
public:
    std::vector<std::string> titles;  // one per gameplay song, in playlist order
    float holdSeconds = 1.5f;         // fully shown
    float fadeSeconds = 1.0f;         // then fading out

    // PREV and NEXT call this after the song has changed.
    void ShowCurrentSong();

    void onEnable() override;
    void update() override;

    static void describe(ClassBuilder<SongTitle>& c) {
        c.field("titles", &SongTitle::titles)
            .field("holdSeconds", &SongTitle::holdSeconds)
            .field("fadeSeconds", &SongTitle::fadeSeconds)
            .method("ShowCurrentSong", &SongTitle::ShowCurrentSong);
    }

private:
    void setAlpha(float a);
    float shownFor_ = 0;
    bool showing_ = false;
};

}  // namespace furrow
