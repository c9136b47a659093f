import fs from 'node:fs';
import path from 'node:path';
import { Refusal } from '../refusal.js';
import { Folder, objectsIn } from './folder.js';

const defaultClient = { id: '1' };
const qualities = ['LOW', 'MEDIUM', 'HIGH'];

/** What a player fetches at each quality: that quality's scene media, and every file that has no quality. */
function downloadSizes(scenario) {
  const objects = [...objectsIn([scenario.scenes, scenario.pdf?.images])];
  const files = objects.filter((object) => object.byteSize && !object.variants);
  return qualities.map((quality) => {
    const wanted = files.filter((file) => (file.quality ?? quality).toUpperCase() === quality);
    const sizeByAddress = new Map(wanted.map((file) => [file.url ?? file.cdnUrl, file.byteSize]));
    return { quality, byteSize: [...sizeByAddress.values()].reduce((sum, size) => sum + size, 0) };
  });
}

function withDefaults(scenario, folderName) {
  const client = scenario.client ?? defaultClient;
  return {
    kind: 'BRANCHING',
    client,
    buyingClient: client,
    ...scenario,
    folderName,
    id: String(scenario.id ?? folderName),
    draftId: String(scenario.draftId ?? scenario.id ?? folderName),
    testing: scenario.testing ?? false,
    courseIds: (scenario.courseIds ?? []).map(String),
    sizes: scenario.sizes ?? downloadSizes(scenario),
  };
}

/** Adds a plain record for each id that is referred to but not described. */
function completed(records, referredIds, describe) {
  const missing = [...new Set(referredIds)].filter((id) => !records.some((record) => record.id === id));
  return [...records, ...missing.map((id) => ({ id, ...describe(id) }))];
}

/** The clients, courses and scenarios of a content folder, as changed by admin calls since. */
export class Library {
  clients = [];
  courses = [];
  scenarios = [];
  problems = new Set();
  #everyScenario = [];
  #store;
  #root;
  #mediaUrl;

  constructor(store, contentFolder, mediaUrl) {
    if (contentFolder && !fs.statSync(contentFolder, { throwIfNoEntry: false })?.isDirectory()) {
      throw new Error(`the content folder ${contentFolder} does not exist`);
    }
    this.#store = store;
    this.#root = contentFolder && path.resolve(contentFolder);
    this.#mediaUrl = mediaUrl;
    this.reload();
  }

  reload() {
    if (!this.#root) return;
    this.problems = new Set();
    const root = new Folder(this.#root, this.#mediaUrl, this.problems);
    this.#everyScenario = root.subfolderNames().flatMap((name) => this.#readScenario(root.subfolder(name), name) ?? []);
    this.scenarios = this.#everyScenario.filter((scenario) => !this.#publicationOf(scenario.folderName).withdrawn);

    const readList = (name) => {
      const interpret = (list) => root.linkFiles(list).map((record) => ({ ...record, id: String(record.id) }));
      return (root.has(name) && root.read(name, interpret)) || [];
    };
    const courseIds = this.scenarios.flatMap((scenario) => scenario.courseIds);
    this.courses = completed(readList('courses.json'), courseIds, (id) => ({ name: `Course ${id}` })).map((course) => {
      const client = course.client ?? defaultClient;
      return { client, buyingClient: client, ...course };
    });
    const clientIds = [...this.scenarios, ...this.courses].map((record) => String(record.client.id));
    this.clients = completed(readList('clients.json'), clientIds, (id) => ({ appTitle: `Client ${id}`, features: [] }));
  }

  /** Reads the scenario's folder again, lays `changes` over it and gives it a new id, as a publication does. */
  republish(name, changes = {}) {
    const { id, draftId, folderName } = this.#named(name);
    const earlier = this.#publicationOf(folderName);
    this.#store.state.publications[folderName] = {
      changes: { ...earlier.changes, id: `${draftId}-${this.#store.nextId()}`, ...changes },
      formerIds: [...earlier.formerIds, id],
    };
    this.reload();
    return this.#named(folderName);
  }

  withdraw(name) {
    const { folderName } = this.#named(name);
    this.#store.state.publications[folderName] = { ...this.#publicationOf(folderName), withdrawn: true };
    this.reload();
  }

  scenarioEverPublishedAs(id) {
    return this.#everyScenario.find(
      (scenario) => scenario.id === id || this.#publicationOf(scenario.folderName).formerIds.includes(id),
    );
  }

  /** The file that a path below the media address names; undefined when there is none inside the content folder. */
  fileAt(relativePath) {
    if (!this.#root || relativePath.includes('\0')) return undefined;
    const file = path.join(this.#root, relativePath);
    const inside = file.startsWith(this.#root + path.sep);
    return inside && fs.existsSync(file) && fs.statSync(file).isFile() ? file : undefined;
  }

  #readScenario(folder, name) {
    return folder.read('scenario.json', (document) => {
      if (document?.constructor !== Object) throw new Error('expected a JSON object');
      const draftId = document.draftId ?? document.id ?? name;
      const changes = structuredClone(this.#publicationOf(name).changes);
      return withDefaults(folder.linkFiles({ ...document, draftId, ...changes }), name);
    });
  }

  #publicationOf(folderName) {
    const { publications } = this.#store.state;
    return Object.hasOwn(publications, folderName) ? publications[folderName] : { changes: {}, formerIds: [] };
  }

  #named(name) {
    const matching = (member) => this.#everyScenario.find((scenario) => scenario[member] === name);
    const scenario = matching('folderName') ?? matching('id') ?? matching('draftId');
    if (!scenario) throw Refusal.notFound(`Scenario ${name}`);
    return scenario;
  }
}
