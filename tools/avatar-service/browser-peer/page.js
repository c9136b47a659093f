// Runs in the browser, one page per call. The persona's voice is the fake microphone's tone, let through a gate
// while the script speaks; its picture is the fake camera. What arrives from the trainee is measured by analysers.
// `report(event)` is the way back to the service; `window.peer` is the way in.
/* global report */
(() => {
  const levelEvery = 20;
  const onsetEvery = 5;
  const toneEvery = 500;
  const heardEvery = 500;
  // Blocks quieter than this (-40 dBFS) are left out of the trainee's level: silence, and the fading repeats with
  // which the browser fills a gap in the packets.
  const silenceLevel = 0.01;
  // The browser decodes to 16 bits: the highest sample it gives is 32767 / 32768.
  const fullScale = 32767 / 32768;
  let pc;
  // The trainee's candidates, as the service hands them on at once: those that come before the offer is applied wait
  // for it, as a browser's own signalling would hold them.
  let early = [];
  let channel;
  let context;
  let gate;
  let destination;
  let camera;
  let statsTimer;
  const timers = [];

  const send = (event) => report(JSON.stringify(event));

  // Loud sound setting off after quiet, dated by where in the analyser's window it begins. The window is longer than
  // the time between looks, so that no click falls between two of them.
  class Onsets {
    constructor(analyser, found) {
      this.analyser = analyser;
      this.found = found;
      this.samples = new Float32Array(analyser.fftSize);
      this.quietUntil = 0;
    }

    check() {
      const now = Date.now();
      this.analyser.getFloatTimeDomainData(this.samples);
      const rate = this.analyser.context.sampleRate;
      for (let i = 0; i < this.samples.length; ++i) {
        const at = now - ((this.samples.length - i) * 1000) / rate;
        if (Math.abs(this.samples[i]) > 0.5) {
          if (at > this.quietUntil) this.found(Math.round(at));
          this.quietUntil = now + 200;
          return;
        }
      }
    }

    /// The root-mean-square of the latest milliseconds.
    level(milliseconds) {
      const count = Math.min(this.samples.length, Math.round((milliseconds * this.analyser.context.sampleRate) / 1000));
      this.analyser.getFloatTimeDomainData(this.samples);
      let squares = 0;
      for (let i = this.samples.length - count; i < this.samples.length; ++i) squares += this.samples[i] ** 2;
      return Math.sqrt(squares / count);
    }
  }

  // A click through two peer connections of this page, from one to the other: how long it takes with nothing but
  // the browser's own stack on the way.
  async function pair() {
    context = context ?? new AudioContext({ sampleRate: 48000 });
    await context.resume();
    const mouth = context.createMediaStreamDestination();
    // A destination with nothing connected to it puts out nothing at all, not even silence.
    const hush = context.createConstantSource();
    hush.offset.value = 0;
    hush.connect(mouth);
    hush.start();
    const caller = new RTCPeerConnection();
    const callee = new RTCPeerConnection();
    caller.onicecandidate = ({ candidate }) => candidate && callee.addIceCandidate(candidate);
    callee.onicecandidate = ({ candidate }) => candidate && caller.addIceCandidate(candidate);
    const heard = new Promise((resolve) => {
      callee.ontrack = ({ track }) => resolve(track);
    });
    caller.addTrack(mouth.stream.getAudioTracks()[0], mouth.stream);
    await caller.setLocalDescription(await caller.createOffer());
    await callee.setRemoteDescription(caller.localDescription);
    await callee.setLocalDescription(await callee.createAnswer());
    await caller.setRemoteDescription(callee.localDescription);
    const track = await heard;
    const element = new Audio();
    element.muted = true;
    element.srcObject = new MediaStream([track]);
    element.play().catch(() => {});
    const analyser = context.createAnalyser();
    analyser.fftSize = 2048;
    context.createMediaStreamSource(new MediaStream([track])).connect(analyser);
    const delays = [];
    let clickedAt = 0;
    const onsets = new Onsets(analyser, (at) => clickedAt && delays.push(at - clickedAt));
    const timer = setInterval(() => onsets.check(), onsetEvery);
    const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    await wait(2000);
    for (let round = 0; round < 10; ++round) {
      clickedAt = clickInto(mouth);
      await wait(1000);
    }
    clearInterval(timer);
    caller.close();
    callee.close();
    delays.sort((a, b) => a - b);
    return delays;
  }

  function clickInto(destination) {
    const buffer = context.createBuffer(1, 96, context.sampleRate);
    buffer.getChannelData(0).fill(0.9);
    const click = context.createBufferSource();
    click.buffer = buffer;
    click.connect(destination);
    click.start();
    return Date.now();
  }

  async function prepare() {
    context = new AudioContext({ sampleRate: 48000 });
    await context.resume();
    const media = await navigator.mediaDevices.getUserMedia({
      audio: { echoCancellation: false, noiseSuppression: false, autoGainControl: false },
      video: { width: 640, height: 480 },
    });
    gate = context.createGain();
    gate.gain.value = 0;
    destination = context.createMediaStreamDestination();
    context.createMediaStreamSource(new MediaStream(media.getAudioTracks())).connect(gate).connect(destination);
    camera = media.getVideoTracks()[0];
  }

  // Every sample of the trainee's sound: its level where it sounds, its peak, and how many samples are at full scale.
  function measure(source) {
    const heard = { squares: 0, counted: 0, peak: 0, clipped: 0 };
    const meter = context.createScriptProcessor(1024, 1, 1);
    meter.onaudioprocess = ({ inputBuffer }) => {
      const samples = inputBuffer.getChannelData(0);
      let squares = 0;
      for (const sample of samples) {
        squares += sample * sample;
        heard.peak = Math.max(heard.peak, Math.abs(sample));
        if (Math.abs(sample) >= fullScale) ++heard.clipped;
      }
      if (Math.sqrt(squares / samples.length) > silenceLevel) {
        heard.squares += squares;
        heard.counted += samples.length;
      }
    };
    // A processor runs only while its output goes somewhere; it writes nothing, so that is silence.
    source.connect(meter).connect(context.destination);
    timers.push(
      setInterval(() => {
        const rms = heard.counted ? Math.sqrt(heard.squares / heard.counted) : 0;
        send({ ev: 'heard', rms, peak: heard.peak, clipped: heard.clipped });
      }, heardEvery),
    );
  }

  function listen(track) {
    const stream = new MediaStream([track]);
    // A remote track feeds the audio graph only while a media element plays it too.
    const element = new Audio();
    element.muted = true;
    element.srcObject = stream;
    element.play().catch(() => {});
    const source = context.createMediaStreamSource(stream);
    const level = context.createAnalyser();
    level.fftSize = 2048;
    const tone = context.createAnalyser();
    tone.fftSize = 8192;
    tone.smoothingTimeConstant = 0;
    source.connect(level);
    source.connect(tone);
    measure(source);
    const spectrum = new Float32Array(tone.frequencyBinCount);
    const onsets = new Onsets(level, (at) => send({ ev: 'onset', at }));
    timers.push(
      setInterval(() => onsets.check(), onsetEvery),
      setInterval(() => send({ ev: 'level', level: onsets.level(levelEvery) }), levelEvery),
      setInterval(() => {
        tone.getFloatFrequencyData(spectrum);
        let best = 0;
        for (let bin = 1; bin < spectrum.length; ++bin) if (spectrum[bin] > spectrum[best]) best = bin;
        send({ ev: 'tone', frequency: (best * context.sampleRate) / tone.fftSize, decibels: spectrum[best] });
      }, toneEvery),
    );
  }

  // The trainee's voice as it reached us, by its sequence numbers.
  const arrivals = new window.Arrivals();

  // How long the sound emitted in the last second had waited in the jitter buffer, on average.
  let buffered = { delay: 0, emitted: 0 };

  async function inbound() {
    if (!pc) return;
    const stats = await pc.getStats();
    for (const entry of stats.values())
      if (entry.type === 'inbound-rtp' && entry.kind === 'audio') {
        const delay = entry.jitterBufferDelay ?? 0;
        const emitted = entry.jitterBufferEmittedCount ?? 0;
        const jitterBufferMs =
          emitted > buffered.emitted ? ((delay - buffered.delay) * 1000) / (emitted - buffered.emitted) : null;
        buffered = { delay, emitted };
        send({ ev: 'inbound', packets: entry.packetsReceived, bytes: entry.bytesReceived,
               lost: entry.packetsLost, discarded: entry.packetsDiscarded, jitterBufferMs,
               arrivals: arrivals.result() });
      } else if (entry.type === 'outbound-rtp' && entry.kind === 'video')
        send({ ev: 'feedback', pli: entry.pliCount ?? 0, nack: entry.nackCount ?? 0,
               retransmitted: entry.retransmittedPacketsSent ?? 0 });
  }

  async function offer(sdp) {
    await prepare();
    pc = new RTCPeerConnection({ encodedInsertableStreams: true });
    pc.onicecandidate = ({ candidate }) => {
      if (candidate && candidate.candidate)
        send({ ev: 'candidate', candidate: candidate.candidate, sdpMid: candidate.sdpMid,
               sdpMLineIndex: candidate.sdpMLineIndex });
    };
    pc.onconnectionstatechange = () => send({ ev: 'state', state: pc.connectionState, at: Date.now() });
    pc.ondatachannel = ({ channel: opened }) => {
      if (opened.label !== 'session') return;
      channel = opened;
      const tell = (state) => send({ ev: 'channel', state, at: Date.now() });
      channel.onopen = () => tell('open');
      channel.onclose = () => tell('closed');
      if (channel.readyState === 'open') tell('open');
    };
    pc.ontrack = ({ track, receiver }) => {
      send({ ev: 'track', kind: track.kind });
      if (track.kind !== 'audio') {
        window.Arrivals.pass(receiver);
        return;
      }
      arrivals.watch(receiver);
      listen(track);
    };
    await pc.setRemoteDescription({ type: 'offer', sdp });
    for (const candidate of early)
      pc.addIceCandidate(candidate).catch((error) => send({ ev: 'error', message: String(error) }));
    early = null;
    for (const transceiver of pc.getTransceivers()) {
      const kind = transceiver.receiver.track.kind;
      const track = kind === 'audio' ? destination.stream.getAudioTracks()[0] : camera;
      await transceiver.sender.replaceTrack(track);
      window.Arrivals.pass(transceiver.sender);
      transceiver.direction = kind === 'audio' ? 'sendrecv' : 'sendonly';
    }
    const answer = await pc.createAnswer();
    await pc.setLocalDescription(answer);
    const dtls = pc.getTransceivers()[0]?.sender.transport;
    if (dtls) dtls.onstatechange = () => send({ ev: 'dtls', state: dtls.state, at: Date.now() });
    statsTimer = setInterval(inbound, 1000);
    send({ ev: 'answer', sdp: pc.localDescription.sdp, at: Date.now() });
  }

  window.peer = {
    offer: (sdp) => offer(sdp).catch((error) => send({ ev: 'error', message: String(error) })),
    candidate: (candidate) => {
      if (early) early.push(candidate);
      else pc.addIceCandidate(candidate).catch((error) => send({ ev: 'error', message: String(error) }));
    },
    send: (text) => {
      if (channel && channel.readyState === 'open') channel.send(text);
    },
    voice: (on) => gate && gate.gain.setValueAtTime(on ? 1 : 0, context.currentTime),
    click: () => send({ ev: 'clicked', at: clickInto(destination) }),
    pair: () =>
      pair().then(
        (delays) => send({ ev: 'pair', delays }),
        (error) => send({ ev: 'error', message: String(error) }),
      ),
    close: () => {
      timers.forEach(clearInterval);
      clearInterval(statsTimer);
      if (pc) pc.close();
    },
  };
})();
