// Standard input of the program compiled to WebAssembly. A Web Worker (or a Node.js worker
// thread) runs the engine's loop without ever returning to its event loop, so no message can
// reach it while it thinks; the page writes its lines into a shared byte ring instead, which the
// engine reads here, both to wait for a line and to poll during a search. The ring is a
// SharedArrayBuffer handed to the module as Module.falconteInput: four 32-bit counters (bytes
// written, bytes read, closed, unused) and then a power-of-two number of bytes.
#pragma once

// Non-blocking: 1 when bytes, or the end of input, are waiting.
int browserInputWaiting();

// Blocks until bytes arrive; copies at most size of them into buffer and returns how many, or 0
// once the writer has closed the ring and every byte is taken.
int browserInputRead(char* buffer, int size);
