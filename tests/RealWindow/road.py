#!/usr/bin/python3
"""The app's whole road in a real window, as a user takes it with the mouse and the keyboard.

    road.py <executable> <flavour> <output folder>

First launch, prompts, onboarding, Albums, a new album: Next with no name (its alert answered
with Return), photos picked in the photo picker (a click, a double click, the keyboard alone, the
same file twice, a file that is not a picture, a cancel with Escape), the crop zoomed with the
wheel and panned, taps in the crop that must not reach the grid below, the crop cancelled with
Escape and confirmed with Return, Done with too few photos (its alert answered with Escape), a
photo's delete sheet answered with Return (the photo stays), Done, the details, the notification
prompt refused, the settings page it leads to and its switch, training to "Ready" with its banner,
Home, a theme, "Use this theme", the album, the generation to "Completed" with its banner (clicked:
History), the viewer, "Save Image", History; then the app is quit and started again: same data, no
onboarding, the selected chip whole, Home's menu closed with Escape; then a short first launch in a
home without a Pictures folder, where the picker opens the home folder. Each step is checked from what the window shows, once nothing slides
any more, and from what the app stored; the screenshots stay in the output folder.
"""

import configparser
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
# The kept notification permission: not asked yet, refused, allowed.
NOT_DETERMINED, DENIED, AUTHORIZED = 0, 1, 2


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

    def notification_status(self):
        settings = configparser.ConfigParser()
        settings.read(os.path.join(os.path.dirname(self.cloud), "system", "notifications.ini"))
        return settings.getint("notifications", "authorizationStatus", fallback=NOT_DETERMINED)


class Road:
    def __init__(self, executable, flavour, out_dir):
        self.executable = os.path.abspath(executable)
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
        self.folders = [self.home]

    def launch(self, label, home=None, cwd=None):
        self.app = App(self.executable, self.display, home or self.home, self.out_dir, label, cwd=cwd)
        return self.app

    def fail(self, what):
        try:
            self.app.save_shot("failed")
            shown = self.app.texts()
        except Exception as error:  # the app may be gone
            shown = f"({error})"
        raise StepFailed(f"{self.flavour}, {self.step}: {what}; shown: {shown}")

    def check(self, condition, what):
        """A fact that holds by now: what was stored once it was waited for."""
        if not condition:
            self.fail(what)

    def expect(self, condition, what, timeout=None):
        """Waits for `condition()` to hold, up to the deadline."""
        try:
            return self.app.wait_for(condition, what, **({"timeout": timeout} if timeout else {}))
        except StepFailed as error:
            raise StepFailed(f"{self.flavour}, {self.step}: {error}") from None

    def check_still(self, condition, what):
        """`condition()` holds once the window is at rest: for what must not have happened. The
        input before it has been handled (see App.press_at); what it would have opened has
        started to slide in, and is waited out."""
        app = self.app
        app.wait_still()
        app.settle(timeout=2, required=False)
        app.wait_still()
        self.check(condition(), what)

    def at_step(self, step):
        self.step = step
        print(f"[{self.flavour}] {step}", flush=True)

    def no_cut_texts(self):
        self.app.wait_still()
        cut = self.app.ask({"op": "texts", "truncated": True})["texts"]
        self.check(not cut, f"texts cut off: {cut}")

    def prompts_and_onboarding(self):
        """A first launch's prompts (tracking, then the store's rating) and onboarding, to Home."""
        app = self.app
        app.wait_shown("Ask App Not to Track")
        self.no_cut_texts()
        app.screenshot("tracking-prompt")
        app.click("Allow")
        app.wait_gone("Ask App Not to Track")
        # The rating prompt follows the tracking prompt on every first launch.
        app.wait_shown("Not Now")
        app.click("Not Now")
        app.wait_gone("Not Now")
        app.wait_shown("Welcome")
        app.screenshot("onboarding")
        app.click("Continue")
        app.wait_shown("Choose your theme")
        self.check_still(lambda: not app.shown("Welcome"), "onboarding is over")

    def alert(self, title, key, *, stays, gone):
        """The alert `title` shows and is answered with `key`; the screen below stays."""
        app = self.app
        app.wait_shown(title)
        app.wait_still()
        app.screenshot("alert-" + key.lower())
        app.key(key)
        self.expect(lambda: not app.shown(title), f'{key} to answer "{title}"')
        self.check_still(lambda: app.shown(stays) and not app.shown(gone) and not app.shown(title),
                         f'"{title}" closed on {key}, "{stays}" still shown')

    # -- the photo picker ------------------------------------------------------------------
    def open_picker(self, folder="Pictures", first_file=PHOTOS[0]):
        app = self.app
        app.click("Add photos")
        # The picker shows, above the cover that opened it, and takes presses.
        app.wait_reachable(name="photoPickerCancel")
        app.wait_for(lambda: app.reachable(name="photoPickerFile_" + first_file), "the pictures in the picker")
        self.expect(lambda: app.shown("Choose a Photo"), "the picker's title to show")
        self.expect(lambda: [i["text"] for i in app.items(name="photoPickerFolder")] == [folder],
                    f"the picker to show the folder {folder}")
        self.expect(lambda: any(i["receivesInput"] for i in app.items(name="photoPickerGrid")),
                    "the picker's grid to take presses")
        app.wait_still()

    def picker_closed(self):
        self.expect(lambda: not self.app.items(name="photoPickerSheet") and not self.app.items(name="photoPickerCancel"),
                    "the picker to close")

    def grid_count(self):
        return sum(1 for i in range(8) if self.app.items(name=f"photoCell{i}"))

    def crop_shown(self):
        """The crop, its photo in it, on top."""
        app = self.app
        app.wait_reachable(name="cropper")
        app.wait_for(lambda: app.get("cropper", "hasImage"), "the photo in the crop view")
        app.wait_reachable(name="cancelButton")
        app.wait_still()
        return app.items(name="cropper")[0]

    def crop_closed(self):
        self.expect(lambda: not self.app.items(name="cropper"), "the crop to close")

    def crop(self, zoom_shot=None):
        app = self.app
        box = self.crop_shown()
        before = app.settle()
        zoom = app.get("cropper", "zoom")
        # The wheel zooms in about the pointer, within the crop's limits; a drag pans.
        app.wheel(box["screenX"], box["screenY"], 3)
        app.wait_for(lambda: app.get("cropper", "zoom") > zoom * 1.3, "the wheel to zoom the crop")
        after = app.settle()
        self.check(ImageChops.difference(before, after).getbbox() is not None, "the zoomed crop is drawn")
        if zoom_shot:
            app.screenshot(zoom_shot)
        rect = app.get("cropper", "cropRect")
        app.drag(box["screenX"], box["screenY"], box["screenX"] + 60, box["screenY"] + 40)
        app.wait_for(lambda: app.get("cropper", "cropRect") != rect, "the drag to pan the crop")
        app.click(name="doneButton")
        self.crop_closed()

    def taps_in_crop(self, count):
        """Presses on the crop's photo and on its black band above it, where a photo of the
        grid lies below, reach nothing below: no options, no photo less."""
        app = self.app
        box = self.crop_shown()
        rect = app.get("cropper", "cropRect")
        crop_box = app.get("cropper", "cropBox")
        cell = app.items(name="photoCell0")
        self.check(cell, "a photo of the grid lies below the crop")
        cell = cell[0]
        # Window coordinates of the band between the crop view's top and its box, cut by the cell.
        top = max(box["y"], cell["y"])
        bottom = min(box["y"] + crop_box["y"], cell["y"] + cell["height"])
        left = max(box["x"], cell["x"])
        right = min(box["x"] + box["width"], cell["x"] + cell["width"])
        self.check(bottom - top > 8 and right - left > 8,
                   f"the crop's band above the photo lies over the grid's first photo: {box} {crop_box} {cell}")
        origin_x, origin_y = app.window["screenX"], app.window["screenY"]
        band_x, band_y = origin_x + (left + right) / 2, origin_y + (top + bottom) / 2
        hit = app.at(band_x - origin_x, band_y - origin_y)
        self.check(not any(link.startswith("QQuickItem#photoCell") for link in hit),
                   f"a press above the crop's photo reaches the crop, not the grid: {hit}")
        for x, y in ((box["screenX"], box["screenY"]), (band_x, band_y)):
            app.press_at(x, y)
            self.check_still(lambda: not app.shown("Options") and not app.shown("Delete picture"),
                             f"a tap in the crop at {x:.0f}, {y:.0f} opened no options below")
            self.check(self.grid_count() == count and app.items(name="cropper"),
                       "the crop is still open, the grid unchanged")
        self.check(app.get("cropper", "cropRect") == rect, "a tap does not move the crop")
        app.screenshot("crop-tapped")

    def pick_with_keys(self, name):
        """Keys only: Tab away from the picker's grid and round to it again, the arrows to
        `name`, Return."""
        app = self.app
        grid_focused = lambda: any("#photoPickerGrid" in link for link in app.focus_chain())  # noqa: E731
        if grid_focused():
            app.key("Tab")
            self.check(not grid_focused(), f"Tab takes the focus off the grid: {app.focus_chain()}")
        for _ in range(8):
            app.key("Tab")
            if grid_focused():
                break
        self.check(grid_focused(), f"Tab comes round to the picker's grid: {app.focus_chain()}")
        target = "photoPickerFile_" + name
        for _ in range(12):
            if app.get("photoPickerGrid", "currentItem") == target:
                break
            app.key("Right")
        self.check(app.get("photoPickerGrid", "currentItem") == target,
                   f"the arrows reach {name}: at {app.get('photoPickerGrid', 'currentItem')}")
        app.screenshot("picker-keys")
        app.key("Return")
        self.picker_closed()

    def add_photos(self):
        app = self.app
        # A click picks.
        self.open_picker()
        app.screenshot("picker")
        app.click(name="photoPickerFile_" + PHOTOS[0])
        self.crop(zoom_shot="crop-zoomed")
        self.expect(lambda: self.grid_count() == 1, "the first photo in the grid")

        # A double click picks once; presses in the crop stay in the crop.
        self.open_picker()
        app.click(name="photoPickerFile_" + PHOTOS[1], clicks=2)
        self.taps_in_crop(1)
        self.crop()
        self.expect(lambda: self.grid_count() == 2, "the second photo in the grid")
        self.check_still(lambda: not app.shown("Options"), "the double click's second press reached nothing below")

        # Escape cancels and adds nothing.
        self.open_picker()
        app.key("Escape")
        self.picker_closed()
        self.check_still(lambda: self.grid_count() == 2 and not app.items(name="cropper"),
                         "a cancelled pick adds nothing")

        # The keyboard alone: a pick whose crop Escape cancels, then one that Return confirms.
        self.open_picker()
        self.pick_with_keys(PHOTOS[2])
        self.crop_shown()
        app.key("Escape")
        self.crop_closed()
        self.check_still(lambda: self.grid_count() == 2, "a crop cancelled with Escape adds nothing")
        self.open_picker()
        self.pick_with_keys(PHOTOS[2])
        self.crop_shown()
        app.key("Return")
        self.crop_closed()
        self.expect(lambda: self.grid_count() == 3, "the third photo in the grid, its crop confirmed with Return")

        # Too few photos: Done brings the alert; Escape presses its only button.
        app.click("Done")
        self.alert("More pictures required", "Escape", stays="Step 2/2", gone="Request training")
        self.check(self.grid_count() == 3 and not self.store.user_albums(), "no album stored with three photos")

        self.open_picker()
        app.click(name="photoPickerFile_" + PHOTOS[3])
        self.crop()
        self.expect(lambda: self.grid_count() == 4, "the fourth photo in the grid")

        # The same file again: the notice, nothing added.
        self.open_picker()
        app.click(name="photoPickerFile_" + PHOTOS[0])
        app.wait_shown("Notice")
        app.screenshot("notice")
        app.click("Ok")
        app.wait_gone("Notice")
        self.check_still(lambda: self.grid_count() == 4, "the same photo again adds nothing")

        # A file that is not a picture: nothing opens, nothing added, once its import has ended.
        self.open_picker()
        app.click(name="photoPickerFile_" + NOT_A_PICTURE)
        self.picker_closed()
        app.wait_reachable("Add photos")
        self.expect(lambda: all(i["enabled"] for i in app.items(name="doneButton")), "the import to end")
        self.check_still(lambda: not app.items(name="cropper") and self.grid_count() == 4,
                         "the file that is no picture adds nothing")
        app.screenshot("four-photos")

        # A click on a photo opens its delete sheet with the keys on Cancel: Return keeps it.
        app.click(name="photoCell0")
        app.wait_shown("Delete picture")
        app.wait_still()
        self.expect(lambda: "#actionSheetCancel" in app.focus_chain()[0], "the delete sheet's keys on Cancel")
        app.screenshot("delete-sheet")
        app.key("Return")
        self.expect(lambda: not app.shown("Delete picture"), "Return to close the delete sheet")
        self.check_still(lambda: self.grid_count() == 4, "Return on the delete sheet keeps the photo")

    def generate(self, banner=False):
        """From the trained album's details: "Browse themes", the first theme, "Use this theme",
        the album, and the generation to "Completed"; with `banner`, its banner, clicked."""
        app = self.app
        app.click("Browse themes")
        app.wait_shown("Choose your theme")
        app.click(name="themeCard")
        app.wait_shown("Use this theme")
        app.click("Use this theme")
        app.wait_shown("Select your album")
        app.click(ALBUM_NAME)
        if banner:
            self.banner("Your portraits are ready", clear_of="closeButton", click=True)
        app.wait_shown("Completed", timeout=90)

    def banner(self, title, *, clear_of=None, click=False):
        """The banner of a push that arrives while the app is in front: drawn over the screen
        (uncovered), below the bar, so that `clear_of` (a cover's bar button) still takes presses;
        with `click`, clicked, which opens the notification."""
        app = self.app
        self.expect(lambda: app.shown(title), f'the banner "{title}"')
        app.save_shot("banner")
        if clear_of:
            self.check(app.reachable(name=clear_of), f"{clear_of} takes presses while the banner shows")
        if click:
            banner = app.wait_reachable(title)
            app.press_at(banner["screenX"], banner["screenY"])
            self.expect(lambda: not app.shown(title), "the banner to go on its click")

    def refuse_notifications(self):
        """"Don’t Allow" on the prompt opens the settings page; leaving it keeps the refusal, and
        "Enable Notifications" then opens the page straight away, whose switch allows them."""
        app = self.app
        app.click("Enable Notifications")
        app.wait_shown("Don’t Allow")
        self.no_cut_texts()
        app.screenshot("notification-prompt")
        app.click("Don’t Allow")
        self.expect(lambda: not app.shown("Don’t Allow"), "the prompt to close")
        self.expect(lambda: self.store.notification_status() == DENIED, "the refusal kept")
        app.wait_reachable(name="allowNotificationsSwitch")
        self.check_still(lambda: app.shown("Allow Notifications") and not app.reachable("Request training"),
                         "the settings page is over the album")
        self.check(app.get("allowNotificationsSwitch", "checked") is False, "the switch is off")
        app.screenshot("notification-settings")
        app.click(name="notificationSettingsCloseButton")
        self.expect(lambda: not app.items(name="allowNotificationsSwitch"), "the settings page to close")
        app.wait_reachable("Enable Notifications")
        self.check_still(lambda: app.shown("Request training") and self.store.notification_status() == DENIED,
                         "back on the album, notifications still refused")

        app.click("Enable Notifications")
        app.wait_reachable(name="allowNotificationsSwitch")
        self.check_still(lambda: not app.shown("Don’t Allow"), "no prompt a second time")
        app.click(name="allowNotificationsSwitch")
        self.expect(lambda: app.get("allowNotificationsSwitch", "checked") is True, "the switch to turn on")
        self.expect(lambda: self.store.notification_status() == AUTHORIZED, "the permission kept")
        app.click(name="notificationSettingsCloseButton")
        self.expect(lambda: not app.items(name="allowNotificationsSwitch"), "the settings page to close")
        self.expect(lambda: not app.shown("Enable Notifications"), "the album to see notifications allowed")
        app.wait_reachable("Request training")

    # -- the road --------------------------------------------------------------------------
    def first_launch(self):
        app = self.launch("first")
        self.at_step("first launch: the prompts and onboarding")
        self.prompts_and_onboarding()
        app.screenshot("home")

        self.at_step("albums: a new album, Next with no name")
        app.click(name="tabButton2")
        app.click("Create your first album")
        app.wait_shown("Your album's name")
        app.click("Next step →")
        self.alert("Missing album name", "Return", stays="Your album's name", gone="Step 2/2")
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

        self.at_step("notifications refused, then allowed on the settings page")
        self.refuse_notifications()

        self.at_step("training")
        app.click("Request training")
        self.banner("Your album is ready", clear_of="closeButton")
        app.wait_shown("Ready", timeout=90)
        app.wait_for(lambda: b"trained" in self.store.user_albums()[0][1], "the album stored as trained")
        app.screenshot("album-ready")

        self.at_step("a theme and a generation")
        self.generate(banner=True)
        app.wait_for(lambda: any(b"success" in d for _, d in self.store.user_generations()),
                     "the generation stored as a success")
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
        # The banner's click opened History below the cover.
        self.at_step("the generation closed: History, the banner's tab")
        app.wait_shown("Generations")
        app.click(name="tabButton0")
        self.at_step("the generation closed: Home back on its list")
        app.wait_for(lambda: app.get("homeStack", "depth") == 1, "Home's stack back to its list")
        app.wait_shown("Choose your theme")
        app.wait_reachable(name="themeCard")
        self.expect(lambda: not app.shown("Use this theme") and not app.shown("Select your album"),
                    "the theme and the album selection to leave")
        self.check_still(lambda: not app.shown("Use this theme") and not app.shown("Select your album")
                         and app.reachable(name="themeCard"),
                         "neither the theme nor the album selection is left over Home")
        app.click(name="tabButton1")
        app.wait_shown("Generations")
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
        self.check_still(lambda: not app.shown("Welcome") and not app.shown("Ask App Not to Track"),
                         "no onboarding, no prompts")

        def chip_whole():
            chip = app.items(name="filterChip_featured")
            full = app.get("filterChip_featured", "width")
            return chip and chip[0]["x"] >= 0 and full and abs(chip[0]["width"] - full) < 1

        self.expect(chip_whole, f"the Featured chip to show whole: {app.items(name='filterChip_featured')}")
        app.screenshot("home-again")

        # Home's menu has no Cancel: Escape closes it without an action.
        app.click(name="menuButton")
        app.wait_shown("Contact us")
        app.wait_still()
        app.key("Escape")
        self.expect(lambda: not app.shown("Contact us"), "Escape to close Home's menu")
        self.check_still(lambda: app.shown("Choose your theme") and not app.shown("Contact us")
                         and not app.shown("Welcome"), "Home's menu closed, nothing chosen")
        self.wheel_beside_the_column()
        app.click(name="tabButton2")
        app.wait_shown(ALBUM_NAME)
        app.click(name="tabButton1")
        app.wait_shown("Generations")
        self.check(sorted(i for i, _ in self.store.user_generations()) == self.generation_ids, "the same generations")
        self.check(len(self.store.user_albums()) == 1, "the same album")
        app.screenshot("history-again")
        app.quit()

    def wheel_beside_the_column(self):
        """On a desktop-wide window Home keeps a phone's column in the middle; a wheel step over
        the margin beside it scrolls the cards as one over them does. The window is then a
        phone's again."""
        app = self.app
        self.at_step("a wide window: the wheel beside the column scrolls Home's list")
        app.xdotool("windowsize", "--sync", app.window["winId"], 1280, 1000)
        self.expect(lambda: app.get("themeList", "width") == 560, "Home's column at a wide window")
        app.window = app.ask({"op": "window"})
        app.wait_still()
        # The middle of the left margin, at the height of the cards.
        x, y = app.window["screenX"] + 180, app.window["screenY"] + 600
        self.check("themeList" not in " ".join(app.at(180, 600)), "the point lies beside the list")

        def scrolled_by(notches):
            top = app.get("themeList", "contentY")
            wheels = app.inputs()["wheels"] + abs(notches)
            app.wheel(x, y, notches)
            app.wait_for(lambda: app.inputs()["wheels"] >= wheels, "the window to take the wheel")
            app.wait_for(lambda: not app.get("themeList", "moving"), "the list to come to rest")
            return app.get("themeList", "contentY") - top

        down = scrolled_by(-3)
        self.check(down > 50, f"three steps down beside the list scroll it down (by {down})")
        app.screenshot("home-wide-scrolled")
        up = scrolled_by(3)
        self.check(up < -50, f"three steps up scroll it back (by {up})")
        app.xdotool("windowsize", "--sync", app.window["winId"], 390, 844)
        self.expect(lambda: app.get("themeList", "width") == 390, "Home at a phone's width again")
        app.window = app.ask({"op": "window"})

    def no_pictures_folder(self):
        """A first launch in a home without a Pictures folder: the picker opens the home folder,
        named, and never the folder the app was started in."""
        home = tempfile.mkdtemp(prefix=f"road-{self.flavour}-bare-")
        started_in = tempfile.mkdtemp(prefix=f"road-{self.flavour}-cwd-")
        self.folders += [home, started_in]
        Image.new("RGB", (800, 600), (40, 90, 160)).save(os.path.join(home, "at-home.jpg"))
        Image.new("RGB", (800, 600), (160, 90, 40)).save(os.path.join(started_in, "in-working-folder.jpg"))
        os.makedirs(os.path.join(started_in, "working-folder-child"))
        app = self.launch("bare", home=home, cwd=started_in)
        self.at_step("no Pictures folder: the picker opens the home folder")
        self.prompts_and_onboarding()
        app.click(name="tabButton2")
        app.click("Create your first album")
        app.click("Your album's name")
        app.type(ALBUM_NAME)
        app.wait_shown(ALBUM_NAME)
        app.click("Next step →")
        app.wait_shown("Step 2/2")
        self.open_picker(folder=os.path.basename(home), first_file="at-home.jpg")
        app.screenshot("picker-home")
        self.check(not app.items(name="photoPickerFile_in-working-folder.jpg")
                   and not app.items(name="photoPickerFolder_working-folder-child"),
                   "the picker lists nothing of the working folder")
        app.click(name="photoPickerCancel")
        self.picker_closed()
        app.quit()

    def run(self):
        try:
            self.first_launch()
            self.relaunch()
            self.no_pictures_folder()
        finally:
            if self.app and self.app.process.poll() is None:
                self.app.quit()
            self.display.close()
            for folder in self.folders:
                shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    require_tools()
    executable, flavour, out_dir = sys.argv[1:]
    shutil.rmtree(out_dir, ignore_errors=True)
    started = time.monotonic()
    try:
        Road(executable, flavour, out_dir).run()
    except StepFailed as failure:
        print(f"FAILED after {time.monotonic() - started:.0f} s: {failure}", flush=True)
        return 1
    print(f"[{flavour}] the road is done in {time.monotonic() - started:.0f} s; screenshots in {out_dir}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
