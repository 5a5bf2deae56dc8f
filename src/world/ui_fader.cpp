/*
 * Animates the overlay's alpha in a sequence that runs across frames; Fade only picks the
 * direction and starts it. awake enters the fader in the Game_Controller, where the zones' fade
 * helpers find it.
 */
#include "world/ui_fader.h"

#include <algorithm>

#include "game_core/game_controller.h"
#include "platform/core/time.h"

namespace furrow {

void UIFader::awake() {
    if (Game_Controller* gc = Game_Controller::of(engine())) gc->ref_UIFader = this;
}

void UIFader::Fade(FADE fadeDir, float fadeDuration, float StartDelay) {
    if (!img) return;
    switch (fadeDir) {
        case FADE::FadeOut:
            co = startSequence(FadeSequence(0, 1, fadeDuration, StartDelay, false));
            break;
        case FADE::FadeIn:
            co = startSequence(FadeSequence(1, 0, fadeDuration, StartDelay, true));
            break;
        default:
            break;
    }
}

Task UIFader::FadeSequence(float From, float To, float Duration, float StartDelay, bool DisableOnFinish) {
    // A zero delay still waits for the next frame.
    co_await Seconds{StartDelay};
    Image* overlay = img.get();
    if (!overlay) co_return;
    float t = 0;
    Color c = overlay->color;
    overlay->setEnabled(true);
    overlay->color = {c.r, c.g, c.b, From};
    while (t < 1) {
        overlay->color = {c.r, c.g, c.b, From + std::clamp(t, 0.f, 1.f) * (To - From)};
        // A zero duration ends on the next frame.
        t = Duration > 0 ? t + time().delta() / Duration : 1;
        co_await NextFrame{};
        // The image may have gone during the wait, so the reference is read again before anything
        // is written to it.
        overlay = img.get();
        if (!overlay) co_return;
    }
    // The loop stops at t = 1 without drawing it, so the end value is set here. With Duration 2
    // and frames of 0.5 s, the loop draws 0, 0.25, 0.5 and 0.75 of the way.
    overlay->color = {c.r, c.g, c.b, To};
    overlay->setEnabled(!DisableOnFinish);
}

}  // namespace furrow
