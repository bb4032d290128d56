#!/usr/bin/env python3
"""Writes headset_main.scene.json, the headset app's main scene, from the scene files it is made of:
the rig, the lobby and the menu (each also loaded alone by the tests), then the objects only the
app's scene has. Run it after changing any of them."""
import json
from pathlib import Path

HERE = Path(__file__).resolve().parent
PARTS = ["rig.scene.json", "lobby.scene.json", "menu.scene.json"]
MAIN_ONLY = [{"name": "RenderSettings", "components": [{"type": "XRSettingsController"}]}]


def main():
    objects = []
    for part in PARTS:
        objects += json.loads((HERE / part).read_text())["objects"]
    out = HERE / "headset_main.scene.json"
    out.write_text(json.dumps({"objects": objects + MAIN_ONLY}, indent=1) + "\n")


if __name__ == "__main__":
    main()
