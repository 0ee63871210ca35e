#!/usr/bin/python3
"""What an album costs the app in memory in a real window, as a user makes it.

    window_memory.py <executable> <flavour> <output folder>

The app runs in an X server of its own with a fresh home whose Pictures folder holds eight
photo-like JPEGs of 3000 x 2000 to 4000 x 3000, driven as the real-window road test drives it
(tests/RealWindow): first launch to Home, a new album with the eight photos picked in the picker
and cropped, Done, training, a theme and a generation. The resident set is read once the window is
at rest on Home ("idle"), with the eight photos in the album, once the album is made, and with the
finished generation on screen, each beside what the album really holds: its eight 1024 x 1024
crops. Target: at most 80 MB above idle once the album is made and after the generation.
"""

import os
import random
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "RealWindow"))
import road  # noqa: E402
from PIL import Image, ImageDraw  # noqa: E402

SIZES = [(3000, 2000), (4000, 3000), (3264, 2448), (4000, 2250), (3000, 2000), (4000, 3000), (3600, 2400), (4000, 3000)]
NAMES = [f"photo-{i}.jpg" for i in range(len(SIZES))]
ALBUM_MB = len(SIZES) * 1024 * 1024 * 4 / 2**20
TARGET_MB = 80


def make_pictures(folder):
    """Noise under coloured discs: photos whose JPEGs are as large as a camera's."""
    os.makedirs(folder, exist_ok=True)
    for number, (width, height) in enumerate(SIZES):
        rng = random.Random(number)
        image = Image.effect_noise((width // 4, height // 4), 60).convert("RGB").resize((width, height))
        draw = ImageDraw.Draw(image)
        for _ in range(60):
            x, y = rng.randrange(width), rng.randrange(height)
            draw.ellipse((x, y, x + rng.randrange(100, 900), y + rng.randrange(100, 900)),
                         fill=tuple(rng.randrange(256) for _ in range(3)))
        image.save(os.path.join(folder, NAMES[number]), quality=92)


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError("no resident set")


class MemoryRoad(road.Road):
    def measure(self, label):
        # At rest: what the step started (decoding, uploads, transitions) has settled.
        time.sleep(4)
        self.app.wait_still()
        time.sleep(2)
        self.figures.append((label, resident_mb(self.app.process.pid)))

    def run(self):
        self.figures = []
        app = self.launch("first")
        self.prompts_and_onboarding()
        app.wait_reachable(name="themeCard")
        self.measure("idle on Home")
        app.click(name="tabButton2")
        app.click("Create your first album")
        app.wait_shown("Your album's name")
        app.click("Your album's name")
        app.type(road.ALBUM_NAME)
        app.wait_shown(road.ALBUM_NAME)
        app.click("Next step →")
        app.wait_shown("Step 2/2")
        for count, name in enumerate(NAMES, start=1):
            self.open_picker(first_file=NAMES[0])
            app.click(name="photoPickerFile_" + name)
            self.crop_shown()
            app.key("Return")
            self.crop_closed()
            self.expect(lambda: self.grid_count() == count, f"photo {count} in the grid", timeout=120)
        self.measure("8 photos in the album")
        app.click("Done")
        app.wait_shown("Request training", timeout=120)
        album_id, _ = self.store.user_albums()[0]
        app.wait_for(lambda: len(self.store.album_photos(album_id)) == len(NAMES), "the photos in storage", timeout=120)
        self.measure("the album made")
        self.refuse_notifications()
        app.click("Request training")
        app.wait_shown("Ready", timeout=120)
        self.generate()
        self.measure("after a generation")
        app.quit()


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    road.require_tools()
    road.make_pictures = make_pictures
    executable, flavour, out_dir = sys.argv[1:]
    measured = MemoryRoad(executable, flavour, out_dir)
    try:
        measured.run()
    except road.StepFailed as failure:
        print(f"window_memory: {failure}", file=sys.stderr)
        return 1
    finally:
        measured.display.close()
    idle = measured.figures[0][1]
    missed = False
    for label, mb in measured.figures[1:]:
        above = mb - idle
        judged = label != "8 photos in the album"
        missed |= judged and above > TARGET_MB
        print(f"figure | resident set above idle, {label}, {flavour}, real window (idle {idle:.0f} MB) | {above:.1f} MB"
              f" | the album's 8 crops of 1024 x 1024 {ALBUM_MB:.1f} MB | {above / ALBUM_MB:.2f}x"
              f" | {f'at most {TARGET_MB} MB' if judged else '-'}", flush=True)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
