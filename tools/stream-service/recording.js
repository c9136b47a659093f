import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import path from 'node:path';
import { isKeyPicture } from './h264.js';

const framesPerSecond = 30;
const quiet = ['-hide_banner', '-loglevel', 'error', '-nostdin'];

async function run(command, args) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout.on('data', (chunk) => (output += chunk));
  child.stderr.on('data', (chunk) => (output += chunk));
  const [code] = await once(child, 'close');
  if (code !== 0) throw new Error(`${command} failed: ${output.trim()}`);
  return output;
}

/**
 * One recording of a headset's view. Each stretch between a start (or resume) and a pause is a segment of its own;
 * the recording's file is their concatenation, made again whenever it is asked for after a change, so that a paused
 * recording that is carried on later still ends up as one file that plays from start to end.
 */
export class Recording {
  segments = [];
  /** What the kept segments hold. */
  pictures = 0;
  #segmentsBegun = 0;
  #writer = null;
  #waitingForKey = false;
  #dirty = true;
  #building = Promise.resolve();

  constructor({ id, deviceId, cohortId, folder }) {
    Object.assign(this, { id, deviceId, cohortId, folder, createdAt: new Date().toISOString() });
    this.file = path.join(folder, `${id}.mkv`);
  }

  get isRecording() {
    return this.#writer !== null;
  }

  /** A segment begins at the next picture that can start a stream. */
  resume() {
    if (this.#writer) return;
    const file = path.join(this.folder, `${this.id}.part${this.#segmentsBegun++}.mkv`);
    const child = spawn(
      'ffmpeg',
      [...quiet, '-y', '-f', 'h264', '-framerate', `${framesPerSecond}`, '-i', 'pipe:0', '-c', 'copy', file],
      { stdio: ['pipe', 'ignore', 'inherit'] },
    );
    child.stdin.on('error', () => {});
    this.#writer = { child, file, pictures: 0, done: once(child, 'close') };
    this.#waitingForKey = true;
  }

  write(bytes) {
    if (!this.#writer) return;
    if (this.#waitingForKey && !isKeyPicture(bytes)) return;
    this.#waitingForKey = false;
    this.#writer.pictures++;
    this.#writer.child.stdin.write(bytes);
  }

  /** Closes the current segment; the recording can be carried on by its id. */
  pause() {
    const writer = this.#writer;
    if (!writer) return Promise.resolve();
    this.#writer = null;
    writer.child.stdin.end();
    this.#dirty = true;
    this.#building = this.#building.then(async () => {
      await writer.done;
      if (writer.pictures > 0 && fs.existsSync(writer.file)) {
        this.segments.push(writer.file);
        this.pictures += writer.pictures;
      } else fs.rmSync(writer.file, { force: true });
    });
    return this.#building;
  }

  async finish() {
    await this.pause();
    await this.#building;
  }

  /** The recording as it stands: its id, device, cohort, file, length in seconds and the pictures in it. */
  async describe() {
    await this.#building;
    if (this.#dirty) await this.#join();
    return {
      id: this.id,
      deviceId: this.deviceId,
      cohortId: this.cohortId,
      recording: this.isRecording,
      segments: this.segments.length,
      pictures: this.pictures,
      file: this.segments.length ? this.file : null,
      seconds: this.seconds ?? 0,
    };
  }

  async #join() {
    this.#dirty = false;
    if (this.segments.length === 0) return;
    const list = path.join(this.folder, `${this.id}.segments.txt`);
    fs.writeFileSync(list, this.segments.map((segment) => `file '${path.basename(segment)}'\n`).join(''));
    const joined = `${this.file}.tmp.mkv`;
    await run('ffmpeg', [...quiet, '-y', '-f', 'concat', '-safe', '0', '-i', list, '-c', 'copy', joined]);
    fs.renameSync(joined, this.file);
    const probe = await run('ffprobe', ['-v', 'error', '-show_entries', 'format=duration', '-of', 'csv=p=0', this.file]);
    this.seconds = Number.parseFloat(probe) || 0;
  }
}
