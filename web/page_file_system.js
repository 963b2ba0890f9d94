// The page module's file system (an emscripten --js-library, linked with
// -sFILESYSTEM=0 in place of emscripten's): folders and files in memory, and
// the three standard streams, with the system calls the machine makes on
// them answered as emscripten's in-memory file system answers them (one
// link a file, no hard links made, a file's name looked up again on fstat,
// permissions by the mode's bits, the same error numbers), so that what
// the games do in the page stays as it was. The page reads and writes it
// through FS (page_pre.js, page_game.js).
var PageFileSystem = {
  $FS__deps: [],
  $FS__postset: function () {
    addAtExit('FS.quit();');
    return 'FS.root = FS.node(null, "", ' + {{{ cDefine('S_IFDIR') }}} + ' | 511); FS.devices();';
  },
  $FS: {
    root: null, cwd: '/', streams: [], nextId: 1, err: [],

    // A node: a folder (entries by name, in an object of no prototype, so
    // that any name is only a name) or a regular file (its bytes, of which
    // size are used), or one of the standard streams' devices.
    node: function (parent, name, mode) {
      var node = { id: FS.nextId++, mode: mode, time: Date.now(), parent: parent, name: name,
                   entries: (mode & {{{ cDefine('S_IFMT') }}}) === {{{ cDefine('S_IFDIR') }}} ? Object.create(null) : null,
                   bytes: new Uint8Array(0), size: 0 };
      if (parent) {
        parent.entries[name] = node;
        parent.time = node.time;
      } else
        node.parent = node;
      return node;
    },
    isDir: function (node) { return !!node.entries; },
    isFile: function (node) { return (node.mode & {{{ cDefine('S_IFMT') }}}) === {{{ cDefine('S_IFREG') }}}; },
    // 0 if any of the mode's bits allows each of what ('r', 'w', 'x').
    denied: function (node, what) {
      for (var i = 0; i < what.length; i++)
        if (!(node.mode & { r: 292, w: 146, x: 73 }[what[i]]))
          return {{{ cDefine('EACCES') }}};
      return 0;
    },
    path: function (node) {
      for (var path = ''; node.parent !== node; node = node.parent)
        path = '/' + node.name + path;
      return path || '/';
    },
    // The names of path from the root, '.' and '..' taken out.
    names: function (path) {
      var names = [];
      ((path[0] === '/' ? '' : FS.cwd) + '/' + path).split('/').forEach(function (name) {
        if (name === '..')
          names.pop();
        else if (name && name !== '.')
          names.push(name);
      });
      return names;
    },
    // { dir, name, node } for path: node null when the last name is not
    // there; throws when a folder on the way is not.
    lookup: function (path) {
      if (!path)
        throw {{{ cDefine('ENOENT') }}};
      var names = FS.names(path), dir = FS.root, name = names.pop();
      names.forEach(function (part) { dir = FS.child(dir, part); });
      if (name === undefined)
        return { dir: dir.parent, name: dir.name, node: dir, path: '/' };
      var node = null;
      try {
        node = FS.child(dir, name);
      } catch (e) { /* not there */ }
      return { dir: dir, name: name, node: node, path: FS.path(dir).replace(/\/$/, '') + '/' + name };
    },
    child: function (dir, name) {
      if (!dir.entries)
        throw {{{ cDefine('ENOTDIR') }}};
      if (FS.denied(dir, 'x'))
        throw {{{ cDefine('EACCES') }}};
      var node = name in dir.entries ? dir.entries[name] : null;
      if (!node)
        throw {{{ cDefine('ENOENT') }}};
      return node;
    },
    existing: function (path) {
      var found = FS.lookup(path);
      if (!found.node)
        throw {{{ cDefine('ENOENT') }}};
      return found.node;
    },
    // Why name could not be made in dir, or 0.
    mayCreate: function (dir, name) {
      if (!dir.entries)
        return {{{ cDefine('ENOTDIR') }}};
      return name in dir.entries ? {{{ cDefine('EEXIST') }}} : FS.denied(dir, 'wx');
    },
    mayDelete: function (dir, node, folder) {
      var denied = FS.denied(dir, 'wx');
      if (denied)
        return denied;
      if (folder && !FS.isDir(node))
        return {{{ cDefine('ENOTDIR') }}};
      if (folder && (node.parent === node || FS.path(node) === FS.cwd))
        return {{{ cDefine('EBUSY') }}};
      return !folder && FS.isDir(node) ? {{{ cDefine('EISDIR') }}} : 0;
    },
    make: function (path, mode) {
      var found = FS.lookup(path);
      if (!found.name || found.name === '.' || found.name === '..')
        throw {{{ cDefine('EINVAL') }}};
      var why = FS.mayCreate(found.dir, found.name);
      if (why)
        throw why;
      return FS.node(found.dir, found.name, mode);
    },
    resize: function (node, size) {
      var bytes = new Uint8Array(size);
      bytes.set(node.bytes.subarray(0, Math.min(size, node.size)));
      node.bytes = bytes;
      node.size = size;
      node.time = Date.now();
    },
    truncate: function (node, size) {
      if (FS.isDir(node))
        throw {{{ cDefine('EISDIR') }}};
      if (!FS.isFile(node))
        throw {{{ cDefine('EINVAL') }}};
      if (FS.denied(node, 'w'))
        throw {{{ cDefine('EACCES') }}};
      FS.resize(node, size);
    },

    // Streams: the open files by number, each its node, flags and place.
    open: function (path, flags, mode) {
      var found = FS.lookup(path), node = found.node, made = false;
      if (flags & {{{ cDefine('O_CREAT') }}}) {
        if (node && (flags & {{{ cDefine('O_EXCL') }}}))
          throw {{{ cDefine('EEXIST') }}};
        if (!node) {
          node = FS.make(path, (mode & 4095) | {{{ cDefine('S_IFREG') }}});
          made = true;
        }
      }
      if (!node)
        throw {{{ cDefine('ENOENT') }}};
      if (node.device)
        flags &= ~{{{ cDefine('O_TRUNC') }}};
      if ((flags & {{{ cDefine('O_DIRECTORY') }}}) && !FS.isDir(node))
        throw {{{ cDefine('ENOTDIR') }}};
      var access = ['r', 'w', 'rw'][flags & 3] + (flags & {{{ cDefine('O_TRUNC') }}} ? 'w' : '');
      if (!made && FS.isDir(node) && access !== 'r')
        throw {{{ cDefine('EISDIR') }}};
      if (!made && FS.denied(node, access))
        throw {{{ cDefine('EACCES') }}};
      if (flags & {{{ cDefine('O_TRUNC') }}})
        FS.truncate(node, 0);
      return FS.stream(node, FS.path(node), flags & ~({{{ cDefine('O_EXCL') }}} | {{{ cDefine('O_TRUNC') }}} | {{{ cDefine('O_NOFOLLOW') }}}));
    },
    stream: function (node, path, flags, from) {
      for (var fd = from || 0; FS.streams[fd]; fd++);
      FS.streams[fd] = { fd: fd, node: node, path: path, flags: flags, position: 0 };
      return fd;
    },
    get: function (fd) {
      var stream = FS.streams[fd];
      if (!stream)
        throw {{{ cDefine('EBADF') }}};
      return stream;
    },
    // Moves count bytes between the heap at at and the stream, at position
    // or at the stream's place; how many were moved.
    transfer: function (stream, at, count, position, writing) {
      var node = stream.node, access = stream.flags & 3;
      if (access === (writing ? {{{ cDefine('O_RDONLY') }}} : {{{ cDefine('O_WRONLY') }}}))
        throw {{{ cDefine('EBADF') }}};
      if (FS.isDir(node))
        throw {{{ cDefine('EISDIR') }}};
      if (node.device)
        return node.device(stream, at, count, writing);
      if (writing && (stream.flags & {{{ cDefine('O_APPEND') }}}))
        stream.position = node.size;
      var place = position === undefined ? stream.position : position;
      var moved = writing ? count : Math.max(0, Math.min(count, node.size - place));
      if (writing && moved) {
        if (place + moved > node.bytes.length) {
          var bytes = new Uint8Array(Math.max(place + moved, node.bytes.length * 2));
          bytes.set(node.bytes.subarray(0, node.size));
          node.bytes = bytes;
        }
        node.bytes.set(HEAPU8.subarray(at, at + moved), place);
        node.size = Math.max(node.size, place + moved);
        node.time = Date.now();
      } else if (moved)
        HEAPU8.set(node.bytes.subarray(place, place + moved), at);
      if (position === undefined)
        stream.position += moved;
      return moved;
    },
    vectors: function (fd, iov, iovcnt, position, writing) {
      var stream = FS.get(fd), total = 0;
      for (var i = 0; i < iovcnt; i++) {
        var at = {{{ makeGetValue('iov', 'i * 8', 'i32') }}}, count = {{{ makeGetValue('iov', 'i * 8 + 4', 'i32') }}};
        var moved = FS.transfer(stream, at, count, position === undefined ? undefined : position + total, writing);
        total += moved;
        if (!writing && moved < count)
          break;
      }
      return total;
    },

    // The standard streams: no input; the output byte by byte to the page's
    // stdout; the errors to printErr a line at a time, as text.
    devices: function () {
      var dev = FS.node(FS.root, 'dev', {{{ cDefine('S_IFDIR') }}} | 511);
      var input = FS.node(dev, 'tty', {{{ cDefine('S_IFCHR') }}} | 438);
      input.device = function () { return 0; };
      input.tty = true;
      var output = FS.node(dev, 'stdout', {{{ cDefine('S_IFCHR') }}} | 146);
      output.device = function (stream, at, count) {
        for (var i = 0; i < count; i++)
          Module['stdout'](HEAPU8[at + i]);
        return count;
      };
      var errors = FS.node(dev, 'tty1', {{{ cDefine('S_IFCHR') }}} | 438);
      errors.device = function (stream, at, count) {
        for (var i = 0; i < count; i++) {
          var byte = HEAPU8[at + i];
          if (byte === 0 || byte === 10)
            FS.flushErrors();
          else
            FS.err.push(byte);
        }
        return count;
      };
      errors.tty = true;
      FS.stream(input, '/dev/tty', {{{ cDefine('O_RDONLY') }}});
      FS.stream(output, '/dev/stdout', {{{ cDefine('O_WRONLY') }}});
      FS.stream(errors, '/dev/tty1', {{{ cDefine('O_WRONLY') }}});
    },
    flushErrors: function () {
      err(UTF8ArrayToString(FS.err, 0));
      FS.err = [];
    },
    quit: function () {
      ___stdio_exit();
      if (FS.err.length)
        FS.flushErrors();
    },

    // A 64-bit count (a size, a place, a node's number: below 2 ** 53) at at.
    put64: function (at, value) {
      HEAP32[at >> 2] = value >>> 0;
      HEAP32[(at >> 2) + 1] = Math.floor(value / 4294967296);
    },
    statInto: function (node, buf) {
      var size = FS.isDir(node) ? 4096 : node.device ? 0 : node.size, seconds = (node.time / 1000) | 0;
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_dev, 'node.device ? node.id : 1', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.__st_dev_padding, '0', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.__st_ino_truncated, 'node.id', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_mode, 'node.mode', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_nlink, '1', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_uid, '0', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_gid, '0', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_rdev, '0', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.__st_rdev_padding, '0', 'i32') }}};
      FS.put64(buf + {{{ C_STRUCTS.stat.st_size }}}, size);
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_blksize, '4096', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_blocks, 'Math.ceil(size / 4096)', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_atim.tv_sec, 'seconds', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_atim.tv_nsec, '0', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_mtim.tv_sec, 'seconds', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_mtim.tv_nsec, '0', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_ctim.tv_sec, 'seconds', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_ctim.tv_nsec, '0', 'i32') }}};
      FS.put64(buf + {{{ C_STRUCTS.stat.st_ino }}}, node.id);
      return 0;
    },
    // The path of at, for a name relative to a folder's stream.
    at: function (dirfd, path, allowEmpty) {
      if (path[0] === '/')
        return path;
      var dir = dirfd === {{{ cDefine('AT_FDCWD') }}} ? FS.cwd : FS.get(dirfd).path;
      if (!path && !allowEmpty)
        throw {{{ cDefine('ENOENT') }}};
      return path ? dir.replace(/\/$/, '') + '/' + path : dir;
    },
    unlink: function (path, folder) {
      var found = FS.lookup(path);
      if (!found.node)
        throw {{{ cDefine('ENOENT') }}};
      var why = FS.mayDelete(found.dir, found.node, folder);
      if (why)
        throw why;
      if (folder && Object.keys(found.node.entries).length)
        throw {{{ cDefine('ENOTEMPTY') }}};
      delete found.dir.entries[found.name];
      found.dir.time = Date.now();
    },
    rename: function (from, to) {
      var old = FS.lookup(from), made = FS.lookup(to), node = old.node, target = made.node;
      if (!node)
        throw {{{ cDefine('ENOENT') }}};
      var within = function (path, folder) { return (path + '/').indexOf(folder.replace(/\/$/, '') + '/') === 0; };
      if (within(FS.path(made.dir), old.path))
        throw {{{ cDefine('EINVAL') }}};   // into itself
      if (within(FS.path(old.dir), made.path))
        throw {{{ cDefine('ENOTEMPTY') }}};   // over a folder it is in
      if (node === target)
        return;
      var why = FS.mayDelete(old.dir, node, FS.isDir(node)) ||
                (target ? FS.mayDelete(made.dir, target, FS.isDir(node)) : FS.mayCreate(made.dir, made.name));
      if (why)
        throw why;
      if (made.dir !== old.dir && FS.denied(old.dir, 'w'))
        throw {{{ cDefine('EACCES') }}};
      if (FS.isDir(node) && target && Object.keys(target.entries).length)
        throw {{{ cDefine('ENOTEMPTY') }}};
      delete old.dir.entries[old.name];
      old.dir.time = made.dir.time = Date.now();
      node.name = made.name;
      node.parent = made.dir;
      made.dir.entries[made.name] = node;
    },
    setMode: function (node, mode) {
      node.mode = (mode & 4095) | (node.mode & ~4095);
      node.time = Date.now();
    },

    // What the page calls.
    mkdir: function (path) { FS.make(path, {{{ cDefine('S_IFDIR') }}} | 511); },
    chdir: function (path) {
      var node = FS.existing(path);
      if (!FS.isDir(node))
        throw {{{ cDefine('ENOTDIR') }}};
      if (FS.denied(node, 'x'))
        throw {{{ cDefine('EACCES') }}};
      FS.cwd = FS.path(node);
    },
    // The regular files of a folder by name, each { time, size }.
    files: function (path) {
      var dir = FS.existing(path), found = Object.create(null);
      for (var name in dir.entries)
        if (FS.isFile(dir.entries[name]))
          found[name] = dir.entries[name];
      return found;
    },
    readFile: function (path) {
      var node = FS.existing(path);
      if (!FS.isFile(node) || FS.denied(node, 'r'))
        throw new Error(path + ' cannot be read');
      return node.bytes.slice(0, node.size);
    },
    writeFile: function (path, bytes) {
      var node = FS.lookup(path).node || FS.make(path, {{{ cDefine('S_IFREG') }}} | 438);
      FS.truncate(node, 0);
      node.bytes = bytes.slice();
      node.size = bytes.length;
    },
  },

  __syscall_open: function (path, flags, varargs) {
    return FS.open(UTF8ToString(path), flags, varargs ? {{{ makeGetValue('varargs', 0, 'i32') }}} : 0);
  },
  __syscall_openat: function (dirfd, path, flags, varargs) {
    return FS.open(FS.at(dirfd, UTF8ToString(path)), flags, varargs ? {{{ makeGetValue('varargs', 0, 'i32') }}} : 0);
  },
  fd_close: function (fd) {
    var stream = FS.get(fd);
    if (stream.node.tty && fd === 2 && FS.err.length)
      FS.flushErrors();
    FS.streams[fd] = null;
    return 0;
  },
  fd_read: function (fd, iov, iovcnt, pnum) {
    {{{ makeSetValue('pnum', 0, 'FS.vectors(fd, iov, iovcnt, undefined, false)', 'i32') }}};
    return 0;
  },
  fd_write: function (fd, iov, iovcnt, pnum) {
    {{{ makeSetValue('pnum', 0, 'FS.vectors(fd, iov, iovcnt, undefined, true)', 'i32') }}};
    return 0;
  },
  fd_pread: function (fd, iov, iovcnt, {{{ defineI64Param('offset') }}}, pnum) {
    {{{ receiveI64ParamAsI32s('offset') }}}
    {{{ makeSetValue('pnum', 0, 'FS.vectors(fd, iov, iovcnt, offset_low, false)', 'i32') }}};
    return 0;
  },
  fd_pwrite: function (fd, iov, iovcnt, {{{ defineI64Param('offset') }}}, pnum) {
    {{{ receiveI64ParamAsI32s('offset') }}}
    {{{ makeSetValue('pnum', 0, 'FS.vectors(fd, iov, iovcnt, offset_low, true)', 'i32') }}};
    return 0;
  },
  fd_seek: function (fd, {{{ defineI64Param('offset') }}}, whence, newOffset) {
    {{{ receiveI64ParamAsI32s('offset') }}}
    var stream = FS.get(fd), offset = offset_high * 4294967296 + (offset_low >>> 0);
    if (stream.node.device)
      throw {{{ cDefine('ESPIPE') }}};
    if (whence > 2)
      throw {{{ cDefine('EINVAL') }}};
    var position = offset + [0, stream.position, FS.isFile(stream.node) ? stream.node.size : 0][whence];
    if (position < 0)
      throw {{{ cDefine('EINVAL') }}};
    stream.position = position;
    FS.put64(newOffset, stream.position);
    if (offset === 0 && whence === 0)
      stream.names = null;
    return 0;
  },
  fd_sync: function (fd) {
    FS.get(fd);
    return 0;
  },
  fd_fdstat_get: function (fd, pbuf) {
    var type = FS.get(fd).node.tty ? {{{ cDefine('__WASI_FILETYPE_CHARACTER_DEVICE') }}} :
                                     {{{ cDefine('__WASI_FILETYPE_REGULAR_FILE') }}};
    {{{ makeSetValue('pbuf', C_STRUCTS.__wasi_fdstat_t.fs_filetype, 'type', 'i8') }}};
    return 0;
  },
  __syscall_fcntl64: function (fd, cmd, varargs) {
    var stream = FS.get(fd), arg = varargs ? {{{ makeGetValue('varargs', 0, 'i32') }}} : 0;
    switch (cmd) {
      case {{{ cDefine('F_DUPFD') }}}:
        if (arg < 0)
          return -{{{ cDefine('EINVAL') }}};
        return FS.stream(stream.node, stream.path, stream.flags, arg);
      case {{{ cDefine('F_GETFD') }}}:
      case {{{ cDefine('F_SETFD') }}}:
        return 0;
      case {{{ cDefine('F_GETFL') }}}:
        return stream.flags;
      case {{{ cDefine('F_SETFL') }}}:
        stream.flags |= arg;
        return 0;
      case {{{ cDefine('F_GETLK') }}}:
        {{{ makeSetValue('arg', C_STRUCTS.flock.l_type, cDefine('F_UNLCK'), 'i16') }}};
        return 0;
      case {{{ cDefine('F_SETLK') }}}:
      case {{{ cDefine('F_SETLKW') }}}:
        return 0;   // one program alone in its memory: every lock is its own
      default:
        return -{{{ cDefine('EINVAL') }}};
    }
  },
  __syscall_ioctl: function (fd, op, varargs) {
    if (!FS.get(fd).node.tty)
      return -{{{ cDefine('ENOTTY') }}};
    if (op === {{{ cDefine('TIOCGPGRP') }}}) {
      var group = {{{ makeGetValue('varargs', 0, 'i32') }}};
      {{{ makeSetValue('group', 0, 0, 'i32') }}};
    }
    return op === {{{ cDefine('TIOCSPGRP') }}} ? -{{{ cDefine('EINVAL') }}} : 0;
  },
  __syscall_poll: function (fds, nfds) {
    var ready = 0;
    for (var i = 0; i < nfds; i++) {
      var pollfd = fds + {{{ C_STRUCTS.pollfd.__size__ }}} * i;
      var events = {{{ makeGetValue('pollfd', C_STRUCTS.pollfd.events, 'i16') }}};
      var mask = FS.streams[{{{ makeGetValue('pollfd', C_STRUCTS.pollfd.fd, 'i32') }}}] ?
                 {{{ cDefine('POLLIN') }}} | {{{ cDefine('POLLOUT') }}} : {{{ cDefine('POLLNVAL') }}};
      mask &= events | {{{ cDefine('POLLERR') }}} | {{{ cDefine('POLLHUP') }}};
      if (mask)
        ready++;
      {{{ makeSetValue('pollfd', C_STRUCTS.pollfd.revents, 'mask', 'i16') }}};
    }
    return ready;
  },
  __syscall_stat64: function (path, buf) { return FS.statInto(FS.existing(UTF8ToString(path)), buf); },
  __syscall_lstat64: function (path, buf) { return FS.statInto(FS.existing(UTF8ToString(path)), buf); },
  // As emscripten's: the stream's name looked up again.
  __syscall_fstat64: function (fd, buf) { return FS.statInto(FS.existing(FS.get(fd).path), buf); },
  __syscall_fstatat64: function (dirfd, path, buf, flags) {
    var path = FS.at(dirfd, UTF8ToString(path), flags & {{{ cDefine('AT_EMPTY_PATH') }}});
    return FS.statInto(FS.existing(path), buf);
  },
  __syscall_mkdir: function (path, mode) {
    FS.make(UTF8ToString(path).replace(/(.)\/+$/, '$1'), (mode & 1023) | {{{ cDefine('S_IFDIR') }}});
    return 0;
  },
  __syscall_chdir: function (path) {
    FS.chdir(UTF8ToString(path));
    return 0;
  },
  __syscall_getcwd: function (buf, size) {
    if (size === 0)
      return -{{{ cDefine('EINVAL') }}};
    if (size < lengthBytesUTF8(FS.cwd) + 1)
      return -{{{ cDefine('ERANGE') }}};
    stringToUTF8(FS.cwd, buf, size);
    return buf;
  },
  __syscall_unlink: function (path) {
    FS.unlink(UTF8ToString(path), false);
    return 0;
  },
  __syscall_unlinkat: function (dirfd, path, flags) {
    FS.unlink(FS.at(dirfd, UTF8ToString(path)), flags === {{{ cDefine('AT_REMOVEDIR') }}});
    return 0;
  },
  __syscall_rmdir: function (path) {
    FS.unlink(UTF8ToString(path), true);
    return 0;
  },
  __syscall_rename: function (from, to) {
    FS.rename(UTF8ToString(from), UTF8ToString(to));
    return 0;
  },
  // No hard links, as in emscripten's file systems: the machine makes do.
  __syscall_linkat: function () { return -{{{ cDefine('EMLINK') }}}; },
  // No symbolic links either.
  __syscall_readlink: function (path, buf, bufsize) {
    if (bufsize <= 0)
      return -{{{ cDefine('EINVAL') }}};
    FS.existing(UTF8ToString(path));
    return -{{{ cDefine('EINVAL') }}};
  },
  __syscall_chmod: function (path, mode) {
    FS.setMode(FS.existing(UTF8ToString(path)), mode);
    return 0;
  },
  __syscall_fchmod: function (fd, mode) {
    FS.setMode(FS.get(fd).node, mode);
    return 0;
  },
  // Owners are not kept; the change is a change all the same.
  __syscall_chown32: function (path) {
    FS.existing(UTF8ToString(path)).time = Date.now();
    return 0;
  },
  __syscall_fchown32: function (fd) {
    FS.get(fd).node.time = Date.now();
    return 0;
  },
  __syscall_ftruncate64: function (fd, low, high) {
    var stream = FS.get(fd);
    if ((stream.flags & 3) === {{{ cDefine('O_RDONLY') }}})
      return -{{{ cDefine('EINVAL') }}};
    if (low < 0)
      return -{{{ cDefine('EINVAL') }}};
    FS.truncate(stream.node, low);
    return 0;
  },
  __syscall_geteuid32: function () { return 0; },
  // A folder's entries as emscripten gives them: '.', '..', then by name
  // in the order they were made, one record each.
  __syscall_getdents64: function (fd, dirp, count) {
    var stream = FS.get(fd), node = stream.node, size = {{{ C_STRUCTS.dirent.__size__ }}};
    if (!FS.isDir(node))
      return -{{{ cDefine('ENOTDIR') }}};
    stream.names = stream.names || ['.', '..'].concat(Object.keys(node.entries));
    var index = Math.floor(stream.position / size), put = 0;
    for (; index < stream.names.length && put + size <= count; index++, put += size) {
      var name = stream.names[index], child = name === '.' ? node : name === '..' ? node.parent : node.entries[name];
      var id = child ? child.id : 0, type = !child ? 8 : FS.isDir(child) ? 4 : child.device ? 2 : 8;
      FS.put64(dirp + put + {{{ C_STRUCTS.dirent.d_ino }}}, id);
      FS.put64(dirp + put + {{{ C_STRUCTS.dirent.d_off }}}, (index + 1) * size);
      {{{ makeSetValue('dirp + put', C_STRUCTS.dirent.d_reclen, 'size', 'i16') }}};
      {{{ makeSetValue('dirp + put', C_STRUCTS.dirent.d_type, 'type', 'i8') }}};
      stringToUTF8(name, dirp + put + {{{ C_STRUCTS.dirent.d_name }}}, 256);
    }
    stream.position = index * size;
    return put;
  },
};

// Each call answers an error the file system throws with its number, as a
// system call does (negative; the WASI ones positive).
Object.keys(PageFileSystem).forEach(function (key) {
  if (key[0] === '$')
    return;
  var answer = key.indexOf('fd_') === 0 ? 'e' : '-e';
  PageFileSystem[key] = eval('(' + modifyFunction(PageFileSystem[key].toString(), function (_, args, body) {
    return 'function (' + args + ') {\n  try {' + body + '} catch (e) {\n' +
           '    if (typeof e !== "number") throw e;\n    return ' + answer + ';\n  }\n}';
  }) + ')');
  PageFileSystem[key + '__deps'] = ['$FS'];
});
PageFileSystem.fd_write__postset = '';   // emscripten's flush of its streams without a file system: FS.quit flushes
mergeInto(LibraryManager.library, PageFileSystem);
