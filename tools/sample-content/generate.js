import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { Studio } from './media/studio.js';
import { clients, courses, scenarios } from './scenarios/catalogue.js';
import { Description } from './world/description.js';
import { buildSite } from './world/site.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const stampName = '.sample-content';

function hashOfSources() {
  const hash = createHash('sha256');
  const sources = fs.readdirSync(here, { recursive: true }).filter((name) => /(?<!\.test)\.(js|cpp|h)$/.test(name));
  for (const name of sources.sort()) hash.update(name).update(fs.readFileSync(path.join(here, name)));
  return hash.digest('hex');
}

/** Writes a JSON document with, beside it, every file that it names. */
function publish(document, file, studio, mediaFolder) {
  const folder = path.dirname(file);
  fs.mkdirSync(folder, { recursive: true });
  const takeAlong = (key, value) => {
    if (/^url$|Url$/.test(key)) fs.copyFileSync(path.join(mediaFolder, value), path.join(folder, value));
    return value?.variants && value.kind === 'AUDIO' ? { ...value, waveform: studio.waveforms.get(value.url) } : value;
  };
  fs.writeFileSync(file, `${JSON.stringify(document, takeAlong, 2)}\n`);
}

async function generate(folder, mediaFolder, renderer) {
  const description = new Description((texture) => `${texture}.ppm`);
  const landmarks = buildSite(description);
  const studio = new Studio(mediaFolder);
  await studio.produce(description, renderer);

  publish(clients, path.join(folder, 'clients.json'), studio, mediaFolder);
  publish(courses, path.join(folder, 'courses.json'), studio, mediaFolder);
  for (const [name, scenario] of Object.entries(scenarios(landmarks))) {
    publish(scenario, path.join(folder, name, 'scenario.json'), studio, mediaFolder);
  }
}

/** The output is made beside its place and moved there when whole, so an interrupted run leaves the old one. */
async function bringUpToDate(output, renderer) {
  const stamp = path.join(output, stampName);
  const hash = hashOfSources();
  if (fs.existsSync(stamp)) {
    if (fs.readFileSync(stamp, 'utf8') === hash) return;
  } else if (fs.existsSync(output) && fs.readdirSync(output).length > 0) {
    throw new Error(`${output} holds other files; name a new or empty folder`);
  }
  if (!fs.existsSync(renderer)) throw new Error(`${renderer} is missing; build nuvaro-render-rooms first`);

  console.log('==> Making the sample content');
  fs.mkdirSync(path.dirname(output), { recursive: true });
  const workshop = fs.mkdtempSync(`${output}.making-`);
  const tidyUp = () => fs.rmSync(workshop, { recursive: true, force: true, maxRetries: 3 });
  process.on('exit', tidyUp).on('SIGINT', () => process.exit(130));

  const finished = path.join(workshop, 'content');
  await generate(finished, workshop, renderer);
  fs.writeFileSync(path.join(finished, stampName), hash);
  fs.rmSync(output, { recursive: true, force: true });
  fs.renameSync(finished, output);
}

try {
  const { values, positionals } = parseArgs({ allowPositionals: true, options: { renderer: { type: 'string' } } });
  if (positionals.length !== 1) throw new Error('usage: node generate.js OUT_DIR [--renderer PATH]');
  const renderer = values.renderer ?? path.join(here, '../../build/release/bin/nuvaro-render-rooms');
  await bringUpToDate(path.resolve(positionals[0]), path.resolve(renderer));
} catch (error) {
  console.error(`sample-content: ${error.message}`);
  process.exitCode = 1;
}
