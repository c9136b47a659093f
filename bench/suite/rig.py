"""What the measurements stand on: a virtual screen, the local platform, the scripted player and mpv."""

import json
import os
import re
import subprocess
import tempfile
import time
import urllib.request
from collections import namedtuple
from contextlib import contextmanager
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
PROGRAMS = ROOT / "build/release/bin"
FRAME_RATE = 30

# One line of the table. The ratio is `ours / reference`; without a reference, `ours` itself is held to the limits.
Row = namedtuple("Row", "name ours reference unit at_most at_least", defaults=(None, "", None, None))
Usage = namedtuple("Usage", "cpu_seconds peak_mb output")


@contextmanager
def running(command, **options):
    process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True, **options)
    try:
        yield process
    finally:
        process.kill()
        process.wait()


@contextmanager
def scratch():
    with tempfile.TemporaryDirectory() as folder:
        yield Path(folder)


@contextmanager
def virtual_screen():
    """Programs that are started meanwhile open their windows on it."""
    with running(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset"],
                 stderr=subprocess.DEVNULL) as server:
        os.environ.update(DISPLAY=":" + server.stdout.readline().strip(), SDL_VIDEODRIVER="x11",
                          SDL_AUDIODRIVER="dummy", LANGUAGE="en", LC_ALL="C.UTF-8")
        os.environ.pop("WAYLAND_DISPLAY", None)
        try:
            yield
        finally:
            # A server that is killed leaves its lock file behind.
            server.terminate()
            server.wait()


def generated(name, *ffmpeg_arguments):
    file = ROOT / "build/bench" / name
    if not file.exists():
        file.parent.mkdir(parents=True, exist_ok=True)
        partial = file.with_name("partial-" + name)
        subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", *ffmpeg_arguments, partial], check=True)
        partial.rename(file)
    return file


def clip(seconds):
    """3840 x 1920 H.264 with sound."""
    return generated(f"panorama-{seconds}s.mp4", "-f", "lavfi", "-i", f"testsrc2=s=3840x1920:r={FRAME_RATE}",
                     "-f", "lavfi", "-i", "sine=440:r=48000", "-t", str(seconds), "-c:v", "libx264",
                     "-preset", "veryfast", "-b:v", "20M", "-g", "60", "-pix_fmt", "yuv420p")


def cover():
    return generated("cover.jpg", "-f", "lavfi", "-i", "testsrc2=s=1280x720", "-frames:v", "1")


def mpv(video, *options):
    return ["mpv", "--no-config", "--ao=null", "--geometry=1280x720", "--vo=gpu", "--gpu-sw=yes",
            "--vf=lavfi=[v360=e:flat:w=1280:h=720]", *options, video]


def measure(command, stderr=subprocess.DEVNULL):
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=stderr, text=True)
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    # A benchmark ends with 1 when it misses its target, which the table shows.
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        raise RuntimeError(f"{command[0]} failed; run it on its own to see why")
    return Usage(usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024, output)


def measure_mpv(video):
    """Its output is the number of frames that it dropped."""
    run = measure(mpv(video, "--msg-level=all=no,statusline=status", "--term-status-msg=dropped ${frame-drop-count}"),
                  subprocess.STDOUT)
    return run._replace(output=int(re.findall(r"dropped (\d+)", run.output)[-1]))


class Platform:
    def __init__(self, address):
        self.address = address

    def post(self, call, **body):
        request = urllib.request.Request(self.address.replace("graphql", "admin/" + call), json.dumps(body).encode())
        with urllib.request.build_opener(urllib.request.ProxyHandler({})).open(request) as answer:
            return json.load(answer)


@contextmanager
def platform(count=1, video=None):
    """Offers "Scenario 1" and so on, each with a cover: the video, if any, and then a picture with "Finish" on it."""
    def scene(name, kind, file, elements):
        qualities = [{"quality": quality, "kind": kind, "url": file} for quality in ("LOW", "MEDIUM", "HIGH")]
        return {"id": name, "video": {"id": name, "qualities": qualities}, "elements": elements}

    finish = {"id": "finish", "kind": "BUTTON", "label": "Finish", "showLabel": True, "linkToEnding": True,
              "anchorX": 0, "anchorY": 0}
    scenes = [scene("end", "IMAGE_360", "cover.jpg", [finish])]
    if video:
        onwards = {"id": "onwards", "kind": "TRANSITION", "linkToId": "end"}
        scenes.insert(0, scene("film", "VIDEO_360", "film.mp4", [onwards]))
    with scratch() as content:
        for number in range(1, count + 1):
            folder = content / str(number)
            folder.mkdir()
            (folder / "cover.jpg").symlink_to(cover())
            if video:
                (folder / "film.mp4").symlink_to(video)
            (folder / "scenario.json").write_text(json.dumps({
                "name": f"Scenario {number}", "imageUrl": "cover.jpg", "directlyAccessible": True,
                "startSceneId": scenes[0]["id"], "scenes": scenes,
                "scoringSystem": {"kind": "ADD", "endingSettings": [{"points": 0, "stars": 3}]}}))
        with running(["node", ROOT / "tools/local-platform/server.js", "--port", "0", "--content", content]) as server:
            yield Platform(server.stdout.readline().split()[1])


class Player:
    def __init__(self, process, log):
        self.process = process
        self.log = log

    def do(self, *commands):
        """Acts the commands out, and gives the lines that they printed."""
        print(*commands, "echo done", sep="\n", file=self.process.stdin, flush=True)
        lines = []
        while (line := self.process.stdout.readline()) != "done\n":
            if not line:
                raise RuntimeError("The player stopped. Its log ends with:\n" + self.log.read_text()[-2000:])
            lines.append(line)
        return lines

    def sign_in(self):
        self.do("click text=Sign in", "wait #code-field", "type 123456", "click #signin-button", "wait text=Hi Robin")

    def download(self):
        self.do("click .scenario-card", "click text=Download scenario", "wait text=Start scenario")

    def frames(self):
        """The frames drawn since the previous call, the longest in milliseconds, and how many were late."""
        drawn, longest, late = self.do("frames")[0].split()
        return int(drawn), float(longest), int(late)

    def cpu_seconds(self):
        # The clock of another process, as clock_getcpuclockid makes it.
        return time.clock_gettime(~self.process.pid << 3 | 2)

    def memory_mb(self, field="VmRSS"):
        status = Path(f"/proc/{self.process.pid}/status").read_text()
        return int(status.split(field + ":")[1].split()[0]) / 1024


@contextmanager
def player(server, home, *options, environment=None):
    log = home / "player.log"
    command = [PROGRAMS / "nuvaro-player", "--size", "1280x720", "--server", server.address, "--script", "-",
               "--data-root", home / "data", *options]
    environment = {**os.environ, "XDG_CONFIG_HOME": str(home / "config"), **(environment or {})}
    with log.open("w") as errors, running(command, stdin=subprocess.PIPE, stderr=errors, env=environment) as process:
        yield Player(process, log)
