// Starts the program in the page once its font is there, which the program measures and draws
// its text with, and has the service worker keep the page for visits offline.
'use strict';

var Module = (function () {
  const font = document.fonts.load('12px "Veltrum Gothic"');
  const module = {
    preRun: [() => {
      module.addRunDependency('font');
      const failed = (why) => {
        document.body.textContent = 'Veltrum cannot start: its font did not load (' + why + ').';
      };
      font.then((faces) => faces.length > 0 ? module.removeRunDependency('font') : failed('none'),
                failed);
    }],
  };
  return module;
})();

if ('serviceWorker' in navigator) navigator.serviceWorker.register('service-worker.js');
