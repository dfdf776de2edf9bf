"""The album: a scrolling grid of the photos under assets/photo/ (one button per file, so adding a
photo file adds it to the album), the completion line, the unlock dialog, and the photo model the
header shows the chosen photo from."""
from kit import rect, FILL, image, node, label, button, localized, transition
from stages import ROOT

A = "Canvas/Album"
CONTENT = A + "/Grid/Content"

# Names, prices and links of the photos we know (credits in assets/CREDITS.md). A photo file
# without an entry still appears, under its number, at the last price.
PHOTOS = {
    0: ("Aitzgorri massif", "アイスコリ山塊", 0),
    1: ("Picos de Europa", "ピコス・デ・エウロパ", 10),
    2: ("Forest stream", "森の渓流", 20),
    3: ("Sunset on the summit", "山頂の夕日", 30),
    4: ("Bridge", "橋", 50),
}

CELL = (480, 410)
TOP = 110  # the grid's first row starts under the completion line


def photo_ids():
    ids = sorted(int(p.stem) for p in (ROOT / "assets/photo").glob("*.jpg") if p.stem.isdigit())
    if 0 not in ids:
        raise SystemExit("assets/photo/0.jpg is missing: the album needs a photo numbered 0")
    return ids


def photo_button(pid):
    path = CONTENT + "/Photo%d" % pid
    last = PHOTOS[max(PHOTOS)]
    en, ja, coin = PHOTOS.get(pid, ("Photo %d" % pid, "写真 %d" % pid, last[2]))
    lock = node("Lock", FILL, [image("#23384AB0"),
                               # Shown while locked (button states 0 and 1), hidden once unlocked.
                               {"type": "SetterNode", "Active": [True, True, False, False]}], [
        node("Icon", rect((0.5, 0.5), pos=(-70, 0), size=(70, 70)), [image("#FFC83D", False, "circle")]),
        label("Price", str(coin), 60, "#FFFFFF", True, rect((0.5, 0.5), pos=(40, 0), size=(200, 90))),
    ])
    thumb = node("Thumb", rect((0.5, 1), pos=(0, 0), size=(460, 307), pivot=(0.5, 1)), [
        {"type": "Image", "Sprite": "photo/%d.jpg" % pid, "Color": "#FFFFFF", "RaycastTarget": True},
        {"type": "ButtonBase", "Type": "TapLoop", "_Disable": False,
         "ChangeState": [path + "/Thumb/Lock:SetterNode"], "ChangeDisable": [path + "/Thumb:SetterGraphic"]},
        # Dimmed while the balance does not reach the price.
        {"type": "SetterGraphic", "Target": path + "/Thumb:Image", "Colors": ["#FFFFFF", "#8A939B"]}], [lock])
    links = [
        # Over the thumbnail's lower corners.
        button("Article", "Article", rect((0, 1), pos=(100, -265), size=(160, 64)), "#3C6FA8", path, 32),
        button("Source", "Source", rect((1, 1), pos=(-100, -265), size=(160, 64)), "#8A9AA6", path, 32),
    ]
    presenter = {"type": "AlbumButtonPresenter", "Button": path + "/Thumb:ButtonBase",
                 "LinkWikipedia": path + "/Article:ButtonBase", "LinkPhoto": path + "/Source:ButtonBase",
                 "LocalizedName": path + "/Name:LocalizeScript", "CoinText": path + "/Thumb/Lock/Price:Text",
                 "Photo": path + "/Thumb:Image", "_ID": pid, "_Coin": coin, # Credited in assets/CREDITS.md; without a source page the link is hidden.
                 "URL": "",
                 # No article is known for these places yet: the link stays hidden.
                 "WikipediaPageID": ""}
    return node("Photo%d" % pid, {"SizeDelta": list(CELL)}, [presenter], [
        thumb,
        localized("Name", en, ja, 38, "#23384A", True, rect((0.5, 1), pos=(0, -345), size=(460, 60))),
        *links,
    ])


def unlock_dialog():
    d = A + "/UnlockDialog"
    return node("UnlockDialog", FILL, [image("#000000A0", True),
                                       {"type": "DialogPresenter", "Message": d + "/Panel/Message:Text",
                                        "Yes": d + "/Panel/Yes:ButtonBase", "No": d + "/Panel/No:ButtonBase"}], [
        node("Panel", rect((0.5, 0.5), pos=(0, 150), size=(900, 480)), [image("#FFFFFF", True, "round")], [
            localized("Title", "Unlock this photo?", "この写真を解放しますか?", 46, "#23384A", True,
                      rect((0.5, 1), pos=(0, -80), size=(820, 70))),
            label("Message", "", 40, "#5A6B78", False, rect((0.5, 1), pos=(0, -180), size=(820, 70))),
            button("Yes", "Unlock", rect((0.5, 0), pos=(200, 110), size=(320, 130)), "#3C6FA8", d, 50, "TapOnce"),
            button("No", "Cancel", rect((0.5, 0), pos=(-200, 110), size=(320, 130)), "#8A9AA6", d, 50, "TapOnce"),
        ]),
    ], active=False)


def album_screen():
    ids = photo_ids()
    cols = 2
    rows = (len(ids) + cols - 1) // cols
    dialog = unlock_dialog()
    for b in dialog["children"][0]["children"][2:]:
        b["components"][1]["ResetOnEnable"] = True
    presenter = {"type": "AlbumPresenter", "Scene": "App:Scene", "Header": "Canvas/Header:HeaderPresenter",
                 "Photo": "Photo:PhotoModel",
                 "Dialog": A + "/UnlockDialog:DialogPresenter", "Coin": "App/Coin:BindingInt",
                 "ButtonsRoot": CONTENT, "Transition": A + ":CanvasTransition", "Scroll": A + "/Grid:ScrollRect",
                 "Number": A + "/NumberBar/Number:Text", "Sound": None, "Vibrate": None}
    return node("Album", rect((0, 0), (1, 1), pos=(0, -600), size=(0, -600), pivot=(0.5, 1)), [
        image("#DCE8EF", True), {"type": "CanvasGroup"}, transition((0, -600), (0, -1920), 0.35), presenter], [
        # Anchored at the top: the presenter fits its height to the space above the footer.
        node("Grid", rect((0, 1), (1, 1), pos=(0, 0), size=(0, 1320), pivot=(0.5, 1)), [
            image("#00000000", True), {"type": "RectMask2D"},
            {"type": "ScrollRect", "Content": CONTENT, "Horizontal": False, "Vertical": True,
             "MovementType": "Clamped"}], [
            node("Content", rect((0.5, 1), pos=(0, 0), size=(1000, TOP + rows * (CELL[1] + 20)), pivot=(0.5, 1)), [
                {"type": "GridLayoutGroup", "CellSize": list(CELL), "Spacing": [20, 20],
                 "Constraint": "FixedColumnCount", "ConstraintCount": cols,
                 "Padding": {"Top": TOP, "Bottom": 20}}], [photo_button(i) for i in ids]),
        ]),
        # Over the grid's top, which scrolls under it.
        node("NumberBar", rect((0, 1), (1, 1), pos=(0, 0), size=(0, 90), pivot=(0.5, 1)), [image("#DCE8EFE8")],
             [label("Number", "", 44, "#23384A", True)]),
        dialog,
    ], active=False)


def photo_model():
    """The photo currently chosen; the album loads a random unlocked one at start-up."""
    return node("Photo", None, [{"type": "PhotoModel"}]) | {"kind": "plain"}


def header_photo():
    """The chosen photo behind the header, with its name on the album screen."""
    h = "Canvas/Header/Photo"
    return node("Photo", rect((0, 1), (1, 1), pos=(0, 0), size=(0, 600), pivot=(0.5, 1)), [
        {"type": "PhotoPresenter", "Model": "Photo:PhotoModel", "Photo": h + "/Image:Image",
         "NameRoot": h + "/Name", "NameText": h + "/Name/Text:Text"}], [
        node("Image", rect((0.5, 1), pos=(0, 0), size=(1082, 721), pivot=(0.5, 1)),
             [{"type": "Image", "Color": "#FFFFFF", "RaycastTarget": False}]),
        # Between the close button and the coin counter, clear of the logo at the top.
        node("Name", rect((0.5, 0), pos=(-5, 100), size=(580, 64)), [image("#00000080", False, "round", 24)],
             [label("Text", "", 36, "#FFFFFF", True, rect((0, 0), (1, 1), size=(-30, 0)))], active=False),
    ])
