// The page's side of the screen-reader mirror (AriaMirror.cpp): it keeps the elements of each
// mirror by key and makes the changes the C++ side asks for, text always as text; it reports
// clicks, focus and the spin button's Up and Down keys on the elements back to it.
mergeInto(LibraryManager.library, {
  $AriaMirrors: {},

  // Invisible and transparent to the pointer, but in the accessibility tree, which
  // visibility: hidden or display: none would take them out of.
  $AriaStyles: {
    element: 'position:absolute;box-sizing:border-box;margin:0;padding:0;border:0;' +
        'overflow:hidden;opacity:0;pointer-events:none;white-space:pre;outline:none;',
    live: 'position:absolute;left:0;top:0;width:1px;height:1px;overflow:hidden;' +
        'clip-path:inset(50%);white-space:pre;pointer-events:none;',
    // How long a message stays in the live region: long after the browser has handed it to the
    // screen reader (at its next frame), which has queued it then, and short enough that the
    // region holds no old messages for a reader who walks the page.
    messageMs: 10000,
  },

  veltrum_aria_open__deps: ['$AriaMirrors', '$AriaStyles'],
  veltrum_aria_open: function (mirror, containerId) {
    var container = document.getElementById(UTF8ToString(containerId));
    var live = document.createElement('div');
    live.setAttribute('aria-live', 'polite');
    live.setAttribute('aria-relevant', 'additions');
    live.style.cssText = AriaStyles.live;
    container.appendChild(live);
    var state = {container: container, live: live, elements: new Map(), listeners: []};
    var nodeOf = function (event) {
      var element = event.target.closest ? event.target.closest('[data-node]') : null;
      return element && container.contains(element) ? Number(element.dataset.node) : -1;
    };
    var listen = function (type, handler) {
      container.addEventListener(type, handler);
      state.listeners.push([type, handler]);
    };
    var report = function (event, kind) {
      var node = nodeOf(event);
      return node >= 0 && _veltrum_aria_event(mirror, node, kind) !== 0;
    };
    listen('click', function (event) { if (report(event, 0)) event.preventDefault(); });
    listen('focusin', function (event) { report(event, 1); });
    listen('keydown', function (event) {
      var step = {ArrowUp: 2, ArrowDown: 3}[event.key];
      if (step === undefined || event.altKey || event.ctrlKey || event.metaKey) return;
      if (event.target.getAttribute('role') !== 'spinbutton' || !report(event, step)) return;
      event.preventDefault();
      event.stopPropagation();
    });
    AriaMirrors[mirror] = state;
  },

  veltrum_aria_close__deps: ['$AriaMirrors'],
  veltrum_aria_close: function (mirror) {
    var state = AriaMirrors[mirror];
    state.listeners.forEach(function (l) { state.container.removeEventListener(l[0], l[1]); });
    state.elements.forEach(function (element) { element.remove(); });
    state.live.remove();
    delete AriaMirrors[mirror];
  },

  veltrum_aria_clear__deps: ['$AriaMirrors'],
  veltrum_aria_clear: function (mirror) {
    var state = AriaMirrors[mirror];
    state.elements.forEach(function (element) { element.remove(); });
    state.elements.clear();
  },

  veltrum_aria_create__deps: ['$AriaMirrors', '$AriaStyles'],
  veltrum_aria_create: function (mirror, key, parentKey, node) {
    var state = AriaMirrors[mirror];
    var element = document.createElement('div');
    key = UTF8ToString(key);
    element.id = state.container.id + '-' + key;
    element.style.cssText = AriaStyles.element;
    if (node >= 0) element.dataset.node = node;
    var parent = state.elements.get(UTF8ToString(parentKey));
    if (parent) parent.appendChild(element);
    else state.container.insertBefore(element, state.live);
    state.elements.set(key, element);
  },

  veltrum_aria_attribute__deps: ['$AriaMirrors'],
  veltrum_aria_attribute: function (mirror, key, name, value) {
    var element = AriaMirrors[mirror].elements.get(UTF8ToString(key));
    if (value) element.setAttribute(UTF8ToString(name), UTF8ToString(value));
    else element.removeAttribute(UTF8ToString(name));
  },

  veltrum_aria_text__deps: ['$AriaMirrors'],
  veltrum_aria_text: function (mirror, key, text) {
    AriaMirrors[mirror].elements.get(UTF8ToString(key)).textContent = UTF8ToString(text);
  },

  veltrum_aria_place__deps: ['$AriaMirrors'],
  veltrum_aria_place: function (mirror, key, left, top, width, height) {
    var style = AriaMirrors[mirror].elements.get(UTF8ToString(key)).style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
  },

  // The focus follows the program's while it is in the program or nowhere, never taking it from
  // the rest of the page.
  veltrum_aria_focus__deps: ['$AriaMirrors'],
  veltrum_aria_focus: function (mirror, key) {
    var state = AriaMirrors[mirror];
    var element = state.elements.get(UTF8ToString(key));
    var active = document.activeElement;
    if (!element || active === element) return;
    if (active && active !== document.body && !state.container.contains(active)) return;
    element.focus({preventScroll: true});
  },

  // A message is one new element of the live region, so that the same text said twice is heard
  // twice. It goes after a while, never at the next message: one that came within the same frame
  // would take it away before the browser told the screen reader of it.
  veltrum_aria_say__deps: ['$AriaMirrors', '$AriaStyles'],
  veltrum_aria_say: function (mirror, text) {
    var message = document.createElement('div');
    message.textContent = UTF8ToString(text);
    AriaMirrors[mirror].live.appendChild(message);
    setTimeout(function () { message.remove(); }, AriaStyles.messageMs);
  },
});
