#!/usr/bin/env python3
"""The publisher's reference service, for trying the game's notifications on this machine.

It serves, on 127.0.0.1 only:

  /notification?package=..&platform=..&language=..&lastDialogId=..&version=..&lang=..
      the notification protocol: the message after `lastDialogId` in the folder's order (the
      first one when the identifier is empty or unknown), as a JSON array of strings without
      spaces: identifier, type, package, text in `language` (English when there is none),
      image identifier, and an empty image field that the game fills in itself;
  /image?export=view&id=ID
      the image host: images/ID.png or images/ID.jpg of the folder;
  /APPS/ORVELLIB/moregames/games.txt and /APPS/ORVELLIB/moregames/img/NAME
      the more-games list and its pictures;
  /news
      the page that the sample link message points at.

Usage: server.py [--port N] [--messages DIR] [--hang]

--port 0 (the default is 8765) picks a free port; the first line written is always
"port N". --messages names the folder of messages (default: the samples beside this file):
one JSON file per message, read in the order of their names, each
{"id": "...", "type": 1..7, "package": "...", "image": "...", "text": {"en": "...", ...}};
"{server}" in a text stands for this server's address. --hang accepts every request and
never answers, to try the game against a service that hangs. Stop it with Ctrl+C or SIGTERM.
"""
import argparse
import http.server
import json
import pathlib
import re
import signal
import sys
import threading
import urllib.parse

DEFAULT_PORT = 8765
SAMPLES = pathlib.Path(__file__).resolve().parent / "messages"
MORE_GAMES = "/APPS/ORVELLIB/moregames"
# Characters the game's cut of the reply cannot carry: the record is stored joined with ";"
# and the array is split at '","' with no unescaping.
FORBIDDEN = re.compile(r'[;"\\\x00-\x1f]')
SAFE_NAME = re.compile(r"^[A-Za-z0-9_-]+(\.(png|jpg|jpeg|txt))?$")


class Messages:
    """The folder's messages, checked once when the server starts."""

    def __init__(self, folder: pathlib.Path):
        self.folder = folder
        self.messages = []
        for file in sorted(folder.glob("*.json")):
            message = json.loads(file.read_text(encoding="utf-8"))
            for key in ("id", "type", "package", "text"):
                if key not in message:
                    raise ValueError(f"{file.name}: no {key!r}")
            if not isinstance(message["text"], dict) or "en" not in message["text"]:
                raise ValueError(f"{file.name}: 'text' needs at least an English text")
            fields = [str(message["id"]), str(message["type"]), message["package"], message.get("image", "")]
            fields += list(message["text"].values())
            for value in fields:
                if FORBIDDEN.search(value):
                    raise ValueError(f"{file.name}: {value!r} holds a character the game cannot take (; \" \\ or a control)")
            self.messages.append(message)
        if not self.messages:
            raise ValueError(f"{folder}: no messages (*.json)")

    def after(self, last_id: str) -> dict:
        ids = [str(m["id"]) for m in self.messages]
        index = ids.index(last_id) + 1 if last_id in ids else 0
        return self.messages[index % len(self.messages)]

    def reply(self, query: dict, server: str) -> str:
        message = self.after(query.get("lastDialogId", [""])[0])
        language = query.get("language", ["en"])[0]
        text = message["text"].get(language, message["text"]["en"]).replace("{server}", server)
        fields = [str(message["id"]), str(message["type"]), message["package"], text, message.get("image", ""), ""]
        return "[" + ",".join('"' + field + '"' for field in fields) + "]"


def make_handler(messages: Messages, hang: threading.Event):
    class Handler(http.server.BaseHTTPRequestHandler):
        server_version = "OrvelPublisher/1.0"

        def do_GET(self):
            if hang.is_set():
                hang.wait_forever()
                return
            url = urllib.parse.urlsplit(self.path)
            query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
            host, port = self.server.server_address[:2]
            base = f"http://{host}:{port}"
            if url.path == "/notification":
                self.send(200, messages.reply(query, base).encode("utf-8"), "application/json; charset=utf-8")
            elif url.path == "/image":
                self.send_file(query.get("id", [""])[0], image=True)
            elif url.path == MORE_GAMES + "/games.txt":
                self.send_file("games.txt")
            elif url.path.startswith(MORE_GAMES + "/img/"):
                self.send_file(url.path[len(MORE_GAMES + "/img/"):], image=True)
            elif url.path == "/news":
                page = "<!doctype html><title>Orvel Games news</title><h1>Orvel Games news</h1>" \
                       "<p>Krasp has new questions in every language.</p>"
                self.send(200, page.encode("utf-8"), "text/html; charset=utf-8")
            else:
                self.send(404, b"not found\n", "text/plain")

        def send_file(self, name: str, image: bool = False):
            folder = messages.folder / "images" if image else messages.folder
            if not SAFE_NAME.match(name):
                self.send(404, b"not found\n", "text/plain")
                return
            candidates = [folder / name] if "." in name else [folder / (name + ".png"), folder / (name + ".jpg")]
            for file in candidates:
                if file.is_file():
                    kind = {".png": "image/png", ".jpg": "image/jpeg", ".jpeg": "image/jpeg"}.get(
                        file.suffix, "text/plain; charset=utf-8")
                    self.send(200, file.read_bytes(), kind)
                    return
            self.send(404, b"not found\n", "text/plain")

        def send(self, status: int, body: bytes, kind: str):
            try:
                self.send_response(status)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                # The game stopped waiting (its screen went away): nothing to answer.
                self.close_connection = True

        def log_message(self, format, *args):
            sys.stderr.write("publisher: " + (format % args) + "\n")

    return Handler


class Hang(threading.Event):
    """Set: every request waits until the server stops."""

    def __init__(self):
        super().__init__()
        self.stopping = threading.Event()

    def wait_forever(self):
        self.stopping.wait()


def main() -> int:
    parser = argparse.ArgumentParser(description="The publisher's reference service, on 127.0.0.1.")
    parser.add_argument("--port", type=int, default=DEFAULT_PORT, help="port to listen on; 0 picks a free one")
    parser.add_argument("--messages", type=pathlib.Path, default=SAMPLES, help="folder of messages")
    parser.add_argument("--hang", action="store_true", help="accept requests and never answer")
    args = parser.parse_args()
    try:
        messages = Messages(args.messages)
    except (OSError, ValueError) as error:
        print(f"publisher: {error}", file=sys.stderr)
        return 2
    hang = Hang()
    if args.hang:
        hang.set()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(messages, hang))
    server.daemon_threads = True
    print(f"port {server.server_address[1]}", flush=True)

    def stop(*_):
        hang.stopping.set()
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    server.serve_forever()
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
