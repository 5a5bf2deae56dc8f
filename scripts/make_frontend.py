#!/usr/bin/env python3
"""Writes the screens before play:
  content/scenes/splash.json      the first screen, its loading bar, consent and About
  content/scenes/profile.json     consent, the farmer's profile and the country panel
  content/scenes/main_menu.json   the main menu, its panels, daily rewards and the reward box
Layout is in units of the 1280x720 reference screen; elements anchored to an edge follow
it out on wider phones. Change this script, not the JSON."""

import json
import os

import out_root

ROOT = os.path.join(out_root.ROOT, "content", "scenes")

# Colours of the farm.
# A new player's coins: with the rewards of levels 1-4 (100 + 150 + 200 + 250) they reach the
# second tractor's 2500, so that tractor is a goal of the first few levels.
FIRST_RUN_COINS = 1800

SKY = "#8fc9e8"
FIELD = "#6b9a3a"
DARK_FIELD = "#4f7a2a"
SOIL = "#7a5230"
CREAM = "#f4ebc8"
CARD = "#2e4a30"
CARD_EDGE = "#1f3320"
GREEN = "#3a8d2c"
# Deep enough for white labels to read on it (a contrast of 4.5).
ORANGE = "#a96521"
BLUE = "#2c6d9d"
RED = "#b5392f"
GREY = "#5c6660"
GOLD = "#f2c230"
WHITE = "#ffffff"
DIM = [0, 0, 0, 0.6]

PRIVACY_URL = "https://furrow.example.org/privacy"
MORE_GAMES_URL = "https://furrow.example.org/games"


def rect(anchor=(0.5, 0.5), size=(100, 100), offset=(0, 0), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "UiRect", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
        "size": list(size), "offset": list(offset), "pivot": list(pivot)}}


def fill():
    return rect((0, 0), (0, 0), anchor_max=(1, 1))


def screen():
    """The whole screen, under a notch too: for backdrops and dimming, never for controls."""
    r = fill()
    r["fields"]["fillsScreen"] = True
    return r


def image(colour, sprite=None, touches=True):
    fields = {"color": colour}
    if sprite:
        fields["sprite"] = sprite
    if not touches:
        fields["catchesTouches"] = False
    return {"type": "Image", "fields": fields}


def text(value, size=28, colour=WHITE):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": colour}}


def node(name, components, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


def label(value, font=28, colour=WHITE, name="Label", **kw):
    return node(name, [rect(**kw) if kw else fill(), text(value, font, colour)])


def box_caption(value):
    """Above a reward-box counter: what the number counts, so it is not read as the balance."""
    return label(value, 20, CREAM, name="Caption", anchor=(0.5, 1), size=(300, 26), offset=(0, 16))


def call(target, op, arg=None):
    c = {"target": target, "call": op}
    if arg is not None:
        c["arg"] = arg
    return c


def button(name, caption, calls, anchor=(0.5, 0.5), size=(240, 80), offset=(0, 0), colour=GREEN,
           font=30, interactable=True, children=None, pivot=(0.5, 0.5)):
    fields = {"onClick": calls}
    if not interactable:
        fields["interactable"] = False
    kids = list(children or [])
    if caption is not None:
        kids.append(label(caption, font))
    return node(name, [rect(anchor, size, offset, pivot), image(colour), {"type": "Button", "fields": fields}], kids)


def back(calls):
    return {"type": "BackAction", "fields": {"onBack": calls}}


def dialog(name, card_size, children, back_calls, active=False, card_colour=CARD):
    """A full-screen dimming that takes touches, with its card (`Dialog`) first."""
    return node(name, [screen(), image(DIM), back(back_calls)], [
        node("Dialog", [rect(size=card_size), image(card_colour)], children)], active=active)


def canvas(children, sort=0, extra=None, name="Canvas", active=True):
    comps = [{"type": "Canvas", "fields": {"sortOrder": sort} if sort else {}}, fill()]
    comps += extra or []
    return node(name, comps, children, active=active)


def coin(name="Coin", anchor=(0, 0.5), size=(46, 46), offset=(30, 0)):
    return node(name, [rect(anchor, size, offset), image(GOLD, "coin")])


def tick(name, anchor=(1, 0.5), offset=(40, 0)):
    return node(name, [rect(anchor, (44, 44), offset), image(GREEN, "disc")], [label("\u2713", 30)], active=False)


# A farm picture for the splash and the menu: sky, sun, hills, ploughed rows and a tractor.
def farm_scene(tractor_at=(0.22, 0.3), tractor_size=1.0, sun_at=(0.82, 0.8), sun_size=120):
    rows = []
    for i in range(6):
        rows.append(node(f"Row {i}", [rect((0, 0), (0, 10), (0, 22 + i * 30), (0.5, 0.5), (1, 0)), image(SOIL)]))
    return [
        node("Sky", [fill(), image(SKY)]),
        node("Sun", [rect(sun_at, (sun_size, sun_size)), image("#ffe27a", "disc")]),
        node("Hill Left", [rect((0.2, 0.3), (760, 300)), image("#7fb04a", "disc")]),
        node("Hill Right", [rect((0.75, 0.28), (900, 320)), image("#6aa03e", "disc")]),
        node("Field", [rect((0, 0), (0, 0), anchor_max=(1, 0.33)), image(FIELD)], rows),
        tractor("Tractor", tractor_at, tractor_size),
    ]


def tractor(name, anchor, k):
    def part(n, size, offset, colour, sprite=None):
        return node(n, [rect((0.5, 0.5), (size[0] * k, size[1] * k), (offset[0] * k, offset[1] * k)),
                        image(colour, sprite or "square", touches=False)])
    return node(name, [rect(anchor, (260 * k, 200 * k))], [
        part("Body", (170, 70), (10, -10), "#c62828"),
        part("Bonnet", (90, 50), (90, -20), "#c62828"),
        part("Cab", (80, 90), (-30, 60), "#37474f"),
        part("Window", (56, 60), (-30, 66), "#b3e5fc"),
        part("Exhaust", (12, 50), (110, 20), "#424242"),
        part("Rear Wheel", (120, 120), (-55, -55), "#212121", "disc"),
        part("Rear Hub", (46, 46), (-55, -55), GOLD, "disc"),
        part("Front Wheel", (70, 70), (95, -80), "#212121", "disc"),
        part("Front Hub", (26, 26), (95, -80), GOLD, "disc"),
    ])


# ---------------------------------------------------------------- splash

def splash():
    consent_calls = [call("Canvas/ConsentPanel", "Object.setActive", False)]
    about = dialog("AboutPanel", (720, 400), [
        label("furrow", 48, GOLD, name="Title", anchor=(0.5, 1), size=(600, 70), offset=(0, -60)),
        label("A tractor-farming game: walk to the tractor, hitch your tools, bring in the harvest "
              "and finish every job before the clock runs out.", 26, WHITE, name="Body",
              anchor=(0.5, 0.5), size=(620, 150), offset=(0, 15)),
        button("CloseButton", "CLOSE", [call("Canvas/AboutPanel", "Object.setActive", False)],
               anchor=(0.5, 0), size=(200, 64), offset=(0, 60), colour=ORANGE, font=28),
    ], [call("Canvas/AboutPanel", "Object.setActive", False)])
    consent = dialog("ConsentPanel", (760, 440), [
        label("Your privacy", 40, GOLD, name="Title", anchor=(0.5, 1), size=(600, 60), offset=(0, -50)),
        label("furrow keeps your progress on this device. Adverts may use your data to show offers "
              "that suit you. Do you agree?", 26, WHITE, name="Body", anchor=(0.5, 0.5), size=(660, 140),
              offset=(0, 30)),
        button("PrivacyLink", "Read the privacy policy", [call("SplashManager", "Splash.PrivacyPolicyLink",
                                                               PRIVACY_URL)],
               anchor=(0.5, 0.5), size=(360, 44), offset=(0, -70), colour=CARD_EDGE, font=22),
        button("YesButton", "YES", [call("SplashManager", "Splash.Consent_Yes")],
               anchor=(0.5, 0), size=(200, 70), offset=(-120, 60), colour=GREEN),
        button("NoButton", "NO", [call("SplashManager", "Splash.Consent_No")],
               anchor=(0.5, 0), size=(200, 70), offset=(120, 60), colour=RED),
    ], consent_calls)
    splash_panel = node("SplashPanel", [screen()], farm_scene() + [
        label("furrow", 110, CREAM, name="Title", anchor=(0.62, 0.7), size=(700, 140)),
        label("tractor farming", 34, WHITE, name="Subtitle", anchor=(0.62, 0.57), size=(700, 50)),
    ])
    loading = node("LoadingPanel", [rect((0, 0), (0, 110), (0, 55), (0.5, 0.5), (1, 0))], [
        node("LoadingBar", [rect((0.5, 0.5), (700, 26), (0, -12)), image("#2b2b2b"),
                            {"type": "Slider", "fields": {"minValue": 0, "maxValue": 100, "value": 0,
                                                          "interactable": False}}]),
        label("LOADING....0%", 26, WHITE, name="LoadingText", anchor=(0.5, 0.5), size=(500, 36), offset=(0, 26)),
    ], active=False)
    corner = [
        button("AboutButton", "ABOUT", [call("Canvas/AboutPanel", "Object.setActive", True)],
               anchor=(1, 1), size=(170, 60), offset=(-105, -50), colour=BLUE, font=26),
        button("PrivacyButton", "PRIVACY", [call("Canvas/ConsentPanel", "Object.setActive", True)],
               anchor=(1, 1), size=(170, 60), offset=(-290, -50), colour=CARD, font=26),
    ]
    return {"objects": [
        {"include": "scenes/shared/save_warning.json"},
        {"include": "scenes/shared/services.json"},
        node("SplashManager", [{"type": "Splash", "fields": {
            "splash_Panel": "Canvas/SplashPanel", "Consent_Panel": "Canvas/ConsentPanel", "isLoading": True,
            "LoadingSlider": "Canvas/LoadingPanel/LoadingBar", "loading_Text": "Canvas/LoadingPanel/LoadingText",
            "loadingPanel": "Canvas/LoadingPanel"}}]),
        canvas([splash_panel, loading] + corner + [about, consent]),
    ]}


# ---------------------------------------------------------------- profile

COUNTRIES = ["FR", "DE", "IT", "ES", "IE", "NL", "BE", "AT", "PL", "UA",
             "SE", "NO", "DK", "FI", "CH", "JP", "BD", "IN", "NG", "RU"]
NAMES = {"FR": "France", "DE": "Germany", "IT": "Italy", "ES": "Spain", "IE": "Ireland", "NL": "Netherlands",
         "BE": "Belgium", "AT": "Austria", "PL": "Poland", "UA": "Ukraine", "SE": "Sweden", "NO": "Norway",
         "DK": "Denmark", "FI": "Finland", "CH": "Switzerland", "JP": "Japan", "BD": "Bangladesh",
         "IN": "India", "NG": "Nigeria", "RU": "Russia"}
TILE_OFF = {"sprite": "", "color": "#3d5e3f"}
TILE_ON = {"sprite": "", "color": ORANGE}
GENDER_OFF = {"sprite": "", "color": "#3d5e3f"}
GENDER_ON = {"sprite": "", "color": GOLD}


def person(name, body_colour, dress):
    parts = [node("Head", [rect((0.5, 0.5), (44, 44), (0, 30)), image("#f1c27d", "disc", touches=False)])]
    if dress:
        parts.append(node("Hair", [rect((0.5, 0.5), (56, 30), (0, 44)), image("#6d4c41", "disc", touches=False)]))
        parts.append(node("Dress", [rect((0.5, 0.5), (70, 62), (0, -26)), image(body_colour, touches=False)]))
    else:
        parts.append(node("Cap", [rect((0.5, 0.5), (50, 18), (0, 50)), image("#1565c0", "square", touches=False)]))
        parts.append(node("Overalls", [rect((0.5, 0.5), (56, 62), (0, -26)), image(body_colour, touches=False)]))
    return node(name, [rect((0.5, 0.5), (120, 150), (0, 14))], parts)


def gender_note():
    """There is one farmer to play, so the gender says what it is for."""
    return label("For your profile only: you play the same farmer.", 20, CREAM, name="GenderNote",
                 anchor=(0.5, 0.5), size=(560, 40), offset=(-95, -200))


def profile_button():
    """PROFILE on the main menu: the profile scene again, with the answers as given."""
    return side_button("ProfileButton", "PROFILE", [call("Canvas", "ProfileButton.OpenProfile")], (0, 0.5),
                       (155, -160), "#2f6f73", "\u263a")


def profile():
    consent = node("ConsentPanel", [screen(), image(DIM)], [
        node("Card", [rect(size=(780, 460)), image(CARD)], [
            label("Before you start", 40, GOLD, name="Title", anchor=(0.5, 1), size=(640, 60), offset=(0, -50)),
            label("furrow saves your progress on this device and shows adverts, which may use data about "
                  "your device to pick offers. You can play either way.", 26, WHITE, name="Body",
                  anchor=(0.5, 0.5), size=(680, 170), offset=(0, 20)),
            button("AcceptButton", "ACCEPT", [call("ProfileManager", "Profile.ACCEPTCONSENT")],
                   anchor=(0.5, 0), size=(240, 76), offset=(-140, 64), colour=GREEN),
            button("DeclineButton", "DECLINE", [call("ProfileManager", "Profile.DECLINECONSENT")],
                   anchor=(0.5, 0), size=(240, 76), offset=(140, 64), colour=GREY),
        ])], active=False)

    def field(name, placeholder, offset_y, limit):
        return node(name, [rect((0.5, 1), (420, 64), (-90, offset_y)), image("#f7f3e3"),
                           {"type": "InputField", "fields": {"placeholder": placeholder, "characterLimit": limit}}],
                    )

    profile_card = node("Card", [rect(size=(900, 560)), image(CARD)], [
        label("Your farmer", 40, GOLD, name="Title", anchor=(0.5, 1), size=(640, 60), offset=(0, -45)),
        label("Name", 26, CREAM, name="NameLabel", anchor=(0.5, 1), size=(160, 64), offset=(-390, -125)),
        field("NameField", "Your name", -125, 20),
        tick("NameTick", anchor=(0.5, 1), offset=(165, -125)),
        label("Age", 26, CREAM, name="AgeLabel", anchor=(0.5, 1), size=(160, 64), offset=(-390, -205)),
        field("AgeField", "Your age", -205, 3),
        tick("AgeTick", anchor=(0.5, 1), offset=(165, -205)),
        label("I am", 26, CREAM, name="GenderLabel", anchor=(0.5, 0.5), size=(160, 64), offset=(-390, -75)),
        button("MaleButton", None, [call("ProfileManager", "Profile.SelectGender", "Male")],
               anchor=(0.5, 0.5), size=(170, 190), offset=(-190, -75), colour=GENDER_OFF["color"],
               children=[person("Picture", "#2e7d32", False),
                         label("Male", 24, WHITE, name="Caption", anchor=(0.5, 0), size=(160, 34), offset=(0, 20))]),
        button("FemaleButton", None, [call("ProfileManager", "Profile.SelectGender", "Female")],
               anchor=(0.5, 0.5), size=(170, 190), offset=(0, -75), colour=GENDER_OFF["color"],
               children=[person("Picture", "#ad1457", True),
                         label("Female", 24, WHITE, name="Caption", anchor=(0.5, 0), size=(160, 34),
                               offset=(0, 20))]),
        tick("GenderTick", anchor=(0.5, 0.5), offset=(130, -75)),
        gender_note(),
        button("NextButton", "NEXT", [call("ProfileManager", "Profile.NEXT")],
               anchor=(1, 0), size=(200, 76), offset=(-130, 60), colour=ORANGE, interactable=False),
    ])
    profile_panel = node("ProfilePanel", [screen(), image([0, 0, 0, 0.35])], [profile_card], active=False)

    tiles = []
    cols, w, h, gap_x, gap_y = 5, 190, 104, 206, 114
    for i, code in enumerate(COUNTRIES):
        col, row = i % cols, i // cols
        x = (col - (cols - 1) / 2) * gap_x
        y = 175 - row * gap_y
        tiles.append(node(f"Country {i}", [
            rect((0.5, 0.5), (w, h), (x, y)), image(TILE_OFF["color"]),
            {"type": "Button", "fields": {"onClick": [call("ProfileManager", "Profile.SelectConunty", i)]}}], [
            node("Flag", [rect((0.5, 1), (90, 60), (0, -36)), {"type": "CountryFlag", "fields": {"country": code}}]),
            label(NAMES[code], 20, WHITE, name="Name", anchor=(0.5, 0), size=(180, 28), offset=(0, 18)),
        ]))
    country_card = node("Card", [rect(size=(1100, 660)), image(CARD)], [
        label("Where is your farm?", 36, GOLD, name="Title", anchor=(0.5, 1), size=(700, 56), offset=(0, -40)),
        node("Grid", [rect((0.5, 0.5), (1060, 520), (0, 20))], tiles),
        button("OkButton", "OK", [call("ProfileManager", "Profile.OK")],
               anchor=(1, 0), size=(180, 66), offset=(-110, 46), colour=ORANGE, interactable=False),
    ])
    back_to_profile = [call("Canvas/CountryPanel", "Object.setActive", False),
                       call("Canvas/ProfilePanel", "Object.setActive", True),
                       call("Canvas/ProfilePanel/Card", "Object.setActive", True)]
    country_panel = node("CountryPanel", [screen(), image([0, 0, 0, 0.35]), back(back_to_profile)], [country_card],
                         active=False)

    loading = node("LoadingPanel", [screen(), image("#14241a")], [
        label("furrow", 84, CREAM, name="Title", anchor=(0.5, 0.62), size=(600, 110)),
        node("LoadingBar", [rect((0.5, 0.36), (700, 26)), image("#2b2b2b"),
                            {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0,
                                                          "interactable": False}}]),
        label("0 %", 26, WHITE, name="LoadingText", anchor=(0.5, 0.28), size=(400, 40)),
    ], active=False)

    selected = [TILE_ON for _ in COUNTRIES]
    not_selected = [TILE_OFF for _ in COUNTRIES]
    return {"objects": [
        {"include": "scenes/shared/save_warning.json"},
        {"include": "scenes/shared/services.json"},
        # The advertising-consent flow runs when the consent screen first shows.
        node("AdsConsent", [{"type": "GDPRConsent", "fields": {"settings": "AdsSettings"}}]),
        node("SceneLoader", [{"type": "Load_Scene", "fields": {
            "nextScenename": "MainMenu", "Loadingbar": "Canvas/LoadingPanel/LoadingBar",
            "LoadingText": "Canvas/LoadingPanel/LoadingText"}}]),
        node("ProfileManager", [{"type": "Profile", "fields": {
            "load_Scene": "SceneLoader",
            "nextBtn": "Canvas/ProfilePanel/Card/NextButton",
            "consent": {"consentPanal_P": "Canvas/ConsentPanel", "consentPanal1": "Canvas/ConsentPanel/Card"},
            "profileData": {
                "profilePanal_P": "Canvas/ProfilePanel", "profilePanal1": "Canvas/ProfilePanel/Card",
                "nametick": "Canvas/ProfilePanel/Card/NameTick", "agetick": "Canvas/ProfilePanel/Card/AgeTick",
                "gendertick": "Canvas/ProfilePanel/Card/GenderTick",
                "nameInputField": "Canvas/ProfilePanel/Card/NameField",
                "ageInputField": "Canvas/ProfilePanel/Card/AgeField",
                "gender": {"male": "Canvas/ProfilePanel/Card/MaleButton",
                           "female": "Canvas/ProfilePanel/Card/FemaleButton",
                           "selected": GENDER_ON, "notSelected": GENDER_OFF}},
            "countries": {
                "countryPanal_P": "Canvas/CountryPanel", "panal1": "Canvas/CountryPanel/Card",
                "selected": selected, "notSelect": not_selected, "okbtn": "Canvas/CountryPanel/Card/OkButton",
                "countriesArr": [f"Canvas/CountryPanel/Card/Grid/Country {i}" for i in range(len(COUNTRIES))]},
            "loadingPanal": "Canvas/LoadingPanel", "firstRunCoins": FIRST_RUN_COINS}}]),
        canvas([node("Backdrop", [screen()], farm_scene()), consent, profile_panel, country_panel, loading]),
    ]}


# ---------------------------------------------------------------- main menu

MENU = "Canvas"


def menu(op, arg=None):
    return [call(MENU, "MainMenu_Manager." + op, arg)]


def side_button(name, caption, calls, anchor, offset, colour, icon=None):
    kids = []
    if icon:
        kids.append(label(icon, 30, WHITE, name="Icon", anchor=(0, 0.5), size=(50, 50), offset=(36, 0)))
    b = button(name, None, calls, anchor=anchor, size=(250, 72), offset=offset, colour=colour, children=kids)
    b.setdefault("children", []).append(label(caption, 24, WHITE, name="Label", anchor=(0.5, 0.5), size=(170, 60),
                               offset=(22 if icon else 0, 0)))
    return b


def advert_hooks():
    """The hooks that a panel around which adverts hang carries; they leave the adverts alone."""
    return [{"type": "ShowInterstiitialAtPanel"}, {"type": "ShowHideMreact"}]


def close_button(target_calls):
    return button("CloseButton", "\u2715", target_calls, anchor=(1, 1), size=(60, 60), offset=(-20, -20),
                  colour=RED, font=30, pivot=(1, 1))


def main_menu():
    # The bar's shade is drawn by the backdrop, so that it runs on under a notch.
    top_shade = node("TopShade", [rect((0, 1), (0, 84), (0, -42), (0.5, 0.5), (1, 1)), image([0.08, 0.14, 0.08, 0.55])])
    top = node("TopBar", [rect((0, 1), (0, 84), (0, -42), (0.5, 0.5), (1, 1))], [
        node("CoinBox", [rect((0, 0.5), (250, 60), (150, 0)), image(CARD_EDGE)], [
            coin(offset=(34, 0)),
            label("0", 30, GOLD, name="Coins", anchor=(0.5, 0.5), size=(140, 50), offset=(6, 0)),
            button("AddCoins", "+", menu("HandleFreeCoinsPanel", True), anchor=(1, 0.5), size=(46, 46),
                   offset=(-30, 0), colour=GREEN, font=34),
        ]),
        button("SoundButton", "\u266a", menu("SoundToggle"), anchor=(1, 0.5), size=(64, 64), offset=(-130, 0),
               colour=GREEN, font=34),
        button("SettingsButton", "\u2699", [call("SettingsMenu", "SettingManager.Open_Settings")], anchor=(1, 0.5), size=(64, 64),
               offset=(-50, 0), colour=BLUE, font=36),
        button("ExitButton", "EXIT", menu("OpenExitDialouge"), anchor=(1, 0.5), size=(100, 64), offset=(-230, 0),
               colour=RED, font=24),
    ])
    left = [
        side_button("DailyRewardButton", "DAILY REWARD", menu("Open_DailyReward_Panel"), (0, 0.5), (155, 110),
                    ORANGE, "\u2605"),
        side_button("RewardBoxButton", "REWARD BOX", [call("Canvas/RewardBoxPanel", "Object.setActive", True)],
                    (0, 0.5), (155, 20), "#7b3fa0", "\u2666"),
        side_button("ShopButton", "SHOP", menu("Shop_Panel_Status", True), (0, 0.5), (155, -70), BLUE, "\u25c6"),
        profile_button(),
    ]
    right = [
        side_button("PrivacyButton", "PRIVACY", menu("OpenPrivacyLink", PRIVACY_URL), (1, 0.5), (-155, 110), CARD),
        side_button("MoreGamesButton", "MORE GAMES", menu("OpenMoreapps", MORE_GAMES_URL), (1, 0.5), (-155, 20),
                    CARD),
        side_button("RateButton", "RATE US", menu("rateUsApp"), (1, 0.5), (-155, -70), CARD, "\u2605"),
    ]
    centre = [
        label("furrow", 104, CREAM, name="Title", anchor=(0.5, 0.74), size=(600, 130)),
        button("PlayButton", "PLAY", menu("Play"), anchor=(0.5, 0.16), size=(300, 96), colour=GREEN, font=44),
    ]
    exit_panel = dialog("ExitPanel", (620, 320), [
        label("Leave the farm?", 38, GOLD, name="Title", anchor=(0.5, 1), size=(520, 60), offset=(0, -55)),
        label("Your progress is saved.", 26, WHITE, name="Body", anchor=(0.5, 0.5), size=(520, 50), offset=(0, 15)),
        button("YesButton", "YES", menu("QuitYesbtn"), anchor=(0.5, 0), size=(200, 70), offset=(-120, 55),
               colour=RED),
        button("NoButton", "NO", menu("QuitNobtn"), anchor=(0.5, 0), size=(200, 70), offset=(120, 55), colour=GREEN),
    ], menu("QuitNobtn"))
    exit_panel["components"].append({"type": "OnEvent", "fields": {
        "onEnable": [call("Analytics", "AnalyticsListener.Exit_Panel_Opened")],
        "onDisable": [call("Analytics", "AnalyticsListener.Exit_Panel_Closed")]}})
    free_coins = dialog("FreeCoinsPanel", (640, 380), [
        label("Free coins", 40, GOLD, name="Title", anchor=(0.5, 1), size=(520, 60), offset=(0, -55)),
        coin(anchor=(0.5, 0.5), size=(90, 90), offset=(0, 30)),
        label("Watch a short advert and get 200 coins.", 26, WHITE, name="Body", anchor=(0.5, 0.5),
              size=(560, 40), offset=(0, -40)),
        button("WatchButton", "WATCH", menu("ShowCoinsRewardVideo"), anchor=(0.5, 0), size=(240, 70),
               offset=(0, 55), colour=GREEN),
        close_button(menu("HandleFreeCoinsPanel", False)),
    ], menu("HandleFreeCoinsPanel", False))
    free_coins["components"] += advert_hooks()
    shop = dialog("ShopPanel", (820, 440), [
        label("Shop", 40, GOLD, name="Title", anchor=(0.5, 1), size=(520, 60), offset=(0, -55)),
        button("FreeCoinsTile", None, menu("Shop_Panel_Status", False) + menu("HandleFreeCoinsPanel", True),
               anchor=(0.5, 0.5), size=(300, 220), offset=(-170, -30), colour="#3d5e3f",
               children=[coin(anchor=(0.5, 0.5), size=(80, 80), offset=(0, 30)),
                         label("FREE COINS", 26, WHITE, name="Label", anchor=(0.5, 0), size=(280, 40),
                               offset=(0, 36))]),
        button("RewardBoxTile", None, menu("Shop_Panel_Status", False) +
               [call("Canvas/RewardBoxPanel", "Object.setActive", True)],
               anchor=(0.5, 0.5), size=(300, 220), offset=(170, -30), colour="#3d5e3f",
               children=[node("Gem", [rect((0.5, 0.5), (70, 70), (0, 30)), image("#4dd0e1", "disc")]),
                         label("REWARD BOX", 26, WHITE, name="Label", anchor=(0.5, 0), size=(280, 40),
                               offset=(0, 36))]),
        close_button(menu("Shop_Panel_Status", False)),
    ], menu("Shop_Panel_Status", False))
    box_close = [call("Canvas/RewardBoxPanel", "Object.setActive", False)]
    reward_box = node("RewardBoxPanel", [screen(), image(DIM), back(box_close),
                                         {"type": "RewardBox", "fields": {
                                             "coinsText": "./Dialog/CoinCounter/Value",
                                             "gemsText": "./Dialog/GemCounter/Value",
                                             "statusText": "./Dialog/Status",
                                             "coinsPerAdvert": 50, "gemsPerAdvert": 5}}], [
        node("Dialog", [rect(size=(760, 440)), image("#3a2a4a")], [
            label("Reward box", 40, GOLD, name="Title", anchor=(0.5, 1), size=(520, 60), offset=(0, -55)),
            node("CoinCounter", [rect((0.5, 0.5), (300, 80), (-170, 40)), image(CARD_EDGE)], [
                coin(offset=(40, 0)), label("0", 34, GOLD, name="Value", anchor=(0.5, 0.5), size=(180, 60),
                                            offset=(20, 0)), box_caption("IN THE BOX")]),
            node("GemCounter", [rect((0.5, 0.5), (300, 80), (170, 40)), image(CARD_EDGE)], [
                node("Gem", [rect((0, 0.5), (46, 46), (40, 0)), image("#4dd0e1", "disc")]),
                label("0", 34, "#b2ebf2", name="Value", anchor=(0.5, 0.5), size=(180, 60), offset=(20, 0)),
                box_caption("IN THE BOX")]),
            label("Box coins are kept apart from your coin balance", 20, CREAM, name="Note", anchor=(0.5, 0.5),
                  size=(680, 30), offset=(0, -125)),
            button("WatchCoinsButton", "WATCH: +50 COINS", [call("Canvas/RewardBoxPanel", "RewardBox.WatchForCoins")],
                   anchor=(0.5, 0.5), size=(300, 70), offset=(-170, -60), colour=GREEN, font=24),
            button("WatchGemsButton", "WATCH: +5 GEMS", [call("Canvas/RewardBoxPanel", "RewardBox.WatchForGems")],
                   anchor=(0.5, 0.5), size=(300, 70), offset=(170, -60), colour=BLUE, font=24),
            label("", 22, CREAM, name="Status", anchor=(0.5, 0), size=(600, 36), offset=(0, 50)),
            close_button(box_close),
        ])], active=False)
    # Back does nothing while the next scene loads.
    loading = node("LoadingPanel", [screen(), image("#14241a"), back([])], [
        label("furrow", 84, CREAM, name="Title", anchor=(0.5, 0.62), size=(600, 110)),
        node("LoadingBar", [rect((0.5, 0.36), (700, 26)), image("#2b2b2b"),
                            {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0,
                                                          "interactable": False}}]),
        label("LOADING....0%", 26, WHITE, name="LoadingText", anchor=(0.5, 0.28), size=(400, 40)),
    ], active=False)

    # The daily-rewards kit's panel: its own canvas over the menu.
    day_tiles = []
    for d in range(7):
        x = (d - 3) * 150
        day_tiles.append(node(f"Day {d + 1}", [rect((0.5, 0.5), (136, 170), (x, 20)), image("#3d5e3f")], [
            node("Today", [rect((0.5, 0.5), (148, 182)), image(GOLD, touches=False)], active=False),
            node("Face", [rect((0.5, 0.5), (130, 164)), image("#3d5e3f", touches=False)]),
            label(f"DAY {d + 1}", 22, CREAM, name="Label", anchor=(0.5, 1), size=(130, 30), offset=(0, -22)),
            coin(anchor=(0.5, 0.5), size=(54, 54), offset=(0, 4)),
            label("0", 26, GOLD, name="Amount", anchor=(0.5, 0), size=(130, 32), offset=(0, 26)),
            node("Claimed", [rect((0.5, 0.5), (130, 164)), image([0, 0, 0, 0.55], touches=False)],
                 [label("\u2713", 64, "#9ccc65")], active=False),
        ]))
    daily_close = [call("DailyRewardCanvas", "Object.setActive", False)]
    daily = canvas([
        node("Dim", [screen(), image(DIM), back(daily_close)]),
        node("Dialog", [rect(size=(1140, 480)), image(CARD)], [
            label("Daily rewards", 40, GOLD, name="Title", anchor=(0.5, 1), size=(600, 60), offset=(0, -50)),
            node("Days", [rect((0.5, 0.5), (1100, 200), (0, 10))], day_tiles),
            label("", 26, WHITE, name="Status", anchor=(0.5, 0), size=(600, 36), offset=(0, 125)),
            button("ClaimButton", "CLAIM", [call("DailyRewardCanvas", "DailyRewards.Claim")], anchor=(0.5, 0),
                   size=(240, 70), offset=(0, 60), colour=ORANGE),
            close_button(daily_close),
        ]),
    ], sort=10, name="DailyRewardCanvas", active=False, extra=[
        {"type": "DailyRewards", "fields": {
            "rewards": [100, 150, 200, 250, 300, 400, 500],
            "slotTexts": [f"DailyRewardCanvas/Dialog/Days/Day {d + 1}/Amount" for d in range(7)],
            "claimedMarks": [f"DailyRewardCanvas/Dialog/Days/Day {d + 1}/Claimed" for d in range(7)],
            "todayMarks": [f"DailyRewardCanvas/Dialog/Days/Day {d + 1}/Today" for d in range(7)],
            "claimButton": "DailyRewardCanvas/Dialog/ClaimButton",
            "statusText": "DailyRewardCanvas/Dialog/Status",
            "onClaimed": [call("Canvas", "MainMenu_Manager.updateCoins")]}},
        {"type": "DailyRewardPayout", "fields": {}}])

    manager = {"type": "MainMenu_Manager", "fields": {
        "UserCoinsText": "Canvas/TopBar/CoinBox/Coins",
        "settingsPanel": "SettingsMenu/SettingsPanel", "exitPanel": "Canvas/ExitPanel", "shopPanel": "Canvas/ShopPanel",
        "freeCoinsPanel": "Canvas/FreeCoinsPanel", "soundButton": "Canvas/TopBar/SoundButton",
        "soundOn": {"sprite": "", "color": GREEN}, "SoundOff": {"sprite": "", "color": GREY},
        "isLoading": False, "LoadingSlider": "Canvas/LoadingPanel/LoadingBar",
        "loading_Text": "Canvas/LoadingPanel/LoadingText", "loadingPanel": "Canvas/LoadingPanel",
        "dailyRewardPanel": "DailyRewardCanvas"}}
    listener = node("Analytics", [
        {"type": "OnEvent", "fields": {"start": [call("Analytics", "AnalyticsListener.MenuScreenOpen")],
                                       "onDestroy": [call("Analytics", "AnalyticsListener.MenuScreenClose")]}},
        {"type": "AnalyticsListener", "fields": {}}])
    return {"objects": [
        {"include": "scenes/shared/save_warning.json"},
        {"include": "scenes/shared/services.json"},
        listener,
        canvas([node("Backdrop", [screen()], farm_scene((0.8, 0.2), 0.72, (0.3, 0.8), 90) + [top_shade]), top] + left + right + centre +
               [free_coins, shop, reward_box, exit_panel, loading],
               extra=[manager, {"type": "ProfileButton", "fields": {"loadingPanel": "Canvas/LoadingPanel"}},
                      back(menu("OpenExitDialouge"))]),
        daily,
        {"include": "scenes/shared/settings_panel.json"},
    ]}


def write(name, data):
    with open(os.path.join(ROOT, name), "w") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    write("splash.json", splash())
    write("profile.json", profile())
    write("main_menu.json", main_menu())


if __name__ == "__main__":
    main()
