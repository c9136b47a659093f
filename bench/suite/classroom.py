"""What streaming a headset's view to a class costs the headset, with the local platform's streaming service."""

import json
import os
import subprocess
import time
import urllib.request
from statistics import median

from . import rig
from .rig import Row

# What the player's encoder is given, and how it encodes.
PICTURE_SIZE, PICTURE_RATE = "1280x720", 30
X264 = ["-c:v", "libx264", "-preset", "veryfast", "-tune", "zerolatency", "-b:v", "2500k", "-g", "30", "-bf", "0",
        "-threads", "1", "-x264-params", "aud=1"]


def get(server, call):
    address = server.address.replace("graphql", "admin/" + call)
    with urllib.request.build_opener(urllib.request.ProxyHandler({})).open(address) as answer:
        return json.load(answer)


def enter_code(player, code):
    player.do("click text=Sign in", "wait #code-field", *(f"click #key-{digit}" for digit in code),
              "click #signin-button")


def register(player):
    """A headset of the organisation, with a trainee signed in on it."""
    enter_code(player, "700006")
    player.do("click #continue-button")
    enter_code(player, "123456")
    player.do("wait text=Hi Robin")


def headset(server, home):
    return rig.player(server, home, "--device", "quest")


def play(player, seconds):
    """CPU seconds, and frames late in a thousand drawn, over the middle of the clip, which leaves out the stream's
    start and the fades."""
    player.do("click .scenario-card", "wait text=Start scenario", "click text=Start scenario", "sleep 3", "frames")
    before = player.cpu_seconds()
    time.sleep(seconds - 4)
    used = player.cpu_seconds() - before
    drawn, _, late = player.frames()
    player.do("wait text=Finish", "click text=Finish", "wait #score-close", "click #score-close")
    return used, 1000 * late / max(drawn, 1)


def encode_with_ffmpeg(recording, start, seconds):
    """The CPU seconds that ffmpeg takes to encode those pictures of the recording as the player does, from the same
    pixels as the player reads back. Decoding them is left out."""
    decoder = subprocess.Popen(["ffmpeg", "-nostdin", "-v", "error", "-ss", str(start), "-t", str(seconds),
                                "-i", recording, "-f", "rawvideo", "-pix_fmt", "rgba", "-"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    encoder = subprocess.Popen(["ffmpeg", "-nostdin", "-v", "error", "-f", "rawvideo", "-pix_fmt", "rgba",
                                "-s", PICTURE_SIZE, "-r", str(PICTURE_RATE), "-i", "-", *X264, "-f", "h264", "-y",
                                os.devnull], stdin=decoder.stdout, stderr=subprocess.DEVNULL)
    decoder.stdout.close()
    _, status, usage = os.wait4(encoder.pid, 0)
    decoder.wait()
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError("ffmpeg could not encode the recording " + recording)
    return usage.ru_utime + usage.ru_stime


def streaming(options):
    """Two headsets play the same 4K scenario in turn, one of them in a class that records it.

    A loaded machine makes some frames late whatever the player does, and more in one pass than in the next. So the
    two headsets take turns in pairs of passes, each pair led by the other headset than the one before, so that a
    load that rises or falls weighs on both; a pass counts its late frames in a thousand drawn. What streaming adds
    is the median of the pairs' differences, and it is held against how much two passes without streaming differ,
    one after the other, in the same run."""
    seconds, pairs = options.seconds, options.runs + 2
    on, off, reference = [], [], []
    with rig.platform(video=rig.clip(seconds)) as server, rig.scratch() as streamed, rig.scratch() as alone:
        for home in (alone, streamed):
            with headset(server, home) as player:
                register(player)
                if home == streamed:
                    server.post("devices/latest/cohort", name="Room 2", recordingEnabled=True)
                player.do("click .scenario-card", "click text=Download scenario", "wait text=Start scenario",
                          "click #close-button")
        for pair in range(pairs):
            for home in (alone, streamed) if pair % 2 == 0 else (streamed, alone):
                with headset(server, home) as player:
                    player.do("wait text=Hi Robin")
                    (on if home == streamed else off).append(play(player, seconds))
            recording = max(get(server, "recordings"), key=lambda recording: recording["seconds"] or 0)
            if not recording["file"] or recording["seconds"] < seconds - 4:
                raise RuntimeError(f"The stream was not recorded: {recording}")
            reference.append(encode_with_ffmpeg(recording["file"], 3, seconds - 4))

    cpu_on, cpu_off = (median(used for used, _ in passes) for passes in (on, off))
    yield Row("Streaming: the headset's CPU, on against off", cpu_on, cpu_off, "s")
    yield Row("Streaming: CPU it adds against ffmpeg encoding it", cpu_on - cpu_off, median(reference), "s", 1.5)
    late_on, late_off = ([late for _, late in passes] for passes in (on, off))
    added = median(with_it - without for with_it, without in zip(late_on, late_off))
    noise = median(abs(later - earlier) for earlier, later in zip(late_off, late_off[1:]))
    yield Row("Streaming: headset frames late with it on", median(late_on), unit="in 1000")
    yield Row("Streaming: headset frames late with it off", median(late_off), unit="in 1000")
    yield Row("Streaming: frames late, one pass off to the next", noise, unit="in 1000")
    yield Row("Streaming: headset frames late because of it", max(0.0, added - noise), unit="in 1000", at_most=0)
