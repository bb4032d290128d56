"""The two panels of the phone scene that lie over everything: one when an activity needs a connection
while the phone is offline, one when a video cannot be loaded; each closes with its OK.
`add_on_top` puts them, last, on the canvas of the scene built by make_phone_scene.py, whose helpers
(`ui`) it uses."""

ON_TOP = "OnTop"
DIM = [0, 0, 0, 0.65]


def _panel(ui, name, heading, message, method):
    p = ui.C + "/" + ON_TOP + "/" + name
    return ui.obj(name, [ui.stretch(), ui.image(DIM)], [
        ui.obj("Panel", [ui.rect(0, 0, 920, 560), ui.image(ui.SURFACE)], [
            ui.label("Heading", heading, ui.rect(0, -100, 820, 110, (0.5, 1)), 52),
            ui.label("Message", message, ui.rect(0, 30, 820, 200), 40, 4, ui.MUTED),
            ui.button("Ok", "OK", ui.rect(0, 110, 520, 130, (0.5, 0)), ui.PRIMARY, path=p + "/Panel/Ok", size=46,
                      calls=[{"target": ui.C + "/" + ON_TOP, "method": method, "argument": False}])])],
        active=False)


def add_on_top(scene, ui):
    canvas = next(o for o in scene["objects"] if o["name"] == ui.C)
    canvas["children"].append(ui.obj(ON_TOP, [ui.stretch(), {"type": "OnTopPopupsUI", "fields": {
        "internetNeededPopup": ui.C + "/" + ON_TOP + "/InternetNeeded",
        "loadingErrorPopup": ui.C + "/" + ON_TOP + "/LoadingError"}}], [
        _panel(ui, "InternetNeeded", "Internet needed", "This needs an internet connection.", "ShowInternetPopup"),
        _panel(ui, "LoadingError", "The video cannot be loaded", "Please try again later.", "ShowErrorPopup")]))
    return scene
