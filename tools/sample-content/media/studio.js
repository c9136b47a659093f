import fs from 'node:fs/promises';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { handbook, pictures } from '../art/pictures.js';
import { textures } from '../art/textures.js';
import { Programs, forEachInParallel } from './programs.js';
import { soundGraph, sounds, subRip, waveform } from './sounds.js';
import { forkliftOffsets, framesPerSecond, renditions, views } from './views.js';

/** Makes every media file that a scenario can name, or just those wanted, in one folder. */
export class Studio {
  /** By file name. */
  waveforms = new Map();
  #folder;
  #programs;

  constructor(folder) {
    this.#folder = folder;
    this.#programs = new Programs(folder);
  }

  /**
   * `description` holds the site, and finds each texture as `<name>.ppm`. `wanted` is a set of file names, or all
   * when absent; a view is rendered whole when one of its files is wanted.
   */
  async produce(description, renderer, wanted) {
    const isWanted = (file) => !wanted || wanted.has(file);
    const viewNames = Object.keys(views).filter((name) => filesOf(name).some(isWanted));
    // A film's sound track is its own sound.
    const soundNames = Object.keys(sounds).filter(
      (name) =>
        ['mp3', 'srt', 'srt.gz'].some((extension) => isWanted(`${name}.${extension}`)) ||
        (viewNames.includes(name) && views[name].seconds),
    );
    try {
      await Promise.all([this.#draw(isWanted, viewNames.length > 0), this.#record(soundNames)]);
      if (viewNames.length > 0) await this.#render(description, renderer, viewNames);
    } finally {
      this.#programs.stopAll();
    }
  }

  async #draw(isWanted, withTextures) {
    const pages = handbook.map(({ svg }, index) => [`handbook-${index + 1}.jpg`, svg]);
    const withHandbook = isWanted('handbook.pdf') || pages.some(([file]) => isWanted(file));
    const drawings = [
      ...(withTextures ? Object.entries(textures).map(([name, svg]) => [`${name}.ppm`, svg]) : []),
      ...Object.entries(pictures)
        .filter(([file]) => isWanted(file))
        .map(([file, { svg }]) => [file, svg]),
      ...(withHandbook ? pages : []),
    ];
    await forEachInParallel(drawings, async ([file, svg]) => {
      await this.#write(`${file}.svg`, svg);
      const png = await this.#programs.run('rsvg-convert', [`${file}.svg`]);
      await this.#programs.ffmpeg(
        ['-i', '-', '-q:v', 2, file.endsWith('.ppm') ? ['-pix_fmt', 'rgb24'] : [], file],
        png,
      );
    });
    if (!withHandbook) return;
    const sources = pages.map(([file]) => `${file}.svg`);
    await this.#programs.run('rsvg-convert', ['--format', 'pdf', '--output', 'handbook.pdf', sources]);
  }

  async #record(names) {
    if (names.length === 0) return;
    const canSpeak = (await this.#programs.ffmpeg(['-filters'])).includes(' flite ');
    await forEachInParallel(names, async (name) => {
      const sound = sounds[name];
      const file = `${name}.mp3`;
      await this.#programs.ffmpeg(['-filter_complex', soundGraph(sound, canSpeak), '-q:a', 4, file]);
      this.waveforms.set(file, waveform(await this.#programs.ffmpeg(['-i', file, '-f', 's16le', '-'])));
      if (!sound.speech) return;
      await this.#write(`${name}.srt`, subRip(sound));
      await this.#write(`${name}.srt.gz`, gzipSync(subRip(sound)));
    });
  }

  /** Frames go to their encoder through a named pipe: as files they would take gigabytes. */
  async #render(description, renderer, names) {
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

/** The files made of a view. */
function filesOf(name) {
  const { lens, seconds } = views[name];
  const files = renditions(name).map(({ file }) => file);
  return seconds && lens === 'flat' ? [...files, `${name}.jpg`] : files;
}
