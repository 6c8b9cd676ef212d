#!/usr/bin/env node
// The WebAssembly engine as a command-line program: `node uci.js` is `falconte uci` (standard
// input and output, for any UCI tool), `node uci.js bench [depth]` the search benchmark, and any
// other arguments are passed on as to the native program. The program runs in a worker thread,
// as in the page's Web Worker, and reads its input from the same shared ring, which this thread
// fills from standard input.
'use strict';
const path = require('path');
const { Worker, isMainThread, parentPort, workerData } = require('worker_threads');

if (isMainThread) {
    const { InputRing } = require('./inputRing.js');
    const ring = new InputRing();
    const args = process.argv.slice(2);
    const worker = new Worker(__filename, {
        workerData: { ring: ring.buffer, arguments: args.length > 0 ? args : ['uci'] },
    });
    worker.on('message', (message) => {
        if (message.type === 'line') process.stdout.write(message.line + '\n');
        else if (message.type === 'error') process.stderr.write(message.line + '\n');
    });
    worker.on('error', (error) => {
        process.stderr.write(`falconte: ${error && error.stack ? error.stack : error}\n`);
        process.exitCode = 1;
    });
    worker.on('exit', (code) => {
        if (process.exitCode === undefined) process.exitCode = code;
        process.stdin.destroy();
    });
    process.stdin.on('data', (chunk) => ring.write(chunk));
    process.stdin.on('end', () => ring.close());
    process.stdin.on('error', () => ring.close());
} else {
    const fs = require('fs');
    const createFalconte = require('./falconte.js');
    createFalconte({
        falconteInput: workerData.ring,
        arguments: workerData.arguments,
        thisProgram: '/falconte/falconte',
        // Read from disk here: the loader would otherwise take Node's fetch for a browser's.
        wasmBinary: fs.readFileSync(path.join(__dirname, 'falconte.wasm')),
        // The settings and the book (falconte.data) beside this file, wherever node was started.
        locateFile: (name) => path.join(__dirname, name),
        print: (line) => parentPort.postMessage({ type: 'line', line }),
        printErr: (line) => parentPort.postMessage({ type: 'error', line }),
    });
}
