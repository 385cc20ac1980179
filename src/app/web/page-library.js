// The page's side of WebPage.cpp: hands dialogue lines and accepted drawings to the page's Module hooks
// (shell.html), which may be missing in a page that does not want them.
mergeInto(LibraryManager.library, {
  quill_page_dialogue_line: function (text) {
    if (Module.onDialogueLine) Module.onDialogueLine(UTF8ToString(text));
  },
  quill_page_verbose: function () {
    return new URLSearchParams(window.location.search).has("verbose") ? 1 : 0;
  },
  quill_page_drawing_accepted: function () {
    Module.drawingsAccepted = (Module.drawingsAccepted || 0) + 1;
    if (Module.onDrawingAccepted) Module.onDrawingAccepted();
  },
});
