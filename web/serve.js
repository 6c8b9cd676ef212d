#!/usr/bin/env node
// A static server for the page: the folder's files on 127.0.0.1 (or the host given: 0.0.0.0 for
// every interface, so that a phone on the same network can open it), with the headers that make
// the page cross-origin isolated (its engine reads a SharedArrayBuffer, which browsers give only
// to such pages). Tries the given port, then the next ones, and prints the address it serves.
// Usage: node serve.js [folder] [port] [host]
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(process.argv[2] || __dirname);
const firstPort = Number(process.argv[3] || 8080);
const host = process.argv[4] || '127.0.0.1';
const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
};

// Compressed files by path, with the time of the version compressed.
const compressed = new Map();
function gzipped(file, data, mtime) {
    const known = compressed.get(file);
    if (known && known.mtime === mtime) return known.data;
    const result = zlib.gzipSync(data, { level: 9 });
    compressed.set(file, { mtime, data: result });
    return result;
}

const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    // Nothing outside the folder, whatever the address says.
    if (!file.startsWith(root + path.sep)) {
        response.writeHead(403).end();
        return;
    }
    fs.readFile(file, (error, data) => {
        if (error) {
            response.writeHead(404, { 'Content-Type': 'text/plain' }).end('non trovato\n');
            return;
        }
        const headers = {
            'Content-Type': types[path.extname(file)] || 'application/octet-stream',
            'Cross-Origin-Opener-Policy': 'same-origin',
            'Cross-Origin-Embedder-Policy': 'require-corp',
            'Cross-Origin-Resource-Policy': 'same-origin',
            'Cache-Control': 'no-cache',
            Vary: 'Accept-Encoding',
        };
        let body = data;
        if (
            /\bgzip\b/.test(request.headers['accept-encoding'] || '') &&
            path.extname(file) !== '.png'
        ) {
            body = gzipped(file, data, fs.statSync(file).mtimeMs);
            headers['Content-Encoding'] = 'gzip';
        }
        response.writeHead(200, headers);
        response.end(body);
    });
});

let port = firstPort;
server.on('error', (error) => {
    if (error.code === 'EADDRINUSE' && port < firstPort + 20) server.listen(++port, host);
    else throw error;
});
server.on('listening', () => {
    const port = server.address().port;
    console.log(`Falconte: http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${port}/`);
    // On every interface: the addresses by which other devices of the network reach it.
    if (host === '0.0.0.0')
        for (const addresses of Object.values(os.networkInterfaces()))
            for (const address of addresses)
                if (address.family === 'IPv4' && !address.internal)
                    console.log(`Falconte: http://${address.address}:${port}/`);
});
server.listen(port, host);
