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

function hashOfSources(only) {
  const hash = createHash('sha256');
  if (only) hash.update(`only ${only.join(',')}\n`);
  const sources = fs.readdirSync(here, { recursive: true }).filter((name) => /(?<!\.test)\.(js|cpp|h)$/.test(name));
  for (const name of sources.sort()) hash.update(name).update(fs.readFileSync(path.join(here, name)));
  return hash.digest('hex');
}

const namesFile = (key) => /^url$|Url$/.test(key);

/** The media files that documents name. */
function filesNamedBy(documents) {
  const files = new Set();
  JSON.stringify(documents, (key, value) => {
    if (namesFile(key)) files.add(value);
    return value;
  });
  return files;
}

/** Writes a JSON document with, beside it, every file that it names. */
function publish(document, file, studio, mediaFolder) {
  const folder = path.dirname(file);
  fs.mkdirSync(folder, { recursive: true });
  const takeAlong = (key, value) => {
    if (namesFile(key)) fs.copyFileSync(path.join(mediaFolder, value), path.join(folder, value));
    return value?.variants && value.kind === 'AUDIO' ? { ...value, waveform: studio.waveforms.get(value.url) } : value;
  };
  fs.writeFileSync(file, `${JSON.stringify(document, takeAlong, 2)}\n`);
}

/** With `only`, just those scenarios' folders and the media that they name. */
async function generate(folder, mediaFolder, renderer, only) {
  const description = new Description((texture) => `${texture}.ppm`);
  const landmarks = buildSite(description);
  const all = Object.entries(scenarios(landmarks));
  const chosen = only ? all.filter(([name]) => only.includes(name)) : all;
  const missing = (only ?? []).filter((name) => !all.some(([folderName]) => folderName === name));
  if (missing.length > 0) throw new Error(`there is no scenario ${missing.join(', ')}`);
  const shared = only ? [] : [[clients, 'clients.json'], [courses, 'courses.json']];
  const studio = new Studio(mediaFolder);
  const wanted = only ? filesNamedBy(chosen.map(([, scenario]) => scenario)) : undefined;
  await studio.produce(description, renderer, wanted);

  for (const [document, file] of shared) publish(document, path.join(folder, file), studio, mediaFolder);
  for (const [name, scenario] of chosen) {
    publish(scenario, path.join(folder, name, 'scenario.json'), studio, mediaFolder);
  }
}

/** The output is made beside its place and moved there when whole, so an interrupted run leaves the old one. */
async function bringUpToDate(output, renderer, only) {
  const stamp = path.join(output, stampName);
  const hash = hashOfSources(only);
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
  await generate(finished, workshop, renderer, only);
  fs.writeFileSync(path.join(finished, stampName), hash);
  fs.rmSync(output, { recursive: true, force: true });
  fs.renameSync(finished, output);
}

try {
  const options = { renderer: { type: 'string' }, only: { type: 'string' } };
  const { values, positionals } = parseArgs({ allowPositionals: true, options });
  if (positionals.length !== 1) throw new Error('usage: node generate.js OUT_DIR [--renderer PATH] [--only FOLDER,...]');
  const renderer = values.renderer ?? path.join(here, '../../build/release/bin/nuvaro-render-rooms');
  const only = values.only?.split(',').filter(Boolean);
  await bringUpToDate(path.resolve(positionals[0]), path.resolve(renderer), only);
} catch (error) {
  console.error(`sample-content: ${error.message}`);
  process.exitCode = 1;
}
