// The page's file system: the games' folder, in memory. The page fills it
// with the player's records (Module.webSetUp.records, web/page_records.js)
// before the program starts and writes back each file the program changes;
// a replay's folder is given none and writes nothing back, so that what a
// replayed script does (its dump lines, the sender's scores) stays in it.
// The built-in tile files come in /t, one the player chose is put in /u; a
// replayed key script and the recording are in memory only.
var SAVE_FOLDER = '/save';
var SHIPPED_TILES = '/t';
Module['preRun'] = Module['preRun'] || [];
var pageSetUp = Module['webSetUp'] || {};
var pageRecords = pageSetUp.records || null;

// The records are read in while the module's code is still being made
// ready (preInit comes before it); the folder gets the built-in tile files
// once it has both them and the records, just before the program starts.
Module['preInit'] = [].concat(Module['preInit'] || [], function () {
  FS.mkdir(SAVE_FOLDER);
  FS.chdir(SAVE_FOLDER);
  for (var name in pageSetUp.env || {})
    ENV[name] = pageSetUp.env[name];
  (pageSetUp.files || []).forEach(function (file) { FS.writeFile(file.path, file.bytes); });
  if (pageSetUp.tileFile) {
    FS.mkdir('/u');
    FS.writeFile('/u/' + pageSetUp.tileFile.name, pageSetUp.tileFile.bytes);
  }
  if (!pageRecords)
    return;
  addRunDependency('save-folder');
  pageRecords.read().then(function (files) {
    for (var name in files)
      FS.writeFile(SAVE_FOLDER + '/' + name, files[name]);
  }, function (error) {
    Module['printErr']('The records are not kept in this browser: ' + error);
  }).then(function () { removeRunDependency('save-folder'); });
});
var afterInitialized = Module['onRuntimeInitialized'];
Module['onRuntimeInitialized'] = function () {
  giveShippedTiles();
  if (afterInitialized)
    afterInitialized();
};

// The folder gets the built-in tile files (in /t) that it lacks; a file of
// the same name there is the player's and stays. The copies are not the
// player's, so they are not written back.
var givingShipped = false;
function giveShippedTiles() {
  var names = FS.analyzePath(SHIPPED_TILES).exists ? FS.readdir(SHIPPED_TILES) : [];
  givingShipped = true;
  names.forEach(function (name) {
    var target = SAVE_FOLDER + '/' + name;
    if (/\.bf4$/i.test(name) && !FS.analyzePath(target).exists)
      FS.writeFile(target, FS.readFile(SHIPPED_TILES + '/' + name));
  });
  givingShipped = false;
}

// A file of the folder by its name, as the records module asks for it.
var pageFolder = {
  get: function (name) {
    try {
      return FS.readFile(SAVE_FOLDER + '/' + name);
    } catch (e) {
      return null;
    }
  },
  put: function (name, bytes) { FS.writeFile(SAVE_FOLDER + '/' + name, bytes); }
};

// The name in the folder of a path, or null when it is not a file of it.
function inSaveFolder(path) {
  var whole = PATH_FS.resolve(path);
  var name = whole.indexOf(SAVE_FOLDER + '/') === 0 ? whole.slice(SAVE_FOLDER.length + 1) : '';
  return name && name.indexOf('/') < 0 ? name : null;
}
function tell(path) {
  var name = inSaveFolder(path);
  if (name && !givingShipped)
    pageRecords.changed(name);
}
// Files written since they were opened; told when closed. The file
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
  if (!pageRecords)
    return;
  pageRecords.attach(pageFolder);
  after('write', function (stream) { written[stream.path] = true; });
  after('close', function (stream) {
    if (written[stream.path])
      tell(stream.path);
    delete written[stream.path];
  });
  after('rename', function (oldPath, newPath) {
    tell(oldPath);
    tell(newPath);
  });
  after('unlink', tell);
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
