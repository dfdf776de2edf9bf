"""The play screen: the three maps in one pan-and-zoom view, the stock tray and dragged piece (from the
play screen fixture of the puzzle tests), the header counter and timer, and the overlays."""
import json

from kit import rect, FILL, image, node, label, button, localized, transition, map_strings
from stages import ROOT, JAPAN, WORLD, US
from footer import cancel_margins

FIXTURE = ROOT / "tests/game/puzzle/data/play_scene.json"

# --- the fixture's stock and dragged piece ----------------------------------------------------
fixture = json.loads(FIXTURE.read_text())


def repath(value):
    return map_strings(value, lambda v: "Canvas/Game/" + v[len("Canvas/"):] if v.startswith("Canvas/") else v)


# The map's colours; the tray draws its pieces in the unplaced colour.
PIECE_ON, PIECE_OFF = "#F2B04C", "#F4EBD0"

# No stage of the game has tabs, so the tray is only as tall as its row of pieces and the map
# view reaches down to it. The tab bar, if a stage ever gets one, lies over the row's top.
TRAY_HEIGHT = 300

fixture_nodes = {n.get("name"): n for n in fixture["nodes"][0]["children"] if "name" in n}
stock = repath(fixture_nodes["Stock"])
drag = repath(fixture_nodes["DragLayer"])
stock["rect"]["SizeDelta"] = [0, TRAY_HEIGHT]
stock["rect"]["AnchoredPosition"] = [0, 0]
for c in stock["components"]:
    if c["type"] == "StockPresenter":
        c["SideButton"] = None
        c["SafeArea"] = "Canvas/Game:SafeAreaScript"
    if c["type"] == "CanvasTransition":
        # The top is the pivot: shown, the tray spans the screen's bottom TRAY_HEIGHT units.
        c["ShowPosition"] = [0, TRAY_HEIGHT]
        c["AutoActive"] = False  # the tray keeps its pieces while it is out of view
for child in stock["children"]:
    if child["name"] == "Scroll":
        child["rect"]["SizeDelta"] = [0, TRAY_HEIGHT]
        tray_color = next(c["Color"] for c in child["components"] if c["type"] == "Image")
# The play screen is the safe rectangle: under the shown tray, the tray's colour runs on over the
# gesture bar to the screen's bottom edge (and leaves with the tray).
stock["children"].insert(0, node("BelowSafeArea", rect((0, 0), (1, 0), pivot=(0.5, 1)),
                                 [image(tray_color), cancel_margins(top=False)]))
for c in drag["children"][0]["components"]:
    if c["type"] == "DragPiece":
        c["Game"] = "Canvas/Game:GamePresenter"
        c["SideButton"] = None
        c["MapScrollRect"] = "Canvas/Game/MapArea/View:ScrollRectOriginal"
templates = repath(fixture["templates"])

# A tray piece is a light card with the region in its unplaced colour. The map's colour scheme
# tints the piece's backing image (lit in play and when raised in a study stage): here a rim
# round the card, so the card itself stays light and the name readable on it.
body = templates["StockPiece"]["children"][0]
for part in body["children"]:
    if part["name"] == "Tile":
        tile = part
        tile["components"][0]["Color"] = "#DDEBF4"  # the sea of the map, so the piece stands out
        tile["rect"]["SizeDelta"] = [176, 236]
    if part["name"] in ("Front", "Back"):
        for slot in part["children"]:
            for c in slot["components"]:
                if c["type"] == "Image":
                    c["Color"] = PIECE_OFF
rim = json.loads(json.dumps(tile))
rim["name"] = "Rim"
rim["rect"]["SizeDelta"] = [188, 248]
body["children"].insert(0, rim)
for c in templates["StockPiece"]["components"]:
    if c["type"] == "StockPiecePresenter":
        c["_MinFill"] = 0.45  # the world's small countries would be specks in the tray
        c["PieceImage"] = "@StockPiece/Body/Rim:Image"

# --- the play screen ----------------------------------------------------------------------------
G = "Canvas/Game"


def group(name, size):
    """A layer of the map that draws nothing itself, dims as one and never takes a tap."""
    return node(name, {"SizeDelta": size}, [{"type": "CanvasGroup", "BlocksRaycasts": False}])


def map_node(atlas):
    """One map: the whole of it drawn as a base under its playable pieces, so regional stages show
    their setting. A stage shows its own map and hides the others. Pieces sit in one group per
    drawing layer (small regions stacked over the large ones), the names above them all."""
    here = G + "/MapArea/View/Content/" + atlas.node
    file = "maps/" + atlas.key + "/map.json"
    layers = [here + "/Pieces/Layer%d" % i for i in range(atlas.layers)]
    return node(atlas.node, {"SizeDelta": atlas.size}, [
        {"type": "MapPresenter", "MapScrollRect": G + "/MapArea/View:ScrollRectOriginal", "SideButton": None,
         "SetterSide": [], "PieceRoot": here + "/Pieces", "NameMainRoot": here + "/NameMain",
         "NameSubRoot": here + "/NameSub", "BaseMap": [], "BaseMapOther": [],
         "ColorList": here + ":MapColorList",
         "_StockPieceChild": {"Sprite": None, "Size": [0, 0], "Visible": False}},
        {"type": "BindingInt", "_Min": 0, "_Max": 0, "_Value": 0},
        {"type": "MapColorList", "Binding": here + ":BindingInt", "ColorSet": [{
            "PieceOn": PIECE_ON, "PieceOff": PIECE_OFF, "BaseGame": "#E9E1C8", "BaseStudy": "#F4EBD0",
            "BaseOther": "#C8C0A8", "BackGround": "#9CC7E4", "ChildPieceOn": "#FFFFFF",
            "ChildPieceOff": "#FFFFFF", "StockChildPiece": "#FFFFFF"}]},
        {"type": "MapBuilder", "_MapFile": file, "_Scale": atlas.scale,
         "PieceRoot": here + "/Pieces", "_LayerRoots": layers,
         "_NameMainRoot": here + "/NameMain", "_NameSubRoot": here + "/NameSub",
         "_Fill": "#FFFFFF", "_Outline": "#7A6A55", "_OutlineWidth": 1.2, "_FontSize": 14,
         "_SubFontSize": 9, "_KanaFontSize": 8, "_NameColor": "#3A2E22", "_LanguageFromDevice": True},
        {"type": "LayerPresenter", "Map": here + ":MapPresenter", "DragPiece": G + "/DragLayer/Drag:DragPiece",
         "LayerFront": [p + ":CanvasGroup" for p in layers], "LayerBack": [],
         "AlphaFront": [0.35] * atlas.layers, "AlphaBack": [],
         "SettingOnDrag": {"delay": 0, "duration": 0.2, "ease": "OutQuad"},
         "SettingOnMap": {"delay": 0.3, "duration": 0.3, "ease": "OutQuad"},
         "SettingOnStock": {"delay": 0, "duration": 0.2, "ease": "OutQuad"}}], [
        node("Base", {"SizeDelta": atlas.size}, [
            {"type": "MapBuilder", "_MapFile": file, "_Scale": atlas.scale,
             "_Fill": "#E4DCC4", "_Outline": "#B0A48C", "_OutlineWidth": 1.0, "_FontSize": 14,
             "_SubFontSize": 9, "_KanaFontSize": 8, "_NameColor": "#00000000"}]),
        node("Pieces", {"SizeDelta": atlas.size}, None, [group("Layer%d" % i, atlas.size) for i in range(atlas.layers)]),
        group("NameMain", atlas.size),
        group("NameSub", atlas.size),
    ], active=atlas is JAPAN)


# The hint's marker lives in the map content, whose coordinates it is given in.
TARGET = G + "/MapArea/View/Content/NaviTarget"
navi_target = node("NaviTarget", rect((0.5, 0.5), size=(60, 60)), None, [
    node("Ring0", FILL, [image("#E0503C", False, "circle")]),
    node("Ring1", FILL, [image("#E0503C80", False, "circle")]),
], active=False)
# The map view spans from the tray's top to this far below the screen's top (under the header).
VIEW_TOP = 190
map_area = node("MapArea", FILL, None, [
    node("View", rect((0, 0), (1, 1), pos=(0, (TRAY_HEIGHT - VIEW_TOP) / 2), size=(0, -(TRAY_HEIGHT + VIEW_TOP))), [
        image("#9CC7E4", True), {"type": "RectMask2D"},
        {"type": "ScrollRectOriginal", "Content": G + "/MapArea/View/Content", "PinchZoomEnable": True,
         "DoubleTapZoomEnable": True, "ScaleMin": 0.8, "ScaleMax": 4}], [
        node("Content", {"SizeDelta": [1000, 1178]}, None, [map_node(a) for a in (JAPAN, WORLD, US)] + [navi_target]),
    ]),
])

game_header = node("GameHeader", rect((0, 1), (1, 1), pos=(0, 0), size=(0, 150), pivot=(0.5, 1)), [
    image("#23384A", True), {"type": "CanvasGroup"}, transition((0, 0), (0, 160), 0.3),
    {"type": "GameHeaderView", "Counter": G + "/GameHeader/Counter:Text", "Timer": G + "/GameHeader/Timer:Text",
     "Transition": G + "/GameHeader:CanvasTransition", "CenterCircle": G + "/GameHeader/Circle"}], [
    node("Backdrop", FILL, [image("#23384A"), cancel_margins(bottom=False)]),  # up under the notch
    node("Circle", rect((0.5, 0.5), size=(130, 130)), [image("#F2B04C", False, "circle")]),
    label("Counter", "0/0", 46, "#23384A", True, rect((0.5, 0.5), size=(240, 80))),
    label("Timer", "00'00\"00", 60, "#FFFFFF", True, rect((1, 0.5), pos=(-200, 0), size=(320, 100))),
])

def toggle(name, en, ja, r, off="#3C5A73", on="#F2B04C"):
    """A play-screen toggle: a round key whose colour says whether it is on."""
    path = G + "/" + name
    return node(name, r, [
        image(off, True, "round"),
        {"type": "ButtonBase", "Type": "TapLoop", "_Disable": False, "ChangeState": [path + ":SetterGraphic"]},
        {"type": "SetterGraphic", "Target": path + ":Image", "Colors": [off, off, on, on]}],
        [localized("Label", en, ja, 34, "#FFFFFF", True)])


# The toggles stand in a column at the map's right edge, above the tray.
def side_key(row):
    return rect((1, 0), pos=(-90, 470 + 130 * row), size=(150, 110))


hint_button = toggle("NaviButton", "Hint", "ヒント", side_key(3))
name_button = toggle("NameMainButton", "Names", "名前", side_key(2))
sub_button = toggle("NameSubButton", "Sub", "サブ", side_key(1))
child_button = toggle("PieceChildButton", "Marks", "マーク", side_key(0))
wikipedia = node("Wikipedia", FILL, [{"type": "CanvasGroup"}, {
    "type": "WikipediaButton", "Button": G + "/Wikipedia/Key:ButtonBase", "CanvasGroup": G + "/Wikipedia:CanvasGroup",
    "ShowPosition": [170, 470], "HidePosition": [-300, 470]}], [
    node("Key", rect((0, 0), pos=(-300, 470), size=(260, 110)), [image("#3C6FA8", True, "round"), {"type": "ButtonBase", "Type": "TapLoop", "_Disable": False}],
         [localized("Label", "Article", "記事", 38, "#FFFFFF", True)], active=False),
])

pause_button = button("PauseButton", "II", rect((0, 1), pos=(110, -75), size=(120, 110)), "#3C5A73", G, 48)
ready = node("Ready", FILL, [{"type": "CanvasGroup"},
                             {"type": "ReadyPresenter", "CountDownText": G + "/Ready/Count:Text",
                              "StageNameText": G + "/Ready/StageName:Text", "CanvasG": G + "/Ready:CanvasGroup",
                              "Setters": []}], [
    node("Dim", FILL, [image("#10202C80"), cancel_margins()]),
    label("StageName", "", 90, "#FFFFFF", True, rect((0.5, 0.5), pos=(0, 120), size=(1000, 160))),
    label("Count", "", 300, "#FFC83D", True, rect((0.5, 0.5), pos=(0, -60), size=(600, 400))),
], active=False)

pause = node("Pause", FILL, [{"type": "CanvasGroup"}, transition((0, 0), (0, -1920), 0.3),
                             {"type": "PausePresenter", "Header": "Canvas/Header:HeaderPresenter",
                              "Transition": G + "/Pause:CanvasTransition",
                              "ResumeButton": G + "/Pause/Panel/Resume:ButtonBase",
                              "QuitButton": G + "/Pause/Panel/Quit:ButtonBase",
                              "RetryButton": G + "/Pause/Panel/Retry:ButtonBase"}], [
    node("Dim", FILL, [image("#10202CB0", True), cancel_margins()]),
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

navi = node("Navi", FILL, [{"type": "NaviPresenter", "Target": TARGET, "CircleRect0": TARGET + "/Ring0",
                            "CircleRect1": TARGET + "/Ring1", "Message": G + "/Navi/Message"}], [
    node("Message", rect((0.5, 1), pos=(0, -260), size=(900, 100)), [image("#23384AD0", False, "round")],
         [localized("Text", "Lift a piece to see where it goes (+30 s)", "ピースを持つと場所を表示 (+30秒)", 38)],
         active=False),
])

game = node("Game", FILL, [
    {"type": "CanvasGroup"}, transition((0, 0), (0, 0), 0.3),
    {"type": "SafeAreaScript"},  # the play screen keeps clear of the notch and the gesture bar
    {"type": "GamePresenter", "Scene": "App:Scene", "Menu": "Canvas/Menu:MenuPresenter",
     "AdInter": "Ads/Interstitial:AdInterstitial",
     "TotalPiece": "App/Totals/Piece:BindingInt", "TotalPlay": "App/Totals/Play:BindingInt",
     "TotalCoin": "App/Totals/Coin:BindingInt", "TotalTime": "App/Totals/Time:BindingInt",
     "Transition": G + ":CanvasTransition", "MapObjectHide": None, "GameHeader": G + "/GameHeader:GameHeaderView",
     "Stock": G + "/Stock:StockPresenter", "DragPiece": G + "/DragLayer/Drag:DragPiece",
     "MapScrollRect": G + "/MapArea/View:ScrollRectOriginal", "PauseButton": G + "/PauseButton:ButtonBase",
     "ExitButton": G + "/ExitButton:ButtonBase", "NaviButton": G + "/NaviButton:ButtonBase",
     "NameMainButton": G + "/NameMainButton:ButtonBase", "NameSubButton": G + "/NameSubButton:ButtonBase",
     "PieceChildButton": G + "/PieceChildButton:ButtonBase", "SideButton": None,
     "Wikipedia": G + "/Wikipedia:WikipediaButton",
     "Ready": G + "/Ready:ReadyPresenter", "Pause": G + "/Pause:PausePresenter",
     "Finish": G + "/Finish:FinishPresenter", "Navi": G + "/Navi:NaviPresenter"}], [
    node("Background", FILL, [image("#DCE8EF"), cancel_margins()]),
    map_area, stock, game_header, pause_button,
    button("ExitButton", "Exit", rect((0, 1), pos=(130, -75), size=(200, 110)), "#B4553F", G, 44),
    hint_button, name_button, sub_button, child_button, wikipedia,
    navi, drag, ready, pause, finish,
], active=False)
