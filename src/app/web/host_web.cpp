// The game's window as a browser page: the browser owns the loop (one frame per
// animation frame), links open in a new tab, the save folder lives in IndexedDB and is
// copied there at the store's quiet moments, the safe area comes from the page's
// safe-area insets, and a hidden page pauses the game.
//
// The page script (page/furrow-page.js) mounts the save folder, keeps it in step with
// IndexedDB and answers the Module.furrow* calls below.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "app/desktop/host.h"
#include "app/runner/desktop_hook.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"
#include "platform/ui/layout.h"

// From page_library.js: keeps what SDL's audio needs in the page's script.
extern "C" void furrow_keep_audio_helpers();

namespace furrow::host {

namespace {

// A key written in play reaches IndexedDB within this many seconds (quiet moments and a
// hidden page copy at once): a phone may close the tab at any time.
constexpr double kPersistWithinSeconds = 1.0;

struct Page {
    Engine* engine = nullptr;
    std::uint64_t persistedWrites = 0;
    double persistedAt = 0;
    PageEvents events;
    std::function<bool()> frame;
    std::function<int()> done;
};

Page& page() {
    static Page p;
    return p;
}

// clang-format off
EM_JS(void, page_open_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});
// `writes`: the store's write count the copy covers.
EM_JS(void, page_persist_saves, (double writes), {
    if (Module.furrowPersistSaves) Module.furrowPersistSaves(writes);
});
EM_JS(void, page_game_ended, (int code), {
    if (Module.furrowGameEnded) Module.furrowGameEnded(code);
});
EM_JS(void, page_game_attached, (), {
    if (Module.furrowGameAttached) Module.furrowGameAttached();
});
// The page's safe-area inset on one side (0 left, 1 top, 2 right, 3 bottom) in CSS pixels.
EM_JS(double, page_safe_inset, (int side), {
    return Module.furrowSafeInset ? Module.furrowSafeInset(side) : 0;
});
// clang-format on

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (page().events.hidden) page().events.hidden(event->hidden != 0);
    return EM_FALSE;
}

void persist() {
    Page& p = page();
    p.persistedWrites = p.engine->store().writeCount();
    p.persistedAt = emscripten_get_now() / 1000.0;
    page_persist_saves(static_cast<double>(p.persistedWrites));
}

void oneFrame() {
    Page& p = page();
    if (p.frame()) {
        if (p.engine->store().writeCount() != p.persistedWrites &&
            emscripten_get_now() / 1000.0 - p.persistedAt >= kPersistWithinSeconds)
            persist();
        return;
    }
    emscripten_cancel_main_loop();
    int code = p.done();
    if (p.engine) p.engine->store().quietMoment();
    page_game_ended(code);
}

}  // namespace

void attach(Engine& engine, PageEvents events) {
    furrow_keep_audio_helpers();
    Page& p = page();
    p.engine = &engine;
    p.events = std::move(events);
    engine.app().openInBrowser = [](const std::string& url) { page_open_tab(url.c_str()); };
    engine.store().setPersistHook(persist);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    page_game_attached();
}

void screenChanged(App& app, int width, int height) {
    // Insets are in CSS pixels; the game's screen is the canvas's device pixels.
    double ratio = emscripten_get_device_pixel_ratio();
    auto inset = [&](int side) { return static_cast<float>(std::round(page_safe_inset(side) * ratio)); };
    float left = inset(0), top = inset(1), right = inset(2), bottom = inset(3);
    float w = static_cast<float>(width) - left - right, h = static_cast<float>(height) - top - bottom;
    if (w < 1 || h < 1) return;  // nonsense insets: keep the whole screen
    // The screen's y grows upwards: the bottom inset comes first.
    app.setSafeArea({left, bottom, w, h});
}

int runLoop(std::function<bool()> frame, std::function<void()>, std::function<int()> done) {
    Page& p = page();
    p.frame = std::move(frame);
    p.done = std::move(done);
    // The browser calls oneFrame() from its animation frames once the program's start
    // has returned. (Throwing to leave the stack, as emscripten can, would run every
    // destructor on the way with WebAssembly exceptions.)
    emscripten_set_main_loop(oneFrame, 0, 0);
    return kLoopRunsOn;
}

}  // namespace furrow::host

// The page reports whether its lasting storage took the saves.
extern "C" EMSCRIPTEN_KEEPALIVE void furrow_storage_result(const char* problem) {
    furrow::Engine* engine = furrow::host::page().engine;
    if (engine) engine->store().setDeviceProblem(problem ? problem : "");
}

// Where the page shows the interface element at `path` (as the scene names it): "x y w h"
// in CSS pixels from the page's top-left corner, or "" when it is not on screen. The
// browser test taps the game's buttons where a player would see them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* furrow_element_box(const char* path) {
    static std::string answer;
    answer.clear();
    furrow::Engine* engine = furrow::host::page().engine;
    furrow::Object* wanted = engine && path ? engine->find(path) : nullptr;
    if (!wanted) return answer.c_str();
    double ratio = emscripten_get_device_pixel_ratio();
    float screenHeight = static_cast<float>(engine->app().screenHeight());
    for (const furrow::UiNode& node : furrow::layoutInterface(*engine)) {
        if (node.object != wanted) continue;
        const furrow::PixelRect& r = node.rect;
        char text[128];
        std::snprintf(text, sizeof text, "%.1f %.1f %.1f %.1f", r.x / ratio,
                      (screenHeight - r.y - r.height) / ratio, r.width / ratio, r.height / ratio);
        answer = text;
        break;
    }
    return answer.c_str();
}

// The browser test hands the level on screen to the level bot: "" when it plays on,
// else why it cannot.
extern "C" EMSCRIPTEN_KEEPALIVE const char* furrow_bot_takes_over(int mode, int level) {
    static std::string answer;
    const furrow::host::PageEvents& events = furrow::host::page().events;
    answer = events.botTakesOver ? events.botTakesOver(mode, level) : "the game has not started";
    return answer.c_str();
}

// What the test reads back and writes: the scene on screen, a saved number or text.
extern "C" EMSCRIPTEN_KEEPALIVE const char* furrow_scene() {
    static std::string answer;
    furrow::Engine* engine = furrow::host::page().engine;
    answer = engine ? engine->scenes().activeName() : "";
    return answer.c_str();
}
extern "C" EMSCRIPTEN_KEEPALIVE int furrow_saved_int(const char* key) {
    furrow::Engine* engine = furrow::host::page().engine;
    return engine && key ? engine->store().getInt(key, -1) : -1;
}
extern "C" EMSCRIPTEN_KEEPALIVE void furrow_set_saved(const char* key, int number, const char* text) {
    furrow::Engine* engine = furrow::host::page().engine;
    if (!engine || !key) return;
    engine->store().setInt(key, number);
    if (text) engine->store().setString(std::string(key) + ".text", text);
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* furrow_saved_text(const char* key) {
    static std::string answer;
    furrow::Engine* engine = furrow::host::page().engine;
    answer = engine && key ? engine->store().getString(key) : "";
    return answer.c_str();
}
extern "C" EMSCRIPTEN_KEEPALIVE double furrow_write_count() {
    furrow::Engine* engine = furrow::host::page().engine;
    return engine ? static_cast<double>(engine->store().writeCount()) : 0;
}
