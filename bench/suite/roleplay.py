"""A role-play played in the whole player, as a tablet in a 1280 x 720 window: clicks in the microphone's file, heard
where a headless browser's peer connection has decoded them, against that browser's own plain pair of peers; and the
frames while a call starts, against those of the introduction card before it."""

import json
import os
import re
import ssl
import struct
import subprocess
import threading
import time
import urllib.request
import wave
from contextlib import contextmanager, nullcontext
from statistics import median

from . import rig

RATE = 48000
# The clicks come once the persona's greeting is over, and far enough apart that none falls into the quiet that the
# browser's onset detector keeps after the one before. A click waits up to 20 ms for the rest of its codec frame: 3.5 ms
# beyond the even 1.5 s sets the six of a call at places all over a frame, where every one would otherwise fall at the
# same place and take one wait.
FIRST_CLICK = 7.0
CLICK_EVERY = 1.5035
CLICKS = 6
AUTHORITY = rig.ROOT / "build/local-ca"
# The persona greets and then keeps quiet: an answer to a click would shut the microphone's turn gate over the next.
SCRIPT = {"persona": ["Hi."], "waitForTraineeSeconds": 600, "hangUp": False, "farEnd": "browser"}


def click_file(path):
    """Silence with a click of 2 ms at full tilt at each of the times, as mono 16-bit PCM."""
    samples = [0] * int((FIRST_CLICK + CLICK_EVERY * CLICKS + 2) * RATE)
    for number in range(CLICKS):
        start = int((FIRST_CLICK + number * CLICK_EVERY) * RATE)
        samples[start:start + 96] = [int(0.9 * 32767)] * 96
    with wave.open(str(path), "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(2)
        file.setframerate(RATE)
        file.writeframes(struct.pack(f"<{len(samples)}h", *samples))


def fetch(url):
    context = ssl.create_default_context(cafile=str(AUTHORITY / "ca.pem"))
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}), urllib.request.HTTPSHandler(context=context))
    with opener.open(url, timeout=120) as answer:
        return json.load(answer)


@contextmanager
def served(content):
    """The platform over HTTPS with the scenarios in `content`, and the origin of its avatar service."""
    with rig.running(["node", rig.ROOT / "tools/local-platform/server.js", "--port", "0", "--content", content,
                      "--tls", AUTHORITY]) as server:
        address = server.stdout.readline().split()[1]
        service = server.stdout.readline().split()[-1]
        if not service.startswith("https://"):
            raise RuntimeError("the platform started no avatar service: is nuvaro-avatar-service built?")
        yield rig.Platform(address), service[:-len("/v1")] if service.endswith("/v1") else service


@contextmanager
def roleplay_platform():
    """The platform over HTTPS with one role-play, and the origin of its avatar service."""
    with rig.scratch() as content:
        folder = content / "1"
        folder.mkdir()
        (folder / "cover.jpg").symlink_to(rig.cover())
        (folder / "scenario.json").write_text(json.dumps({
            "id": "101", "draftId": "1", "name": "Scenario 1", "kind": "ROLEPLAY", "imageUrl": "cover.jpg",
            "primaryLocale": "EN", "locales": ["EN"], "directlyAccessible": True, "scenes": [],
            "roleplay": {"personaName": "Dana", "briefing": "Dana's pallets are late.", "maxDurationSeconds": 600,
                         "conversation": SCRIPT}}))
        with served(content) as platform:
            yield platform


class TimedLog:
    """The player's standard error, each line with the wall-clock time at which it came."""

    def __init__(self, stream, file):
        self.lines = []
        self.changed = threading.Condition()
        self.thread = threading.Thread(target=self.read, args=(stream, file), daemon=True)
        self.thread.start()

    def read(self, stream, file):
        for line in stream:
            now = time.time()
            file.write(line)
            file.flush()
            with self.changed:
                self.lines.append((now, line))
                self.changed.notify_all()

    def wait_for(self, pattern, timeout=120):
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                for at, line in self.lines:
                    if match := re.search(pattern, line):
                        return at, match
                left = deadline - time.monotonic()
                if left <= 0 or not self.thread.is_alive():
                    raise RuntimeError(f"the player never logged {pattern!r}")
                self.changed.wait(left)


def player_command(server, home, microphone):
    command = [rig.PROGRAMS / "nuvaro-player", "--size", "1280x720", "--server", server.address, "--script", "-",
               "--data-root", home / "data", "--microphone", microphone]
    environment = {**os.environ, "XDG_CONFIG_HOME": str(home / "config"), "SSL_CERT_FILE": str(AUTHORITY / "ca.pem")}
    return command, environment


def open_introduction(player):
    player.sign_in()
    player.do("click text=Scenarios", "click text=Scenario 1", "click text=Start scenario",
              "click text=Allow microphone", "wait #roleplay-start")


def call_in_player(server, service, home):
    """One call: the delay of each click that the browser heard, in ms from where it lay in the microphone's file, and
    the delays of the browser's own plain pair, measured right after it."""
    microphone = home / "clicks.wav"
    click_file(microphone)
    command, environment = player_command(server, home, microphone)
    with (home / "player.log").open("w") as file, \
            rig.running(command, stdin=subprocess.PIPE, stderr=subprocess.PIPE, env=environment) as process:
        log = TimedLog(process.stderr, file)
        player = rig.Player(process, home / "player.log")
        open_introduction(player)
        player.do("click #roleplay-start")
        # The file plays from the moment the microphone was asked for, which the line tells.
        logged, opened = log.wait_for(r"the microphone took (\d+) ms to open")
        started = logged * 1000 - int(opened.group(1))
        player.do("wait-log [roleplay] the conversation has begun")
        time.sleep(max(0.0, started / 1000 + FIRST_CLICK + CLICK_EVERY * CLICKS + 1 - time.time()))
        # The one going on: those before it have ended.
        onsets = next(call for call in fetch(service + "/admin/conversations") if not call["ended"])["traineeOnsets"]
        pair = fetch(service + "/admin/browser-pair")["delays"]
        # Ending as a trainee would, so that the service frees its one slot for the next call at once.
        print("quit", file=process.stdin, flush=True)
        process.wait(60)
    delays = []
    for number in range(CLICKS):
        spoken = started + (FIRST_CLICK + number * CLICK_EVERY) * 1000
        delays += [onset - spoken for onset in onsets if spoken - 50 <= onset < spoken + CLICK_EVERY * 1000 - 50][:1]
    return delays, pair


@contextmanager
def loaded():
    """A worker on every core, as other work on a shared machine would be."""
    workers = subprocess.Popen(["stress-ng", "--cpu", str(os.cpu_count()), "--quiet"], stdout=subprocess.DEVNULL)
    try:
        time.sleep(5)
        yield
    finally:
        workers.terminate()
        workers.wait()


def whole_call(options):
    """Mouth to ear in the whole player, from the microphone's file to what the far end decoded, on the machine as it
    is and with every core busy besides. A click that the browser never heard counts as infinitely late."""
    with roleplay_platform() as (server, service):
        for condition, load in (("", nullcontext), (" under load", loaded)):
            ours, theirs, missed = [], [], 0
            with load():
                for _ in range(options.runs):
                    with rig.scratch() as home:
                        delays, pair = call_in_player(server, service, home)
                    missed += CLICKS - len(delays)
                    ours += delays
                    theirs += pair
            yield rig.Row(f"Role-play in the player{condition}: click, trainee to browser, against a browser peer pair",
                          median(ours + [float("inf")] * missed), median(theirs), "ms", 1.3)


def call_start_frames(server, home):
    """The longest frame from Start conversation to the data channel's opening, and the longest of two calm seconds of
    the call a little later, which draws the persona's picture as every frame of the start draws the room, in
    milliseconds."""
    microphone = home / "clicks.wav"
    click_file(microphone)
    command, environment = player_command(server, home, microphone)
    with (home / "player.log").open("w") as file, \
            rig.running(command, stdin=subprocess.PIPE, stderr=file, env=environment) as process:
        player = rig.Player(process, home / "player.log")
        open_introduction(player)
        player.frames()
        player.do("click #roleplay-start", "wait-log [Anam] data channel open")
        starting = player.frames()[1]
        player.do("sleep 2")
        player.frames()
        player.do("sleep 2")
        calm = player.frames()[1]
        print("quit", file=process.stdin, flush=True)
        process.wait(60)
    return calm, starting


def call_start(options):
    """Opening the microphone and making the call's pipeline take a while, the more so on a busy machine: the room
    keeps its frames meanwhile, as long as those of a call under way."""
    with roleplay_platform() as (server, _):
        for condition, load in (("", nullcontext), (" under load", loaded)):
            calm, starting = [], []
            with load():
                for _ in range(options.runs):
                    with rig.scratch() as home:
                        frames = call_start_frames(server, home)
                    calm.append(frames[0])
                    starting.append(frames[1])
            yield rig.Row(f"Role-play start{condition}: longest frame until the channel, against a calm one",
                          median(starting), median(calm), "ms", 3)
