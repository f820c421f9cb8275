// The page around the game: it checks that the browser can draw the game (WebGL 2) before
// anything is downloaded, shows a loading bar while the game's code and data arrive, keeps the
// player's saves in the browser's IndexedDB (mounted at /save and read back before the game
// starts), passes the address's ?args= on to the game as its command line, and says so in
// plain words when the game cannot start or stops on an error.
//
// ?size=WxH shows the game at a fixed size. With ?upload=1 (the browser test) the page also keeps the game's log, the time of each frame
// and the saves, and sends them, with the screenshot the game wrote, to upload/<name> on the
// server it came from when the game ends.
(function () {
  'use strict';

  const k_SaveFolder = '/save';
  // The game's flags that mean something in a browser, and whether each takes a value. The
  // rest (a headless run, the tools that write files, replays) have no place on a page.
  const k_BrowserFlags = new Map([
    ['--frames', true], ['--seed', true], ['--data-dir', true], ['--screenshot', true], ['--at-frame', true],
    ['--autoplay', false], ['--runs', true], ['--run-budget', true], ['--level-test', true],
  ]);
  const k_ProgressEveryMs = 5000;  // how often the browser test hears how far the game is

  const params = new URLSearchParams(window.location.search);
  const reporting = params.get('upload') === '1';
  const started = performance.now();
  const log = [];
  const frameMs = [];
  let frames = 0;
  let frameBegan = 0;
  let firstFrameMs = null;
  let restoredSaves = [];
  let savesMounted = false;
  let finished = false;

  const loading = document.getElementById('loading');
  const statusText = document.getElementById('status');
  const bar = document.getElementById('bar');
  const barFill = document.getElementById('bar-fill');

  function record(source, text) {
    log.push(`${(performance.now() - started).toFixed(1)} f${frames} ${source} ${text}`);
  }

  function showMessage(text) {
    loading.hidden = true;
    document.getElementById('message-text').textContent = text;
    document.getElementById('message').hidden = false;
    document.getElementById('canvas').hidden = true;
    record('page', `message: ${text}`);
  }

  // ?args=--autoplay+--runs+1+--seed+7 becomes ["--autoplay", "--runs", "1", "--seed", "7"]:
  // a list of strings for the game's own parser, never evaluated. Returns the list, or a
  // sentence saying what is wrong with it.
  function gameArguments() {
    const words = (params.get('args') || '').split(/\s+/).filter((w) => w.length > 0);
    for (let i = 0; i < words.length; ++i) {
      const word = words[i];
      const flag = word.split('=')[0];
      if (!k_BrowserFlags.has(flag)) {
        return `The address asks the game for "${word}" (word ${i + 1} of ?args=), which is not one of its flags in a browser: ${[...k_BrowserFlags.keys()].join(', ')}.`;
      }
      if (k_BrowserFlags.get(flag) && !word.includes('=')) {
        if (i + 1 >= words.length || words[i + 1].startsWith('--')) {
          return `The address gives the game's ${word} no value (?args= ends or goes on with ${words[i + 1] || 'nothing'}).`;
        }
        ++i;
      }
    }
    return words;
  }

  function webgl2Problem() {
    try {
      const gl = document.createElement('canvas').getContext('webgl2');
      return gl ? null : 'no WebGL 2 context';
    } catch (e) {
      return String(e);
    }
  }

  // Every file under `folder`, as {path, size}, paths relative to it.
  function listFiles(folder) {
    const files = [];
    const walk = (dir, prefix) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') {
          continue;
        }
        const path = `${dir}/${name}`;
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          walk(path, `${prefix}${name}/`);
        } else {
          files.push({ path: `${prefix}${name}`, size: stat.size });
        }
      }
    };
    try {
      walk(folder, '');
    } catch (e) {
      record('page', `cannot list ${folder}: ${e}`);
    }
    return files;
  }

  // Before main: the save folder on IndexedDB, filled with what the last visit stored.
  function mountSaves() {
    if (typeof IDBFS === 'undefined') {
      record('page', 'this build has no IndexedDB file system: the saves last only until the page closes');
      return;
    }
    FS.mkdir(k_SaveFolder);
    FS.mount(IDBFS, {}, k_SaveFolder);
    savesMounted = true;
    addRunDependency('tallowgate-saves');
    FS.syncfs(true, (err) => {
      if (err) {
        record('page', `the saves could not be read from IndexedDB (${err}); the game starts without them`);
      }
      restoredSaves = listFiles(k_SaveFolder);
      record('page', `saves read from IndexedDB: ${restoredSaves.map((f) => `${f.path} (${f.size} B)`).join(', ') || 'none'}`);
      removeRunDependency('tallowgate-saves');
    });
  }

  function syncSaves() {
    return new Promise((resolve) => {
      if (!savesMounted) {
        resolve();
        return;
      }
      FS.syncfs(false, (err) => {
        if (err) {
          record('page', `the saves could not be stored in IndexedDB: ${err}`);
        }
        resolve();
      });
    });
  }

  async function upload(name, body) {
    try {
      const response = await fetch(`upload/${name}`, { method: 'POST', body });
      if (!response.ok) {
        console.warn(`upload of ${name}: HTTP ${response.status}`);
      }
    } catch (e) {
      console.warn(`upload of ${name}: ${e}`);
    }
  }

  function screenshotFile(args) {
    for (let i = 0; i < args.length; ++i) {
      if (args[i] === '--screenshot') {
        return args[i + 1];
      }
      if (args[i].startsWith('--screenshot=')) {
        return args[i].slice('--screenshot='.length);
      }
    }
    return null;
  }

  // What the browser test reads: the screenshot, the saves, the frame times and the log; the
  // last upload, done.json, tells it that the rest has arrived.
  async function report(how, code, args) {
    if (!reporting) {
      return;
    }
    const shot = Array.isArray(args) ? screenshotFile(args) : null;
    if (shot) {
      try {
        await upload('screenshot.png', FS.readFile(shot));
      } catch (e) {
        record('page', `no screenshot at ${shot}: ${e}`);
      }
    }
    const saves = savesMounted ? listFiles(k_SaveFolder) : [];
    for (const file of saves) {
      await upload(`save/${file.path}`, FS.readFile(`${k_SaveFolder}/${file.path}`));
    }
    const summary = {
      ended: how, exitCode: code, arguments: args, frames, firstFrameMs, frameMs,
      viewport: [window.innerWidth, window.innerHeight],
      restoredSaves, saves, userAgent: navigator.userAgent,
    };
    await upload('page.json', JSON.stringify(summary));
    await upload('log.txt', `${log.join('\n')}\n`);
    await upload('done.json', JSON.stringify({ ended: how, exitCode: code }));
  }

  // The game's end, from Module.onExit (the game calls it once its saves are stored), an abort
  // or a page that could not start it: the saves are stored, then the test gets its report.
  async function finish(how, code, args) {
    if (finished) {
      return;
    }
    finished = true;
    record('page', `the game ended (${how}, exit code ${code})`);
    await syncSaves();
    await report(how, code, args);
  }

  function setProgress(fraction, text) {
    const percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    barFill.style.width = `${percent}%`;
    bar.setAttribute('aria-valuenow', String(percent));
    if (text) {
      statusText.textContent = text;
    }
  }

  // ?size=540x960 shows the game at that many pixels whatever the window's size, as on a
  // phone of that screen (and as the browser test compares it with the desktop's window).
  // Returns null when it is fine, else what is wrong with it.
  function applySize() {
    const text = params.get('size');
    if (text === null) {
      return null;
    }
    const size = /^([1-9][0-9]{1,4})x([1-9][0-9]{1,4})$/.exec(text);
    if (!size) {
      return `The address asks for the game's size "${text}", which is not WIDTHxHEIGHT in pixels (like 540x960).`;
    }
    const stage = document.getElementById('stage');
    stage.style.width = `${size[1]}px`;
    stage.style.height = `${size[2]}px`;
    record('page', `the game is shown at ${size[1]}x${size[2]}`);
    return null;
  }

  function start() {
    record('page', `viewport ${window.innerWidth}x${window.innerHeight}, ${window.devicePixelRatio} device pixels a pixel`);
    const args = gameArguments();
    const refusal = typeof args === 'string' ? args : applySize();
    if (refusal) {
      showMessage(refusal);
      finish('refused', null, args);
      return;
    }
    const problem = webgl2Problem();
    if (problem) {
      record('page', `WebGL 2: ${problem}`);
      showMessage('Tallowgate draws its world with WebGL 2, and this browser does not offer it. ' +
                  'Open the page in a current Chrome, Firefox, Safari or Edge, or turn on hardware ' +
                  'acceleration in the browser\'s settings.');
      finish('no-webgl2', null, args);
      return;
    }

    let totalDependencies = 0;
    let dataFraction = 0;
    window.Module = {
      canvas: document.getElementById('canvas'),
      arguments: args,
      preRun: [mountSaves],
      print(text) {
        console.log(text);
        record('out', text);
      },
      printErr(text) {
        console.warn(text);
        record('err', text);
      },
      // emscripten reports the data download as "Downloading data... (loaded/total)", and an
      // empty text once main runs.
      setStatus(text) {
        if (!text) {
          loading.hidden = true;
          return;
        }
        const counts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
        if (counts && Number(counts[2]) > 0) {
          dataFraction = Number(counts[1]) / Number(counts[2]);
          setProgress(0.1 + 0.8 * dataFraction, `Loading the game… ${Math.round(dataFraction * 100)} %`);
        } else if (/^Running/.test(text)) {
          setProgress(1, 'Starting…');
        }
      },
      monitorRunDependencies(left) {
        totalDependencies = Math.max(totalDependencies, left);
        if (left === 0) {
          setProgress(1, 'Starting…');
        } else if (dataFraction === 0) {
          setProgress(0.1 * (totalDependencies - left) / totalDependencies, null);
        }
      },
      preMainLoop() {
        frameBegan = performance.now();
      },
      postMainLoop() {
        const now = performance.now();
        frameMs.push(Math.round((now - frameBegan) * 100) / 100);
        ++frames;
        if (frames === 1) {
          firstFrameMs = Math.round(now - started);
          loading.hidden = true;
        }
      },
      onExit(code) {
        finish('exit', code, args);
      },
      onAbort(what) {
        record('page', `aborted: ${what}`);
        showMessage('The game stopped on an error and cannot go on. Your progress up to the last save is kept; ' +
                    'reload the page to play again.');
        finish('abort', null, args);
      },
    };
    record('page', `arguments: ${JSON.stringify(args)}`);
    if (reporting) {
      const progress = setInterval(() => {
        if (finished) {
          clearInterval(progress);
          return;
        }
        upload('progress.txt', `${frames} frames; ${log.length ? log[log.length - 1] : ''}\n`);
      }, k_ProgressEveryMs);
    }

    const template = document.getElementById('game-script').content.querySelector('script');
    const script = document.createElement('script');
    script.src = template.getAttribute('src');
    script.onerror = () => {
      showMessage('The game\'s files could not be loaded. Check the connection and reload the page.');
      finish('not-loaded', null, args);
    };
    setProgress(0.02, 'Loading the game…');
    document.body.appendChild(script);
  }

  // Chromium's log does not tell console.error from console.log: the page keeps them itself.
  const consoleError = console.error.bind(console);
  console.error = (...parts) => {
    record('page', `console error: ${parts.map(String).join(' ')}`);
    consoleError(...parts);
  };
  window.addEventListener('error', (event) => record('page', `error: ${event.message}`));
  window.addEventListener('unhandledrejection', (event) => record('page', `unhandled rejection: ${event.reason}`));
  // No pinch or double-tap zoom and no pull-to-refresh: every touch belongs to the game.
  document.addEventListener('gesturestart', (event) => event.preventDefault());
  document.addEventListener('dblclick', (event) => event.preventDefault());
  document.addEventListener('touchmove', (event) => event.preventDefault(), { passive: false });
  start();
})();
