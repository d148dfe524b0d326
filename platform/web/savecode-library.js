// The browser's side of save codes in a page: a code offered as a text download, and the
// clipboard (writing it, reading it for the Paste button, and pastes into the page). Linked into
// spinville.js as a JavaScript library beside page-library.js; platform/web/PageSaveCodes.cpp
// declares these functions.
mergeInto(LibraryManager.library, {
  spinville_page_offer_text: function(text, name) {
    const url = URL.createObjectURL(new Blob([UTF8ToString(text) + "\n"], {type: "text/plain"}));
    const link = document.createElement("a");
    link.href = url;
    link.download = UTF8ToString(name);
    link.style.display = "none";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  },

  spinville_page_copy_text: function(text) {
    const t = UTF8ToString(text);
    try {
      navigator.clipboard.writeText(t).catch(() => {});
    } catch (e) {
      // no clipboard for this page (an insecure origin): the code is on the screen
    }
  },

  spinville_page_request_paste__deps: ["$spinvilleText"],
  spinville_page_request_paste: function() {
    try {
      navigator.clipboard.readText().then((t) => _spinville_on_paste(spinvilleText(t)),
                                          () => {});
    } catch (e) {
      // no clipboard to read: a paste into the page (Ctrl+V) still arrives
    }
  },

  spinville_page_watch_paste__deps: ["$spinvilleText"],
  spinville_page_watch_paste: function() {
    document.addEventListener("paste", (event) => {
      const t = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
      if (!t) return;
      event.preventDefault();
      _spinville_on_paste(spinvilleText(t));
    });
    // With the test interface: the code of the save, and an import as Import save makes it
    // (its message, after "imported: " or "refused: ").
    if (!window.spinville) return;
    const taken = (p) => {
      const t = UTF8ToString(p);
      _free(p);
      return t;
    };
    window.spinville.exportSave = () => taken(_spinville_test_export_save());
    window.spinville.importSave = (code) => {
      const p = spinvilleText(String(code));
      try {
        return taken(_spinville_test_import_save(p));
      } finally {
        _free(p);
      }
    };
  },
});
