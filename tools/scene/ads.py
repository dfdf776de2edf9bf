"""The advertisement units and their placement: the main banner under the footer's buttons, the
pause banner, the interstitial the game flow shows after a play, the rewarded units of the result
screen and of the remove-ad dialog, and the AdManager that shows and hides the banners by screen."""
from kit import node
from result_screen import reward_unit
from setting_screen import remove_ad_unit

A = "Ads"
BANNER = A + "/Banner:AdBanner"
PAUSE_BANNER = A + "/PauseBanner:AdBanner"
INTERSTITIAL = A + "/Interstitial:AdInterstitial"
# The banners' sizes are converted to the units of this canvas, which the footer lays out in.
CANVAS = "Canvas"


def banner(name, size, position, launch_delay):
    # Hidden until the AdManager asks: the first screen decides.
    return node(name, None, [{"type": "AdBanner", "ID_Type": "TestBanner", "LaunchDelaySec": launch_delay,
                              "Size": size, "Position": position, "EditorParent": CANVAS,
                              "_ShowState": False}]) | {"kind": "plain"}


def ads():
    remove_ad = remove_ad_unit()
    # While the reward window is open, the pause banner goes off too.
    window = next(c for c in remove_ad["components"] if c["type"] == "AdRewardSupport_DateTime")
    if PAUSE_BANNER not in window["TargetsDisable"]:
        window["TargetsDisable"].append(PAUSE_BANNER)
    return node(A, None, [{"type": "AdManager", "Scene": "App:Scene", "Game": "Canvas/Game:GamePresenter",
                           "_AdBanner": BANNER, "_AdRect": PAUSE_BANNER}], [
        banner("Banner", "AdaptiveBanner", "Bottom", 2),
        # Below the pause panel, where the hidden footer leaves the bottom of the screen free.
        banner("PauseBanner", "Banner", "Bottom", 2),
        node("Interstitial", None, [{"type": "AdInterstitial", "ID_Type": "TestInterstitial",
                                     "LaunchDelaySec": 3}]) | {"kind": "plain"},
        reward_unit(), remove_ad,
    ]) | {"kind": "plain"}
