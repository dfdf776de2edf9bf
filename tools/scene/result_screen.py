"""The result screen after a clear: stage name, stars, clear time, the star times, the new-best badge,
the coin balloons over the exit and reward buttons, sending the time under a chosen name, and the
name dialog; sharing a picture of the clear, made from its own layout off screen."""
from kit import rect, FILL, image, node, label, button, localized, transition
from name_dialog import name_dialog

R = "Canvas/Result"


def result_screen():
    stars = [node("Star%d" % i, rect((0.5, 1), pos=(-220 + 220 * i, -330), size=(190, 190)),
                  [image("#FFC83D", False, "star")]) for i in range(3)]
    star_times = [node("StarTime%d" % i, rect((0.5, 1), pos=(-220 + 220 * i, -460), size=(210, 60)),
                       [image("#FFFFFF00")], [label("Text", "--:--", 36, "#23384A", True)]) for i in range(3)]

    def balloon(name):
        return node(name, rect((0.5, 0.5), pos=(0, 100), size=(170, 80)), [image("#F2B04C", False, "round")],
                    [label("Text", "+ 0", 44, "#FFFFFF", True)])

    def share_line(name, en, ja, color):
        # Under the share button, two lines at most: the saved file's path can be long.
        return node(name, rect((0.5, 0), pos=(0, 805), size=(1000, 76)), None,
                    [localized("Text", en, ja, 26, color, True)], active=False)

    def state(name, en, ja, color):
        return node(name, rect((0.5, 0), pos=(0, 1020), size=(900, 70)), None,
                    [localized("Text", en, ja, 38, color, True)], active=False)

    # The buttons keep above the footer with its banner (up to 400 units).
    exit_layer = node("ExitLayer", rect((0.5, 0), pos=(0, 500), size=(320, 170)), None, [
        button("Exit", "OK", FILL, "#3C6FA8", R, 64, "TapOnce"), balloon("BalloonExit")])
    reward_layer = node("RewardLayer", rect((0.5, 0), pos=(180, 500), size=(320, 170)), None, [
        button("Reward", "Ad x2", FILL, "#B4553F", R, 54, "TapOnce"), balloon("BalloonReward")])

    dialog = name_dialog(R)

    presenter = {
        "type": "ResultPresenter", "Scene": "App:Scene", "Menu": "Canvas/Menu:MenuPresenter",
        "AdReward": "Ads/Reward:AdReward", "Header": "Canvas/Header:HeaderPresenter", "Photo": "Photo:PhotoModel",
        "Dialog": R + "/NameDialog:DialogPresenter", "Share": "ShareLayout:Share",
        "Coin": "App/Coin:BindingInt", "TotalCoin": "App/Totals/Coin:BindingInt",
        "StageName": R + "/StageName:Text", "Setters": [],
        "Stars": [R + "/Star%d:Image" % i for i in range(3)],
        "StarsText": [R + "/StarTime%d/Text:Text" % i for i in range(3)],
        "TimeText": R + "/Time:Text", "TimeBadge": R + "/Badge", "Transition": R + ":CanvasTransition",
        "Exit": R + "/ExitLayer/Exit:ButtonBase", "ShareButton": R + "/ShareButton:ButtonBase",
        "Submit": R + "/Submit:ButtonBase", "Reward": R + "/RewardLayer/Reward:ButtonBase",
        "ExitLayer": R + "/ExitLayer", "RewardLayer": R + "/RewardLayer",
        "SubmitStatusSending": R + "/Sending", "SubmitStatusSucceeded": R + "/Succeeded",
        "SubmitStatusFailed": R + "/Failed",
        "BalloonExit": R + "/ExitLayer/BalloonExit", "BalloonReward": R + "/RewardLayer/BalloonReward",
        "BallonExitText": R + "/ExitLayer/BalloonExit/Text:Text",
        "BallonRewardText": R + "/RewardLayer/BalloonReward/Text:Text",
        "ShareSaved": R + "/ShareSaved", "ShareFailed": R + "/ShareFailed",
    }
    return node("Result", rect((0, 0), (1, 1), pos=(0, -200), size=(0, -200), pivot=(0.5, 1)), [
        image("#DCE8EF", True), {"type": "CanvasGroup"}, transition((0, -200), (1080, -200), 0.35), presenter], [
        label("StageName", "", 64, "#23384A", True, rect((0.5, 1), pos=(0, -110), size=(1000, 100))),
        *stars, *star_times,
        label("Time", "00:00.00", 110, "#23384A", True, rect((0.5, 1), pos=(0, -590), size=(900, 150))),
        node("Badge", rect((0.5, 1), pos=(330, -535), size=(230, 80)), [image("#E0524A", False, "round")],
             [localized("Text", "New best!", "自己ベスト!", 36, "#FFFFFF", True)], active=False),
        button("Submit", "Send to ranking", rect((0.5, 0), pos=(0, 920), size=(640, 130)), "#5C8F4A", R, 48,
               "TapOnce"),
        state("Sending", "Sending...", "送信中...", "#5A6B78"),
        state("Succeeded", "Sent!", "送信しました", "#3C7A3A"),
        state("Failed", "Could not send. Try again.", "送信できませんでした", "#B4553F"),
        button("ShareButton", "Share", rect((0.5, 0), pos=(0, 700), size=(400, 110)), "#8A6FB0", R, 44),
        share_line("ShareSaved", "Picture saved to {0} and the text copied.",
                   "画像を {0} に保存し、文をクリップボードにコピーしました。", "#3C5A73"),
        share_line("ShareFailed", "The picture could not be saved.", "画像を保存できませんでした。", "#B4553F"),
        exit_layer, reward_layer, dialog,
    ], active=False)


def reward_unit():
    """The rewarded advertisement unit the result screen doubles its coins with."""
    return node("Reward", None, [{"type": "AdReward", "ID_Type": "TestReward"}]) | {"kind": "plain"}


SHARE = "ShareLayout"
SHARE_SIZE = 1080  # the square picture, in pixels (one canvas unit each)


def share_layout():
    """The share picture's camera (drawing into its own render target) and the layout it draws: the
    current album photo, the stage, the clear time and the date. The layout's own node stays inactive
    except while a picture is being made."""
    camera = node("ShareCamera", None, [
        {"type": "RenderTexture", "Width": SHARE_SIZE, "Height": SHARE_SIZE},
        {"type": "Camera", "BackgroundColor": "#DCE8EF", "TargetTexture": "ShareCamera:RenderTexture"}], [
        # The shared text's first sentence, per language (not drawn: it is outside any canvas).
        localized("Sentence", "I finished a map puzzle in Quorrel!", "Quorrelで地図パズルをクリアしました!", 40),
    ]) | {"kind": "plain"}
    layout = node(SHARE, None, [
        {"type": "Canvas", "WorldCamera": "ShareCamera:Camera"},
        {"type": "Share", "ShareText": "ShareCamera/Sentence:LocalizeScript", "ShareURL": "", "ShareTag": "#Quorrel",
         "RenderTextureRef": "ShareCamera:RenderTexture", "PhotoImage": SHARE + "/Photo:Image",
         "StageText": SHARE + "/Stage:Text", "TimeText": SHARE + "/Time:Text", "DateText": SHARE + "/Date:Text"}], [
        node("Background", FILL, [image("#DCE8EF")]),
        node("Photo", rect((0.5, 1), pos=(0, 0), size=(SHARE_SIZE, SHARE_SIZE * 2 // 3), pivot=(0.5, 1)),
             [{"type": "Image", "Color": "#FFFFFF", "RaycastTarget": False}]),
        node("Name", rect((0, 1), pos=(40, -40), size=(420, 110), pivot=(0, 1)), [image("#23384AC0", False, "round", 30)],
             [label("Text", "Quorrel", 64, "#FFFFFF", True)]),
        label("Stage", "", 60, "#23384A", True, rect((0.5, 0), pos=(0, 290), size=(1000, 80))),
        label("Time", "", 130, "#23384A", True, rect((0.5, 0), pos=(0, 165), size=(1000, 200))),
        label("Date", "", 40, "#5A6B78", False, rect((0.5, 0), pos=(0, 50), size=(1000, 60))),
    ], active=False)
    return [camera, layout]
