// Runs before the game starts. The page's address becomes the runner's flags
// (?autoplay&seed=1&trace=console ...), the profile folder is mounted on the browser's persistent
// storage (IndexedDB) and read back from it before main() opens the profile store.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.arguments = Module.arguments || [];
(function () {
  // Page option -> runner flag. A flag with a value takes the option's value; trace=console
  // writes the trace to standard output, which the page hands to the console.
  var valued = ['seed', 'seconds', 'matches', 'dt', 'rewarded', 'interstitial', 'round-two', 'pref',
                'model-service', 'trace'];
  var plain = ['autoplay', 'offline', 'unlock-powerups'];
  var args = [];
  var query = typeof location !== 'undefined' ? new URLSearchParams(location.search) : new URLSearchParams('');
  query.forEach(function (value, key) {
    if (key === 'frames') {
      // Game frames per browser frame, all of them at the fixed step (dt, 1/60 s unless given).
      Module.sbFramesPerDraw = Math.max(1, Math.min(64, parseInt(value, 10) || 1));
      if (!query.has('dt')) args.push('--dt', String(1 / 60));
    } else if (plain.indexOf(key) >= 0) {
      args.push('--' + key);
    } else if (valued.indexOf(key) >= 0) {
      // A trace goes to the console only: the page has no files a person could read.
      if (key === 'trace') value = '-';
      args.push('--' + key, value);
    } else {
      console.warn('splashbrawl: page option "' + key + '" is not known; ignored');
    }
  });
  Module.arguments = Module.arguments.concat(args, ['--profile-dir', '/profile']);
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.SB_ASSET_DIR = '/assets';
  ENV.SB_FONT_DIR = '/fonts';
  FS.mkdir('/profile');
  FS.mount(IDBFS, {}, '/profile');
  addRunDependency('profile');
  FS.syncfs(true, function (err) {
    if (err) console.warn('splashbrawl: the saved profile could not be read back: ' + err);
    removeRunDependency('profile');
  });
});

// Writes the profile folder back to IndexedDB. Called after every committed write of the profile
// store; a write that lands while a save is on its way is saved right after it, so the last
// state always reaches the storage and two saves never run at once.
Module.sbSaving = false;
Module.sbSaveAgain = false;
Module.sbSaves = 0;
Module.sbSaveProfile = function () {
  if (Module.sbSaving) {
    Module.sbSaveAgain = true;
    return;
  }
  Module.sbSaving = true;
  FS.syncfs(false, function (err) {
    Module.sbSaving = false;
    if (err) console.warn('splashbrawl: the profile could not be saved: ' + err);
    else Module.sbSaves++;
    if (Module.sbSaveAgain) {
      Module.sbSaveAgain = false;
      Module.sbSaveProfile();
    }
  });
};
