// The page around the program: the canvas, the key handlers, the on-screen keys, the fullscreen
// button, the line under the picture and window.velmarin.state. The program's screen (WebScreen)
// calls velmarinPage; the handlers call the program's exported functions directly (not through
// ccall), since they run while the program is suspended.
'use strict';

var velmarin = (window.velmarin = { state: 'busy' });

var velmarinPage = (function () {
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', { alpha: false });
  var stage = document.getElementById('stage');
  var line = document.getElementById('line');
  var helpText = line.textContent;
  var states = ['busy', 'waiting', 'ended'];
  var scratchBytes = 128; // two strings of a key event: its key value and its code
  var screen = 0;
  var scratch = 0;
  var sleeping = null; // { timer, wakeOnKey, resolve } while the program sleeps

  // Writes the strings into the scratch area and returns their addresses.
  function strings(a, b) {
    var half = scratchBytes / 2;
    Module.stringToUTF8(a, scratch, half);
    Module.stringToUTF8(b, scratch + half, half);
    return [scratch, scratch + half];
  }

  function finishSleep() {
    var s = sleeping;
    sleeping = null;
    if (s) s.resolve();
  }

  function layout() {
    if (!screen) return;
    var ratio = window.devicePixelRatio || 1;
    Module._velmarin_layout(screen, Math.floor(stage.clientWidth * ratio), Math.floor(stage.clientHeight * ratio));
  }

  function pressKey(name) {
    if (screen) Module._velmarin_press(screen, strings(name, '')[0]);
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    var root = document.documentElement;
    if (!root.requestFullscreen) return;
    root.requestFullscreen().then(function () {
      // In fullscreen the keyboard lock lets Ctrl+T and the like reach the program.
      if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock().catch(function () {});
    }, function () {});
  }

  window.addEventListener('keydown', function (event) {
    if (!screen || !event.isTrusted || event.isComposing) return; // only the user's own keys
    var at = strings(event.key || '', event.code || '');
    var taken = Module._velmarin_key_down(screen, at[0], at[1], event.ctrlKey, event.altKey, event.metaKey,
                                          event.repeat);
    if (taken) event.preventDefault();
  }, true);
  window.addEventListener('keyup', function (event) {
    if (screen && event.isTrusted) Module._velmarin_key_up(screen, strings(event.code || '', '')[0]);
  }, true);

  Array.prototype.forEach.call(document.querySelectorAll('#keys button'), function (button) {
    // The keyboard focus stays on the picture.
    button.addEventListener('mousedown', function (event) { event.preventDefault(); });
    button.addEventListener('click', function () {
      if (button.id === 'fullscreen') {
        toggleFullscreen();
      } else {
        pressKey(button.getAttribute('data-key'));
      }
      canvas.focus({ preventScroll: true });
    });
  });

  document.addEventListener('fullscreenchange', function () {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    layout();
  });
  window.addEventListener('resize', layout);
  if (window.ResizeObserver) new ResizeObserver(layout).observe(stage);

  return {
    connect: function (screenAddress) {
      screen = screenAddress;
      scratch = Module._malloc(scratchBytes);
      layout();
      canvas.focus({ preventScroll: true });
    },
    setState: function (state) {
      velmarin.state = states[state];
    },
    setLine: function (text) {
      line.textContent = text || helpText;
    },
    present: function (rgba, width, height) {
      context.putImageData(new ImageData(rgba, width, height), 0, 0);
    },
    placeCanvas: function (width, height, wholeRows) {
      var ratio = window.devicePixelRatio || 1;
      canvas.style.width = width / ratio + 'px';
      canvas.style.height = height / ratio + 'px';
      canvas.classList.toggle('whole-rows', !!wholeRows);
    },
    sleep: function (ms, wakeOnKey, resolve) {
      sleeping = { timer: ms >= 0 ? setTimeout(finishSleep, ms) : 0, wakeOnKey: wakeOnKey, resolve: resolve };
    },
    // A key came: a program waiting for one goes on. Its resolve only queues the program's
    // continuation, which runs once the key handler has returned.
    wake: function () {
      if (sleeping && sleeping.wakeOnKey) {
        clearTimeout(sleeping.timer);
        finishSleep();
      }
    },
  };
})();

var Module = {
  print: function () {},
  printErr: function (text) { console.warn(text); },
  // A reload would keep a lesson that stopped the program: the link starts the page without it.
  onAbort: function (what) {
    velmarin.state = 'ended';
    velmarinPage.setLine('The program stopped: ' + what + '. ');
    var again = document.createElement('a');
    again.href = location.href.split('#')[0];
    again.textContent = 'Start it again without a lesson.';
    document.getElementById('line').appendChild(again);
  },
};
