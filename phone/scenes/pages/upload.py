"""The uploads gallery page and the upload form page of the phone scene."""
from make_phone_scene import (ACCENT, CARD, MUTED, PAGES, PRIMARY, SHADE, SURFACE, T, TEXT, button, image, label, list_object,
                              obj, page_object, rect, stretch, toggle, top_strip)

FORM_H = 2900


def at(x, y, w, h):
    """A box `y` down from the top of the form, centred at `x` from the middle."""
    return rect(x, -y, w, h, (0.5, 1), pivot=(0.5, 1))


def field(name, placeholder, path, r):
    return obj(name, [r, image(CARD), {"type": "InputField", "fields": {
        "textComponent": path + "/Text:Text", "placeholder": path + "/Placeholder:Text", "targetGraphic": path + ":Image"}}],
        [label("Placeholder", placeholder, stretch(24, 0, 24, 0), 38, 3, MUTED), label("Text", "", stretch(24, 0, 24, 0), 38, 3)])


def dropdown(name, path, r):
    return obj(name, [r, image(CARD), {"type": "Dropdown", "fields": {
        "template": path + "/Template", "captionText": path + "/Label:Text", "itemText": path + "/Template/Item/Text:Text",
        "targetGraphic": path + ":Image"}}], [
        label("Label", "", stretch(24, 0, 24, 0), 38, 3),
        obj("Template", [rect(0, -60, 900, 420, (0.5, 0), pivot=(0.5, 1)), image(SURFACE)], [
            obj("Item", [rect(0, -40, 900, 80, (0.5, 1)), image(SURFACE), {"type": "Toggle"}],
                [label("Text", "", stretch(24, 0, 24, 0), 36, 3)])], active=False)])


def picture_slot(name, caption, path, y, add_field, remove_field):
    return [label(name + "Caption", caption, at(0, y, 960, 60), 38, 3),
            obj(name, [at(-180, y + 70, 560, 280), image(SURFACE, False)]),
            button(add_field, "Add picture", at(300, y + 110, 320, 100), PRIMARY, path=path + "/" + add_field, size=36),
            button(remove_field, "Remove", at(300, y + 110, 320, 100), ACCENT, path=path + "/" + remove_field, size=36)]


def upload_form_page():
    p = PAGES + "/UploadForm"
    f = p + "/Scroll/Viewport/Form"
    mono = f + "/Mono"
    form = [
        label("Heading", "Upload your 360 image", at(0, 20, 960, 90), 52, 3),
        field("Title", "Title", f + "/Title", at(0, 130, 960, 100)),
        field("Description", "Description", f + "/Description", at(0, 250, 960, 100)),
    ] + picture_slot("Thumbnail", "Thumbnail", f, 380, "AddThumbnail", "RemoveThumbnail") + \
        picture_slot("Image360", "360 picture", f, 740, "Add360", "Remove360") + [
        toggle("Stereo", "Stereoscopic (top and bottom)", at(0, 1100, 960, 90), f + "/Stereo", ""),
        obj("Mono", [at(0, 1200, 1080, 380)], [
            label("Caption", "Mono copy of the 360 picture", rect(0, -30, 960, 60, (0.5, 1)), 38, 3),
            obj("Slot", [rect(-180, -210, 560, 280, (0.5, 1)), image(SURFACE, False)]),
            button("Add", "Add picture", rect(300, -150, 320, 100, (0.5, 1)), PRIMARY, path=mono + "/Add", size=36),
            button("Remove", "Remove", rect(300, -150, 320, 100, (0.5, 1)), ACCENT, path=mono + "/Remove", size=36)],
            active=False),
        label("CategoryCaption", "Category", at(0, 1600, 960, 60), 38, 3),
        dropdown("Category", f + "/Category", at(0, 1670, 960, 100)),
        label("TagCaption", "Tags", at(0, 1800, 960, 60), 38, 3),
        field("TagSearch", "Type a tag", f + "/TagSearch", at(-130, 1870, 700, 100)),
        button("AddTag", "New tag", at(370, 1870, 220, 100), PRIMARY, path=f + "/AddTag", size=36, active=False),
        dropdown("Tags", f + "/Tags", at(370, 1870, 220, 100)),
        obj("Chips", [at(0, 1990, 960, 90), {"type": "HorizontalLayoutGroup", "fields": {
            "spacing": 16, "childForceExpandWidth": False, "childForceExpandHeight": False, "childAlignment": 3}}]),
        toggle("OwnAuthor", "Use one of my authors", at(0, 2110, 960, 90), f + "/OwnAuthor", ""),
        obj("AuthorChoice", [at(0, 2220, 960, 100)], [dropdown("Authors", f + "/AuthorChoice/Authors", stretch())], active=False),
        field("AuthorName", "New author's name", f + "/AuthorName", at(-180, 2220, 600, 100)),
        obj("AuthorLogo", [at(370, 2220, 160, 160), image(SURFACE, False)]),
        button("AddLogo", "Logo", at(370, 2400, 220, 80), PRIMARY, path=f + "/AddLogo", size=34),
        button("RemoveLogo", "Remove", at(370, 2400, 220, 80), ACCENT, path=f + "/RemoveLogo", size=34),
        field("Latitude", "Latitude (optional)", f + "/Latitude", at(-245, 2500, 470, 100)),
        field("Longitude", "Longitude (optional)", f + "/Longitude", at(245, 2500, 470, 100)),
        label("Error", "", at(0, 2620, 960, 80), 38, 4, ACCENT, active=False),
        button("Publish", "Publish", at(-245, 2720, 470, 120), PRIMARY, path=f + "/Publish", size=44),
        button("Draft", "Save as draft", at(245, 2720, 470, 120), CARD, path=f + "/Draft", size=44),
        button("DeleteMine", "Remove from my uploads", at(-245, 2860, 470, 100), CARD, path=f + "/DeleteMine", size=34,
               active=False),
        button("DeleteCatalogue", "Delete from catalogue", at(245, 2860, 470, 100), ACCENT, path=f + "/DeleteCatalogue",
               size=34, active=False),
    ]
    options = obj("Options", [at(-130, 1975, 700, 330), image(SURFACE)], [obj("List", [stretch(), {
        "type": "VerticalLayoutGroup", "fields": {"spacing": 6, "childForceExpandWidth": True, "childForceExpandHeight": False,
                                                  "childControlWidth": True, "childControlHeight": False}}])], active=False)
    scroll = obj("Scroll", [stretch(), {"type": "ScrollRect", "fields": {
        "content": f + ":RectTransform", "viewport": p + "/Scroll/Viewport:RectTransform", "horizontal": False,
        "vertical": True}}, image([0, 0, 0, 0.01])],
        [obj("Viewport", [stretch(), {"type": "RectMask2D"}], [obj("Form", [top_strip(FORM_H + 100)], form + [options])])])
    progress = obj("Progress", [stretch(), image(SHADE.alpha(0.7))], [
        obj("Panel", [rect(0, 0, 900, 520), image(SURFACE)], [
            label("Header", "Uploading", rect(0, 180, 800, 90), 52),
            label("Pass", "", rect(0, 90, 800, 70), 40, 4, MUTED),
            label("Status", "", rect(0, 0, 800, 90), 38),
            obj("Bar", [rect(-400, -120, 800, 24, pivot=(0, 0.5)), image(PRIMARY, False)])])], active=False)
    success = obj("Success", [stretch(), image(SHADE.alpha(0.7))], [
        obj("Panel", [rect(0, 0, 900, 440), image(SURFACE)], [
            label("Message", "", rect(0, 80, 800, 160), 42),
            button("Close", "Close", rect(0, -120, 400, 110), PRIMARY, path=p + "/Success/Panel/Close")])], active=False)
    logic = obj("Logic", [rect(0, 0, 10, 10), {"type": "AccessGallery"}, {"type": "OrvoVRFirebaseStorage"},
                          {"type": "UploadContent", "fields": {
        "Title": f + "/Title:InputField", "Description": f + "/Description:InputField",
        "Latitude": f + "/Latitude:InputField", "Longitude": f + "/Longitude:InputField",
        "Author_inputfield": f + "/AuthorName:InputField", "TagName": f + "/TagSearch:InputField",
        "DropDownAuthor": f + "/AuthorChoice/Authors:Dropdown", "DropDownCategory": f + "/Category:Dropdown",
        "DropDowntags": f + "/Tags:Dropdown", "Authorname": f + "/AuthorChoice/Authors/Label:Text",
        "Categoryname": f + "/Category/Label:Text", "TagNameDropdownlabel": f + "/Tags/Label:Text",
        "addauthor": f + "/OwnAuthor:Toggle", "isstereo": f + "/Stereo:Toggle", "AuthorInput": [f + "/AuthorChoice"],
        "AuthorImage": f + "/AuthorLogo:Image", "Thumbnail": f + "/Thumbnail:Image", "Image_360": f + "/Image360:Image",
        "Image360mono": mono + "/Slot:Image", "Image360monoContainer": mono,
        "addAuthorImage": f + "/AddLogo:Button", "removeAuthorImage": f + "/RemoveLogo:Button",
        "addThumbnailImage": f + "/AddThumbnail:Button", "removeThumbnailImage": f + "/RemoveThumbnail:Button",
        "addImage360": f + "/Add360:Button", "removeImage360": f + "/Remove360:Button",
        "addImage360mono": mono + "/Add:Button", "removeImage360mono": mono + "/Remove:Button",
        "optionObject": f + "/Options", "optionsviewport": f + "/Options/List", "optiontemplate": T + "/TagOption",
        "selectedviewport": f + "/Chips", "selectedtemplate": T + "/TagChip", "addTag": f + "/AddTag:Button",
        "uploadingpanel": p + "/Progress", "uploadSuccessPanel": p + "/Success",
        "uploadSuccessMsg": p + "/Success/Panel/Message:Text", "CloseSuccessPanel": p + "/Success/Panel/Close:Button",
        "Uploadconfirm": f + "/Publish:Button", "SaveAsDraft": f + "/Draft:Button",
        "DeletefromMyuploads": f + "/DeleteMine:Button", "DeletefromDatabase": f + "/DeleteCatalogue:Button",
        "uploadprogress": p + "/Progress/Panel/Bar:Image", "uploadtext": p + "/Progress/Panel/Status:Text",
        "uploadtextSpecific": p + "/Progress/Panel/Pass:Text", "uploadbuttontext": f + "/Publish/Label:Text",
        "uploadheadermsgtext": p + "/Progress/Panel/Header:Text", "errortext": f + "/Error:Text",
        "scrollbar": p + "/Scroll:ScrollRect"}}])
    return page_object("UploadForm", 19, "UploadContentDetailPage", [scroll, progress, success, logic])


def uploads_gallery_page():
    p = PAGES + "/Uploads"
    return page_object("Uploads", 18, "MobileUploadedFilesPage", [
        obj("Logic", [rect(0, 0, 10, 10), {"type": "UploadedFilesUI", "fields": {
            "NoFavVideosPanel": p + "/Empty", "ImageContent": p + "/List:ContentUI", "ImageToggle": p + "/Kind/Images:Toggle",
            "UploadedPanel": p}}]),
        label("Title", "My uploads", top_strip(90, 10, 30), 46, 3),
        obj("Kind", [top_strip(100, 110), {"type": "ToggleGroup"}], [
            toggle("Images", "360 images", rect(0, 0, 500, 90), p + "/Kind/Images", p + "/Kind:ToggleGroup", True)]),
        list_object("List", p + "/List", T + "/EnvironmentTile", stretch(0, 0, 0, 230)),
        obj("Empty", [rect(0, -100, 960, 300), image(SURFACE)], [
            label("Text", "Nothing uploaded yet.", rect(0, 0, 900, 160), 40)], active=False),
    ], {"uploadedfileUI": p + "/Logic:UploadedFilesUI"})


def tag_templates():
    o, c = T + "/TagOption", T + "/TagChip"
    return [
        obj("TagOption", [rect(0, 0, 700, 80), image(CARD), {"type": "Toggle", "fields": {"targetGraphic": o + ":Image"}},
                          {"type": "DropOptions", "fields": {"label": o + "/Label:StyledText", "additem": o + ":Toggle"}}],
            [obj("Label", [stretch(24, 0, 24, 0), {"type": "StyledText", "fields": {
                "text": "", "fontSize": 36, "alignment": 3, "color": TEXT, "raycastTarget": False}}])]),
        obj("TagChip", [rect(0, 0, 260, 80), image(PRIMARY), {"type": "Toggle", "fields": {"targetGraphic": c + ":Image"}},
                        {"type": "selectedKeyword", "fields": {"label": c + "/Label:StyledText", "removeitem": c + ":Toggle"}}],
            [obj("Label", [stretch(16, 0, 16, 0), {"type": "StyledText", "fields": {
                "text": "", "fontSize": 34, "alignment": 4, "color": TEXT, "raycastTarget": False}}])]),
    ]


def upload_pages():
    """The two pages and the templates their lists are made from."""
    return [uploads_gallery_page(), upload_form_page()], tag_templates()
