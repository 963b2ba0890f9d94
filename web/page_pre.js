// The page's file system: the games' folder is kept in the browser's
// storage (IDBFS), read in before the program starts and written back after
// every change, so the records outlive a reload or a closed tab. A tile file
// the player chose is put in /u before the start.
var SAVE_FOLDER = '/save';

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir(SAVE_FOLDER);
  FS.mount(IDBFS, {}, SAVE_FOLDER);
  FS.chdir(SAVE_FOLDER);
  var setUp = Module['webSetUp'] || {};
  for (var name in setUp.env || {})
    ENV[name] = setUp.env[name];
  if (setUp.tileFile) {
    FS.mkdir('/u');
    FS.writeFile('/u/' + setUp.tileFile.name, setUp.tileFile.bytes);
  }
  addRunDependency('save-folder');
  FS.syncfs(true, function (error) {
    if (error)
      Module['printErr']('The saved records could not be read: ' + error);
    removeRunDependency('save-folder');
  });
});

// One write-back at a time; a change during one asks for another after it.
var saveRunning = false, saveAgain = false;
function writeBack() {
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
// Files written since they were opened; written back when closed.
var written = {};
Module['preRun'].push(function () {
  var track = FS.trackingDelegate;
  track['onWriteToFile'] = function (path) { written[path] = true; };
  track['onCloseFile'] = function (path) {
    if (written[path] && inSaveFolder(path))
      writeBack();
    delete written[path];
  };
  track['onMovePath'] = function (oldPath, newPath) {
    if (inSaveFolder(newPath))
      writeBack();
  };
  track['onDeletePath'] = function (path) {
    if (inSaveFolder(path))
      writeBack();
  };
});
