#!/usr/bin/env python3
"""Writes headset_main.scene.json, the headset app's main scene, from the scene files it is made of:
the rig, the spheres and the player overlay around the viewer, the lobby, the menu and the sync client
(each also loadable alone), then the objects only the app's scene has. Run it after changing any of them."""
import json
from pathlib import Path

HERE = Path(__file__).resolve().parent
PARTS = ["rig.scene.json", "world.scene.json", "lobby.scene.json", "menu.scene.json", "sync.scene.json",
         "scenes_manager.scene.json"]
# The panels over the lobby and the menu (written by make_headset_panels.py).
PARTS += ["popups.scene.json", "experiences.scene.json", "sync_waiting.scene.json", "tutorial.scene.json"]
MAIN_ONLY = [
    {"name": "RenderSettings", "components": [{"type": "XRSettingsController"}]},
    # The home sphere's picture, chosen in the menu's backgrounds gallery.
    {"name": "HomeBackground", "components": [{"type": "Background360ImageController", "fields": {
        "uiController": "MenuController", "sphere": "WorldObjects/HomeSphere", "placeHolderTexture": "headset/home-placeholder",
        "DefaultStereoscopic": False}}, {"type": "ImageCarouselController"}]},
    # The button sounds: the shared sound player, and the hover and click sources the button-sound
    # manager starts through it.
    {"name": "Audio", "components": [
        {"type": "AudioSource"}, {"type": "CommonsAudioManager"},
        {"type": "AudioButtonManager", "fields": {
            "HoverAudioSource": "Audio/Hover:AudioSource", "ClickAudioSource": "Audio/Click:AudioSource", "enableSounds": True}}],
     "children": [{"name": "Hover", "components": [{"type": "AudioSource", "fields": {"clip": "audio/hover"}}]},
                  {"name": "Click", "components": [{"type": "AudioSource", "fields": {"clip": "audio/click"}}]}]},
    # The theme, loaded last, once every themed widget above has read its slots.
    {"name": "Theme", "components": [{"type": "CommonsAssetReferencer", "fields": {
        "_references": ["theme/meta", "theme/definition"]}}]},
]


def give_sounds(o):
    """A sound component on every button and toggle, ahead of the control: a press whose handler hides the
    control's own object (a panel that closes) still reaches the sound, since hidden components are not called."""
    components = o.get("components", [])
    types = [c["type"] for c in components]
    at = next((i for i, t in enumerate(types) if t in ("Button", "Toggle")), None)
    if at is not None and "AudioButtonComponent" not in types:
        components.insert(at, {"type": "AudioButtonComponent"})
    for child in o.get("children", []):
        give_sounds(child)


def main():
    objects = []
    for part in PARTS:
        objects += json.loads((HERE / part).read_text())["objects"]
    for o in objects:
        give_sounds(o)
    out = HERE / "headset_main.scene.json"
    out.write_text(json.dumps({"objects": objects + MAIN_ONLY}, indent=1) + "\n")


if __name__ == "__main__":
    main()
