// JavaScript helpers the game links in: SDL's browser audio calls these two, which the build would
// otherwise leave out, since no C code names them.
mergeInto(LibraryManager.library, {
  throngway_keep_audio_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  throngway_keep_audio_helpers: function () {},
});
