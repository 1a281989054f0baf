#!/usr/bin/env python3
"""Plays the ads and the consent flow through `krasp --headless --drive`, as a player would:
on a fresh data folder the consent form comes first; after accepting, a test banner shows
and a test interstitial ends a run, not again within 80 seconds of the wall clock, and
every ad closes and lets the game go on. A second launch paces afresh and asks nothing.
Usage: drive_ads.py KRASP [--platform NAME]"""
import os
import subprocess
import sys
import tempfile


class Game:
    def __init__(self, krasp, data, extra):
        self.process = subprocess.Popen(
            [krasp, "--headless", "--drive", "--data-dir", data, "--seed", "3", "--lang", "en", "--mute"] + extra,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            env=dict(os.environ, HOME=os.path.dirname(data), XDG_RUNTIME_DIR=os.path.dirname(data)))

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().rstrip("\n")
        if answer.startswith("error:") and not command.startswith("active"):
            raise AssertionError(f"{command!r} answered {answer!r}")
        if command in ("events", "log"):
            return [self.process.stdout.readline().rstrip("\n") for _ in range(int(answer))]
        return answer

    def shown(self, name):
        return self.ask(f"active {name}") == "true"

    def lose_a_run(self):
        """Ends a Krasp run at its first bomb by cutting the right wire."""
        if self.ask("scene") == "FinishScene":
            self.ask("click ButtonNext")
            self.ask("wait 0.5")
        if self.shown("CanvasMainMenu"):
            self.ask("click ButtonModeKrasp")
        self.ask("wait 1.6")
        self.ask("click ButtonAnswer" + self.ask("pref get CORRECT_ANSWER"))
        self.ask("wait 4.5")
        assert self.ask("scene") == "FinishScene", "the run ended on the finish screen"

    def quit(self):
        self.ask("quit")
        self.process.stdin.close()
        self.process.wait(timeout=30)
        assert self.process.returncode == 0


def interstitials(events):
    return [e for e in events if e.split("\t")[0] in ("MobileAds.Interstitial.fullScreenContentOpened",
                                                       "NuboAds.showStart")]


def main(krasp, extra):
    android = "android" in extra
    with tempfile.TemporaryDirectory(prefix="krasp-ads-") as home:
        data = os.path.join(home, "data")
        game = Game(krasp, data, extra + ["--now", "2027-05-01T09:00:00Z"])
        game.ask("wait 1")
        assert game.shown("ConsentForm"), "the consent form comes first"
        assert not game.shown("TestBanner"), "no banner before consent"
        game.ask("click ButtonConsentAccept")
        game.ask("wait 1.5")
        assert not game.shown("ConsentForm")
        assert game.ask("pref get IsConsentForm") == "1"
        assert game.shown("TestBanner") == android, "a banner on the phone, none on the plain desktop"
        events = game.ask("events")
        assert "NuboAds.setMetaData\tgdpr\tconsent=true" in events

        game.lose_a_run()
        assert game.shown("TestInterstitial"), "an interstitial at the end of the run"
        first = interstitials(game.ask("events"))
        assert len(first) == 1, first
        assert first[0].startswith("MobileAds" if android else "NuboAds"), first
        game.ask("click ButtonCloseAd")
        game.ask("wait 0.5")
        assert not game.shown("TestInterstitial"), "the ad closes"

        game.ask("clock advance 30")
        game.lose_a_run()
        assert not game.shown("TestInterstitial"), "no interstitial 30 s after the last"
        assert not interstitials(game.ask("events"))

        game.ask("clock advance 100")
        game.lose_a_run()
        assert game.shown("TestInterstitial"), "the pause is over"
        game.ask("key escape")
        game.ask("wait 0.5")
        assert not game.shown("TestInterstitial"), "the back key closes the ad"
        game.ask("click ButtonNext")
        game.ask("wait 2")
        assert game.shown("Canvas/Frame/CanvasGame"), "play goes on"
        game.quit()

        # A second launch, seconds after the last ad on the wall clock: nothing asks, the pacing
        # starts afresh.
        game = Game(krasp, data, extra + ["--now", "2027-05-01T09:02:15Z"])
        game.ask("wait 1")
        assert not game.shown("ConsentForm"), "the answer was kept"
        game.lose_a_run()
        assert game.shown("TestInterstitial"), "a restart paces afresh"
        game.quit()

        # The stand-ins' answers from a file: no network has an ad to give.
        answers = os.path.join(home, "answers.conf")
        with open(answers, "w") as out:
            out.write("# nothing fills\nadmob.interstitial = nofill\nnubo.interstitial = nofill\n")
        game = Game(krasp, data, extra + ["--sdk", answers])
        game.ask("wait 1")
        game.lose_a_run()
        assert not game.shown("TestInterstitial"), "an ad without a fill"
        assert game.ask("sdk admob.interstitial") == "nofill"
        game.quit()
        with open(answers, "w") as out:
            out.write("admob.interstitial = often\n")
        refused = subprocess.run([krasp, "--headless", "--sdk", answers], capture_output=True, text=True, timeout=30)
        assert refused.returncode == 2, refused
        assert "answers.conf:1: admob.interstitial takes fill|nofill" in refused.stderr, refused.stderr
    print("consent, banner and paced interstitials played" + (" on Android" if android else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
