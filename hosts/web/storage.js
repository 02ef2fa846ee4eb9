// The game's data folder (/data) lives in IndexedDB: it is read in before the program starts, and
// copied back after each save. Each copy is one IndexedDB transaction, so a tab closed during one
// keeps the previous copy whole.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('exitrow-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Exit Row: saved progress could not be read from the browser: ' + error);
    removeRunDependency('exitrow-data');
  });
});

(function () {
  var syncing = false;
  var again = false;
  Module['exitrowSaved'] = 0;
  // True when every save so far is in IndexedDB.
  Module['exitrowStored'] = function () { return !syncing && !again; };
  Module['exitrowPersist'] = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('Exit Row: progress could not be kept in the browser: ' + error);
      else Module['exitrowSaved']++;
      if (again) { again = false; Module['exitrowPersist'](); }
    });
  };
})();

// SDL's audio asks for this helper of newer emscripten releases: browsers start an audio context
// suspended until the player touches the page, so the first touch, click or key resumes it.
function autoResumeAudioContext(context) {
  ['touchend', 'mousedown', 'keydown'].forEach(function (name) {
    document.addEventListener(name, function resume() {
      if (context.state === 'suspended') context.resume();
      document.removeEventListener(name, resume);
    });
  });
}

// SDL's audio calls its mixing callback through this helper, which this emscripten leaves out.
function dynCall(signature, pointer, args) {
  return wasmTable.get(pointer).apply(null, args || []);
}
