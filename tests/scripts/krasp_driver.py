"""The game under its scripted driver, for the test scripts: `krasp --headless --drive` with a
home folder of its own (and its data folder in it), asked one command at a time."""
import os
import subprocess


class DrivenGame:
    def __init__(self, krasp, home, *options):
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home)
        self.process = subprocess.Popen(
            [krasp, "--headless", "--drive", "--data-dir", os.path.join(home, "data"), *options],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)

    def ask(self, command):
        """The answer's line; an "error:" answer fails the script."""
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().rstrip("\n")
        if answer.startswith("error:"):
            raise AssertionError(f"{command!r} answered {answer!r}")
        return answer

    def events(self):
        """The outward actions since the last call, each split at its tabs."""
        count = int(self.ask("events"))
        return [self.process.stdout.readline().rstrip("\n").split("\t") for _ in range(count)]

    def close(self):
        """Quits and checks that the game ended well."""
        self.ask("quit")
        self.process.stdin.close()
        self.process.wait(timeout=30)
        assert self.process.returncode == 0, f"the game ended with {self.process.returncode}"
