// The player's records kept in the browser: the files of the games' folder
// in IndexedDB, one entry a file as emscripten's IDBFS laid them out (so the
// records earlier versions kept are read in the same), read in before the
// program starts and written back a file at a time when the page sees it
// changed, the tabs taking turns under the browser's lock. A tab hears of
// another's save and takes the newer file in, so that the game's own merged
// save keeps the better of each record, as two native games in one folder do.
const DATABASE = '/save', STORE = 'FILE_DATA', VERSION = 21, FOLDER = '/save/';
const FILE_MODE = 33188;   // a regular file, rw-r--r--
let database = null, made = null, folder = null, channel = null, flushing = null;
let synced = {};    // each file's bytes as storage holds them, as far as this tab knows
let seen = {};      // each file's time and size at the last look
let pending = {};   // the files to write back

function request(action) {
  return new Promise((resolve, reject) => {
    action.onsuccess = () => resolve(action.result);
    action.onerror = () => reject(action.error);
  });
}

// The database, and (made) whether this open makes it: known at the
// upgrade, before the new database is written, so a first visit's start
// waits for neither that nor a read of what cannot hold a file.
function open() {
  if (!database) {
    let known = null;
    made = new Promise((resolve) => { known = resolve; });
    database = new Promise((resolve, reject) => {
      const opening = indexedDB.open(DATABASE, VERSION);
      opening.onupgradeneeded = (event) => {
        known(event.oldVersion === 0);
        const db = opening.result;
        const files = db.objectStoreNames.contains(STORE) ? opening.transaction.objectStore(STORE) :
                      db.createObjectStore(STORE);
        if (!files.indexNames.contains('timestamp'))
          files.createIndex('timestamp', 'timestamp', { unique: false });
      };
      opening.onsuccess = () => {
        known(false);
        resolve(opening.result);
      };
      opening.onerror = () => reject(opening.error);
    });
    made = Promise.race([made, database.then(() => false)]);   // or the open's failure
    made.catch(() => {});   // said by whoever waits for the database
  }
  return database;
}

function store(mode) {
  return open().then((db) => db.transaction(STORE, mode).objectStore(STORE));
}

function same(a, b) {
  if (!a || !b)
    return !a && !b;
  return a.length === b.length && a.every((byte, i) => byte === b[i]);
}

// The browser's lock where there is one: one tab at a time writes back.
function locked(work) {
  let locks = null;
  try {
    locks = navigator.locks;
  } catch (e) { /* refused (a sandboxed frame): this tab alone */ }
  return locks ? locks.request('page-records', work) : work();
}

// The folder's files by name, for the start; rejects where the browser
// keeps nothing (storage blocked), which the game plays without.
export function read() {
  open();
  return made.then((fresh) => fresh ? [[], []] :
    store('readonly').then((files) => Promise.all([request(files.getAllKeys()), request(files.getAll())])))
    .then(([keys, entries]) => {
      const found = {};
      keys.forEach((key, index) => {
        const name = typeof key === 'string' && key.indexOf(FOLDER) === 0 ? key.slice(FOLDER.length) : '';
        if (name && name.indexOf('/') < 0 && entries[index].contents)
          found[name] = synced[name] = new Uint8Array(entries[index].contents);
      });
      return found;
    });
}

// folder: list() each file's time and size by name, get(name) its bytes or
// null, put(name, bytes) writes it. What it holds now is what it was given.
export function attach(files) {
  folder = files;
  seen = folder.list();
  try {
    channel = new BroadcastChannel('page-records');
    channel.onmessage = (event) => takeIn(String(event.data));
  } catch (e) { /* no other tab hears of it */ }
}

// Another tab saved name: this tab's copy follows when it has not changed
// since it was read.
function takeIn(name) {
  store('readonly').then((files) => request(files.get(FOLDER + name))).then((entry) => {
    const bytes = entry && entry.contents ? new Uint8Array(entry.contents) : null;
    if (!bytes || !same(folder.get(name), synced[name]))
      return;
    synced[name] = bytes;
    folder.put(name, bytes);
  }).catch(() => {});
}

// The files changed since the last look (written, renamed, removed) are
// written back; the page looks whenever the program waits or ends.
export function look() {
  if (!folder)
    return;
  const now = folder.list();
  for (const name in now)
    if (now[name] !== seen[name])
      pending[name] = true;
  for (const name in seen)
    if (!(name in now))
      pending[name] = true;
  seen = now;
  if (!flushing && Object.keys(pending).length)
    flushing = flush();
}

function flush() {
  const names = Object.keys(pending);
  pending = {};
  return locked(() => store('readwrite').then((files) => {
    const told = [];
    names.forEach((name) => {
      const bytes = folder.get(name);
      if (same(bytes, synced[name]))
        return;
      synced[name] = bytes;
      if (bytes)
        files.put({ timestamp: new Date(), mode: FILE_MODE, contents: bytes }, FOLDER + name);
      else
        files.delete(FOLDER + name);
      told.push(name);
    });
    return new Promise((resolve, reject) => {
      files.transaction.oncomplete = () => resolve(told);
      files.transaction.onerror = () => reject(files.transaction.error);
    });
  })).then((told) => {
    told.forEach((name) => channel && channel.postMessage(name));
  }, (error) => {
    console.warn('The records could not be saved: ' + error);
  }).then(() => {
    flushing = Object.keys(pending).length ? flush() : null;
  });
}

// true while a change waits to be written back.
export function saving() {
  return !!flushing;
}
