"""Drives a built app in a real X server with real pointer and key events.

Each App runs in its own Xvfb server and its own home folder. Where to click comes from the app
itself: the UI probe (BRIVEL_UI_PROBE) answers where a text or a named item is shown, whether a
press there reaches it and whether anything still slides in or out. Nothing is read while it
moves: every look waits for the popups and stacks to come to rest, and every wait has a deadline.
Every step's screenshot is kept in the output folder.
"""

import json
import os
import shutil
import socket
import subprocess
import time

from PIL import ImageChops, ImageGrab

TIMEOUT = float(os.environ.get("BRIVEL_REAL_WINDOW_TIMEOUT", "60"))


class StepFailed(AssertionError):
    pass


class Display:
    """An Xvfb server on a free display number."""

    def __init__(self, width=1280, height=1024):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise StepFailed("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()

    def close(self):
        self.process.terminate()
        self.process.wait(10)


class App:
    """One run of an app executable in `display`, with `home` as its home folder."""

    def __init__(self, executable, display, home, out_dir, label, cwd=None):
        self.display = display
        self.home = home
        self.out_dir = out_dir
        self.label = label
        self.shots = 0
        os.makedirs(out_dir, exist_ok=True)
        self.probe_path = os.path.join(home, ".probe-" + label)
        env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "XDG_", "BRIVEL_"))}
        env.update({
            "HOME": home, "DISPLAY": display.name, "QT_QPA_PLATFORM": "xcb", "QT_QUICK_CONTROLS_STYLE": "Basic",
            "XDG_RUNTIME_DIR": os.path.join(home, ".runtime"), "BRIVEL_UI_PROBE": self.probe_path,
        })
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        self.log = open(os.path.join(out_dir, f"{label}.log"), "w")
        self.process = subprocess.Popen([executable], env=env, cwd=cwd, stdout=self.log, stderr=subprocess.STDOUT)
        self.sock = None
        self.wait_for(self._connect, "the UI probe to answer")
        self.window = self.ask({"op": "window"})
        self.wait_for(lambda: self.ask({"op": "texts"})["texts"], "the first screen")
        # Keys go to the window with the input focus; there is no window manager to give it.
        self.focus()

    # -- the probe -------------------------------------------------------------------------
    def _connect(self):
        if self.process.poll() is not None:
            raise StepFailed(f"the app ended with {self.process.returncode}")
        try:
            sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            sock.connect(self.probe_path)
        except OSError:
            return False
        self.sock = sock
        self.reader = sock.makefile("rb")
        return True

    def ask(self, request):
        if self.process.poll() is not None:
            raise StepFailed(f"the app ended with {self.process.returncode}")
        self.sock.sendall(json.dumps(request).encode() + b"\n")
        line = self.reader.readline()
        if not line:
            raise StepFailed("the UI probe closed")
        return json.loads(line)

    def items(self, text=None, name=None):
        request = {"op": "find"}
        if text is not None:
            request["text"] = text
        if name is not None:
            request["name"] = name
        return self.ask(request)["items"]

    def texts(self):
        """Every text the window shows that nothing covers."""
        return self.ask({"op": "texts"})["texts"]

    def reachable(self, text=None, name=None):
        """The top-most item with that text or name that a press at its centre reaches (it, or an
        item of the same layer laid over it, as a card's tap area over its label)."""
        for item in self.items(text, name):
            if item["enabled"] and (item["receivesInput"] or item["uncovered"]):
                return item
        return None

    def shown(self, text):
        return any(item["uncovered"] for item in self.items(text))

    def at(self, x, y):
        return self.ask({"op": "at", "x": x, "y": y})["chain"]

    def get(self, name, prop):
        """A property of the named item; None when no such item shows."""
        return self.ask({"op": "get", "name": name, "property": prop}).get("value")

    def moving(self):
        """The popups and stacks still in a transition."""
        return self.ask({"op": "moving"})["moving"]

    def focus_chain(self):
        """The item with the keyboard focus and its ancestors, innermost first."""
        return self.ask({"op": "focus"})["chain"]

    # -- waiting ---------------------------------------------------------------------------
    def wait_for(self, condition, what, timeout=TIMEOUT):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                self.save_shot("timeout")
                raise StepFailed(f"{self.label}: timed out waiting for {what}; shown: {self._texts_or_none()}")
            time.sleep(0.1)

    def _texts_or_none(self):
        try:
            return self.texts()
        except Exception as error:  # the app may be gone
            return f"({error})"

    def wait_shown(self, text, timeout=TIMEOUT):
        return self.wait_for(lambda: self.shown(text), f'"{text}" to show', timeout)

    def wait_gone(self, text, timeout=TIMEOUT):
        return self.wait_for(lambda: not self.shown(text), f'"{text}" to go', timeout)

    def wait_reachable(self, text=None, name=None, timeout=TIMEOUT):
        return self.wait_for(lambda: self.reachable(text, name), f"{text or name} to take a press", timeout)

    def wait_still(self, timeout=TIMEOUT):
        """Waits until no popup or stack is in a transition."""
        return self.wait_for(lambda: not self.moving(), "the transitions to end", timeout)

    def settle(self, frames=3, timeout=TIMEOUT, required=True):
        """Waits until screenshots a few frames apart are the same (transitions done)."""
        previous = self.grab()
        stable = 0
        deadline = time.monotonic() + timeout
        while stable < frames:
            time.sleep(0.05)
            image = self.grab()
            stable = stable + 1 if ImageChops.difference(image, previous).getbbox() is None else 0
            previous = image
            if time.monotonic() > deadline:
                if required:
                    raise StepFailed(f"{self.label}: the window never settled")
                break
        return previous

    # -- input -----------------------------------------------------------------------------
    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], check=True,
                       env={**os.environ, "DISPLAY": self.display.name})

    def move(self, x, y):
        self.xdotool("mousemove", "--sync", round(x), round(y))

    def click(self, text=None, name=None, clicks=1, timeout=TIMEOUT):
        """Clicks the centre of the item with that text or name once a press there reaches it, no
        transition runs and the window is still (a spinner may keep it moving: then after two
        seconds)."""
        self.wait_reachable(text, name, timeout)
        self.wait_still(timeout)
        self.settle(timeout=2, required=False)
        item = self.wait_for(lambda: not self.moving() and self.reachable(text, name),
                             f"{text or name} to take a press, nothing moving", timeout)
        self.press_at(item["screenX"], item["screenY"], clicks)
        return item

    def press_at(self, x, y, clicks=1):
        """Clicks at a point of the screen; returns once the window has handled the releases."""
        released = self.inputs()["releases"] + clicks
        self.move(x, y)
        self.xdotool("click", "--repeat", clicks, "--delay", 60, 1)
        self.wait_for(lambda: self.inputs()["releases"] >= released, "the window to take the click")

    def key(self, *keys):
        """Presses plain keys (no modifiers); returns once the window has handled them."""
        pressed = self.inputs()["keys"] + len(keys)
        self.xdotool("key", "--delay", 40, *keys)
        self.wait_for(lambda: self.inputs()["keys"] >= pressed, f"the window to take {' '.join(keys)}")

    def inputs(self):
        return self.ask({"op": "inputs"})

    def type(self, text):
        self.xdotool("type", "--delay", 30, text)

    def wheel(self, x, y, notches):
        self.move(x, y)
        self.xdotool("click", "--repeat", abs(notches), "--delay", 30, 4 if notches > 0 else 5)

    def drag(self, x0, y0, x1, y1, steps=12):
        self.move(x0, y0)
        self.xdotool("mousedown", 1)
        for i in range(1, steps + 1):
            self.move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
        self.xdotool("mouseup", 1)

    def focus(self):
        self.xdotool("windowfocus", "--sync", self.window["winId"])

    # -- what the window shows -------------------------------------------------------------
    def grab(self):
        w = self.window
        box = (w["screenX"], w["screenY"], w["screenX"] + w["width"], w["screenY"] + w["height"])
        return ImageGrab.grab(bbox=box, xdisplay=self.display.name)

    def screenshot(self, step):
        """The window once it is at rest."""
        self.wait_for(lambda: not self.moving(), "the transitions to end")
        self.settle(timeout=2, required=False)
        return self.save_shot(step)

    def save_shot(self, step):
        """The window as it is."""
        self.shots += 1
        path = os.path.join(self.out_dir, f"{self.label}-{self.shots:02d}-{step}.png")
        self.grab().save(path)
        return path

    def quit(self):
        if self.sock:
            self.sock.close()
        self.process.terminate()
        try:
            self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
        return self.process.returncode


def require_tools():
    missing = [tool for tool in ("Xvfb", "xdotool") if shutil.which(tool) is None]
    if missing:
        raise SystemExit(f"missing tools: {', '.join(missing)} (./dev installs them)")
