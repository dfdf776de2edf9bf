"""The settings screen (an overlay from the footer): sound on or off and its volume, vibration,
the language, the player's ranking name, the advertisement that turns advertising off for an hour,
outbound links and the licences. Only the buttons of SettingPresenter have code; the other
controls are bound in the scene to the persistent values under App/Settings."""
from kit import rect, FILL, image, text, node, label, button, localized, transition, disabled_look
from name_dialog import name_dialog, BACK_KEY
from stages import ROOT

S = "Canvas/Setting"
V = "App/Settings"
HOUR = 36000000000  # ticks


def setting_values():
    """The settings' values, kept across restarts, and what they switch."""
    def value(name, kind, initial, persist, key, extra=()):
        c = {"type": kind, "_Value": initial}
        if kind != "BindingString":
            c.update({"_Min": 0, "_Max": 1})
        return node(name, None, [c, {"type": persist, "CustomKey": key}, *extra]) | {"kind": "plain"}

    both = {"BindingToTarget": "Continuous", "TargetToBinding": "Continuous"}
    return node("Settings", None, None, [
        value("SoundOn", "BindingInt", 1, "BindingPersistInt", "SoundOn", [
            {"type": "BinderAudioSource_mute", "Binding": V + "/SoundOn", "Target": "Audio:AudioSource",
             "Invert": True, "BindingToTarget": "Continuous"}]),
        value("Volume", "BindingFloat", 0.8, "BindingPersistFloat", "VolumeSE", [
            {"type": "BinderAudioMixer_float", "Binding": V + "/Volume", "Target": "Audio:AudioMixer",
             "ValueName": "VolumeSE", "ConvertToDecibel": True, "BindingToTarget": "Continuous"}]),
        value("VibrationOn", "BindingInt", 1, "BindingPersistInt", "VibrationOn", [
            {"type": "Vibrate"},
            {"type": "BinderVibrate_mute", "Binding": V + "/VibrationOn", "Target": V + "/VibrationOn:Vibrate",
             "Invert": True} | both]),
        # The language chosen last. Empty until a choice: the device's language then. Restored
        # first (the language list has already applied the device's), then recorded.
        value("Language", "BindingString", "", "BindingPersistString", "Language", [
            {"type": "ActionString_Binding", "Binding": V + "/Language", "BindingToTarget": "WhenEnabled",
             "Target": {"Listeners": [{"Target": "App/Language:BindingString_LanguageList", "Method": "SetValue"}]}},
            {"type": "ActionString_Binding", "Binding": "App/Language:BindingString_LanguageList",
             "BindingToTarget": "Continuous",
             "Target": {"Listeners": [{"Target": V + "/Language:BindingString", "Method": "SetValue"}]}}]),
    ]) | {"kind": "plain"}


def remove_ad_unit():
    """The rewarded advertisement that turns the banner and interstitials off for an hour."""
    u = "Ads/RewardRemoveAd"
    return node("RewardRemoveAd", None, [
        {"type": "AdReward", "ID_Type": "TestReward", "enabled": False},
        {"type": "AdRewardSupport_DateTime", "_AdReward": u + ":AdReward", "_BindingDateTime": u + "/End:BindingDateTime",
         "_ValidTime": HOUR, "TargetsDisable": ["Ads/Banner:AdBanner", "Ads/Interstitial:AdInterstitial"]}], [
        node("End", None, [{"type": "BindingDateTime"}, {"type": "BindingPersistDateTime", "CustomKey": "RemoveAdEnd"}])
        | {"kind": "plain"},
    ]) | {"kind": "plain"}


def row_label(en, ja, y):
    return localized("Label" + en, en, ja, 46, "#23384A", True, rect((0, 1), pos=(80, y), size=(420, 100), pivot=(0, 0.5)),
                     "MiddleLeft")


def toggle(name, y, binding):
    """A switch: a pill whose knob sits right while on."""
    path = S + "/" + name
    return node(name, rect((1, 1), pos=(-200, y), size=(200, 96)), [
        image("#9AA5AE", True, "round", 48),
        {"type": "ButtonBase", "Type": "TapLoop", "_Disable": False,
         "ChangeState": [path + ":SetterGraphic", path + "/Knob:SetterTransform"]},
        {"type": "SetterGraphic", "Target": path + ":Image", "Colors": ["#9AA5AE", "#8A949C", "#5C8F4A", "#4E7A3F"]},
        {"type": "BinderButton_Toggle", "Binding": binding, "Target": path + ":ButtonBase",
         "BindingToTarget": "Continuous", "TargetToBinding": "Continuous"}], [
        node("Knob", rect((0.5, 0.5), pos=(-50, 0), size=(80, 80)), [
            image("#FFFFFF", False, "circle"),
            {"type": "SetterTransform", "Positions": [[-50, 0, 0], [-50, 0, 0], [50, 0, 0], [50, 0, 0]]}]),
    ])


def slider(y):
    path = S + "/Volume"
    return node("Volume", rect((1, 1), pos=(-310, y), size=(420, 60)), [
        image("#C9D3DA", True, "round", 30),
        {"type": "Slider", "FillRect": path + "/Fill", "HandleRect": path + "/Handle", "MinValue": 0, "MaxValue": 1},
        {"type": "BinderSlider", "Binding": V + "/Volume", "Target": path + ":Slider",
         "BindingToTarget": "Continuous", "TargetToBinding": "Continuous"}], [
        node("Fill", {"SizeDelta": [0, 0]}, [image("#3C6FA8", False, "round", 30)]),
        node("Handle", {"SizeDelta": [84, 24]}, [image("#23384A", True, "circle")]),
    ])


def language(y):
    path = S + "/Languages"

    def choice(name, caption, x):
        p = path + "/" + name
        return node(name, rect((0.5, 0.5), pos=(x, 0), size=(250, 96)), [
            image("#FFFFFF", True, "round"),
            {"type": "ButtonBase", "Type": "TapMore", "_Disable": False,
             "ChangeState": [p + ":SetterGraphic", p + "/Label:SetterGraphic"]},
            {"type": "SetterGraphic", "Target": p + ":Image", "Colors": ["#FFFFFF", "#E8EEF2", "#3C6FA8", "#35628F"]}], [
            node("Label", FILL, [text(caption, 42, "#23384A", True),
                                 {"type": "SetterGraphic", "Target": p + "/Label:Text",
                                  "Colors": ["#23384A", "#23384A", "#FFFFFF", "#FFFFFF"]}]),
        ])
    return node("Languages", rect((1, 1), pos=(-310, y), size=(540, 96)), [
        {"type": "ButtonGroupRadio", "Buttons": [path + "/en:ButtonBase", path + "/ja:ButtonBase"]},
        {"type": "BinderButtonGroupRadio_Index", "Binding": "App/Language:BindingInt", "Target": path + ":ButtonGroupRadio",
         "BindingToTarget": "Continuous", "TargetToBinding": "Continuous"}], [
        choice("en", "English", -135), choice("ja", "日本語", 135)])


def action(name, en, ja, r, color, size=44, parent=S):
    b = button(name, en, r, color, parent, size)
    b["children"] = [localized("Label", en, ja, size, "#FFFFFF", True)]
    return b


def credits():
    """The credits of assets/CREDITS.md by section: who, under what licence."""
    out, heading = [], None
    for block in (ROOT / "assets/CREDITS.md").read_text().split("\n\n"):
        if block.startswith("## "):
            heading = block[3:].split(" (")[0].splitlines()[0]
            continue
        rows = [r.strip().strip("|").split("|") for r in block.splitlines() if r.startswith("|")]
        head = [h.strip() for h in rows[0]] if rows else []
        if "credit" not in head:
            continue
        lines = []
        for r in rows[2:]:
            credit = r[head.index("credit")].strip().split(" Changed:")[0].rstrip(".")
            line = credit + " — " + r[head.index("licence")].strip()
            if credit != "—" and line not in lines:
                lines.append(line)
        if lines:
            out.append("\n".join([heading.upper()] + lines))
    return out


def licence_view():
    path = S + "/Licence"
    close = action("Close", "Close", "閉じる", rect((0.5, 0), pos=(0, 120), size=(400, 120)), "#3C6FA8", 46)
    close["components"][1].update({"ResetOnEnable": True, "ChangeState": [path + ":SetterNode"]})
    lines = "\n\n".join(credits())
    return node("Licence", FILL, [
        image("#000000A0", True),
        # The close button's tap (toggled on) hides the view; each opening resets it.
        {"type": "SetterNode", "Active": [True, True, False, False]}], [
        node("Panel", rect((0.5, 0.5), size=(940, 1100)), [image("#FFFFFF", True, "round")], [
            localized("Title", "Licences", "ライセンス", 52, "#23384A", True, rect((0.5, 1), pos=(0, -80), size=(860, 80))),
            node("Body", rect((0.5, 1), pos=(0, -170), size=(860, 740), pivot=(0.5, 1)), [
                image("#00000000", True), {"type": "RectMask2D"},
                {"type": "ScrollRect", "Content": path + "/Panel/Body/Text", "Horizontal": False, "Vertical": True,
                 "MovementType": "Clamped"}], [
                node("Text", rect((0, 1), (1, 1), pos=(0, 0), size=(0, 740), pivot=(0.5, 1)), [
                    text(lines, 28, "#3C5A73", False, "UpperLeft"),
                    {"type": "ContentSizeFitter", "VerticalFit": "PreferredSize"}]),
            ]),
            close,
        ]),
    ], active=False)


def remove_ad_dialog(parent=S, r=FILL):
    """The confirmation before the rewarded advertisement; the title screen holds one too."""
    d = parent + "/RemoveAdDialog"

    def answer(name, en, ja, x, color):
        b = action(name, en, ja, rect((0.5, 0), pos=(x, 100), size=(320, 120)), color, 46, d + "/Panel")
        b["components"][1].update({"Type": "TapOnce", "ResetOnEnable": True})
        return b
    return node("RemoveAdDialog", r, [
        image("#000000A0", True),
        {"type": "DialogPresenter", "Message": d + "/Panel/Message:Text", "Yes": d + "/Panel/Yes:ButtonBase",
         "No": d + "/Panel/No:ButtonBase", "BackButton": BACK_KEY}], [
        node("Panel", rect((0.5, 0.5), size=(900, 560)), [image("#FFFFFF", True, "round")], [
            localized("Title", "Watch an ad to turn ads off for an hour?", "広告を見ると1時間広告が消えます",
                      42, "#23384A", True, rect((0.5, 1), pos=(0, -110), size=(840, 140))),
            label("Message", "", 34, "#5A6B78", False, rect((0.5, 1), pos=(0, -230), size=(820, 60))),
            disabled_look(answer("Yes", "Watch", "見る", 200, "#B4553F"), d + "/Panel/Yes", "#B4553F"),
            answer("No", "Not now", "やめる", -200, "#8A9AA6"),
        ]),
    ], active=False)


def setting_screen():
    presenter = {
        "type": "SettingPresenter", "App": "App:App", "Scene": "App:Scene", "Header": "Canvas/Header:HeaderPresenter",
        "LicenceView": S + "/Licence", "RemoveAdDialog": S + "/RemoveAdDialog:DialogPresenter",
        "AdReward": "Ads/RewardRemoveAd:AdReward", "Transition": S + ":CanvasTransition",
        "MoreApps": S + "/MoreApps:ButtonBase", "Twitter": S + "/Twitter:ButtonBase", "Review": S + "/Review:ButtonBase",
        "RemoveAd": S + "/RemoveAd:ButtonBase", "License": S + "/License:ButtonBase"}
    name = node("Name", rect((1, 1), pos=(-330, -740), size=(580, 100)), [
        {"type": "RankingNameEditor", "Button": S + "/Name/Change:ButtonBase", "NameText": S + "/Name/Text:Text",
         "Dialog": S + "/NameDialog:DialogPresenter"}], [
        label("Text", "", 40, "#23384A", False, rect((0, 0.5), pos=(0, 0), size=(330, 90), pivot=(0, 0.5)),
              "MiddleLeft"),
        action("Change", "Change", "変更", rect((1, 0.5), pos=(-110, 0), size=(220, 96)), "#3C6FA8", 40),
    ])
    links_y = -1060
    return node("Setting", rect((0, 0), (1, 1), pos=(0, -200), size=(0, -200), pivot=(0.5, 1)), [
        image("#DCE8EF", True), {"type": "CanvasGroup"}, transition((0, -200), (0, -1920), 0.35), presenter], [
        localized("Title", "Settings", "設定", 60, "#23384A", True, rect((0.5, 1), pos=(0, -90), size=(900, 100))),
        row_label("Sound", "サウンド", -220), toggle("Sound", -220, V + "/SoundOn"),
        row_label("Volume", "音量", -350), slider(-350),
        row_label("Vibration", "バイブレーション", -480), toggle("Vibration", -480, V + "/VibrationOn"),
        row_label("Language", "言語", -610), language(-610),
        row_label("Name", "名前", -740), name,
        action("RemoveAd", "Watch an ad: no ads for an hour", "広告を見て1時間広告をオフ",
               rect((0.5, 1), pos=(0, -900), size=(900, 130)), "#B4553F", 42),
        action("MoreApps", "More games", "他のゲーム", rect((0.5, 1), pos=(-310, links_y), size=(280, 120)), "#3C6FA8", 40),
        action("Twitter", "Follow us", "フォロー", rect((0.5, 1), pos=(0, links_y), size=(280, 120)), "#3C6FA8", 40),
        action("Review", "Rate the game", "レビュー", rect((0.5, 1), pos=(310, links_y), size=(280, 120)), "#3C6FA8", 36),
        action("License", "Licences", "ライセンス", rect((0.5, 1), pos=(0, -1210), size=(500, 110)), "#8A9AA6", 40),
        name_dialog(S, "Save", "保存"), remove_ad_dialog(), licence_view(),
    ], active=False)
