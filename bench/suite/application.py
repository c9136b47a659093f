"""Measurements of the whole player, as a tablet in a 1280 x 720 window, driven through its screens."""

import subprocess
import time
from statistics import median

from . import rig
from .rig import Row


def video_rows(name, ours, shown, theirs, seconds):
    yield Row(f"{name}: CPU against mpv", median(run.cpu_seconds for run in ours),
              median(run.cpu_seconds for run in theirs), "s", 0.9)
    yield Row(f"{name}: peak memory against mpv", median(run.peak_mb for run in ours),
              median(run.peak_mb for run in theirs), "MB", 1.1)
    frames = seconds * rig.FRAME_RATE
    yield Row(f"{name}: frames drawn", median(shown), frames, at_least=0.98)
    # On a busy machine mpv saves time by dropping frames, and the CPU times are then not of the same work.
    yield Row(f"{name}: frames that mpv drew", frames - median(run.output for run in theirs), frames)


def playback(options):
    """From the tap on Start to the scene after the clip. The peak is that of the whole process since its launch."""
    clip = rig.clip(options.seconds)
    ours, shown, theirs = [], [], []
    with rig.platform(video=clip) as server, rig.scratch() as home:
        with rig.player(server, home) as player:
            player.sign_in()
            player.download()
        for _ in range(options.runs):
            with rig.player(server, home) as player:
                player.do("click .scenario-card", "wait text=Start scenario")
                before = player.cpu_seconds()
                # The fades at both ends draw frames too, so only the middle of the clip is counted.
                player.do("click text=Start scenario", "sleep 3", "frames")
                start = time.monotonic()
                time.sleep(options.seconds - 4)
                shown.append(player.frames()[0] * options.seconds / (time.monotonic() - start))
                player.do("wait text=Finish")
                ours.append(rig.Usage(player.cpu_seconds() - before, player.memory_mb("VmHWM"), ""))
            theirs.append(rig.measure_mpv(clip))
    yield from video_rows("4K in the player", ours, shown, theirs, options.seconds)


def launch(options):
    """Until the first screen is shown and has come to rest, as mpv's side counts until it shows its first frame."""
    def ours(home, target):
        start = time.monotonic()
        with rig.player(server, home) as player:
            # The script answers once it has made sure that the screen keeps still, which is no part of the start.
            making_sure = int(player.do("rest-time " + target)[0]) / 1000
            return time.monotonic() - start - making_sure

    def theirs():
        start = time.monotonic()
        with rig.running(rig.mpv(clip, "--quiet", "--term-playing-msg=SHOWN"), stdin=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL) as process:
            next(line for line in process.stdout if "SHOWN" in line)
            return time.monotonic() - start

    clip = rig.clip(options.seconds)
    with rig.platform(20) as server, rig.scratch() as signed_out, rig.scratch() as signed_in:
        with rig.player(server, signed_in) as player:
            player.sign_in()
        # A start takes half a second, and mpv's first frame varies by a third from one to the next: more rounds than
        # the other rows take keep the medians steady.
        rounds = [(ours(signed_out, "text=Sign in"), ours(signed_in, "text=Hi Robin"), theirs())
                  for _ in range(3 * options.runs)]
    welcome, home, first_frame = map(median, zip(*rounds))
    yield Row("Launch to Welcome against mpv's first frame", welcome, first_frame, "s", 1.2)
    yield Row("Launch to Home against mpv's first frame", home, first_frame, "s", 1.5)


def idle(_):
    seconds = 10
    with rig.platform(20) as server, rig.scratch() as home, rig.player(server, home) as player:
        player.sign_in()
        player.do("wait .scenario-card", "sleep 3", "frames")
        before = player.cpu_seconds()
        time.sleep(seconds)
        used = player.cpu_seconds() - before
        yield Row("Idle Home: frames drawn", player.frames()[0], at_most=0)
        yield Row("Idle Home: CPU against the time passed", used, seconds, "s", 0.02)


def catalogue(options):
    def swipe(player, drags):
        """The CPU milliseconds for each frame drawn, and the longest frame."""
        player.frames()
        before = player.cpu_seconds()
        player.do(*drags)
        drawn, longest, _ = player.frames()
        return 1000 * (player.cpu_seconds() - before) / drawn, longest

    down, up = "drag 640 650 640 250", "drag 640 250 640 650"
    costs = {20: [], 2000: []}
    for _ in range(options.runs):
        for count, runs in costs.items():
            with rig.platform(count) as server, rig.scratch() as home, rig.player(server, home) as player:
                player.sign_in()
                player.do("wait .scenario-card", down, up, "sleep 2")
                runs.append(swipe(player, [down, up] * 5)[0])
    yield Row("Scrolling frame: 2,000 scenarios against 20", median(costs[2000]), median(costs[20]), "ms", 1.2)

    # A frame that waited for one of these pictures would take at least as long as the picture does.
    delay = 500
    with rig.platform(2000) as server, rig.scratch() as home, rig.player(server, home) as player:
        server.post("faults", file="cover.jpg", type="delay", milliseconds=delay)
        player.sign_in()
        player.do("wait .scenario-card", "sleep 2")
        arriving = swipe(player, [down] * 20)[1]
        player.do("sleep 3", up, down, "sleep 2")
        present = swipe(player, [up, down] * 10)[1]
    yield Row("Longest frame against a late picture's delay", arriving, delay, "ms", 0.2)
    yield Row("Longest frame: pictures arriving against present", arriving, present, "ms")


def memory(_):
    """Home, details, a 4K clip, a picture, the score and back."""
    readings = []
    with rig.platform(video=rig.clip(1)) as server, rig.scratch() as home, rig.player(server, home) as player:
        player.sign_in()
        player.download()
        for _ in range(30):
            player.do("click text=Start scenario", "click text=Finish", "click #score-close", "click #close-button",
                      "wait-gone #scenario-details-root", "click .scenario-card", "wait text=Start scenario")
            readings.append(player.memory_mb())
    yield Row("Memory: runs 26-30 against runs 6-10", median(readings[25:]), median(readings[5:10]), "MB", 1.05)
