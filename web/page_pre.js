// The page's file system: the games' folder, in memory. The page fills it
// with the player's records (Module.webSetUp.records, web/page_game.js)
// before the program starts, and looks at it whenever the program waits or
// ends (page_game.js) to write back each file it changed; a replay's folder is given none and writes nothing back, so that what a
// replayed script does (its dump lines, the sender's scores) stays in it.
// The built-in tile files come in /t, one the player chose is put in /u; a
// replayed key script and the recording are in memory only.
var SAVE_FOLDER = '/save';
var SHIPPED_TILES = '/t';
Module['preRun'] = Module['preRun'] || [];
var pageSetUp = Module['webSetUp'] || {};
var recordsFolder = pageSetUp.records || null;

// The records are read in while the module's code is still being made
// ready (preInit comes before it); the folder gets the built-in tile files
// once it has both them and the records, just before the program starts.
Module['preInit'] = [].concat(Module['preInit'] || [], function () {
  FS.mkdir(SAVE_FOLDER);
  FS.chdir(SAVE_FOLDER);
  (pageSetUp.files || []).forEach(function (file) { FS.writeFile(file.path, file.bytes); });
  if (pageSetUp.tileFile) {
    FS.mkdir('/u');
    FS.writeFile('/u/' + pageSetUp.tileFile.name, pageSetUp.tileFile.bytes);
  }
  if (!recordsFolder)
    return;
  addRunDependency('save-folder');
  recordsFolder.files.then(function (files) {
    for (var name in files)
      FS.writeFile(SAVE_FOLDER + '/' + name, files[name]);
  }, function (error) {
    Module['printErr']('The records are not kept in this browser: ' + error);
  }).then(function () { removeRunDependency('save-folder'); });
});
// The program's environment as the page has it once the records are in
// (whether this tab keeps the game in progress comes with them).
Module['preRun'].push(function () {
  for (var name in pageSetUp.env || {})
    ENV[name] = pageSetUp.env[name];
});
var afterInitialized = Module['onRuntimeInitialized'];
Module['onRuntimeInitialized'] = function () {
  giveShippedTiles();
  if (recordsFolder)
    recordsFolder.attach(pageFolder);   // what the folder holds now is what it was given
  if (afterInitialized)
    afterInitialized();
};

// The folder gets the built-in tile files (in /t) that it lacks; a file of
// the same name there is the player's and stays.
function giveShippedTiles() {
  var shipped = {};
  try {
    shipped = FS.files(SHIPPED_TILES);
  } catch (e) { /* a game without tile files */ }
  for (var name in shipped) {
    var target = SAVE_FOLDER + '/' + name;
    if (/\.bf4$/i.test(name) && !FS.lookup(target).node)
      FS.writeFile(target, FS.readFile(SHIPPED_TILES + '/' + name));
  }
}

// The folder's files as the records module looks at them: each one's bytes
// by name, and what each is (time and size) to see which changed.
var pageFolder = {
  list: function () {
    var found = {}, files = FS.files(SAVE_FOLDER);
    for (var name in files)
      found[name] = files[name].time + ' ' + files[name].size;
    return found;
  },
  get: function (name) {
    try {
      return FS.readFile(SAVE_FOLDER + '/' + name);
    } catch (e) {
      return null;
    }
  },
  put: function (name, bytes) { FS.writeFile(SAVE_FOLDER + '/' + name, bytes); }
};

// The program waits for the promise that wait() makes (its sleeps, the
// font ROM's kanji) by giving its thread to the browser (Asyncify), and
// takes the promise's value on waking, with the module's deferred part in
// (Module.webDeferred, page_deferred.js); wait() runs only when the program
// starts to wait, not again as it wakes. It may end (exit) on its way from
// that wake-up to its next wait: emscripten's exit throws its ExitStatus to
// leave the stack, and the program's end, told to the page already, ends
// here.
function pageAwait(wait) {
  return Asyncify.handleSleep(function (wakeUp) {
    Promise.all([wait(), Module['webDeferred']()]).then(function (values) {
      try {
        wakeUp(values[0] || 0);
      } catch (error) {
        if (!error || error.name !== 'ExitStatus')
          throw error;
      }
    });
  });
}
