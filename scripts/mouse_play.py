#!/usr/bin/env python3
"""Plays one Japan region stage in the game's window with real X mouse events (xdotool), from
the title through the menu to the result: list drag and wheel on the menu, a pan and a
double-click zoom on the map, a pause and a resume, every piece dragged from the stock.

The game must already show its window on $DISPLAY (scripts/mouse-play.sh starts it). Positions
are those the scene gives in canvas units (1080 wide, scaled to the window); region centres
come from the map data. The stock is shuffled, so each stock piece is tried on the regions
still open until the placed counter in the header changes, as a player who cannot read the
names would do.
"""
import argparse
import json
import pathlib
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
STAGES = {  # the region stages of the Japan map: first and last region id
    "HokkaidoTohoku": (1, 7), "Kanto": (8, 14), "Chubu": (15, 23), "Kinki": (24, 30),
    "ChugokuShikoku": (31, 39), "KyushuOkinawa": (40, 47),
}
MENU_ROW = {"HokkaidoTohoku": 0}  # the other region stages are locked on a fresh start
ZOOMED_OUT = 0.8
DEBUG = False
WIN = None  # the window, for a picture when a step fails
FAILED_DIR = None  # the map view's smallest scale: the content then sits centred


def run(*args, capture=False):
    r = subprocess.run(args, check=True, text=capture, capture_output=capture)
    return r.stdout if capture else None


class Window:
    def __init__(self, name):
        deadline = time.time() + 30
        while True:
            out = subprocess.run(["xdotool", "search", "--name", "^" + name + "$"], text=True,
                                 capture_output=True).stdout.split()
            if out:
                self.id = out[0]
                break
            if time.time() > deadline:
                sys.exit("mouse-play: no window named " + name)
            time.sleep(0.2)
        geo = run("xdotool", "getwindowgeometry", "--shell", self.id, capture=True)
        values = dict(line.split("=", 1) for line in geo.split())
        self.w, self.h = int(values["WIDTH"]), int(values["HEIGHT"])
        # The canvas keeps its 1080 x 1920 reference inside the window (the smaller fit).
        self.unit = min(self.w / 1080, self.h / 1920)
        self.W, self.H = self.w / self.unit, self.h / self.unit

    # Canvas units from the top left to window pixels.
    def px(self, x, y):
        return round(x * self.unit), round(y * self.unit)

    def move(self, x, y):
        run("xdotool", "mousemove", "--window", self.id, *map(str, self.px(x, y)))

    def click(self, x, y, pause=0.6):
        self.move(x, y)
        run("xdotool", "click", "1")
        time.sleep(pause)

    def double_click(self, x, y, pause=1.5):
        self.move(x, y)
        run("xdotool", "click", "--repeat", "2", "--delay", "120", "1")
        time.sleep(pause)

    def drag(self, points, steps=16, hold=0.15):
        """Presses at the first point, moves through the others in small steps, holds still (so
        that nothing coasts) and releases."""
        self.move(*points[0])
        run("xdotool", "mousedown", "1")
        time.sleep(0.05)
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            for i in range(1, steps + 1):
                self.move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
                time.sleep(0.016)
        time.sleep(hold)
        run("xdotool", "mouseup", "1")

    def wheel(self, x, y, notches):
        self.move(x, y)
        run("xdotool", "click", "--repeat", str(abs(notches)), "--delay", "40", "5" if notches > 0 else "4")

    def grab(self, box=None):
        """The window's pixels (or those of a box in canvas units: x, y, w, h) as bytes."""
        args = ["convert", "xwd:-"]
        if box:
            x, y = self.px(box[0], box[1])
            w, h = self.px(box[2], box[3])
            args += ["-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage"]
        xwd = subprocess.run(["xwd", "-id", self.id, "-silent"], check=True, capture_output=True).stdout
        return subprocess.run(args + ["rgb:-"], input=xwd, check=True, capture_output=True).stdout

    def save(self, path):
        xwd = subprocess.run(["xwd", "-id", self.id, "-silent"], check=True, capture_output=True).stdout
        subprocess.run(["convert", "xwd:-", str(path)], input=xwd, check=True)

    def colour(self, x, y):
        """The colour at a point in canvas units, as (r, g, b)."""
        return tuple(self.grab((x, y, 1 / self.unit, 1 / self.unit))[:3])


def differs(a, b, share=0.02):
    """Whether two grabs of one box differ in more than `share` of their pixels."""
    if len(a) != len(b):
        return True
    changed = sum(1 for i in range(0, len(a), 3) if abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2]) > 30)
    if DEBUG:
        print("mouse-play: %d of %d pixels differ" % (changed, len(a) // 3))
    return changed > share * len(a) / 3


def find_run(win, x, y0, y1, test, step=10):
    """The middle of the first run of points down the column x (canvas units, from y0 to y1)
    whose colour passes `test`, or None: where a button of that colour sits."""
    start = None
    y = y0
    column = win.grab((x, 0, 1 / win.unit, win.H))
    rows = len(column) // 3

    def colour_at(yy):
        i = min(rows - 1, int(yy * win.unit)) * 3
        return tuple(column[i:i + 3])
    while y < y1:
        if test(colour_at(y)):
            start = y if start is None else start
        elif start is not None:
            return (x, (start + y - step) / 2)
        y += step
    return (x, (start + y1) / 2) if start is not None else None


def orange(c):
    return c[0] > 200 and 120 < c[1] < 200 and c[2] < 120


def white(c):
    return c == (255, 255, 255)


def blue(c):
    return c[2] > 150 and c[0] < 100 and 90 < c[1] < 130


def wait_for(what, test, seconds=15):
    deadline = time.time() + seconds
    while not test():
        if time.time() > deadline:
            failed = (FAILED_DIR or pathlib.Path(".")) / "mouse-play-failed.png"
            if WIN:
                WIN.save(failed)
            sys.exit("mouse-play: %s did not come; picture: %s" % (what, failed))
        time.sleep(0.2)


def region_centres(stage):
    """Content-local centres (canvas units, y up) of the stage's regions, by id."""
    data = json.loads((ROOT / "assets/maps/japan/map.json").read_text())
    scale = 1000 / data["size"][0]  # the map is fitted to 1000 units wide
    w, h = data["size"]
    first, last = STAGES[stage]
    return {r["id"]: (((r["box"][0] + r["box"][2]) / 2 - w / 2) * scale, (h / 2 - (r["box"][1] + r["box"][3]) / 2) * scale)
            for r in data["regions"] if first <= r["id"] <= last}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--stage", default="HokkaidoTohoku", choices=sorted(MENU_ROW))
    ap.add_argument("--shots", type=pathlib.Path, help="save a picture of each screen here")
    ap.add_argument("--verbose", action="store_true")
    args = ap.parse_args()
    global DEBUG
    DEBUG = args.verbose
    shot = (lambda name: win.save(args.shots / name)) if args.shots else (lambda name: None)
    if args.shots:
        args.shots.mkdir(parents=True, exist_ok=True)

    win = Window("Quorrel")
    global WIN, FAILED_DIR
    WIN, FAILED_DIR = win, args.shots
    W, H = win.W, win.H
    print("mouse-play: window %dx%d, %.3f pixels per unit" % (win.w, win.h, win.unit))

    # Title: the Play button (orange, the first down the middle) once the title has slid in.
    wait_for("the title", lambda: find_run(win, W / 2 - 200, 300, H, orange))
    time.sleep(1)
    shot("title.png")
    win.click(*find_run(win, W / 2 - 200, 300, H, orange), pause=1.2)

    # Menu: the list follows a drag and the wheel, and comes back; then the stage's row (the
    # first row is white below the header).
    # Left of the stage names, where a row is white from top to bottom.
    row_x = W / 2 - 460
    wait_for("the menu", lambda: find_run(win, row_x, 150, H / 2, white))
    time.sleep(1)
    row0 = find_run(win, row_x, 150, H / 2, white, step=4)
    list_box = (60, row0[1] - 60, W - 120, 600)
    shot("menu.png")
    before = win.grab(list_box)
    win.drag([(W / 2, H - 400), (W / 2, H - 1000)])
    time.sleep(1)
    if not differs(before, win.grab(list_box)):
        sys.exit("mouse-play: the stage list did not follow the drag")
    if win.colour(*row0) == (255, 255, 255):
        sys.exit("mouse-play: the first stage is still in its place after the drag")
    win.wheel(W / 2, H / 2, -12)  # back up to the top
    time.sleep(1)
    if win.colour(*row0) != (255, 255, 255):
        sys.exit("mouse-play: the wheel did not bring the stage list back to its top")
    win.click(row0[0], row0[1] + 175 * MENU_ROW[args.stage], pause=0.5)

    # Play: wait for the count-down to end (the stock has filled).
    view_top, view_h = 190, H - 560
    view = (W / 2, view_top + view_h / 2)
    counter = (W / 2 - 120, 34, 240, 80)
    stock0 = (100, H - 190)
    map_box = (0, view_top + 20, W, view_h - 40)
    time.sleep(4.5)
    shot("play.png")

    # A pan: the map follows the mouse.
    before = win.grab(map_box)
    win.drag([(view[0], view[1]), (view[0] - 150, view[1] + 120)])
    time.sleep(0.8)
    if not differs(before, win.grab(map_box)):
        sys.exit("mouse-play: the map did not follow the drag")
    # A double click zooms in, the next zooms out to the smallest scale, where the map sits
    # centred and the region centres are known.
    before = win.grab(map_box)
    win.double_click(view[0], view[1] - 100)
    if not differs(before, win.grab(map_box)):
        sys.exit("mouse-play: a double click did not zoom the map")
    shot("zoomed.png")
    time.sleep(1.2)  # past the double-click interval, so the next two clicks are a new pair
    win.double_click(view[0], view[1])
    time.sleep(1.5)

    def screen(centre):
        return view[0] + centre[0] * ZOOMED_OUT, view[1] - centre[1] * ZOOMED_OUT

    left = region_centres(args.stage)
    total = len(left)
    drops = 0
    paused = False
    while left:
        placed = False
        for rid, centre in sorted(left.items()):
            before = win.grab(counter)
            target = screen(centre)
            win.drag([stock0, (stock0[0], stock0[1] - 250), target], steps=12)
            drops += 1
            time.sleep(1.0)  # the glide into place, or back to the stock
            if differs(before, win.grab(counter), 0.005):
                del left[rid]
                placed = True
                break
        if not placed:
            failed = (FAILED_DIR or pathlib.Path(".")) / "mouse-play-failed.png"
            win.save(failed)
            tray = win.colour(20, H - 40)
            why = " (the tray is out of view: a piece may still be in hand)" if tray[0] > 150 else ""
            sys.exit("mouse-play: no open region took the first stock piece (%d of %d placed)%s; picture: %s"
                     % (total - len(left), total, why, failed))
        if not paused and total - len(left) == 2:
            paused = True
            win.click(110, 74, pause=1.2)  # the pause button
            shot("pause.png")
            resume = (W / 2, H / 2 - 80)
            if win.colour(*resume)[1] < 100:
                sys.exit("mouse-play: the pause overlay shows no Resume button")
            win.click(*resume, pause=1.0)
    print("mouse-play: %d pieces placed in %d drops" % (total, drops))

    # Finish: the Continue button (green) rises above the footer; find it up the middle.
    def find_continue():
        for y in range(int(H) - 40, int(H / 2), -20):
            r, g, b = win.colour(W / 2, y)
            if g > 120 and r < 80 and b < 130:
                return (W / 2, y)
        return None
    wait_for("the Continue button", lambda: find_continue() is not None, 20)
    time.sleep(0.5)
    shot("finish.png")
    win.click(*find_continue(), pause=1)

    # Result: OK (the first blue down the left half) takes the coins and goes back to the menu.
    wait_for("the result", lambda: find_run(win, W / 2 - 200, H / 3, H, blue))
    time.sleep(2.5)  # stars, count-up and coins
    shot("result.png")
    win.click(*find_run(win, W / 2 - 200, H / 3, H, blue), pause=1.5)
    star = (W / 2 + 150, row0[1] + 175 * MENU_ROW[args.stage])  # the first of the three
    wait_for("the menu with the stage's stars", lambda: win.colour(*star)[0] > 200 and win.colour(*star)[2] < 120)
    shot("menu-after.png")
    print("mouse-play: %s played to the result and back to the menu" % args.stage)
    return 0


if __name__ == "__main__":
    sys.exit(main())
