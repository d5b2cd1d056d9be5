// The page around the program (roomquest-web.js): what the address asks for, the
// program's start and end, the saved parameters' storage, the screen kept awake and
// full screen, the sound (resumed on the first tap, its button), the camera, and the
// offline cache's service worker.
//
//   ?script=scripts/NAME.json   plays that script of the pack on the virtual clock as
//                               `roomquest run PACK --script` does, every log line on
//                               the console as run prints it
//   ?network=offline|online|auto  the device's network (auto: the browser's own)
//   ?camera=1                   reads the camera (the rear one where there is a choice)
//   ?script=...&shots=T1,T2...  plays the script in the player instead, on a virtual clock
//                               (as `roomquest play PACK --script FILE --fps 60`), saves
//                               a picture of the canvas at each time T (seconds of that
//                               clock) as /shots/T.png in the program's files, and ends
//                               after the last one
//
// window.roomquest.status is "loading", then "running", then "ended:<exit status>".
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const state = (window.roomquest = { status: 'loading', lines: [], errors: [] });
  const message = document.getElementById('message');

  function tell(text) {
    message.textContent = text;
    message.hidden = false;
  }
  // A problem the page itself finds: on screen in French, on the console in English.
  function fail(french, english) {
    tell(french);
    console.error('roomquest: ' + english);
    state.errors.push(english);
    state.status = 'ended:2';
  }

  const script = params.get('script');
  const network = params.get('network') || 'auto';
  const camera = params.get('camera') === '1';
  if (!['auto', 'offline', 'online'].includes(network)) {
    fail('Paramètre « network » inconnu : ' + network,
         "?network=" + network + ": expected offline, online or auto");
    return;
  }
  if (script !== null && !/^scripts\/[A-Za-z0-9_.-]+\.json$/.test(script)) {
    fail('Script refusé : ' + script,
         '?script=' + script + ': give a script of the pack, scripts/NAME.json');
    return;
  }

  const shots = params.get('shots');
  const times = shots === null ? [] : shots.split(',');
  if (shots !== null && (script === null || !times.every((t) => /^\d+(\.\d+)?$/.test(t)))) {
    fail('Paramètre « shots » refusé : ' + shots,
         '?shots=' + shots + ': give times in seconds, 1.5,3, with a ?script=');
    return;
  }

  const PREFS = '/prefs';
  const args = script === null
    ? ['play', '/pack', '--network', network, '--prefs', PREFS + '/preferences.json']
    : shots === null
    ? ['run', '/pack', '--script', '/pack/' + script, '--network', network]
    : ['play', '/pack', '--script', '/pack/' + script, '--network', network, '--fps', '60',
       '--prefs', '/tmp/preferences.json',
       '--screenshots', times.map((t) => t + '=/shots/' + t + '.png').join(','),
       '--seconds', String(Math.max(...times.map(Number)) + 0.1)];
  // The camera source reads the page's camera (a camera device stands for it).
  if (camera && script === null) args.push('--camera', '0');

  let prefsStamp = '';
  let syncing = false;
  let syncAgain = false;
  // The preference file's folder lives in IndexedDB. One sync writes every changed
  // file in one transaction, so a tab closed during a save keeps the generation
  // before it or the one after it, never a mix.
  function syncPrefs() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        console.error('roomquest: the saved parameters could not be stored in the browser: ' + err);
        tell("Les paramètres n'ont pas pu être enregistrés dans le navigateur.");
      }
      if (syncAgain) {
        syncAgain = false;
        syncPrefs();
      }
    });
  }
  // Whether the folder changed since the last look (size and time of each file).
  function prefsChanged() {
    let stamp = '';
    try {
      for (const name of Module.FS.readdir(PREFS)) {
        if (name === '.' || name === '..') continue;
        const st = Module.FS.stat(PREFS + '/' + name);
        stamp += name + ':' + st.size + ':' + st.mtime.getTime() + ';';
      }
    } catch (e) {
      return false;
    }
    if (stamp === prefsStamp) return false;
    prefsStamp = stamp;
    return true;
  }

  // An entry of the folder in IndexedDB that is not a file's bytes or a folder with its
  // time (a write the browser cut short, storage edited by hand) would stop the whole
  // folder from loading, and the next sync would then remove what did not load. Each
  // such entry is kept as it was under "<path>.unreadable", without a time so that the
  // folder's syncs never list or remove it, and its file gets the bytes it still holds
  // (none when it holds none): the program reports that file as damaged and loads the
  // generation before it.
  function setAsideBadEntries(done) {
    const TYPE = 0o170000, FILE = 0o100000, FOLDER = 0o040000;
    let open;
    try {
      open = indexedDB.open(PREFS);
    } catch (e) {
      done();
      return;
    }
    open.onerror = function () { done(); };
    open.onsuccess = function () {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        done();
        return;
      }
      const bad = [];
      const tx = db.transaction(['FILE_DATA'], 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      store.openCursor().onsuccess = function (e) {
        const cursor = e.target.result;
        if (!cursor) return;
        const r = cursor.value;
        const key = String(cursor.key);
        const kind = r && typeof r.mode === 'number' ? r.mode & TYPE : -1;
        const timed = r && r.timestamp instanceof Date && !isNaN(r.timestamp.getTime());
        const sound = timed && (kind === FOLDER || (kind === FILE && ArrayBuffer.isView(r.contents)));
        if (!sound && !key.endsWith('.unreadable')) {
          bad.push(key);
          store.put({ entry: r }, key + '.unreadable');
          const c = r && r.contents;
          const bytes = typeof c === 'string' ? new TextEncoder().encode(c)
            : c instanceof ArrayBuffer ? new Uint8Array(c)
            : ArrayBuffer.isView(c) ? new Uint8Array(c.buffer, c.byteOffset, c.byteLength)
            : new Uint8Array(0);
          cursor.update({ timestamp: new Date(), mode: FILE | 0o600, contents: bytes });
        }
        cursor.continue();
      };
      tx.oncomplete = function () {
        db.close();
        if (bad.length) {
          console.error('roomquest: the browser holds entries of the saved parameters that cannot be ' +
            'read: ' + bad.join(', ') + '; each is kept as it was under its name with .unreadable');
          tell('Des paramètres enregistrés étaient abîmés dans le navigateur : ils sont gardés à part.');
        }
        done();
      };
      tx.onabort = function () {
        db.close();
        done();
      };
    };
  }

  function firstTap() {
    resumeSound();
    const root = document.documentElement;
    if (script === null && state.status === 'running' && root.requestFullscreen &&
        !document.fullscreenElement)
      root.requestFullscreen({ navigationUI: 'hide' }).catch(function () {});
    keepAwake();
  }
  // Browsers start a page's sound suspended until a gesture: SDL's audio context is
  // resumed on the first tap.
  function resumeSound() {
    const ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume().catch(function () {});
  }

  // The sound button (the desktop's F4, F5 and F6): a tap opens the volume's buttons
  // for a few seconds; while they are open the button itself turns the sound off or on.
  const sound = document.getElementById('sound');
  const soundToggle = document.getElementById('sound-toggle');
  let soundClose = 0;
  // A loudspeaker, with its sound waves or crossed out (drawn here: a tablet may lack
  // an emoji font).
  const speaker = '<path d="M3 9h4l5-4v14l-5-4H3z" fill="currentColor"/>';
  const waves = '<path d="M15 9a4 4 0 0 1 0 6M17.5 6.5a7.5 7.5 0 0 1 0 11" fill="none" ' +
    'stroke="currentColor" stroke-width="2" stroke-linecap="round"/>';
  const cross = '<path d="M15 9l6 6M21 9l-6 6" stroke="currentColor" stroke-width="2" ' +
    'stroke-linecap="round"/>';
  function showSound(level) {
    soundToggle.innerHTML = '<svg viewBox="0 0 24 24" width="60%" height="60%" aria-hidden="true">' +
      speaker + (level === -1 ? cross : waves) + '</svg>';
    soundToggle.setAttribute('aria-label', level === -1 ? 'Son coupé' : 'Son : ' + level + ' %');
    sound.hidden = level === -2;
  }
  function openSound(open) {
    sound.classList.toggle('open', open);
    document.getElementById('sound-down').hidden = !open;
    document.getElementById('sound-up').hidden = !open;
    clearTimeout(soundClose);
    if (open) soundClose = setTimeout(function () { openSound(false); }, 5000);
  }
  function soundButton(id, change) {
    document.getElementById(id).addEventListener('click', function (e) {
      e.stopPropagation();
      resumeSound();
      if (id === 'sound-toggle' && !sound.classList.contains('open')) {
        openSound(true);
        return;
      }
      showSound(Module._roomquest_sound(change));
      openSound(true);
    });
  }
  soundButton('sound-toggle', 0);
  soundButton('sound-down', 1);
  soundButton('sound-up', 2);

  let wakeLock = null;
  function keepAwake() {
    if (!('wakeLock' in navigator) || wakeLock || document.visibilityState !== 'visible' ||
        state.status !== 'running' || script !== null) return;
    navigator.wakeLock.request('screen').then(function (lock) {
      wakeLock = lock;
      lock.addEventListener('release', function () { wakeLock = null; });
    }).catch(function () {});
  }
  document.addEventListener('visibilitychange', keepAwake);
  // The events a browser counts as a gesture that may start sound and full screen (a
  // finger's counts when it lifts); a key (the facilitator's desk) changes neither.
  for (const type of ['pointerup', 'touchend'])
    window.addEventListener(type, firstTap, { once: true });

  window.addEventListener('error', function (e) {
    const what = String(e.message || e.error || e);
    if (/roomquest-web\.(data|wasm)|NetworkError|Failed to fetch|failed to asynchronously prepare/i.test(what))
      fail("Un fichier de l'expérience manque (" + what + '). Ouvrez la page une fois avec le réseau.',
           'a file of the site is missing: ' + what);
  });

  const canvas = document.getElementById('canvas');
  window.Module = {
    canvas: canvas,
    arguments: args,
    noInitialRun: true,
    print: function (line) {
      state.lines.push(line);
      console.log(line);
    },
    printErr: function (line) {
      state.errors.push(line);
      console.error(line);
    },
    locateFile: function (path) { return path; },
    preRun: [function () {
      if (shots !== null) Module.FS.mkdir('/shots');
      Module.FS.mkdir(PREFS);
      Module.FS.mount(Module.IDBFS, {}, PREFS);
      Module.addRunDependency('prefs');
      setAsideBadEntries(function () {
        Module.FS.syncfs(true, function (err) {
          if (err) {
            console.error('roomquest: the saved parameters cannot be read from the browser: ' + err);
            tell("Les paramètres enregistrés n'ont pas pu être lus.");
          }
          prefsChanged();
          Module.removeRunDependency('prefs');
        });
      });
    }],
    onRuntimeInitialized: function () {
      state.status = 'running';
      if (script === null) {
        // Saved parameters reach IndexedDB within a frame of their save.
        (function watch() {
          if (state.status !== 'running') return;
          if (prefsChanged()) syncPrefs();
          requestAnimationFrame(watch);
        })();
      }
      Module.callMain(args);
      if (script === null && state.status === 'running') {
        showSound(Module._roomquest_sound(3));
        keepAwake();
      }
      if (camera && script === null) startCamera();
    },
    roomquestEnded: function (status) {
      if (script === null && prefsChanged()) syncPrefs();
      state.status = 'ended:' + status;
      if (wakeLock) wakeLock.release().catch(function () {});
      if (script === null) {
        sound.hidden = true;
        document.getElementById('start').hidden = false;
        canvas.hidden = true;
      }
    },
    onAbort: function (what) {
      fail("L'expérience s'est arrêtée sur une erreur.", 'the program stopped: ' + what);
    },
  };
  document.getElementById('again').addEventListener('click', function () { location.reload(); });

  // The camera: each new picture of the video goes to the program's recogniser.
  function startCamera() {
    const video = document.createElement('video');
    video.muted = true;
    video.playsInline = true;
    const trouble = function (err) {
      const name = (err && err.name) || String(err);
      const refused = name === 'NotAllowedError' || name === 'SecurityError';
      tell(refused
        ? "La caméra est refusée : les cartes des cibles et la saisie d'une cible restent possibles."
        : "Pas de caméra : les cartes des cibles et la saisie d'une cible restent possibles.");
      console.error('roomquest: camera: ' + name + (err && err.message ? ': ' + err.message : ''));
      Module._roomquest_camera_trouble(refused ? 1 : 2);
    };
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
      trouble({ name: 'NotFoundError', message: 'this browser gives the page no camera' });
      return;
    }
    navigator.mediaDevices.getUserMedia({
      audio: false,
      video: { facingMode: { ideal: 'environment' }, width: { ideal: 640 }, height: { ideal: 480 } },
    }).then(function (stream) {
      video.srcObject = stream;
      return video.play();
    }).then(function () {
      const grab = document.createElement('canvas');
      const g = grab.getContext('2d', { willReadFrequently: true });
      let buffer = 0;
      let bufferSize = 0;
      const send = function () {
        const w = video.videoWidth;
        const h = video.videoHeight;
        if (w > 0 && h > 0 && state.status === 'running') {
          if (grab.width !== w || grab.height !== h) {
            grab.width = w;
            grab.height = h;
          }
          g.drawImage(video, 0, 0, w, h);
          const pixels = g.getImageData(0, 0, w, h).data;
          if (bufferSize < pixels.length) {
            if (buffer) Module._free(buffer);
            buffer = Module._malloc(pixels.length);
            bufferSize = pixels.length;
          }
          Module.HEAPU8.set(pixels, buffer);
          Module._roomquest_camera_frame(buffer, w, h);
        }
        next();
      };
      const next = function () {
        if (video.requestVideoFrameCallback) video.requestVideoFrameCallback(send);
        else requestAnimationFrame(send);
      };
      next();
    }).catch(trouble);
  }

  if ('serviceWorker' in navigator && params.get('sw') !== '0') {
    navigator.serviceWorker.register('sw.js').catch(function (err) {
      console.error('roomquest: the offline cache could not be set up: ' + err);
    });
  }
})();
