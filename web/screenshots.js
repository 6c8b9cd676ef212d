// The page's pictures for the README, taken by hand after a change to how the page looks (not
// by CI: a picture differs with the fonts and the Chromium of each machine): the page on a
// phone's screen, 390 x 844, in the light scheme and in the dark, a game under way and the
// engine's line on show, into docs/page-phone-light.png and docs/page-phone-dark.png.
// Usage, after make web: NODE_PATH=build-web/npm/node_modules node web/screenshots.js [build dir]
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..');
const web = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const docs = path.join(root, 'docs');

// The page's server as make web-serve runs it, on a port the tests do not use.
function startServer() {
    const child = spawn(process.execPath, [path.join(web, 'serve.js'), web, '18180'], {
        stdio: ['ignore', 'pipe', 'inherit'],
    });
    return new Promise((resolve, reject) => {
        let printed = '';
        child.stdout.on('data', (chunk) => {
            printed += String(chunk);
            const found = printed.match(/http:\/\/[\d.]+:\d+\//);
            if (found) resolve([child, found[0]]);
        });
        child.on('exit', () => reject(new Error('the server ended')));
    });
}

async function main() {
    const [server, address] = await startServer();
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        headless: true,
        args: [
            '--no-sandbox',
            '--disable-gpu',
            '--no-first-run',
            `--user-data-dir=${fs.mkdtempSync('/tmp/falconte-chromium-')}`,
        ],
    });
    try {
        for (const scheme of ['light', 'dark']) {
            const page = await browser.newPage();
            await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
            await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
            // Each picture starts from a new game, not the one the page kept from the last.
            await page.evaluateOnNewDocument(() => localStorage.clear());
            await page.goto(address, { waitUntil: 'load' });
            await page.waitForFunction(() => window.falconte && window.falconte.readyAt, {
                timeout: 30000,
            });
            // A short opening, the engine answering each move, then its line at some depth.
            for (const [from, to] of [
                ['e2', 'e4'],
                ['g1', 'f3'],
            ]) {
                const count = await page.evaluate(() => window.falconte.state.moves.length);
                await page.click(`[data-square="${from}"]`);
                await page.click(`[data-square="${to}"]`);
                await page.waitForFunction(
                    (n) => window.falconte.state.moves.length >= n,
                    { timeout: 30000 },
                    count + 2
                );
            }
            await page.click('#analyse');
            await page.waitForFunction(
                () => /prof\. (1\d|[89])/.test(document.querySelector('#lines')?.textContent),
                { timeout: 30000 }
            );
            await page.click('#analyse');
            await page.evaluate(() => window.scrollTo(0, 0));
            const file = path.join(docs, `page-phone-${scheme}.png`);
            await page.screenshot({ path: file });
            console.log(file);
            await page.close();
        }
    } finally {
        await browser.close();
        server.kill();
    }
}

main().catch((error) => {
    console.error(error);
    process.exitCode = 1;
});
