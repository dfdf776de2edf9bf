#!/usr/bin/env python3
"""Writes assets/scene/main.json, the game's scene: title, menu, the play screen with the Japan
map, its stages and overlays. The stock, dragged piece and their templates come from the play
screen fixture of the puzzle tests. Run from the repository root; the output is committed."""
import json
import pathlib

from result_screen import result_screen, reward_unit

ROOT = pathlib.Path(__file__).resolve().parents[2]
FIXTURE = ROOT / "tests/game/puzzle/data/play_scene.json"


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(0, 0), pivot=None):
    r = {"AnchorMin": list(amin), "AnchorMax": list(amax or amin), "AnchoredPosition": list(pos), "SizeDelta": list(size)}
    if pivot:
        r["Pivot"] = list(pivot)
    return r


FILL = rect((0, 0), (1, 1))


def image(color, raycast=False, shape=None, radius=40):
    c = {"type": "Image", "Color": color, "RaycastTarget": raycast}
    if shape == "round":
        c.update({"Sprite": {"shape": "roundedRect", "size": [128, 128], "radius": radius}, "Type": "Sliced"})
    elif shape == "circle":
        c.update({"Sprite": {"shape": "circle", "size": [128, 128]}})
    elif shape == "star":
        c.update({"Sprite": {"shape": "star", "size": [96, 96]}})
    return c


def text(value, size, color="#FFFFFF", bold=False, align="MiddleCenter"):
    c = {"type": "Text", "Text": value, "FontSize": size, "Color": color, "Alignment": align, "RaycastTarget": False}
    if bold:
        c["FontStyle"] = "Bold"
    return c


def node(name, r=None, comps=None, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    if r is not None:
        n["rect"] = r
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def label(name, value, size, color="#FFFFFF", bold=False, r=None, align="MiddleCenter"):
    return node(name, r or FILL, [text(value, size, color, bold, align)])


def button(name, caption, r, color, path, size=56, kind="TapLoop", extra=None, text_color="#FFFFFF"):
    comps = [image(color, True, "round"), {"type": "ButtonBase", "Type": kind, "_Disable": False}]
    return node(name, r, comps + (extra or []), [label("Label", caption, size, text_color, True)])


def localized(name, en, ja, size, color="#FFFFFF", bold=False, r=None):
    return node(name, r or FILL, [{"type": "LocalizeScript"}],
                [label("en", en, size, color, bold), label("ja", ja, size, color, bold) | {"active": False}])


def transition(show=(0, 0), hide=(0, 0), duration=0.35, fade=True):
    return {"type": "CanvasTransition", "ShowPosition": list(show), "HidePosition": list(hide),
            "ShowDuration": duration, "HideDuration": duration, "Fade": fade}


def bound_stat(name, en, ja, binding, r, fmt="N0"):
    """A localized line whose {0} follows a bindable value, wired in the scene by binders."""
    def line(lang, value, active=True):
        n = node(lang, FILL, [text(value, 40, "#3C5A73"),
                              {"type": "BinderTextFormattable", "Binding": binding, "Target": ".",
                               "Format": fmt, "Replace": "{0}", "BindingToTarget": "Continuous"}])
        return n if active else n | {"active": False}
    return node(name, r, [{"type": "LocalizeScript"}], [line("en", en), line("ja", ja, False)])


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
VIEW = (1080, 1300)


class Atlas:
    """One committed map as the play screen shows it: its node, scale (fitted to 1000 wide) and regions."""

    def __init__(self, key, node_name):
        self.key = key
        self.node = node_name
        self.data = json.loads((ROOT / "assets/maps" / key / "map.json").read_text())
        self.scale = round(1000 / self.data["size"][0], 5)
        self.size = [round(v * self.scale, 1) for v in self.data["size"]]
        self.ids = [r["id"] for r in self.data["regions"]]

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
            # where their names sit, with room around them.
            pad = 20
            boxes = [[r["label"][0] - pad, r["label"][1] - pad, r["label"][0] + pad, r["label"][1] + pad]
                     for r in self.data["regions"] if r["id"] in ids]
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
    first, last, exclude = -1, -1, []
    if ids is not None:
        if sorted(ids) == list(range(min(ids), max(ids) + 1)):
            first, last = min(ids), max(ids)
        else:
            exclude = [i for i in atlas.ids if i not in ids]
    s = {"type": "StageScript", "Map": atlas.path(), "MapCenter": [0, 0], "MapSize": atlas.size,
         "InitialPosition": position, "InitialScale": zoom,
         "VisibleBaseMap": True, "VisiblePiece": False, "VisibleName": True,
         "PieceFirst": first, "PieceLast": last, "Shuffle": shuffle and not study, "Study": study,
         "Number": number, "DisplayName": "Stages/" + name + "/Name:LocalizeScript",
         "Star3": pieces * 4.0, "Star2": pieces * 7.0, "Star1": pieces * 12.0,
         "_Coin": 5 if ids is not None else 15}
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


def menu_button(i, key):
    path = "Canvas/Menu/List/Content/" + key
    en, ja = STAGE_NAMES[key]
    stars = []
    for k in range(3):
        stars.append(node("Star%d" % (k + 1), rect((1, 0.5), pos=(-300 + k * 70, 0), size=(64, 64)),
                          [image("#5A6A78", False, "star"),
                           {"type": "SetterGraphic", "Target": path + "/Star%d:Image" % (k + 1),
                            "Colors": ["#5A6A78", "#FFC83D"]}]))
    comps = [image("#FFFFFF", True, "round"), {"type": "ButtonBase", "Type": "TapLoop", "_Disable": False,
                                                "ChangeDisable": [path + ":SetterGraphic"]},
             {"type": "SetterGraphic", "Target": path + ":Image", "Colors": ["#FFFFFF", "#9AA5AE"]},
             {"type": "MenuButtonPresenter", "Stage": "Stages/" + key + ":StageScript",
              "Button": path + ":ButtonBase", "BestTime": path + "/Best:Text",
              "Star1": path + "/Star1:SetterGraphic", "Star2": path + "/Star2:SetterGraphic",
              "Star3": path + "/Star3:SetterGraphic"}]
    return node(key, {"SizeDelta": [960, 150]}, comps, [
        node("Title", rect((0, 0.5), pos=(40, 0), size=(560, 120), pivot=(0, 0.5)), [{"type": "LocalizeScript"}],
             [label("en", en, 48, "#23384A", True, align="MiddleLeft"), label("ja", ja, 48, "#23384A", True, align="MiddleLeft") | {"active": False}]),
        *stars,
        label("Best", "-", 40, "#23384A", False, rect((1, 0.5), pos=(-90, 0), size=(200, 80))),
    ])


# --- the fixture's stock and dragged piece ----------------------------------------------------
fixture = json.loads(FIXTURE.read_text())


def repath(value):
    if isinstance(value, str):
        if value.startswith("Canvas/"):
            return "Canvas/Game/" + value[len("Canvas/"):]
        return value
    if isinstance(value, list):
        return [repath(v) for v in value]
    if isinstance(value, dict):
        return {k: repath(v) for k, v in value.items()}
    return value


fixture_nodes = {n.get("name"): n for n in fixture["nodes"][0]["children"] if "name" in n}
stock = repath(fixture_nodes["Stock"])
drag = repath(fixture_nodes["DragLayer"])
for c in stock["components"]:
    if c["type"] == "StockPresenter":
        c["SideButton"] = None
    if c["type"] == "CanvasTransition":
        c["ShowPosition"] = [0, 380]
        c["AutoActive"] = False  # the tray keeps its pieces while it is out of view
for c in drag["children"][0]["components"]:
    if c["type"] == "DragPiece":
        c["Game"] = "Canvas/Game:GamePresenter"
        c["SideButton"] = None
        c["MapScrollRect"] = "Canvas/Game/MapArea/View:ScrollRectOriginal"
templates = repath(fixture["templates"])

# --- the play screen ----------------------------------------------------------------------------
G = "Canvas/Game"


def map_node(atlas):
    """One map: the whole of it drawn as a base under its playable pieces, so regional stages show
    their setting. A stage shows its own map and hides the others."""
    here = G + "/MapArea/View/Content/" + atlas.node
    file = "maps/" + atlas.key + "/map.json"
    return node(atlas.node, {"SizeDelta": atlas.size}, [
        {"type": "MapPresenter", "MapScrollRect": G + "/MapArea/View:ScrollRectOriginal", "SideButton": None,
         "SetterSide": [], "PieceRoot": here + "/Pieces", "NameMainRoot": None,
         "NameSubRoot": None, "BaseMap": [], "BaseMapOther": [],
         "ColorList": here + ":MapColorList",
         "_StockPieceChild": {"Sprite": None, "Size": [0, 0], "Visible": False}},
        {"type": "MapColorList", "Binding": None, "ColorSet": [{
            "PieceOn": "#F2B04C", "PieceOff": "#F4EBD0", "BaseGame": "#E9E1C8", "BaseStudy": "#F4EBD0",
            "BaseOther": "#C8C0A8", "BackGround": "#9CC7E4", "ChildPieceOn": "#FFFFFF",
            "ChildPieceOff": "#FFFFFF", "StockChildPiece": "#FFFFFF"}]},
        {"type": "MapBuilder", "_MapFile": file, "_Scale": atlas.scale,
         "PieceRoot": here + "/Pieces",
         "_Fill": "#FFFFFF", "_Outline": "#7A6A55", "_OutlineWidth": 1.2, "_FontSize": 14,
         "_SubFontSize": 9, "_KanaFontSize": 8, "_NameColor": "#3A2E22", "_LanguageFromDevice": True}], [
        node("Base", {"SizeDelta": atlas.size}, [
            {"type": "MapBuilder", "_MapFile": file, "_Scale": atlas.scale,
             "_Fill": "#E4DCC4", "_Outline": "#B0A48C", "_OutlineWidth": 1.0, "_FontSize": 14,
             "_SubFontSize": 9, "_KanaFontSize": 8, "_NameColor": "#00000000"}]),
        node("Pieces", {"SizeDelta": atlas.size}),
    ], active=atlas is JAPAN)


map_area = node("MapArea", FILL, None, [
    node("View", rect((0, 0), (1, 1), pos=(0, 90), size=(0, -560)), [
        image("#9CC7E4", True), {"type": "RectMask2D"},
        {"type": "ScrollRectOriginal", "Content": G + "/MapArea/View/Content", "PinchZoomEnable": True,
         "DoubleTapZoomEnable": True, "ScaleMin": 0.8, "ScaleMax": 4}], [
        node("Content", {"SizeDelta": [1000, 1178]}, None, [map_node(a) for a in (JAPAN, WORLD, US)]),
    ]),
])

game_header = node("GameHeader", rect((0, 1), (1, 1), pos=(0, 0), size=(0, 150), pivot=(0.5, 1)), [
    image("#23384A", True), {"type": "CanvasGroup"}, transition((0, 0), (0, 160), 0.3),
    {"type": "GameHeaderView", "Counter": G + "/GameHeader/Counter:Text", "Timer": G + "/GameHeader/Timer:Text",
     "Transition": G + "/GameHeader:CanvasTransition", "CenterCircle": G + "/GameHeader/Circle"}], [
    node("Circle", rect((0.5, 0.5), size=(130, 130)), [image("#F2B04C", False, "circle")]),
    label("Counter", "0/0", 46, "#23384A", True, rect((0.5, 0.5), size=(240, 80))),
    label("Timer", "00'00\"00", 60, "#FFFFFF", True, rect((1, 0.5), pos=(-200, 0), size=(320, 100))),
])

pause_button = button("PauseButton", "II", rect((0, 1), pos=(110, -75), size=(120, 110)), "#3C5A73", G, 48)
ready = node("Ready", FILL, [{"type": "CanvasGroup"},
                             {"type": "ReadyPresenter", "CountDownText": G + "/Ready/Count:Text",
                              "StageNameText": G + "/Ready/StageName:Text", "CanvasG": G + "/Ready:CanvasGroup",
                              "Setters": []}], [
    node("Dim", FILL, [image("#10202C80")]),
    label("StageName", "", 90, "#FFFFFF", True, rect((0.5, 0.5), pos=(0, 120), size=(1000, 160))),
    label("Count", "", 300, "#FFC83D", True, rect((0.5, 0.5), pos=(0, -60), size=(600, 400))),
], active=False)

pause = node("Pause", FILL, [{"type": "CanvasGroup"}, transition((0, 0), (0, -1920), 0.3),
                             {"type": "PausePresenter", "Header": "Canvas/Header:HeaderPresenter",
                              "Transition": G + "/Pause:CanvasTransition",
                              "ResumeButton": G + "/Pause/Panel/Resume:ButtonBase",
                              "QuitButton": G + "/Pause/Panel/Quit:ButtonBase",
                              "RetryButton": G + "/Pause/Panel/Retry:ButtonBase"}], [
    node("Dim", FILL, [image("#10202CB0", True)]),
    node("Panel", rect((0.5, 0.5), size=(800, 900)), [image("#F7F3EA", True, "round")], [
        localized("Title", "Paused", "一時停止", 84, "#23384A", True, rect((0.5, 1), pos=(0, -110), size=(700, 140))),
        button("Resume", "Resume", rect((0.5, 0.5), pos=(0, 80), size=(600, 150)), "#2F8F6B", G),
        button("Retry", "Retry", rect((0.5, 0.5), pos=(0, -110), size=(600, 150)), "#3C6FA8", G),
        button("Quit", "Quit", rect((0.5, 0.5), pos=(0, -300), size=(600, 150)), "#B4553F", G),
    ]),
], active=False)

finish = node("Finish", FILL, [{"type": "FinishPresenter", "QuitButton": G + "/Finish/QuitLayer/Continue:ButtonBase",
                                "QuitLayer": G + "/Finish/QuitLayer", "QuitCircleRect": G + "/Finish/QuitLayer/Ring",
                                "QuitCircleImage": G + "/Finish/QuitLayer/Ring:Image",
                                "BeltCanvasG": G + "/Finish/Belt:CanvasGroup", "BGRect": G + "/Finish/Belt/BG",
                                "MessageRect": G + "/Finish/Belt/Message"}], [
    node("Belt", rect((0, 0.5), (1, 0.5), size=(0, 320)), [{"type": "CanvasGroup"}], [
        node("BG", FILL, [image("#F2B04CE0")]),
        localized("Message", "Complete!", "コンプリート!", 130, "#FFFFFF", True),
    ]),
    node("QuitLayer", rect((0.5, 0), pos=(0, 300), size=(520, 150)), None, [
        node("Ring", rect((0.5, 0.5), size=(560, 190)), [image("#FFFFFF80", False, "round", 60)]),
        button("Continue", "Continue", FILL, "#2F8F6B", G, 60),
    ]),
], active=False)

navi = node("Navi", FILL, [{"type": "NaviPresenter", "Target": G + "/Navi/Target", "CircleRect0": G + "/Navi/Target/Ring0",
                            "CircleRect1": G + "/Navi/Target/Ring1", "Message": G + "/Navi/Message"}], [
    node("Target", rect((0.5, 0.5), size=(160, 160)), None, [
        node("Ring0", FILL, [image("#FFFFFF", False, "circle")]),
        node("Ring1", FILL, [image("#FFFFFF80", False, "circle")]),
    ], active=False),
    node("Message", rect((0.5, 1), pos=(0, -260), size=(900, 100)), [image("#23384AD0", False, "round")],
         [localized("Text", "Lift a piece to see where it goes (+30 s)", "ピースを持つと場所を表示 (+30秒)", 38)],
         active=False),
])

game = node("Game", FILL, [
    {"type": "CanvasGroup"}, transition((0, 0), (0, 0), 0.3),
    {"type": "GamePresenter", "Scene": "App:Scene", "Menu": "Canvas/Menu:MenuPresenter",
     "AdInter": "Ads/Interstitial:AdInterstitial",
     "TotalPiece": "App/Totals/Piece:BindingInt", "TotalPlay": "App/Totals/Play:BindingInt",
     "TotalCoin": "App/Totals/Coin:BindingInt", "TotalTime": "App/Totals/Time:BindingInt",
     "Transition": G + ":CanvasTransition", "MapObjectHide": None, "GameHeader": G + "/GameHeader:GameHeaderView",
     "Stock": G + "/Stock:StockPresenter", "DragPiece": G + "/DragLayer/Drag:DragPiece",
     "MapScrollRect": G + "/MapArea/View:ScrollRectOriginal", "PauseButton": G + "/PauseButton:ButtonBase",
     "ExitButton": G + "/ExitButton:ButtonBase", "NaviButton": None, "NameMainButton": None,
     "NameSubButton": None, "PieceChildButton": None, "SideButton": None,
     "Ready": G + "/Ready:ReadyPresenter", "Pause": G + "/Pause:PausePresenter",
     "Finish": G + "/Finish:FinishPresenter", "Navi": G + "/Navi:NaviPresenter"}], [
    node("Background", FILL, [image("#DCE8EF")]),
    map_area, stock, game_header, pause_button,
    button("ExitButton", "Exit", rect((0, 1), pos=(130, -75), size=(200, 110)), "#B4553F", G, 44),
    navi, drag, ready, pause, finish,
], active=False)

# --- title, menu, header ------------------------------------------------------------------------
title = node("Title", rect((0, 0), (1, 1), pos=(0, -600), size=(0, 0)), [
    {"type": "CanvasGroup"}, transition((0, -600), (0, -600), 0.35),
    {"type": "TitlePresenter", "App": "App:App", "Scene": "App:Scene", "Header": "Canvas/Header:HeaderPresenter",
     "Transition": "Canvas/Title:CanvasTransition", "Play": "Canvas/Title/Play:ButtonBase",
     "MoreApps": "Canvas/Title/MoreApps:ButtonBase"}], [
    localized("Catch", "Drag every region to its place", "地域をドラッグして地図を完成させよう", 46, "#23384A", False,
              rect((0.5, 1), pos=(0, -120), size=(1000, 100))),
    button("Play", "Play", rect((0.5, 0.5), pos=(0, 240), size=(640, 220)), "#F2B04C", "", 110, "TapOnce"),
    button("MoreApps", "More games", rect((0.5, 0.5), pos=(0, 20), size=(520, 130)), "#3C6FA8", "", 50),
    bound_stat("Plays", "Plays: {0}", "プレイ回数: {0}", "App/Totals/Play", rect((0.5, 0.5), pos=(0, -170), size=(900, 60))),
    bound_stat("Pieces", "Pieces placed: {0}", "置いたピース: {0}", "App/Totals/Piece",
               rect((0.5, 0.5), pos=(0, -240), size=(900, 60))),
    # The title panel reaches 600 units below the screen (its slide), so the corner sits above that.
    node("Version", rect((0.5, 0), pos=(0, 630), size=(600, 60)), [
        text("", 34, "#5A6B78"), {"type": "BindingString_FromApplication_version"},
        {"type": "BinderText", "Binding": "Canvas/Title/Version", "Target": ".", "BindingToTarget": "Continuous"}]),
])

menu_items = [menu_button(i, key) for i, key in enumerate(STAGE_ORDER)]
menu = node("Menu", rect((0, 0), (1, 1), pos=(0, -200), size=(0, -200), pivot=(0.5, 1)), [
    {"type": "CanvasGroup"}, transition((0, -200), (1080, -200), 0.35),
    {"type": "MenuPresenter", "Scene": "App:Scene", "Header": "Canvas/Header:HeaderPresenter",
     "Scroll": "Canvas/Menu/List:ScrollRect", "Transition": "Canvas/Menu:CanvasTransition"}], [
    node("List", rect((0, 0), (1, 1), pos=(0, 60), size=(0, -200)), [
        image("#00000000", True), {"type": "RectMask2D"},
        {"type": "ScrollRect", "Content": "Canvas/Menu/List/Content", "Horizontal": False, "Vertical": True,
         "MovementType": "Clamped"}], [
        node("Content", rect((0.5, 1), pos=(0, 0), size=(960, 60 + 175 * len(menu_items)), pivot=(0.5, 1)), [
            {"type": "VerticalLayoutGroup", "Spacing": 25, "ChildForceExpandWidth": False,
             "ChildControlWidth": False, "ChildControlHeight": False, "Padding": {"Top": 40, "Bottom": 20}}], menu_items),
    ]),
])

header = node("Header", rect((0, 1), (1, 1), pos=(0, 0), size=(0, 600), pivot=(0.5, 1)), [
    image("#23384A", True),
    {"type": "HeaderPresenter", "HeightLow": 200, "HeightHigh": 600, "EaseTime": 0.25, "Scene": "App:Scene",
     "SafeArea": None, "Photo": None, "BackButton": "Canvas/Header/Back:ButtonBase", "CloseButton": None,
     "BackButtonAndroid": "Canvas/Header:AndroidBackButton", "Coin": "Canvas/Header/Coin:CoinPresenter",
     "Logo": "Canvas/Header/Logo:SetterTransform"},
    {"type": "AndroidBackButton", "Enable": True}], [
    node("Logo", rect((0.5, 0), pos=(0, 100), size=(900, 200), pivot=(0.5, 0)),
         [text("Quorrel", 110, "#FFFFFF", True), {"type": "SetterTransform",
                                                  "Positions": [[0, -160, 0], [0, -360, 0]],
                                                  "Scales": [[0.6, 0.6, 1], [1.3, 1.3, 1]]}]),
    button("Back", "<", rect((0, 0), pos=(90, 100), size=(120, 120)), "#3C5A73", "", 60),
    node("Coin", rect((1, 0), pos=(-170, 100), size=(260, 100)),
         [image("#3C5A73", False, "round"),
          {"type": "CoinPresenter", "Bind": "App/Totals/Coin:BindingInt", "CoinText": "Canvas/Header/Coin/Text:Text",
           "SetterSound": None}],
         [node("Icon", rect((0, 0.5), pos=(50, 0), size=(64, 64)), [image("#FFC83D", False, "circle")]),
          label("Text", "0", 50, "#FFFFFF", True, rect((0, 0), (1, 1), pos=(40, 0), size=(-80, 0)))]),
])

scene = {
    "nodes": [
        node("Main Camera", None, [{"type": "Camera", "BackgroundColor": "#DCE8EF"}]) | {"kind": "plain"},
        node("Audio", None, [{"type": "AudioMixer", "Groups": [{"Name": "SE"}],
                              "ExposedParameters": [{"Name": "VolumeSE", "Group": "SE"}]},
                             {"type": "AudioSource", "Clip": "audio/tap.wav", "PlayOnAwake": False,
                              "Output": "Audio:AudioMixer", "OutputGroup": "SE"}]) | {"kind": "plain"},
        node("App", None, [{"type": "App", "DefaultAudioSource": "Audio:AudioSource", "FrameRate": 60},
                           {"type": "Scene", "_SceneInspector": "Title"}], [
            # The device's language, or English when the game has no texts in it.
            node("Language", None, [{"type": "BindingInt"},
                                    {"type": "BindingString_LanguageList", "Binding": "App/Language:BindingInt",
                                     "ApplyLocalizeScript": True, "Languages": ["en", "ja"]}]) | {"kind": "plain"},
            node("Totals", None, None, [
                node("Piece", None, [{"type": "BindingInt"}, {"type": "BindingPersistInt", "CustomKey": "TotalPiece"}]) | {"kind": "plain"},
                node("Play", None, [{"type": "BindingInt"}, {"type": "BindingPersistInt", "CustomKey": "TotalPlay"}]) | {"kind": "plain"},
                node("Coin", None, [{"type": "BindingInt"}, {"type": "BindingPersistInt", "CustomKey": "TotalCoin"}]) | {"kind": "plain"},
                node("Time", None, [{"type": "BindingInt"}, {"type": "BindingPersistInt", "CustomKey": "TotalTimeInt"}]) | {"kind": "plain"},
            ]) | {"kind": "plain"},
        ]) | {"kind": "plain"},
        node("Ads", None, None, [
            node("Banner", None, [{"type": "AdBanner", "ID_Type": "TestBanner", "LaunchDelaySec": 2}]) | {"kind": "plain"},
            node("Interstitial", None, [{"type": "AdInterstitial", "ID_Type": "TestInterstitial", "LaunchDelaySec": 3}]) | {"kind": "plain"},
            reward_unit(node),
        ]) | {"kind": "plain"},
        node("Stages", None, None, stages) | {"kind": "plain"},
        node("Canvas", None, [
            {"type": "Canvas"},
            {"type": "CanvasScaler", "UiScaleMode": "ScaleWithScreenSize", "ReferenceResolution": [1080, 1920],
             "ScreenMatchMode": "Expand"},
            {"type": "GraphicRaycaster"}], [
            node("Background", FILL, [image("#DCE8EF")]),
            title, menu, game, result_screen(globals()), header,
        ]),
    ],
    "templates": templates,
}

for n in scene["nodes"]:
    if n["name"] == "Stages":
        for s in n["children"]:
            s["kind"] = "plain"

out = ROOT / "assets/scene/main.json"
out.write_text("// The game: title, stage menu and the play screen. Written by tools/scene/make_main_scene.py.\n"
               + json.dumps(scene, ensure_ascii=False, indent=1) + "\n")
print(out)
