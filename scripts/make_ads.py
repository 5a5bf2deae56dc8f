#!/usr/bin/env python3
"""Writes content/scenes/shared/ads.json: the advertising facade, its advert scripts and
its own canvas (loading panel, reward and failure popups, the trying-to-double panel,
the adaptive banner's black bar and the test-mode debug window). Every scene includes it
through services.json; the first copy lives for the whole game.
Layout is in units of the 1280x720 reference screen. Change this script, not the JSON.

Also writes tests/scenarios/ads_level_fill_*.fws: mode 1's first level played as
tests/scenarios/level_m1_l1.fws plays it, with adverts that always, never or half the
time fill, a pause (and its interstitial) on the way and the double reward at the end.
Run it again when level_m1_l1.fws changes."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_frontend import fill, image, node, rect, text  # noqa: E402  (the widget helpers)
import out_root  # noqa: E402

OUT = os.path.join(out_root.ROOT, "content", "scenes", "shared", "ads.json")
SCENARIOS = os.path.join(out_root.ROOT, "tests", "scenarios")

CREAM = "#f4ebc8"
CARD = "#2e4a30"
GOLD = "#f2c230"
# A red that reads on the card as a title.
LIGHT_RED = "#ff8a80"
WHITE = "#ffffff"
DIM = [0, 0, 0, 0.6]
# Above every screen of the game, below the ad network's own overlay.
SORT_ORDER = 1000


def label(name, value, font=28, colour=WHITE, **kw):
    return node(name, [rect(**kw) if kw else fill(), text(value, font, colour)])


def swallow_back():
    """While a panel of the facade is up, the back key reaches nothing beneath it."""
    return {"type": "BackAction", "fields": {"onBack": []}}


def popup(name, title, title_colour, message_name):
    """A dimmed screen that takes touches, with a card: a title and the message the facade sets."""
    return node(name, [fill(), image(DIM)], [
        node("Card", [rect(size=(620, 260)), image(CARD)], [
            node("Edge", [rect((0.5, 1), (620, 10), (0, -5)), image(title_colour, touches=False)]),
            label("Title", title, 40, title_colour, anchor=(0.5, 1), size=(580, 70), offset=(0, -60)),
            label(message_name, "", 30, CREAM, anchor=(0.5, 0.5), size=(580, 90), offset=(0, -30)),
        ]),
    ], active=False)


def ads_manager():
    facade = {
        "settings": "AdsSettings",
        "_bannerScript": "./Scripts",
        "bannersHandling": "None",
        "_rectbannerScript": "./Scripts",
        "_adaptivebannerScript": "./Scripts",
        "_interstitalScript": "./Scripts",
        "_RewardedScript": "./Scripts",
        "_RewardedInterstitialScript": "./Scripts",
        "_AppOpenScript": "./Scripts",
        "RewardCanvas": "./AdsCanvas/RewardPopup",
        "RewardFailedCanvas": "./AdsCanvas/RewardFailedPopup",
        "ShowLoadingAdsPanel": "./AdsCanvas/LoadingAdsPanel",
        "AdaptiveBannerBlackBar": "./AdsCanvas/AdaptiveBannerBlackBar",
        "ShowInializationFailPanel": "./AdsCanvas/InitializationFailPanel",
        "tryingToDoublePanal": "./AdsCanvas/TryingToDoublePanel",
        "debugWindow": "./AdsCanvas/DebugWindow",
        "tryingToDoubleText": "./AdsCanvas/TryingToDoublePanel/Text",
        "_rewardText": "./AdsCanvas/RewardPopup/Card/RewardText",
        "_rewardFailText": "./AdsCanvas/RewardFailedPopup/Card/FailText",
        "timescale": "./AdsCanvas/DebugWindow/TimeScale",
        "rewInterTimer": 6,
    }
    scripts = node("Scripts", [
        {"type": "InterstitalScript"},
        {"type": "RewardedAdsScript"},
        {"type": "RewardedInterstitialAdsScript"},
        {"type": "BannerScript"},
        {"type": "RectBannerScript"},
        {"type": "AnchoredBanner"},
        {"type": "AppOpen"},
    ])
    loading = node("LoadingAdsPanel", [fill(), image([0, 0, 0, 0.75]), swallow_back()], [
        node("Card", [rect(size=(460, 170)), image(CARD)], [
            node("Spinner", [rect((0.5, 0.5), (56, 56), (0, 30)), image(GOLD, "disc", touches=False)]),
            label("Text", "Loading Ad...", 34, CREAM, anchor=(0.5, 0.5), size=(420, 50), offset=(0, -40)),
        ]),
    ], active=False)
    # Over the completion card's double-reward button that started it (the card stands 110
    # right of the middle), clear of the top banner that is back around the card.
    trying = node("TryingToDoublePanel", [rect((0.5, 0), (560, 64), (110, 233)), image(CARD)], [
        node("Edge", [rect((0, 0.5), (10, 64), (5, 0)), image(GOLD, touches=False)]),
        label("Text", "", 30, GOLD),
    ], active=False)
    black_bar = node("AdaptiveBannerBlackBar", [rect((0, 0), (0, 60), (0, 30), anchor_max=(1, 0)), image("#000000")],
                     active=False)
    init_fail = node("InitializationFailPanel", [fill(), image(DIM)], [
        label("Text", "Adverts could not start", 32, CREAM),
    ], active=False)
    debug = node("DebugWindow", [rect((0, 1), (220, 70), (120, -45)), image([0, 0, 0, 0.55], touches=False)], [
        label("Caption", "time scale", 18, CREAM, anchor=(0.5, 1), size=(200, 24), offset=(0, -16)),
        label("TimeScale", "1", 26, GOLD, anchor=(0.5, 0), size=(200, 34), offset=(0, 22)),
    ], active=False)
    canvas = node("AdsCanvas", [{"type": "Canvas", "fields": {"sortOrder": SORT_ORDER}}, fill()], [
        black_bar,
        loading,
        trying,
        popup("RewardPopup", "REWARD", GOLD, "RewardText"),
        popup("RewardFailedPopup", "SORRY", LIGHT_RED, "FailText"),
        init_fail,
        debug,
    ])
    return node("AdsManager", [{"type": "AdsManager", "fields": facade}, {"type": "Ads_Handler"}],
                [scripts, canvas])


CANVAS = "AdsManager/AdsCanvas"

# What the pause's interstitial looks like to the player, by fill rate: the game stays
# paused behind it and after it, and runs again on RESUME.
PAUSE = {
    "1": [
        "press Canvas/Controls/PauseButton",
        "expect-timescale 0.01",
        "wait-until-ad interstitial 5",
        "wait-real 0.2",
        f"expect-inactive {CANVAS}/LoadingAdsPanel",
        "expect-timescale 0.01",
        "expect-volume listener 1",
        "wait-real 3.2",
        "press AdOverlay/FullScreenAd/Close",
        "wait-real 0.2",
        "expect-ad none",
        "expect-active Canvas/PausePanel",
        "press Canvas/PausePanel/ResumeButton",
        "expect-timescale 1",
    ],
    # Nobody asked for it: the loading panel goes as soon as the network says no fill,
    # and no "Ads Not Available" follows.
    "0": [
        "press Canvas/Controls/PauseButton",
        "wait-real 0.2",
        f"expect-active {CANVAS}/LoadingAdsPanel",
        "expect-timescale 0",
        "expect-volume listener 0",
        "wait-real 0.8",
        f"expect-inactive {CANVAS}/LoadingAdsPanel",
        f"expect-inactive {CANVAS}/RewardFailedPopup",
        "expect-timescale 0.01",
        "expect-volume listener 1",
        "wait-real 12",
        f"expect-inactive {CANVAS}/RewardFailedPopup",
        "expect-no-log rewardedFailedCanvasPopup",
        "expect-active Canvas/PausePanel",
        "press Canvas/PausePanel/ResumeButton",
        "expect-timescale 1",
    ],
    # Filled or not, the advert (closing by itself a second after its countdown) or the
    # failure popup is over within 14 s.
    "0.5": [
        "press Canvas/Controls/PauseButton",
        "wait-real 14",
        f"expect-inactive {CANVAS}/LoadingAdsPanel",
        f"expect-inactive {CANVAS}/RewardFailedPopup",
        "expect-ad none",
        "expect-timescale 0.01",
        "press Canvas/PausePanel/ResumeButton",
        "expect-timescale 1",
    ],
}

# The won level's interstitial, then the double reward, by fill rate; the level pays 100.
END = {
    "1": [
        "wait-until-ad interstitial 10",
        "wait-real 3.2",
        "press AdOverlay/FullScreenAd/Close",
        "wait 5",
        "expect-int TotalCoinsEarned 1100",
        "press Canvas/LevelCompletePanel/Card/DoubleOffers/DoubleRewardButton",
        f"wait-until-text {CANVAS}/TryingToDoublePanel/Text \"Trying to Double Your Reward...\" 2",
        f"wait-until-text {CANVAS}/TryingToDoublePanel/Text \"IN PROGRESS...\" 5",
        "wait-until-ad rewarded-interstitial 10",
        "expect-int TotalCoinsEarned 1100",
        f"wait-until-active {CANVAS}/RewardPopup 10",
        f"expect-text {CANVAS}/RewardPopup/Card/RewardText \"YOU HAVE DOUBLED YOUR CURRENT LEVEL REWARD\"",
        "expect-int TotalCoinsEarned 1200",
        "expect-inactive Canvas/LevelCompletePanel/Card/DoubleOffers/DoubleRewardButton",
        "wait-real 0.2",
        "press AdOverlay/FullScreenAd/Close",
        "wait-real 3.2",
        f"expect-inactive {CANVAS}/RewardPopup",
        "expect-int TotalCoinsEarned 1200",
    ],
    "0": [
        "wait-real 1.5",
        f"expect-inactive {CANVAS}/LoadingAdsPanel",
        "wait-real 12",
        f"expect-inactive {CANVAS}/RewardFailedPopup",
        "expect-no-log rewardedFailedCanvasPopup",
        "expect-timescale 1",
        "wait 5",
        "expect-int TotalCoinsEarned 1100",
        "press Canvas/LevelCompletePanel/Card/DoubleOffers/DoubleRewardButton",
        f"wait-until-text {CANVAS}/TryingToDoublePanel/Text \"IN PROGRESS...\" 5",
        f"wait-until-active {CANVAS}/RewardFailedPopup 10",
        f"expect-text {CANVAS}/RewardFailedPopup/Card/FailText \"Ads Not Available\"",
        "wait-real 3.2",
        "expect-timescale 1",
        "expect-int TotalCoinsEarned 1100",
        "expect-active Canvas/LevelCompletePanel/Card/DoubleOffers/DoubleRewardButton",
    ],
    "0.5": [
        "wait-real 14",
        "wait 5",
        "expect-int TotalCoinsEarned 1100",
    ],
}


def level_with_adverts(rate):
    with open(os.path.join(SCENARIOS, "level_m1_l1.fws"), encoding="utf-8") as f:
        lines = f.read().splitlines()
    body = [l for l in lines if not l.startswith("#")]
    out = [f"# Mode 1, level 1 as level_m1_l1.fws plays it, with adverts that fill at rate {rate}: the",
           "# pause's interstitial, the won level's interstitial and the double reward never stall",
           "# the game. Written by scripts/make_ads.py.",
           f"ad-fill {rate}",
           "ad-latency 0.5"]
    if rate == "0.5":
        out.append("set-field LocalAdNetworkSettings autoCloseSeconds 1")
    paused = False
    for line in body:
        if line.startswith("expect-int TotalCoinsEarned") or line == "wait 5":
            continue
        if line.startswith("press Canvas/LevelCompletePanel/Card/NextButton"):
            out += END[rate]
            out.append("expect-ad-extra IABUSPrivacy_String IAB_STRING")
        out.append(line)
        if not paused and line == "expect-active Canvas/TimeBar":
            out += PAUSE[rate]
            paused = True
    assert paused, "level_m1_l1.fws no longer arms the timer where the pause goes"
    return "\n".join(out) + "\n"


def main():
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump({"objects": [ads_manager()]}, f, indent=1)
        f.write("\n")
    for rate, name in (("0", "0"), ("1", "1"), ("0.5", "half")):
        with open(os.path.join(SCENARIOS, f"ads_level_fill_{name}.fws"), "w", encoding="utf-8") as f:
            f.write(level_with_adverts(rate))


if __name__ == "__main__":
    main()
