// The printed page (Ctrl+P): a worksheet of the current picture alone, in the print palette and
// 4:3 across the page, with the function's legend and the report as text under it. The sheet is
// filled from the program (velmarin_print_sheet) just before the browser prints; page.css shows
// it in print only, in place of the canvas, the keys and the line.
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
    if (screen) Module._velmarin_print_sheet(screen);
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
      picture.getContext('2d').putImageData(new ImageData(rgba, width, height), 0, 0);
      text.textContent = rows.replace(/\n+$/, '');
    },
  };
})();
