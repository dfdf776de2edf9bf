#!/usr/bin/env python3
"""Checks that every #include "..." of the sources points down the layers, never up.

The layers and what each may use are written here and nowhere else. A layer may include its own
files and those of every layer below it (the table is closed transitively); anything else, and
any include of tests/ or bench/ from the sources, is an error naming the file and line.

    scripts/check-includes.py [ROOT]    # ROOT: the repository (default: this script's parent)

Exit status 0 when every include points down, 1 otherwise, 2 for a broken table.
"""

import fnmatch
import os
import re
import sys

# Layer name -> the layers directly below it.
BELOW = {
    "rx": [],
    "tween": ["rx"],
    # The engine, bottom up. Core is objects, nodes, the frame loop, logging, dates and asset
    # files; the platform's services (paths, culture, preferences, the pause notice) use core.
    "engine/core": ["rx", "tween"],
    "engine/platform": ["engine/core"],
    "engine/render": ["engine/platform"],
    "engine/audio": ["engine/platform"],
    "engine/input": ["engine/platform"],
    "engine/scene": ["engine/render", "engine/audio"],
    # Audio components are scene components: above the scene, apart from the audio services.
    "engine/audio components": ["engine/scene"],
    "engine/ui": ["engine/scene", "engine/input"],
    "engine": ["engine/ui", "engine/audio components"],
    # The game: util is the floor; the subsystem folders may use each other.
    "game/util": ["engine"],
    "game/subsystems": ["game/util"],
    "game": ["game/subsystems"],
    "app": ["game"],
    "tools": ["game"],
}

# File path patterns -> layer; the first match wins.
LAYER_OF = [
    ("rx/*", "rx"),
    ("tween/*", "tween"),
    ("engine/audio/audio_source_component.*", "engine/audio components"),
    ("engine/audio/audio_mixer_component.*", "engine/audio components"),
    ("engine/core/*", "engine/core"),
    ("engine/platform/*", "engine/platform"),
    ("engine/render/*", "engine/render"),
    ("engine/audio/*", "engine/audio"),
    ("engine/input/*", "engine/input"),
    ("engine/scene/*", "engine/scene"),
    ("engine/ui/*", "engine/ui"),
    ("engine/*/*", None),  # a new engine folder needs its place in the table
    ("engine/*", "engine"),
    ("game/util/*", "game/util"),
    ("game/*/*", "game/subsystems"),
    ("game/*", "game"),
    ("app/*", "app"),
    ("tools/*", "tools"),
]

SOURCE_ROOTS = ["rx", "tween", "engine", "game", "app", "tools"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    for pattern, layer in LAYER_OF:
        if fnmatch.fnmatchcase(path, pattern):
            return layer if layer else "?"
    return None


def closure():
    """Every layer -> the set of layers it may include; raises on an unknown name or a cycle."""
    allowed = {}

    def walk(layer, trail):
        if layer in trail:
            raise ValueError("the layer table has a cycle: " + " -> ".join(trail + [layer]))
        if layer not in BELOW:
            raise ValueError("unknown layer in the table: " + layer)
        if layer not in allowed:
            below = set()
            for b in BELOW[layer]:
                below |= {b} | walk(b, trail + [layer])
            allowed[layer] = below
        return allowed[layer]

    for layer in BELOW:
        walk(layer, [])
    return allowed


def check(root):
    allowed = closure()
    errors = []
    for top in SOURCE_ROOTS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                source = layer_of(path)
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    lines = f.readlines()
                if source == "?":
                    errors.append(f"{path}: its folder has no layer in scripts/check-includes.py")
                    continue
                for number, line in enumerate(lines, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    if target.startswith(("tests/", "bench/")):
                        errors.append(f"{path}:{number}: includes test code {target}")
                        continue
                    if not os.path.isfile(os.path.join(root, target)):
                        continue  # a neighbour ("ui_fixture.h") or a system header
                    dest = layer_of(target)
                    if dest is None or dest == source or dest in allowed[source]:
                        continue
                    why = "is above it" if source in allowed.get(dest, ()) else "is not below it"
                    errors.append(f"{path}:{number}: {source} may not include {target} "
                                  f"({dest} {why})")
    return errors


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    try:
        errors = check(root)
    except ValueError as e:
        print(f"check-includes: {e}", file=sys.stderr)
        return 2
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print(f"check-includes: {len(errors)} include(s) against the layers "
              "(the table is in scripts/check-includes.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
