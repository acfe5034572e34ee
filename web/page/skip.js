// Skip to the end, the on-screen key and Alt+S, shown while a lesson plays: the rest of the lesson
// is played at once, to the picture of the whole lesson (WebScreen::skip_to_end). Loaded before
// page.js, so that Alt+S never reaches the program.
'use strict';

var velmarinSkip = (function () {
  var button = document.getElementById('skip');

  function skip() {
    var screen = velmarinPage.screen();
    if (screen && !button.hidden) Module._velmarin_skip_lesson(screen);
  }

  window.addEventListener('keydown', function (event) {
    if (!event.isTrusted || !(event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey)) return;
    if (event.code !== 'KeyS') return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (!event.repeat) skip();
  }, true);
  button.addEventListener('click', function (event) {
    if (event.isTrusted) skip();
  });

  return {
    // From the program: a lesson plays, or no longer.
    show: function (on) {
      button.hidden = !on;
    },
  };
})();
