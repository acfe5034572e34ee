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
  editRow: null, // { label, text, cursor, mode } while the row being edited is shown enlarged
  // The program reads bytes; the keys are cut from the script's code points: where each byte of
  // its UTF-8 text starts in the script, a character outside the keys' range is one key whole.
  scriptKeys: function (script) {
    var size = Module.lengthBytesUTF8(script) + 1;
    var text = Module._malloc(size);
    if (!text) throw new RangeError('no memory for a script of ' + size + ' bytes');
    Module.stringToUTF8(script, text, size);
    var index = [];
    for (var j = 0; j < script.length;) {
      var point = script.codePointAt(j);
      var units = point > 0xffff ? 2 : 1;
      var bytes = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
      for (var b = 0; b < bytes; ++b) index.push(b === 0 ? j : -1);
      j += units;
    }
    index.push(script.length);
    var keys = [];
    for (var at = 0; at < size - 1;) {
      var length = Module._velmarin_key_length(text, at);
      var end = at + length;
      while (index[end] < 0) ++end; // within a character: to its end
      keys.push(script.slice(index[at], index[end]));
      at = end;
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
  var keysRow = document.getElementById('keys');
  var shared = document.getElementById('shared');
  // A finger's device: the line names the taps and on-screen keys, which its keyboard lacks chords for.
  var touch = !!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
  // Without the keyboard lock Ctrl+T stays the browser's even in full screen: only Alt+T is named.
  var canLock = !!(navigator.keyboard && navigator.keyboard.lock);
  var helpText = touch ? line.getAttribute('data-touch') : canLock ? line.textContent : line.getAttribute('data-without-lock');
  line.textContent = helpText;
  var editRow = document.getElementById('edit-row');
  var editLabel = document.getElementById('edit-label');
  var editText = document.getElementById('edit-text');
  var afreshButton = document.getElementById('afresh');
  var pictureRows = 350;
  var readableColumns = 80 * 8; // CSS px for the 80 columns at 8 px a character
  var sidePx = 200; // the column beside the picture (page.css)
  var stackedControlsPx = 100; // about the key row and the line under the picture, for the choice of layout
  var ringPx = 4; // the stage's padding, where the focus ring goes (page.css)
  var touchView = { anyKey: false, editing: false, label: '', text: '', cursor: 0, insert: true, afresh: false };
  var narrow = false;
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

  // The picture's height in an output of w by h pixels: the program's fit (platform/picture_fit.cpp),
  // which the page follows before the program runs, so that the first frame has the final size.
  function fitHeight(w, h) {
    var area = Math.min(h, Math.floor((3 * w + 1) / 4));
    var whole = Math.floor(area / pictureRows) * pictureRows;
    return Math.max(0, whole >= 0.9 * area ? whole : area);
  }
  function fitWidth(h) { return Math.floor((4 * h + 1) / 3); }

  // The layout follows the window without a soft keyboard (its layout viewport), so that a keyboard
  // coming and going only resizes the picture: the keys beside it where that gives it more room.
  function chooseLayout() {
    var w = document.documentElement.clientWidth;
    var h = document.documentElement.clientHeight;
    var beside = fitHeight(w - sidePx - 2 * ringPx, h - 2 * ringPx) >=
      fitHeight(w - 2 * ringPx, h - stackedControlsPx - 2 * ringPx);
    page.classList.toggle('beside', beside);
    var full = beside ? fitWidth(fitHeight(w - sidePx - 2 * ringPx, h - 2 * ringPx))
      : fitWidth(fitHeight(w - 2 * ringPx, h - stackedControlsPx - 2 * ringPx));
    page.classList.toggle('edit-room', touch || full < readableColumns);
    var pad = beside ? Math.max(0, Math.floor((w - sidePx - full - 2 * ringPx) / 2)) : 0;
    page.style.paddingLeft = page.style.paddingRight = pad ? pad + 'px' : '';
  }

  // The room for the picture, in CSS px: beside the column, or above the rows under it.
  function room() {
    if (page.classList.contains('beside')) return { w: stage.clientWidth - 2 * ringPx, h: page.clientHeight - 2 * ringPx };
    var under = editRow.offsetHeight + keysRow.offsetHeight + line.offsetHeight + shared.offsetHeight;
    return { w: page.clientWidth - 2 * ringPx, h: page.clientHeight - under - 2 * ringPx };
  }

  function layout() {
    fitPage();
    chooseLayout();
    var ratio = window.devicePixelRatio || 1;
    var space = room();
    var w = Math.max(0, Math.floor(space.w * ratio));
    var h = Math.max(0, Math.floor(space.h * ratio));
    if (screen) {
      Module._velmarin_layout(screen, w, h);
    } else {
      var fitted = fitHeight(w, h);
      placeCanvas(fitWidth(fitted), fitted, fitted > 0 && fitted % pictureRows === 0);
    }
  }

  function placeCanvas(width, height, wholeRows) {
    var ratio = window.devicePixelRatio || 1;
    canvas.style.width = width / ratio + 'px';
    canvas.style.height = height / ratio + 'px';
    canvas.classList.toggle('whole-rows', !!wholeRows);
    narrow = width / ratio < readableColumns;
    showEditRow();
  }

  // --- For phones and tablets: taps that are keys, the row being edited -------------------------

  function showEditRow() {
    var shown = touchView.editing && narrow;
    editRow.classList.toggle('shown', shown);
    velmarin.editRow = shown ? { label: touchView.label, text: touchView.text, cursor: touchView.cursor,
                                 mode: touchView.insert ? 'insert' : 'overwrite' } : null;
    if (!shown) return;
    var text = touchView.text.replace(/ +$/, '');
    while (text.length <= touchView.cursor) text += ' ';
    editLabel.textContent = touchView.label;
    editText.textContent = '';
    var cursor = document.createElement('span');
    cursor.id = 'edit-cursor';
    cursor.className = touchView.insert ? 'insert' : 'overwrite';
    cursor.textContent = text[touchView.cursor];
    editText.append(text.slice(0, touchView.cursor), cursor, text.slice(touchView.cursor + 1));
    // The cursor stays in sight in a text longer than the row, with a few characters after it.
    var after = cursor.offsetLeft - editText.offsetLeft + 4 * cursor.offsetWidth;
    editText.scrollLeft = Math.max(0, after - editText.clientWidth);
  }

  // The program waits for any key (or has ended): a tap on the picture is that key.
  function tapIsKey() {
    return touchView.anyKey && velmarin.state !== 'busy';
  }

  function pressKey(name) {
    if (screen) Module._velmarin_press(screen, strings(name, '')[0]);
  }

  // Text of any size: no more of it is read than keys may wait, and the memory is checked.
  function typeText(text) {
    if (!screen || !text) return;
    text = text.slice(0, Module._velmarin_typeahead_keys());
    var size = Module.lengthBytesUTF8(text) + 1;
    var at = Module._malloc(size);
    if (!at) return;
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
  typing.addEventListener('compositionend', function (event) {
    composing = false;
    if (event.isTrusted) afterEdit(); // only what the user composed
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
  // Where the program waits for any key, a tap or a click is that key: Enter.
  canvas.addEventListener('touchend', function (event) {
    event.preventDefault();
    if (tapIsKey()) {
      pressKey('enter');
    } else {
      showKeyboard();
    }
  });
  canvas.addEventListener('click', function () {
    if (tapIsKey()) pressKey('enter');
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
    if (event.target.id === 'answer-key') return; // Space ticks the print choice, not the program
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
      } else if (button === afreshButton) {
        if (screen) Module._velmarin_start_afresh(screen);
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
  // A mouse wheel turns the one row of keys sideways, which has no scroll bar.
  keysRow.addEventListener('wheel', function (event) {
    if (page.classList.contains('beside') || !event.deltaY || keysRow.scrollWidth <= keysRow.clientWidth) return;
    keysRow.scrollLeft += event.deltaY;
    event.preventDefault();
  }, { passive: false });
  // The page's own size, not the stage's, which follows the picture.
  if (window.ResizeObserver) new ResizeObserver(layout).observe(page);

  layout();

  return {
    touch: touch,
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
    placeCanvas: placeCanvas,
    // From the program at each wait (PageTouch): whether a tap is a key, the row being edited, and
    // whether Start afresh applies.
    showTouch: function (view) {
      touchView = view;
      afreshButton.hidden = !view.afresh;
      showEditRow();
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
    var reason = String(what || '').trim() || 'it met a fault it cannot go on from';
    var said = 'The program stopped: ' + reason + '. ';
    velmarinPage.setLine(said);
    if (window.velmarinAccess) velmarinAccess.say(said + 'Reload the page without its lesson to start again.');
    var again = document.createElement('a');
    again.href = location.href.split('#')[0];
    again.textContent = 'Start it again without a lesson.';
    document.getElementById('line').appendChild(again);
  },
};
