#!/usr/bin/env python3
"""Writes assets/scene/main.json, the game's scene: title, menu, the play screen with the Japan
map, its stages and overlays. The stock, dragged piece and their templates come from the play
screen fixture of the puzzle tests. Run from the repository root; the output is committed."""
import json
import sys

from kit import rect, FILL, image, text, node, label, button, localized, transition, bound_stat, map_strings
from stages import ROOT, stages
from play_screen import game, templates
from result_screen import result_screen, share_layout
from album_screen import album_screen, photo_model, header_photo
from ranking_screen import ranking_screen
from footer import footer, safe_area, wire, cancel_margins, SAFE, SAFE_AREA
from setting_screen import setting_screen, setting_values, remove_ad_dialog, action
from report_screen import report_screen, report_values, totals_stage
from ads import ads
from menu_screen import menu_screen


# --- title, menu, header ------------------------------------------------------------------------
title = node("Title", rect((0, 0), (1, 1), pos=(0, -600), size=(0, 0)), [
    {"type": "CanvasGroup"}, transition((0, -600), (0, -600), 0.35),
    {"type": "TitlePresenter", "App": "App:App", "Scene": "App:Scene", "Header": "Canvas/Header:HeaderPresenter",
     "Transition": "Canvas/Title:CanvasTransition", "Play": "Canvas/Title/Play:ButtonBase",
     "MoreApps": "Canvas/Title/MoreApps:ButtonBase", "RemoveAd": "Canvas/Title/RemoveAd:ButtonBase",
     "RemoveAdDialog": "Canvas/Title/RemoveAdDialog:DialogPresenter", "AdReward": "Ads/RewardRemoveAd:AdReward"}], [
    localized("Catch", "Drag every region to its place", "地域をドラッグして地図を完成させよう", 46, "#23384A", False,
              rect((0.5, 1), pos=(0, -120), size=(1000, 100))),
    button("Play", "Play", rect((0.5, 0.5), pos=(0, 510), size=(640, 220)), "#F2B04C", "", 110, "TapOnce"),
    button("MoreApps", "More games", rect((0.5, 0.5), pos=(-215, 310), size=(410, 130)), "#3C6FA8", "", 50),
    action("RemoveAd", "No ads for 1 hour", "1時間広告オフ", rect((0.5, 0.5), pos=(215, 310), size=(410, 130)),
           "#B4553F", 38, "Canvas/Title"),
    bound_stat("Plays", "Plays: {0}", "プレイ回数: {0}", "App/Totals/Play", rect((0.5, 0.5), pos=(0, 200), size=(900, 60))),
    bound_stat("Pieces", "Pieces placed: {0}", "置いたピース: {0}", "App/Totals/Piece",
               rect((0.5, 0.5), pos=(0, 145), size=(900, 60))),
    # The panel sits 600 units low (under the tall header): the dialog covers the screen.
    remove_ad_dialog("Canvas/Title", rect((0, 0), (1, 1), pos=(0, 600))),
    # The title panel reaches 600 units below the screen (its slide); all of it stays above the
    # footer with its banner (up to 400 units).
    node("Version", rect((0.5, 0), pos=(0, 1040), size=(600, 60)), [
        text("", 34, "#5A6B78"), {"type": "BindingString_FromApplication_version"},
        {"type": "BinderText", "Binding": "Canvas/Title/Version", "Target": ".", "BindingToTarget": "Continuous"}]),
])

def clipped_photo():
    photo = header_photo() | {"rect": FILL}
    photo["components"] += [{"type": "RectMask2D"}, cancel_margins(bottom=False)]
    return photo


menu = menu_screen()

header = node("Header", rect((0, 1), (1, 1), pos=(0, 0), size=(0, 600), pivot=(0.5, 1)), [
    image("#23384A", True),
    {"type": "HeaderPresenter", "HeightLow": 200, "HeightHigh": 600, "EaseTime": 0.25, "Scene": "App:Scene",
     "SafeArea": SAFE_AREA, "Photo": "Canvas/Header/Photo:PhotoPresenter", "BackButton": "Canvas/Header/Back:ButtonBase",
     "CloseButton": "Canvas/Header/Close:ButtonBase",
     "BackButtonAndroid": "Canvas/Header:AndroidBackButton", "Coin": "Canvas/Header/Coin:CoinPresenter",
     "Logo": "Canvas/Header/Logo:SetterTransform"},
    {"type": "AndroidBackButton", "Enable": True}], [
    # The bar's colour and its photo reach up under the notch; the photo is clipped to that.
    node("Backdrop", FILL, [image("#23384A"), cancel_margins(bottom=False)]),
    clipped_photo(),
    # Anchored at the top like its positions, so the header growing or shrinking under a running
    # logo tween does not carry it off.
    node("Logo", rect((0.5, 1), pos=(0, -160), size=(900, 200), pivot=(0.5, 0)),
         [text("Quorrel", 110, "#FFFFFF", True), {"type": "SetterTransform",
                                                  "Positions": [[0, -160, 0], [0, -360, 0]],
                                                  "Scales": [[0.6, 0.6, 1], [1.3, 1.3, 1]]}]),
    button("Back", "<", rect((0, 0), pos=(90, 100), size=(120, 120)), "#3C5A73", "", 60),
    button("Close", "×", rect((0, 0), pos=(90, 100), size=(120, 120)), "#3C5A73", "", 64),
    node("Coin", rect((1, 0), pos=(-170, 100), size=(260, 100)),
         [image("#3C5A73", False, "round"),
          {"type": "CoinPresenter", "Bind": "App/Coin:BindingInt", "CoinText": "Canvas/Header/Coin/Text:Text",
           "SetterSound": None}],
         [node("Icon", rect((0, 0.5), pos=(50, 0), size=(64, 64)), [image("#FFC83D", False, "circle")]),
          label("Text", "0", 50, "#FFFFFF", True, rect((0, 0), (1, 1), pos=(40, 0), size=(-80, 0)))]),
])



def in_safe_area(screens, game):
    """Each screen fits itself to the safe rectangle, so its controls keep clear of the notch and
    the gesture bar; the play screen carries its own. Screens list in drawing order."""
    for n in screens:
        n["components"].append({"type": "SafeAreaScript"})
    return screens[:2] + [game] + screens[2:]


def over_header_and_footer(n):
    """Dialogs draw in a pass of their own above the header and footer, and their veil reaches over
    the safe-area margins to the screen's edges."""
    for c in n.get("components", []):
        if c.get("type") == "DialogPresenter":
            veil = next(v for v in n["components"] if v.get("type") == "Image")
            n["components"].remove(veil)
            n["components"] += [{"type": "Canvas", "OverrideSorting": True, "SortingOrder": DIALOG_ORDER},
                                {"type": "GraphicRaycaster"}]
            # Far beyond any margin: the dialog's own rectangle may sit inside a screen that slides.
            n["children"] = [node("Veil", rect((0, 0), (1, 1), size=(4000, 4000)), [veil])] + n.get("children", [])
            break
    for child in n.get("children", []):
        over_header_and_footer(child)


def short_path(value):
    """The screens' modules name the header and footer by their paths directly under the canvas."""
    def move(v):
        for part in ("Header", "Footer"):
            if v == "Canvas/" + part or v.startswith(("Canvas/" + part + "/", "Canvas/" + part + ":")):
                return SAFE + v[len("Canvas"):]
        return v
    return map_strings(value, move)


DIALOG_ORDER = 10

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
            # The spendable balance; a save from before it existed starts it at the total earned.
            node("Coin", None, [{"type": "CoinPatch"}, {"type": "BindingInt"},
                                {"type": "BindingPersistInt", "CustomKey": "Coin"}]) | {"kind": "plain"},
            node("Totals", None, None, [
                node("Piece", None, [{"type": "BindingInt"}, {"type": "BindingPersistInt", "CustomKey": "TotalPiece"}]) | {"kind": "plain"},
                node("Play", None, [{"type": "BindingInt"}, {"type": "BindingPersistInt", "CustomKey": "TotalPlay"}]) | {"kind": "plain"},
                node("Coin", None, [{"type": "BindingInt"}, {"type": "BindingPersistInt", "CustomKey": "TotalCoin"}]) | {"kind": "plain"},
                node("Time", None, [{"type": "BindingInt"}, {"type": "BindingPersistInt", "CustomKey": "TotalTimeInt"}]) | {"kind": "plain"},
            ]) | {"kind": "plain"},
            setting_values(), report_values(),
        ]) | {"kind": "plain"},
        ads(),
        node("Stages", None, None, stages + [totals_stage()]) | {"kind": "plain"},
        photo_model(),
        *share_layout(),
        node("Canvas", None, [
            {"type": "Canvas"},
            {"type": "CanvasScaler", "UiScaleMode": "ScaleWithScreenSize", "ReferenceResolution": [1080, 1920],
             "ScreenMatchMode": "Expand"},
            {"type": "GraphicRaycaster"}], [
            node("Background", FILL, [image("#DCE8EF")]),
            *in_safe_area([title, menu, result_screen(), album_screen(), ranking_screen(), setting_screen(),
                           report_screen()], game),
            safe_area([footer("Canvas/Ranking:RankingPresenter"), header]),
        ]),
    ],
    "templates": templates,
}

wire(scene["nodes"])


def link_statistics(n):
    """The report's statistics read the album's completion and open the totals ranking."""
    for c in n.get("components", []):
        if c.get("type") == "StatsPresenter":
            c["Ranking"] = c.get("Ranking") or "Canvas/Ranking:RankingPresenter"
            c["Album"] = c.get("Album") or "Canvas/Album:AlbumPresenter"
    for child in n.get("children", []):
        link_statistics(child)


for n in scene["nodes"]:
    link_statistics(n)
    over_header_and_footer(n)
scene = short_path(scene)
for n in scene["nodes"]:
    if n["name"] == "Stages":
        for s in n["children"]:
            s["kind"] = "plain"

out = ROOT / "assets/scene/main.json"
written = ("// The game: title, stage menu and the play screen. Written by tools/scene/make_main_scene.py.\n"
           + json.dumps(scene, ensure_ascii=False, indent=1) + "\n")
if "--check" in sys.argv:
    # CI: the committed scene is what the generator writes.
    if out.read_text() != written:
        sys.exit(str(out) + " is stale: run tools/scene/make_main_scene.py and commit the result")
else:
    out.write_text(written)
    print(out)
