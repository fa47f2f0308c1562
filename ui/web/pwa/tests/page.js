// The test page's script: it shows that it ran and that the page's font came, and registers
// the service worker as the program's page does.
document.fonts.load('16px "Veltrum Gothic"').then((faces) => {
  document.body.dataset.font = faces.length > 0 ? 'loaded' : 'missing';
});
document.body.dataset.script = 'ran';
navigator.serviceWorker?.register('service-worker.js');
