#!/usr/bin/python3
"""The app's whole road in a real window, as a user takes it with the mouse and the keyboard.

    road.py <executable> <flavour> <output folder>

First launch, prompts, onboarding, Albums, a new album whose photos are picked in the photo picker
(a click, a double click, the keyboard, the same file twice, a file that is not a picture, a
cancel with Escape), the crop zoomed with the wheel and panned, Done, the details, notifications,
training to "Ready", Home, a theme, "Use this theme", the album, the generation to "Completed",
the viewer, "Save Image", History; then the app is quit and started again: same data, no
onboarding, the selected chip whole. Each step is checked from what the window shows and from
what the app stored; the screenshots stay in the output folder.
"""

import glob
import os
import random
import shutil
import sqlite3
import sys
import tempfile
import time

from PIL import Image, ImageChops, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import App, Display, StepFailed, require_tools  # noqa: E402

PHOTOS = ["beach.jpg", "forest.jpg", "garden.png", "park.jpg", "snow.jpg"]
NOT_A_PICTURE = "notes.jpg"
ALBUM_NAME = "Rex"


def make_pictures(folder):
    """Photos of their own colours and shapes, and a file named like a photo that is none."""
    os.makedirs(folder, exist_ok=True)
    for number, name in enumerate(PHOTOS):
        rng = random.Random(number)
        image = Image.new("RGB", (900 + 40 * number, 700 + 60 * number), tuple(rng.randrange(256) for _ in range(3)))
        draw = ImageDraw.Draw(image)
        for _ in range(40):
            x, y = rng.randrange(800), rng.randrange(600)
            draw.ellipse((x, y, x + rng.randrange(30, 250), y + rng.randrange(30, 250)),
                         fill=tuple(rng.randrange(256) for _ in range(3)))
        image.save(os.path.join(folder, name))
    with open(os.path.join(folder, NOT_A_PICTURE), "w") as note:
        note.write("not a picture\n")


class Store:
    """What the app keeps under its data folder: the local cloud's documents and files."""

    def __init__(self, home, app_name):
        self.cloud = os.path.join(home, ".local", "share", "Orbanix", app_name, "cloud")

    def documents(self, collection):
        path = os.path.join(self.cloud, "database.sqlite")
        if not os.path.exists(path):
            return []
        with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=10) as db:
            return db.execute("SELECT id, data FROM documents WHERE collection = ?", (collection,)).fetchall()

    def user_albums(self):
        return [(i, d) for i, d in self.documents("albums")]

    def user_generations(self):
        return [(i, d) for i, d in self.documents("generations") if not i.startswith("example-")]

    def album_photos(self, album_id):
        return glob.glob(os.path.join(self.cloud, "storage", "objects", "users", "*", "albums", album_id, "images", "*"))


class Road:
    def __init__(self, executable, flavour, out_dir):
        self.executable = executable
        self.flavour = flavour
        self.app_name = os.path.basename(executable)
        self.out_dir = out_dir
        self.home = tempfile.mkdtemp(prefix=f"road-{flavour}-")
        self.pictures = os.path.join(self.home, "Pictures")
        make_pictures(self.pictures)
        self.store = Store(self.home, self.app_name)
        self.display = Display()
        self.app = None
        self.step = "start"

    def launch(self, label):
        self.app = App(self.executable, self.display, self.home, self.out_dir, label)
        return self.app

    def check(self, condition, what):
        if not condition:
            self.app.screenshot("failed")
            raise StepFailed(f"{self.flavour}, {self.step}: {what}; shown: {self.app.texts()}")

    def at_step(self, step):
        self.step = step
        print(f"[{self.flavour}] {step}", flush=True)

    def no_cut_texts(self):
        cut = self.app.ask({"op": "texts", "truncated": True})["texts"]
        self.check(not cut, f"texts cut off: {cut}")

    def answer_rating_prompt(self, seconds=2.0):
        """The store's rating prompt comes once around onboarding: "Not Now"."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.app.shown("Not Now"):
                self.app.click("Not Now")
                self.app.wait_gone("Not Now")
                return
            time.sleep(0.1)

    # -- the photo picker ------------------------------------------------------------------
    def open_picker(self):
        app = self.app
        app.settle()
        app.click("Add photos")
        # The picker shows, above the cover that opened it, and takes presses.
        app.wait_reachable(name="photoPickerCancel")
        app.wait_for(lambda: app.reachable(name="photoPickerFile_" + PHOTOS[0]), "the pictures in the picker")
        self.check(app.shown("Choose a Photo"), "the picker's title shows")
        self.check(app.items(name="photoPickerFolder")[0]["text"] == "Pictures", "the picker opens the Pictures folder")
        listed = app.ask({"op": "find", "name": "photoPickerGrid"})["items"]
        self.check(listed and listed[0]["receivesInput"], "the picker's grid takes presses")

    def grid_count(self):
        return sum(1 for i in range(8) if self.app.items(name=f"photoCell{i}"))

    def crop(self, zoom_shot=None):
        app = self.app
        app.wait_reachable(name="doneButton")
        app.settle()
        app.wait_for(lambda: app.ask({"op": "get", "name": "cropper", "property": "hasImage"}).get("value"),
                     "the photo in the crop view")
        box = app.items(name="cropper")[0]
        before = app.settle()
        zoom = app.ask({"op": "get", "name": "cropper", "property": "zoom"})["value"]
        # The wheel zooms in about the pointer, within the crop's limits; a drag pans.
        app.wheel(box["screenX"], box["screenY"], 3)
        app.wait_for(lambda: app.ask({"op": "get", "name": "cropper", "property": "zoom"})["value"] > zoom * 1.3,
                     "the wheel to zoom the crop")
        after = app.settle()
        self.check(ImageChops.difference(before, after).getbbox() is not None, "the zoomed crop is drawn")
        if zoom_shot:
            app.screenshot(zoom_shot)
        rect = app.ask({"op": "get", "name": "cropper", "property": "cropRect"})["value"]
        app.drag(box["screenX"], box["screenY"], box["screenX"] + 60, box["screenY"] + 40)
        app.wait_for(lambda: app.ask({"op": "get", "name": "cropper", "property": "cropRect"})["value"] != rect,
                     "the drag to pan the crop")
        app.click(name="doneButton")
        app.wait_gone("Cancel")

    def add_photos(self):
        app = self.app
        # A click picks.
        self.open_picker()
        app.screenshot("picker")
        app.settle()
        app.click(name="photoPickerFile_" + PHOTOS[0])
        self.crop(zoom_shot="crop-zoomed")
        app.wait_for(lambda: self.grid_count() == 1, "the first photo in the grid")

        # A double click picks once.
        self.open_picker()
        app.click(name="photoPickerFile_" + PHOTOS[1], clicks=2)
        self.crop()
        app.wait_for(lambda: self.grid_count() == 2, "the second photo in the grid")
        self.check(not app.shown("Options"), "the double click's second press reached nothing below")

        # Escape cancels and adds nothing.
        self.open_picker()
        app.key("Escape")
        app.wait_for(lambda: not app.items(name="photoPickerCancel"), "the picker to close on Escape")
        self.check(self.grid_count() == 2, "a cancelled pick adds nothing")

        # The keyboard picks: the arrows move to the third picture, Return takes it.
        self.open_picker()
        names = sorted([*PHOTOS, NOT_A_PICTURE], key=str.lower)
        app.key(*["Right"] * (names.index(PHOTOS[2]) + 1), "Return")
        self.crop()
        app.wait_for(lambda: self.grid_count() == 3, "the third photo in the grid")

        self.open_picker()
        app.click(name="photoPickerFile_" + PHOTOS[3])
        self.crop()
        app.wait_for(lambda: self.grid_count() == 4, "the fourth photo in the grid")

        # The same file again: the notice, nothing added.
        self.open_picker()
        app.click(name="photoPickerFile_" + PHOTOS[0])
        app.wait_shown("Notice")
        app.screenshot("notice")
        app.click("Ok")
        app.wait_gone("Notice")
        self.check(self.grid_count() == 4, "the same photo again adds nothing")

        # A file that is not a picture: nothing opens, nothing added.
        self.open_picker()
        app.click(name="photoPickerFile_" + NOT_A_PICTURE)
        app.wait_for(lambda: not app.items(name="photoPickerCancel"), "the picker to close")
        app.wait_reachable("Add photos")
        time.sleep(1)
        self.check(not app.items(name="doneButton") or self.grid_count() == 4, "the file that is no picture adds nothing")
        self.check(self.grid_count() == 4, "four photos in the album")
        app.screenshot("four-photos")

    # -- the road --------------------------------------------------------------------------
    def first_launch(self):
        app = self.launch("first")
        self.at_step("first launch: the prompts")
        app.wait_shown("Ask App Not to Track")
        self.no_cut_texts()
        app.screenshot("tracking-prompt")
        app.click("Allow")
        app.wait_gone("Ask App Not to Track")
        self.at_step("onboarding")
        app.wait_for(lambda: app.shown("Welcome") or app.shown("Not Now"), "onboarding")
        self.answer_rating_prompt()
        app.wait_shown("Welcome")
        app.screenshot("onboarding")
        app.click("Continue")
        app.wait_shown("Choose your theme")
        self.answer_rating_prompt()
        app.settle()
        app.screenshot("home")

        self.at_step("albums: a new album")
        app.click(name="tabButton2")
        app.click("Create your first album")
        app.click("Your album's name")
        app.type(ALBUM_NAME)
        app.wait_shown(ALBUM_NAME)
        app.click("Next step →")
        app.wait_shown("Step 2/2")
        self.at_step("photos through the picker")
        self.add_photos()

        self.at_step("done: the album is written and uploaded")
        app.click("Done")
        app.wait_shown("Request training")
        app.wait_for(lambda: self.store.user_albums(), "the album in the store")
        album_id, _ = self.store.user_albums()[0]
        app.wait_for(lambda: len(self.store.album_photos(album_id)) == 4, "the four photos in storage")
        self.check(len(self.store.user_albums()) == 1, "one album stored")

        self.at_step("notifications and training")
        app.click("Enable Notifications")
        app.wait_shown("Don’t Allow")
        self.no_cut_texts()
        app.click("Allow")
        app.wait_gone("Enable Notifications")
        app.click("Request training")
        app.wait_shown("Ready", timeout=90)
        app.wait_for(lambda: b"trained" in self.store.user_albums()[0][1], "the album stored as trained")
        app.screenshot("album-ready")

        self.at_step("a theme and a generation")
        app.click("Browse themes")
        app.wait_shown("Choose your theme")
        app.click(name="themeCard")
        app.wait_shown("Use this theme")
        app.click("Use this theme")
        app.wait_shown("Select your album")
        app.click(ALBUM_NAME)
        app.wait_shown("Completed", timeout=90)
        app.wait_for(lambda: any(b"success" in d for _, d in self.store.user_generations()),
                     "the generation stored as a success")
        app.settle()
        app.screenshot("generation-completed")

        self.at_step("the viewer and Save Image")
        app.click(name="photoCell0")
        app.wait_reachable(name="shareSheetButton")
        app.wait_for(lambda: app.items(name="shareSheetButton")[0]["enabled"], "the share image")
        app.click(name="shareSheetButton")
        saved_before = set(glob.glob(os.path.join(self.pictures, self.app_name, "*")))
        app.click("Save Image")
        app.wait_for(lambda: set(glob.glob(os.path.join(self.pictures, self.app_name, "*"))) - saved_before,
                     "the saved image in the Pictures folder")
        app.click(name="backButton")
        app.click(name="closeButton")
        self.at_step("the generation closed: Home back on its list")
        app.wait_for(lambda: app.ask({"op": "get", "name": "homeStack", "property": "depth"}).get("value") == 1,
                     "Home's stack back to its list")
        app.wait_shown("Choose your theme")
        app.wait_reachable(name="themeCard")
        self.check(not app.shown("Use this theme") and not app.shown("Select your album"),
                   "neither the theme nor the album selection is left over Home")
        app.click(name="tabButton1")
        app.wait_shown("Generations")
        app.settle()
        app.screenshot("history")
        self.generation_ids = sorted(i for i, _ in self.store.user_generations())
        self.check(len(self.generation_ids) == 1, "one generation stored")
        app.click(name="tabButton0")
        app.wait_shown("Choose your theme")
        self.check(app.quit() in (0, -15), "the app quits")

    def relaunch(self):
        app = self.launch("again")
        self.at_step("relaunch: same data, no onboarding")
        app.wait_shown("Choose your theme")
        app.settle()
        self.check(not app.shown("Welcome") and not app.shown("Ask App Not to Track"), "no onboarding, no prompts")
        chip = app.items(name="filterChip_featured")
        self.check(chip and chip[0]["x"] >= 0 and chip[0]["width"] > 40, f"the Featured chip shows whole: {chip}")
        full = app.ask({"op": "get", "name": "filterChip_featured", "property": "width"})["value"]
        self.check(abs(chip[0]["width"] - full) < 1, f"the Featured chip shows whole: {chip[0]['width']} of {full}")
        app.screenshot("home-again")
        app.click(name="tabButton2")
        app.wait_shown(ALBUM_NAME)
        app.click(name="tabButton1")
        app.wait_shown("Generations")
        self.check(sorted(i for i, _ in self.store.user_generations()) == self.generation_ids, "the same generations")
        self.check(len(self.store.user_albums()) == 1, "the same album")
        app.screenshot("history-again")
        app.quit()

    def run(self):
        try:
            self.first_launch()
            self.relaunch()
        finally:
            if self.app and self.app.process.poll() is None:
                self.app.quit()
            self.display.close()
            shutil.rmtree(self.home, ignore_errors=True)


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    require_tools()
    executable, flavour, out_dir = sys.argv[1:]
    shutil.rmtree(out_dir, ignore_errors=True)
    try:
        Road(executable, flavour, out_dir).run()
    except StepFailed as failure:
        print(f"FAILED: {failure}", flush=True)
        return 1
    print(f"[{flavour}] the road is done; screenshots in {out_dir}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
