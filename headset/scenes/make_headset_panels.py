#!/usr/bin/env python3
"""Writes the headset's panels that lie over the lobby and the menu, each a scene file of its own that
make_headset_main.py joins into the main scene:
popups.scene.json (the popup service with its templates, the questionnaires, the on-top panels),
experiences.scene.json (the bundle manager with its progress bar, the experience loader, the leave-app ask),
sync_waiting.scene.json (the sign a synced headset shows while it waits) and tutorial.scene.json (the
controls tutorial). Run it, then make_headset_main.py, after changing any of them."""
import json
from pathlib import Path

ANSWERS_WEB_APP = "http://127.0.0.1:8790/macros/s/orvovr-answers/exec"
ANSWERS_ROW_KEY = "orvovr-local-answers-key"

HERE = Path(__file__).resolve().parent
SURFACE = [0.118, 0.137, 0.184, 1]
FIELD = [0.161, 0.184, 0.243, 1]
PRIMARY = [0.18, 0.549, 0.941, 1]
MUTED = [0.55, 0.6, 0.68, 1]
DIM = [0, 0, 0, 0.55]
# A metre of canvas is 500 units, as on the lobby and the menu.
UNIT = [0.002, 0.002, 0.002]


def rect(x, y, w, h):
    return {"type": "RectTransform", "fields": {"anchoredPosition": [x, y], "sizeDelta": [w, h]}}


def stretch():
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}


def image(color, raycast=True):
    fields = {"color": color}
    if not raycast:
        fields["raycastTarget"] = False
    return {"type": "Image", "fields": fields}


def obj(name, components, children=None, active=True, **pose):
    o = {"name": name}
    o.update(pose)
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


def text(name, value, r, size, align=4, color=None, kind="StyledText"):
    fields = {"text": value, "raycastTarget": False, "alignment": align, "fontSize": size}
    if color:
        fields["color"] = color
    return obj(name, [r, {"type": kind, "fields": fields}])


def button(name, label, r, color, calls=None, kind="StyledText"):
    b = {"type": "Button"}
    if calls:
        b["fields"] = {"onClick": calls}
    w, h = r["fields"]["sizeDelta"]
    return obj(name, [r, image(color), b], [text("Text", label, rect(0, 0, w - 10, h - 10), 30, kind=kind)])


def world_canvas(name, position, size, components, children, rotation=None, active=True):
    pose = {"position": position, "scale": UNIT}
    if rotation:
        pose["rotation"] = rotation
    return obj(name, [rect(0, 0, *size)] + components + [{"type": "Canvas", "fields": {"renderMode": 2}},
                                                         {"type": "GraphicRaycaster"}], children, active, **pose)


def card(name, component, fields, children, size=(700, 420)):
    """A popup template: its own canvas, a heading and a message, then its own elements."""
    p = "PopupTemplates/" + name
    f = {"Title": p + "/Title", "Subtitle": p + "/Subtitle"}
    f.update(fields)
    return obj(name, [rect(0, 0, *size), {"type": "Canvas"}, {"type": "GraphicRaycaster"}, image(SURFACE),
                      {"type": component, "fields": f}], [
        text("Title", "", rect(0, size[1] / 2 - 60, size[0] - 60, 70), 40),
        text("Subtitle", "", rect(0, size[1] / 2 - 130, size[0] - 60, 70), 28, color=MUTED)] + children)


def popup_templates():
    t = "PopupTemplates/"
    standard = card("Standard", "PopupStandard", {"Button": t + "Standard/Ok", "ButtonLabel": t + "Standard/Ok/Text"}, [
        button("Ok", "OK", rect(0, -140, 240, 70), PRIMARY, [{"target": t + "Standard", "method": "OnPopupButtonPressed"}],
               kind="Text")])
    yes_no = card("YesNo", "PopupYesNo", {
        "Button": t + "YesNo/No", "ButtonLabel": t + "YesNo/No/Text",
        "YesButton": t + "YesNo/Yes", "YesButtonLabel": t + "YesNo/Yes/Text"}, [
        button("Yes", "Yes", rect(-150, -140, 240, 70), PRIMARY, kind="Text"),
        button("No", "No", rect(150, -140, 240, 70), FIELD, kind="Text")])
    i = t + "Input"
    box = obj("Box", [rect(0, -20, 520, 60), image(FIELD),
                      {"type": "InputField", "fields": {"textComponent": i + "/Box/Text",
                                                        "onValueChanged": [{"target": i + "/Box", "method": "OnValueChanged"}]}},
                      {"type": "LobbyInputField", "fields": {"input": i + "/Box", "errorMessage": i + "/Box/Error"}}], [
        text("Text", "", rect(0, 0, 500, 50), 30, 3),
        obj("Error", [rect(0, -45, 520, 30), {"type": "StyledText", "fields": {
            "text": "", "raycastTarget": False, "color": [1.0, 0.45, 0.42, 1], "fontSize": 24, "alignment": 3}}], active=False)])
    forgot = card("Input", "PopupInputField", {
        "Button": i + "/Reset", "ButtonLabel": i + "/Reset/Text", "InputField": i + "/Box",
        "InputTitle": i + "/InputTitle", "Loader": i + "/Loader"}, [
        text("InputTitle", "", rect(0, 40, 520, 40), 26, 3, MUTED), box,
        obj("Loader", [rect(0, -95, 50, 50), image(PRIMARY, False)], active=False),
        button("Reset", "", rect(-140, -160, 300, 70), PRIMARY, [{"target": i, "method": "OnPopupButtonPressed"}], kind="Text"),
        button("Close", "Close", rect(170, -160, 200, 70), FIELD, [{"target": i, "method": "OnClose"}], kind="Text")],
        size=(700, 460))
    q = t + "Questionaire"
    questions = card("Questionaire", "PopupQuestionaire", {
        "questionTemplate": t + "Question", "questionContainer": q + "/List",
        "sendButton": q + "/Send", "cancelButton": q + "/Cancel"}, [
        obj("List", [rect(0, -20, 860, 420), {"type": "VerticalLayoutGroup", "fields": {
            "spacing": 12, "childControlWidth": False, "childControlHeight": False,
            "childForceExpandWidth": False, "childForceExpandHeight": False}}]),
        button("Send", "Send", rect(150, -300, 240, 70), PRIMARY, [{"target": q, "method": "OnSendPressed"}], kind="Text"),
        button("Cancel", "Cancel", rect(-150, -300, 240, 70), FIELD, [{"target": q, "method": "OnCancelPressed"}],
               kind="Text")],
        size=(920, 720))
    question = obj("Question", [rect(0, 0, 860, 130), image(FIELD, False), {"type": "QuestionUI", "fields": {
        "title": t + "Question/Title", "description": t + "Question/Description",
        "answersContainer": t + "Question/Options", "answerTemplate": t + "Answer"}}], [
        text("Title", "", rect(0, 40, 820, 40), 28, 3),
        text("Description", "", rect(0, 8, 820, 30), 22, 3, MUTED),
        obj("Options", [rect(0, -35, 820, 56), {"type": "HorizontalLayoutGroup", "fields": {
            "spacing": 14, "childControlWidth": False, "childControlHeight": False,
            "childForceExpandWidth": False, "childForceExpandHeight": False}},
                        {"type": "ToggleGroup", "fields": {"allowSwitchOff": True}}])])
    answer = obj("Answer", [rect(0, 0, 190, 56), image(SURFACE), {"type": "Toggle", "fields": {
        "isOn": False, "graphic": t + "Answer/Mark"}}, {"type": "QuestionAnswerUI", "fields": {"answer": t + "Answer/Label"}}], [
        obj("Mark", [stretch(), image(PRIMARY, False)]),
        text("Label", "", rect(0, 0, 180, 50), 26)])
    return obj("PopupTemplates", [], [standard, yes_no, forgot, questions, question, answer], active=False)


def on_top_panel(name, heading, message, method):
    p = "OnTop/" + name
    return obj(name, [stretch(), image(FIELD)], [
        text("Heading", heading, rect(0, 60, 560, 60), 36),
        text("Message", message, rect(0, 0, 560, 50), 26, color=MUTED),
        button("Ok", "OK", rect(0, -80, 200, 64), PRIMARY, [{"target": "OnTop", "method": method, "argument": False}])],
        active=False)


def popups_scene():
    return {"objects": [
        obj("PopupService", [{"type": "PopupManager", "fields": {
            "standardPopupTemplate": "PopupTemplates/Standard", "yesNoPopupTemplate": "PopupTemplates/YesNo",
            "inputFieldTemplate": "PopupTemplates/Input", "questionaireTemplate": "PopupTemplates/Questionaire",
            "container": "Popups/Container", "Keyboard": "Keyboard"}}]),
        # Nearer than the lobby and the menu, so the ray meets a popup before what it covers.
        world_canvas("Popups", [0, 1.3, 2.3], (1000, 800), [], [obj("Container", [stretch(), image(DIM)], active=False)]),
        popup_templates(),
        # The answers go to the same web app as the phone's (the app's "answers" setting replaces it).
        obj("Questionaires", [{"type": "GoogleSheetOrvoVRManager"},
                              {"type": "AnswerWebApp", "fields": {"webAppUrl": ANSWERS_WEB_APP, "apikey": ANSWERS_ROW_KEY}},
                              {"type": "QuestionaireManager"}, {"type": "QuestionaireUIControllerVR"}]),
        world_canvas("OnTop", [0, 1.3, 2.2], (640, 260), [{"type": "OnTopPopupsUI", "fields": {
            "internetNeededPopup": "OnTop/InternetNeeded", "loadingErrorPopup": "OnTop/LoadingError"}}], [
            on_top_panel("InternetNeeded", "Internet needed", "This needs an internet connection.", "ShowInternetPopup"),
            on_top_panel("LoadingError", "The video cannot be loaded", "Please try again later.", "ShowErrorPopup")]),
    ]}


def experiences_scene():
    return {"objects": [
        obj("Experiences", [
            {"type": "AssetBundleManager", "fields": {"ProgressBar_": "BundleProgress/Bar/Fill"}},
            {"type": "ExperienceLoader", "fields": {"leaveapp": "Experiences"}},
            {"type": "UILeaveAppRequest", "fields": {"load": "Experiences"}}]),
        # A thin bar under the menu that fills while scene bundles download for the first time.
        world_canvas("BundleProgress", [0, 0.44, 2.5], (1000, 40), [], [
            obj("Bar", [rect(0, 0, 960, 16)], [
                obj("Fill", [stretch(), {"type": "Image", "fields": {
                    "color": PRIMARY, "raycastTarget": False, "type": 3, "fillMethod": 0, "fillAmount": 0}}])])]),
    ]}


def sync_waiting_scene():
    return {"objects": [
        world_canvas("SyncWaiting", [0, 1.3, 2.4], (700, 240), [{"type": "SyncHostVROverlayUI", "fields": {
            "waitingObject": "SyncWaiting/Sign"}}], [
            obj("Sign", [stretch(), image(SURFACE, False)], [
                text("Heading", "Waiting for the host", rect(0, 30, 640, 70), 40),
                text("Message", "The video starts when the host plays it.", rect(0, -40, 640, 50), 26, color=MUTED)])]),
    ]}


def tutorial_scene():
    t = "Tutorial"
    pages = [
        {"Title": "Point and select", "Description": "Aim the controller's ray at a button and pull the trigger."},
        {"Title": "Scroll", "Description": "Hold the trigger on a list and sweep the ray to scroll it."},
        {"Title": "Back to the menu", "Description": "Press any button to leave a 360 picture."},
    ]
    devices = {d: {"tutorialParameters": pages} for d in ("htcVive", "oculusQuest", "oculusRift", "oculusRiftS", "oculusGo")}
    refs = {"UI_title": t + "/Title", "UI_description": t + "/Description", "UI_buttonTitle": t + "/Next/Text",
            "UI_buttonProgress": t + "/Progress", "UI_imageReference": t + "/Picture", "UI_mainButton": t + "/Next",
            "UI_sliderButton": t + "/Slider"}
    # To the left of the lobby, turned towards the viewer.
    return {"objects": [
        world_canvas(t, [-1.9, 1.3, 1.6], (600, 520), [image(SURFACE, False), {"type": "tutorialUI", "fields": {
            "defaultDevice": 1, "tutorialDevice": devices, "sceneReferences": refs}}], [
            text("Title", "", rect(0, 200, 540, 60), 36),
            obj("Picture", [rect(0, 90, 200, 120), image(FIELD, False)]),
            text("Description", "", rect(0, -40, 540, 110), 26, color=MUTED),
            obj("Slider", [rect(0, -130, 500, 16), {"type": "Slider", "fields": {
                "fillRect": t + "/Slider/Fill", "minValue": 0, "maxValue": 3, "wholeNumbers": True, "value": 1}}], [
                obj("Fill", [stretch(), image(PRIMARY, False)])]),
            text("Progress", "1/3", rect(-180, -200, 140, 50), 26, color=MUTED),
            button("Next", "Next", rect(120, -200, 240, 64), PRIMARY)],
            rotation=[0, -50, 0]),
    ]}


def main():
    for name, scene in (("popups", popups_scene()), ("experiences", experiences_scene()),
                        ("sync_waiting", sync_waiting_scene()), ("tutorial", tutorial_scene())):
        (HERE / (name + ".scene.json")).write_text(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    main()
