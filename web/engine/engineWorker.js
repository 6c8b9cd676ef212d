// The page's engine: the WebAssembly program in this Web Worker, started as "falconte uci". Its
// input is the ring the page writes (inputRing.js), its output lines go to the page as messages.
// The program's loop never returns to this worker's event loop, so after "start" no other
// message reaches it: everything else goes through the ring.
'use strict';
importScripts('falconte.js');

onmessage = (event) => {
    const message = event.data;
    if (message.type !== 'start') return;
    createFalconte({
        falconteInput: message.ring,
        arguments: message.arguments || ['uci'],
        thisProgram: '/falconte/falconte',
        print: (line) => postMessage({ type: 'line', line }),
        printErr: (line) => postMessage({ type: 'error', line }),
        onExit: (code) => postMessage({ type: 'exit', code }),
        onAbort: (reason) => postMessage({ type: 'abort', reason: String(reason) }),
    });
};
