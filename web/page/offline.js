// Registers the page's service worker (sw.js), which keeps the page for use offline and makes it
// cross-origin isolated on hosts that do not send the headers for it. A page is isolated or not
// by the response it was loaded from, so a page loaded before the worker controlled it (the
// first visit, or a reload that bypassed the worker) is reloaded once the worker is active. It
// runs before the page's modules: window.falconteIsolation tells them that a reload is coming,
// so that they do not say there is no engine in the moment before it. The promise resolves only
// if there will be no reload after all (no worker, or one that failed to install).
(function () {
    'use strict';
    // Set just before the reload: if the reloaded page is still not isolated, the browser will
    // not isolate it this way, and a second reload would only loop.
    const RELOADED = 'falconte.isolationReload';
    if (!window.isSecureContext || !('serviceWorker' in navigator)) return;
    let reloaded = null;
    try {
        reloaded = sessionStorage.getItem(RELOADED);
        if (window.crossOriginIsolated) sessionStorage.removeItem(RELOADED);
    } catch {
        // No session storage (a browser's privacy setting): at worst one more reload.
    }
    const waiting = !window.crossOriginIsolated && !reloaded;
    let giveUp = () => {};
    if (waiting) window.falconteIsolation = new Promise((resolve) => (giveUp = resolve));
    navigator.serviceWorker
        .register('sw.js')
        .then((registration) => {
            if (!waiting) return;
            // A worker that fails to install (a file missing on the host) never becomes ready.
            const installing = registration.installing;
            if (installing)
                installing.addEventListener('statechange', () => {
                    if (installing.state === 'redundant' && !registration.active) giveUp();
                });
            return navigator.serviceWorker.ready.then(() => {
                try {
                    sessionStorage.setItem(RELOADED, '1');
                } catch {
                    // As above.
                }
                // A replacement rather than a reload: Chromium, reloading later the page that
                // a reload had isolated, brought back this first, unisolated one.
                location.replace(location.href);
            });
        })
        .catch(() => giveUp());
})();
