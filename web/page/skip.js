// The keys of a lesson that plays, shown while it plays: Skip to the end (its key and Alt+S), the
// rest of the lesson at once, to the picture of the whole lesson (WebScreen::skip_to_end); and Stop
// the lesson (its key and Alt+X), the screen the lesson reached, the keys the student's from there
// (WebScreen::stop_the_lesson). Esc is the program's own. Loaded before page.js, so that the chords
// never reach the program.
'use strict';

var velmarinSkip = (function () {
  var button = document.getElementById('skip');
  var stopButton = document.getElementById('stop-lesson');

  function call(name) {
    var screen = velmarinPage.screen();
    if (screen && !button.hidden) Module[name](screen);
  }
  function skip() { call('_velmarin_skip_lesson'); }
  function stop() { call('_velmarin_stop_lesson'); }
  var chords = { KeyS: skip, KeyX: stop };

  window.addEventListener('keydown', function (event) {
    if (!event.isTrusted || !(event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey)) return;
    if (!Object.prototype.hasOwnProperty.call(chords, event.code)) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (!event.repeat) chords[event.code]();
  }, true);
  button.addEventListener('click', function (event) {
    if (event.isTrusted) skip();
  });
  stopButton.addEventListener('click', function (event) {
    if (event.isTrusted) stop();
  });

  return {
    // From the program: a lesson plays, or no longer.
    show: function (on) {
      button.hidden = !on;
      stopButton.hidden = !on;
    },
  };
})();
