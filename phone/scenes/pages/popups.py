"""The popups and the questionnaire form of the phone scene: the popup manager with its message and
yes/no templates over the whole canvas, the questionnaire manager posting answers to the web app, and
the form that invites to a questionnaire before or after a video and asks its questions.
`add_popups` puts them into the scene built by make_phone_scene.py, whose helpers (`ui`) it uses."""

from pages.theme import Role

DIM = Role("Shade", 0.65)
POPUPS = "Popups"
FORM = "Questionaire"
# The local backend's answer web app, as the demo configuration serves it.
WEB_APP = "http://127.0.0.1:8790/macros/s/orvovr-answers/exec"
ROW_KEY = "orvovr-local-answers-key"


def _styled(ui, name, value, r, size, align=4, color=None):
    return ui.obj(name, [r, {"type": "StyledText", "fields": {"text": value, "fontSize": size, "alignment": align,
                                                              "color": color or ui.TEXT, "raycastTarget": False}}])


def _popup_card(ui, name, component, fields, buttons):
    """A centred card with a heading, a message and its buttons along the bottom."""
    p = ui.T + "/" + name
    f = {"Title": p + "/Title:StyledText", "Subtitle": p + "/Subtitle:StyledText"}
    f.update(fields)
    return ui.obj(name, [ui.rect(0, 0, 920, 640), ui.image(ui.SURFACE), {"type": component, "fields": f}], [
        _styled(ui, "Title", "", ui.rect(0, -100, 820, 140, (0.5, 1)), 52),
        _styled(ui, "Subtitle", "", ui.rect(0, 30, 820, 200), 40, 4, ui.MUTED)] + buttons)


def _standard(ui):
    p = ui.T + "/PopupStandard"
    ok = ui.button("Ok", "OK", ui.rect(0, 110, 520, 130, (0.5, 0)), ui.PRIMARY, path=p + "/Ok", size=46,
                   calls=[{"target": p, "method": "OnPopupButtonPressed"}])
    return _popup_card(ui, "PopupStandard", "PopupStandard", {"Button": p + "/Ok:Button", "ButtonLabel": p + "/Ok/Label:Text"}, [ok])


def _yes_no(ui):
    p = ui.T + "/PopupYesNo"
    return _popup_card(ui, "PopupYesNo", "PopupYesNo", {
        "Button": p + "/No:Button", "ButtonLabel": p + "/No/Label:Text",
        "YesButton": p + "/Yes:Button", "YesButtonLabel": p + "/Yes/Label:Text"}, [
        ui.button("Yes", "Yes", ui.rect(-215, 110, 390, 130, (0.5, 0)), ui.PRIMARY, path=p + "/Yes", size=46),
        ui.button("No", "No", ui.rect(215, 110, 390, 130, (0.5, 0)), ui.CARD, path=p + "/No", size=46)])


def _question(ui):
    p = ui.T + "/Question"
    return ui.obj("Question", [ui.rect(0, 0, 1000, 330), ui.image(ui.CARD, False), {"type": "QuestionUI", "fields": {
        "title": p + "/Title:StyledText", "description": p + "/Description:StyledText",
        "answersContainer": p + "/Options", "answerTemplate": ui.T + "/Answer"}}], [
        _styled(ui, "Title", "", ui.top_strip(100, 20, 30), 44, 3),
        _styled(ui, "Description", "", ui.top_strip(60, 120, 30), 34, 3, ui.MUTED),
        ui.obj("Options", [ui.rect(0, 25, -60, 130, (0, 0), (1, 0), (0.5, 0)),
                           {"type": "HorizontalLayoutGroup", "fields": {
                               "spacing": 24, "childAlignment": 3, "childControlWidth": False, "childControlHeight": False,
                               "childForceExpandWidth": False, "childForceExpandHeight": False}},
                           {"type": "ToggleGroup", "fields": {"allowSwitchOff": True}}])])


def _answer(ui):
    p = ui.T + "/Answer"
    return ui.obj("Answer", [ui.rect(0, 0, 280, 120), ui.image(ui.SURFACE), {"type": "Toggle", "fields": {
        "isOn": False, "targetGraphic": p + ":Image", "graphic": p + "/Mark:Image"}},
        {"type": "QuestionAnswerUI", "fields": {"answer": p + "/Label:StyledText"}}], [
        ui.obj("Mark", [ui.stretch(), ui.image(ui.PRIMARY, False)]),
        _styled(ui, "Label", "", ui.stretch(10, 0, 10, 0), 40)])


def _invitation(ui, name, heading, message, decline):
    p = ui.C + "/" + FORM + "/" + name
    return ui.obj(name, [ui.stretch(), ui.image(DIM)], [
        ui.obj("Panel", [ui.rect(0, 0, 960, 700), ui.image(ui.SURFACE)], [
            ui.label("Heading", heading, ui.rect(0, -100, 860, 110, (0.5, 1)), 54),
            ui.label("Text", message, ui.rect(0, 40, 860, 220), 40, 4, ui.MUTED),
            ui.button("Accept", "Answer", ui.rect(-225, 110, 410, 130, (0.5, 0)), ui.PRIMARY, path=p + "/Panel/Accept", size=46),
            ui.button("Decline", decline, ui.rect(225, 110, 410, 130, (0.5, 0)), ui.CARD, path=p + "/Panel/Decline", size=46)])],
        active=False)


def _form(ui):
    p = ui.C + "/" + FORM
    f = p + "/Form"
    content = f + "/Questions"
    return ui.obj(FORM, [ui.stretch(), {"type": "QuestionaireUIControllerMobile", "fields": {
        "invitationContainerPreSurvey": p + "/Before", "invitationContainerPostSurvey": p + "/After",
        "acceptQuestionairePreSurvey": p + "/Before/Panel/Accept:Button",
        "declineQuestionairePreSurvey": p + "/Before/Panel/Decline:Button",
        "acceptQuestionairePostSurvey": p + "/After/Panel/Accept:Button",
        "declineQuestionairePostSurvey": p + "/After/Panel/Decline:Button",
        "backButton": f + "/Back:Button", "sendButton": f + "/Send:Button", "questionaireContainer": f,
        "title": f + "/Title:StyledText", "description": f + "/Description:StyledText",
        "questionTemplate": ui.T + "/Question", "questionContainer": content + "/Scroll/Viewport/Content"}}], [
        _invitation(ui, "Before", "Before you watch",
                    "This video comes with a short questionnaire. Answer it before the video starts?", "Skip"),
        _invitation(ui, "After", "After the video", "Tell us what you thought in a short questionnaire?", "Not now"),
        ui.obj("Form", [ui.stretch(), ui.image(ui.BG)], [
            _styled(ui, "Title", "", ui.top_strip(130, 50, 40), 58, 3),
            _styled(ui, "Description", "", ui.top_strip(90, 180, 40), 40, 3, ui.MUTED),
            ui.obj("Questions", [ui.stretch(0, 250, 0, 290)], [ui.vlist_inner(content)]),
            ui.button("Back", "Back", ui.rect(-260, 110, 460, 140, (0.5, 0)), ui.CARD, path=f + "/Back", size=46),
            ui.button("Send", "Send", ui.rect(260, 110, 460, 140, (0.5, 0)), ui.PRIMARY, path=f + "/Send", size=46)],
            active=False)])


def add_popups(scene, ui):
    objects = scene["objects"]
    canvas = next(o for o in objects if o["name"] == ui.C)
    # Last on the canvas, so they cover the pages and the player's overlays.
    canvas["children"] += [_form(ui), ui.obj(POPUPS, [ui.stretch(), ui.image(DIM)], active=False)]
    templates = next(o for o in objects if o["name"] == ui.T)
    templates["children"] += [_standard(ui), _yes_no(ui), _question(ui), _answer(ui)]
    objects += [
        ui.obj("PopupService", [{"type": "PopupManager", "fields": {
            "standardPopupTemplate": ui.T + "/PopupStandard", "yesNoPopupTemplate": ui.T + "/PopupYesNo",
            "container": ui.C + "/" + POPUPS}}]),
        ui.obj("Questionaires", [{"type": "GoogleSheetOrvoVRManager"},
                                 {"type": "AnswerWebApp", "fields": {"webAppUrl": WEB_APP, "apikey": ROW_KEY}},
                                 {"type": "QuestionaireManager"}]),
    ]
    return scene
