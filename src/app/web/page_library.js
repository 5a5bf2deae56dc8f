// Parts of emscripten's own library that SDL's browser audio uses without naming them
// to the linker: resuming Web Audio on a gesture, and calling back into the game.
mergeInto(LibraryManager.library, {
  furrow_keep_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  furrow_keep_audio_helpers: function () {},
});
