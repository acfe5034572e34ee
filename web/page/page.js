// The page around the program: the canvas, the key handlers, the text field of soft keyboards,
// the on-screen keys, the fullscreen button, the line under the picture and
// window.velmarin.state. The program's screen (WebScreen) calls velmarinPage; the handlers call
// the program's exported functions directly (not through ccall), since they run while the
// program is suspended.
'use strict';

// window.velmarin: the program's state for outside checks, and scriptKeys(script), a key script
// of the runner's --keys syntax split into its keys as the program reads them.
var velmarin = (window.velmarin = {
  state: 'busy',
  scriptKeys: function (script) {
    var size = Module.lengthBytesUTF8(script) + 1;
    var text = Module._malloc(size);
    Module.stringToUTF8(script, text, size);
    var keys = [];
    for (var at = 0; at < size - 1;) {
      var length = Module._velmarin_key_length(text, at);
      keys.push(script.slice(at, at + length));
      at += length;
    }
    Module._free(text);
    return keys;
  },
});

var velmarinPage = (function () {
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', { alpha: false });
  var page = document.getElementById('page');
  var stage = document.getElementById('stage');
  var line = document.getElementById('line');
  // Without the keyboard lock Ctrl+T stays the browser's even in full screen: only Alt+T is named.
  var canLock = !!(navigator.keyboard && navigator.keyboard.lock);
  var helpText = canLock ? line.textContent : line.getAttribute('data-without-lock');
  line.textContent = helpText;
  var typing = document.getElementById('typing');
  var keyboardButton = document.getElementById('keyboard');
  var view = window.visualViewport;
  var states = ['busy', 'waiting', 'ended'];
  var scratchBytes = 128; // two strings of a key event: its key value and its code
  var screen = 0;
  var scratch = 0;
  var picture = null; // the ImageData over the program's canvas picture, made at the first present
  var sleeping = null; // { timer, wakeOnKey, resolve } while the program sleeps
  // The text field holds one invisible character, so that a soft keyboard's Backspace always has
  // something to delete; `seen` is what the field held at the last look.
  var fieldRest = '\u200b';
  var seen = fieldRest;
  var composing = false;
  // The program's key ('\b' for Backspace, '\n' for Enter) of the keydown still down, if the
  // program took it: a browser that types its text into the field all the same is not heard twice.
  var keyedText = '';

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

  // The page fills the part of the window in view: with a soft keyboard up, the part above it.
  // Not while zoomed in, where the part in view is the student's choice.
  function fitPage() {
    var fit = view && Math.abs(view.scale - 1) < 0.01;
    page.style.top = fit ? view.offsetTop + 'px' : '';
    page.style.height = fit ? view.height + 'px' : '';
  }

  function layout() {
    fitPage();
    if (!screen) return;
    var ratio = window.devicePixelRatio || 1;
    Module._velmarin_layout(screen, Math.floor(stage.clientWidth * ratio), Math.floor(stage.clientHeight * ratio));
  }

  function pressKey(name) {
    if (screen) Module._velmarin_press(screen, strings(name, '')[0]);
  }

  function typeText(text) {
    if (!screen || !text) return;
    var size = Module.lengthBytesUTF8(text) + 1;
    var at = Module._malloc(size);
    Module.stringToUTF8(text, at, size);
    Module._velmarin_type_text(screen, at);
    Module._free(at);
  }

  // --- The text field: what a soft keyboard typed, deleted or composed ---------------------------

  function resetField() {
    typing.value = fieldRest;
    typing.setSelectionRange(fieldRest.length, fieldRest.length);
    seen = fieldRest;
  }

  // The change since the last look, as keys: a Backspace for each character deleted that was a
  // key (or the field's own character), then the text put in its place. Comparing the whole field
  // serves every way a keyboard edits it: a character added, a composed word growing or replaced.
  function readField() {
    var now = typing.value;
    var start = 0;
    var shorter = Math.min(seen.length, now.length);
    while (start < shorter && seen[start] === now[start]) ++start;
    var end = 0;
    while (end < shorter - start && seen[seen.length - 1 - end] === now[now.length - 1 - end]) ++end;
    var deleted = seen.slice(start, seen.length - end).replace(/[^\u200b\n\x20-\x7e]/g, '');
    var keys = '\b'.repeat(deleted.length) + now.slice(start, now.length - end);
    seen = now;
    if (keys && keys === keyedText) {
      keyedText = '';
      return;
    }
    for (var i = 0; i < keys.length && keys[i] === '\b'; ++i) pressKey('bs');
    typeText(keys.slice(i));
  }

  function afterEdit() {
    readField();
    if (!composing) resetField();
  }

  typing.addEventListener('input', function (event) {
    if (event.isTrusted) afterEdit(); // only what the user typed
  });
  typing.addEventListener('compositionstart', function () { composing = true; });
  typing.addEventListener('compositionend', function () {
    composing = false;
    afterEdit();
  });

  function showKeyboard() {
    resetField();
    typing.focus({ preventScroll: true });
  }

  function hideKeyboard() {
    typing.blur();
    canvas.focus({ preventScroll: true });
  }

  typing.addEventListener('focus', function () { keyboardButton.setAttribute('aria-pressed', 'true'); });
  typing.addEventListener('blur', function () {
    keyboardButton.setAttribute('aria-pressed', 'false');
    composing = false;
  });
  // A tap on the picture raises the soft keyboard (and makes no mouse events, whose click would
  // give the picture the focus); a mouse click only gives the picture the focus, as before.
  canvas.addEventListener('touchend', function (event) {
    event.preventDefault();
    showKeyboard();
  });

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

  // Soft keyboards send keydown with the key "Unidentified" and then their text into the field:
  // the program takes nothing from such a keydown, and the field's text follows.
  window.addEventListener('keydown', function (event) {
    keyedText = '';
    if (!screen || !event.isTrusted || event.isComposing) return; // only the user's own keys
    var at = strings(event.key || '', event.code || '');
    var taken = Module._velmarin_key_down(screen, at[0], at[1], event.ctrlKey, event.altKey, event.metaKey,
                                          event.repeat);
    if (!taken) return;
    event.preventDefault();
    var key = event.key;
    keyedText = key === 'Backspace' ? '\b' : key === 'Enter' ? '\n' : key.length === 1 ? key : '';
  }, true);
  window.addEventListener('keyup', function (event) {
    keyedText = '';
    if (screen && event.isTrusted) Module._velmarin_key_up(screen, strings(event.code || '', '')[0]);
  }, true);

  Array.prototype.forEach.call(document.querySelectorAll('#keys button'), function (button) {
    // The keyboard focus stays where it was: on the picture, or in the field with the soft
    // keyboard up.
    button.addEventListener('mousedown', function (event) { event.preventDefault(); });
    button.addEventListener('click', function (event) {
      var keyboardUp = document.activeElement === typing;
      if (button === keyboardButton) {
        if (keyboardUp) {
          hideKeyboard();
        } else {
          showKeyboard();
        }
        return;
      }
      if (button.id === 'fullscreen') {
        toggleFullscreen();
      } else if (button.hasAttribute('data-key')) {
        pressKey(button.getAttribute('data-key'));
      }
      // A key pressed from the keyboard (detail 0) keeps the focus, for the next press.
      if (event.detail !== 0) (keyboardUp ? typing : canvas).focus({ preventScroll: true });
    });
  });

  document.addEventListener('fullscreenchange', function () {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    layout();
  });
  window.addEventListener('resize', layout);
  if (view) {
    view.addEventListener('resize', layout);
    view.addEventListener('scroll', fitPage);
  }
  if (window.ResizeObserver) new ResizeObserver(layout).observe(stage);

  return {
    screen: function () { return screen; }, // the program's screen, for print.js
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
    // Rows first to first + rows - 1 of the picture at `address` in the program's memory changed.
    // One view of it serves until the memory grows and its buffer is replaced.
    present: function (buffer, address, width, height, first, rows) {
      if (!picture || picture.data.buffer !== buffer || picture.data.byteOffset !== address) {
        picture = new ImageData(new Uint8ClampedArray(buffer, address, width * height * 4), width, height);
      }
      context.putImageData(picture, 0, 0, 0, first, width, rows);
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
    // A key came: a program waiting for one goes on (always: one waiting for time too). Its
    // resolve only queues the program's continuation, which runs once the key handler has returned.
    wake: function (always) {
      if (sleeping && (sleeping.wakeOnKey || always)) {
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
    if (event.target.id === 'answer-key') return; // Space ticks the print choice, not the program
