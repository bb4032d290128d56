#!/usr/bin/env python3
"""Writes headset_main.scene.json, the headset app's main scene, from the scene files it is made of:
the rig, the spheres and the player overlay around the viewer, the lobby, the menu and the sync client
(each also loadable alone), then the objects only the app's scene has. Run it after changing any of them."""
import json
from pathlib import Path

HERE = Path(__file__).resolve().parent
PARTS = ["rig.scene.json", "world.scene.json", "lobby.scene.json", "menu.scene.json", "sync.scene.json",
         "scenes_manager.scene.json"]
MAIN_ONLY = [
    {"name": "RenderSettings", "components": [{"type": "XRSettingsController"}]},
    # The home sphere's picture, chosen in the menu's backgrounds gallery.
    {"name": "HomeBackground", "components": [{"type": "Background360ImageController", "fields": {
        "uiController": "MenuController", "sphere": "WorldObjects/HomeSphere", "placeHolderTexture": "headset/home-placeholder",
        "DefaultStereoscopic": False}}]},
]


def main():
    objects = []
    for part in PARTS:
        objects += json.loads((HERE / part).read_text())["objects"]
    out = HERE / "headset_main.scene.json"
    out.write_text(json.dumps({"objects": objects + MAIN_ONLY}, indent=1) + "\n")


if __name__ == "__main__":
    main()
