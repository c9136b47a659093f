const hum = 'anoisesrc=color=brown:amplitude=0.12:seed=7,lowpass=f=320';
const warningBeep = "aevalsrc='0.03*sin(2*PI*980*t)*max(0,min(1,8*sin(2*PI*t)-4))'";
const twoToneAlarm = "aevalsrc='0.25*sin(2*PI*(800+160*lt(mod(t,1),0.5))*t)'";

/**
 * Each sound is some `noises` (FFmpeg sources) under `speech` of [start, end, words]. One that is named after a film
 * is its sound track, and the speech its subtitles.
 */
export const sounds = {
  hall: { seconds: 8, noises: [hum] },
  alarm: { seconds: 4, noises: [twoToneAlarm] },
  welcome: {
    seconds: 7,
    speech: [
      [0.2, 2.4, 'Welcome to the warehouse.'],
      [2.4, 6.8, 'Pick up a helmet and a vest, then follow the green walkway.'],
    ],
  },
  dockBriefing: {
    seconds: 7,
    speech: [
      [0.2, 3.2, 'Never stand between a lorry and the wall.'],
      [3.4, 6.8, 'Wait until the driver has handed in the keys.'],
    ],
  },
  crossing: {
    seconds: 8,
    noises: [hum, warningBeep],
    speech: [
      [0.4, 3.6, 'Forklifts come out of this corner without warning.'],
      [4, 7.6, 'Stop at the line, and look both ways.'],
    ],
  },
  laneSide: { seconds: 5, noises: [hum, warningBeep], speech: [[0.4, 4.6, 'Stay well back while a load goes past.']] },
  camera: {
    seconds: 6,
    noises: [hum, warningBeep],
    speech: [
      [0.3, 2.6, 'Watch the driver at the crossing.'],
      [2.9, 5.8, 'The racks hide anyone on the walkway.'],
    ],
  },
};

export function subRip({ speech }) {
  const time = (seconds) => new Date(seconds * 1000).toISOString().slice(11, 23).replace('.', ',');
  return speech
    .map(([start, end, words], index) => `${index + 1}\n${time(start)} --> ${time(end)}\n${words}\n`)
    .join('\n');
}

/** The FFmpeg filter graph of a sound. Without a speech synthesiser only the noises are heard. */
export function soundGraph({ seconds, noises = [], speech = [] }, canSpeak) {
  const spoken = speech.map(([start, , words]) => `flite=voice=slt:text='${words}',adelay=${start * 1000}`);
  const sources = ['anullsrc=r=44100:cl=mono', ...noises, ...(canSpeak ? spoken : [])];
  const labels = sources.map((_, index) => `[s${index}]`);
  const mix = `${labels.join('')}amix=inputs=${sources.length}:normalize=0,atrim=end=${seconds}`;
  return [...sources.map((source, index) => `${source},aresample=44100${labels[index]}`), mix].join(';');
}

/** The peak of each stretch of 16-bit samples, from 0 to 1 for the loudest. */
export function waveform(bytes, bars = 200) {
  const count = bytes.length / 2;
  const peaks = new Array(bars).fill(0);
  for (let index = 0; index < count; index++) {
    const bar = Math.floor((index * bars) / count);
    peaks[bar] = Math.max(peaks[bar], Math.abs(bytes.readInt16LE(index * 2)));
  }
  const loudest = Math.max(1, ...peaks);
  return peaks.map((peak) => Number((peak / loudest).toFixed(3)));
}
