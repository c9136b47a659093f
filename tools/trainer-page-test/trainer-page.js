#!/usr/bin/env node
// Acts on the trainer's page in a real browser, as a trainer would:
//
//   node trainer-page.js PAGE start DEVICE SCENARIO   picks the scenario by its name, presses "Start scenario" and
//                                                     prints what the card then says of it
//   node trainer-page.js PAGE stop DEVICE             presses "Stop scenario"
//   node trainer-page.js PAGE card DEVICE             prints the card as JSON: its title, what it says of the
//                                                     trainee, and its last events
//   node trainer-page.js PAGE picture DEVICE FILE     saves the device's live picture, as the page shows it, as a PNG
//
// PAGE is the page's address. The browser is the chromium on PATH, or the one that CHROMIUM names. An https page
// must show a certificate that the system's authorities or those in the file that SSL_CERT_FILE names vouch for, as
// the player asks; the browser then trusts that page's key, and only that.
import crypto from 'node:crypto';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import tls from 'node:tls';
import { chromium } from 'playwright-core';

const waitMs = 20_000;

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

// The key of the certificate that the page shows, in the form of chromium's --ignore-certificate-errors-spki-list,
// once the certificate is found good.
function verifiedKeyOf(address) {
  const { hostname, port } = new URL(address);
  const ca = [...tls.rootCertificates];
  if (process.env.SSL_CERT_FILE) ca.push(fs.readFileSync(process.env.SSL_CERT_FILE, 'utf8'));
  return new Promise((resolve, reject) => {
    const servername = net.isIP(hostname) ? undefined : hostname;
    const socket = tls.connect({ host: hostname, port: Number(port || 443), servername, ca }, () => {
      const key = socket.getPeerX509Certificate().publicKey.export({ type: 'spki', format: 'der' });
      socket.end();
      resolve(crypto.createHash('sha256').update(key).digest('base64'));
    });
    socket.on('error', (error) => reject(new Error(`The page's certificate is not to be trusted: ${error.message}`)));
  });
}

async function withPage(address, act) {
  const trusted = address.startsWith('https:')
    ? [`--ignore-certificate-errors-spki-list=${await verifiedKeyOf(address)}`]
    : [];
  const userData = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'trainer-page-'));
  const context = await chromium.launchPersistentContext(userData, {
    executablePath: findChromium(),
    headless: true,
    args: [
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      ...trusted,
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
    viewport: { width: 1400, height: 900 },
  });
  try {
    const page = context.pages()[0] ?? (await context.newPage());
    page.setDefaultTimeout(waitMs);
    await page.goto(address);
    await act(page);
  } finally {
    await context.close();
    fs.rmSync(userData, { recursive: true, force: true });
  }
}

const cardOf = (page, device) => page.locator(`.device[data-device="${device}"]`);

/** What the card says once a command has had its answer. */
async function feedbackOf(card) {
  const feedback = card.locator('.feedback');
  await feedback.filter({ hasNotText: /^$|Sending/ }).waitFor();
  return feedback.textContent();
}

const actions = {
  async start(page, device, scenario) {
    const card = cardOf(page, device);
    await card.locator('.scenario').selectOption({ label: scenario });
    await card.getByRole('button', { name: 'Start scenario' }).click();
    console.log(await feedbackOf(card));
  },
  async card(page, device) {
    const card = cardOf(page, device);
    // The first refresh fills the card in.
    await card.locator('.events li').first().waitFor();
    const text = async (selector) => (await card.locator(selector).textContent()).trim();
    console.log(
      JSON.stringify({
        title: await text('h2'),
        state: await text('.state'),
        events: await card.locator('.events li').allTextContents(),
      }),
    );
  },
  async stop(page, device) {
    await cardOf(page, device).getByRole('button', { name: 'Stop scenario' }).click();
  },
  async picture(page, device, file) {
    const image = cardOf(page, device).locator('img');
    await image.evaluate(
      (element) =>
        new Promise((resolve) => {
          const check = () => (element.naturalWidth > 0 ? resolve() : setTimeout(check, 50));
          check();
        }),
    );
    await image.screenshot({ path: file });
  },
};

const [address, name, ...values] = process.argv.slice(2);
if (!address || !actions[name]) {
  console.error('usage: trainer-page.js PAGE start DEVICE SCENARIO | stop DEVICE | card DEVICE | picture DEVICE FILE');
  process.exit(2);
}
withPage(address, (page) => actions[name](page, ...values)).catch((error) => {
  console.error(error.message);
  process.exit(1);
});
