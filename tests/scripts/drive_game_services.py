#!/usr/bin/env python3
"""Plays the game services through `krasp --headless --drive`: a Krasp run with one defused
bomb posts to the local board, the finish screen's buttons open the board with that score
and the achievements with the first one unlocked, the report control opens a mail with
both question texts; then a start whose sign-in is told to fail stays signed out."""
import os
import sys
import tempfile
from urllib.parse import unquote

from krasp_driver import DrivenGame


def Game(krasp, home, *extra):
    return DrivenGame(krasp, home, "--seed", "3", "--lang", "en", *extra)


def main(krasp):
    with tempfile.TemporaryDirectory(prefix="krasp-services-") as home:
        game = Game(krasp, home)
        try:
            game.ask("wait 0.1")
            assert game.ask("gameservices status").startswith("signed in as "), "the first start signs in"
            assert game.ask("active PanelSignIn") == "true"
            game.ask("click ButtonModeKrasp")
            game.ask("wait 1.6")
            previous = game.ask("text TextQuestion")
            right = int(game.ask("pref get CORRECT_ANSWER"))
            for wire in (w for w in range(4) if w != right):
                game.ask(f"click ButtonAnswer{wire}")
                game.ask("wait 0.8")
            game.ask("wait 1.2")
            current = game.ask("text TextQuestion")
            assert current != previous, "the second bomb has a question of its own"
            game.ask("wait 1.6")
            game.events()
            game.ask("click ButtonReportQuestion")
            mails = [e[1] for e in game.events() if e[0] == "open_url" and e[1].startswith("mailto:")]
            assert len(mails) == 1, mails
            body = unquote(mails[0].split("&body=")[1])
            assert body.lower().startswith("2- " + previous.lower()) and ("1- " + current.lower()) in body.lower(), body
            game.ask(f"click ButtonAnswer{game.ask('pref get CORRECT_ANSWER')}")
            for _ in range(10):
                if game.ask("scene") == "FinishScene":
                    break
                game.ask("wait 0.5")
            assert game.ask("scene") == "FinishScene", "the explosion ends the Krasp run"
            score = game.ask("pref get SCORE")
            posts = [e for e in game.events() if e[0] == "GameServices.reportScore"]
            assert [p[1] for p in posts] == [score], posts
            game.ask("frames 3")
            assert game.ask("text TextBest") == f"Best: {score}"
            assert game.ask("active NewBest") == "true"

            game.ask("click ButtonLeaderBoard")
            assert game.ask("gameservices screen") == "leaderboard"
            shown = [e for e in game.events() if e[0] == "LocalGameServices.shown"]
            assert shown and shown[-1][3].split(" | ")[1] == score, shown
            game.ask("back")
            assert game.ask("gameservices screen") == "none"
            assert game.ask("scene") == "FinishScene", "the back key closed the board, not the finish screen"
            game.ask("click ButtonAchievements")
            shown = [e for e in game.events() if e[0] == "LocalGameServices.shown"]
            assert shown[-1][1] == "achievements", shown
            first = shown[-1][3].split(" | ")
            assert first[0] == "1 bomb in one Krasp! run" and first[2].startswith("Unlocked"), first
            assert all(row.endswith("| Locked") for row in shown[-1][4:]), shown[-1]
            print(f"posted {score}, board and achievements shown")
        finally:
            game.close()

        config = os.path.join(home, "fail.conf")
        with open(config, "w") as out:
            out.write("localGameServiceSignIn = fail\n")
        game = Game(krasp, home, "--config", config)
        try:
            game.ask("wait 0.1")
            assert game.ask("gameservices status") == "signed out"
            assert game.ask("active ButtonSignIn") == "true"
            game.ask("gameservices signin succeed")
            game.ask("click ButtonSignIn")
            game.ask("frames 1")
            assert game.ask("gameservices status").startswith("signed in as ")
            assert game.ask("active PanelSignIn") == "true"
            print("a failing sign-in and the button's second try")
        finally:
            game.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
