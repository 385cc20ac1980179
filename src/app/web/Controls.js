// The player's controls on the page (linked in with --pre-js; WebControls.cpp is the game's half):
//   - the phone's back gesture pauses the game, as its pause control does. The page keeps one history
//     entry of its own, made on the first touch or key (browsers pass over entries made without one), so
//     going back lands on the page, which hands the game the back key and makes the entry again; going
//     back while the game's menu is already up leaves the page, as back does;
//   - a hidden page (another tab, the phone locked) or a window that loses the focus pauses the game, and
//     its sound stops with it;
//   - Escape opens and closes the menu.
(function () {
  var guarded = false;
  function game(name, arg) {
    var f = Module["_" + name];
    return typeof f === "function" ? f(arg) : 0;
  }
  function guard() {
    if (guarded) return;
    guarded = true;
    history.pushState({ quillora: "playing" }, "");
  }
  ["pointerdown", "touchstart", "keydown"].forEach(function (type) {
    document.addEventListener(type, guard, { capture: true, passive: true });
  });
  window.addEventListener("popstate", function () {
    if (!guarded) return;
    guarded = false;
    if (game("quill_back")) guard();
    else history.back();
  });
  document.addEventListener("visibilitychange", function () {
    game("quill_set_focus", document.visibilityState === "hidden" ? 0 : 1);
  });
  window.addEventListener("blur", function () { game("quill_set_focus", 0); });
  window.addEventListener("focus", function () { game("quill_set_focus", 1); });
  document.addEventListener("keydown", function (e) {
    if (e.key === "Escape" && !e.repeat) game("quill_escape");
  });
})();
