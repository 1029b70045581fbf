// Put ahead of the program by emcc (--pre-js): the page's side of the game in a browser.
//
// The saved game lives in IndexedDB: the save folder is an IDBFS mount, read in before the
// program starts, and written back at most once a second after the game changed a file there,
// and whenever the page is hidden or closed. One write copies every changed file of the folder
// between two frames (the game commits whole transactions inside a frame) in one IndexedDB
// transaction, so a stored save is always one the game committed.
var SAVE_DIR = '/save';
var SYNC_INTERVAL_MS = 1000;

Module['arguments'] = Module['arguments'] || ['--save', SAVE_DIR, '--assets', '/assets'];

// One page plays the save at a time, as one program does a save folder on a desktop: a second
// tab would write its own progress over the first one's. A second tab waits, saying so, and
// reads the save once the first has closed (and written it). Browsers offer the lock to secure
// pages only (https, localhost); a page over plain http on a local network goes without.
function takeSaveThen(start) {
  if (!navigator.locks) return start();
  var held = false;
  navigator.locks.request('tornado-save', function () {
    held = true;
    start();
    return new Promise(function () {});  // held for as long as the page is open
  });
  setTimeout(function () {
    var status = document.getElementById('status');
    if (!held && status) status.textContent = 'Tornado City is open in another tab. Close it to play here.';
  }, 2000);
}

Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  FS.mkdir(SAVE_DIR);
  FS.mount(IDBFS, {}, SAVE_DIR);
  addRunDependency('save');
  takeSaveThen(function () {
    FS.syncfs(true, function (err) {
      if (err) console.error('tornado: the saved game cannot be read from IndexedDB:', err);
      saveSync.lastStamp = saveStamp();
      setInterval(syncSave, SYNC_INTERVAL_MS);
      removeRunDependency('save');
    });
  });
});

var saveSync = {busy: false, again: false, lastStamp: ''};

// The files' change times: a commit moves one of them.
function saveStamp() {
  var stamp = '';
  try {
    var names = FS.readdir(SAVE_DIR);
    for (var i = 0; i < names.length; i++) {
      if (names[i] === '.' || names[i] === '..') continue;
      stamp += names[i] + ':' + FS.stat(SAVE_DIR + '/' + names[i]).mtime.getTime() + ';';
    }
  } catch (e) {
    return saveSync.lastStamp;
  }
  return stamp;
}

function syncSave() {
  if (saveSync.busy) {
    saveSync.again = true;
    return;
  }
  var stamp = saveStamp();
  if (stamp === saveSync.lastStamp) return;
  saveSync.busy = true;
  FS.syncfs(false, function (err) {
    saveSync.busy = false;
    if (err) {
      console.error('tornado: the saved game cannot be written to IndexedDB:', err);
    } else {
      saveSync.lastStamp = stamp;
    }
    Module['savesWritten'] = (Module['savesWritten'] || 0) + (err ? 0 : 1);
    if (saveSync.again) {
      saveSync.again = false;
      syncSave();
    }
  });
}

// After the game's own handler has run its frame of leaving (a timer runs once every handler of
// the event has).
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') setTimeout(syncSave, 0);
});
window.addEventListener('pagehide', syncSave);

// Browsers start sound only after the player touched the page.
function resumeSound() {
  var audio = Module['SDL2'] && Module['SDL2'].audioContext;
  if (audio && audio.state === 'suspended') audio.resume();
}
['touchend', 'mousedown', 'keydown'].forEach(function (type) {
  window.addEventListener(type, resumeSound, true);
});

// What the game shows now, as the `state`, `where PATH` and `text PATH` lines of a play script
// answer it (parsed JSON).
Module['tornadoQuery'] = function (line) {
  Module['ccall']('tornado_query', null, ['string'], [line]);
  return JSON.parse(Module['tornadoAnswer']);
};
