#!/usr/bin/env python3
"""Plays a whole ten-bomb run through `krasp --headless --drive`, as a player would:
read the right answer, cut the three other wires, watch the score rise and the next bomb
come, until the finish screen."""
import os
import subprocess
import sys
import tempfile


def main(krasp: str) -> int:
    with tempfile.TemporaryDirectory(prefix="krasp-drive-") as home:
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home)
        # No publisher's service here: its addresses are left empty.
        offline = os.path.join(home, "offline.conf")
        with open(offline, "w") as out:
            out.write("notification_url =\nimage_url =\nmore_games_url =\n")
        game = subprocess.Popen(
            [krasp, "--headless", "--drive", "--data-dir", os.path.join(home, "data"), "--seed", "7", "--lang", "en",
             "--config", offline],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)

        def ask(command: str) -> str:
            game.stdin.write(command + "\n")
            game.stdin.flush()
            answer = game.stdout.readline().rstrip("\n")
            if answer.startswith("error:"):
                raise AssertionError(f"{command!r} answered {answer!r}")
            return answer

        try:
            assert ask("scene") == "MainScene"
            assert ask("active CanvasMainMenu") == "true"
            ask("click ButtonMode10")
            score = 0
            for bomb in range(1, 11):
                assert ask("scene") == "MainScene", f"bomb {bomb}: left the round early"
                assert ask("pref get LEVEL") == str(bomb), f"bomb {bomb}: wrong bomb number"
                question = ask("text TextQuestion")
                assert question, f"bomb {bomb}: no question shown"
                ask("wait 1.6")
                right = int(ask("pref get CORRECT_ANSWER"))
                for wire in range(4):
                    if wire == right:
                        continue
                    ask(f"click ButtonAnswer{wire}")
                    ask("wait 0.8")
                    assert ask(f"image ButtonAnswer{wire}") == "shape_cut"
                    new_score = int(ask("pref get SCORE"))
                    assert new_score > score, f"bomb {bomb}: the score did not rise"
                    score = new_score
                assert ask("pref get SUCCESS") == str(bomb)
                assert ask(f"image ButtonAnswer{right}").startswith("correct_")
                ask("wait 1.1")
            assert ask("scene") == "FinishScene", "ten bombs lead to the finish screen"
            assert ask("pref get SUCCESS") == "10"
            print(f"ten bombs defused, score {score}")
            ask("quit")
        finally:
            game.stdin.close()
            game.wait(timeout=30)
        return 0 if game.returncode == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
