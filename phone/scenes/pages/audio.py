"""The button sounds: the shared sound player with the hover and click sources the button-sound manager
starts through it, and a sound component on every button and toggle of the scene."""

CONTROLS = ("Button", "Toggle")


def ui_sounds():
    from make_phone_scene import obj
    return obj("Audio", [{"type": "AudioSource"}, {"type": "CommonsAudioManager"},
                         {"type": "AudioButtonManager", "fields": {
                             "HoverAudioSource": "Audio/Hover:AudioSource", "ClickAudioSource": "Audio/Click:AudioSource",
                             "enableSounds": True}}], [
        obj("Hover", [{"type": "AudioSource", "fields": {"clip": "audio/hover"}}]),
        obj("Click", [{"type": "AudioSource", "fields": {"clip": "audio/click"}}])])


def _give_sounds(o):
    components = o.get("components", [])
    types = [c["type"] for c in components]
    if "AudioButtonComponent" not in types:
        at = next((i for i, t in enumerate(types) if t in CONTROLS), None)
        # Ahead of the control: a press whose handler hides the control's own object (a tile opening its
        # page) still reaches the sound, since hidden components are not called.
        if at is not None:
            components.insert(at, {"type": "AudioButtonComponent"})
    for child in o.get("children", []):
        _give_sounds(child)


def add_button_sounds(scene):
    for o in scene["objects"]:
        _give_sounds(o)
    scene["objects"].append(ui_sounds())
    return scene
