#!/usr/bin/env python3
"""Crash-safety soak: SIGKILLs the game at random moments of bot play and of UI actions, and after each kill
checks what a restart finds: a store file that parses, a player document of the shape a normal run writes,
nothing moved aside, a game that starts, and coins that match the levels advanced (no payout twice, none lost).

Usage: tests/soak/crash-soak.py BINARY [--kills N] [--seed S] [--workers W] [--folder DIR] [--assets DIR]
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ASSETS = []  # ["--assets", DIR] when the game's data folder is given
LEVEL_REWARD = 200  # what a plain success button pays; adverts are off in UI runs and the bot never takes one
LAST_LEVEL = 12
DOCUMENT_MEMBERS = {
    "Money": int, "OwnedWatchIds": list, "OwnedGloveIds": list, "OwnedArrowIds": list, "CurrentWatch": int,
    "CurrentGlove": str, "CurrentArrow": str, "KeyCount": int, "SoundState": bool, "HapticState": bool,
}


class Figures:
    def __init__(self):
        self.lock = threading.Lock()
        self.kills = self.torn = self.moved_aside = self.bad_documents = self.failed_restarts = 0
        self.duplicate_payouts = self.lost_payouts = self.bot_kills = self.ui_kills = self.levels_advanced = 0
        self.problems = []

    def add(self, **counts):
        with self.lock:
            for name, value in counts.items():
                setattr(self, name, getattr(self, name) + value)

    def note(self, text):
        with self.lock:
            if len(self.problems) < 20:
                self.problems.append(text)


def read_store(folder):
    """(store, problem): the parsed store file, or why it is not one a normal run writes."""
    path = os.path.join(folder, "prefs.json")
    if not os.path.exists(path):
        return {"int": {}, "string": {}}, None
    try:
        with open(path, "rb") as handle:
            store = json.loads(handle.read().decode("utf-8"))
    except (ValueError, UnicodeDecodeError) as error:
        return None, "torn store file: %s" % error
    if not isinstance(store, dict) or set(store) - {"int", "string"}:
        return None, "store of the wrong shape"
    return {"int": store.get("int", {}), "string": store.get("string", {})}, None


def document_problem(text):
    try:
        document = json.loads(text)
    except ValueError as error:
        return "player document is not JSON: %s" % error
    if not isinstance(document, dict) or list(document) != list(DOCUMENT_MEMBERS):
        return "player document has other members: %s" % text[:200]
    for name, kind in DOCUMENT_MEMBERS.items():
        value = document[name]
        if not isinstance(value, kind) or (kind is int and isinstance(value, bool)):
            return "player document member %s is %r" % (name, value)
    if document["Money"] < 0:
        return "negative coins"
    return None


def ui_script(rng):
    """A few seconds of a player's actions without adverts: start, taps, swipes, the success screen's buttons."""
    lines = ['{"cmd":"ads","available":false}', '{"cmd":"wait","seconds":1}',
             '{"cmd":"click","view":"Main","element":"_tapToStartButton"}']
    for _ in range(rng.randint(20, 80)):
        pick = rng.random()
        if pick < 0.35:
            lines.append('{"cmd":"tap","x":%d,"y":%d}' % (rng.randint(0, 540), rng.randint(0, 960)))
        elif pick < 0.55:
            lines.append('{"cmd":"swipe","x0":135,"y0":480,"x1":405,"y1":%d,"seconds":0.15}' % rng.randint(300, 700))
        elif pick < 0.75:
            element = rng.choice(["_noThanksButton", "_nextButton", "_claimButton"])
            lines.append('{"cmd":"click","view":"LevelSuccess","element":"%s"}' % element)
        else:
            lines.append('{"cmd":"wait","seconds":%.2f}' % rng.uniform(0.1, 1.5))
    return "\n".join(lines) + "\n"


def one_kill(binary, folder, rng, figures, epoch):
    store, problem = read_store(folder)
    level = store["int"].get("level_id", 1) if store else 1
    if level > LAST_LEVEL:
        # A finished chapter starts over in a fresh folder; its figures are already counted.
        shutil.rmtree(folder)
        os.makedirs(folder)
        epoch["start_money"], epoch["start_level"], level = 0, 1, 1
    epoch["seen_level"] = level
    base = ["--headless", "--data-dir", folder, "--seed", str(rng.randint(1, 1 << 30))] + ASSETS
    if rng.random() < 0.7:
        process = subprocess.Popen([binary] + base + ["--bot", "--levels", "%d-%d" % (level, LAST_LEVEL)],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        figures.add(bot_kills=1)
    else:
        process = subprocess.Popen([binary] + base + ["--automation"], stdin=subprocess.PIPE,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            process.stdin.write(ui_script(rng).encode())
            process.stdin.close()
        except BrokenPipeError:
            pass
        figures.add(ui_kills=1)
    time.sleep(rng.uniform(0.02, 2.5))
    process.send_signal(signal.SIGKILL)
    process.wait()
    figures.add(kills=1)

    # What the restart finds.
    store, problem = read_store(folder)
    if problem:
        figures.add(torn=1)
        figures.note(problem)
        shutil.rmtree(folder)
        os.makedirs(folder)
        epoch["start_money"], epoch["start_level"] = 0, 1
        return
    aside = [name for name in os.listdir(folder) if ".unreadable-" in name or name.startswith("prefs.json.tmp-")]
    kept = [key for key in store["string"] if key.startswith("user_data_unreadable_")]
    if [name for name in aside if ".unreadable-" in name] or kept:
        figures.add(moved_aside=1)
        figures.note("moved aside: %s %s" % (aside, kept))
    text = store["string"].get("user_data")
    if text is not None:
        problem = document_problem(text)
        if problem:
            figures.add(bad_documents=1)
            figures.note(problem)
        else:
            money = json.loads(text)["Money"]
            level = store["int"].get("level_id", 1)
            figures.add(levels_advanced=max(0, level - epoch.get("seen_level", level)))
            expected = epoch["start_money"] + LEVEL_REWARD * (level - epoch["start_level"])
            if money > expected:
                figures.add(duplicate_payouts=1)
                figures.note("coins %d for level %d, expected %d" % (money, level, expected))
                epoch["start_money"], epoch["start_level"] = money, level
            elif money < expected:
                figures.add(lost_payouts=1)
                figures.note("coins %d for level %d, expected %d" % (money, level, expected))
                epoch["start_money"], epoch["start_level"] = money, level
    restart = subprocess.run([binary, "--headless", "--frames", "3", "--data-dir", folder] + ASSETS,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)
    if restart.returncode != 0:
        figures.add(failed_restarts=1)
        figures.note("restart exited %d: %s" % (restart.returncode, restart.stderr.decode()[-300:]))


def worker(binary, folder, kills, seed, figures):
    rng = random.Random(seed)
    os.makedirs(folder, exist_ok=True)
    epoch = {"start_money": 0, "start_level": 1}
    for _ in range(kills):
        one_kill(binary, folder, rng, figures, epoch)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--workers", type=int, default=2)
    parser.add_argument("--folder", default=None)
    parser.add_argument("--assets", default=None, help="the game's data folder (default: the binary's own)")
    args = parser.parse_args()
    if args.assets:
        ASSETS.extend(["--assets", args.assets])
    root = args.folder or tempfile.mkdtemp(prefix="grapnel-crash-soak-")
    figures = Figures()
    started = time.time()
    share = [args.kills // args.workers + (1 if i < args.kills % args.workers else 0) for i in range(args.workers)]
    threads = [threading.Thread(target=worker, args=(args.binary, os.path.join(root, "worker-%d" % i), share[i],
                                                     args.seed * 1000 + i, figures)) for i in range(args.workers)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    print("kills: %d (%d during bot play, %d during UI actions) in %.0f s" %
          (figures.kills, figures.bot_kills, figures.ui_kills, time.time() - started))
    print("levels advanced across the kills: %d" % figures.levels_advanced)
    print("torn store files: %d" % figures.torn)
    print("files or documents moved aside: %d" % figures.moved_aside)
    print("player documents not of the normal shape: %d" % figures.bad_documents)
    print("restarts that failed: %d" % figures.failed_restarts)
    print("duplicate payouts: %d, lost payouts: %d" % (figures.duplicate_payouts, figures.lost_payouts))
    for problem in figures.problems:
        print("  " + problem)
    if not args.folder:
        shutil.rmtree(root, ignore_errors=True)
    bad = figures.torn + figures.moved_aside + figures.bad_documents + figures.failed_restarts
    return 1 if bad + figures.duplicate_payouts + figures.lost_payouts else 0


if __name__ == "__main__":
    sys.exit(main())
