#!/usr/bin/env bash
# The banner: requested once at start (the service started, then at once a full-width banner at
# the top with a default request loaded, nothing destroyed since none was there), our house
# creative shown in the top strip, a tap on it opening its link on every screen; a later request
# destroys the old banner first. Nothing else is ever asked of the service.
set -euo pipefail
PYTHONPATH="$(dirname "$0")/support" python3 - "$1" <<'CHECK'
import sys
from journey import run, tap, BANNER, NEW_GAME

UNIT = "house-pub-0000000000000000/0000000001"
LINK = "https://stackfall.example/more-games"
script = "print state\n" + tap(*BANNER) + "print state\n"
script += tap(*NEW_GAME) + "frames 300\n" + tap(*BANNER) + "print state\n"
script += "call AdMob_Banner.RequestBanner\nprint state\n"
start, tapped, playing, again = run(sys.argv[1], script)

def ops(state):
    return [(c["op"], c["args"]) for c in state["ads"]["calls"]]

requested = [("Initialize", []), ("AdaptiveBannerSize", ["-1", "portrait"]),
             ("CreateBannerView", [UNIT, "1080x160", "top"]), ("BuildRequest", []), ("LoadAd", ["1"])]
assert ops(start) == requested, ops(start)
assert start["ads"]["banners"] == [{"id": 1, "adUnitId": UNIT, "x": 0, "y": 0, "w": 1080, "h": 160,
                                    "creative": "house_banner", "link": LINK}], start["ads"]["banners"]
assert start["AdMob_Banner.bannerView"] == 1 and start["AdMob_Banner.str_adUnitId"] == UNIT
assert start["openedUrls"] == []

assert tapped["openedUrls"] == [LINK], tapped["openedUrls"]
assert tapped["shown"] == start["shown"], "the tap reached nothing of the game"

assert playing["isGame"] and not playing["isPause"], "the game plays on under the banner"
assert playing["openedUrls"] == [LINK, LINK]
assert ops(playing) == requested, "nothing more is asked of the service"

assert ops(again) == requested + [("DestroyBannerView", ["1"]), ("AdaptiveBannerSize", ["-1", "portrait"]),
                                  ("CreateBannerView", [UNIT, "1080x160", "top"]), ("BuildRequest", []),
                                  ("LoadAd", ["2"])], ops(again)
assert [b["id"] for b in again["ads"]["banners"]] == [2] and again["AdMob_Banner.bannerView"] == 2
print("banner_journey: ok")
CHECK
