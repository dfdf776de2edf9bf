"""Building blocks of the game scene's nodes: rectangles, images, texts, buttons, localized lines."""


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(0, 0), pivot=None):
    r = {"AnchorMin": list(amin), "AnchorMax": list(amax or amin), "AnchoredPosition": list(pos), "SizeDelta": list(size)}
    if pivot:
        r["Pivot"] = list(pivot)
    return r


FILL = rect((0, 0), (1, 1))


def image(color, raycast=False, shape=None, radius=40):
    c = {"type": "Image", "Color": color, "RaycastTarget": raycast}
    if shape == "round":
        c.update({"Sprite": {"shape": "roundedRect", "size": [128, 128], "radius": radius}, "Type": "Sliced"})
    elif shape == "circle":
        c.update({"Sprite": {"shape": "circle", "size": [128, 128]}})
    elif shape == "star":
        c.update({"Sprite": {"shape": "star", "size": [96, 96]}})
    return c


def text(value, size, color="#FFFFFF", bold=False, align="MiddleCenter"):
    c = {"type": "Text", "Text": value, "FontSize": size, "Color": color, "Alignment": align, "RaycastTarget": False}
    if bold:
        c["FontStyle"] = "Bold"
    return c


def node(name, r=None, comps=None, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    if r is not None:
        n["rect"] = r
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def label(name, value, size, color="#FFFFFF", bold=False, r=None, align="MiddleCenter"):
    return node(name, r or FILL, [text(value, size, color, bold, align)])


def button(name, caption, r, color, path, size=56, kind="TapLoop", extra=None, text_color="#FFFFFF"):
    comps = [image(color, True, "round"), {"type": "ButtonBase", "Type": kind, "_Disable": False}]
    return node(name, r, comps + (extra or []), [label("Label", caption, size, text_color, True)])


def disabled_look(b, path, color, grey="#B8C2CA"):
    """Greys the button node `b` (at `path`) while it is disabled."""
    b["components"][1]["ChangeDisable"] = [path + ":SetterGraphic"]
    b["components"].append({"type": "SetterGraphic", "Target": path + ":Image", "Colors": [color, grey]})
    return b


def localized(name, en, ja, size, color="#FFFFFF", bold=False, r=None, align="MiddleCenter"):
    return node(name, r or FILL, [{"type": "LocalizeScript"}],
                [label("en", en, size, color, bold, align=align),
                 label("ja", ja, size, color, bold, align=align) | {"active": False}])


def transition(show=(0, 0), hide=(0, 0), duration=0.35, fade=True):
    return {"type": "CanvasTransition", "ShowPosition": list(show), "HidePosition": list(hide),
            "ShowDuration": duration, "HideDuration": duration, "Fade": fade}


def bound_stat(name, en, ja, binding, r, fmt="N0"):
    """A localized line "label {0}" whose number follows a bindable value, wired in the scene by a
    binder. The number is a text of its own, bound without a Replace token: a token is used up by
    the first value, so a line holding one would go on showing that first value."""
    def line(lang, value, active=True):
        prefix, _, rest = value.partition("{0}")
        assert not rest, "the number ends the line"
        n = node(lang, FILL, None, [
            node("Label", rect((0, 0), (0.5, 1), pos=(-6, 0)), [text(prefix.rstrip(), 40, "#3C5A73", align="MiddleRight")]),
            node("Value", rect((0.5, 0), (1, 1), pos=(6, 0)), [
                text("", 40, "#3C5A73", align="MiddleLeft"),
                {"type": "BinderTextFormattable", "Binding": binding, "Target": ".", "Format": fmt,
                 "BindingToTarget": "Continuous"}]),
        ])
        return n if active else n | {"active": False}
    return node(name, r, [{"type": "LocalizeScript"}], [line("en", en), line("ja", ja, False)])


def map_strings(value, change):
    """`value` with every string inside it (lists and objects at any depth) passed through `change`."""
    if isinstance(value, str):
        return change(value)
    if isinstance(value, list):
        return [map_strings(v, change) for v in value]
    if isinstance(value, dict):
        return {key: map_strings(v, change) for key, v in value.items()}
    return value
