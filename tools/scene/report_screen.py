"""The report screen (an overlay from the footer): a scrolling page with the lifetime totals, the
album's completion, sending the totals to the online totals ranking, and one block per stage with
its best stars and local best times."""
from kit import rect, image, node, label, button, localized, transition, disabled_look
from name_dialog import name_dialog
from stages import stages, STAGE_NAMES

R = "Canvas/Report"
C = R + "/Scroll/Content"
ROWS = 3  # local places shown per stage
STATS_HEIGHT = 760
BLOCK_HEIGHT = 150 + 64 * ROWS
GAP = 30
STAR_OFF, STAR_ON = "#5A6A78", "#FFC83D"


def totals_stage():
    """The stage whose online ranking holds the totals; it is never played."""
    return node("Totals", None, [{"type": "StageScript", "Number": 100, "_RankingValueType": 1, "Study": False,
                                  "DisplayName": "Stages/Totals/Name:LocalizeScript"}],
                [localized("Name", "Your totals", "あなたの記録", 40)]) | {"kind": "plain"}


def report_values():
    """TotalPiece at the last successful send of the totals."""
    return node("Report", None, None, [
        node("LastSentPiece", None, [{"type": "BindingInt"},
                                     {"type": "BindingPersistInt", "CustomKey": "LastSentTotalPiece"}]) | {"kind": "plain"},
    ]) | {"kind": "plain"}


def stats_panel():
    s = C + "/Stats"

    def line(i, name, en, ja):
        y = -170 - 80 * i
        return [localized("Label" + name, en, ja, 40, "#3C5A73", False, rect((0, 1), pos=(80, y), size=(520, 70), pivot=(0, 0.5)),
                          "MiddleLeft"),
                label(name, "-", 44, "#23384A", True, rect((1, 1), pos=(-80, y), size=(380, 70), pivot=(1, 0.5)),
                      "MiddleRight")]

    def action(name, en, ja, x, color):
        b = button(name, en, rect((0.5, 0), pos=(x, 90), size=(440, 120)), color, s, 42)
        b["children"] = [localized("Label", en, ja, 40, "#FFFFFF", True)]
        return disabled_look(b, s + "/" + name, color)

    presenter = {
        "type": "StatsPresenter", "Scene": "App:Scene", "Ranking": None, "Dialog": R + "/NameDialog:DialogPresenter",
        "SendStage": "Stages/Totals:StageScript", "TotalPiece": "App/Totals/Piece:BindingInt",
        "TotalPlay": "App/Totals/Play:BindingInt", "TotalTime": "App/Totals/Time:BindingInt",
        "TotalCoin": "App/Totals/Coin:BindingInt", "LastSentTotalPiece": "App/Report/LastSentPiece:BindingInt",
        "Album": None, "Header": s + "/Header:Text", "TotalPieceText": s + "/Piece:Text",
        "TotalPlayText": s + "/Play:Text", "TotalTimeText": s + "/Time:Text", "TotalCoinText": s + "/Coin:Text",
        "AlbumComplete": s + "/Album:Text", "SendButton": s + "/Send:ButtonBase", "ViewButton": s + "/View:ButtonBase"}
    lines = [("Piece", "Pieces placed", "置いたピース"), ("Play", "Plays", "プレイ回数"),
             ("Time", "Time played (h:mm)", "プレイ時間"), ("Coin", "Coins earned", "獲得コイン"),
             ("Album", "Album complete", "アルバム達成率")]
    return node("Stats", {"SizeDelta": [1000, STATS_HEIGHT]}, [image("#FFFFFF", True, "round"), presenter], [
        label("Header", "", 54, "#23384A", True, rect((0.5, 1), pos=(0, -75), size=(900, 90))),
        *[c for i, l in enumerate(lines) for c in line(i, *l)],
        action("Send", "Send totals", "記録を送信", -235, "#5C8F4A"),
        action("View", "Totals ranking", "記録ランキング", 235, "#3C6FA8"),
    ])


def stage_block(key):
    b = C + "/" + key
    stars = [node("Star%d" % (k + 1), rect((1, 1), pos=(-230 + 70 * k, -65), size=(60, 60)),
                  [image(STAR_OFF, False, "star"),
                   {"type": "SetterGraphic", "Target": b + "/Star%d:Image" % (k + 1),
                    "Colors": [STAR_ON if n > k else STAR_OFF for n in range(4)]}]) for k in range(3)]
    rows = []
    for i in range(ROWS):
        p = b + "/Row%d" % i
        rows.append(node("Row%d" % i, rect((0.5, 1), pos=(0, -150 - 64 * i), size=(920, 60)),
                         [{"type": "ReportRankingView", "Rank": p + "/Rank:Text", "Record": p + "/Record:Text",
                           "Date": p + "/Date:Text"}], [
            label("Rank", "", 38, "#5A6B78", True, rect((0, 0.5), pos=(0, 0), size=(80, 60), pivot=(0, 0.5))),
            label("Record", "-", 40, "#23384A", True, rect((0, 0.5), pos=(100, 0), size=(320, 60), pivot=(0, 0.5)),
                  "MiddleLeft"),
            label("Date", "", 34, "#5A6B78", False, rect((1, 0.5), pos=(0, 0), size=(440, 60), pivot=(1, 0.5)),
                  "MiddleRight"),
        ]))
    return node(key, {"SizeDelta": [1000, BLOCK_HEIGHT]}, [
        image("#FFFFFF", True, "round"),
        {"type": "ReportRankingGroup", "Stage": "Stages/" + key + ":StageScript", "HeaderText": b + "/Header:Text",
         "Stars": [b + "/Star%d:SetterGraphic" % (k + 1) for k in range(3)],
         "Ranking": [b + "/Row%d:ReportRankingView" % i for i in range(ROWS)]}], [
        label("Header", STAGE_NAMES[key][0], 44, "#23384A", True,
              rect((0, 1), pos=(40, -65), size=(600, 70), pivot=(0, 0.5)), "MiddleLeft"),
        *stars, *rows,
    ])


def report_screen():
    # Every stage with local records: study stages keep none.
    keys = [s["name"] for s in stages if not s["components"][0].get("Study")]
    blocks = [stage_block(k) for k in keys]
    height = 40 + STATS_HEIGHT + (BLOCK_HEIGHT + GAP) * len(blocks) + 40
    presenter = {"type": "ReportPresenter", "Scene": "App:Scene", "Header": "Canvas/Header:HeaderPresenter",
                 "Transition": R + ":CanvasTransition", "Scroll": R + "/Scroll:ScrollRect"}
    return node("Report", rect((0, 0), (1, 1), pos=(0, -200), size=(0, -200), pivot=(0.5, 1)), [
        image("#DCE8EF", True), {"type": "CanvasGroup"}, transition((0, -200), (0, -1920), 0.35), presenter], [
        # Its height is fitted between header and footer by the presenter.
        node("Scroll", rect((0, 1), (1, 1), pos=(0, 0), size=(0, 1400), pivot=(0.5, 1)), [
            image("#00000000", True), {"type": "RectMask2D"},
            {"type": "ScrollRect", "Content": C, "Horizontal": False, "Vertical": True, "MovementType": "Clamped"}], [
            node("Content", rect((0.5, 1), pos=(0, 0), size=(1000, height), pivot=(0.5, 1)), [
                {"type": "VerticalLayoutGroup", "Spacing": GAP, "ChildForceExpandWidth": False,
                 "ChildControlWidth": False, "ChildControlHeight": False, "Padding": {"Top": 40, "Bottom": 40}}],
                 [stats_panel(), *blocks]),
        ]),
        name_dialog(R),
    ], active=False)
