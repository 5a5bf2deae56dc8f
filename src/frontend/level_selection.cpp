/*
 * Runs a mode's level panel from stored progress to the loading of the next scene. Each time the
 * panel is enabled it reads its progress, brings it into range and redraws the tiles. Choosing a
 * level stores its index before the delayed load begins, while update() moves the loading bar on
 * its own. A rewarded video raises the progress by one and redraws the tiles through the same
 * HighlightSelectedLevel().
 */
#include "frontend/level_selection.h"

#include "ads/ads_manager.h"
#include "frontend/level_grid_page.h"
#include "game_core/game_controller.h"
#include "game_core/saved_keys.h"
#include "game_core/sound_manager.h"
#include "platform/engine/engine.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"

namespace furrow {

namespace {
void show(Object* o, bool on) {
    if (o) o->setActive(on);
}
void show(const Ref<Object>& o, bool on) {
    show(o.get(), on);
}

// Kept per engine and replaced by each panel that wakes, so with several modes in a scene
// Instance() gives the last one to wake.
struct LastLevelSelection {
    Ref<LevelSelection> panel;
};
}  // namespace

LevelSelection* LevelSelection::Instance() {
    Engine* e = Engine::running();
    return e ? e->instances().state<LastLevelSelection>().panel.get() : nullptr;
}

AdsManager* LevelSelection::ads() {
    return ads_.get(engine().instances());
}

SoundManager* LevelSelection::sound() {
    return sound_.get(engine().instances());
}

Game_Controller* LevelSelection::registry() {
    if (Game_Controller* gc = registry_.get(engine().instances())) return gc;
    return Game_Controller::Instance();  // the first use loads the asset
}

void LevelSelection::awake() {
    engine().instances().state<LastLevelSelection>().panel = Ref<LevelSelection>(this);
}

// Also hands this panel's key to the registry, so the shared Game_Controller refers to the mode
// that was opened last.
void LevelSelection::onEnable() {
    totalLevelsUnlocked = engine().store().getInt(UnlockedLevelsPref, 0);
    require(registry(), "the Game_Controller registry").totalUnlockedLevelsPref = UnlockedLevelsPref;
    // Filled from the children only when the scene lists no levels; child order then decides each
    // level's index.
    if (Levels.empty())
        if (Object* parent = levelsParent.get())
            for (std::size_t i = 0; i < parent->childCount(); ++i) Levels.emplace_back(parent->child(i));
    // A damaged save must not lock every level or highlight one that is not there.
    int last = static_cast<int>(Levels.size()) - 1;
    // With ten levels, a stored 14 becomes 9 and a stored -2 becomes 0. Only the value in memory
    // changes here; the store keeps the old number until a level is unlocked.
    if (last >= 0 && (totalLevelsUnlocked < 0 || totalLevelsUnlocked > last)) {
        int fallback = totalLevelsUnlocked < 0 ? 0 : last;
        log().error("LevelSelection: stored progress " + std::to_string(totalLevelsUnlocked) + " under \"" +
                    UnlockedLevelsPref + "\" is outside the " + std::to_string(Levels.size()) +
                    " levels; showing level " + std::to_string(fallback) + " as the highest unlocked");
        totalLevelsUnlocked = fallback;
    }
    selectedLevel = totalLevelsUnlocked;
    HighlightSelectedLevel();
}

// Clears the marks on every tile first, so that a redraw leaves none behind from an earlier state.
// Child 0 marks a locked tile, child 1 the selected one and child 3 the first locked one. With
// progress 4, tiles 0 to 4 can be pressed, and tile 5 shows children 0 and 3.
void LevelSelection::HighlightSelectedLevel() {
    for (auto& level : Levels) {
        if (Object* o = level.get()) {
            show(o->child(0), false);
            show(o->child(1), false);
            show(o->child(3), false);
        }
    }
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        Object* o = Levels[i].get();
        if (!o) continue;
        int index = static_cast<int>(i);
        bool open = index <= totalLevelsUnlocked;
        if (Button* b = o->getComponent<Button>()) b->interactable = open;
        if (!open) {
            show(o->child(0), true);
            if (index == totalLevelsUnlocked + 1) show(o->child(3), true);
        }
    }
    if (selectedLevel >= 0 && static_cast<std::size_t>(selectedLevel) < Levels.size())
        if (Object* o = Levels[static_cast<std::size_t>(selectedLevel)].get()) {
            show(o->child(1), true);
            // The highlighted level is in sight, on whichever page of the grid it is.
            if (Object* grid = levelsParent ? levelsParent->parent() : nullptr)
                if (ScrollView* view = grid->getComponent<ScrollView>()) turnToPageOf(*view, *o);
        }
    show(unlockLevelWatchVideoBtn, levelLeftToUnlock());
}

// Progress is a zero-based index: with ten levels, 8 still leaves level 9 to open, while 9 leaves
// none.
bool LevelSelection::levelLeftToUnlock() const {
    return static_cast<std::size_t>(totalLevelsUnlocked + 1) < Levels.size();
}

void LevelSelection::selectLevel(int temp) {
    selectedLevel = temp;
    PlayButtonClickSound();
    engine().store().setInt(saved_keys::SelectedLevel, selectedLevel);
    HighlightSelectedLevel();
    startSequence(LoadScene());
}

void LevelSelection::PlaySelectedLevel() {
    PlayButtonClickSound();
    startSequence(LoadScene());
}

// The bar is reset before the wait, which gives update() three seconds to move it before the load
// starts.
Task LevelSelection::LoadScene() {
    show(loadingPanel, true);
    if (Slider* s = LoadingSlider.get()) s->setValue(0);
    co_await Seconds{3};
    engine().scenes().loadAsync(3);
}

// The bar does not measure the load. It gains 0.32 a frame, so it needs about 313 frames from 0 to
// 100, and then isLoading is cleared and the bar returns to its minimum. The slider and the label
// must both be set when the panel is.
void LevelSelection::update() {
    if (!isLoading || !loadingPanel || !loadingPanel->activeInHierarchy()) return;
    Slider& bar = *LoadingSlider;
    bar.setValue(bar.value() + 0.32f);
    loading_Text->text = "LOADING...." + std::to_string(static_cast<int>(bar.value())) + "%";
    if (bar.value() >= 100) {
        isLoading = false;
        bar.setValue(bar.minValue);
    }
}

void LevelSelection::BackBtn() {
    PlayButtonClickSound();
    show(levelSelection, false);
    show(ModeSelectionPanel, true);
}

void LevelSelection::WatchVideoToUnlockLevel() {
    PlayButtonClickSound();
    if (!levelLeftToUnlock()) return;
    // The reward arrives later, when this panel may be gone, so the callback holds a Ref and
    // checks it instead of capturing this.
    Ref<LevelSelection> self(this);
    if (AdsManager* a = ads())
        a->ShowRewardedAds(
            [self] {
                if (LevelSelection* s = self.get()) s->UnlockLevelReward();
            },
            "YOU HAVE UNLOCKED A NEW LEVEL", 1);
}

// Checks again because progress may have reached the last level since the video was asked for.
void LevelSelection::UnlockLevelReward() {
    if (!levelLeftToUnlock()) return;
    Store& store = engine().store();
    // From the progress on show, which a damaged save may have pulled back into range.
    store.setInt(UnlockedLevelsPref, totalLevelsUnlocked + 1);
    totalLevelsUnlocked = store.getInt(UnlockedLevelsPref, 0);
    selectedLevel = totalLevelsUnlocked;
    HighlightSelectedLevel();
}

void LevelSelection::PlayButtonClickSound() {
    if (SoundManager* sm = sound()) sm->playButtonClickSound();
}

}  // namespace furrow
