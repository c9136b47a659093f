import { spawn } from 'node:child_process';

const soi = Buffer.from([0xff, 0xd8]);
const eoi = Buffer.from([0xff, 0xd9]);

/**
 * The latest picture of a live stream as a JPEG, for the trainer's page. A decoder of its own turns the H.264 that
 * arrives into small JPEGs as soon as each picture is whole, so the page lags the headset by little more than the link.
 */
export class LivePicture {
  jpeg = null;
  pictures = 0;
  #listeners = new Set();
  #pending = Buffer.alloc(0);
  #decoder;

  constructor() {
    this.#decoder = spawn(
      'ffmpeg',
      [
        ...['-hide_banner', '-loglevel', 'error', '-nostdin'],
        ...['-fflags', 'nobuffer', '-flags', 'low_delay', '-probesize', '32', '-analyzeduration', '0'],
        ...['-f', 'h264', '-i', 'pipe:0', '-vf', 'scale=640:-2', '-q:v', '5', '-f', 'mjpeg', 'pipe:1'],
      ],
      { stdio: ['pipe', 'pipe', 'ignore'] },
    );
    this.#decoder.stdin.on('error', () => {});
    this.#decoder.stdout.on('data', (chunk) => this.#take(chunk));
  }

  write(bytes) {
    if (!this.#decoder.stdin.destroyed) this.#decoder.stdin.write(bytes);
  }

  /** Calls `listener(jpeg)` for each new picture until the returned function is called. */
  subscribe(listener) {
    this.#listeners.add(listener);
    return () => this.#listeners.delete(listener);
  }

  close() {
    this.#decoder.stdin.end();
    setTimeout(() => this.#decoder.kill(), 2000).unref();
  }

  #take(chunk) {
    this.#pending = Buffer.concat([this.#pending, chunk]);
    for (;;) {
      const start = this.#pending.indexOf(soi);
      const end = start < 0 ? -1 : this.#pending.indexOf(eoi, start + 2);
      if (end < 0) return;
      this.jpeg = this.#pending.subarray(start, end + 2);
      this.#pending = this.#pending.subarray(end + 2);
      this.pictures++;
      for (const listener of this.#listeners) listener(this.jpeg);
    }
  }
}
