"""The phone's sync page: host or join, hosting state, the devices that joined and the videos marked for
sync; its row templates; and the sync host's network objects the page drives."""


def screen_fields(p, s):
    """The sync screen's scene references: the page at `p`, its host panel at `s`."""
    return {
        "noDevicesConnectedMessage": s + "/NoDevices", "OfflineSyncMessage": s + "/Offline",
        "SyncLoadingMessage": s + "/Loading", "cantHostPopup": p + "/CantHost", "noVideoMessage": s + "/Videos/NoVideo",
        "devicepanel": s + "/Devices", "videoListPanel": s + "/Videos", "clientObject": "Sync/Client",
        "HostControllerObject": "Sync/HostController", "VideoHostControllerObject": "Sync/VideoHostController",
        "server_client": p + "/Mode", "SyncButtonTopbar": "Canvas/MainUI/TopBar/Sync", "clientpanel": p + "/Client",
        "serverpanel": s, "ClientEnterRoom": p + "/Client/InRoom", "ClientExitRoom": p + "/Client/Listening",
        "offlineSyncButton": s + "/Offline/Start:Button", "cantHostPopupAcceptButton": p + "/CantHost/Card/Ok:Button",
        "retrySyncButton": p + "/CantHost/Card/Retry:Button", "stopButton": s + "/StopAll:Button",
        "server": p + "/Mode/Host:Toggle", "client": p + "/Mode/Join:Toggle",
        "videoContent": s + "/Videos/List/Scroll/Viewport/Content", "devicesContent": s + "/Devices/Content",
        "syncVideoTemplate": "Templates/SyncVideoRow:SyncVideo", "syncDeviceTemplate": "Templates/SyncDeviceRow:SyncHostDeviceUI",
        "roomManager": "Sync/Network:SyncHostRoomManager"}


def sync_page():
    from make_phone_scene import (ACCENT, CARD, MUTED, PAGES, PRIMARY, SHADE, SURFACE, TEXT, button, image, label, obj,
                                  page_object, rect, stretch, toggle, top_strip, vlist_inner)
    p = PAGES + "/SyncHost"
    s = p + "/Server"
    group = p + "/Mode:ToggleGroup"
    mode = obj("Mode", [top_strip(120), image(SURFACE), {"type": "ToggleGroup"}], [
        toggle("Host", "Host a group", rect(-265, 0, 500, 96), p + "/Mode/Host", group, on=True),
        toggle("Join", "Join a group", rect(265, 0, 500, 96), p + "/Mode/Join", group)])
    devices = obj("Devices", [rect(0, 420, 1080, 420)], [
        label("Heading", "Devices", rect(60, 180, 500, 60, pivot=(0, 0.5), amin=(0, 0.5)), 44, 3),
        obj("Content", [rect(0, -30, 1080, 360), {"type": "VerticalLayoutGroup", "fields": {
            "spacing": 16, "padding": {"left": 30, "right": 30, "top": 0, "bottom": 0}, "childForceExpandWidth": True,
            "childForceExpandHeight": False, "childControlWidth": True, "childControlHeight": False}}])], active=False)
    videos = obj("Videos", [stretch(0, 0, 0, 700)], [
        label("Heading", "Videos to sync", rect(60, -40, 500, 60, (0, 1), pivot=(0, 0.5)), 44, 3),
        obj("List", [stretch(0, 0, 0, 80)], [vlist_inner(s + "/Videos/List")]),
        label("NoVideo", "No videos marked for sync yet. Mark one on its detail page.", rect(0, 0, 940, 160), 40, 4,
              MUTED, active=False)], active=False)
    server = obj("Server", [stretch(0, 0, 0, 130)], [
        obj("Offline", [rect(0, 470, 1000, 300)], [
            label("Text", "Not hosting. Start a sync group so headsets on this network can join.",
                  rect(0, 70, 940, 140), 40, 4, MUTED),
            button("Start", "Start syncing", rect(0, -80, 600, 120), PRIMARY, path=s + "/Offline/Start", size=44)]),
        label("Loading", "Listening for another host on this network...", rect(0, 520, 940, 120), 40, 4, MUTED,
              active=False),
        label("NoDevices", "Hosting. Waiting for headsets to join...", rect(0, 520, 940, 120), 40, 4, MUTED,
              active=False),
        devices,
        button("StopAll", "Stop all", rect(-150, 600, 240, 90, (1, 0.5)), ACCENT, path=s + "/StopAll", size=38,
               active=False),
        videos])
    client = obj("Client", [stretch(0, 0, 0, 130)], [
        label("Listening", "Listening for a host on this network...", rect(0, 300, 940, 140), 44, 4, MUTED),
        label("InRoom", "Joined a sync group. The host phone drives playback.", rect(0, 300, 940, 140), 44, 4, TEXT,
              active=False)], active=False)
    popup = obj("CantHost", [stretch(), image(SHADE.alpha(0.6))], [
        obj("Card", [rect(0, 0, 900, 520), image(CARD)], [
            label("Text", "Another phone already hosts a sync group on this network.", rect(0, 110, 800, 200), 44),
            button("Ok", "OK", rect(-210, -150, 360, 120), SURFACE, path=p + "/CantHost/Card/Ok", size=42),
            button("Retry", "Try again", rect(210, -150, 360, 120), PRIMARY, path=p + "/CantHost/Card/Retry", size=42)])],
        active=False)
    return page_object("SyncHost", 3, "MobileSyncHostPage", [mode, server, client, popup],
                       {"synchostUI": "Sync/Screen:SyncHostUI"})


def sync_row_templates():
    from make_phone_scene import (ACCENT, BG, CARD, MUTED, PRIMARY, SURFACE, T, button, image, label, obj, rect,
                                  stretch)
    v = T + "/SyncVideoRow"
    video_row = obj("SyncVideoRow", [rect(0, 0, 1000, 220), image(CARD), {"type": "SyncVideo", "fields": {
        "Thumbnail": v + "/Thumbnail:Image", "title": v + "/Title:Text", "duration": v + "/Duration:Text",
        "playButton": v + "/Play", "pauseButton": v + "/Pause", "muteButton": v + "/Mute", "unmuteButton": v + "/Unmute",
        "progressBar": v + "/Progress:ProgressBar", "off": v + "/Off:SyncVideoOff"}}], [
        obj("Thumbnail", [rect(20, 0, 300, 180, (0, 0.5), pivot=(0, 0.5)), image(SURFACE),
                          {"type": "Button", "fields": {"targetGraphic": v + "/Thumbnail:Image",
                                                        "onClick": [{"target": v, "method": "OnThumb"}]}}]),
        label("Title", "", rect(350, 50, 380, 70, (0, 0.5), pivot=(0, 0.5)), 38, 3),
        label("Duration", "", rect(350, -10, 200, 50, (0, 0.5), pivot=(0, 0.5)), 32, 3, MUTED),
        obj("Progress", [rect(350, -65, 400, 14, (0, 0.5), pivot=(0, 0.5)), image(SURFACE, False),
                         {"type": "ProgressBar", "fields": {"target": v + "/Progress/Fill:RectTransform"}}], [
            obj("Fill", [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
                                                               "anchoredPosition": [0, 0], "sizeDelta": [0, 0],
                                                               "localScale": [0, 1]}}, image(PRIMARY, False)])]),
        button("Play", "Play", rect(-195, 0, 150, 110, (1, 0.5)), PRIMARY, [{"target": v, "method": "OnPlay"}],
               v + "/Play", 36),
        button("Pause", "Pause", rect(-195, 0, 150, 110, (1, 0.5)), PRIMARY, [{"target": v, "method": "OnPause"}],
               v + "/Pause", 36, active=False),
        button("Mute", "Mute", rect(-60, 0, 100, 110, (1, 0.5)), SURFACE, [{"target": v, "method": "OnMute"}],
               v + "/Mute", 30),
        button("Unmute", "Sound", rect(-60, 0, 100, 110, (1, 0.5)), SURFACE, [{"target": v, "method": "OnUnmute"}],
               v + "/Unmute", 30, active=False),
        obj("Off", [stretch(), image(BG.alpha(0.92)), {"type": "SyncVideoOff", "fields": {
            "title": v + "/Off/Title:Text", "duration": v + "/Off/Duration:Text", "Thumbnail": v + "/Off/Thumbnail:Image"}}], [
            obj("Thumbnail", [rect(20, 0, 300, 180, (0, 0.5), pivot=(0, 0.5)), image(SURFACE, False)]),
            label("Title", "", rect(350, 50, 380, 70, (0, 0.5), pivot=(0, 0.5)), 38, 3, MUTED),
            label("Duration", "", rect(350, -10, 200, 50, (0, 0.5), pivot=(0, 0.5)), 32, 3, MUTED),
            label("Hint", "Start syncing to play", rect(-170, 0, 300, 60, (1, 0.5)), 32, 5, MUTED)])])
    d = T + "/SyncDeviceRow"
    device_row = obj("SyncDeviceRow", [rect(0, 0, 1000, 160), image(SURFACE), {"type": "SyncHostDeviceUI", "fields": {
        "deviceName": d + "/Name:Text", "playButton": d + "/Play", "pauseButton": d + "/Pause",
        "batteryStatus": d + "/Battery:SyncHostDeviceBatteryUI", "playProgress": d + "/Progress/Fill:Image"}}], [
        label("Name", "", rect(30, 35, 420, 60, (0, 0.5), pivot=(0, 0.5)), 38, 3),
        obj("Battery", [rect(30, -35, 100, 44, (0, 0.5), pivot=(0, 0.5)), image(CARD, False),
                        {"type": "SyncHostDeviceBatteryUI", "fields": {
                            "batteryStatus": d + "/Battery/Level:Image", "lowBattWarning": d + "/Battery/Low:Image",
                            "chargingIcon": d + "/Battery/Charging:Image", "lowBattColor": ACCENT,
                            "okColor": [0.298, 0.741, 0.447, 1]}}], [
            obj("Level", [stretch(4, 4, 4, 4), {"type": "Image", "fields": {"color": [0.298, 0.741, 0.447, 1],
                                                                           "raycastTarget": False, "type": 3,
                                                                           "fillMethod": 0}}]),
            obj("Low", [rect(80, 0, 40, 40), image(ACCENT, False)], [label("Mark", "!", stretch(), 32)], active=False),
            obj("Charging", [rect(130, 0, 40, 40), image(PRIMARY, False)], [label("Mark", "+", stretch(), 32)],
                active=False)]),
        obj("Progress", [rect(210, -35, 300, 14, (0, 0.5), pivot=(0, 0.5)), image(CARD, False)], [
            obj("Fill", [stretch(), {"type": "Image", "fields": {"color": PRIMARY, "raycastTarget": False, "type": 3,
                                                                 "fillMethod": 0, "fillAmount": 0}}])]),
        button("Play", "Play", rect(-330, 0, 150, 100, (1, 0.5)), PRIMARY, [{"target": d, "method": "OnPlay"}],
               d + "/Play", 34),
        button("Pause", "Pause", rect(-330, 0, 150, 100, (1, 0.5)), PRIMARY, [{"target": d, "method": "OnPause"}],
               d + "/Pause", 34, active=False),
        button("Resync", "Re-sync", rect(-120, 0, 200, 100, (1, 0.5)), CARD, [{"target": d, "method": "OnResync"}],
               d + "/Resync", 34)])
    return [video_row, device_row]


def sync_network():
    """The sync host's objects: discovery and room manager, the host and client sides, the device template,
    and the screen's logic, kept active so that it starts with the scene rather than with its page."""
    from make_phone_scene import PAGES, obj
    p = PAGES + "/SyncHost"
    return obj("Sync", [], [
        obj("Screen", [{"type": "SyncHostUI", "fields": screen_fields(p, p + "/Server")}]),
        obj("DeviceTemplate", [{"type": "NetworkIdentity"}, {"type": "SyncHostNetworkInstance"}], active=False),
        obj("Network", [{"type": "OverriddenNetworkDiscovery"},
                        {"type": "SyncHostRoomManager", "fields": {"playerPrefab": "Sync/DeviceTemplate"}}]),
        obj("HostController", [{"type": "SyncHostController", "fields": {"HostController": "Sync/HostController"}}]),
        obj("VideoHostController", [{"type": "VideoSyncHostController"}]),
        obj("Client", [{"type": "SyncHostClientController"}], active=False)])
