import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const isAddressKey = (key) => key === 'url' || key.endsWith('Url');
const isBareFileName = (value) => typeof value === 'string' && /^[^/:]+$/.test(value) && value.trim() !== '';

export function* objectsIn(value) {
  if (value === null || typeof value !== 'object') return;
  if (!Array.isArray(value)) yield value;
  for (const member of Object.values(value)) yield* objectsIn(member);
}

/** A folder of JSON documents and the media files that they name. */
export class Folder {
  #path;
  #url;
  #problems;

  constructor(folderPath, url, problems) {
    this.#path = folderPath;
    this.#url = url;
    this.#problems = problems;
  }

  subfolder(name) {
    return new Folder(path.join(this.#path, name), `${this.#url}/${encodeURIComponent(name)}`, this.#problems);
  }

  subfolderNames() {
    const isFolder = (name) => fs.statSync(path.join(this.#path, name), { throwIfNoEntry: false })?.isDirectory();
    return fs
      .readdirSync(this.#path)
      .filter((name) => !name.startsWith('.') && isFolder(name))
      .sort();
  }

  has(name) {
    return fs.existsSync(path.join(this.#path, name));
  }

  /** Gives what `interpret` makes of the document, or undefined, with a problem noted, when either step fails. */
  read(name, interpret) {
    const file = path.join(this.#path, name);
    try {
      return interpret(JSON.parse(fs.readFileSync(file, 'utf8')));
    } catch (error) {
      this.#problems.add(`${file} is left out: ${error.message}`);
      return undefined;
    }
  }

  /** Turns bare file names into addresses, and fills in the sizes and checksums that the document leaves out. */
  linkFiles(document) {
    for (const object of objectsIn(document)) {
      for (const [key, name] of Object.entries(object)) {
        if (!isAddressKey(key) || !isBareFileName(name)) continue;
        object[key] = `${this.#url}/${encodeURIComponent(name)}`;
        const file = path.join(this.#path, name);
        if (!fs.statSync(file, { throwIfNoEntry: false })?.isFile()) this.#problems.add(`${file} is missing`);
        else if (key === 'url' || key === 'cdnUrl') describeFile(object, file);
      }
    }
    return document;
  }
}

/** The checksum tells versions of a file apart without reading it, so that large videos do not slow the start. */
function describeFile(object, file) {
  const { size, mtimeMs } = fs.statSync(file);
  object.byteSize ??= object.size ?? size;
  object.size ??= object.byteSize;
  object.checksum ??= createHash('md5')
    .update(`${path.basename(file)} ${size} ${mtimeMs}`)
    .digest('hex');
}
