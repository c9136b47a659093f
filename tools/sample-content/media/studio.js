import fs from 'node:fs/promises';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { handbook, pictures } from '../art/pictures.js';
import { textures } from '../art/textures.js';
import { Programs, forEachInParallel } from './programs.js';
import { soundGraph, sounds, subRip, waveform } from './sounds.js';
import { forkliftOffsets, framesPerSecond, renditions, views } from './views.js';

/** Makes every media file that a scenario can name, in one folder. */
export class Studio {
  /** By file name. */
  waveforms = new Map();
  #folder;
  #programs;

  constructor(folder) {
    this.#folder = folder;
    this.#programs = new Programs(folder);
  }

  /** `description` holds the site, and finds each texture as `<name>.ppm`. */
  async produce(description, renderer) {
    try {
      await Promise.all([this.#draw(), this.#record()]);
      await this.#render(description, renderer);
    } finally {
      this.#programs.stopAll();
    }
  }

  async #draw() {
    const drawings = [
      ...Object.entries(textures).map(([name, svg]) => [`${name}.ppm`, svg]),
      ...Object.entries(pictures).map(([file, { svg }]) => [file, svg]),
      ...handbook.map(({ svg }, index) => [`handbook-${index + 1}.jpg`, svg]),
    ];
    await forEachInParallel(drawings, async ([file, svg]) => {
      await this.#write(`${file}.svg`, svg);
      const png = await this.#programs.run('rsvg-convert', [`${file}.svg`]);
      await this.#programs.ffmpeg(
        ['-i', '-', '-q:v', 2, file.endsWith('.ppm') ? ['-pix_fmt', 'rgb24'] : [], file],
        png,
      );
    });
    const pages = handbook.map((_, index) => `handbook-${index + 1}.jpg.svg`);
    await this.#programs.run('rsvg-convert', ['--format', 'pdf', '--output', 'handbook.pdf', pages]);
  }

  async #record() {
    const canSpeak = (await this.#programs.ffmpeg(['-filters'])).includes(' flite ');
    await forEachInParallel(Object.entries(sounds), async ([name, sound]) => {
      const file = `${name}.mp3`;
      await this.#programs.ffmpeg(['-filter_complex', soundGraph(sound, canSpeak), '-q:a', 4, file]);
      this.waveforms.set(file, waveform(await this.#programs.ffmpeg(['-i', file, '-f', 's16le', '-'])));
      if (!sound.speech) return;
      await this.#write(`${name}.srt`, subRip(sound));
      await this.#write(`${name}.srt.gz`, gzipSync(subRip(sound)));
    });
  }

  /** Frames go to their encoder through a named pipe: as files they would take gigabytes. */
  async #render(description, renderer) {
    const names = Object.keys(views);
    for (const name of names) description.view(views[name], `${name}.rgb`, forkliftOffsets(views[name]));
    await this.#programs.run('mkfifo', [names.map((name) => `${name}.rgb`)]);
    await Promise.all([
      this.#programs.run(renderer, [], String(description)),
      ...names.map((name) => this.#encode(name)),
    ]);
  }

  async #encode(name) {
    const { size, seconds, lens } = views[name];
    const frames = ['-f', 'rawvideo', '-pix_fmt', 'rgb24', '-s', size.join('x'), '-r', framesPerSecond];
    const still = ({ file, width, height }) => ['-vf', `scale=${width}:${height}`, '-q:v', 3, file];
    const film = ({ file, width, height }) => [
      ['-vf', `scale=${width}:${height}:out_color_matrix=bt709,format=yuv420p`, '-colorspace', 'bt709'],
      ['-c:v', 'libx264', '-preset', 'superfast', '-crf', 24, '-g', 2 * framesPerSecond],
      ['-c:a', 'aac', '-movflags', '+faststart', file],
    ];
    const outputs = renditions(name).map(seconds ? film : still);
    await this.#programs.ffmpeg([frames, '-i', `${name}.rgb`, seconds ? ['-i', `${name}.mp3`] : [], outputs]);
    if (seconds && lens === 'flat') {
      await this.#programs.ffmpeg([
        '-ss',
        seconds * 0.6,
        '-i',
        `${name}.mp4`,
        '-frames:v',
        1,
        '-q:v',
        3,
        `${name}.jpg`,
      ]);
    }
  }

  #write(file, content) {
    return fs.writeFile(path.join(this.#folder, file), content);
  }
}
