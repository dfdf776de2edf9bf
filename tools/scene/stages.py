"""The stages and the maps they play on. A stage keeps its number for good: it names its saved records."""
import json
import pathlib

from kit import node, localized

ROOT = pathlib.Path(__file__).resolve().parents[2]

# --- stages -----------------------------------------------------------------------------------
REGIONS = [
    ("HokkaidoTohoku", "Hokkaido & Tohoku", "北海道・東北", 1, 7),
    ("Kanto", "Kanto", "関東", 8, 14),
    ("Chubu", "Chubu", "中部", 15, 23),
    ("Kinki", "Kinki", "近畿", 24, 30),
    ("ChugokuShikoku", "Chugoku & Shikoku", "中国・四国", 31, 39),
    ("KyushuOkinawa", "Kyushu & Okinawa", "九州・沖縄", 40, 47),
]
CONTENT = "Canvas/Game/MapArea/View/Content/"
VIEW = (1080, 1360)  # the map view of the play screen (1920 high less the header and the tray)


class Atlas:
    """One committed map as the play screen shows it: its node, scale (fitted to 1000 wide) and regions."""

    def __init__(self, key, node_name):
        self.key = key
        self.node = node_name
        self.data = json.loads((ROOT / "assets/maps" / key / "map.json").read_text())
        self.scale = round(1000 / self.data["size"][0], 5)
        self.size = [round(v * self.scale, 1) for v in self.data["size"]]
        self.ids = [r["id"] for r in self.data["regions"]]
        self.layers = max(r["layer"] for r in self.data["regions"]) + 1

    def path(self):
        return CONTENT + self.node + ":MapPresenter"

    def group(self, name):
        return [r["id"] for r in self.data["regions"] if r["group"] == name]

    def framing(self, ids):
        """The content point at the centre of these regions, and the zoom that fits them."""
        if ids is None:
            return [0, 0], 1.0
        boxes = [r["box"] for r in self.data["regions"] if r["id"] in ids]
        if self is not JAPAN:
            # Countries and states reach far (Russia, overseas lands, Alaska): the frame fits
            # where their names sit, with room around them, leaving out the few farthest names
            # on each side so that one far territory does not pull the frame off the group.
            pad = 20
            labels = [r["label"] for r in self.data["regions"] if r["id"] in ids]
            trim = len(labels) // 20
            xs, ys = sorted(p[0] for p in labels), sorted(p[1] for p in labels)
            xs, ys = xs[trim:len(xs) - trim], ys[trim:len(ys) - trim]
            boxes = [[xs[0] - pad, ys[0] - pad, xs[-1] + pad, ys[-1] + pad]]
        x0, y0 = min(b[0] for b in boxes), min(b[1] for b in boxes)
        x1, y1 = max(b[2] for b in boxes), max(b[3] for b in boxes)
        w, h = self.data["size"]
        centre = [((x0 + x1) / 2 - w / 2) * self.scale, (h / 2 - (y0 + y1) / 2) * self.scale]
        zoom = min(VIEW[0] * 0.9 / ((x1 - x0) * self.scale), VIEW[1] * 0.9 / ((y1 - y0) * self.scale))
        return [round(c, 1) for c in centre], round(max(1.0, min(zoom, 3.0)), 2)


JAPAN = Atlas("japan", "Map")
WORLD = Atlas("world", "MapWorld")
US = Atlas("us", "MapUS")
SCALE = JAPAN.scale


def stage(name, en, ja, number, atlas=JAPAN, ids=None, study=False, unlock=None, shuffle=True):
    """A stage of `atlas` with the regions `ids` (all when None); a contiguous id range plays as
    PieceFirst..PieceLast, any other set through PieceExclude."""
    pieces = len(ids) if ids is not None else len(atlas.ids)
    position, zoom = atlas.framing(ids)
    # The view keeps its content inside the viewport, so a map shorter than the view at this zoom
    # (the world) could not be centred on a group near its edge: the content grows with sea
    # around the map until the framed point can sit in the middle.
    size = [max(atlas.size[i], round(2 * abs(position[i]) + VIEW[i] / zoom, 1)) for i in (0, 1)]
    first, last, exclude = -1, -1, []
    if ids is not None:
        if sorted(ids) == list(range(min(ids), max(ids) + 1)):
            first, last = min(ids), max(ids)
        else:
            exclude = [i for i in atlas.ids if i not in ids]
    s = {"type": "StageScript", "Map": atlas.path(), "MapCenter": [0, 0], "MapSize": size,
         "InitialPosition": position, "InitialScale": zoom,
         "VisibleBaseMap": True, "VisiblePiece": False, "VisibleName": True,
         "PieceFirst": first, "PieceLast": last, "Shuffle": shuffle and not study, "Study": study,
         "Number": number, "DisplayName": "Stages/" + name + "/Name:LocalizeScript",
         "Star3": pieces * 4.0, "Star2": pieces * 7.0, "Star1": pieces * 12.0,
         "_Coin": 5 if ids is not None else 15,
         # Names and sub names can be switched in every stage; no map has child marks yet.
         "_EnableButtonNameMain": True, "_EnableButtonNameSub": True, "_EnableButtonPieceChild": False,
         "_InitialStateNameMain": True, "_InitialStateNameSub": not study, "_InitialStatePieceChild": False}
    if exclude:
        s["PieceExclude"] = exclude
    if unlock:
        s["UnlockStage"] = "Stages/" + unlock + ":StageScript"
        s["UnlockStar"] = 1
    return node(name, None, [s], [localized("Name", en, ja, 40)])


stages = []
STAGE_ORDER = []
STAGE_NAMES = {}


def add_stage(name, en, ja, number, **kw):
    # The number names the stage's saved records: a stage keeps its number for good.
    stages.append(stage(name, en, ja, number, **kw))
    STAGE_ORDER.append(name)
    STAGE_NAMES[name] = (en, ja)


previous = None
for i, (name, en, ja, first, last) in enumerate(REGIONS):
    add_stage(name, en, ja, i + 1, ids=list(range(first, last + 1)), unlock=previous)
    previous = name
add_stage("Japan", "All of Japan", "日本全国", 10)
add_stage("StudyJapan", "Study: Japan", "学習: 日本", 0, study=True)
# The world by continent and the US by census region, each open from the start; then the whole map.
for atlas, prefix, whole, number in ((WORLD, "World", ("The whole world", "世界全体"), 11),
                                     (US, "US", ("All of the US", "アメリカ全土"), 21)):
    for g in atlas.data["groups"]:
        ids = atlas.group(g["id"])
        if len(ids) < 3:
            continue  # a continent of one piece is no stage (Antarctica plays in the whole map)
        key = prefix + "".join(part.capitalize() for part in g["id"].split("-"))
        en, ja = g["names"]["en"], g["names"]["ja"]
        if atlas is US:
            en, ja = "US " + en, "アメリカ" + ja
        add_stage(key, en, ja, number, atlas=atlas, ids=ids)
        number += 1
    add_stage(prefix, whole[0], whole[1], number, atlas=atlas)
