// Runs in the browser beside page.js: one side of a pair of the browser's own peer connections across a network, the
// reference that a call across the same network is held to. The near side offers and the far side answers, as the
// player and the far end of a call do. Both send the fake microphone's tone; the far side clicks into it every two
// seconds. Each measures what arrives as the call's measures do:
//
//   lost          the share of 10 ms blocks of the voice that were not the voice (quiet, or not its tone) within a
//                 stretch of it: runs of at most 300 ms between two blocks that were
//   dropOuts      of the 10 ms blocks from the first of the voice to its last, the share whose level fell below a
//                 tenth of the voice's (its median), and dropOutRuns, how many runs of them there were
//   answeredAt    when the answer was set (near); answerMadeAt, when it was made (far), as a call's far end dates
//                 its answer; and firstVoiceAt, when the first block of the voice arrived
//   onsets        when each click set off (near); clickedAt, when each was made (far)
//   bytes         [time, bytes received] of the other side's sound, each second
//   arrivals      what of the other side's voice never came, by its sequence numbers (arrivals.js)
/* global report */
(() => {
  const rate = 48000;
  const block = rate / 100;
  const toneHertz = 440;
  const longestGap = 30;
  // The voice at its level: the tone takes most of the block, well above the quiet of a closed gate.
  const voiceLevel = 0.02;
  const voiceShare = 0.5;
  const send = (event) => report(JSON.stringify(event));
  let pc;
  let context;
  let mouth;
  const measured = { answeredAt: null, answerMadeAt: null, firstVoiceAt: null, onsets: [], clickedAt: [], bytes: [] };
  // 1 the voice, 0 not, by block, with each block's level, and the samples of a block not yet whole.
  const blocks = [];
  const levels = [];
  let pending = new Float32Array(0);
  const timers = [];
  const arrivals = new window.Arrivals();

  function classify(samples) {
    let real = 0;
    let imaginary = 0;
    let energy = 0;
    for (let i = 0; i < samples.length; ++i) {
      const phase = (2 * Math.PI * toneHertz * i) / rate;
      real += samples[i] * Math.cos(phase);
      imaginary += samples[i] * Math.sin(phase);
      energy += samples[i] * samples[i];
    }
    if (energy <= 1e-9) return 0;
    const share = (2 * (real * real + imaginary * imaginary)) / (samples.length * energy);
    return Math.sqrt(energy / samples.length) > voiceLevel && share > voiceShare ? 1 : 0;
  }

  function lostShare() {
    let voice = 0;
    let lost = 0;
    for (let i = 0; i < blocks.length; ) {
      if (blocks[i] === 1) {
        ++voice;
        ++i;
        continue;
      }
      let end = i;
      while (end < blocks.length && blocks[end] === 0) ++end;
      if (i > 0 && end < blocks.length && end - i <= longestGap) lost += end - i;
      i = Math.max(end, i + 1);
    }
    return voice + lost ? lost / (voice + lost) : 0;
  }

  function dropOuts() {
    const first = blocks.indexOf(1);
    const last = blocks.lastIndexOf(1);
    if (first < 0) return { dropOuts: 0, dropOutRuns: 0 };
    const voiced = levels.filter((_, i) => blocks[i] === 1).sort((a, b) => a - b);
    const floor = voiced[Math.floor(voiced.length / 2)] / 10;
    let below = 0;
    let runs = 0;
    for (let i = first; i <= last; ++i) {
      if (levels[i] >= floor) continue;
      ++below;
      if (i === first || levels[i - 1] >= floor) ++runs;
    }
    return { dropOuts: below / (last - first + 1), dropOutRuns: runs };
  }

  function listen(track) {
    // A remote track plays into the audio graph only while an element plays it.
    const element = new Audio();
    element.muted = true;
    element.srcObject = new MediaStream([track]);
    element.play().catch(() => {});
    const meter = context.createScriptProcessor(1024, 1, 1);
    meter.onaudioprocess = ({ inputBuffer }) => {
      const joined = new Float32Array(pending.length + inputBuffer.length);
      joined.set(pending);
      joined.set(inputBuffer.getChannelData(0), pending.length);
      let at = 0;
      for (; at + block <= joined.length; at += block) {
        const voice = classify(joined.subarray(at, at + block));
        if (voice && measured.firstVoiceAt === null) measured.firstVoiceAt = Date.now();
        blocks.push(voice);
        let peak = 0;
        let squares = 0;
        for (const sample of joined.subarray(at, at + block)) {
          peak = Math.max(peak, Math.abs(sample));
          squares += sample * sample;
        }
        levels.push(Math.sqrt(squares / block));
        const now = Date.now();
        if (peak > 0.5 && (measured.onsets.length === 0 || now - measured.onsets.at(-1) > 500))
          measured.onsets.push(now);
      }
      pending = joined.slice(at);
    };
    context.createMediaStreamSource(new MediaStream([track])).connect(meter);
    meter.connect(context.destination);
  }

  function clickInto() {
    const buffer = context.createBuffer(1, 96, rate);
    buffer.getChannelData(0).fill(0.9);
    const click = context.createBufferSource();
    click.buffer = buffer;
    click.connect(mouth);
    click.start();
    measured.clickedAt.push(Date.now());
  }

  async function counted() {
    const stats = await pc.getStats();
    for (const entry of stats.values())
      if (entry.type === 'inbound-rtp' && entry.kind === 'audio') measured.bytes.push([Date.now(), entry.bytesReceived]);
  }

  async function start({ role, iceServers, iceTransportPolicy }) {
    context = new AudioContext({ sampleRate: rate });
    await context.resume();
    const media = await navigator.mediaDevices.getUserMedia({
      audio: { echoCancellation: false, noiseSuppression: false, autoGainControl: false },
    });
    mouth = context.createMediaStreamDestination();
    context.createMediaStreamSource(media).connect(mouth);
    pc = new RTCPeerConnection({ iceServers: iceServers ?? [], iceTransportPolicy: iceTransportPolicy ?? 'all',
                                 encodedInsertableStreams: true });
    pc.onicecandidate = ({ candidate }) => {
      if (candidate && candidate.candidate)
        send({ ev: 'across-candidate', candidate: candidate.candidate, sdpMid: candidate.sdpMid,
               sdpMLineIndex: candidate.sdpMLineIndex });
    };
    pc.ontrack = ({ track, receiver }) => {
      arrivals.watch(receiver);
      listen(track);
    };
    window.Arrivals.pass(pc.addTrack(mouth.stream.getAudioTracks()[0], mouth.stream));
    timers.push(setInterval(() => counted().catch(() => {}), 1000));
    if (role === 'far') timers.push(setInterval(clickInto, 2000));
    if (role === 'near') {
      await pc.setLocalDescription(await pc.createOffer());
      send({ ev: 'across-description', type: 'offer', sdp: pc.localDescription.sdp });
    }
  }

  async function description({ type, sdp }) {
    await pc.setRemoteDescription({ type, sdp });
    if (type === 'answer') {
      measured.answeredAt = Date.now();
      return;
    }
    await pc.setLocalDescription(await pc.createAnswer());
    measured.answerMadeAt = Date.now();
    send({ ev: 'across-description', type: 'answer', sdp: pc.localDescription.sdp });
  }

  const failed = (error) => send({ ev: 'error', message: String(error) });
  window.across = {
    start: (options) => start(options).catch(failed),
    description: (message) => description(message).catch(failed),
    candidate: (candidate) => pc.addIceCandidate(candidate).catch(failed),
    result: () => send({ ev: 'across-result', measured: { ...measured, lost: lostShare(), ...dropOuts(), blocks: blocks.length,
                                                      arrivals: arrivals.result() } }),
    close: () => {
      timers.forEach(clearInterval);
      if (pc) pc.close();
    },
  };
})();
