#!/usr/bin/env python3
"""Kill -9 soak of the game's stored state.

Runs the game headless with the scripted driver again and again on one data folder. Each run
first checks what the runs before it left: every value the driver confirmed ("ok") before a
kill reads back, the settings store opens without being found damaged, and every installed
question database draws a question. Then it plays and changes settings through the driver
(stored values, the language, the one-time database replacement, rounds that install and
draw databases) until it is killed with SIGKILL at a random moment. Prints the figures and
exits 1 when a value was lost, a store was corrupt or a database did not draw.

    soak.py KRASP [--runs N] [--seed S] [--keep DIR]
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

LANGUAGES = ["en", "fr", "es", "de", "ca", "it", "pt", "nl", "hu", "ru", "ro", "pl", "th", "no"]
DAMAGE = re.compile(r"moved aside|failed its integrity check|kept in memory only")
WORDS = ["bomba", "cable", "vermell", "Blau", "ดาว", "Будапешт", "a b c", "x=1", "ç'è", "#7"]


class Game:
    """One run of the program; its answers are read line by line."""

    def __init__(self, krasp, data, home, errors, seed):
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home)
        self.process = subprocess.Popen(
            [krasp, "--headless", "--drive", "--verbose", "--data-dir", data, "--seed", str(seed), "--mute"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=errors, text=True, env=env, bufsize=1)

    def ask(self, command):
        """The answer line, or None once the program is gone."""
        try:
            self.process.stdin.write(command + "\n")
            self.process.stdin.flush()
        except (BrokenPipeError, OSError):
            return None
        answer = self.process.stdout.readline()
        return answer.rstrip("\n") if answer else None

    def ask_list(self, command):
        count = self.ask(command)
        if count is None or not count.isdigit():
            return None
        return [self.process.stdout.readline().rstrip("\n") for _ in range(int(count))]

    def end(self):
        try:
            self.process.stdin.close()
        except OSError:
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class Soak:
    def __init__(self, krasp, runs, seed, folder):
        self.krasp = krasp
        self.runs = runs
        self.random = random.Random(seed)
        self.folder = folder
        self.data = os.path.join(folder, "data")
        self.home = os.path.join(folder, "home")
        os.makedirs(self.home, exist_ok=True)
        # Stored values: the one the driver confirmed last, and any sent after it that the kill
        # may or may not have let through.
        self.confirmed = {}
        self.pending = {}
        self.figures = dict(runs=0, killed=0, checked_values=0, lost_values=0, corrupt_stores=0,
                            databases_checked=0, databases_failed=0, kills_during_installation=0, replacements_asked=0, commands=0)
        self.problems = []

    def start(self, run, phase):
        errors = open(os.path.join(self.folder, f"errors-{run}-{phase}.txt"), "w")
        return Game(self.krasp, self.data, self.home, errors, self.random.randrange(1, 1 << 30)), errors

    def store_damaged(self, errors_path):
        with open(errors_path, encoding="utf-8", errors="replace") as text:
            found = DAMAGE.search(text.read())
        asides = [n for n in os.listdir(self.data) if n.startswith("settings.db.corrupt-")] if os.path.isdir(self.data) else []
        return found.group(0) if found else ("left " + asides[0] if asides else None)

    def check(self, run):
        game, errors = self.start(run, "check")
        try:
            if game.ask("scene") != "MainScene":
                self.problems.append(f"run {run}: the game did not start")
                self.figures["corrupt_stores"] += 1
                return
            for key, value in sorted(self.confirmed.items()):
                got = game.ask(f"pref get {key}")
                self.figures["checked_values"] += 1
                if got != value and got not in self.pending.get(key, ()):
                    self.figures["lost_values"] += 1
                    self.problems.append(f"run {run}: {key} reads {got!r}, confirmed {value!r}")
                elif got != value:
                    self.confirmed[key] = got  # a later write that did get through
            self.pending.clear()
            language = game.ask("pref get IDIOMA")
            for name in sorted(os.listdir(self.data)):
                if not name.endswith(".rar"):
                    continue
                code = name[:-4].lower()
                game.ask(f"pref set IDIOMA text {code}")
                game.ask("load MainScene")
                game.ask_list("log")
                game.ask("click ButtonMode10")
                question = game.ask("text TextQuestion")
                log = game.ask_list("log") or []
                self.figures["databases_checked"] += 1
                failed = [line for line in log if "Question database" in line or "no question" in line.lower()]
                if not question or failed:
                    self.figures["databases_failed"] += 1
                    self.problems.append(f"run {run}: {name} did not draw: {failed[:1] or question!r}")
            if language not in (None, "absent"):
                game.ask(f"pref set IDIOMA text {language}")
            game.ask("quit")
        finally:
            game.end()
            errors.close()
        damage = self.store_damaged(errors.name)
        if damage:
            self.figures["corrupt_stores"] += 1
            self.problems.append(f"run {run}: the settings store was found damaged ({damage})")

    def set(self, game, key, kind, value):
        self.pending.setdefault(key, set()).add(value)
        answer = game.ask(f"pref set {key} {kind} {value}")
        if answer is None:
            return False
        self.figures["commands"] += 1
        if answer == "ok":
            self.confirmed[key] = value
            self.pending[key] = set()
        return True

    def play(self, run):
        game, errors = self.start(run, "play")
        delay = self.random.uniform(0.05, 1.6)
        killer = threading.Timer(delay, game.process.kill)
        killer.start()
        try:
            if self.random.random() < 0.3 and os.path.isdir(self.data):
                # Databases removed behind the game's back, so that draws install them again.
                for name in os.listdir(self.data):
                    if name.endswith(".rar"):
                        os.remove(os.path.join(self.data, name))
            alive = True
            while alive:
                action = self.random.random()
                if action < 0.35:
                    key = f"soak_{self.random.randrange(40)}"
                    if self.random.random() < 0.5:
                        alive = self.set(game, key, "int", str(self.random.randrange(-2**31, 2**31)))
                    else:
                        words = self.random.sample(WORDS, self.random.randrange(1, 4))
                        alive = self.set(game, key, "text", " ".join(words))
                elif action < 0.45:
                    alive = self.set(game, "IDIOMA", "text", self.random.choice(LANGUAGES))
                elif action < 0.55:
                    alive = game.ask("pref set DELETE_DBB_14 int 0") is not None
                    self.figures["replacements_asked"] += 1
                elif action < 0.75:
                    alive = game.ask("load MainScene") is not None and game.ask("click ButtonMode10") is not None
                elif action < 0.9:
                    alive = game.ask(f"click ButtonAnswer{self.random.randrange(4)}") is not None
                else:
                    alive = game.ask(f"wait {self.random.choice(['0.2', '0.8', '1.6'])}") is not None
                self.figures["commands"] += 1
        finally:
            killer.cancel()
            game.process.kill()
            game.end()
            errors.close()
        if game.process.returncode == -9:
            self.figures["killed"] += 1
        if os.path.isdir(self.data) and any(name.endswith(".part") for name in os.listdir(self.data)):
            self.figures["kills_during_installation"] += 1

    def go(self):
        started = time.time()
        for run in range(1, self.runs + 1):
            if run > 1:
                self.check(run)
            self.play(run)
            self.figures["runs"] += 1
        self.check(self.runs + 1)
        self.figures["seconds"] = round(time.time() - started, 1)
        return self.figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("krasp")
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--keep", help="folder to play in and keep (default: a temporary one)")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    folder = args.keep or tempfile.mkdtemp(prefix="krasp-soak-")
    os.makedirs(folder, exist_ok=True)
    try:
        soak = Soak(args.krasp, args.runs, seed, folder)
        figures = soak.go()
    finally:
        if not args.keep:
            shutil.rmtree(folder, ignore_errors=True)
    print(f"soak seed {seed}: " + ", ".join(f"{key} {value}" for key, value in figures.items()))
    for problem in soak.problems[:20]:
        print("  " + problem)
    bad = figures["lost_values"] + figures["corrupt_stores"] + figures["databases_failed"]
    print(f"{figures['runs']} runs: {figures['lost_values']} lost values, {figures['corrupt_stores']} corrupt stores, "
          f"{figures['databases_failed']} databases that did not draw")
    return 1 if bad or figures["killed"] == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
