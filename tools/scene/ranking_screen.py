"""The online ranking: a stage chooser, the four mode tabs (this week or all time, from the top or
around the player), column headings per value type, and the list of up to 100 rows with its
loading, error and empty states."""
from kit import rect, FILL, image, node, label, button, localized, transition
from stages import stages, STAGE_ORDER

R = "Canvas/Ranking"
LIST = R + "/List"
ROW = R + "/RowTemplate"
LIST_TOP = 330  # units below the panel's top edge where the list starts

TABS = [("WeekTop", "Week: top", "今週: 上位"), ("WeekYou", "Week: you", "今週: 自分"),
        ("AllTop", "All: top", "全期間: 上位"), ("AllYou", "All: you", "全期間: 自分")]


def ranked_stages():
    """Every stage with a ranking (study stages have none), in menu order."""
    study = {s["name"] for s in stages if s["components"][0].get("Study")}
    return ["Stages/%s:StageScript" % k for k in STAGE_ORDER if k not in study]


def stage_chooser():
    c = R + "/Stage"
    item = node("Item", rect((0, 1), (1, 1), pos=(0, -50), size=(0, 100), pivot=(0.5, 0.5)),
                [image("#EEF4F8", True), {"type": "Toggle"}],
                [label("Label", "", 44, "#23384A", True, rect((0, 0), (1, 1), size=(-60, 0)))])
    template = node("Template", rect((0, 0), (1, 0), pos=(0, -10), size=(0, 1000), pivot=(0.5, 1)),
                    [image("#EEF4F8", True, "round", 24), {"type": "RectMask2D"},
                     {"type": "ScrollRect", "Content": c + "/Template/Content", "Horizontal": False,
                      "Vertical": True, "MovementType": "Clamped"}],
                    [node("Content", rect((0, 1), (1, 1), pos=(0, 0), size=(0, 100), pivot=(0.5, 1)), None, [item])],
                    active=False)
    return node("Stage", rect((0.5, 1), pos=(0, -80), size=(900, 110)), [
        image("#FFFFFF", True, "round", 30),
        {"type": "Dropdown", "Template": c + "/Template", "CaptionText": c + "/Label:Text",
         "ItemText": c + "/Template/Content/Item/Label:Text"},
        {"type": "RankingStage", "Stages": ranked_stages(), "DropdownList": c + ":Dropdown",
         "TitleRoot": R + "/StageTitle", "TitleText": R + "/StageTitle/Text:Text"}], [
        label("Label", "", 46, "#23384A", True, rect((0, 0), (1, 1), pos=(-30, 0), size=(-100, 0))),
        label("Arrow", "▼", 40, "#3C6FA8", True, rect((1, 0.5), pos=(-60, 0), size=(80, 80))),
        template,
    ])


def tabs():
    t = R + "/Tabs"
    buttons = []
    for i, (name, en, ja) in enumerate(TABS):
        path = t + "/" + name
        b = button(name, en, rect((0.5, 0.5), pos=(-375 + 250 * i, 0), size=(240, 100)), "#FFFFFF", path, 34,
                   "TapLoop", [{"type": "SetterGraphic", "Target": path + ":Image",
                                "Colors": ["#FFFFFF", "#E8EEF2", "#3C6FA8", "#335F90"]}], "#3C6FA8")
        # The caption per language; states: off, off pressed, selected, selected pressed.
        b["children"] = [localized("Label", en, ja, 32, "#3C6FA8", True)]
        for lang in ("en", "ja"):
            b["children"][0]["children"][lang == "ja"]["components"].append(
                {"type": "SetterGraphic", "Target": path + "/Label/" + lang + ":Text",
                 "Colors": ["#3C6FA8", "#3C6FA8", "#FFFFFF", "#FFFFFF"]})
        b["components"][1]["ChangeState"] = [path + ":SetterGraphic", path + "/Label/en:SetterGraphic",
                                             path + "/Label/ja:SetterGraphic"]
        buttons.append(b)
    return node("Tabs", rect((0.5, 1), pos=(0, -205), size=(1000, 100)), [
        {"type": "ButtonGroupRadio", "Buttons": [t + "/" + n + ":ButtonBase" for n, _, _ in TABS]},
        {"type": "RankingMode", "Tab": t + ":ButtonGroupRadio"}], buttons)


def headings():
    h = R + "/Headings"

    def col(name, en, ja, x, w, align="MiddleCenter"):
        return localized(name, en, ja, 32, "#5A6B78", True, rect((0, 0.5), pos=(x, 0), size=(w, 60), pivot=(0, 0.5)))
    time = node("Time", FILL, None, [col("Rank", "#", "順位", 20, 120), col("Name", "Name", "名前", 160, 480),
                                     col("Time", "Time", "タイム", 680, 300)])
    totals = node("Totals", FILL, None, [
        col("Rank", "#", "順位", 20, 120), col("Name", "Name", "名前", 150, 300),
        col("Piece", "Pieces", "ピース", 450, 140), col("Play", "Plays", "プレイ", 590, 130),
        col("Time", "Hours", "時間", 720, 140), col("Coin", "Coins", "コイン", 860, 130)], active=False)
    return node("Headings", rect((0.5, 1), pos=(0, -295), size=(1000, 60)), [
        # One heading row per value type: 0 = times, 1 = totals.
        {"type": "SelectorNode", "Nodes": [h + "/Time", h + "/Totals"]}], [time, totals])


def row_template():
    def cell(name, x, w, size=40, bold=False, align="MiddleCenter", active=True):
        n = label(name, "", size, "#23384A", bold, rect((0, 0.5), pos=(x, 0), size=(w, 90), pivot=(0, 0.5)), align)
        return n if active else n | {"active": False}
    return node("RowTemplate", {"SizeDelta": [1000, 110]}, [
        image("#FFFFFF", True, "round", 24),
        {"type": "RankRowPresenter", "Bg": ROW + "/Bg:Image", "Rank": ROW + "/Rank:Text", "Name": ROW + "/Name:Text",
         "Time": ROW + "/Time:Text", "TotalPiece": ROW + "/TotalPiece:Text", "TotalPlay": ROW + "/TotalPlay:Text",
         "TotalTime": ROW + "/TotalTime:Text", "TotalCoin": ROW + "/TotalCoin:Text"}], [
        # The player's own row: pulses behind the texts.
        node("Bg", FILL, [image("#FFD54A", False, "round", 24) | {"enabled": False}]),
        cell("Rank", 20, 120, 44, True),
        cell("Name", 160, 480, 40, False, "MiddleLeft"),
        cell("Time", 680, 300, 44, True),
        cell("TotalPiece", 450, 140, active=False), cell("TotalPlay", 590, 130, active=False),
        cell("TotalTime", 720, 140, active=False), cell("TotalCoin", 860, 130, active=False),
    ], active=False)


def status():
    s = R + "/Status"

    def line(name, en, ja, color):
        return node(name, FILL, None, [localized("Text", en, ja, 44, color, True)], active=False)
    return node("Status", rect((0.5, 1), pos=(0, -LIST_TOP - 200), size=(1000, 120)), [
        # 0 loading, 1 error, 2 empty; any other state shows none.
        {"type": "SelectorNode", "Nodes": [s + "/Loading", s + "/Error", s + "/Empty"]}], [
        line("Loading", "Loading...", "読み込み中...", "#5A6B78"),
        line("Error", "Could not load the ranking. Try another tab.", "ランキングを読み込めませんでした",
             "#B4553F"),
        line("Empty", "No entries yet. Be the first!", "まだ記録がありません", "#5A6B78"),
    ])


def ranking_screen():
    presenter = {"type": "RankingPresenter", "Scene": "App:Scene", "Header": "Canvas/Header:HeaderPresenter",
                 "StageSelector": R + "/Stage:RankingStage",
                 "ModeSelector": R + "/Tabs:RankingMode", "ScrollView": LIST + ":RankingView",
                 "Transition": R + ":CanvasTransition"}
    view = {"type": "RankingView", "RankRowTemplate": ROW, "ScrollView": LIST + ":ScrollRect",
            "ScrollHide": None, "Status": R + "/Status:SelectorNode", "Header": R + "/Headings:SelectorNode"}
    # Anchored at the top: the presenter fits its height to the space above the footer.
    lst = node("List", rect((0, 1), (1, 1), pos=(0, -LIST_TOP), size=(0, 1720 - LIST_TOP), pivot=(0.5, 1)), [
        image("#00000000", True), {"type": "RectMask2D"},
        {"type": "ScrollRect", "Content": LIST + "/Content", "Horizontal": False, "Vertical": True,
         "MovementType": "Clamped"}, view], [
        node("Content", rect((0.5, 1), pos=(0, 0), size=(1000, 0), pivot=(0.5, 1)), [
            {"type": "VerticalLayoutGroup", "Spacing": 12, "ChildForceExpandWidth": False,
             "ChildControlWidth": False, "ChildControlHeight": False, "Padding": {"Top": 10, "Bottom": 40}},
            {"type": "ContentSizeFitter", "VerticalFit": "PreferredSize"}]),
    ])
    return node("Ranking", rect((0, 0), (1, 1), pos=(0, -200), size=(0, -200), pivot=(0.5, 1)), [
        image("#DCE8EF", True), {"type": "CanvasGroup"}, transition((0, -200), (0, -1920), 0.35), presenter], [
        stage_chooser(),
        node("StageTitle", rect((0.5, 1), pos=(0, -80), size=(900, 110)), [image("#FFFFFF", False, "round", 30)],
             [label("Text", "", 46, "#23384A", True)], active=False),
        tabs(), headings(), lst, status(), row_template(),
    ], active=False)
