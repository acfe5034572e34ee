// The printed page (Ctrl+P): a worksheet of the graph alone, in the print palette and 4:3 across
// the page, with the function, window, curves and report as text under it, and the points of
// interest when the Answer key box is ticked (kept for the page's life). The sheet is filled from
// the program (velmarin_print_sheet) just before the browser prints; page.css shows it in print
// only, in place of the canvas, the keys and the line.
'use strict';

var velmarinPrint = (function () {
  var sheet = document.createElement('div');
  var picture = document.createElement('canvas');
  var text = document.createElement('pre');
  sheet.id = 'sheet';
  sheet.hidden = true;
  picture.id = 'sheet-picture';
  text.id = 'sheet-text';
  sheet.appendChild(picture);
  sheet.appendChild(text);
  document.body.appendChild(sheet);

  function fill() {
    var screen = velmarinPage.screen();
    var answerKey = document.getElementById('answer-key');
    if (screen) Module._velmarin_print_sheet(screen, answerKey && answerKey.checked ? 1 : 0);
  }

  function empty() {
    picture.width = 0;
    picture.height = 0;
    text.textContent = '';
  }

  empty();
  window.addEventListener('beforeprint', fill);
  window.addEventListener('afterprint', empty);
  // Print previews and emulated print media change the media without the print events.
  var printMedia = window.matchMedia('print');
  var changed = function (event) { if (event.matches) fill(); };
  if (printMedia.addEventListener) printMedia.addEventListener('change', changed); else printMedia.addListener(changed);

  return {
    show: function (rgba, width, height, rows) {
      picture.width = width;
      picture.height = height;
      // No graph, no picture: the text says so.
      picture.style.display = width > 0 ? '' : 'none';
      if (width > 0) picture.getContext('2d').putImageData(new ImageData(rgba, width, height), 0, 0);
      text.textContent = rows.replace(/\n+$/, '');
    },
  };
})();
