// Exploring the graph that stands: the explore keys (Alt chords the program never sees) and their
// on-screen keys move a point along a curve; it is marked on a layer over the picture, read out
// on the line under it, said once it stops and sounded once the graph has been heard. The
// program's side is PageExplore (page_explore.cpp). Loaded before page.js, so that its keys never
// reach the program.
'use strict';

var velmarinExplore = (function () {
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('screen');
  var mark = document.getElementById('mark');
  var markPoint = document.getElementById('mark-point');
  var markColumn = document.getElementById('mark-column');
  var buttons = document.querySelectorAll('#keys button[data-explore]');
  // The form's editing keys do on a graph what any key does: the explore keys take their room.
  var editingKeys = document.querySelectorAll('#keys button[data-key="ins"], #keys button[data-key="del"], ' +
    '#keys button[data-key="bs"], #keys button[data-key="^g"], #keys button[data-key="^t"], ' +
    '#keys button[data-key="^v"]');
  var pictureWidth = 640;
  var pictureHeight = 350;
  var settleMs = 300; // the point has stopped: a held key is said once, where it stops
  var hint = 'Explore: Alt+Shift+Left/Right a column, Alt+[ ] ten, Alt+, . points of interest, ' +
    'Alt+Shift+Up/Down the curve.';
  // A finger's device has no chords: the on-screen keys are named instead.
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) {
    hint = 'Explore with the keys \u25c2 \u25b8 a column, \u21e4 \u21e5 points of interest, Next curve.';
  }
  // By event.code, the same on every keyboard layout: the move's number in ExploreMove, whether
  // Shift is part of the chord, and whether a held key repeats it.
  var chords = {
    ArrowLeft: { move: 0, shift: true, repeats: true },
    ArrowRight: { move: 1, shift: true, repeats: true },
    BracketLeft: { move: 2, shift: false, repeats: true },
    BracketRight: { move: 3, shift: false, repeats: true },
    Comma: { move: 4, shift: false, repeats: true },
    Period: { move: 5, shift: false, repeats: true },
    ArrowDown: { move: 6, shift: true, repeats: false },
    ArrowUp: { move: 7, shift: true, repeats: false },
  };
  var offered = false; // a graph stands
  var sayTimer = 0;

  function explore(move) {
    var screen = velmarinPage.screen();
    if (!offered || !screen || window.velmarin.state !== 'waiting') return;
    Module._velmarin_explore(screen, move);
  }

  // The explore keys never reach the program, graph or not: there every key draws the next curve.
  window.addEventListener('keydown', function (event) {
    if (!event.isTrusted || !event.altKey || event.ctrlKey || event.metaKey) return; // the user's own keys
    var chord = Object.prototype.hasOwnProperty.call(chords, event.code) ? chords[event.code] : null;
    if (!chord || chord.shift !== event.shiftKey) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (!event.repeat || chord.repeats) explore(chord.move);
  }, true);
  Array.prototype.forEach.call(buttons, function (button) {
    button.addEventListener('click', function (event) {
      if (event.isTrusted) explore(Number(button.getAttribute('data-explore')));
    });
  });

  // The layer has the picture's box, wherever the page's fit puts it.
  function placeLayer() {
    mark.style.left = canvas.offsetLeft + 'px';
    mark.style.top = canvas.offsetTop + 'px';
    mark.style.width = canvas.offsetWidth + 'px';
    mark.style.height = canvas.offsetHeight + 'px';
  }
  window.addEventListener('resize', placeLayer);
  if (window.ResizeObserver) {
    var watch = new ResizeObserver(placeLayer);
    watch.observe(stage);
    watch.observe(canvas);
  }

  function hideMark() {
    mark.hidden = true;
    explorer.point = null;
  }

  // The keys' names on the line, after the function's note when the line shows one.
  function showHint() {
    velmarinAccess.overlayLine(velmarinAccess.note ? velmarinAccess.note + ' ' + hint : hint);
  }

  function quiet() {
    clearTimeout(sayTimer);
    sayTimer = 0;
  }

  var explorer = {
    point: null, // { column, row, hz, readout, sounded }: the point shown, for a look from outside
    // From the program: a graph stands (its keys offered, named on the line), or it was left.
    offer: function (on) {
      offered = on;
      Array.prototype.forEach.call(buttons, function (button) { button.hidden = !on; });
      Array.prototype.forEach.call(editingKeys, function (button) { button.hidden = on; });
      quiet();
      hideMark();
      if (on) {
        showHint();
      } else {
        velmarinAccess.restoreLine();
      }
    },
    // From the program: the point at `column` (-1: not placed yet), its picture row (NaN off the
    // window), its pitch and readout; `said` for the live region once the point stops.
    show: function (column, row, hz, readout, said) {
      if (column < 0) {
        hideMark();
        showHint();
      } else {
        placeLayer();
        markColumn.style.left = (100 * (column + 0.5) / pictureWidth) + '%';
        markPoint.hidden = isNaN(row);
        if (!isNaN(row)) {
          markPoint.style.left = markColumn.style.left;
          markPoint.style.top = (100 * (row + 0.5) / pictureHeight) + '%';
        }
        mark.hidden = false;
        velmarinAccess.overlayLine(readout);
        explorer.point = { column: column, row: row, hz: hz, readout: readout, sounded: false };
      }
      if (!said) return;
      if (column >= 0) explorer.point.sounded = velmarinAccess.pip(hz);
      quiet();
      sayTimer = setTimeout(function () {
        sayTimer = 0;
        velmarinAccess.say(said);
      }, settleMs);
    },
  };
  return explorer;
})();
