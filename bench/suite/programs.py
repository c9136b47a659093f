"""The benchmark programs in bench/, which each measure one part on its own."""

import json
import os
import re
from statistics import median

from . import rig, roleplay
from .application import video_rows
from .rig import Row


def output_of(program, *arguments):
    return rig.measure([rig.PROGRAMS / program, *arguments]).output


def numbers(pattern, text):
    return [float(number) for number in re.findall(pattern, text)]


def repetitions(options):
    """One repetition of a case may take half as long again as the next on a shared machine, so each ratio is of
    medians over enough of them that a few slow ones cannot move it."""
    return f"--benchmark_repetitions={4 * options.runs + 3}"


def cpu_times(program, options, min_time=0.2):
    """The median of each case of a Google Benchmark program, by its name."""
    report = json.loads(output_of(program, "--benchmark_format=json", f"--benchmark_min_time={min_time}",
                                  repetitions(options), "--benchmark_enable_random_interleaving"))
    return {case["run_name"]: case["cpu_time"] for case in report["benchmarks"]
            if case.get("aggregate_name") == "median"}


def real_times(program, options):
    """As `cpu_times`, in wall-clock time, for cases that the graphics drivers' threads take part in. The repetitions of
    the cases are interleaved, so that a change in the machine's load falls on both sides of a ratio."""
    report = json.loads(output_of(program, "--benchmark_format=json", "--benchmark_min_time=0.5", repetitions(options),
                                  "--benchmark_enable_random_interleaving"))
    return {case["run_name"]: case["real_time"] for case in report["benchmarks"]
            if case.get("aggregate_name") == "median"}


def sphere(options):
    clip = rig.clip(options.seconds)
    ours, theirs = [], []
    with rig.scratch() as folder:
        for _ in range(options.runs):
            ours.append(rig.measure([rig.PROGRAMS / "SphereVideoBench", clip, folder]))
            theirs.append(rig.measure_mpv(clip))
    yield from video_rows("4K on the sphere alone", ours, [int(run.output) for run in ours], theirs, options.seconds)


def download(_):
    output = output_of("DownloadBench")
    for scheme, name in (("http", "1 GiB download against curl and sync"),
                         ("https", "1 GiB over HTTPS against curl --cacert and sync")):
        yield Row(name, median(numbers(rf"(?m)^{scheme} round \d+: downloader ([\d.]+) s", output)),
                  median(numbers(rf"(?m)^{scheme} round \d+: .* sync ([\d.]+) s", output)), "s", 1.25)
    yield Row("1 GiB download: memory growth", numbers(r"grew by (\S+)", output)[0], unit="MB", at_most=32)


def scenario(options):
    times = cpu_times("ScenarioBench", options)
    small, large = (times[f"Read/{scenes}"] + times[f"Convert/{scenes}"] for scenes in (20, 200))
    yield Row("Reading and converting: 200 scenes against 20", large, small, "ms")


def scroll(options):
    times = cpu_times("ScrollBench", options)
    yield Row("List alone: 5,000 items against 50", times["ScrollingFrame/5000"], times["ScrollingFrame/50"], "us", 1.2)


def graph(options):
    times = real_times("SceneGraphBench", options)
    yield Row("Scene graph of 60: a dragged frame against one at rest", times["DraggingFrame/real_time"],
              times["RestingFrame/real_time"], "ms", 1.2)
    yield Row("Scene graph: opening 600 scenes against 60", times["Opening/600/real_time"],
              times["Opening/60/real_time"], "ms", 10)


def stage(options):
    os.environ["NUVARO_4K_CLIP"] = str(rig.clip(options.seconds))
    times = cpu_times("StageBench", options, min_time=0.5)
    yield Row("Role-play stage frame against a 4K video on the sphere", times["StageFrame"],
              times["SphereFrame"], "ms", 1.5)


def toolkit(options):
    times = cpu_times("ToolkitBench", options)
    yield Row("5,000 elements: unchanged against a full pass", times["UnchangedTree"], times["FullPass"], "us", 0.0001)
    yield Row("5,000 elements: one label against a full pass", times["OneLabelChanged"], times["FullPass"], "us", 0.05)
    yield Row("A label of 10 MB against one of 10,000 characters", times["LongText/10000000"], times["LongText/10000"],
              "us", 1.5)


def scenes(_):
    readings = numbers(r"changes: (\S+)", output_of("SceneChangeBench"))
    yield Row("Memory: scene change 200 against 20", readings[-1], readings[0], "MB", 1.05)


def speech(options):
    times = cpu_times("SpeechBench", options)
    report = json.loads(output_of("SpeechBench", "--benchmark_format=json", "--benchmark_filter=RecognitionPass",
                                  "--benchmark_min_time=0.2"))
    per_second = report["benchmarks"][0]["seconds_per_audio_second"] * 1e6
    yield Row("Recognition by the adapter: per second of sound", per_second, unit="us", at_most=2000)
    # What the recogniser adds to the main thread's frame, held to 1 % of a frame at 90 Hz.
    added = times["HeadsetFrame/1/real_time"] - times["HeadsetFrame/0/real_time"]
    yield Row("Headset frame: added while the recogniser runs", added, unit="us", at_most=111)


def conversation(options):
    output = output_of("ConversationBench")
    yield Row("Role-play: session start to the persona's first audible word",
              numbers(r"first audible word: ([\d.]+) ms", output)[0], unit="ms")
    plain = numbers(r"plain pair ([\d.]+) ms\n", output)[-1]
    yield Row("Role-play click, trainee to service, against a plain peer pair",
              numbers(r"trainee to service ([\d.]+) ms, service", output)[-1], plain, "ms")
    yield Row("Role-play click, service to trainee, against a plain peer pair",
              numbers(r"service to trainee ([\d.]+) ms, plain", output)[-1], plain, "ms")
    # The medians over every click of the rounds (10 a call for each); one is -1 when no click was heard at all.
    medians = re.search(r"(?m)^mouth to ear with a browser: trainee to browser (-?[\d.]+) ms, "
                        r"browser to trainee (-?[\d.]+) ms, browser pair ([\d.]+) ms$", output)
    to_browser, from_browser, browser_pair = map(float, medians.groups())
    # Mouth to ear each way, held to a little more than the browser's own pair takes: a click that was never heard
    # (-1) misses the target.
    for name, delay in (("trainee to browser", to_browser), ("browser to trainee", from_browser)):
        yield Row(f"Role-play click, {name}, against a browser peer pair", delay if delay > 0 else float("inf"),
                  browser_pair, "ms", 1.3)
    # The trainee's voice the whole way, through the player's own frames, quiet and under load.
    yield from roleplay.whole_call(options)
    yield from roleplay.call_start(options)
