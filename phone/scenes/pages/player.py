"""The player view: the media player, the camera, the plane and the two spheres, and the overlays over
each way of showing media. `add_player_view` puts them into the phone scene built by make_phone_scene.py,
whose helpers (`ui`) it uses."""

from pages.theme import Role

DIM = Role("Shade", 0.55)
VIEW = "PlayerView"


def _video_overlay(ui, name, component, extra=None, subtitles=False):
    p = ui.C + "/" + name
    fields = {"playButton": p + "/Bottom/Play:Button", "pauseButton": p + "/Bottom/Pause:Button",
              "VideoThumbnail": p + "/Top/Thumb:Image", "BackButton": p + "/Top/Back:Button",
              "VideoTitle": p + "/Top/Title:Text", "progressBar": p + "/Bottom/Track:ProgressBar",
              "bufferingFeedback": p + "/Loading", "canvasGroup": p + ":CanvasGroup"}
    fields.update(extra or {})
    return ui.obj(name, [ui.stretch(), {"type": "CanvasGroup"}, {"type": component, "fields": fields}], [
        _top(ui, p),
        ui.obj("Bottom", [_bottom_strip(220), ui.image(DIM, False)], [
            ui.button("Play", "Play", ui.rect(130, 30, 200, 110, (0, 0.5)), ui.PRIMARY, path=p + "/Bottom/Play", active=False),
            ui.button("Pause", "Pause", ui.rect(130, 30, 200, 110, (0, 0.5)), ui.CARD, path=p + "/Bottom/Pause"),
            ui.obj("Track", [ui.rect(270, 30, -310, 20, (0, 0.5), (1, 0.5), (0, 0.5)), ui.image(ui.SURFACE, False),
                             {"type": "ProgressBar", "fields": {"target": p + "/Bottom/Track/Fill:RectTransform"}}],
                   [ui.obj("Fill", [ui.rect(0, 0, 0, 0, (0, 0), (1, 1), (0, 0.5)), ui.image(ui.PRIMARY, False)])])]
            + ([_subtitles(ui)] if subtitles else [])),
        ui.label("Loading", "Loading", ui.rect(0, 0, 600, 120), 52, 4, ui.TEXT, active=False)], active=False)


# The subtitle line, just above the bottom strip of the view it belongs to.
def _subtitles(ui):
    return ui.label("Subtitles", "", ui.rect(0, 250, 1000, 120, (0.5, 0), pivot=(0.5, 0)), 44)


def _image_overlay(ui, name, component):
    p = ui.C + "/" + name
    fields = {"VideoThumbnail": p + "/Top/Thumb:Image", "BackButton": p + "/Top/Back:Button",
              "VideoTitle": p + "/Top/Title:Text", "bufferingFeedback": p + "/Loading", "canvasGroup": p + ":CanvasGroup"}
    return ui.obj(name, [ui.stretch(), {"type": "CanvasGroup"}, {"type": component, "fields": fields}], [
        _top(ui, p), ui.label("Loading", "Loading", ui.rect(0, 0, 600, 120), 52, 4, ui.TEXT, active=False)], active=False)


def _top(ui, p):
    return ui.obj("Top", [ui.top_strip(170), ui.image(DIM, False)], [
        ui.button("Back", "Back", ui.rect(140, 0, 220, 110, (0, 0.5)), ui.CARD, path=p + "/Top/Back", size=40),
        ui.obj("Thumb", [ui.rect(330, 0, 160, 90, (0, 0.5)), ui.image(ui.SURFACE, False)]),
        ui.label("Title", "", ui.rect(440, 0, -480, 110, (0, 0.5), (1, 0.5), (0, 0.5)), 44, 3)])


def _bottom_strip(height):
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                                "anchoredPosition": [0, 0], "sizeDelta": [0, height]}}


def _surface(name, mesh, shader, video, position=(0, 0, 0), scale=(10, 10, 10)):
    return {"name": name, "position": list(position), "scale": list(scale), "components": [
        {"type": "MeshFilter", "fields": {"mesh": mesh}}, {"type": "MeshRenderer"},
        {"type": "MediaSurface", "fields": {"shader": shader, "showsVideo": video}}]}


def add_player_view(scene, ui):
    c = ui.C
    canvas = next(o for o in scene["objects"] if o["name"] == c)
    canvas["children"] += [
        _video_overlay(ui, "Video360", "UIMobilePlayerCanvas"),
        _video_overlay(ui, "Video2D", "UIMobilePlayerCanvas"),
        _video_overlay(ui, "VideoVR", "UIVRCanvas", {"confirmMenu": c + "/VideoVR/Confirm"}, subtitles=True),
        _image_overlay(ui, "Image360", "UIImage360PlayerCanvas"),
        _image_overlay(ui, "ImageVR", "UIImage360VRPlayerCanvas"),
        # The phone view's subtitles, for the plane and the sphere alike.
        _subtitles(ui),
        ui.obj("PlayMessage", [ui.rect(0, 260, 1000, 160, (0.5, 0)), ui.image(ui.CARD, False)],
               [ui.label("Text", "", ui.stretch(20, 0, 20, 0), 40)], active=False),
    ]
    vr = next(o for o in canvas["children"] if o["name"] == "VideoVR")
    vr["children"].append(ui.obj("Confirm", [ui.rect(0, 0, 10, 10)], active=False))
    view = {"type": "UIPlayerEnvironmentController", "fields": {
        "VideoSphere": "VideoSphere", "EnvironmentSphere": "EnvironmentSphere", "Videoplane": "Videoplane",
        "OrvovrMainCanvas": ui.MAIN, "UI360VideoCanvas": c + "/Video360:UIMobilePlayerCanvas",
        "UI2DCanvas": c + "/Video2D:UIMobilePlayerCanvas", "UIVRCanvas": c + "/VideoVR:UIVRCanvas",
        "UIEnvironment360Canvas": c + "/Image360:UIImage360PlayerCanvas",
        "UIEnvironmentVRCanvas": c + "/ImageVR:UIImage360VRPlayerCanvas",
        "video360Objects": [c + "/Video360"], "video2dObjects": [c + "/Video2D"], "VRObjects": [c + "/VideoVR"],
        "environment360Objects": [c + "/Image360"], "environmentVR360Objects": [c + "/ImageVR"],
        "subtitles360Text": c + "/Subtitles:Text", "subtitlesVR360Text": c + "/VideoVR/Bottom/Subtitles:Text",
        "main360Cam": "Head:Camera", "cameraGyro": "Head:GyroCamera", "playMessagePanel": c + "/PlayMessage",
        "playMessage": c + "/PlayMessage/Text:Text"}}
    scene["objects"] += [
        ui.obj("Player", [{"type": "MediaPlayer"}, {"type": "VideoController"}]),
        {"name": "Head", "tag": "MainCamera", "components": [
            {"type": "Camera", "fields": {"backgroundColor": [0, 0, 0, 1]}}, {"type": "GyroCamera"}]},
        ui.obj("Gyroscope", [{"type": "MouseGyroscope"}]),
        _surface("VideoSphere", "builtin/InsideSphere", "Skybox/360", True),
        _surface("EnvironmentSphere", "builtin/InsideSphere", "Skybox/360", False),
        # A 16:9 picture as wide as the portrait view, 3 units ahead of the camera.
        _surface("Videoplane", "builtin/Quad", "Unlit/Texture", True, (0, 0, 3), (1.9, 1.07, 1)),
        ui.obj(VIEW, [view]),
    ]
    return scene
