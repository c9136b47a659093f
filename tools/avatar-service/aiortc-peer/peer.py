#!/usr/bin/env python3
"""The far end of one call on a WebRTC stack that shares no code with our own or the browser's.

The avatar service starts one of these for each call that wants it and speaks to it in lines of JSON:

  in:  {"id": ID, "op": "offer", "sdp": ..., "modes": {...}}   and "candidate", "send" (text), "voice" (on),
       "click", "picture" (width, height, rgb: base64 of the rows), "flood" (text, count), "close"
  out: {"id": ID, "ev": "answer", "sdp": ...}   and "state", "dtls", "channel", "message", "level", "onset",
       "clicked", "measured" (what the trainee sent), "mode" (a misbehaviour set off), "error"

The persona's voice is a tone of 440 Hz, let through while the service says the persona speaks; its face is the
picture that the service draws. What arrives from the trainee is measured here. "close", or the end of the input,
ends the call and the process.

The modes make the far end misbehave as some peers do; each is a member of the call's conversation script.
"""

import asyncio
import base64
import dataclasses
import fractions
import json
import logging
import math
import os
import random
import re
import sys
import time

import numpy
from av import AudioFrame, VideoFrame

import aioice.ice
from aiortc import RTCPeerConnection, RTCSessionDescription
from aiortc.mediastreams import MediaStreamError, MediaStreamTrack
from aiortc.rtcdtlstransport import RTCDtlsTransport
from aiortc.rtcsctptransport import RTCSctpTransport
from aiortc.rtp import (
    RTCP_PSFB_PLI,
    RTCP_RTPFB_NACK,
    RtcpPacket,
    RtcpPsfbPacket,
    RtcpRtpfbPacket,
    RtpPacket,
)
from aiortc.sdp import candidate_from_sdp

RATE = 48000
BLOCK = RATE // 50
TONE_HERTZ = 440
TONE_LEVEL = 0.3
PICTURE_RATE = 15
# Loud sound after this much quiet is an onset.
ONSET_LEVEL = 0.5
ONSET_QUIET_SECONDS = 0.2
# Blocks quieter than this are silence, and left out of the trainee's level.
SILENCE_RMS = 1e-3
TONE_WINDOW = 8192
MEASURE_EVERY_SECONDS = 0.25
# A flood goes out in batches at this rate, which leaves this process time to send the media: flat out (about 4,000
# a second here) it falls behind with ICE, whose consent checks are then answered too late. Consent lapsing here
# would end the flood, so during one it takes more failed checks to lapse. Past the high mark of the channel's
# buffer it waits for the low one.
FLOOD_PER_SECOND = 2000
FLOOD_CONSENT_FAILURES = 60
FLOOD_BATCH_SECONDS = 0.02
FLOOD_BUFFER_HIGH = 1 << 20
FLOOD_BUFFER_LOW = 1 << 18


def wall_ms():
    return int(time.time() * 1000)


def emit(event):
    sys.stdout.write(json.dumps(event) + "\n")
    sys.stdout.flush()


class Paced(MediaStreamTrack):
    """A track whose frames are due at a steady rate from the first one asked for."""

    def __init__(self, per_second):
        super().__init__()
        self.per_second = per_second
        self.sent = 0
        self.start = None

    async def due(self):
        """Waits for the next frame's time, and gives its number."""
        if self.readyState != "live":
            raise MediaStreamError
        if self.start is None:
            self.start = time.monotonic()
        delay = self.start + self.sent / self.per_second - time.monotonic()
        if delay > 0:
            await asyncio.sleep(delay)
        self.sent += 1
        return self.sent - 1


class Voice(Paced):
    """The persona's voice: 20 ms blocks in real time, a tone while let through, a click when asked."""

    kind = "audio"

    def __init__(self, call):
        super().__init__(RATE / BLOCK)
        self.call = call
        self.on = False
        self.click = False
        self.phase = 0

    async def recv(self):
        number = await self.due()
        samples = numpy.zeros(BLOCK, dtype=numpy.float64)
        if self.on:
            steps = numpy.arange(self.phase, self.phase + BLOCK)
            samples = TONE_LEVEL * numpy.sin(2 * math.pi * TONE_HERTZ * steps / RATE)
        self.phase = (self.phase + BLOCK) % RATE
        if self.click:
            self.click = False
            samples[:96] = 0.9
            self.call.tell({"ev": "clicked", "at": wall_ms()})
        frame = AudioFrame.from_ndarray(
            (samples * 32767).astype(numpy.int16).reshape(1, -1), format="s16", layout="mono"
        )
        frame.sample_rate = RATE
        frame.pts = number * BLOCK
        frame.time_base = fractions.Fraction(1, RATE)
        return frame


class Face(Paced):
    """The persona's face: the latest picture that the service drew, at a steady rate."""

    kind = "video"

    def __init__(self):
        super().__init__(PICTURE_RATE)
        self.picture = numpy.full((240, 320, 3), (38, 52, 74), dtype=numpy.uint8)

    async def recv(self):
        number = await self.due()
        frame = VideoFrame.from_ndarray(self.picture, format="rgb24")
        frame.pts = number * (90000 // PICTURE_RATE)
        frame.time_base = fractions.Fraction(1, 90000)
        return frame


class Inbound:
    """RTP that arrived from the player for one kind of media, as it came off the wire. What was lost is counted as a
    receiver report counts it (RFC 3550, A.3): the packets that the sequence numbers say were sent, less those that
    came. Each second from the first packet on gets its own counts."""

    def __init__(self):
        self.packets = 0
        self.bytes = 0
        self.payload_types = set()
        self.mids = set()
        self.without_mid = 0
        self.last_packet_at = None
        self.first_sequence = None
        # The highest sequence number seen, extended by its wraps.
        self.highest_sequence = None
        self.seconds = []
        self.second_ends = None
        self.at_second = (0, 0, 0)

    def lost(self):
        if self.first_sequence is None:
            return 0
        return self.highest_sequence - self.first_sequence + 1 - self.packets

    def count(self, packet, size):
        self.packets += 1
        self.bytes += size
        self.payload_types.add(packet.payload_type)
        if packet.extensions.mid is not None:
            self.mids.add(packet.extensions.mid)
        else:
            self.without_mid += 1
        self.last_packet_at = wall_ms()
        sequence = packet.sequence_number
        if self.first_sequence is None:
            self.first_sequence = self.highest_sequence = sequence
            self.second_ends = time.monotonic() + 1
            return
        ahead = (sequence - self.highest_sequence) & 0xFFFF
        if ahead < 0x8000:
            self.highest_sequence += ahead

    def tick(self):
        """Closes each second that has ended since the last tick."""
        while self.second_ends is not None and time.monotonic() >= self.second_ends:
            now = (self.packets, self.lost(), self.bytes)
            self.seconds.append({key: now[i] - self.at_second[i] for i, key in enumerate(("packets", "lost", "bytes"))})
            self.at_second = now
            self.second_ends += 1

    def describe(self):
        return {
            "packets": self.packets,
            "bytes": self.bytes,
            "lost": self.lost(),
            "seconds": self.seconds,
            "payloadTypes": sorted(self.payload_types),
            "mids": sorted(self.mids),
            "withoutMid": self.without_mid,
            "lastPacketAt": self.last_packet_at,
        }


class Hearing:
    """The trainee's sound: its level, its loudest tone, clipped samples and onsets."""

    def __init__(self, call):
        self.call = call
        self.squares = 0.0
        self.counted = 0
        self.peak = 0.0
        self.clipped = 0
        self.tone_hertz = 0.0
        self.tone_decibels = -1000.0
        self.window = numpy.zeros(0)
        self.quiet_until = 0.0
        self.hann = numpy.hanning(TONE_WINDOW)

    def take(self, frame):
        raw = frame.to_ndarray()
        channels = len(frame.layout.channels)
        if frame.format.name in ("s16", "s16p"):
            clipped = int(numpy.count_nonzero((raw >= 32767) | (raw <= -32768)))
            values = raw.astype(numpy.float64) / 32768
        else:
            values = raw.astype(numpy.float64)
            clipped = int(numpy.count_nonzero(numpy.abs(values) >= 1))
        # Packed formats interleave the channels in one row; planar ones give a row each.
        mono = values.reshape(-1, channels).mean(axis=1) if values.shape[0] == 1 else values.mean(axis=0)
        self.clipped += clipped // channels
        rms = float(numpy.sqrt(numpy.mean(mono**2))) if mono.size else 0.0
        self.call.tell({"ev": "level", "level": rms})
        if rms > SILENCE_RMS:
            self.squares += float(numpy.sum(mono**2))
            self.counted += mono.size
        self.peak = max(self.peak, float(numpy.max(numpy.abs(mono))) if mono.size else 0.0)
        now = time.time()
        loud = numpy.nonzero(numpy.abs(mono) > ONSET_LEVEL)[0]
        if loud.size:
            at = now - (mono.size - loud[0]) / RATE
            if at > self.quiet_until:
                self.call.tell({"ev": "onset", "at": int(at * 1000)})
            self.quiet_until = now + ONSET_QUIET_SECONDS
        self.window = numpy.concatenate((self.window, mono))[-TONE_WINDOW:]
        if self.window.size == TONE_WINDOW:
            spectrum = numpy.abs(numpy.fft.rfft(self.window * self.hann))
            best = int(numpy.argmax(spectrum[1:])) + 1
            # The amplitude of a sine at the peak's bin, in dB of full scale.
            amplitude = 2 * spectrum[best] / numpy.sum(self.hann)
            decibels = 20 * math.log10(amplitude) if amplitude > 0 else -1000.0
            if decibels > self.tone_decibels:
                self.tone_decibels = decibels
                self.tone_hertz = best * RATE / TONE_WINDOW

    def describe(self):
        return {
            "traineeTone": {"hertz": self.tone_hertz, "decibels": self.tone_decibels},
            "traineeLevel": {
                "rms": math.sqrt(self.squares / self.counted) if self.counted else 0.0,
                "peak": self.peak,
                "clipped": self.clipped,
            },
        }


# What the far end does on the wire, shared by the patches below. One call runs in each process, so the patches may
# be the classes' own.
wire = {"quiet": False, "sctp_silent": False, "inbound": None}
# What the player asked of the picture it receives: keyframes (PLI) and packets sent again (NACK).
feedback = {"pli": 0, "nack": 0, "nackedPackets": 0, "lastPliAt": None, "lastNackAt": None}


def still_counted(data):
    """Whether a datagram that comes while quiet still goes in, to be counted: RTP and RTCP (RFC 7983), so that what the
    player sends after it should have stopped shows in `lastPacketAt`. Nothing that comes in is answered meanwhile."""
    return len(data) > 0 and 128 <= data[0] <= 191


def patch_opus_decoder():
    """The stack decodes only 20 ms Opus packets, where RFC 7587 has a receiver take any up to 120 ms, as browsers do:
    a sender under a rate cap sends longer ones, for fewer headers."""
    from aiortc.codecs import opus
    from aiortc.codecs._opus import ffi, lib

    most = RATE * 120 // 1000

    def decode(self, encoded_frame):
        samples = ffi.new("int16_t[]", most * opus.CHANNELS)
        length = lib.opus_decode(self.decoder, encoded_frame.data, len(encoded_frame.data), samples, most, 0)
        if length <= 0:
            return []
        frame = AudioFrame(format="s16", layout="stereo", samples=length)
        frame.planes[0].update(bytes(ffi.buffer(samples, length * opus.CHANNELS * opus.SAMPLE_WIDTH)))
        frame.pts = encoded_frame.timestamp
        frame.sample_rate = opus.SAMPLE_RATE
        frame.time_base = opus.TIME_BASE
        return [frame]

    opus.OpusDecoder.decode = decode


def patch_transports():
    """Lets the modes reach into the stack: what arrives is counted, and silence can be imposed."""

    received = aioice.ice.StunProtocol.datagram_received
    send_data = aioice.ice.StunProtocol.send_data
    send_stun = aioice.ice.StunProtocol.send_stun

    def datagram_received(self, data, addr):
        if not wire["quiet"] or still_counted(data):
            received(self, data, addr)

    async def quiet_send_data(self, data, addr):
        if not wire["quiet"]:
            await send_data(self, data, addr)

    def quiet_send_stun(self, message, addr):
        if not wire["quiet"]:
            send_stun(self, message, addr)

    aioice.ice.StunProtocol.datagram_received = datagram_received
    aioice.ice.StunProtocol.send_data = quiet_send_data
    aioice.ice.StunProtocol.send_stun = quiet_send_stun

    handle_rtp = RTCDtlsTransport._handle_rtp_data

    async def counted_rtp(self, data, arrival_time_ms):
        if wire["inbound"] is not None:
            try:
                packet = RtpPacket.parse(data, self._rtp_header_extensions_map)
                wire["inbound"](packet, len(data))
            except ValueError:
                pass
        await handle_rtp(self, data, arrival_time_ms)

    RTCDtlsTransport._handle_rtp_data = counted_rtp

    handle_rtcp = RTCDtlsTransport._handle_rtcp_data

    async def counted_rtcp(self, data):
        try:
            for packet in RtcpPacket.parse(data):
                if isinstance(packet, RtcpPsfbPacket) and packet.fmt == RTCP_PSFB_PLI:
                    feedback["pli"] += 1
                    feedback["lastPliAt"] = wall_ms()
                elif isinstance(packet, RtcpRtpfbPacket) and packet.fmt == RTCP_RTPFB_NACK:
                    feedback["nack"] += 1
                    feedback["nackedPackets"] += len(packet.lost)
                    feedback["lastNackAt"] = wall_ms()
        except ValueError:
            pass
        await handle_rtcp(self, data)

    RTCDtlsTransport._handle_rtcp_data = counted_rtcp

    receive_chunk = RTCSctpTransport._receive_chunk
    send_chunk = RTCSctpTransport._send_chunk

    async def silent_receive(self, chunk):
        if not wire["sctp_silent"]:
            await receive_chunk(self, chunk)

    async def silent_send(self, chunk):
        if not wire["sctp_silent"]:
            await send_chunk(self, chunk)

    RTCSctpTransport._receive_chunk = silent_receive
    RTCSctpTransport._send_chunk = silent_send


def sections(sdp):
    """The session part and the media sections of a description, each as its lines."""
    lines = [line for line in sdp.replace("\r\n", "\n").split("\n") if line]
    parts = [[]]
    for line in lines:
        if line.startswith("m="):
            parts.append([])
        parts[-1].append(line)
    return parts


def joined(parts):
    return "\r\n".join(line for part in parts for line in part) + "\r\n"


def kind_of(section):
    return section[0][2:].split(" ", 1)[0]


def mid_of(section):
    return next((line[6:] for line in section if line.startswith("a=mid:")), None)


def payload_kinds(sdp):
    """The kind of each payload type that the description's sections name."""
    kinds = {}
    for section in sections(sdp)[1:]:
        for payload_type in section[0].split(" ")[3:]:
            if payload_type.isdigit():
                kinds[int(payload_type)] = kind_of(section)
    return kinds


def reject(sdp, kinds):
    """The sections of those kinds with port 0 and out of the BUNDLE group."""
    parts = sections(sdp)
    rejected = set()
    for section in parts[1:]:
        if kind_of(section) in kinds:
            fields = section[0].split(" ")
            fields[1] = "0"
            section[0] = " ".join(fields)
            rejected.add(mid_of(section))
    for i, line in enumerate(parts[0]):
        if line.startswith("a=group:BUNDLE"):
            kept = [mid for mid in line.split(" ")[1:] if mid not in rejected]
            parts[0][i] = " ".join(["a=group:BUNDLE"] + kept)
    return joined(parts)


def random_fingerprints(sdp, algorithm):
    size = {"sha-256": 32, "sha-512": 64}[algorithm]
    value = ":".join(f"{byte:02X}" for byte in os.urandom(size))
    return re.sub(r"a=fingerprint:\S+ \S+", f"a=fingerprint:{algorithm} {value}", sdp)


def name_video_codec(sdp, name):
    """The answer's video codec renamed, on its payload type; what is sent stays as it was."""
    parts = sections(sdp)
    for section in parts[1:]:
        if kind_of(section) != "video":
            continue
        payload_type = section[0].split(" ")[3]
        kept = [line for line in section if not line.startswith(f"a=fmtp:{payload_type} ")]
        for i, line in enumerate(kept):
            if line.startswith(f"a=rtpmap:{payload_type} "):
                kept[i] = f"a=rtpmap:{payload_type} {name}/90000"
                if name.upper() == "H264":
                    profile = "level-asymmetry-allowed=1;packetization-mode=1;profile-level-id=42e01f"
                    kept.insert(i + 1, f"a=fmtp:{payload_type} {profile}")
                break
        section[:] = kept
    return joined(parts)


def renumbered_opus(sdp, payload_type):
    """The audio section's Opus on another payload type, in its m= line and in each attribute that names it."""
    parts = sections(sdp)
    for section in parts[1:]:
        if kind_of(section) != "audio":
            continue
        old = next((line.split(" ")[0][9:] for line in section if re.match(r"a=rtpmap:\d+ opus/", line, re.I)), None)
        if old is None:
            continue
        fields = section[0].split(" ")
        section[0] = " ".join(fields[:3] + [str(payload_type) if field == old else field for field in fields[3:]])
        section[1:] = [re.sub(rf"^(a=(?:rtpmap|fmtp|rtcp-fb)):{old}\b", rf"\g<1>:{payload_type}", line)
                       for line in section[1:]]
    return joined(parts)


def with_setup(sdp, setup):
    return re.sub(r"a=setup:\w+", f"a=setup:{setup}", sdp)


class Call:
    def __init__(self, id):
        self.id = id
        self.pc = None
        self.modes = {}
        self.voice = Voice(self)
        self.face = Face()
        self.hearing = Hearing(self)
        self.inbound = {"audio": Inbound(), "video": Inbound()}
        self.kinds = {}
        self.channel = None
        self.connected_at = None
        self.timers = []
        self.closed = False

    def tell(self, event):
        emit({"id": self.id, **event})

    def measured(self):
        for inbound in self.inbound.values():
            inbound.tick()
        self.tell(
            {
                "ev": "measured",
                **self.hearing.describe(),
                "inboundAudio": self.inbound["audio"].describe(),
                "inboundVideo": self.inbound["video"].describe(),
                "feedback": dict(feedback),
            }
        )

    def count(self, packet, size):
        kind = self.kinds.get(packet.payload_type)
        if kind in self.inbound:
            self.inbound[kind].count(packet, size)

    async def offer(self, sdp, modes):
        self.modes = modes
        self.kinds = payload_kinds(sdp)
        wire["inbound"] = self.count
        pc = self.pc = RTCPeerConnection()

        @pc.on("connectionstatechange")
        async def on_state():
            self.tell({"ev": "state", "state": pc.connectionState, "at": wall_ms()})
            if pc.connectionState == "connected" and self.connected_at is None:
                self.connected_at = time.monotonic()
                self.arm_modes()

        @pc.on("datachannel")
        def on_channel(channel):
            if channel.label != "session":
                return
            self.channel = channel
            self.tell({"ev": "channel", "state": "open", "at": wall_ms()})

            @channel.on("message")
            def on_message(message):
                self.tell({"ev": "message", "text": message if isinstance(message, str) else message.hex()})

            @channel.on("close")
            def on_close():
                self.tell({"ev": "channel", "state": "closed", "at": wall_ms()})

        @pc.on("track")
        def on_track(track):
            if track.kind == "audio":
                self.timers.append(asyncio.ensure_future(self.listen(track)))

        await pc.setRemoteDescription(RTCSessionDescription(sdp=sdp, type="offer"))
        rejects = set(modes.get("answerRejects") or [])
        for transceiver in pc.getTransceivers():
            kind = transceiver.kind
            if kind == "audio":
                transceiver.sender.replaceTrack(self.voice)
                transceiver.direction = modes.get("audioDirection") or "sendrecv"
                if modes.get("opusPayloadType") is not None and modes.get("sendsOfferedOpus"):
                    self.expect_opus_also_on(transceiver, int(modes["opusPayloadType"]))
                elif modes.get("opusPayloadType") is not None:
                    self.renumber_opus(transceiver, int(modes["opusPayloadType"]))
            else:
                transceiver.sender.replaceTrack(self.face)
                transceiver.direction = "sendonly"
            # A section rejected sends nothing, unless its video is sent regardless.
            if kind in rejects and not (kind == "video" and modes.get("sendRejectedVideo")):
                transceiver.direction = "inactive"
        if "application" in rejects or modes.get("sctpSilent"):
            wire["sctp_silent"] = True
        answer = await pc.createAnswer()
        local = answer.sdp
        if modes.get("dtlsRole"):
            # aiortc takes its own DTLS role from the description it is given.
            local = with_setup(local, modes["dtlsRole"])
        await pc.setLocalDescription(RTCSessionDescription(sdp=local, type="answer"))
        sent = pc.localDescription.sdp
        # The answer may number a codec otherwise than the offer did, and the player sends on the answer's number.
        self.kinds.update(payload_kinds(sent))
        if modes.get("opusPayloadType") is not None and modes.get("sendsOfferedOpus"):
            sent = renumbered_opus(sent, int(modes["opusPayloadType"]))
            self.kinds.update(payload_kinds(sent))
        if rejects:
            sent = reject(sent, rejects)
        if modes.get("answerVideoCodec"):
            sent = name_video_codec(sent, modes["answerVideoCodec"])
        if modes.get("fingerprint"):
            sent = random_fingerprints(sent, modes["fingerprint"][len("random-") :])
        for transport in {t.sender.transport for t in pc.getTransceivers() if t.sender.transport}:

            @transport.on("statechange")
            def on_dtls(transport=transport):
                self.tell({"ev": "dtls", "state": transport.state, "at": wall_ms()})

        self.timers.append(asyncio.ensure_future(self.report()))
        self.tell({"ev": "answer", "sdp": sent})

    @staticmethod
    def renumber_opus(transceiver, payload_type):
        """Opus answered with another payload type than offered; it is sent and expected on that one."""
        for codec in transceiver._codecs:
            if codec.mimeType.lower() == "audio/opus":
                codec.payloadType = payload_type

    @staticmethod
    def expect_opus_also_on(transceiver, payload_type):
        """The answer gives Opus another number, which the far end expects it on, while it goes on sending on the
        offer's number: each end sends on the numbers that the other's description gave (RFC 3264 §5.1)."""
        receiver = transceiver.receiver
        receive = receiver.receive

        async def receive_both(parameters):
            # A list of its own: the sender's codecs are the same list, and it goes on sending on the offer's number.
            opus = [codec for codec in parameters.codecs if codec.mimeType.lower() == "audio/opus"]
            parameters.codecs = parameters.codecs + [dataclasses.replace(codec, payloadType=payload_type) for codec in opus]
            await receive(parameters)

        receiver.receive = receive_both

    def arm_modes(self):
        modes = self.modes
        later = asyncio.get_event_loop().call_later
        if modes.get("leaveAfterSeconds") is not None:
            later(float(modes["leaveAfterSeconds"]), lambda: asyncio.ensure_future(self.leave()))
        if modes.get("goQuietAfterSeconds") is not None:
            later(float(modes["goQuietAfterSeconds"]), self.go_quiet)
        if modes.get("changeSsrcAfterSeconds") is not None:
            later(float(modes["changeSsrcAfterSeconds"]), self.change_ssrc)
        if modes.get("abortAfterSeconds") is not None:
            later(float(modes["abortAfterSeconds"]), lambda: asyncio.ensure_future(self.abort()))
        if modes.get("closeChannelAfterSeconds") is not None:
            later(float(modes["closeChannelAfterSeconds"]), self.close_channel)

    async def leave(self):
        # SCTP ABORT, DTLS close_notify, then the ICE sockets are closed; the signalling stays.
        self.tell({"ev": "mode", "mode": "left", "at": wall_ms()})
        await self.pc.close()

    async def abort(self):
        # An ABORT chunk, after which the association says nothing more; DTLS, ICE and the media go on.
        self.tell({"ev": "mode", "mode": "aborted", "at": wall_ms()})
        await self.pc.sctp._abort()
        wire["sctp_silent"] = True

    def close_channel(self):
        # The channel's stream is reset; the association, DTLS and the media go on.
        self.tell({"ev": "mode", "mode": "channel closed", "at": wall_ms()})
        if self.channel:
            self.channel.close()

    async def flood(self, text, count):
        # `count` messages of `text` at `FLOOD_PER_SECOND`; "mode" tells when the last of them has left the buffer.
        channel = self.channel
        if channel is None or channel.readyState != "open":
            return
        aioice.ice.CONSENT_FAILURES = FLOOD_CONSENT_FAILURES
        drained = asyncio.Event()
        channel.bufferedAmountLowThreshold = FLOOD_BUFFER_LOW
        channel.on("bufferedamountlow", drained.set)
        began = wall_ms()
        start = time.monotonic()
        batch = int(FLOOD_PER_SECOND * FLOOD_BATCH_SECONDS)
        for sent in range(0, count, batch):
            await asyncio.sleep(max(0.0, start + sent / FLOOD_PER_SECOND - time.monotonic()))
            if channel.bufferedAmount > FLOOD_BUFFER_HIGH:
                drained.clear()
                await drained.wait()
            if channel.readyState != "open":
                return
            for _ in range(min(batch, count - sent)):
                channel.send(text)
        while channel.bufferedAmount > 0 and channel.readyState == "open":
            await asyncio.sleep(0.01)
        self.tell({"ev": "mode", "mode": "flooded", "began": began, "at": wall_ms(), "count": count})

    def go_quiet(self):
        wire["quiet"] = True
        self.tell({"ev": "mode", "mode": "quiet", "at": wall_ms()})

    def change_ssrc(self):
        for transceiver in self.pc.getTransceivers():
            if transceiver.kind != "audio":
                continue
            sender = transceiver.sender
            old = sender._ssrc
            sender._ssrc = random.getrandbits(32)
            if sender.transport:
                sender.transport._rtp_router.register_sender(sender, ssrc=sender._ssrc)
            self.tell({"ev": "mode", "mode": "ssrc", "from": old, "to": sender._ssrc, "at": wall_ms()})

    async def listen(self, track):
        try:
            while True:
                self.hearing.take(await track.recv())
        except MediaStreamError:
            pass

    async def report(self):
        while not self.closed:
            self.measured()
            await asyncio.sleep(MEASURE_EVERY_SECONDS)

    async def candidate(self, message):
        text = message.get("candidate") or ""
        if text.startswith("candidate:"):
            text = text[len("candidate:") :]
        if not text or self.pc is None:
            return
        candidate = candidate_from_sdp(text)
        candidate.sdpMid = message.get("sdpMid")
        candidate.sdpMLineIndex = message.get("sdpMLineIndex")
        if candidate.sdpMid is None and candidate.sdpMLineIndex is None:
            candidate.sdpMLineIndex = 0
        await self.pc.addIceCandidate(candidate)

    def picture(self, message):
        width, height = int(message["width"]), int(message["height"])
        rows = numpy.frombuffer(base64.b64decode(message["rgb"]), dtype=numpy.uint8)
        self.face.picture = rows.reshape(height, width, 3)

    async def close(self):
        if self.closed:
            return
        self.closed = True
        self.measured()
        if self.pc is not None:
            await self.pc.close()
        self.measured()
        for timer in self.timers:
            timer.cancel()


async def main():
    if os.environ.get("AIORTC_PEER_LOG"):
        # aiortc's and aioice's own account of the wire, added to that file.
        logging.basicConfig(
            filename=os.environ["AIORTC_PEER_LOG"], level=logging.DEBUG, format="%(asctime)s %(name)s %(message)s"
        )
    patch_transports()
    patch_opus_decoder()
    loop = asyncio.get_event_loop()
    reader = asyncio.StreamReader(limit=1 << 24)
    await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)
    calls = {}
    emit({"ev": "ready"})
    while True:
        line = await reader.readline()
        if not line:
            break
        try:
            message = json.loads(line)
        except ValueError:
            continue
        id = message.get("id")
        call = calls.setdefault(id, Call(id))
        op = message.get("op")
        try:
            if op == "offer":
                await call.offer(message["sdp"], message.get("modes") or {})
            elif op == "candidate":
                await call.candidate(message)
            elif op == "send":
                if call.channel is not None and call.channel.readyState == "open":
                    call.channel.send(message["text"])
            elif op == "flood":
                asyncio.ensure_future(call.flood(message["text"], int(message["count"])))
            elif op == "voice":
                call.voice.on = bool(message.get("on"))
            elif op == "click":
                call.voice.click = True
            elif op == "picture":
                call.picture(message)
            elif op == "close":
                await call.close()
                break
            else:
                call.tell({"ev": "error", "message": f"no operation {op}"})
        except Exception as error:  # noqa: BLE001 - every failure goes back to the service
            call.tell({"ev": "error", "message": f"{type(error).__name__}: {error}"})
    for call in calls.values():
        await call.close()


if __name__ == "__main__":
    asyncio.run(main())
