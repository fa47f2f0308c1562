// Starts the program in the page: its font is fetched beside the program, and the program's start
// waits for it, with the font's Windows ascent and descent read from the file for the line box.
'use strict';

var Module = (function () {
  const fontFile = 'ipagp.ttf';
  const family = 'IPAPGothic';

  // The OS/2 table's usWinAscent and usWinDescent and the head table's unitsPerEm.
  function lineBoxOf(buffer) {
    const view = new DataView(buffer);
    const tables = {};
    for (let i = 0, n = view.getUint16(4); i < n; ++i) {
      const record = 12 + 16 * i;
      const tag = String.fromCharCode(...new Uint8Array(buffer, record, 4));
      tables[tag] = view.getUint32(record + 8);
    }
    return {winAscent: view.getUint16(tables['OS/2'] + 74),
            winDescent: view.getUint16(tables['OS/2'] + 76),
            unitsPerEm: view.getUint16(tables.head + 18)};
  }

  const font = fetch(fontFile)
    .then((response) => {
      if (!response.ok) throw new Error(fontFile + ': ' + response.status);
      return response.arrayBuffer();
    })
    .then((buffer) => {
      const face = new FontFace(family, buffer);
      document.fonts.add(face);
      return face.load().then(() => Object.assign({family}, lineBoxOf(buffer)));
    });

  const module = {
    veltrumFont: null,
    preRun: [() => {
      module.addRunDependency('font');
      font.then((loaded) => {
        module.veltrumFont = loaded;
        module.removeRunDependency('font');
      }, (error) => {
        document.body.textContent = 'Veltrum cannot start: its font did not load (' + error.message + ').';
      });
    }],
  };
  return module;
})();
