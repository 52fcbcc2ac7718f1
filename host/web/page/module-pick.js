// Picks the module this browser runs, the first of the build's whose needs it
// meets (the plain one last, needing nothing), and starts fetching only that
// one's files while the page loads. The build inlines this into the page's
// head and replaces MODULES (scripts/web-page); the page script reads the
// choice from window.skyboltModule.
'use strict';
(function () {
  const MODULES = /*@MODULES@*/ [{script: 'skybolt.js', wasm: 'skybolt.wasm'}];
  // The smallest module that uses SIMD (a splat and a popcount): it validates
  // only where the browser runs WebAssembly SIMD.
  const SIMD_PROBE = [0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0,
    10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11];
  const has = {
    simd() {
      try {
        return WebAssembly.validate(new Uint8Array(SIMD_PROBE));
      } catch (error) {
        return false;
      }
    },
  };
  const chosen = MODULES.find(m => !m.needs || (has[m.needs] && has[m.needs]())) || MODULES[MODULES.length - 1];
  window.skyboltModule = chosen;
  for (const name of [chosen.wasm, chosen.script]) {
    const link = document.createElement('link');
    link.rel = 'preload';
    link.as = 'fetch';
    link.crossOrigin = 'anonymous';
    link.href = name;
    document.head.appendChild(link);
  }
})();
