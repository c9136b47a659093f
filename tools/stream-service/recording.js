import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import path from 'node:path';
import { isKeyPicture } from './h264.js';

const framesPerSecond = 30;
const pictureMs = 1000 / framesPerSecond;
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

/** The head of an IVF stream of H.264 pictures timed in milliseconds; the picture's own headers give its size. */
function ivfHeader() {
  const header = Buffer.alloc(32);
  header.write('DKIF', 0);
  header.writeUInt16LE(32, 6);
  header.write('H264', 8);
  header.writeUInt32LE(1000, 16);
  header.writeUInt32LE(1, 20);
  return header;
}

function ivfPicture(bytes, ms) {
  const header = Buffer.alloc(12);
  header.writeUInt32LE(bytes.length, 0);
  header.writeBigUInt64LE(BigInt(ms), 4);
  return Buffer.concat([header, bytes]);
}

/**
 * One recording of a headset's view. Each stretch between a start (or resume) and a pause is a segment of its own;
 * the recording's file is their concatenation, made again whenever it is asked for after a change, so that a paused
 * recording that is carried on later still ends up as one file that plays from start to end.
 *
 * A picture keeps the time at which the device showed it, so that a segment lasts as long as the stretch it shows,
 * however many pictures a second the device managed; the last one is held for one picture's time at 30 a second.
 */
export class Recording {
  /** Their files, and how long each lasts in milliseconds. */
  segments = [];
  /** What the kept segments hold. */
  pictures = 0;
  /** The time that the kept segments cover: from the call that began each to the one that ended it. */
  spanMs = 0;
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
      [...quiet, '-y', '-f', 'ivf', '-i', 'pipe:0', '-c', 'copy', file],
      { stdio: ['pipe', 'ignore', 'inherit'] },
    );
    child.stdin.on('error', () => {});
    child.stdin.write(ivfHeader());
    this.#writer = {
      child,
      file,
      pictures: 0,
      done: once(child, 'close'),
      firstShownAt: null,
      lastMs: -1,
      began: Date.now(),
    };
    this.#waitingForKey = true;
  }

  /** `shownAt` is when the device showed it, in milliseconds of its clock; absent, one picture's time after the last. */
  write(bytes, shownAt) {
    const writer = this.#writer;
    if (!writer) return;
    if (this.#waitingForKey && !isKeyPicture(bytes)) return;
    this.#waitingForKey = false;
    let ms = writer.lastMs < 0 ? 0 : Math.round(writer.lastMs + pictureMs);
    if (shownAt !== undefined) {
      writer.firstShownAt ??= shownAt - ms;
      ms = Math.round(shownAt - writer.firstShownAt);
    }
    // Times only go forward, whatever a device's clock says.
    ms = Math.max(ms, writer.lastMs + 1);
    writer.lastMs = ms;
    writer.pictures++;
    writer.child.stdin.write(ivfPicture(bytes, ms));
  }

  /** Closes the current segment; the recording can be carried on by its id. */
  pause() {
    const writer = this.#writer;
    if (!writer) return Promise.resolve();
    this.#writer = null;
    const ended = Date.now();
    writer.child.stdin.end();
    this.#dirty = true;
    this.#building = this.#building.then(async () => {
      await writer.done;
      if (writer.pictures > 0 && fs.existsSync(writer.file)) {
        this.segments.push({ file: writer.file, ms: writer.lastMs + pictureMs });
        this.pictures += writer.pictures;
        this.spanMs += ended - writer.began;
      } else fs.rmSync(writer.file, { force: true });
    });
    return this.#building;
  }

  async finish() {
    await this.pause();
    await this.#building;
  }

  /**
   * The recording as it stands: its id, device, cohort, file, length in seconds, the pictures in it and the time that
   * it covers.
   */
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
      spanSeconds: this.spanMs / 1000,
    };
  }

  async #join() {
    this.#dirty = false;
    if (this.segments.length === 0) return;
    const list = path.join(this.folder, `${this.id}.segments.txt`);
    // Each segment lasts until its last picture has been held for its time, so that the next one begins after it even
    // when the stream does not say how long a picture lasts.
    const entry = ({ file, ms }) => `file '${path.basename(file)}'\nduration ${(ms / 1000).toFixed(3)}\n`;
    fs.writeFileSync(list, this.segments.map(entry).join(''));
    const joined = `${this.file}.tmp.mkv`;
    await run('ffmpeg', [...quiet, '-y', '-f', 'concat', '-safe', '0', '-i', list, '-c', 'copy', joined]);
    fs.renameSync(joined, this.file);
    const probe = await run('ffprobe', ['-v', 'error', '-show_entries', 'format=duration', '-of', 'csv=p=0', this.file]);
    this.seconds = Number.parseFloat(probe) || 0;
  }
}
