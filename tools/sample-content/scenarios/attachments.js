import { handbook, pictures } from '../art/pictures.js';
import { sounds } from '../media/sounds.js';
import { renditions, views } from '../media/views.js';

/** The media of a sphere scene. Sizes and checksums are left to the local platform, here and below. */
export function sphereMedia(name) {
  const { lens, seconds = 0, stereo = false } = views[name];
  const kind = `${seconds ? 'VIDEO' : 'IMAGE'}_${lens === 'sphere' ? 360 : 180}`;
  return {
    id: name,
    duration: seconds,
    qualities: renditions(name).map(({ quality, file }) => ({ quality, kind, stereoscopic: stereo, url: file })),
    subtitles: seconds ? [{ language: 'en', url: `${name}.srt` }] : [],
  };
}

function flatMedia(kind, { file, width, height }, seconds = 0) {
  const variants = ['NORMAL', 'WIDE'].map((variant) => ({ kind: variant, width, height, url: file }));
  return { id: file.split('.')[0], kind, duration: String(seconds), url: file, variants };
}

export const drawing = (file) => flatMedia('IMAGE', { file, ...pictures[file] });

export const photo = (name) => flatMedia('IMAGE', renditions(name)[0]);

/** Its subtitles are compressed, as some of the real platform's are. */
export function clip(name) {
  const [rendition] = renditions(name);
  const attachment = flatMedia('VIDEO', rendition, views[name].seconds);
  attachment.variants.push({ kind: 'THUMBNAIL', width: rendition.width, height: rendition.height, url: `${name}.jpg` });
  return { ...attachment, subtitles: [{ language: 'en', url: `${name}.srt.gz` }] };
}

export function sound(name) {
  const url = `${name}.mp3`;
  return { id: name, kind: 'AUDIO', duration: String(sounds[name].seconds), url, variants: [{ kind: 'AUDIO', url }] };
}

export const handbookDocument = {
  id: 'handbook',
  name: 'Site safety handbook',
  url: 'handbook.pdf',
  images: handbook.map(({ width, height }, index) => ({
    pageNumber: index + 1,
    width,
    height,
    url: `handbook-${index + 1}.jpg`,
  })),
};
