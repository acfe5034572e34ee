// Going on where the student left: the keys of the run, as a key file, kept in the browser's own
// storage on this device (localStorage; never sent anywhere), read at the next visit, and the
// Start afresh key and Alt+N that forget them and start the page again. A browser may refuse
// storage (private windows, pages from disk, a full quota): then nothing is kept. The program's
// side is PageKeep (page_keep.cpp). Loaded before page.js, so that Alt+N there never reaches the
// program.
'use strict';

var velmarinResume = (function () {
  var name = 'velmarin.keys';
  var button = document.getElementById('resume-afresh');
  var leaving = false; // the page starts afresh: nothing more is kept

  // Even asking for the storage may throw.
  function storage() {
    try {
      return window.localStorage || null;
    } catch (e) {
      return null;
    }
  }

  function forget() {
    var kept = storage();
    if (!kept) return;
    try { kept.removeItem(name); } catch (e) { /* nothing was kept */ }
  }

  function startAfresh() {
    leaving = true;
    forget();
    location.reload();
  }

  window.addEventListener('keydown', function (event) {
    if (button.hidden || !event.isTrusted) return;
    if (!(event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey && event.code === 'KeyN')) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (!event.repeat) startAfresh();
  }, true);
  button.addEventListener('click', function (event) {
    if (event.isTrusted) startAfresh();
  });

  return {
    kept: function () {
      var kept = storage();
      try {
        return (kept && kept.getItem(name)) || '';
      } catch (e) {
        return '';
      }
    },
    // "" keeps nothing. Storage that takes no more keeps nothing either, not an older run.
    keep: function (text) {
      var kept = storage();
      if (leaving || !kept) return;
      try {
        if (text) {
          kept.setItem(name, text);
        } else {
          kept.removeItem(name);
        }
      } catch (e) {
        forget();
      }
    },
    offer: function (on) {
      button.hidden = !on;
    },
  };
})();
