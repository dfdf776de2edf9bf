"""The footer: the navigation buttons to the album, ranking, report and settings screens over the
room for the banner, and the safe area that the header, footer and screens read their margins from.
`wire` points the screens that fit themselves above the footer at it."""
from kit import rect, FILL, image, node, localized

# The header and footer live in the safe rectangle: their y = 0 is the edge of the notch or of
# the gesture bar, and they reach over the margins themselves.
SAFE = "Canvas/SafeArea"
F = SAFE + "/Footer"
FOOTER = F + ":FooterPresenter"
SAFE_AREA = SAFE + ":SafeAreaScript"
HEIGHT_NAVI = 220

# (name, English, Japanese, colour); the node names are the screens they open.
NAVI = [("Album", "Album", "アルバム", "#3C6FA8"), ("Ranking", "Ranking", "ランキング", "#5C8F4A"),
        ("Report", "Records", "記録", "#8A6FB0"), ("Setting", "Settings", "設定", "#8A9AA6")]


def safe_area(children=None):
    return node("SafeArea", FILL, [{"type": "SafeAreaScript"}], children)


def cancel_margins(bottom=True, top=True):
    """A SafeAreaCanceller that stretches its node back over the unsafe margins."""
    return {"type": "SafeAreaCanceller", "SafeArea": SAFE_AREA, "Top": top, "Bottom": bottom,
            "Left": True, "Right": True}


def navi_button(i, name, en, ja, color):
    return node(name, rect((0.5, 0.5), pos=(-405 + 270 * i, 0), size=(250, 170)),
                [image(color, True, "round"), {"type": "ButtonBase", "Type": "TapLoop", "_Disable": False}],
                [localized("Label", en, ja, 40, "#FFFFFF", True)])


def footer(ranking=None):
    """`ranking` is the ranking screen's presenter reference, when the scene has one."""
    presenter = {
        "type": "FooterPresenter", "HeightNavi": HEIGHT_NAVI, "HeightAd": 0, "EaseTime": 0.5,
        "Scene": "App:Scene", "AdBanner": "Ads/Banner:AdBanner", "SafeArea": SAFE_AREA,
        "Shadow": F + "/Shadow:Image", "NavigationTransition": F + "/Navi:CanvasTransition",
        "NaviAlbum": F + "/Navi/Album:ButtonBase", "NaviRanking": F + "/Navi/Ranking:ButtonBase",
        "NaviReport": F + "/Navi/Report:ButtonBase", "NaviSetting": F + "/Navi/Setting:ButtonBase",
        "Ranking": ranking, "Menu": "Canvas/Menu:MenuPresenter"}
    # The bar grows down to the physical bottom edge; the buttons keep to its top band, above
    # the banner.
    return node("Footer", rect((0, 0), (1, 0), pos=(0, 0), size=(0, HEIGHT_NAVI), pivot=(0.5, 0)),
                [image("#23384A", True), presenter], [
        node("Shadow", rect((0, 1), (1, 1), pos=(0, 0), size=(0, 18), pivot=(0.5, 0)), [image("#23384A40")]),
        node("Navi", rect((0, 1), (1, 1), pos=(0, 0), size=(0, HEIGHT_NAVI), pivot=(0.5, 1)),
             [{"type": "CanvasGroup"}, {"type": "CanvasTransition", "ShowPosition": [0, 0], "HidePosition": [0, 0],
                                        "ShowDuration": 0.25, "HideDuration": 0.25, "Fade": True}],
             [navi_button(i, *b) for i, b in enumerate(NAVI)]),
    ])


# Screens that only some scenes hold: a reference to one is set when its node is there.
OPTIONAL = {("FooterPresenter", "Ranking"): "Canvas/Ranking:RankingPresenter",
            ("StatsPresenter", "Ranking"): "Canvas/Ranking:RankingPresenter",
            ("StatsPresenter", "Album"): "Canvas/Album:AlbumPresenter"}


def wire(nodes):
    """Points every screen component with a footer field that is not set yet at the footer, and
    sets the optional screen references whose screens the scene holds."""
    fits = {"MenuPresenter", "FinishPresenter", "AlbumPresenter", "RankingPresenter", "ReportPresenter"}
    paths = {}

    def index(n, prefix):
        path = prefix + n["name"]
        paths[path] = n
        for child in n.get("children", []):
            index(child, path + "/")

    def has(reference):
        path, kind = reference.split(":")
        return path in paths and any(c.get("type") == kind for c in paths[path].get("components", []))

    for n in nodes:
        index(n, "")
    for n in paths.values():
        for c in n.get("components", []):
            if c.get("type") in fits:
                c.setdefault("Footer", FOOTER)
                if c["type"] != "FinishPresenter":
                    c.setdefault("SafeArea", SAFE_AREA)
            for (kind, field), reference in OPTIONAL.items():
                if c.get("type") == kind and c.get(field) is None and has(reference):
                    c[field] = reference
