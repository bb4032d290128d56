"""The phone's colours as roles of the product theme (apps/assets/theme): a widget names its role's
slot instead of a colour, and the scene loads the theme with its asset referencer."""
import json
import os

THEME_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "apps", "assets", "theme")
THEME_ASSETS = ["theme/meta", "theme/definition"]
GRAPHICS = {"Image", "RawImage", "Text", "StyledText"}
SELECTABLES = {"Button", "Toggle", "InputField", "Dropdown"}
# Fields naming a graphic whose colour its component sets at run time (a picture shown untinted over its
# placeholder, a switch's state, the user's name): the theme would undo it whenever it is applied again.
OWNED_FIELDS = {"Thumbnail", "thumbnail", "Thumb", "thumb", "VideoThumbnail", "videoThumbnail", "authorThumbnail",
                "AuthorLogo", "AuthorImage", "author", "Profilepic", "Backgroundpic", "Image_360", "Image360mono", "Frame",
                "username"}
OWNING_COMPONENTS = {"MobileCustomToggle"}
# The tint of a control in each state, as the theme's button slots name them.
TINTS = {"_normal": "Button normal", "_highlight": "Button highlighted", "_pressed": "Button pressed",
         "_selected": "Button selected", "_disabled": ("Button disabled", 0.502)}


def _read(name):
    with open(os.path.join(THEME_DIR, name + ".asset.json")) as f:
        return json.load(f)["fields"]


_SLOTS = {s["Name"]: s["Id"] for s in _read("definition")["_colorSlots"]}
_COLOURS = {item["_key"]: item["_value"] for item in _read("orvo_commons")["_colors"]["_items"]}


class Role(list):
    """A theme slot with the widget's own alpha. It reads as the theme's colour, so where a component keeps
    a colour value of its own (not a themed graphic) the theme's value is written."""

    def __init__(self, name, alpha=1):
        self.slot = _SLOTS[name]
        self.name = name
        self.alpha_value = alpha
        super().__init__(_COLOURS[self.slot][:3] + [alpha])

    def alpha(self, alpha):
        return Role(self.name, alpha)

    def ref(self):
        return {"_id": self.slot, "_alpha": self.alpha_value}


def _tints():
    refs = {}
    for field, role in TINTS.items():
        name, alpha = role if isinstance(role, tuple) else (role, 1)
        refs[field] = Role(name, alpha).ref()
    return refs


def _owned_paths(value, found):
    if isinstance(value, dict):
        for key, item in value.items():
            if key in OWNED_FIELDS and isinstance(item, str):
                found.add(item.split(":")[0])
            else:
                _owned_paths(item, found)
    elif isinstance(value, list) and not isinstance(value, Role):
        for item in value:
            _owned_paths(item, found)


def _owned(o, path, found):
    for component in o.get("components", []):
        if component["type"] in OWNING_COMPONENTS:
            found.add(path)
        _owned_paths(component.get("fields", {}), found)
    for child in o.get("children", []):
        _owned(child, path + "/" + child["name"], found)


def _theme_components(components, owned):
    themed = []
    for component in components:
        themed.append(component)
        kind, fields = component["type"], component.get("fields", {})
        colour = fields.get("color")
        if kind in GRAPHICS and isinstance(colour, Role):
            if owned:
                continue
            del fields["color"]
            if kind == "StyledText":
                component["type"] = "TText"
                fields["_textColor"] = colour.ref()
            else:
                themed.append({"type": "ThemedGraphic", "fields": {"_color": colour.ref()}})
        elif kind in SELECTABLES and "colors" not in fields:
            themed.append({"type": "ThemedSelectable", "fields": _tints()})
    return themed


def _theme_object(o, path, owned):
    if "components" in o:
        o["components"] = _theme_components(o["components"], path in owned)
    for child in o.get("children", []):
        _theme_object(child, path + "/" + child["name"], owned)


def theme_scene(scene):
    """Every graphic coloured by a role takes it from the theme, every control its state tints; the theme
    assets load with the scene's last object, once every widget's slots are read."""
    owned = set()
    for o in scene["objects"]:
        _owned(o, o["name"], owned)
    for o in scene["objects"]:
        _theme_object(o, o["name"], owned)
    scene["objects"].append({"name": "Theme", "components": [
        {"type": "CommonsAssetReferencer", "fields": {"_references": THEME_ASSETS}}]})
    return scene
