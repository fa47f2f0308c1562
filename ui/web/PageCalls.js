// The page's side of ui/web/PageCalls.h, linked into the program's script: the canvases, their
// pixels from wasm memory a frame at a time, the glyphs rasterised by the browser, and the
// listeners that hand the page's input to the program (ui/web/PageEvents.cpp).
mergeInto(LibraryManager.library, {
  $Page: {
    windows: [],
    fonts: [],
    released: false,  // the key being handled moves the focus on to the page
    lastTab: null,    // the page's last Tab: whether Shift was held, and when
    pointerDown: false,
    wake: 0,
    glyphContext: null,
    densityQuery: null,
    ratio: 1,

    text: function(ptr) { return UTF8ToString(ptr); },

    // Calls the program with the strings on the stack.
    withStrings: function(strings, call) {
      const top = stackSave();
      try {
        return call(strings.map((s) => allocateUTF8OnStack(s)));
      } finally {
        stackRestore(top);
      }
    },

    present: function(win) {
      const d = win.dirty;
      if (!d || win.ptr === 0) return;
      win.dirty = null;
      const bytes = new Uint8ClampedArray(HEAPU8.buffer, win.ptr, win.width * win.height * 4);
      win.context.putImageData(new ImageData(bytes, win.width, win.height), 0, 0, d.x, d.y, d.w, d.h);
    },

    frame: function(win) {
      win.frameAsked = false;
      Page.present(win);
    },

    // The pixel under a pointer event, in the canvas's device pixels.
    pixelAt: function(win, event) {
      const box = win.canvas.getBoundingClientRect();
      return [Math.floor((event.clientX - box.left) * win.width / box.width),
              Math.floor((event.clientY - box.top) * win.height / box.height)];
    },

    // A Mac's programs take Command where others take Ctrl.
    ctrlOf: function(event) {
      return /Mac|iPhone|iPad/.test(navigator.platform) ? event.metaKey : event.ctrlKey;
    },

    // The keys and the focus come to the window's element, which holds the canvas and the
    // screen-reader mirror, whose focused element the keys start from; the pointer to the canvas.
    listen: function(win) {
      const canvas = win.canvas;
      const box = win.box;
      const key = (down) => (event) => {
        Page.released = false;
        const took = Page.withStrings([event.key, event.code], ([k, c]) =>
          _veltrum_key(win.id, down, k, c, event.shiftKey, event.altKey, Page.ctrlOf(event),
                       event.repeat));
        if (took && !Page.released) event.preventDefault();
      };
      box.addEventListener('keydown', key(1));
      box.addEventListener('keyup', key(0));
      const pointer = (type) => (event) => {
        if (type === 0) {
          Page.pointerDown = true;
          win.pointerId = event.pointerId;
          if (!box.contains(document.activeElement)) canvas.focus({preventScroll: true});
          Page.pointerDown = false;
        }
        // No text selection, no emulated mouse events after a touch.
        if (type !== 2) event.preventDefault();
        const [x, y] = Page.pixelAt(win, event);
        _veltrum_pointer(win.id, type, x, y, event.button, event.shiftKey);
      };
      canvas.addEventListener('pointerdown', pointer(0));
      canvas.addEventListener('pointerup', pointer(1));
      canvas.addEventListener('pointermove', pointer(2));
      canvas.addEventListener('pointercancel', () => _veltrum_pointer_cancelled(win.id));
      // A long touch opens no menu.
      canvas.addEventListener('contextmenu', (event) => event.preventDefault());
      // The focus coming in by Tab goes to the tab stop at that end, whichever element of the
      // mirror the browser gave it to, so the mirror does not hear of it.
      box.addEventListener('focusin', (event) => {
        if (event.relatedTarget && box.contains(event.relatedTarget)) return;
        const tab = Page.lastTab;
        const byTab = !Page.pointerDown && tab !== null && performance.now() - tab.time < 1000;
        if (byTab) event.stopPropagation();
        _veltrum_focus(win.id, 1, byTab ? (tab.shift ? -1 : 1) : 0);
      }, true);
      box.addEventListener('focusout', (event) => {
        if (event.relatedTarget && box.contains(event.relatedTarget)) return;
        _veltrum_focus(win.id, 0, 0);
      }, true);
    },

    // The device pixel ratio is watched through a query that holds only at the current one, and
    // at each resize of the page, which a change of the browser's zoom is as well.
    watchDensity: function() {
      Page.ratio = window.devicePixelRatio || 1;
      if (Page.densityQuery) Page.densityQuery.removeEventListener('change', Page.densityChanged);
      Page.densityQuery = matchMedia('(resolution: ' + Page.ratio + 'dppx)');
      Page.densityQuery.addEventListener('change', Page.densityChanged);
    },
    densityChanged: function() {
      if ((window.devicePixelRatio || 1) === Page.ratio) return;
      Page.watchDensity();
      _veltrum_density();
    },
  },

  veltrum_page_create_window__deps: ['$Page'],
  veltrum_page_create_window: function(title, width, height, cssWidth, cssHeight, modal) {
    let box;
    if (modal) {
      box = document.createElement('div');
      box.className = 'veltrum-modal';
      box.setAttribute('role', 'alertdialog');
      box.setAttribute('aria-modal', 'true');
      box.setAttribute('aria-label', Page.text(title));
      box.appendChild(document.createElement('canvas'));
      document.body.appendChild(box);
      // What lies under the box takes no input until it goes.
      document.getElementById('veltrum-window').inert = true;
    } else {
      document.title = Page.text(title);
      box = document.getElementById('veltrum-window');
      Page.watchDensity();
      window.addEventListener('resize', Page.densityChanged);
      document.addEventListener('keydown', (event) => {
        if (event.key === 'Tab') Page.lastTab = {shift: event.shiftKey, time: performance.now()};
      }, true);
    }
    const canvas = box.querySelector('canvas');
    // Focusable by a click, but no tab stop: the mirror's elements are.
    canvas.tabIndex = modal ? 0 : -1;
    const win = {id: Page.windows.length, canvas, box, modal, context: canvas.getContext('2d'),
                 width, height, ptr: 0, dirty: null, frameAsked: false, pointerId: null};
    Page.windows.push(win);
    Page.listen(win);
    _veltrum_page_resize_window(win.id, width, height, cssWidth, cssHeight);
    if (modal) canvas.focus({preventScroll: true});
    return win.id;
  },

  veltrum_page_resize_window__deps: ['$Page'],
  veltrum_page_resize_window: function(id, width, height, cssWidth, cssHeight) {
    const win = Page.windows[id];
    win.width = win.canvas.width = width;
    win.height = win.canvas.height = height;
    win.canvas.style.width = cssWidth + 'px';
    win.canvas.style.height = cssHeight + 'px';
  },

  veltrum_page_destroy_window__deps: ['$Page'],
  veltrum_page_destroy_window: function(id) {
    const win = Page.windows[id];
    if (win.modal) {
      win.box.remove();
      document.getElementById('veltrum-window').inert = false;
    }
    win.ptr = 0;
  },

  veltrum_page_damage__deps: ['$Page'],
  veltrum_page_damage: function(id, ptr, x, y, width, height, now) {
    const win = Page.windows[id];
    win.ptr = ptr;
    if (width > 0 && height > 0) {
      const d = win.dirty;
      if (!d) {
        win.dirty = {x, y, w: width, h: height};
      } else {
        const right = Math.max(d.x + d.w, x + width), bottom = Math.max(d.y + d.h, y + height);
        d.x = Math.min(d.x, x);
        d.y = Math.min(d.y, y);
        d.w = right - d.x;
        d.h = bottom - d.y;
      }
    }
    if (now) {
      Page.present(win);
    } else if (!win.frameAsked && win.dirty) {
      win.frameAsked = true;
      requestAnimationFrame(() => Page.frame(win));
    }
  },

  veltrum_page_describe_box__deps: ['$Page'],
  veltrum_page_describe_box: function(id, text) {
    const box = Page.windows[id].box;
    const message = document.createElement('p');
    message.id = 'veltrum-box-' + id + '-text';
    message.textContent = Page.text(text);
    box.appendChild(message);
    box.setAttribute('aria-describedby', message.id);
  },

  veltrum_page_set_cursor__deps: ['$Page'],
  veltrum_page_set_cursor: function(id, noDrop) {
    Page.windows[id].canvas.style.cursor = noDrop ? 'no-drop' : 'default';
  },

  veltrum_page_capture_pointer__deps: ['$Page'],
  veltrum_page_capture_pointer: function(id, capture) {
    const win = Page.windows[id];
    if (win.pointerId === null) return;
    try {
      if (capture) win.canvas.setPointerCapture(win.pointerId);
      else win.canvas.releasePointerCapture(win.pointerId);
    } catch (e) {
      // The pointer is gone already: there is nothing to hold.
    }
  },

  veltrum_page_release_focus__deps: ['$Page'],
  veltrum_page_release_focus: function(id) {
    Page.released = true;
  },

  veltrum_page_open_font__deps: ['$Page'],
  veltrum_page_open_font: function(family, pixelHeight) {
    const name = Page.text(family);
    if (!document.fonts.check(pixelHeight + 'px "' + name + '"')) return -1;
    Page.fonts.push({family: name, pixelHeight});
    return Page.fonts.length - 1;
  },

  veltrum_page_glyph__deps: ['$Page'],
  veltrum_page_glyph: function(font, codepoint, box, coverage, capacity) {
    const f = Page.fonts[font];
    if (!Page.glyphContext) {
      Page.glyphContext = document.createElement('canvas').getContext('2d', {willReadFrequently: true});
    }
    const context = Page.glyphContext;
    context.font = f.pixelHeight + 'px "' + f.family + '"';
    const character = String.fromCodePoint(codepoint);
    const m = context.measureText(character);
    // The ink's box with a pixel to spare on each side for the antialiased edge.
    const left = Math.floor(-m.actualBoundingBoxLeft) - 1;
    const right = Math.ceil(m.actualBoundingBoxRight) + 1;
    const top = Math.ceil(m.actualBoundingBoxAscent) + 1;
    const bottom = Math.ceil(m.actualBoundingBoxDescent) + 1;
    const width = Math.max(1, right - left), height = Math.max(1, top + bottom);
    if (width * height > capacity) return 0;
    const canvas = context.canvas;
    if (canvas.width < width || canvas.height < height) {
      canvas.width = Math.max(canvas.width, width);
      canvas.height = Math.max(canvas.height, height);
      context.font = f.pixelHeight + 'px "' + f.family + '"';
    }
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = '#000';
    context.textBaseline = 'alphabetic';
    context.fillText(character, -left, top);
    const pixels = context.getImageData(0, 0, width, height).data;
    for (let i = 0; i < width * height; ++i) HEAPU8[coverage + i] = pixels[4 * i + 3];
    const out = box >> 2;
    HEAP32[out] = left;
    HEAP32[out + 1] = top;
    HEAP32[out + 2] = width;
    HEAP32[out + 3] = height;
    HEAP32[out + 4] = Math.round(m.width);
    return 1;
  },

  veltrum_page_now_ms: function() {
    return performance.now();
  },

  veltrum_page_device_pixel_ratio: function() {
    return window.devicePixelRatio || 1;
  },

  veltrum_page_decimal_separator: function(out, size) {
    const parts = new Intl.NumberFormat(navigator.languages || navigator.language).formatToParts(1.5);
    const decimal = parts.find((part) => part.type === 'decimal');
    stringToUTF8(decimal ? decimal.value : '.', out, size);
  },

  veltrum_page_wake_after__deps: ['$Page'],
  veltrum_page_wake_after: function(ms) {
    clearTimeout(Page.wake);
    Page.wake = ms >= 0 ? setTimeout(() => _veltrum_wake(), ms) : 0;
  },

  veltrum_page_copy_text__deps: ['$Page'],
  veltrum_page_copy_text: function(utf8) {
    const text = Page.text(utf8);
    // Where the asynchronous clipboard is missing or refuses, the page's copy command, which
    // takes its text from the copy event.
    const fallback = () => {
      const put = (event) => {
        event.clipboardData.setData('text/plain', text);
        event.preventDefault();
      };
      document.addEventListener('copy', put, {once: true});
      try {
        document.execCommand('copy');
      } finally {
        document.removeEventListener('copy', put);
      }
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(fallback);
    } else {
      fallback();
    }
  },
});
