// The data folder of the browser build lives on IndexedDB (emscripten's IDBFS): it is read into
// memory before main runs, and stored back after every durable write the engine makes
// (engine::SetDurableWriteHook). Stores never overlap: one asked for while another runs follows it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // Environment the page asks for (SDL's hints, e.g. SDL_RENDER_DRIVER).
  var env = Module['kidsgameEnv'] || {};
  for (var name in env) ENV[name] = env[name];
  FS.mkdir('/kidsgame');
  FS.mount(IDBFS, {}, '/kidsgame');
  addRunDependency('kidsgame-storage');
  FS.syncfs(true, function (error) {
    if (error) console.error('[error] The stored data cannot be read from IndexedDB: ' + error);
    removeRunDependency('kidsgame-storage');
  });
});

(function () {
  var storing = false;
  var again = false;
  function stored(error) {
    if (error) console.error('[error] The data cannot be stored in IndexedDB: ' + error);
    if (again) {
      again = false;
      FS.syncfs(false, stored);
      return;
    }
    storing = false;
  }
  Module['kidsgameStore'] = function () {
    if (storing) {
      again = true;
      return;
    }
    storing = true;
    FS.syncfs(false, stored);
  };
  Module['kidsgameStorageIdle'] = function () {
    return !storing;
  };
})();
