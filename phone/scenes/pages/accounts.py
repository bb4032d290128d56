"""The account screens of the phone scene: the sign-in page (home choices, sign-in form, registration
form, busy overlay), the profile page (display, edit view, picture choices, confirmation question)
and the crop dialog that sits over the whole canvas."""
import make_phone_scene as g

ROW_H = 96


def field(name, hint, r, path, password=False, interactable=True):
    fields = {"textComponent": path + "/Text:Text", "placeholder": path + "/Placeholder:Text",
              "targetGraphic": path + ":Image", "interactable": interactable}
    if password:
        fields.update({"contentType": 7, "inputType": 2})
    return g.obj(name, [r, g.image(g.CARD), {"type": "InputField", "fields": fields}],
                 [g.label("Placeholder", hint, g.stretch(30, 0, 30, 0), 38, 3, g.MUTED),
                  g.label("Text", "", g.stretch(30, 0, 30, 0), 38, 3)])


def check(name, caption, r, path, on=False):
    """A tick box with its caption to the right."""
    return g.obj(name, [r, g.image([0, 0, 0, 0.01]), {"type": "Toggle", "fields": {
        "isOn": on, "targetGraphic": path + "/Box:Image", "graphic": path + "/Box/Mark:Image"}}], [
        g.obj("Box", [g.rect(40, 0, 64, 64, (0, 0.5)), g.image(g.CARD)],
              [g.obj("Mark", [g.stretch(12, 12, 12, 12), g.image(g.PRIMARY, False)])]),
        g.label("Label", caption, g.stretch(100, 0, 0, 0), 34, 3)])


def look(name, r, path):
    """The eye beside a password: on masks the text, off shows it."""
    return g.obj(name, [r, g.image(g.SURFACE), {"type": "Toggle", "fields": {
        "isOn": True, "targetGraphic": path + ":Image", "graphic": path + "/Mark:Image"}}], [
        g.obj("Mark", [g.stretch(), g.image(g.PRIMARY.alpha(0.35), False)]),
        g.label("Label", "Show", g.stretch(), 30)])


def dropdown(name, r, path, on_change, list_height=520):
    """A dropdown whose list scrolls (the country list is long); `on_change` is the call on a new choice."""
    t = path + "/Template"
    item = t + "/Viewport/Content/Item"
    return g.obj(name, [r, g.image(g.CARD), {"type": "Dropdown", "fields": {
        "targetGraphic": path + ":Image", "captionText": path + "/Label:Text", "template": t + ":RectTransform",
        "itemText": item + "/Label:Text", "onValueChanged": [on_change]}}], [
        g.label("Label", "", g.stretch(30, 0, 80, 0), 38, 3),
        g.label("Arrow", "v", g.rect(-40, 0, 60, 60, (1, 0.5)), 34, 4, g.MUTED),
        g.obj("Template", [{"type": "RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1], "anchoredPosition": [0, 0],
            "sizeDelta": [0, list_height]}}, g.image(g.SURFACE), {"type": "ScrollRect", "fields": {
                "content": t + "/Viewport/Content:RectTransform", "viewport": t + "/Viewport:RectTransform",
                "horizontal": False, "vertical": True}}], [
            g.obj("Viewport", [g.stretch(), {"type": "RectMask2D"}], [
                g.obj("Content", [g.top_strip(ROW_H)], [
                    g.obj("Item", [g.top_strip(ROW_H), g.image(g.SURFACE), {"type": "Toggle", "fields": {
                        "isOn": False, "targetGraphic": item + ":Image", "graphic": item + "/Mark:Image"}}], [
                        g.obj("Mark", [g.stretch(), g.image(g.PRIMARY.alpha(0.35), False)]),
                        g.label("Label", "", g.stretch(30, 0, 30, 0), 36, 3)])])])], active=False)])


def row(i, top=150):
    """The i-th form row from the top of a panel."""
    return g.top_strip(ROW_H, top + i * (ROW_H + 12), 60)


def login_page():
    p = g.PAGES + "/Login"
    main, home, form, reg = p + "/Main", p + "/Main/Home", p + "/Main/SignIn", p + "/Main/Registration"
    home_panel = g.obj("Home", [g.stretch()], [
        g.label("Welcome", "Welcome to OrvoVR", g.rect(0, 360, 900, 120), 64),
        g.label("Hint", "Immersive lessons in 360 degrees", g.rect(0, 250, 900, 80), 40, 4, g.MUTED),
        g.button("SignIn", "Sign in", g.rect(0, 60, 700, 140), g.PRIMARY, path=home + "/SignIn", size=46),
        g.button("Register", "Create an account", g.rect(0, -110, 700, 140), g.CARD, path=home + "/Register", size=46),
        g.button("Skip", "Continue as guest", g.rect(0, -280, 700, 140), g.SURFACE, path=home + "/Skip", size=46)],
        active=False)
    sign_in = g.obj("SignIn", [g.stretch()], flatten([
        g.label("Title", "Sign in", g.top_strip(100, 30, g.HEADING_INSET), 56),
        field("Email", "E-mail", row(0), form + "/Email"),
        password_row("Password", "Password", 1, form, "Look"),
        g.label("Error", "", row(2), 34, 4, g.ACCENT),
        g.button("Confirm", "Sign in", row(3), g.PRIMARY, path=form + "/Confirm", size=44),
        g.button("Reset", "Forgot your password?", row(4), g.SURFACE, path=form + "/Reset", size=38)]), active=False)
    logic = p + "/Logic"
    registration = g.obj("Registration", [g.stretch()], flatten([
        g.label("Title", "Create an account", g.top_strip(90, 10, g.HEADING_INSET), 52),
        field("Email", "E-mail", row(0, 110), reg + "/Email"),
        password_row("Password", "Password (6 characters or more)", 1, reg, "PasswordLook", 110),
        password_row("PasswordAgain", "Password again", 2, reg, "AgainLook", 110),
        field("FirstName", "First name", row(3, 110), reg + "/FirstName"),
        field("LastName", "Last name", row(4, 110), reg + "/LastName"),
        field("Learning", "Learning area", row(6, 110), reg + "/Learning"),
        check("News", "Send me news about OrvoVR", row(7, 110), reg + "/News"),
        check("Privacy", "I accept the privacy policy", row(8, 110), reg + "/Privacy"),
        g.obj("Error", [row(9, 110)], [g.label("Text", "", g.stretch(), 34, 4, g.ACCENT)], active=False),
        g.button("Confirm", "Create account", g.rect(-230, 70, 440, 110, (0.5, 0)), g.PRIMARY, path=reg + "/Confirm", size=40),
        g.button("HaveAccount", "I have an account", g.rect(230, 70, 440, 110, (0.5, 0)), g.CARD, path=reg + "/HaveAccount",
                 size=38),
        g.obj("Company", [g.rect(0, 0, 10, 10), {"type": "InputField", "fields": {
            "textComponent": reg + "/Company/Text:Text"}}], [g.label("Text", "", g.stretch(), 10)], active=False),
        # The profession is what registration sends as company or school. Lists open over what was
        # drawn before them, so the dropdowns come last.
        dropdown("Profession", row(5, 110), reg + "/Profession", {"target": logic, "method": "Updateprofession"}),
    ]), active=False)
    loader = g.obj("Loader", [g.stretch(), g.image(g.BG.alpha(0.92))], [
        g.label("Text", "Please wait...", g.rect(0, 0, 900, 120), 48, 4, g.MUTED)])
    fields = {
        "Login": home + "/SignIn:Button", "Register": home + "/Register:Button", "Skip": home + "/Skip:Button",
        "Login_errorText": form + "/Error:Text", "Register_errorText": reg + "/Error/Text:Text", "Register_error": reg + "/Error",
        "LoginMainPanel": main, "LoginInputPanel": form, "RegisterInputPanel": reg, "homePanel": home,
        "InputLoginConfirm": form + "/Confirm:Button", "InputRegisterConfirm": reg + "/Confirm:Button",
        "lookPassword_ReisterPanel": reg + "/PasswordLook:Toggle",
        "lookPasswordConfirm_ReisterPanel": reg + "/AgainLook:Toggle", "lookPassword_LoginPanel": form + "/Look:Toggle",
        "Back": p + "/Back:Button", "AlreadyHaveAccount": reg + "/HaveAccount:Button",
        "Login_EmailField": form + "/Email:InputField", "Login_PasswordField": form + "/Password:InputField",
        "Register_EmailField": reg + "/Email:InputField", "Register_PasswordField": reg + "/Password:InputField",
        "Register_PasswordConfirmField": reg + "/PasswordAgain:InputField", "FirstName": reg + "/FirstName:InputField",
        "LastName": reg + "/LastName:InputField", "CompanyorSchool": reg + "/Company:InputField",
        "LearningArea": reg + "/Learning:InputField", "DropDownprofession": reg + "/Profession:Dropdown",
        "PrivacyPlociyCheckbox": reg + "/Privacy:Toggle", "NewsCheckbox": reg + "/News:Toggle",
        "ResetPassword": form + "/Reset:Button", "Loader": p + "/Loader"}
    return g.page_object("Login", 0, "MobilePaginatorPage", [
        g.obj("Logic", [g.rect(0, 0, 10, 10), {"type": "LoginUI", "fields": fields}]),
        g.obj("Main", [g.stretch()], [home_panel, sign_in, registration]),
        g.button("Back", "Back", g.rect(120, -60, 200, 90, (0, 1)), g.CARD, path=p + "/Back", size=36, active=False),
        loader])


def password_row(name, hint, i, panel, look_name, top=150):
    """A masked field with room on its right for the toggle that shows the text."""
    r = row(i, top)
    r["fields"]["sizeDelta"] = [-280, ROW_H]
    r["fields"]["anchoredPosition"] = [-80, r["fields"]["anchoredPosition"][1]]
    y = -(top + i * (ROW_H + 12)) - ROW_H / 2
    return [field(name, hint, r, panel + "/" + name, True),
            look(look_name, g.rect(-110, y, 140, 80, (1, 1)), panel + "/" + look_name)]


def flatten(children):
    out = []
    for c in children:
        out.extend(c if isinstance(c, list) else [c])
    return out


def text_row(name, value, i, size=40, color=g.TEXT, active=True):
    return g.label(name, value, g.top_strip(64, 330 + i * 70, 60), size, 3, color, active)


def profile_page():
    p = g.PAGES + "/Profile"
    show, edit, opts, ask, bar = p + "/Show", p + "/Edit", p + "/PictureOptions", p + "/Confirm", p + "/Buttons"
    logic = p + "/Logic"
    template = p + "/ActivityRow"
    display = g.obj("Show", [g.stretch(0, 300, 0, 0)], [
        g.obj("Cover", [g.top_strip(220, 0), g.image(g.SURFACE, False)]),
        g.obj("Picture", [g.rect(140, -220, 180, 180, (0, 1)), g.image(g.CARD, False)]),
        # The choice starts with which picture to change.
        g.button("Change", "Change pictures", g.rect(-220, -270, 380, 90, (1, 1)), g.CARD, path=show + "/Change", size=34,
                 calls=[{"target": logic, "method": "OpenEditProfileOrBackgroundImage"}]),
        g.label("Uploading", "Uploading picture...", g.rect(-220, -270, 380, 90, (1, 1)), 34, 4, g.PRIMARY, active=False),
        text_row("Nick", "", 0, 52),
        g.obj("Names", [g.top_strip(64, 400, 60)], [
            g.label("First", "", g.rect(0, 0, 460, 64, (0, 0.5), pivot=(0, 0.5)), 40, 3),
            g.label("Last", "", g.rect(480, 0, 460, 64, (0, 0.5), pivot=(0, 0.5)), 40, 3)]),
        text_row("Profession", "", 2, 36, g.MUTED),
        text_row("Email", "", 3, 36, g.MUTED),
        text_row("Location", "", 4, 36, g.MUTED),
        text_row("MailSent", "We sent you an e-mail to reset your password.", 5, 34, g.PRIMARY, False),
        text_row("PictureError", "", 6, 34, g.ACCENT),
        g.label("ActivitiesTitle", "Played videos", g.top_strip(60, 820, 60), 40, 3),
        g.obj("Activities", [g.stretch(60, 0, 60, 890), {"type": "VerticalLayoutGroup", "fields": {
            "spacing": 8, "childForceExpandWidth": True, "childForceExpandHeight": False, "childControlWidth": True,
            "childControlHeight": False}}])])
    buttons = g.obj("Buttons", [{"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 0], "sizeDelta": [0, 300]}},
        g.image(g.SURFACE)], [
        g.button(n, c, g.rect(x, y, 330, 110, (0.5, 0)), col, path=bar + "/" + n, size=34)
        for n, c, x, y, col in [("Edit", "Edit profile", -345, 165, g.PRIMARY), ("ResetPass", "Reset password", 0, 165, g.CARD),
                                ("Uploads", "My uploads", 345, 165, g.CARD), ("Upload", "Upload", -345, 30, g.CARD),
                                ("DeleteData", "Delete local data", 0, 30, g.CARD),
                                ("Logout", "Log out", 345, 30, g.ACCENT)]])
    edit_view = g.obj("Edit", [g.stretch()], [
        g.label("Title", "Edit profile", g.top_strip(90, 10, g.HEADING_INSET), 52),
        field("UserName", "User name", row(0, 110), edit + "/UserName"),
        field("FirstName", "First name", row(1, 110), edit + "/FirstName"),
        field("LastName", "Last name", row(2, 110), edit + "/LastName"),
        field("Company", "Company or school", row(4, 110), edit + "/Company"),
        field("Email", "E-mail", row(5, 110), edit + "/Email", interactable=False),
        g.button("DeleteAccount", "Delete my account", row(7, 110), g.SURFACE, path=edit + "/DeleteAccount", size=38),
        g.button("Save", "Save", g.rect(-230, 70, 440, 110, (0.5, 0)), g.PRIMARY, path=edit + "/Save", size=42),
        g.button("Back", "Cancel", g.rect(230, 70, 440, 110, (0.5, 0)), g.CARD, path=edit + "/Back", size=42),
        # Lists open over what was drawn before them, so the dropdowns come last.
        dropdown("Profession", row(3, 110), edit + "/Profession", {"target": logic, "method": "Updateprofession"}),
        dropdown("Country", row(6, 110), edit + "/Country", {"target": logic, "method": "UpdateDropDownText"}, 400)],
        active=False)
    choices = g.obj("PictureOptions", [g.stretch(), g.image(g.SHADE.alpha(0.7))], [
        g.obj("Panel", [g.rect(0, 0, 900, 760), g.image(g.SURFACE)], [
            g.label("Title", "Change a picture", g.rect(0, 300, 800, 90), 48),
            g.button("Profile", "Profile picture", g.rect(0, 170, 700, 110), g.PRIMARY, path=opts + "/Panel/Profile",
                     calls=[{"target": logic, "method": "OpenPictureEditOption"}], size=40),
            g.button("Cover", "Cover picture", g.rect(0, 40, 700, 110), g.CARD, path=opts + "/Panel/Cover",
                     calls=[{"target": logic, "method": "OpenPictureEditOption"}], size=40),
            g.button("Camera", "Take a photo", g.rect(0, 170, 700, 110), g.PRIMARY, path=opts + "/Panel/Camera", size=40,
                     active=False),
            g.button("Gallery", "Choose a picture file", g.rect(0, 40, 700, 110), g.CARD, path=opts + "/Panel/Gallery",
                     size=40, active=False),
            g.button("Remove", "Remove the picture", g.rect(0, -90, 700, 110), g.CARD, path=opts + "/Panel/Remove", size=40,
                     active=False),
            g.button("Close", "Close", g.rect(0, -270, 700, 110), g.SURFACE, path=opts + "/Panel/Close",
                     calls=[{"target": logic, "method": "OpenProfile"}], size=40)])], active=False)
    question = g.obj("Confirm", [g.stretch(), g.image(g.SHADE.alpha(0.7))], [
        g.obj("Panel", [g.rect(0, 0, 900, 480), g.image(g.SURFACE)], [
            g.label("Question", "", g.rect(0, 90, 820, 200), 44),
            g.button("Yes", "Yes", g.rect(-200, -140, 340, 110), g.ACCENT, path=ask + "/Panel/Yes", size=42),
            g.button("No", "No", g.rect(200, -140, 340, 110), g.CARD, path=ask + "/Panel/No", size=42)])], active=False)
    nobody = g.obj("NoUser", [g.stretch(), g.image(g.BG)], [
        g.label("Title", "Profile", g.rect(0, 300, 900, 120), 64),
        g.label("Text", "Sign in to keep favourites and downloads with your account.", g.rect(0, 150, 900, 160), 40, 4,
                g.MUTED),
        g.button("SignIn", "Sign in", g.rect(-230, -60, 420, 120), g.PRIMARY, path=p + "/NoUser/SignIn"),
        g.button("Register", "Register", g.rect(230, -60, 420, 120), g.CARD, path=p + "/NoUser/Register")], active=False)
    row_template = g.obj("ActivityRow", [g.rect(0, 0, 900, 90), g.image(g.CARD, False), {"type": "ActivityEntry", "fields": {
        "background": template + ":Image", "activityName": template + "/Name:StyledText",
        "activityDate": template + "/Date:Text", "ActivityIcon": template + "/Icon:Image"}}], [
        g.obj("Icon", [g.rect(45, 0, 50, 50, (0, 0.5)), g.image(g.PRIMARY, False)]),
        g.obj("Name", [g.rect(90, 0, -380, 80, (0, 0.5), (1, 0.5), (0, 0.5)), {"type": "StyledText", "fields": {
            "text": "", "fontSize": 32, "alignment": 3, "color": g.TEXT, "raycastTarget": False}}]),
        g.label("Date", "", g.rect(-150, 0, 280, 80, (1, 0.5)), 28, 5, g.MUTED)], active=False)
    fields = {
        "LogoutButton": bar + "/Logout:Button", "Deletedata": bar + "/DeleteData:Button",
        "DeleteDataandAccount": edit + "/DeleteAccount:Button", "EditProfilePic": opts + "/Panel/Profile:Button",
        "EditBackgroundPic": opts + "/Panel/Cover:Button", "ChangeProfileOrBackgroundPic": show + "/Change:Button",
        "AccessCameraBtn": opts + "/Panel/Camera:Button", "AccessGalleryBtn": opts + "/Panel/Gallery:Button",
        "RemoveProfilePictureBtn": opts + "/Panel/Remove:Button", "ResetPassButton": bar + "/ResetPass:Button",
        "BackButton": edit + "/Back:Button", "showUpdateButton": bar + "/Edit:Button",
        "UpdateUserDataButton": edit + "/Save:Button", "signUpButton": p + "/NoUser/Register:Button",
        "LoginUpButton": p + "/NoUser/SignIn:Button", "ConfirmBtn": ask + "/Panel/Yes:Button",
        "CancelBtn": ask + "/Panel/No:Button", "myuploadgallery": bar + "/Uploads:Button", "gotoupload": bar + "/Upload:Button",
        "NoUserPanel": p + "/NoUser", "ConfirmPanel": ask, "ProfilePictureOptionsContainer": opts,
        "ProfileBottonsContainer": bar, "updateContainer": edit, "showContainer": show, "Profilepicloading": show + "/Uploading",
        "userNameField": edit + "/UserName:InputField", "userFirstNameField": edit + "/FirstName:InputField",
        "userLastNameField": edit + "/LastName:InputField", "CompanyOrSchoolField": edit + "/Company:InputField",
        "EmailField": edit + "/Email:InputField", "DropDownprofession": edit + "/Profession:Dropdown",
        "DropDownCountries": edit + "/Country:Dropdown", "userNickText": show + "/Nick:Text",
        "firstNameText": show + "/Names/First:Text", "lastNameText": show + "/Names/Last:Text",
        "CompanyOrSchool": show + "/Profession:Text", "emailText": show + "/Email:Text", "LocationText": show + "/Location:Text",
        "countrySelected": edit + "/Country/Label:Text", "ConfirmPanelText": ask + "/Panel/Question:Text",
        "emailSentTxt": show + "/MailSent:Text", "pictureErrorText": show + "/PictureError:Text",
        "Profilepic": show + "/Picture:Image", "Backgroundpic": show + "/Cover:Image", "gallery": logic + ":AccessGallery",
        "accesscamera": logic + ":AccessCamera", "myActivitiesContainer": show + "/Activities", "activityTemplate": template}
    return g.page_object("Profile", 7, "MobileProfilePage", [
        g.obj("Logic", [g.rect(0, 0, 10, 10), {"type": "ProfileUI", "fields": fields}, {"type": "AccessGallery"},
                        {"type": "AccessCamera"}, {"type": "ImageCrop"}, {"type": "OrvoVRFirebaseStorage"}]),
        display, buttons, edit_view, nobody, choices, question, row_template], {"profileUI": logic + ":ProfileUI"})


def crop_dialog():
    p = g.C + "/CropDialog"
    panel, frame = p + "/Panel", p + "/Panel/Frame"
    sel = frame + "/Picture/Selection"
    return g.obj("CropDialog", [g.stretch(), {"type": "CropDialog", "fields": {
        "Panel": panel, "Frame": frame + ":Image", "Picture": frame + "/Picture:RawImage", "Selection": sel + ":RectTransform",
        "OvalGuide": sel + "/Oval:RawImage", "OK": panel + "/OK:Button", "Cancel": panel + "/Cancel:Button"}}], [
        g.obj("Panel", [g.stretch(), g.image(g.SHADE.alpha(0.92))], [
            g.label("Title", "Move and size the selection", g.top_strip(100, 80, g.HEADING_INSET), 46),
            g.obj("Frame", [g.rect(0, 60, 1000, 1300), g.image(g.SHADE, False)], [
                g.obj("Picture", [g.rect(0, 0, 1000, 1300), {"type": "RawImage", "fields": {"raycastTarget": False}}], [
                    g.obj("Selection", [g.rect(0, 0, 100, 100, (0, 1), pivot=(0, 1)), g.image(g.BRIGHT.alpha(0.12)),
                                        {"type": "CropHandle", "fields": {"dialog": p + ":CropDialog"}}], [
                        g.obj("Oval", [g.stretch(), {"type": "RawImage", "fields": {"raycastTarget": False}}], active=False),
                        g.obj("Corner", [g.rect(0, 0, 90, 90, (1, 0), pivot=(0.5, 0.5)), g.image(g.PRIMARY),
                                         {"type": "CropHandle", "fields": {"dialog": p + ":CropDialog", "resizes": True}}])])])]),
            g.button("Cancel", "Cancel", g.rect(-250, 120, 440, 120, (0.5, 0)), g.CARD, path=panel + "/Cancel", size=44),
            g.button("OK", "OK", g.rect(250, 120, 440, 120, (0.5, 0)), g.PRIMARY, path=panel + "/OK", size=44)])])
