// The player's records kept in the browser: the files of the games' folder
// in IndexedDB, one entry a file as emscripten's IDBFS lays them out (so the
// records earlier versions kept are read the same), read in before the
// program starts and written back a file at a time after each save, the
// tabs taking turns under the browser's lock. A tab hears of another's save
// and takes the newer file in, so that the game's own merged save keeps the
// better of each record, as two native games in one folder do.
'use strict';
window.pageRecords = (function () {
  var DATABASE = '/save', STORE = 'FILE_DATA', VERSION = 21, FOLDER = '/save/';
  var FILE_MODE = 33188;   // a regular file, rw-r--r--
  var database = null, synced = {}, pending = {}, flushing = null, folder = null, channel = null;

  function request(action) {
    return new Promise(function (resolve, reject) {
      action.onsuccess = function () { resolve(action.result); };
      action.onerror = function () { reject(action.error); };
    });
  }
  function open() {
    if (!database)
      database = new Promise(function (resolve, reject) {
        var opening = indexedDB.open(DATABASE, VERSION);
        opening.onupgradeneeded = function () {
          var store = opening.result.objectStoreNames.contains(STORE) ? opening.transaction.objectStore(STORE) :
                      opening.result.createObjectStore(STORE);
          if (!store.indexNames.contains('timestamp'))
            store.createIndex('timestamp', 'timestamp', { unique: false });
        };
        opening.onsuccess = function () { resolve(opening.result); };
        opening.onerror = function () { reject(opening.error); };
      });
    return database;
  }
  function store(mode) {
    return open().then(function (db) { return db.transaction(STORE, mode).objectStore(STORE); });
  }
  function same(a, b) {
    if (!a || !b)
      return !a && !b;
    if (a.length !== b.length)
      return false;
    for (var i = 0; i < a.length; ++i)
      if (a[i] !== b[i])
        return false;
    return true;
  }
  // The browser's lock where there is one: one tab at a time writes back.
  function locked(work) {
    return navigator.locks ? navigator.locks.request('page-records', work) : work();
  }

  // The folder's files by name, for the start; none where the browser keeps
  // nothing (storage blocked), which the game plays without.
  function read() {
    return store('readonly').then(function (files) {
      return Promise.all([request(files.getAllKeys()), request(files.getAll())]);
    }).then(function (both) {
      var found = {};
      both[0].forEach(function (key, index) {
        var name = typeof key === 'string' && key.indexOf(FOLDER) === 0 ? key.slice(FOLDER.length) : '';
        if (name && name.indexOf('/') < 0 && both[1][index].contents)
          found[name] = synced[name] = new Uint8Array(both[1][index].contents);
      });
      return found;
    });
  }

  // folder: get(name) the file's bytes or null, put(name, bytes) writes it.
  function attach(files) {
    folder = files;
    try {
      channel = new BroadcastChannel('page-records');
      channel.onmessage = function (event) { takeIn(String(event.data)); };
    } catch (e) { /* no other tab hears of it */ }
  }

  // Another tab saved name: this tab's copy follows when it has not changed
  // since it was read.
  function takeIn(name) {
    store('readonly').then(function (files) { return request(files.get(FOLDER + name)); }).then(function (entry) {
      var bytes = entry && entry.contents ? new Uint8Array(entry.contents) : null;
      if (!bytes || !same(folder.get(name), synced[name]))
        return;
      synced[name] = bytes;
      folder.put(name, bytes);
    }).catch(function () {});
  }

  // name changed in the folder (written, renamed, removed): written back soon.
  function changed(name) {
    pending[name] = true;
    if (!flushing)
      flushing = Promise.resolve().then(flush);
  }
  function flush() {
    var names = Object.keys(pending);
    pending = {};
    return locked(function () {
      return store('readwrite').then(function (files) {
        var told = [];
        names.forEach(function (name) {
          var bytes = folder.get(name);
          if (same(bytes, synced[name]))
            return;
          synced[name] = bytes;
          if (bytes)
            files.put({ timestamp: new Date(), mode: FILE_MODE, contents: bytes }, FOLDER + name);
          else
            files.delete(FOLDER + name);
          told.push(name);
        });
        return new Promise(function (resolve, reject) {
          files.transaction.oncomplete = function () { resolve(told); };
          files.transaction.onerror = function () { reject(files.transaction.error); };
        });
      });
    }).then(function (told) {
      told.forEach(function (name) { if (channel) channel.postMessage(name); });
    }, function (error) {
      console.warn('The records could not be saved: ' + error);
    }).then(function () {
      flushing = null;
      if (Object.keys(pending).length)
        changed(Object.keys(pending)[0]);
    });
  }

  // true while a change waits to be written back.
  function saving() {
    return !!flushing;
  }

  return { read: read, attach: attach, changed: changed, saving: saving };
})();
