"""The result screen after a clear: stage name, stars, clear time, the star times, the new-best badge,
the coin balloons over the exit and reward buttons, sending the time under a chosen name, and the
name dialog."""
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

    def state(name, en, ja, color):
        return node(name, rect((0.5, 0), pos=(0, 790), size=(700, 70)), None,
                    [localized("Text", en, ja, 38, color, True)], active=False)

    # The buttons keep above the footer with its banner (up to 400 units).
    exit_layer = node("ExitLayer", rect((0.5, 0), pos=(0, 500), size=(320, 170)), None, [
        button("Exit", "OK", FILL, "#3C6FA8", R, 64, "TapOnce"), balloon("BalloonExit")])
    reward_layer = node("RewardLayer", rect((0.5, 0), pos=(180, 500), size=(320, 170)), None, [
        button("Reward", "Ad x2", FILL, "#B4553F", R, 54, "TapOnce"), balloon("BalloonReward")])

    dialog = name_dialog(R)

    presenter = {
        "type": "ResultPresenter", "Scene": "App:Scene", "Menu": "Canvas/Menu:MenuPresenter",
        "AdReward": "Ads/Reward:AdReward", "Header": "Canvas/Header:HeaderPresenter", "Photo": None,
        "Dialog": R + "/NameDialog:DialogPresenter", "Share": None,
        "Coin": None, "TotalCoin": "App/Totals/Coin:BindingInt",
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
    }
    return node("Result", rect((0, 0), (1, 1), pos=(0, -200), size=(0, -200), pivot=(0.5, 1)), [
        image("#DCE8EF", True), {"type": "CanvasGroup"}, transition((0, -200), (1080, -200), 0.35), presenter], [
        label("StageName", "", 64, "#23384A", True, rect((0.5, 1), pos=(0, -110), size=(1000, 100))),
        *stars, *star_times,
        label("Time", "00:00.00", 110, "#23384A", True, rect((0.5, 1), pos=(0, -590), size=(900, 150))),
        node("Badge", rect((0.5, 1), pos=(330, -510), size=(230, 80)), [image("#E0524A", False, "round")],
             [localized("Text", "New best!", "自己ベスト!", 36, "#FFFFFF", True)], active=False),
        button("Submit", "Send to ranking", rect((0.5, 0), pos=(0, 920), size=(640, 130)), "#5C8F4A", R, 48,
               "TapOnce"),
        state("Sending", "Sending...", "送信中...", "#5A6B78"),
        state("Succeeded", "Sent!", "送信しました", "#3C7A3A"),
        state("Failed", "Could not send. Try again.", "送信できませんでした", "#B4553F"),
        button("ShareButton", "Share", rect((0.5, 0), pos=(0, 700), size=(400, 110)), "#8A6FB0", R, 44),
        exit_layer, reward_layer, dialog,
    ], active=False)


def reward_unit():
    """The rewarded advertisement unit the result screen doubles its coins with."""
    return node("Reward", None, [{"type": "AdReward", "ID_Type": "TestReward"}]) | {"kind": "plain"}
