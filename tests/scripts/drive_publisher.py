#!/usr/bin/env python3
"""Plays successive starts of `krasp --headless --drive` against the publisher's reference
service (tools/publisher/server.py on a free port of 127.0.0.1, started and stopped here):
each start shows the notification the one before fetched, so the sample messages come one
type after the other, each with its buttons and, for the publicity types, its picture.
Then the service hangs and is gone, and the game plays on. The service's own checks of its
message folder are tried too.

Usage: drive_publisher.py KRASP SERVER_PY"""
import json
import os
import pathlib
import subprocess
import sys
import tempfile

from krasp_driver import DrivenGame

DIALOG = "Canvas/Frame/CanvasMainMenu/PublisherDialogs/DialogNotification/Body/ImageBackground"
BUTTONS = DIALOG + "/Buttons2/Button"
# Per type: the labels of Button2, Button1 and Button0 (None: hidden), and a picture.
EXPECTED = {
    1: (("Download", None, None), False),
    2: (("OK", "Close", None), False),
    3: (("Download", "Later", "No, thanks"), True),
    4: (("OK", None, None), False),
    5: (("OK", "Close", None), False),
    6: (("Download", "Later", "No, thanks"), True),
    7: (("OK", "Close", None), True),
}


class Service:
    def __init__(self, server_py, *args):
        self.process = subprocess.Popen([sys.executable, server_py, "--port", "0", *args], stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline().strip()
        if not line.startswith("port "):
            self.stop()
            raise AssertionError(f"the service's first line is {line!r}")
        self.port = int(line.split()[1])

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def Game(krasp, home, config, now):
    return DrivenGame(krasp, home, "--lang", "en", "--config", config, "--now", now)


def write_config(folder, port):
    path = os.path.join(folder, f"publisher-{port}.conf")
    base = f"http://127.0.0.1:{port}"
    with open(path, "w") as out:
        out.write(f"notification_url = {base}/notification\nimage_url = {base}/image?export=view&id=\n"
                  f"more_games_url = {base}\n")
    return path


def message_types(server_py):
    folder = pathlib.Path(server_py).parent / "messages"
    return [json.loads(f.read_text(encoding="utf-8"))["type"] for f in sorted(folder.glob("*.json"))]


def check_rejected_folders(server_py, home):
    for name, message in [("semicolon", {"id": "1", "type": 5, "package": "p", "text": {"en": "a; b"}}),
                          ("quote", {"id": "1", "type": 5, "package": "p", "text": {"en": 'say "hi"'}}),
                          ("no English", {"id": "1", "type": 5, "package": "p", "text": {"ca": "hola"}})]:
        folder = pathlib.Path(home) / ("bad-" + name.replace(" ", "-"))
        folder.mkdir()
        (folder / "1.json").write_text(json.dumps(message), encoding="utf-8")
        result = subprocess.run([sys.executable, server_py, "--port", "0", "--messages", str(folder)],
                                capture_output=True, text=True, timeout=30)
        assert result.returncode == 2 and "publisher:" in result.stderr, f"{name}: {result.returncode} {result.stderr!r}"


def main(krasp, server_py):
    types = message_types(server_py)
    assert sorted(set(types)) == list(range(1, 8)), f"the samples hold the types {types}"
    with tempfile.TemporaryDirectory(prefix="krasp-publisher-") as home:
        check_rejected_folders(server_py, home)
        service = Service(server_py)
        try:
            config = write_config(home, service.port)
            seen = []
            # One start more than there are messages: the first start only fetches.
            for start in range(len(types) + 1):
                game = Game(krasp, home, config, f"2027-01-01T10:{start:02d}:00Z")
                assert game.ask("web wait") == "ok"
                body = game.ask("active " + DIALOG)
                if start == 0:
                    assert body == "false", "the first start shows nothing"
                else:
                    assert body == "true", f"start {start}: no notification shown"
                    record = game.ask("pref get text_information2")
                    kind = types[start - 1]
                    labels, picture = EXPECTED[kind]
                    for number, label in zip((2, 1, 0), labels):
                        shown = game.ask(f"active {BUTTONS}{number}")
                        assert shown == ("true" if label else "false"), f"type {kind}: Button{number} {shown}"
                        if label:
                            assert game.ask(f"text {BUTTONS}{number}") == label, f"type {kind}: Button{number}"
                    image = game.ask(f"image {DIALOG}/PanelVertical/PanelSubtitle/ImageTitleMessage")
                    if picture:
                        assert image == "texture 512x512", f"type {kind}: picture {image!r}"
                    seen.append(kind)
                    assert record, "a record is stored"
                game.close()
            assert seen == types, f"shown {seen}"
            print("shown, one start after the other:", " ".join(map(str, seen)))
        finally:
            service.stop()

        # A service that hangs, then one that is gone: the game starts and plays on.
        hung = Service(server_py, "--hang")
        try:
            game = Game(krasp, home, write_config(home, hung.port), "2027-02-01T10:00:00Z")
            assert game.ask("web") != "0", "the request waits on the hung service"
            game.ask("click ButtonMode10")
            game.ask("wait 2")
            assert game.ask("active CanvasGame") == "true"
            assert game.ask("text TextQuestion"), "a question is shown"
            game.close()
        finally:
            hung.stop()
        gone = Service(server_py)
        gone_config = write_config(home, gone.port)
        gone.stop()
        game = Game(krasp, home, gone_config, "2027-02-02T10:00:00Z")
        assert game.ask("web wait") == "ok"
        game.ask("click ButtonMode10")
        assert game.ask("active CanvasGame") == "true"
        game.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
