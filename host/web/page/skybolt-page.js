// The page around the game: downloads the module with a progress bar, offers full
// screen, and hands the browser's tilt and first tap to the game. The build
// replaces BUILD below with what it wrote (scripts/web-page); the module is the
// one the page's head picked for this browser (module-pick.js).
'use strict';
(function () {
  const BUILD = /*@BUILD@*/ {version: 'dev', scripts: [], modules: [{script: 'skybolt.js', wasm: 'skybolt.wasm'}], preload: [], sizes: {}};
  const MODULE = window.skyboltModule || BUILD.modules[BUILD.modules.length - 1];
  const SCRIPTS = [...BUILD.scripts, MODULE.script];
  const LOGICAL_W = 480, LOGICAL_H = 800;
  const EARTH_GRAVITY = 9.80665;

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const loadingText = loading.querySelector('.text');
  const loadingFill = loading.querySelector('.fill');
  const fullscreenButton = document.getElementById('fullscreen');

  // ---- The picture: the canvas fills the window and has a pixel for each device
  // pixel; the game draws its 480 x 800 picture as large as fits, centred, with
  // bars elsewhere (the same rectangle as engine/render/Letterbox.h).
  function view() {
    const width = canvas.clientWidth, height = canvas.clientHeight;
    if (width * LOGICAL_H > height * LOGICAL_W) {
      const w = Math.floor(height * LOGICAL_W / LOGICAL_H);
      return {left: Math.floor((width - w) / 2), top: 0, width: w, height};
    }
    const h = Math.floor(width * LOGICAL_H / LOGICAL_W);
    return {left: 0, top: Math.floor((height - h) / 2), width, height: h};
  }

  // ---- Loading: every file the game needs before it starts is fetched here, so
  // the bar counts real bytes. Sizes come from the build (bodies are counted as
  // decoded, whatever compression the server used).
  const received = new Map();
  const total = [MODULE.wasm, ...SCRIPTS, ...BUILD.preload]
    .reduce((sum, name) => sum + (BUILD.sizes[name] || 0), 0);
  function showProgress() {
    let done = 0;
    for (const n of received.values()) done += n;
    const percent = total > 0 ? Math.min(100, Math.floor(done * 100 / total)) : 0;
    loadingFill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    loadingText.textContent = 'Loading… ' + percent + '%';
  }
  function fail(message) {
    loading.hidden = false;
    loading.classList.add('failed');
    loadingText.textContent = message;
    loadingFill.style.width = '0';
  }

  async function readCounted(name, response) {
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    const reader = response.body.getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      parts.push(value);
      length += value.length;
      received.set(name, length);
      showProgress();
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const p of parts) { bytes.set(p, at); at += p.length; }
    return bytes;
  }
  const fetchCounted = name => fetch(name).then(response => readCounted(name, response));

  // The wasm compiles while it downloads (and the browser keeps the compiled code
  // for the next visit); a copy of the stream counts its bytes.
  const wasmResponse = fetch(MODULE.wasm);
  const wasmCounted = wasmResponse.then(response => readCounted(MODULE.wasm, response.clone()));
  function instantiate(imports) {
    return wasmResponse
      .then(response => WebAssembly.instantiateStreaming(response, imports))
      .catch(() => wasmCounted.then(bytes => WebAssembly.instantiate(bytes, imports)));
  }
  const packages = new Map();
  const packagesReady = Promise.all(BUILD.preload.map(name =>
    fetchCounted(name).then(bytes => packages.set(name, bytes.buffer))));
  const scriptsReady = Promise.all(SCRIPTS.map(fetchCounted));

  // ---- The module.
  const Module = window.Module = {
    canvas,
    // The game decodes its own pictures and sounds; the browser need not.
    noImageDecoding: true,
    noAudioDecoding: true,
    // The glue runs from a blob, so its files are found beside the page.
    locateFile: path => path,
    print: text => console.log(text),
    printErr: text => console.warn(text),
    // The data packages were fetched above; anything else the module fetches itself.
    getPreloadedPackage(name) {
      const key = name.split('/').pop();
      const buffer = packages.get(key);
      packages.delete(key);
      return buffer || null;
    },
    instantiateWasm(imports, done) {
      instantiate(imports)
        .then(result => { performance.mark('skybolt-wasm-ready'); done(result.instance, result.module); })
        .catch(error => fail('Could not start the game: ' + error.message));
      return {};
    },
    setStatus(text) {
      // Packages the page did not fetch report "(loaded/total)" themselves.
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) { received.set('status', Number(m[1])); showProgress(); }
    },
    onAbort: what => fail('The game stopped: ' + what),
    postRun: [() => {
      performance.mark('skybolt-main-returned');
      loading.hidden = true;
      game.started = true;
      placeFullscreenButton();
    }],
  };

  // The scripts run in their order once the data is here (the data package's own
  // script asks for it at once).
  function run(source) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
      script.onload = resolve;
      script.onerror = () => reject(new Error('a script did not run'));
      document.body.appendChild(script);
    });
  }
  Promise.all([scriptsReady, packagesReady])
    .then(async ([sources]) => {
      performance.mark('skybolt-scripts-fetched');
      for (const source of sources) await run(source);
    })
    .catch(error => fail('Could not load the game (' + error.message + '). Check the connection and reload.'));

  // ---- What the page and the browser tests ask of the game (exports of host/web).
  function call(name, ...args) {
    const fn = Module['_' + name];
    return typeof fn === 'function' ? fn(...args) : undefined;
  }
  const game = window.skybolt = {
    build: BUILD,
    // The module running: {script, wasm, needs} (needs: what the browser must have).
    module: MODULE,
    started: false,
    // Animation frames the game has drawn (0 until its saves are read and it runs).
    frames: () => game.started ? call('skybolt_frame') || 0 : 0,
    // The automation dump, parsed.
    dump() {
      const text = Module.ccall('skybolt_dump', 'string', [], []);
      return JSON.parse(text);
    },
    // One line of the desktop's script language; returns "" when it ran, else the error.
    command: line => Module.ccall('skybolt_command', 'string', ['string'], [line]),
    // Logical point (origin lower left) to a point in the page's client area.
    toClient(x, y) {
      const v = view();
      return {x: v.left + x * v.width / LOGICAL_W, y: v.top + (LOGICAL_H - y) * v.height / LOGICAL_H};
    },
    view,
  };

  // ---- Tilt. The game takes the accelerometer in units of g with gravity pointing
  // down the reported axis (flat, screen up: z = -1), which is the W3C reading
  // negated; Safari on iOS reports it the other way round already.
  const appleTouch = /iPad|iPhone|iPod/.test(navigator.userAgent) ||
    (navigator.platform === 'MacIntel' && navigator.maxTouchPoints > 1);
  function onMotion(event) {
    const a = event.accelerationIncludingGravity;
    if (!game.started || !a || a.x === null) return;
    let x = a.x, y = a.y;
    // Keep "right" and "up" those of the picture if the screen turned anyway.
    const angle = (screen.orientation && screen.orientation.angle) || window.orientation || 0;
    if (angle === 90) [x, y] = [-y, x];
    else if (angle === -90 || angle === 270) [x, y] = [y, -x];
    else if (angle === 180) [x, y] = [-x, -y];
    const sign = appleTouch ? 1 : -1;
    call('skybolt_tilt', sign * x / EARTH_GRAVITY, sign * y / EARTH_GRAVITY, sign * (a.z || 0) / EARTH_GRAVITY);
  }
  let motionAsked = false;
  function askMotion() {
    if (motionAsked) return;
    motionAsked = true;
    const askers = [window.DeviceMotionEvent, window.DeviceOrientationEvent]
      .filter(k => k && typeof k.requestPermission === 'function');
    if (askers.length === 0) {
      window.addEventListener('devicemotion', onMotion);
      return;
    }
    Promise.all(askers.map(k => k.requestPermission().catch(() => 'denied')))
      .then(answers => { if (answers[0] === 'granted') window.addEventListener('devicemotion', onMotion); });
  }

  // ---- The first tap: browsers let sound and motion sensors start only on a gesture.
  function onGesture() {
    askMotion();
    if (!game.started) return;
    // SDL resumes its audio on input too; this covers a tap that lands before it listens.
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
    for (const type of ['pointerdown', 'touchend', 'keydown']) window.removeEventListener(type, onGesture, true);
  }
  for (const type of ['pointerdown', 'touchend', 'keydown']) window.addEventListener(type, onGesture, true);

  // The browser's back, Escape and a hidden page reach the game through the host
  // (host/web/WebHost.cpp: its history entry, the keyboard, SDL's window events).

  // ---- Full screen on request: a button in a bar beside the picture, where
  // there is room for one (never over the game).
  const BUTTON = 44;
  function placeFullscreenButton() {
    const can = (document.fullscreenEnabled || document.webkitFullscreenEnabled) && !document.fullscreenElement;
    const v = view();
    const style = fullscreenButton.style;
    fullscreenButton.hidden = true;
    if (!can || !game.started) return;
    if (v.top >= BUTTON) {
      style.top = Math.floor((v.top - 36) / 2) + 'px';
      style.right = Math.max(8, canvas.clientWidth - v.left - v.width) + 'px';
    } else if (v.left >= BUTTON) {
      style.top = '8px';
      style.right = Math.floor((v.left - 36) / 2) + 'px';
    } else {
      return;
    }
    fullscreenButton.hidden = false;
  }
  window.addEventListener('resize', placeFullscreenButton);
  document.addEventListener('fullscreenchange', placeFullscreenButton);
  fullscreenButton.addEventListener('click', () => {
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (request) Promise.resolve(request.call(root, {navigationUI: 'hide'})).catch(() => {});
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock('portrait').catch(() => {});
    canvas.focus();
  });

  // ---- Offline: the service worker keeps every file of this build.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch(error => console.info('offline play unavailable:', error.message));
    });
  }
})();
