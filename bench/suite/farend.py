"""Far ends that misbehave, in the whole player as a tablet in a 1280 x 720 window, each against the same player in
the same run: the frames while aiortc floods one turn against those of the calm call just before, and the call's end
after a far end ends its data channel against its end after a far end that leaves the call altogether."""

import json
import os
from contextlib import contextmanager
from statistics import median

from . import rig
from .roleplay import AUTHORITY, click_file, fetch, served

# How long the frames are read while the flood comes: aiortc sends it for some 100 s at the most, at its 2,000
# fragments a second, and slower as the player takes them. The calm call is read for as long, after it has settled for
# a few seconds: on a busy machine the longest of three times as many frames is itself half as long again, with no
# flood at all.
FLOODED_SECONDS = 30
SETTLING_SECONDS = 4
# Their times count from when their connection came up. Each far end waits for the trainee far longer than it lasts.
FAR_ENDS = {
    "Floods": {"floodFragments": 200000, "floodWords": 20, "floodAfterSeconds": SETTLING_SECONDS + FLOODED_SECONDS + 2},
    "Closes its channel": {"closeChannelAfterSeconds": 4},
    "Leaves": {"leaveAfterSeconds": 4},
}


@contextmanager
def far_end_platform():
    """The platform over HTTPS with one role-play for each far end, and the origin of its avatar service."""
    with rig.scratch() as content:
        for number, (name, modes) in enumerate(FAR_ENDS.items(), 1):
            folder = content / str(number)
            folder.mkdir()
            (folder / "cover.jpg").symlink_to(rig.cover())
            conversation = {"farEnd": "aiortc", "hangUp": False, "waitForTraineeSeconds": 600, **modes}
            (folder / "scenario.json").write_text(json.dumps({
                "id": f"{number}01", "draftId": str(number), "name": name, "kind": "ROLEPLAY",
                "imageUrl": "cover.jpg", "primaryLocale": "EN", "locales": ["EN"], "directlyAccessible": True,
                "scenes": [], "roleplay": {"personaName": "Dana", "briefing": "Dana's pallets are late.",
                                           "maxDurationSeconds": 600, "conversation": conversation}}))
        with served(content) as platform:
            yield platform


@contextmanager
def call(server, name):
    """The player in the role-play `name`, its call started; it is stopped at the end."""
    with rig.scratch() as home:
        microphone = home / "clicks.wav"
        click_file(microphone)
        with rig.player(server, home, "--microphone", microphone,
                        environment={"SSL_CERT_FILE": str(AUTHORITY / "ca.pem")}) as player:
            player.sign_in()
            player.do("click text=Scenarios", f"click text={name}", "click text=Start scenario",
                      "click text=Allow microphone", "wait #roleplay-start", "click #roleplay-start",
                      "wait-log [Anam] data channel open")
            yield player


def conversations(service):
    return fetch(service + "/admin/conversations")


def set_off(conversation, mode):
    return next((setOff["at"] for setOff in conversation.get("modesSetOff") or [] if setOff["mode"] == mode), None)


def shaped_bytes(player):
    """How many bytes of text the player has shaped since the reading before."""
    return int(player.do("shaped")[0].split()[1])


def flood(server):
    """The longest frame over the settled call before the flood, and over as long from just before it began."""
    with call(server, "Floods") as player:
        player.do(f"sleep {SETTLING_SECONDS}")
        player.frames()
        shaped_bytes(player)
        player.do(f"sleep {FLOODED_SECONDS}")
        calm = player.frames()[1]
        calm_text = shaped_bytes(player)
        player.do(f"sleep {FLOODED_SECONDS}")
        flooded = player.frames()[1]
        # The flooded turn is laid out while it grows: a calm call that did so much began its flood early.
        if calm_text * 10 > shaped_bytes(player):
            raise RuntimeError("the flood began while the calm call was read; give it more time before")
        return flooded, calm


def ending(server, service, name, mode):
    """From the far end's `mode` to the call's end at the player, in milliseconds."""
    with call(server, name) as player:
        player.do("wait text=The connection to the conversation was lost, so it ended.")
    conversation = conversations(service)[-1]
    return conversation["socketClosedAt"] - set_off(conversation, mode)


def far_ends(options):
    # As the avatar service looks for it.
    if all(os.system(f"{python} -c 'import aiortc' >/dev/null 2>&1") for python in ("python3", "/usr/bin/python3")):
        yield rig.Row("Far ends: not measured without aiortc (scripts/setup --tools)", float("inf"), at_most=0)
        return
    with far_end_platform() as (server, service):
        # A single flood: its first half minute brings the player thousands of fragments.
        flooded, calm = flood(server)
        yield rig.Row("Flooded turn: longest frame against a calm call's", flooded, calm, "ms", 2.0)
        closed = [ending(server, service, "Closes its channel", "channel closed") for _ in range(options.runs)]
        left = [ending(server, service, "Leaves", "left") for _ in range(options.runs)]
        yield rig.Row("Channel closed to the call's end, against leaving", median(closed), median(left), "ms", 1.5)
