"""The dialog that asks for the player's name at the online ranking, with the input check that
keeps it clean and its three reasons. The result and settings screens each hold one."""
from kit import rect, FILL, image, node, label, button, localized, disabled_look

# The device's back key answers an open dialog with no.
BACK_KEY = "Canvas/Header:AndroidBackButton"


def name_dialog(parent, yes_en="Send", yes_ja="送信"):
    d = parent + "/NameDialog"
    p = d + "/Panel"

    def once(name, caption, x, color):
        # Answered once per opening; the dialog opens again for a retry.
        b = button(name, caption, rect((0.5, 0), pos=(x, 110), size=(320, 130)), color, "", 50, "TapOnce")
        b["components"][1]["ResetOnEnable"] = True
        return b

    def reason(name, en, ja):
        return node(name, rect((0.5, 0.5), pos=(0, -90), size=(820, 60)), None,
                    [localized("Text", en, ja, 34, "#B4553F", True)], active=False)

    yes = disabled_look(once("Yes", yes_en, 200, "#3C6FA8"), p + "/Yes", "#3C6FA8")
    yes["children"] = [localized("Label", yes_en, yes_ja, 50, "#FFFFFF", True)]
    no = once("No", "Cancel", -200, "#8A9AA6")
    no["children"] = [localized("Label", "Cancel", "キャンセル", 50, "#FFFFFF", True)]
    return node("NameDialog", FILL, [
        image("#000000A0", True),
        {"type": "DialogPresenter", "Message": p + "/Message:Text", "Yes": p + "/Yes:ButtonBase",
         "No": p + "/No:ButtonBase", "InputField": p + "/Input:InputField", "TextLengthEnable": 0,
         "InputCheck": d + ":RankingNameCheck", "BackButton": BACK_KEY},
        {"type": "RankingNameCheck", "Limit": 20, "Empty": p + "/Empty", "TooLong": p + "/TooLong",
         "Cleaned": p + "/Cleaned"}], [
        node("Panel", rect((0.5, 0.5), size=(900, 660)), [image("#FFFFFF", True, "round")], [
            localized("Title", "Your name in the ranking", "ランキングに表示する名前", 42, "#23384A", True,
                      rect((0.5, 1), pos=(0, -70), size=(820, 70))),
            label("Message", "", 34, "#5A6B78", False, rect((0.5, 1), pos=(0, -150), size=(820, 60))),
            node("Input", rect((0.5, 0.5), pos=(0, 20), size=(780, 110)),
                 [image("#E8EEF2", True, "round"),
                  {"type": "InputField", "TextComponent": p + "/Input/Text:Text", "CharacterLimit": 40}],
                 [label("Text", "", 44, "#23384A", False, rect((0, 0), (1, 1), size=(-40, 0)))]),
            reason("Empty", "Enter a name.", "名前を入力してください。"),
            reason("TooLong", "Too long: up to 20 letters or 10 wide characters.",
                   "長すぎます（全角10文字まで）。"),
            reason("Cleaned", "Hidden and control characters were removed.", "制御文字などを取り除きました。"),
            yes, no,
        ]),
    ], active=False)
