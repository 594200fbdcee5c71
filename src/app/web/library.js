// Page functions the SDL library calls by name, brought into the build through a function
// the game calls once at start.
mergeInto(LibraryManager.library, {
  shogi_include_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  shogi_include_sdl_helpers: function () {},
});
