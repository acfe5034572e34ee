// The page for screen readers and keyboards: the program's 25 rows kept as text, the picture's
// name, a polite live region, the line's readout, Alt+H and "Hear the graph" (the last graph as a
// tone, scheduled on Web Audio parameters), and Alt+R (the screen said again). The program's side
// of each call is PageAccess (page_access.cpp). Loaded before page.js, so that its key handler
// runs first.
'use strict';

var velmarinAccess = (function () {
  var canvas = document.getElementById('screen');
  var rowsBox = document.getElementById('screen-text');
  var said = document.getElementById('said');
  var line = document.getElementById('line');
  var rowCount = 25;
  var columns = 640;
  var level = 0.25; // the tone's loudness
  var fadeS = 0.002; // shorter than a column's time, 3 s / 640
  var tickLevel = 0.3;
  var tickS = 0.015;
  var tickHz = 3000;
  var screen = 0;
  var rows = [];
  var overlay = null; // { text, under }: the line's own text while a readout covers it
  var alternate = false;
  var audio = null;
  var playing = [];
  var pipS = 0.12; // the explored point's tone
  var pipFadeS = 0.01;
  var pipping = null;

  for (var r = 0; r < rowCount; ++r) {
    var div = document.createElement('div');
    rowsBox.appendChild(div);
    rows.push(div);
  }

  // Schedules the tone on `context` from `start`: the voice into `destination`, the ticks into
  // `tickDestination` (the same node when not given). Returns the nodes that sound.
  function schedule(context, destination, start, tickDestination) {
    var tone = access.tone;
    if (!tone) return [];
    var span = tone.seconds;
    var timeOf = function (column) { return start + span * column / columns; };
    var oscillator = context.createOscillator();
    var voice = context.createGain();
    oscillator.type = 'sine';
    voice.gain.setValueAtTime(0, start);
    oscillator.connect(voice);
    voice.connect(destination);
    var sounding = false;
    for (var i = 0; i + 1 < tone.points.length; i += 2) {
      var t = timeOf(tone.points[i]);
      var hz = tone.points[i + 1];
      if (hz > 0 && sounding) {
        oscillator.frequency.exponentialRampToValueAtTime(hz, t);
      } else if (hz > 0) {
        oscillator.frequency.setValueAtTime(hz, t);
        voice.gain.setValueAtTime(0, t);
        voice.gain.linearRampToValueAtTime(level, t + fadeS);
      } else if (sounding) {
        voice.gain.setValueAtTime(level, t - fadeS);
        voice.gain.linearRampToValueAtTime(0, t);
      }
      sounding = hz > 0;
    }
    var end = timeOf(columns);
    if (sounding) {
      voice.gain.setValueAtTime(level, end);
      voice.gain.linearRampToValueAtTime(0, end + fadeS);
    }
    oscillator.start(start);
    oscillator.stop(end + 2 * fadeS);
    var nodes = [oscillator];
    if (tone.crossings.length) {
      var ticker = context.createOscillator();
      var tick = context.createGain();
      ticker.type = 'square';
      ticker.frequency.value = tickHz;
      tick.gain.setValueAtTime(0, start);
      ticker.connect(tick);
      tick.connect(tickDestination || destination);
      var last = -Infinity;
      tone.crossings.forEach(function (column) {
        var at = timeOf(column);
        if (at - last < 2 * tickS) return;
        last = at;
        tick.gain.setValueAtTime(0, at);
        tick.gain.linearRampToValueAtTime(tickLevel, at + fadeS);
        tick.gain.linearRampToValueAtTime(0, at + tickS);
      });
      ticker.start(start);
      ticker.stop(end + tickS);
      nodes.push(ticker);
    }
    return nodes;
  }

  function stopPlaying() {
    playing.forEach(function (node) { try { node.stop(); } catch (e) { /* already stopped */ } });
    playing = [];
  }

  function stopPip() {
    if (!pipping) return;
    try { pipping.stop(); } catch (e) { /* already stopped */ }
    pipping = null;
  }

  function call(name) {
    if (screen && window.Module && Module[name]) Module[name](screen);
  }

  function hear() { call('_velmarin_hear'); }
  function sayAgain() { call('_velmarin_say_again'); }
  function listPoints() { call('_velmarin_list_points'); }
  var chords = { KeyH: hear, KeyR: sayAgain, KeyP: listPoints };

  // Alt+H, Alt+R and Alt+P are the page's; Enter and Space on an on-screen key press that key, not
  // the program's Enter or blank.
  // Only the user's own input acts: a page script's made-up events do nothing.
  function trusted(action) {
    return function (event) { if (event.isTrusted) action(); };
  }

  window.addEventListener('keydown', function (event) {
    if (!event.isTrusted) return;
    var chord = event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey;
    var action = chord && Object.prototype.hasOwnProperty.call(chords, event.code) ? chords[event.code] : null;
    if (action) {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (!event.repeat) action();
      return;
    }
    var onKey = event.target && event.target.tagName === 'BUTTON';
    if (onKey && (event.key === 'Enter' || event.key === ' ')) event.stopImmediatePropagation();
  }, true);
  document.getElementById('hear').addEventListener('click', trusted(hear));
  document.getElementById('say-again').addEventListener('click', trusted(sayAgain));

  var access = {
    tone: null, // { points: [column, hz, ...], crossings: [column, ...], seconds }
    log: [], // the latest words said, for a look back
    schedule: schedule,
    connect: function (screenAddress) {
      screen = screenAddress;
    },
    setRows: function (text, changed) {
      var texts = text.split('\n');
      for (var r = 0; r < rowCount; ++r) {
        if (changed & (1 << r)) rows[r].textContent = texts[r] || '';
      }
    },
    setName: function (name) {
      canvas.setAttribute('aria-label', name);
    },
    // The same words twice in a row are still said: they differ by a trailing no-break space.
    say: function (text) {
      alternate = !alternate;
      said.textContent = text + (alternate ? '' : '\u00a0');
      access.log.push(text);
      if (access.log.length > 50) access.log.shift();
    },
    overlayLine: function (text) {
      if (!overlay) overlay = { under: line.textContent };
      overlay.text = text;
      line.textContent = text;
    },
    // The line's own text comes back, unless the program has written a new one meanwhile.
    restoreLine: function () {
      if (overlay && line.textContent === overlay.text) line.textContent = overlay.under;
      overlay = null;
      access.note = '';
    },
    note: '', // the function's note on the line, which the explore keys' names keep beside them
    noteLine: function (text) {
      access.overlayLine(text);
      access.note = text;
    },
    // A short tone at `hz` (the explored point's), only once the student has heard a graph on this
    // page; true when it sounds.
    pip: function (hz) {
      if (!audio || !(hz > 0)) return false;
      stopPip();
      var start = audio.currentTime + 0.01;
      var oscillator = audio.createOscillator();
      var voice = audio.createGain();
      oscillator.frequency.value = hz;
      voice.gain.setValueAtTime(0, start);
      voice.gain.linearRampToValueAtTime(level, start + pipFadeS);
      voice.gain.setValueAtTime(level, start + pipS - pipFadeS);
      voice.gain.linearRampToValueAtTime(0, start + pipS);
      oscillator.connect(voice);
      voice.connect(audio.destination);
      oscillator.start(start);
      oscillator.stop(start + pipS);
      pipping = oscillator;
      return true;
    },
    play: function (points, crossings, seconds, text) {
      access.tone = { points: points, crossings: crossings, seconds: seconds };
      access.overlayLine(text);
      access.say(text);
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      if (!audio) audio = new Context();
      if (audio.state === 'suspended') audio.resume();
      stopPlaying();
      playing = schedule(audio, audio.destination, audio.currentTime + 0.05);
    },
  };
  return access;
})();
