"""The role-play call across the network lab, each row beside a pair of the browser's own peers across the same
network in the same run, the "Against" column (bench/NetworkCallBench.cpp). Making the lab's namespaces needs root."""

import os
import re
from statistics import median

from . import rig
from .rig import Row

# A browser that lost nothing at all would leave nothing to divide by: a share below a tenth of a percent counts as
# that tenth.
LEAST_SHARE = 0.001
# The same for the voice missed over a change of network: less than a tenth of a second counts as that tenth.
LEAST_MISSED = 0.1
# Each change of network as NetworkCallBench names it, and as its row says it.
CHANGES = (("move-near", "the trainee's addresses are replaced"), ("move-far", "the far end's address is replaced"),
           ("back-near", "an address is back within 5 s"))


def figures(pattern, text):
    found = re.search(pattern, text)
    if not found:
        raise RuntimeError("NetworkCallBench said nothing of " + pattern + ":\n" + text)
    return [float(number) for number in found.groups()]


def medians(pattern, passes):
    """Each figure of the pattern, as the median over the passes; a negative one, something never heard, counts as
    endless rather than being outvoted by the others."""
    return [median(value if value >= 0 else float("inf") for value in figure)
            for figure in zip(*(figures(pattern, output) for output in passes))]


def network(options):
    if os.geteuid() != 0:
        # Missed, not left out: the rows are there to be met.
        yield Row("Call across a network: not measured without root", float("inf"), at_most=0)
        return
    # Each network in a process of its own: the media stack's threads keep the namespace that they were started in.
    # One call's share of lost voice swings with where the random losses fall, the pair's as much as ours, so each
    # figure is the median of several passes over the networks.
    # A change of network changes the lab for good, so our call and the pair each have a lab, and a process, of their
    # own.
    changes = [prefix + name for name, _ in CHANGES for prefix in ("", "pair-")]
    passes = ["".join(rig.measure([rig.PROGRAMS / "NetworkCallBench", network]).output
                      for network in ("loss", "loss10", "loss20", "jitter", "direct", "direct6", "relay", *changes))
              for _ in range(options.runs)]
    for condition, name in (("at 5 % loss", "5 % loss"), ("at 10 % loss", "10 % loss"), ("at 20 % loss", "20 % loss"),
                            ("at 100 ms ± 80 ms", "100 ± 80 ms")):
        ours, pair = medians(condition + r": voice lost (-?[\d.]+), browser pair (-?[\d.]+)", passes)
        yield Row(f"Call across a network: voice lost at {name}", 100 * ours, 100 * max(pair, LEAST_SHARE), "%", 1.0)
        if "loss" not in name:
            continue
        # What the share of lost voice does not see: each block that falls below a tenth of the voice's level is a
        # hole that the trainee hears, even where the tone goes on around it.
        ours, runs, pair, pair_runs = medians(
            condition + r": drop-outs (-?[\d.]+) in (-?\d+) runs, browser pair (-?[\d.]+) in (-?\d+) runs", passes)
        yield Row(f"Call across a network: drop-outs at {name} ({runs:.0f} vs {pair_runs:.0f} a call)", 100 * ours,
                  100 * max(pair, LEAST_SHARE), "%", 1.0)
    # Where the path only loses, what a lost packet holds back is shown beside the pair, with no target of its own.
    for condition, name, at_most in (("at 5 % loss", "5 % loss", None), ("at 100 ms ± 80 ms", "100 ± 80 ms", 1.3)):
        ours, pair = medians(condition + r": mouth to ear (-?[\d.]+) ms, browser pair (-?[\d.]+) ms", passes)
        yield Row(f"Call across a network: mouth to ear at {name}", ours if ours > 0 else float("inf"), pair, "ms",
                  at_most)
    # Under loss the start of a call waits on repeats of what was lost, the handshake's and the checks': shown beside the
    # pair, with no target of its own, as one call's start swings with where the losses fall.
    for condition, name in (("at 5 % loss", "5 % loss"), ("at 10 % loss", "10 % loss"), ("at 20 % loss", "20 % loss")):
        ours, pair = medians(condition + r": answer to media (-?[\d.]+) ms, browser pair (-?[\d.]+) ms", passes)
        yield Row(f"Call across a network: answer to media at {name}", ours if ours > 0 else float("inf"), pair, "ms")
    # Each is timed from when the far end made its answer to the first of its voice at the offerer, the pair's as ours.
    for route, at_most in (("on a direct route", 1.3), ("on a direct IPv6 route", 1.3), ("through a TURN relay", 1.5)):
        ours, pair = medians(route + r": answer to media (-?[\d.]+) ms, browser pair (-?[\d.]+) ms", passes)
        yield Row(f"Call {route}: answer to media", ours if ours > 0 else float("inf"), pair, "ms", at_most)
    ours, pair = medians(r"the trainee's voice on the wire: ([\d.]+) kbit/s, browser pair ([\d.]+) kbit/s", passes)
    yield Row("Call: the trainee's voice on the wire", ours, pair, "kbit/s", 1.1)
    # The seconds of the trainee's voice that the far end missed, counted from the sequence numbers of what reached it,
    # over each change made once the voice flows; the browser pair's far side counts its near side's in the same way.
    for _, what in CHANGES:
        ours, = medians(f"when {re.escape(what)}: voice missed (-?[\\d.]+) s", passes)
        pair, = medians(f"when {re.escape(what)}: browser pair missed (-?[\\d.]+) s", passes)
        yield Row(f"Call across a network: voice missed when {what}", ours, max(pair, LEAST_MISSED), "s", 1.5)
