"""The scenario detail page, its gallery picture frame and the bundle services that download and open
a scenario's content bundle."""
import make_phone_scene as base

GALLERY_H = 520


def gallery(p):
    g = p + "/Gallery"
    return base.obj("Gallery", [base.top_strip(GALLERY_H, 0), base.image(base.SURFACE, False),
                                {"type": "ScrollRect", "fields": {"content": g + "/Viewport/Content:RectTransform",
                                                                  "viewport": g + "/Viewport:RectTransform",
                                                                  "horizontal": True, "vertical": False, "inertia": False}},
                                {"type": "HorizontalScrollSnap", "fields": {
                                    "scroll": g + ":ScrollRect", "previousButton": g + "/Previous:Button",
                                    "nextButton": g + "/Next:Button"}}], [
        base.obj("Viewport", [base.stretch(), {"type": "RectMask2D"}], [
            base.obj("Content", [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                                                       "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}},
                                 {"type": "HorizontalLayoutGroup", "fields": {"spacing": 0, "childForceExpandWidth": False,
                                                                              "childForceExpandHeight": False}},
                                 {"type": "ContentSizeFitter", "fields": {"horizontalFit": 2}}])]),
        base.button("Previous", "<", base.rect(70, 0, 100, 140, (0, 0.5)), base.SHADE.alpha(0.45), path=g + "/Previous", size=56),
        base.button("Next", ">", base.rect(-70, 0, 100, 140, (1, 0.5)), base.SHADE.alpha(0.45), path=g + "/Next", size=56)],
        active=False)


def page():
    p = base.PAGES + "/ScenarioDetail"
    return base.page_object("ScenarioDetail", 16, "ScenarioDetailPage", [
        gallery(p),
        base.obj("Author", [base.rect(80, -GALLERY_H - 70, 100, 100, (0, 1)), base.image(base.CARD, False)]),
        base.label("Title", "", base.rect(150, -GALLERY_H - 70, -200, 100, (0, 1), (1, 1), (0, 0.5)), 52, 3),
        base.label("Description", "", base.rect(0, -GALLERY_H - 260, -60, 240, (0, 1), (1, 1)), 38, 0, base.MUTED),
        base.button("Play", "Play", base.rect(0, 220, 960, 140, (0.5, 0)), base.PRIMARY, path=p + "/Play", size=48),
        base.button("Delete", "Delete download", base.rect(0, 70, 960, 110, (0.5, 0)), base.CARD, path=p + "/Delete", size=40,
                    active=False),
        base.label("Busy", "Downloading...", base.rect(0, 400, 960, 70, (0.5, 0)), 38, 4, base.PRIMARY, active=False),
        base.label("Message", "", base.rect(0, 400, 960, 70, (0.5, 0)), 38, 4, base.ACCENT, active=False),
        base.obj("Logic", [base.rect(0, 0, 10, 10), {"type": "ScenarioDetailUI", "fields": {
            "author": p + "/Author:Image", "title": p + "/Title:Text", "description": p + "/Description:Text",
            "downloadProgress": p + "/Busy", "downloadMessage": p + "/Message:Text", "deleteButton": p + "/Delete:Button",
            "playVRButton": p + "/Play:Button", "playbtnText": p + "/Play/Label:Text",
            "ThumbnailTemplate": base.T + "/ScenarioPicture", "ThumbnailContainer": p + "/Gallery/Viewport/Content",
            "horizontalscrollsnap": p + "/Gallery:HorizontalScrollSnap"}}])],
        {"scenarioDetail": p + "/Logic:ScenarioDetailUI"})


def picture_template():
    return base.obj("ScenarioPicture", [base.rect(0, 0, 1080, GALLERY_H, (0, 0.5), pivot=(0, 0.5))],
                    [base.obj("Picture", [base.stretch(), {"type": "Image", "fields": {"raycastTarget": False,
                                                                                         "preserveAspect": True}}])])


def bundle_services():
    return base.obj("Bundles", [{"type": "AssetBundleManager", "fields": {"scenemanager": "Scenes:OrvoPlayerScenesManager"}},
                                {"type": "ExperienceLoader", "fields": {"leaveapp": "Bundles:UILeaveAppRequest"}},
                                {"type": "UILeaveAppRequest", "fields": {"load": "Bundles:ExperienceLoader"}}])
