#pragma once
// What the machine the game runs on offers, known when it is built.

namespace furrow {

// Whether work may be handed to threads of the game's own. A browser build without
// pthreads has none: what would run beside the frame runs on the frame thread instead.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHostHasThreads = false;
#else
inline constexpr bool kHostHasThreads = true;
#endif

// Whether the game may start other programs (a link opener). A browser page cannot:
// it opens links in a tab of its own.
#if defined(__EMSCRIPTEN__)
inline constexpr bool kHostHasProcesses = false;
#else
inline constexpr bool kHostHasProcesses = true;
#endif

}  // namespace furrow
