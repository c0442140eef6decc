#!/usr/bin/env bash
# The about screen by touch: each link's exact address reaches the system, silently, and the screen
# stays; Share goes through the bridge in its nine steps and hands on the store's web link in a
# chooser titled "Share" whatever the language; Back returns to the menu, and Back with the screen
# already gone only clicks.
set -euo pipefail
PYTHONPATH="$(dirname "$0")/support" python3 - "$1" <<'CHECK'
import sys
from journey import run, shown, hidden, tap, ABOUT, PRIVACY_POLICY, RATE_THE_GAME, SHARE_THE_GAME, SCREEN_BACK

LINK = "https://play.google.com/store/apps/details?id=io.stackfall.game"
script = "set isSound true\n" + tap(*ABOUT) + "frames 30\nprint state\n"
script += tap(*PRIVACY_POLICY) + tap(*RATE_THE_GAME) + "print state\n"
script += tap(*SHARE_THE_GAME) + "print state\n"
for code in ["DE", "RU", "TR"]:
    script += f"call Options.ChangeTougleLanguage {code}\n" + tap(*SHARE_THE_GAME)
script += "print state\n" + tap(*SCREEN_BACK) + "print state\nframes 30\nprint state\ncall About.Button_Back\nprint state\n"
about, linked, shared, languages, back, quiet, again = run(sys.argv[1], script)

assert shown(about, "GO_panelAbout") and hidden(about, "GO_panelMainMenu", "GO_gameName")
assert about["texts"]["text_panelAbout_buttonShareTheGame"] == "Share the game", about["texts"]
assert not about["audio"]["EffectsSource"]["playing"]

assert linked["openedUrls"] == ["https://stackfall.example/privacy", "market://details?id=io.stackfall.game"], linked["openedUrls"]
assert not linked["audio"]["EffectsSource"]["playing"], "links make no sound"
assert linked["shown"] == about["shown"], "the screen stays"
assert linked["notice"] is None, "links that opened say nothing"

calls = shared["bridge"]["calls"]
steps = [(c["op"], c["on"]["object"] if c["on"] else None, c["name"], c["args"]) for c in calls]
intent, chooser = {"object": "android.content.Intent#1"}, {"object": "android.content.Intent#3"}
assert steps == [
    ("FindClass", None, "android.content.Intent", []),
    ("FindClass", None, "io.stackfall.platform.GamePlayer", []),
    ("NewObject", "android.content.Intent", "android.content.Intent", []),
    ("GetStatic", "android.content.Intent", "ACTION_SEND", []),
    ("Call", "android.content.Intent#1", "setAction", ["android.intent.action.SEND"]),
    ("GetStatic", "android.content.Intent", "EXTRA_TEXT", []),
    ("Call", "android.content.Intent#1", "putExtra", ["android.intent.extra.TEXT", LINK]),
    ("Call", "android.content.Intent#1", "setType", ["text/plain"]),
    ("GetStatic", "io.stackfall.platform.GamePlayer", "currentActivity", []),
    ("CallStatic", "android.content.Intent", "createChooser", [intent, "Share"]),
    ("Call", "io.stackfall.platform.GameActivity#2", "startActivity", [chooser]),
], steps
assert calls[9]["result"] == chooser and calls[8]["result"] == {"object": "io.stackfall.platform.GameActivity#2"}
assert shared["bridge"]["shared"] == [{"text": LINK, "title": "Share", "type": "text/plain"}]
assert shared["openedUrls"] == linked["openedUrls"] and shared["shown"] == about["shown"]
assert not shared["audio"]["EffectsSource"]["playing"]

assert languages["texts"]["text_panelAbout_buttonShareTheGame"] == "Oyunu paylaş"
assert [s["title"] for s in languages["bridge"]["shared"]] == ["Share"] * 4, languages["bridge"]["shared"]
assert all(s["text"] == LINK for s in languages["bridge"]["shared"])

assert shown(back, "GO_panelMainMenu", "GO_gameName") and hidden(back, "GO_panelAbout")
assert back["audio"]["EffectsSource"]["playing"], "Back clicks"
assert not quiet["audio"]["EffectsSource"]["playing"]
assert again["audio"]["EffectsSource"]["playing"], "Back with the screen gone still clicks"
assert again["shown"] == quiet["shown"] and again["openedUrls"] == quiet["openedUrls"], "and changes nothing"
assert again["bridge"] == quiet["bridge"]
print("about_journey: ok")
CHECK
