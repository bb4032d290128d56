"""The map page: the map view with its pins, the dimming layer that closes the info card, and the card."""
import make_phone_scene as base

CARD_H = 420
# Below the screen's bottom edge, out of sight while no pin is chosen.
CARD_CLOSED_Y = -(CARD_H + base.BOTTOM_H + 40)
# The demo catalogue's located items lie in one harbour; the map opens on it.
START = {"longitude": 174.765, "latitude": -36.847, "zoom": 13}


def card(p):
    c = p + "/Card"
    return base.obj("Card", [base.rect(0, CARD_CLOSED_Y, 1040, CARD_H, (0.5, 0), pivot=(0.5, 0)), base.image(base.SURFACE),
                             {"type": "MapMarkerInfoUI", "fields": {
                                 "thumbnail": c + "/Thumbnail:Image", "author": c + "/Author:Image", "title": c + "/Title:Text",
                                 "showMoreButton": c + "/ShowMore:Button", "showMoreButton2": c + "/Thumbnail:Button",
                                 "fav": c + "/Heart"}}], [
        base.obj("Thumbnail", [base.rect(30, 0, 400, 300, (0, 0.5), pivot=(0, 0.5)), base.image(base.CARD),
                               {"type": "Button", "fields": {"targetGraphic": c + "/Thumbnail:Image"}}]),
        base.label("Title", "", base.rect(460, 90, 540, 140, (0, 0.5), pivot=(0, 0.5)), 44, 3),
        base.obj("Author", [base.rect(460, -30, 90, 90, (0, 0.5), pivot=(0, 0.5)), base.image(base.CARD, False)]),
        base.button("Heart", "Fav", base.rect(-80, -30, 110, 110, (1, 0.5)), [0.5, 0.5, 0.5, 1], path=c + "/Heart", size=36),
        base.button("ShowMore", "Show more", base.rect(-200, -140, 340, 100, (1, 0.5)), base.PRIMARY, path=c + "/ShowMore",
                    size=38)])


def page():
    p = base.PAGES + "/Map"
    m = p + "/Map"
    fields = dict(START, locationService=m + ":LocationService")
    return base.page_object("Map", 13, "MobileMapGalleryPage", [
        # The hub hides the search bar on this page; the map takes its place.
        base.obj("Map", [base.stretch(0, 0, 0, -base.SEARCH_H), {"type": "RawImage", "fields": {"raycastTarget": True}}, {"type": "RectMask2D"},
                         {"type": "LocationService", "fields": {"markerScale": 1.2}}, {"type": "MapView", "fields": fields}], [
            # Under the pins, which stay tappable while the card is open.
            base.obj("Deselect", [base.stretch(), base.image([0, 0, 0, 0]), {"type": "Button"}], active=False)]),
        base.obj("Gallery", [base.rect(0, 0, 10, 10),
                             {"type": "PinControllersUI", "fields": {"_map": m + ":MapView", "_locationService": m + ":LocationService"}},
                             {"type": "MapGalleryUI", "fields": {"deselectButton": m + "/Deselect:Button",
                                                                 "mapMarkerInfo": p + "/Card:MapMarkerInfoUI"}}]),
        card(p)])
