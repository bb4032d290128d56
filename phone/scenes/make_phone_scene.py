#!/usr/bin/env python3
"""Writes Phone.json, the phone's main scene: the shared core's managers, the page hub with its pages,
bars and sheets, laid out for a 1080 x 1920 portrait screen. Run it after changing the layout:
    python3 phone/scenes/make_phone_scene.py
"""
import json
import os
import sys

from pages.theme import Role, theme_scene

# The product theme's colour roles (the dark theme), each a slot of the theme.
BG = Role("Background")
SURFACE = Role("Surface")
CARD = Role("Card")
PRIMARY = Role("Primary")
ACCENT = Role("Accent")
TEXT = Role("Text")
MUTED = Role("Muted text")
BAR = Role("Bar")
SHADE = Role("Shade")
BRIGHT = Role("Bright")

TOP_H, SEARCH_H, BOTTOM_H = 170, 130, 190
HEADING_INSET = 30  # headings keep off the screen edges
PAGE_TOP = TOP_H + SEARCH_H


def rect(x=0, y=0, w=100, h=100, amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    amax = amax or amin
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
                                                "anchoredPosition": [x, y], "sizeDelta": [w, h]}}


def stretch(left=0, bottom=0, right=0, top=0):
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                                "anchoredPosition": [(left - right) / 2, (bottom - top) / 2],
                                                "sizeDelta": [-(left + right), -(bottom + top)]}}


# A full-width strip along the top, `offset` down; `inset` keeps it off both sides (headings).
def top_strip(height, offset=0, inset=0):
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                "anchoredPosition": [0, -offset], "sizeDelta": [-2 * inset, height]}}


def image(color, raycast=True):
    return {"type": "Image", "fields": {"color": color, "raycastTarget": raycast}}


def text(value, size=44, align=4, color=TEXT):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": align, "color": color,
                                       "raycastTarget": False}}


def obj(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def label(name, value, r, size=44, align=4, color=TEXT, active=True):
    return obj(name, [r, text(value, size, align, color)], active=active)


def button(name, caption, r, color=PRIMARY, calls=None, path=None, size=42, active=True, kind="Button", extra=None):
    fields = {}
    if path:
        fields["targetGraphic"] = path + ":Image"
    if calls:
        fields["onClick"] = calls
    if extra:
        fields.update(extra)
    comps = [r, image(color), {"type": kind, "fields": fields}]
    children = [label("Label", caption, stretch(), size)]
    return obj(name, comps, children, active)


def toggle(name, caption, r, path, group, on=False):
    fields = {"isOn": on, "targetGraphic": path + ":Image", "graphic": path + "/Mark:Image"}
    if group:
        fields["group"] = group
    return obj(name, [r, image(SURFACE), {"type": "Toggle", "fields": fields}],
        [obj("Mark", [stretch(0, 0, 0, 0), image(PRIMARY.alpha(0.45), False)]),
         label("Label", caption, stretch(), 40)])


# A label drawn as an icon of the system's icon font; the caption stays where the font is missing.
def icon_label(name, icon, caption, r, size=60, color=TEXT):
    return obj(name, [r, text(caption, size, 4, color), {"type": "IconGlyph", "fields": {"icon": icon}}])


def icon_button(name, icon, caption, r, color=PRIMARY, path=None, size=60, active=True):
    b = button(name, caption, r, color, path=path, size=size, active=active)
    b["children"] = [icon_label("Label", icon, caption, stretch(), size)]
    return b


def tab_toggle(name, icon, caption, r, path, group, on=False):
    t = toggle(name, caption, r, path, group, on)
    t["children"] = [t["children"][0], icon_label("Icon", icon, caption, stretch(0, 60, 0, 10), 64),
                     label("Label", caption, {"type": "RectTransform", "fields": {
                         "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 8],
                         "sizeDelta": [0, 52]}}, 30)]
    return t


C = "Canvas"
MAIN = C + "/MainUI"
PAGES = MAIN + "/Pages"
T = "Templates"


def page_object(name, page_type, page_component, children, fields=None):
    path = PAGES + "/" + name
    f = {"pageType": page_type, "MainUITabPanel": path}
    f.update(fields or {})
    return obj(name, [stretch(), image(BG), {"type": page_component, "fields": f}], children)


# --- Tile templates.

def video_tile():
    p = T + "/VideoTile"
    return obj("VideoTile", [rect(0, 0, 1000, 300), image(CARD), {"type": "Button", "fields": {"targetGraphic": p + ":Image"}},
                             {"type": "VideoButton", "fields": {
                                 "button": p + ":Button", "Thumbnail": p + "/Thumbnail:Image", "Duration": p + "/Duration:Text",
                                 "Title": p + "/Title:Text", "Description": p + "/Description:Text",
                                 "OptionsBtn": p + "/Options:Button", "DownloadingPanel": p + "/Downloading",
                                 "progressBar": p + "/Downloading/Bar:RectTransform", "progressTxt": p + "/Downloading/Percent:Text",
                                 "CancelDl": p + "/Downloading/Cancel:Button", "AuthorLogo": p + "/Author:Image",
                                 "LoadingIcon": p + "/Thumbnail/Loading"}}],
               [obj("Thumbnail", [rect(20, 0, 420, 260, (0, 0.5), pivot=(0, 0.5)), image(SURFACE, False)],
                    [label("Loading", "Loading", stretch(), 34, 4, MUTED)]),
                label("Title", "", rect(470, 85, 450, 70, (0, 0.5), pivot=(0, 0.5)), 38, 3),
                label("Description", "", rect(470, 5, 500, 80, (0, 0.5), pivot=(0, 0.5)), 30, 0, MUTED),
                label("Duration", "", rect(470, -100, 200, 50, (0, 0.5), pivot=(0, 0.5)), 32, 3, MUTED),
                obj("Author", [rect(-130, -100, 60, 60, (1, 0.5)), image(SURFACE, False)]),
                icon_button("Options", "dots-vertical", "...", rect(-45, 105, 80, 80, (1, 0.5)), SURFACE, path=p + "/Options",
                            size=52),
                obj("Downloading", [rect(470, -60, 500, 40, (0, 0.5), pivot=(0, 0.5)), image(SURFACE, False)], [
                    obj("Bar", [rect(0, 0, 340, 16, (0, 0.5), pivot=(0, 0.5)), image(PRIMARY, False)]),
                    label("Percent", "", rect(-140, 0, 120, 40, (1, 0.5)), 30, 5),
                    icon_button("Cancel", "close", "x", rect(-30, 0, 50, 40, (1, 0.5)), ACCENT, path=p + "/Downloading/Cancel",
                                size=34)],
                    active=False)])


def picture_tile(name, component, title_field):
    p = T + "/" + name
    return obj(name, [rect(0, 0, 1000, 300), image(CARD),
                      {"type": "Button", "fields": {"targetGraphic": p + ":Image"}},
                      {"type": "AnimButtonBehaviour"},
                      {"type": component, "fields": {"Thumbnail": p + "/Thumbnail:Image", "anim": p + ":AnimButtonBehaviour",
                                                     "loader": p + "/Thumbnail/Loading", title_field: p + "/Title:Text"}}],
               [obj("Thumbnail", [rect(20, 0, 420, 260, (0, 0.5), pivot=(0, 0.5)), image(SURFACE, False)],
                    [label("Loading", "Loading", stretch(), 34, 4, MUTED)]),
                label("Title", "", rect(470, 0, 500, 120, (0, 0.5), pivot=(0, 0.5)), 48, 3)])


# --- Pages.

def contact_page():
    return page_object("Contact", 1, "MobilePaginatorPage", [
        label("About", "OrvoVR", rect(0, 200, 900, 120), 64),
        label("Text", "Educational immersive media for phones and headsets.", rect(0, 40, 900, 160), 40, 4, MUTED)])


def saved_page():
    p = PAGES + "/Saved"
    g1, g2 = p + "/Kind:ToggleGroup", p + "/Type:ToggleGroup"
    return page_object("Saved", 2, "MobileSavedVideosPage", [
        obj("Logic", [rect(0, 0, 10, 10), {"type": "SavedVideosUI", "fields": {
            "NoFavVideosPanel": p + "/NoFav", "NoUserPanel": p + "/NoUser", "NoOfflinePanel": p + "/NoOffline",
            "VideoContent": p + "/VideoList:ContentUI", "ImageContent": p + "/ImageList:ContentUI",
            "offlineButton": p + "/Kind/Offline:Toggle", "favouritesButton": p + "/Kind/Favourites:Toggle",
            "videoToggle": p + "/Type/Videos:Toggle", "ImageToggle": p + "/Type/Images:Toggle",
            "SavedVideosPanel": p, "SignUpButton": p + "/NoUser/Register:Button", "LoginButton": p + "/NoUser/SignIn:Button",
            "NoOfflineButton": p + "/NoOffline/Browse:Button", "NoFavsButton": p + "/NoFav/Browse:Button"}}]),
        obj("Kind", [top_strip(110, 10), {"type": "ToggleGroup"}], [
            toggle("Favourites", "Favourites", rect(-260, 0, 500, 100), p + "/Kind/Favourites", g1, True),
            toggle("Offline", "Offline", rect(260, 0, 500, 100), p + "/Kind/Offline", g1)]),
        obj("Type", [top_strip(110, 130), {"type": "ToggleGroup"}], [
            toggle("Videos", "Videos", rect(-260, 0, 500, 100), p + "/Type/Videos", g2, True),
            toggle("Images", "360 images", rect(260, 0, 500, 100), p + "/Type/Images", g2)]),
        list_object("VideoList", p + "/VideoList", T + "/VideoTile", stretch(0, 0, 0, 250)),
        list_object("ImageList", p + "/ImageList", T + "/EnvironmentTile", stretch(0, 0, 0, 250)),
        obj("NoFav", [rect(0, -100, 960, 400), image(SURFACE)], [
            label("Text", "No favourites yet. Tap the heart of a video to keep it here.", rect(0, 80, 900, 160), 40),
            button("Browse", "Browse the galleries", rect(0, -100, 600, 120), PRIMARY, path=p + "/NoFav/Browse")], active=False),
        obj("NoOffline", [rect(0, -100, 960, 400), image(SURFACE)], [
            label("Text", "Nothing stored on this phone yet.", rect(0, 80, 900, 160), 40),
            button("Browse", "Browse the galleries", rect(0, -100, 600, 120), PRIMARY, path=p + "/NoOffline/Browse")], active=False),
        obj("NoUser", [rect(0, -100, 960, 440), image(SURFACE)], [
            label("Text", "Sign in to keep your favourites.", rect(0, 120, 900, 120), 40),
            button("SignIn", "Sign in", rect(-230, -80, 400, 120), PRIMARY, path=p + "/NoUser/SignIn"),
            button("Register", "Register", rect(230, -80, 400, 120), CARD, path=p + "/NoUser/Register")], active=False),
    ], {"savedVideosUI": p + "/Logic:SavedVideosUI"})


def vlist_inner(path):
    """The scrolling part of a list whose ContentUI sits on `path`."""
    return obj("Scroll", [stretch(), {"type": "ScrollRect", "fields": {
        "content": path + "/Scroll/Viewport/Content:RectTransform", "viewport": path + "/Scroll/Viewport:RectTransform",
        "horizontal": False, "vertical": True}}, image([0, 0, 0, 0.01])],
        [obj("Viewport", [stretch(), {"type": "RectMask2D"}], [
            obj("Content", [top_strip(0), {"type": "VerticalLayoutGroup", "fields": {
                "spacing": 24, "padding": {"left": 30, "right": 30, "top": 24, "bottom": 24},
                "childForceExpandWidth": True, "childForceExpandHeight": False, "childControlWidth": True,
                "childControlHeight": False}}, {"type": "ContentSizeFitter", "fields": {"verticalFit": 2}}])])])


def hlist_inner(path):
    """A sideways scrolling strip of tiles."""
    return obj("Scroll", [stretch(), {"type": "ScrollRect", "fields": {
        "content": path + "/Scroll/Viewport/Content:RectTransform", "viewport": path + "/Scroll/Viewport:RectTransform",
        "horizontal": True, "vertical": False}}, image([0, 0, 0, 0.01])],
        [obj("Viewport", [stretch(), {"type": "RectMask2D"}], [
            obj("Content", [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                                                  "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}},
                            {"type": "HorizontalLayoutGroup", "fields": {
                                "spacing": 24, "padding": {"left": 30, "right": 30, "top": 0, "bottom": 0},
                                "childAlignment": 3, "childForceExpandWidth": False, "childForceExpandHeight": False}},
                            {"type": "ContentSizeFitter", "fields": {"horizontalFit": 2}}])])])


def list_object(name, path, template, r=None, active=True, sideways=False):
    inner = hlist_inner(path) if sideways else vlist_inner(path)
    return obj(name, [r or stretch(), {"type": "ContentUI", "fields": {
        "ContentTemplate": template, "Parent": path + "/Scroll/Viewport/Content"}}], [inner], active)


def category_video_gallery():
    p = PAGES + "/CategoryVideos"
    return page_object("CategoryVideos", 4, "CategoryVideosGallery", [
        label("FeaturedTitle", "Featured", top_strip(70, 10, HEADING_INSET), 46, 3),
        obj("Featured", [top_strip(320, 80), {"type": "FeaturedVideosUI", "fields": {"FeaturedContent": p + "/Featured/List:ContentUI"}}],
            [list_object("List", p + "/Featured/List", T + "/VideoTile", sideways=True)]),
        label("CategoriesTitle", "Categories", top_strip(70, 410, HEADING_INSET), 46, 3),
        obj("Categories", [stretch(0, 0, 0, 480), {"type": "CategoriesVideosUI", "fields": {
            "CategoryContent": p + "/Categories/List:ContentUI"}}],
            [list_object("List", p + "/Categories/List", T + "/CategoryTile")])],
        {"categoriesUI": p + "/Categories:CategoriesVideosUI", "FeaturedVideos": p + "/Featured:FeaturedVideosUI"})


def category_environment_gallery():
    p = PAGES + "/CategoryImages"
    return page_object("CategoryImages", 10, "CategoryEnvironmentGallery", [
        label("Title", "360 image categories", top_strip(80, 10, HEADING_INSET), 46, 3),
        obj("Categories", [stretch(0, 0, 0, 100), {"type": "CategoriesEnvironmentsUI", "fields": {
            "CategoryContent": p + "/Categories/List:ContentUI"}}],
            [list_object("List", p + "/Categories/List", T + "/CategoryTile")])],
        {"categoriesUI": p + "/Categories:CategoriesEnvironmentsUI"})


def videos_in_category():
    p = PAGES + "/CategoryVideoList"
    return page_object("CategoryVideoList", 9, "CategoryVideosPage", [
        obj("Logic", [stretch(), {"type": "VideosUI", "fields": {
            "ContentVideos": p + "/Logic/List:ContentUI", "CategoryTitle": p + "/Logic/Header/Title:Text",
            "Thumb": p + "/Logic/Header:Image"}}], [
            obj("Header", [top_strip(200, 0), image(SURFACE, False)], [label("Title", "", stretch(30, 0, 30, 0), 56, 3)]),
            list_object("List", p + "/Logic/List", T + "/VideoTile", stretch(0, 0, 0, 210))])],
        {"VideosUI": p + "/Logic:VideosUI"})


def images_in_category():
    p = PAGES + "/CategoryImageList"
    return page_object("CategoryImageList", 17, "EnvironmentsGallery", [
        obj("Header", [top_strip(200, 0), image(SURFACE, False)], [label("Title", "", stretch(30, 0, 30, 0), 56, 3)]),
        list_object("List", p + "/List", T + "/EnvironmentTile", stretch(0, 0, 0, 210))],
        {"EnvironmentsContent": p + "/List:ContentUI", "categoryTitle": p + "/Header/Title:Text", "thumb": p + "/Header:Image"})


def scenario_gallery():
    p = PAGES + "/Scenarios"
    return page_object("Scenarios", 15, "ScenarioGallery", [
        label("Title", "Scenarios", top_strip(80, 10, HEADING_INSET), 46, 3),
        list_object("List", p + "/List", T + "/EnvironmentTile", stretch(0, 0, 0, 100))],
        {"ScenariosContent": p + "/List:ContentUI"})


def detail_common(p, extra):
    return [
        obj("Thumbnail", [top_strip(460, 0), image(SURFACE, False)]),
        obj("Author", [rect(80, -520, 100, 100, (0, 1)), image(SURFACE, False)]),
        label("Title", "", rect(150, -520, -420, 100, (0, 1), (1, 1), (0, 0.5)), 52, 3),
        label("Views", "", rect(150, -590, 400, 60, (0, 1), pivot=(0, 0.5)), 36, 3, MUTED),
        label("Description", "", rect(0, -700, -60, 100, (0, 1), (1, 1)), 36, 0, MUTED),
        icon_button("Heart", "heart", "Fav", rect(-80, -520, 110, 110, (1, 1)), [0.5, 0.5, 0.5, 1], path=p + "/Heart", size=64),
        icon_button("Options", "dots-vertical", "Options", rect(-200, -520, 110, 110, (1, 1)), CARD, path=p + "/Options",
                    size=64),
        button("Play360", "Play 360", rect(-260, 220, 460, 130, (0.5, 0)), PRIMARY, path=p + "/Play360", size=46),
        button("PlayVR", "Play VR", rect(260, 220, 460, 130, (0.5, 0)), CARD, path=p + "/PlayVR", size=46),
        button("Download", "", rect(0, 400, 960, 110, (0.5, 0)), CARD, path=p + "/Download", size=40),
        obj("Downloading", [rect(0, 530, 960, 100, (0.5, 0)), image(SURFACE, False)], [
            obj("Bar", [rect(30, -35, 900, 16, (0, 0.5), pivot=(0, 0.5)), image(PRIMARY, False),
                        {"type": "MobileDownloadBar"}]),
            label("Message", "", rect(0, 12, 920, 56), 34)], active=False),
        button("Stored", "", rect(0, 530, 960, 100, (0.5, 0)), SURFACE, path=p + "/Stored", size=36, active=False),
    ] + extra


def video_detail():
    p = PAGES + "/VideoDetail"
    logic = p + "/Logic"
    extra = [
        label("Duration", "", rect(-560, -590, 200, 60, (1, 1), pivot=(0, 0.5)), 36, 3, MUTED),
        obj("Quality", [rect(-260, 650, 420, 100, (0.5, 0)), image(SURFACE)], [
            label("SD", "SD", rect(-170, 0, 80, 80), 36, 4, MUTED),
            label("HD", "HD", rect(170, 0, 80, 80), 36, 4, MUTED),
            obj("Switch", [rect(0, 0, 120, 60), image(PRIMARY), {"type": "MobileCustomToggle", "fields": {
                "toggleButton": p + "/Quality/Switch/Knob:Button", "IsOn": True, "OnColor": PRIMARY, "OffColor": MUTED}}],
                [button("Knob", "", rect(22, 0, 56, 56), TEXT, path=p + "/Quality/Switch/Knob")])]),
        obj("Sync", [rect(260, 650, 420, 100, (0.5, 0)), {"type": "ToggleGroup", "fields": {"allowSwitchOff": True}}], [
            toggle("Marked", "Sync on", rect(-100, 0, 190, 80), p + "/Sync/Marked", ""),
            toggle("Unmarked", "Sync off", rect(100, 0, 190, 80), p + "/Sync/Unmarked", "", True)]),
        obj("Logic", [rect(0, 0, 10, 10), {"type": "VideoViewerUI", "fields": {
            "duration": p + "/Duration:Text", "UI": {
                "syncActive": p + "/Sync/Marked:Toggle", "syncInactive": p + "/Sync/Unmarked:Toggle",
                "DownloadingPanel": p + "/Downloading", "AlreadyDownloadedPanel": p + "/Stored",
                "Play360Btn": p + "/Play360:Button", "PlayVRBtn": p + "/PlayVR:Button",
                "videoThumbnail": p + "/Thumbnail:Image", "authorThumbnail": p + "/Author:Image",
                "videoDescription": p + "/Description:Text", "videoTitle": p + "/Title:Text", "viewsCount": p + "/Views:Text",
                "QualityToggle": p + "/Quality", "Quality": p + "/Quality/Switch:MobileCustomToggle", "Panel": p,
                "favStar": p + "/Heart:Button", "DownloadButton": p + "/Download:Button",
                "downloadBar": p + "/Downloading/Bar:MobileDownloadBar", "Options": p + "/Options:Button",
                "downloadingMessage": p + "/Downloading/Message:Text", "alreadyDownloadedMessage": p + "/Stored/Label:Text",
                "downloadMessage": p + "/Download/Label:Text"}}}]),
    ]
    return page_object("VideoDetail", 5, "VideoViewerPage", detail_common(p, extra), {"videoViewerUI": logic + ":VideoViewerUI"})


def image_detail():
    p = PAGES + "/ImageDetail"
    extra = [obj("Logic", [rect(0, 0, 10, 10), {"type": "EnvironmentDetailUI", "fields": {
        "thumbnail": p + "/Thumbnail:Image", "author": p + "/Author:Image", "title": p + "/Title:Text",
        "description": p + "/Description:Text", "play360Button": p + "/Play360:Button", "playVRButton": p + "/PlayVR:Button",
        "favStar": p + "/Heart:Button", "DownloadingPanel": p + "/Downloading", "AlreadyDownloadedPanel": p + "/Stored",
        "DownloadButton": p + "/Download:Button", "downloadBar": p + "/Downloading/Bar:MobileDownloadBar",
        "Options": p + "/Options:Button", "Panel": p, "downloadingMessage": p + "/Downloading/Message:Text",
        "alreadyDownloadedMessage": p + "/Stored/Label:Text", "downloadMessage": p + "/Download/Label:Text",
        "viewsCount": p + "/Views:Text", "MainUIPanel": MAIN}}])]
    return page_object("ImageDetail", 14, "EnvironmentDetailPage", detail_common(p, extra),
                       {"environmentDetail": p + "/Logic:EnvironmentDetailUI"})


# --- Bars, search bar and sheets.

def top_bar():
    p = MAIN + "/TopBar"
    return obj("TopBar", [top_strip(TOP_H, 0), image(BAR), {"type": "TopBarUI", "fields": {
        "Bar": p, "Profile": p + "/Profile:Button", "usernamebutton": p + "/Name:Button", "BackBtn": p + "/Back:Button",
        "Logo": p + "/Logo:Button", "Sort": p + "/Sort:Button", "Sort_categorygallery": p + "/SortCategory:Button",
        "BarBackground": p + ":Image", "loader": p + "/Busy", "SyncHostToggle": p + "/Sync",
        "startHostButtonCastActive": p + "/Sync/On:Toggle", "startHostButtonCastInactive": p + "/Sync/Off:Toggle",
        "username": p + "/Name/Label:Text", "Profilepic": p + "/Profile:Image", "guestColor": MUTED}}], [
        icon_button("Back", "arrow-left", "Back", rect(90, 0, 120, 120, (0, 0.5)), CARD, path=p + "/Back", size=68,
                    active=False),
        icon_button("Profile", "account", "Me", rect(90, 0, 120, 120, (0, 0.5)), CARD, path=p + "/Profile", size=68),
        button("Name", "Guest", rect(450, 0, 340, 110, (0, 0.5)), BAR, path=p + "/Name", size=42),
        button("Logo", "OrvoVR", rect(-330, 0, 250, 110, (1, 0.5)), BAR, path=p + "/Logo", size=44),
        icon_button("Sort", "sort", "Sort", rect(-100, 0, 130, 110, (1, 0.5)), CARD, path=p + "/Sort", size=64, active=False),
        icon_button("SortCategory", "sort", "Sort", rect(-100, 0, 130, 110, (1, 0.5)), CARD, path=p + "/SortCategory", size=64,
                    active=False),
        label("Busy", "...", rect(-470, 0, 80, 80, (1, 0.5)), 44, 4, PRIMARY, active=False),
        obj("Sync", [rect(-100, 0, 170, 110, (1, 0.5)), {"type": "ToggleGroup"}], [
            toggle("On", "On", rect(-43, 0, 82, 96), p + "/Sync/On", p + "/Sync:ToggleGroup"),
            toggle("Off", "Off", rect(43, 0, 82, 96), p + "/Sync/Off", p + "/Sync:ToggleGroup", on=True)], active=False)])


def search_bar():
    p = MAIN + "/SearchBar"
    return obj("SearchBar", [top_strip(SEARCH_H, TOP_H), image(SURFACE)], [
        obj("Field", [rect(-110, 0, -300, 96, (0, 0.5), (1, 0.5)), image(CARD), {"type": "InputField", "fields": {
            "textComponent": p + "/Field/Text:Text", "placeholder": p + "/Field/Placeholder:Text", "targetGraphic": p + "/Field:Image"}}],
            [label("Placeholder", "Search", stretch(30, 0, 30, 0), 40, 3, MUTED), label("Text", "", stretch(30, 0, 30, 0), 40, 3)]),
        icon_button("Go", "magnify", "Search", rect(-110, 0, 190, 96, (1, 0.5)), PRIMARY, path=p + "/Go", size=64),
        obj("Logic", [rect(0, 0, 10, 10), {"type": "SearchUI", "fields": {
            "searchField": p + "/Field:InputField", "Search": p + "/Go:Button",
            "VideoContent": PAGES + "/Search/Videos:ContentUI", "ImageContent": PAGES + "/Search/Images:ContentUI",
            "ExperienceContent": PAGES + "/Search/Scenarios:ContentUI", "videosView": PAGES + "/Search/Videos",
            "environmentsView": PAGES + "/Search/Images", "experienceView": PAGES + "/Search/Scenarios",
            "NoResultText": MAIN + "/NoResult"}}])])


def search_results():
    p = PAGES + "/Search"
    return [list_object("Videos", p + "/Videos", T + "/VideoTile"),
            list_object("Images", p + "/Images", T + "/EnvironmentTile", active=False),
            list_object("Scenarios", p + "/Scenarios", T + "/EnvironmentTile", active=False)]


def bottom_bar():
    p = MAIN + "/BottomBar"
    g = p + ":ToggleGroup"
    tabs = [("Videos", "play-circle", "Videos", "videoGalleryButton", True),
            ("Images", "panorama", "360", "environmentsGalleryButton", False),
            ("Saved", "bookmark", "Saved", "savedVideosButton", False), ("Sync", "sync", "Sync", "syncHostButton", False),
            ("Scenarios", "compass", "Scenarios", "scenarioButton", False),
            ("Map", "map", "Map", "mapButton", False), ("About", "information-outline", "About", "contactButton", False)]
    width = 1080 / len(tabs)
    children, fields = [], {"BottomPanel": p + ":RectTransform"}
    for i, (name, icon, caption, field, on) in enumerate(tabs):
        children.append(tab_toggle(name, icon, caption, rect(width * i + width / 2, 0, width - 12, BOTTOM_H - 30, (0, 0.5)),
                                   p + "/" + name, g, on))
        fields[field] = p + "/" + name + ":Toggle"
    return obj("BottomBar", [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                                                   "anchoredPosition": [0, 0], "sizeDelta": [0, BOTTOM_H]}},
                             image(BAR), {"type": "ToggleGroup"}, {"type": "BottomBarUI", "fields": fields}], children)


def sheet_buttons(p, specs):
    return [button(n, c, rect(x, y, 440, 120, (0.5, 1)), col, path=p + "/Panel/" + n, size=40) for n, c, x, y, col in specs]


def video_options():
    p = C + "/VideoOptions"
    panel = p + "/Panel"
    return obj("VideoOptions", [stretch(), image(SHADE.alpha(0.6)), {"type": "VideoOptionsUI", "fields": {
        "downloadBarHD": panel + "/BarHD:MobileDownloadBar", "downloadBarSD": panel + "/BarSD:MobileDownloadBar", "UI": {
            "AddToFav": panel + "/AddToFav:Button", "DeleteFromFav": panel + "/DeleteFromFav:Button",
            "DeleteHd": panel + "/DeleteHd:Button", "DeleteSd": panel + "/DeleteSd:Button",
            "DownloadHD": panel + "/DownloadHD:Button", "DownloadSD": panel + "/DownloadSD:Button",
            "Back": panel + "/Close:Button", "Play": panel + "/Play:Button", "Share": panel + "/Share:Button",
            "MainCanvas": p, "Title": panel + "/Title:Text", "Thumb": panel + "/Thumb:Image"}}}], [
        obj("Panel", [rect(0, 0, 1000, 1100, (0.5, 0), pivot=(0.5, 0)), image(SURFACE)], [
            obj("Thumb", [rect(-330, -130, 280, 200, (0.5, 1)), image(CARD, False)]),
            label("Title", "", rect(140, -130, 600, 160, (0.5, 1)), 48, 3),
            obj("BarHD", [rect(-230, 610, 440, 14, (0.5, 0)), image(PRIMARY, False), {"type": "MobileDownloadBar"}]),
            obj("BarSD", [rect(230, 610, 440, 14, (0.5, 0)), image(PRIMARY, False), {"type": "MobileDownloadBar"}]),
        ] + sheet_buttons(p, [
            ("AddToFav", "Add to favourites", -230, -360, PRIMARY), ("DeleteFromFav", "Remove favourite", -230, -360, CARD),
            ("Share", "Share", 230, -360, CARD),
            ("DownloadHD", "Download HD", -230, -500, PRIMARY), ("DeleteHd", "Delete HD", -230, -500, ACCENT),
            ("DownloadSD", "Download SD", 230, -500, PRIMARY), ("DeleteSd", "Delete SD", 230, -500, ACCENT),
            ("Play", "Play", -230, -700, PRIMARY), ("Close", "Close", 230, -700, CARD)]))])


def image_options():
    p = C + "/ImageOptions"
    panel = p + "/Panel"
    return obj("ImageOptions", [stretch(), image(SHADE.alpha(0.6)), {"type": "ImageOptionsUI", "fields": {
        "downloadBar": panel + "/Bar:MobileDownloadBar", "UI": {
            "AddToFav": panel + "/AddToFav:Button", "DeleteFromFav": panel + "/DeleteFromFav:Button",
            "DeleteImage": panel + "/DeleteImage:Button", "DownloadImage": panel + "/DownloadImage:Button",
            "Back": panel + "/Close:Button", "Play": panel + "/Play:Button", "Share": panel + "/Share:Button",
            "MainCanvas": p, "Title": panel + "/Title:Text", "Thumb": panel + "/Thumb:Image"}}}], [
        obj("Panel", [rect(0, 0, 1000, 1000, (0.5, 0), pivot=(0.5, 0)), image(SURFACE)], [
            obj("Thumb", [rect(-330, -130, 280, 200, (0.5, 1)), image(CARD, False)]),
            label("Title", "", rect(140, -130, 600, 160, (0.5, 1)), 48, 3),
            obj("Bar", [rect(0, 510, 900, 14, (0.5, 0)), image(PRIMARY, False), {"type": "MobileDownloadBar"}]),
        ] + sheet_buttons(p, [
            ("AddToFav", "Add to favourites", -230, -360, PRIMARY), ("DeleteFromFav", "Remove favourite", -230, -360, CARD),
            ("Share", "Share", 230, -360, CARD),
            ("DownloadImage", "Download", -230, -500, PRIMARY), ("DeleteImage", "Delete", -230, -500, ACCENT),
            ("Play", "Open", -230, -700, PRIMARY), ("Close", "Close", 230, -700, CARD)]))])


def sort_sheet():
    p = C + "/Sort/Sheet"
    panel = p + "/Panel"
    g = panel + ":ToggleGroup"
    options = [("TitleAsc", "Title A to Z", "SortByTitleAsc"), ("TitleDes", "Title Z to A", "SortByTitleDes"),
               ("ModifiedAsc", "Oldest change first", "SortByLastModifiedAsc"),
               ("ModifiedDes", "Newest change first", "SortByLastModifiedeDes"), ("Views", "Most viewed", "SortByViews")]
    fields = {"Done": panel + "/Done:Button", "Cancel": panel + "/Cancel:Button", "SortTab": p,
              "VideoPlayerUIManager": "Hub:VideoPlayerUIManager"}
    children = [label("Title", "Sort by", rect(0, -80, 900, 100, (0.5, 1)), 52)]
    for i, (name, caption, field) in enumerate(options):
        children.append(toggle(name, caption, rect(0, -200 - i * 130, 900, 110, (0.5, 1)), panel + "/" + name, g, i == 0))
        fields[field] = panel + "/" + name + ":Toggle"
    children += [button("Done", "Done", rect(-230, 110, 420, 120, (0.5, 0)), PRIMARY, path=panel + "/Done"),
                 button("Cancel", "Cancel", rect(230, 110, 420, 120, (0.5, 0)), CARD, path=panel + "/Cancel")]
    return obj("Sort", [stretch(), {"type": "SortUI", "fields": fields}], [
        obj("Sheet", [stretch(), image(SHADE.alpha(0.6))],
            [obj("Panel", [rect(0, 0, 1000, 1100, (0.5, 0), pivot=(0.5, 0)), image(SURFACE), {"type": "ToggleGroup"}], children)],
            active=False)])


# The portrait reference layout; wider screens follow their height, taller ones their width, so the
# pages neither spill sideways nor leave bands.
def responsive_scaler():
    def setting(match):
        return {"Enabled": True, "MatchWidthOrHeight": {"Enabled": True, "Value": match}}
    return {"type": "ResponsiveCanvasScaler", "fields": {
        "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5, "_settingGroup": {
            "Default": {"ReferenceResolution": {"Value": [1080, 1920]}, "MatchWidthOrHeight": {"Value": 0.5}},
            "AspectRatios": [setting(1), setting(0.75), setting(0.5), setting(0)]}}}


def scene():
    from pages.upload import upload_pages
    uploads, upload_templates = upload_pages()
    pages = [accounts.login_page(), contact_page(), saved_page(), category_video_gallery(), video_detail(),
             page_object("Search", 6, "MobilePaginatorPage", search_results()), accounts.profile_page(), videos_in_category(),
             category_environment_gallery(), image_detail(), scenario_gallery(), images_in_category(),
             map_page.page(), scenario_page.page(), sync_page()] + uploads
    page_paths = [PAGES + "/" + p["name"] + ":" + p["components"][2]["type"] for p in pages]
    hub = obj("Hub", [{"type": "VideoPlayerUIManager", "fields": {
        "MainUIPanel": MAIN, "SearchBar": MAIN + "/SearchBar", "VideoViewer": PAGES + "/VideoDetail/Logic:VideoViewerUI",
        "SavedVideos": PAGES + "/Saved/Logic:SavedVideosUI", "bottomBar": MAIN + "/BottomBar:BottomBarUI",
        "pagesList": page_paths}}])
    canvas = obj("Canvas", [{"type": "RectTransform"}, {"type": "Canvas"},
                            responsive_scaler(),
                            {"type": "GraphicRaycaster"}], [
        obj("MainUI", [stretch(), image(BG)], [
            obj("Pages", [stretch(0, BOTTOM_H, 0, PAGE_TOP)], pages),
            label("NoResult", "Nothing found. Try another word.", rect(0, -PAGE_TOP - 60, 1000, 80, (0.5, 1)), 40, 4, MUTED,
                  active=False),
            top_bar(), search_bar(), bottom_bar()]),
        video_options(), image_options(), sort_sheet(), accounts.crop_dialog()])
    templates = obj("Templates", [], [video_tile(), picture_tile("CategoryTile", "MobileCategoryButton", "Title"),
                                      picture_tile("EnvironmentTile", "MobileEnvironmentButton", "title"),
                                      scenario_page.picture_template()] + sync_row_templates() + upload_templates,
                    active=False)
    core = [
        obj("Connectivity", [{"type": "InternetController", "fields": {"CheckTime": 5}}]),
        obj("Files", [{"type": "FileController"}, {"type": "ContentDownloader"}, {"type": "ImageManager"}]),
        obj("Backend", [{"type": "OrvoVRFirebaseConfig"},
                        {"type": "FirebaseDatabaseOrvovr", "fields": {"firebaseConfig": "Backend:OrvoVRFirebaseConfig"}},
                        {"type": "FirebaseActivityLogger"}, {"type": "OrvoPlayerLibrary"}, {"type": "UserController"}]),
        obj("Events", [{"type": "EventSystem"}]),
        scenes_manager(),
        scenario_page.bundle_services(),
        sync_network(),
    ]
    scene = add_on_top(add_button_sounds(
        add_popups(add_player_view({"objects": core + [hub, canvas, templates]}, sys.modules[__name__]), sys.modules[__name__])),
        sys.modules[__name__])
    return theme_scene(scene)


# The pages kept in their own modules use the helpers above, so they are imported once those exist.
from pages import accounts  # noqa: E402
from pages.audio import add_button_sounds  # noqa: E402
from pages import map as map_page, scenario as scenario_page  # noqa: E402
from pages.player import add_player_view  # noqa: E402
from pages.on_top import add_on_top  # noqa: E402
from pages.popups import add_popups  # noqa: E402
from pages.scenes import scenes_manager  # noqa: E402
from pages.sync import sync_network, sync_page, sync_row_templates  # noqa: E402


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Phone.json")
    with open(out, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")
