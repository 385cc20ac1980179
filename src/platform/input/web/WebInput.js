// The browser's pointer events on the page's canvas, for WebInput.cpp. A touch move between two frames may
// reach the page as one event standing for several (the browser coalesces them to the frame rate); each
// of the moves it stands for is handed on, in order, so a fast stroke keeps all its points.
mergeInto(LibraryManager.library, {
  quill_input_listen: function (selector, self) {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return 0;
    // Kinds as WebInput.cpp numbers them: 0 down, 1 move, 2 up.
    var send = function (kind, e, c) {
      var r = canvas.getBoundingClientRect();
      var touch = e.pointerType === "touch" || e.pointerType === "pen";
      // The browser numbers mouse buttons left, middle, right; the game's are left, right, middle.
      var pointer = touch ? e.pointerId : (kind === 1 ? 0 : e.button === 0 ? 0 : e.button === 2 ? 1 : 2);
      _quill_input_event(self, kind, pointer, touch ? 1 : 0, c.clientX - r.left, c.clientY - r.top);
    };
    var down = function (e) {
      e.preventDefault();
      try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
      send(0, e, e);
    };
    var move = function (e) {
      e.preventDefault();
      if ((e.pointerType === "touch" || e.pointerType === "pen") && !e.buttons) return;
      var all = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
      if (!all.length) all = [e];
      for (var i = 0; i < all.length; i++) send(1, e, all[i]);
    };
    var up = function (e) {
      e.preventDefault();
      send(2, e, e);
    };
    canvas.addEventListener("pointerdown", down, { passive: false });
    canvas.addEventListener("pointermove", move, { passive: false });
    canvas.addEventListener("pointerup", up, { passive: false });
    canvas.addEventListener("pointercancel", up, { passive: false });
    Module.quillInputListeners = [canvas, down, move, up];
    return 1;
  },
  quill_input_unlisten: function () {
    var l = Module.quillInputListeners;
    if (!l) return;
    l[0].removeEventListener("pointerdown", l[1]);
    l[0].removeEventListener("pointermove", l[2]);
    l[0].removeEventListener("pointerup", l[3]);
    l[0].removeEventListener("pointercancel", l[3]);
    Module.quillInputListeners = null;
  },
});
