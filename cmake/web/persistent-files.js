// The save folder written back to the browser's storage. FS.syncfs(false) copies every mounted
// IndexedDB folder (the page mounts one at /save); two at once would only do the work twice, so
// one runs at a time and the calls made meanwhile share one more after it.
// Module.tgPersist(done): asks for a copy; `done(error)`, when given, runs once a copy that
// began after the call has ended, so everything written before the call is stored by then.
(function() {
  var running = false;
  var queued = null;  // the callbacks of the copy to run after this one; null: none asked for

  function start(callbacks) {
    running = true;
    FS.syncfs(false, function(error) {
      running = false;
      if (error) {
        err('Saves: the browser did not store the save folder: ' + (error.message || error));
      }
      callbacks.forEach(function(done) { done(error || null); });
      if (queued) {
        var next = queued;
        queued = null;
        start(next);
      }
    });
  }

  Module['tgPersist'] = function(done) {
    var callbacks = running ? (queued = queued || []) : [];
    if (done) {
      callbacks.push(done);
    }
    if (!running) {
      start(callbacks);
    }
  };
})();
