import fs from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import path from 'node:path';

/** The files of a `--tls` folder, as scripts/local-ca makes them. */
export const certificateFile = 'localhost.pem';
export const keyFile = 'localhost-key.pem';

/** Reads the certificate and key of a `--tls` folder, or says plainly which file is missing. */
export function readCertificate(folder) {
  const read = (name) => {
    try {
      return fs.readFileSync(path.join(folder, name));
    } catch (error) {
      throw new Error(`--tls ${folder}: cannot read ${name} (${error.code ?? error.message}); scripts/setup makes it`);
    }
  };
  return { cert: read(certificateFile), key: read(keyFile) };
}

/**
 * An HTTP server, or an HTTPS one with the certificate in `tls` (a folder such as build/local-ca). An 'upgrade'
 * handler on it speaks ws or wss alike. `options` go to node:http's createServer.
 *
 * `onRefused(reason)` hears of every TLS connection that ended before its first request: a handshake that the client
 * broke off, or a client that closed at once because the certificate did not name the host it wanted. A client that
 * retries in a loop shows as many of them.
 *
 * Returns the server, unstarted, with `scheme` ("http" or "https") and `webSocketScheme` ("ws" or "wss").
 */
export function createWebServer({ tls, onRefused = () => {}, ...options } = {}) {
  if (!tls) return { server: http.createServer(options), scheme: 'http', webSocketScheme: 'ws' };

  const server = https.createServer({ ...options, ...readCertificate(tls) });
  const used = new WeakSet();
  const markUsed = (request) => used.add(request.socket);
  server.on('request', markUsed);
  server.on('upgrade', markUsed);
  server.on('secureConnection', (socket) =>
    socket.once('close', () => used.has(socket) || onRefused('closed before any request')),
  );
  server.on('tlsClientError', (error, socket) => {
    onRefused(error.reason ?? error.message);
    socket.destroy();
  });
  return { server, scheme: 'https', webSocketScheme: 'wss' };
}
