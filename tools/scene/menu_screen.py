"""The stage menu: one row per stage with its name, best stars and best time, in a list that scrolls
between the header and the footer. A locked row is greyed and shows a padlock where the best time
would be; it takes no taps."""
from kit import rect, image, node, label, localized, transition
from stages import STAGE_ORDER, STAGE_NAMES

M = "Canvas/Menu"
CONTENT = M + "/List/Content"
ROW = (960, 150)
ROW_GAP = 25
STAR_OFF, STAR_ON = "#C3CCD4", "#FFC83D"
ROW_OPEN, ROW_LOCKED = "#FFFFFF", "#9AA5AE"
INK = "#23384A"


def padlock(path):
    """A padlock drawn from shapes: the shackle's ring half hidden behind the body, and a keyhole.
    Its node is switched by the button's disabled state (shown while locked)."""
    return node("Lock", rect((1, 0.5), pos=(-156, -34), size=(84, 84)),
                [{"type": "SetterNode", "Active": [False, True]}], [
        node("Shackle", rect((0.5, 0.5), pos=(0, 12), size=(50, 50)),
             [image(INK, False) | {"Sprite": {"shape": "ring", "size": [128, 128], "thickness": 22}}]),
        node("Body", rect((0.5, 0.5), pos=(0, -14), size=(64, 48)), [image(INK, False, "round", 16)]),
        node("Keyhole", rect((0.5, 0.5), pos=(0, -12), size=(14, 14)), [image(ROW_LOCKED, False, "circle")]),
    ], active=False)


def menu_button(key):
    path = CONTENT + "/" + key
    en, ja = STAGE_NAMES[key]
    # Stars over the best time in a column at the right, so that the time can be large enough to
    # read on a small phone and the longest names keep their room.
    stars = [node("Star%d" % (k + 1), rect((1, 0.5), pos=(-156 + (k - 1) * 64, 32), size=(60, 60)),
                  [image(STAR_OFF, False, "star"),
                   {"type": "SetterGraphic", "Target": path + "/Star%d:Image" % (k + 1), "Colors": [STAR_OFF, STAR_ON]}])
             for k in range(3)]
    locked = [path + ":SetterGraphic", path + "/Lock:SetterNode", path + "/Best:SetterNode"]
    comps = [image(ROW_OPEN, True, "round"),
             {"type": "ButtonBase", "Type": "TapLoop", "_Disable": False, "ChangeDisable": locked},
             {"type": "SetterGraphic", "Target": path + ":Image", "Colors": [ROW_OPEN, ROW_LOCKED]},
             {"type": "MenuButtonPresenter", "Stage": "Stages/" + key + ":StageScript",
              "Button": path + ":ButtonBase", "BestTime": path + "/Best:Text",
              "Star1": path + "/Star1:SetterGraphic", "Star2": path + "/Star2:SetterGraphic",
              "Star3": path + "/Star3:SetterGraphic"}]
    best = label("Best", "-", 46, INK, True, rect((1, 0.5), pos=(-24, -34), size=(264, 64), pivot=(1, 0.5)),
                 align="MiddleCenter")
    # Hidden while locked: the padlock takes its place.
    best["components"].append({"type": "SetterNode", "Active": [True, False]})
    title = localized("Title", en, ja, 48, INK, True, rect((0, 0.5), pos=(40, 0), size=(600, 130), pivot=(0, 0.5)),
                      align="MiddleLeft")
    return node(key, {"SizeDelta": list(ROW)}, comps, [title, *stars, best, padlock(path)])


def menu_screen():
    rows = [menu_button(key) for key in STAGE_ORDER]
    return node("Menu", rect((0, 0), (1, 1), pos=(0, -200), size=(0, -200), pivot=(0.5, 1)), [
        {"type": "CanvasGroup"},
        transition((0, -200), (1080, -200), 0.35),
        {"type": "MenuPresenter", "Scene": "App:Scene", "Header": "Canvas/Header:HeaderPresenter",
         "Scroll": M + "/List:ScrollRect", "Transition": M + ":CanvasTransition"}], [
        # Its height is fitted between header and footer by the presenter.
        node("List", rect((0, 1), (1, 1), pos=(0, 0), size=(0, 1500), pivot=(0.5, 1)), [
            image("#00000000", True), {"type": "RectMask2D"},
            {"type": "ScrollRect", "Content": CONTENT, "Horizontal": False, "Vertical": True,
             "MovementType": "Clamped", "ScrollSensitivity": 90}], [  # half a row per wheel notch
            node("Content", rect((0.5, 1), pos=(0, 0), size=(ROW[0], 60 + (ROW[1] + ROW_GAP) * len(rows)),
                                 pivot=(0.5, 1)),
                 [{"type": "VerticalLayoutGroup", "Spacing": ROW_GAP, "ChildForceExpandWidth": False,
                   "ChildControlWidth": False, "ChildControlHeight": False,
                   "Padding": {"Top": 40, "Bottom": 20}}], rows),
        ]),
    ])
