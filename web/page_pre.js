// The page's file system: the games' folder is kept in the browser's
// storage (IDBFS), read in before the program starts and written back after
// every change, so the records outlive a reload or a closed tab. The
// built-in tile files come in /t, one the player chose is put in /u; a
// replayed key script and the recording are in memory only.
var SAVE_FOLDER = '/save';
var SHIPPED_TILES = '/t';

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir(SAVE_FOLDER);
  FS.mount(IDBFS, {}, SAVE_FOLDER);
  FS.chdir(SAVE_FOLDER);
  var setUp = Module['webSetUp'] || {};
  for (var name in setUp.env || {})
    ENV[name] = setUp.env[name];
  (setUp.files || []).forEach(function (file) { FS.writeFile(file.path, file.bytes); });
  if (setUp.tileFile) {
    FS.mkdir('/u');
    FS.writeFile('/u/' + setUp.tileFile.name, setUp.tileFile.bytes);
  }
  addRunDependency('save-folder');
  loading = true;
  FS.syncfs(true, function (error) {
    loading = false;
    if (error)
      Module['printErr']('The saved records could not be read: ' + error);
    giveShippedTiles();
    removeRunDependency('save-folder');
  });
});

// The folder gets the built-in tile files (in /t) that it lacks; a file of
// the same name there is the player's and stays.
function giveShippedTiles() {
  var names = FS.analyzePath(SHIPPED_TILES).exists ? FS.readdir(SHIPPED_TILES) : [];
  names.forEach(function (name) {
    var target = SAVE_FOLDER + '/' + name;
    if (/\.bf4$/i.test(name) && !FS.analyzePath(target).exists)
      FS.writeFile(target, FS.readFile(SHIPPED_TILES + '/' + name));
  });
}

// One write-back at a time; a change during one asks for another after it.
// The files the reading-in itself writes are not written back.
var saveRunning = false, saveAgain = false, loading = false;
function writeBack() {
  if (loading)
    return;
  if (saveRunning) {
    saveAgain = true;
    return;
  }
  saveRunning = true;
  FS.syncfs(false, function (error) {
    saveRunning = false;
    if (error)
      Module['printErr']('The records could not be saved: ' + error);
    if (saveAgain) {
      saveAgain = false;
      writeBack();
    } else if (Module['webSaved']) {
      Module['webSaved']();
    }
  });
}
Module['webSavePending'] = function () { return saveRunning || saveAgain; };

function inSaveFolder(path) {
  return path.indexOf(SAVE_FOLDER + '/') === 0;
}
// Files written since they were opened; written back when closed. The file
// system's calls are wrapped, as the program's system calls go through them.
var written = {};
function after(name, then) {
  var original = FS[name];
  FS[name] = function () {
    var result = original.apply(FS, arguments);
    then.apply(null, arguments);
    return result;
  };
}
Module['preRun'].push(function () {
  after('write', function (stream) { written[stream.path] = true; });
  after('close', function (stream) {
    if (written[stream.path] && inSaveFolder(stream.path))
      writeBack();
    delete written[stream.path];
  });
  after('rename', function (oldPath, newPath) {
    if (inSaveFolder(FS.lookupPath(newPath).path))
      writeBack();
  });
  after('unlink', function (path) {
    if (inSaveFolder(PATH_FS.resolve(path)))
      writeBack();
  });
});

// main() that returns after it has slept returns into the browser's event
// loop, where nothing would end the program: end it as its return would,
// so that its exit handlers run and the page hears of it.
Module['preRun'].push(function () {
  var rewind = Asyncify.doRewind;
  Asyncify.doRewind = function (data) {
    var status = rewind(data);
    if (!Asyncify.currData)
      callUserCallback(function () { exit(status, true); });
    return status;
  };
});
