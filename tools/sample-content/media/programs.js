import { execFile } from 'node:child_process';
import os from 'node:os';

/** Runs the outside programs that make the content, in one working folder. */
export class Programs {
  #folder;
  #running = new Set();
  #stopped = false;

  constructor(folder) {
    this.#folder = folder;
  }

  /** Gives what the program printed, as bytes. */
  run(program, parameters, input = '') {
    const options = { cwd: this.#folder, encoding: 'buffer', maxBuffer: Infinity };
    return new Promise((resolve, reject) => {
      if (this.#stopped) throw new Error(`${program} was not started`);
      const child = execFile(program, parameters.flat(Infinity).map(String), options, (error, output, complaint) => {
        this.#running.delete(child);
        if (!error) return resolve(output);
        reject(new Error(`${program} failed: ${String(complaint).trim() || error.message}`));
      });
      this.#running.add(child);
      // A program that ends before it has read everything is reported by its exit status.
      child.stdin.on('error', () => {}).end(input);
    });
  }

  ffmpeg(parameters, input) {
    return this.run('ffmpeg', ['-v', 'error', '-y', parameters], input);
  }

  stopAll() {
    this.#stopped = true;
    for (const child of this.#running) child.kill('SIGKILL');
  }
}

/** Awaits `work(item)` for every item, as many at a time as there are cores. */
export async function forEachInParallel(items, work) {
  const waiting = [...items];
  const worker = async () => {
    while (waiting.length > 0) await work(waiting.shift());
  };
  await Promise.all(Array.from({ length: os.availableParallelism() }, worker));
}
