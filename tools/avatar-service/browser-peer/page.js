// Runs in the browser, one page per call. The persona's voice is the fake microphone's tone, let through a gate
// while the script speaks; its picture is the fake camera. What arrives from the trainee is measured by analysers.
// `report(event)` is the way back to the service; `window.peer` is the way in.
/* global report */
(() => {
  const levelEvery = 20;
  const toneEvery = 500;
  let pc;
  let channel;
  let context;
  let gate;
  let destination;
  let camera;
  let statsTimer;
  const timers = [];

  const send = (event) => report(JSON.stringify(event));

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

  function listen(track) {
    const stream = new MediaStream([track]);
    // A remote track feeds the audio graph only while a media element plays it too.
    const element = new Audio();
    element.muted = true;
    element.srcObject = stream;
    element.play().catch(() => {});
    const source = context.createMediaStreamSource(stream);
    const level = context.createAnalyser();
    level.fftSize = 512;
    const tone = context.createAnalyser();
    tone.fftSize = 8192;
    tone.smoothingTimeConstant = 0;
    source.connect(level);
    source.connect(tone);
    const samples = new Float32Array(level.fftSize);
    const spectrum = new Float32Array(tone.frequencyBinCount);
    let loud = false;
    timers.push(
      setInterval(() => {
        level.getFloatTimeDomainData(samples);
        let squares = 0;
        let peak = 0;
        for (const sample of samples) {
          squares += sample * sample;
          peak = Math.max(peak, Math.abs(sample));
        }
        const rms = Math.sqrt(squares / samples.length);
        if (peak > 0.5 && !loud) send({ ev: 'onset', at: Date.now() });
        loud = peak >= 0.05;
        send({ ev: 'level', level: rms });
      }, levelEvery),
      setInterval(() => {
        tone.getFloatFrequencyData(spectrum);
        let best = 0;
        for (let bin = 1; bin < spectrum.length; ++bin) if (spectrum[bin] > spectrum[best]) best = bin;
        send({ ev: 'tone', frequency: (best * context.sampleRate) / tone.fftSize, decibels: spectrum[best] });
      }, toneEvery),
    );
  }

  async function inbound() {
    if (!pc) return;
    const stats = await pc.getStats();
    for (const entry of stats.values())
      if (entry.type === 'inbound-rtp' && entry.kind === 'audio')
        send({ ev: 'inbound', packets: entry.packetsReceived, bytes: entry.bytesReceived });
  }

  async function offer(sdp) {
    await prepare();
    pc = new RTCPeerConnection();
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
    pc.ontrack = ({ track }) => {
      send({ ev: 'track', kind: track.kind });
      if (track.kind === 'audio') listen(track);
    };
    await pc.setRemoteDescription({ type: 'offer', sdp });
    for (const transceiver of pc.getTransceivers()) {
      const kind = transceiver.receiver.track.kind;
      const track = kind === 'audio' ? destination.stream.getAudioTracks()[0] : camera;
      await transceiver.sender.replaceTrack(track);
      transceiver.direction = kind === 'audio' ? 'sendrecv' : 'sendonly';
    }
    const answer = await pc.createAnswer();
    await pc.setLocalDescription(answer);
    const dtls = pc.getTransceivers()[0]?.sender.transport;
    if (dtls) dtls.onstatechange = () => send({ ev: 'dtls', state: dtls.state, at: Date.now() });
    statsTimer = setInterval(inbound, 1000);
    send({ ev: 'answer', sdp: pc.localDescription.sdp });
  }

  window.peer = {
    offer: (sdp) => offer(sdp).catch((error) => send({ ev: 'error', message: String(error) })),
    candidate: (candidate) =>
      pc.addIceCandidate(candidate).catch((error) => send({ ev: 'error', message: String(error) })),
    send: (text) => {
      if (channel && channel.readyState === 'open') channel.send(text);
    },
    voice: (on) => gate && gate.gain.setValueAtTime(on ? 1 : 0, context.currentTime),
    click: () => {
      const buffer = context.createBuffer(1, 96, context.sampleRate);
      buffer.getChannelData(0).fill(0.9);
      const click = context.createBufferSource();
      click.buffer = buffer;
      click.connect(destination);
      click.start();
      send({ ev: 'clicked', at: Date.now() });
    },
    close: () => {
      timers.forEach(clearInterval);
      clearInterval(statsTimer);
      if (pc) pc.close();
    },
  };
})();
