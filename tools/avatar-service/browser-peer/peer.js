#!/usr/bin/env node
// The browser end of the avatar service's stand-in: one headless chromium, one page per call, each page's own
// RTCPeerConnection answering the player. The service speaks to it in lines of JSON:
//
//   in:  {"id": ID, "op": "offer", "sdp": ...}   and "candidate", "send" (text), "voice" (on), "click", "close";
//        "pair" clicks through two peer connections of a page of its own; "across" (role, iceServers,
//        iceTransportPolicy), "across-description", "across-candidate", "across-result" drive one side of a pair
//        across a network (across.js)
//   out: {"id": ID, "ev": "answer", "sdp": ...}   and "candidate", "state", "dtls", "channel", "track", "level",
//        "onset", "tone", "heard" (rms, peak, clipped), "inbound", "feedback", "clicked", "pair" (delays),
//        "across-description", "across-candidate", "across-result" (measured), "error";
//        {"ev": "ready"} once the browser is up
//
//   node peer.js --tone FILE.wav
//
// The browser is the chromium on PATH, or the one that CHROMIUM names. Its fake microphone plays FILE.wav in a loop.
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';

const { values } = parseArgs({ options: { tone: { type: 'string' } } });
if (!values.tone) {
  console.error('usage: peer.js --tone FILE.wav');
  process.exit(2);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(folder, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {
        // Not in this folder.
      }
    }
  }
  throw new Error('No chromium on PATH; run scripts/setup --tests, or name one in CHROMIUM');
}

const emit = (event) => process.stdout.write(`${JSON.stringify(event)}\n`);
const arrivals = fs.readFileSync(new URL('arrivals.js', import.meta.url), 'utf8');
const script = fs.readFileSync(new URL('page.js', import.meta.url), 'utf8');
const across = fs.readFileSync(new URL('across.js', import.meta.url), 'utf8');
// A page of a secure origin that no network serves: the browser asks us for it.
const origin = 'http://localhost';

const browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  args: [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--use-fake-device-for-media-stream',
    '--use-fake-ui-for-media-stream',
    `--use-file-for-fake-audio-capture=${path.resolve(values.tone)}`,
    '--autoplay-policy=no-user-gesture-required',
    ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
  ],
});
const context = await browser.newContext();
await context.grantPermissions(['microphone', 'camera'], { origin });
await context.route(`${origin}/**`, (route) =>
  route.fulfill({ contentType: 'text/html', body: '<!doctype html><title>peer</title>' }),
);

const pages = new Map();

async function open(id) {
  const page = await context.newPage();
  await page.exposeFunction('report', (text) => emit({ id, ...JSON.parse(text) }));
  await page.goto(`${origin}/call`);
  await page.addScriptTag({ content: arrivals });
  await page.addScriptTag({ content: script });
  await page.addScriptTag({ content: across });
  return page;
}

async function handle(message) {
  const { id, op } = message;
  if (op === 'offer' || op === 'pair' || op === 'across') pages.set(id, open(id));
  const opened = pages.get(id);
  if (!opened) return;
  const page = await opened;
  switch (op) {
    case 'offer':
      await page.evaluate((sdp) => window.peer.offer(sdp), message.sdp);
      break;
    case 'candidate':
      await page.evaluate((candidate) => window.peer.candidate(candidate), {
        candidate: message.candidate,
        sdpMid: message.sdpMid ?? null,
        sdpMLineIndex: message.sdpMLineIndex ?? null,
      });
      break;
    case 'send':
      await page.evaluate((text) => window.peer.send(text), message.text);
      break;
    case 'voice':
      await page.evaluate((on) => window.peer.voice(on), Boolean(message.on));
      break;
    case 'pair':
      await page.evaluate(() => window.peer.pair());
      break;
    case 'click':
      await page.evaluate(() => window.peer.click());
      break;
    case 'across':
      await page.evaluate((options) => window.across.start(options), {
        role: message.role,
        iceServers: message.iceServers,
        iceTransportPolicy: message.iceTransportPolicy,
      });
      break;
    case 'across-description':
      await page.evaluate((description) => window.across.description(description), {
        type: message.type,
        sdp: message.sdp,
      });
      break;
    case 'across-candidate':
      await page.evaluate((candidate) => window.across.candidate(candidate), {
        candidate: message.candidate,
        sdpMid: message.sdpMid ?? null,
        sdpMLineIndex: message.sdpMLineIndex ?? null,
      });
      break;
    case 'across-result':
      await page.evaluate(() => window.across.result());
      break;
    case 'close':
      pages.delete(id);
      await page.evaluate(() => {
        window.peer.close();
        window.across.close();
      });
      await page.close();
      break;
    default:
      emit({ id, ev: 'error', message: `no operation ${op}` });
  }
}

// Messages of one call are handled in the order they came.
const queues = new Map();
readline.createInterface({ input: process.stdin }).on('line', (line) => {
  let message;
  try {
    message = JSON.parse(line);
  } catch {
    return;
  }
  const previous = queues.get(message.id) ?? Promise.resolve();
  const next = previous
    .then(() => handle(message))
    .catch((error) => emit({ id: message.id, ev: 'error', message: error.message }));
  queues.set(message.id, next);
});
process.stdin.on('end', async () => {
  await browser.close();
  process.exit(0);
});
emit({ ev: 'ready' });
