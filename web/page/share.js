// Share lesson, the on-screen key and Alt+L: the page's own address with #keys= and every key the
// program took since it last started, copied to the clipboard where the browser allows and shown
// under the picture as a link; a lesson too long for a link is offered as a key file to download.
// The program makes both (lesson_share.cpp); what happened is said through the live region of
// access.js. Loaded before page.js, so that Alt+L never reaches the program.
'use strict';

var velmarinShare = (function () {
  var shared = document.getElementById('shared');
  var fileName = 'lesson.keys';
  var fileAddress = ''; // the object URL of the last key file offered

  function share() {
    var screen = velmarinPage.screen();
    if (screen) Module._velmarin_share_lesson(screen);
  }

  window.addEventListener('keydown', function (event) {
    if (!event.isTrusted || !(event.altKey && !event.ctrlKey && !event.metaKey && event.code === 'KeyL')) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (!event.repeat) share();
  }, true);
  document.getElementById('share').addEventListener('click', function (event) { if (event.isTrusted) share(); });

  // The words, then the link; both as text, never as markup.
  function showBelow(words, link) {
    shared.textContent = words + ' ';
    shared.appendChild(link);
    shared.hidden = false;
  }

  function offerFile(note, keyFile) {
    if (fileAddress) URL.revokeObjectURL(fileAddress);
    fileAddress = URL.createObjectURL(new Blob([keyFile], { type: 'text/plain' }));
    var link = document.createElement('a');
    link.href = fileAddress;
    link.download = fileName;
    link.textContent = 'Download the key file ' + fileName;
    showBelow(note, link);
    velmarinAccess.say(note + ' Its keys are offered as the key file ' + fileName + ', under the picture.');
  }

  function offerLink(fragment) {
    var address = location.href.split('#')[0] + fragment;
    var link = document.createElement('a');
    link.id = 'lesson-link';
    link.href = address;
    link.textContent = address;
    showBelow('Lesson link:', link);
    var copied = function () { velmarinAccess.say('Lesson link copied.'); };
    var notCopied = function () {
      velmarinAccess.say('Lesson link made; the browser did not let the page copy it: copy it from under the picture.');
    };
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
      notCopied();
      return;
    }
    navigator.clipboard.writeText(address).then(copied, notCopied);
  }

  return {
    share: share,
    // From the program: the link's fragment, or "" with the note why not and the key file.
    show: function (fragment, note, keyFile) {
      if (fragment) {
        offerLink(fragment);
      } else {
        offerFile(note, keyFile);
      }
    },
  };
})();
