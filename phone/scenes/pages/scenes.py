"""The app's scene manager: shows the loader while a scenario's scene opens and brings the user back
to the main scene on the back key or when a scenario asks."""
import make_phone_scene as base

SCENES = "Scenes"


def scenes_manager():
    return base.obj(SCENES, [{"type": "OrvoPlayerScenesManager"}])
