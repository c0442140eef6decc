#!/usr/bin/env bash
# Every language from the options screen: every label written, the flag, the version line with the
# pack's word; the code is stored; "ru" (lower case) and an unknown code show English.
set -euo pipefail
PYTHONPATH="$(dirname "$0")/support" python3 - "$1" <<'CHECK'
import sys
from journey import run

codes = ["EN", "FR", "IT", "DE", "ES", "PT", "TR", "UA", "RU"]
script = "call MainMenu.Button_Options\ncall Options.Button_Language\n"
script += "".join(f"call Options.ChangeTougleLanguage {code}\nprint state\n" for code in codes + ["ru", "xx"])
states = run(sys.argv[1], script)
lang_keys = [key for key in states[0]["texts"] if key.startswith("text_panel")]
assert len(lang_keys) >= 30, lang_keys
written = {}
for code, state in zip(codes + ["ru", "xx"], states):
    texts = {key: state["texts"][key] for key in lang_keys}
    assert all(texts.values()), (code, [k for k, v in texts.items() if not v])
    assert state["prefs"]["language"] == code, state["prefs"]["language"]
    version = texts["text_panelMainMenu_versionInfo"]
    assert version.endswith(" 0.1.0") or version.split(" ")[-1].count(".") == 2, version
    assert texts["text_panelOptions_options"] == texts["text_panelMainMenu_buttonOptions"]
    assert texts["text_panelOptions_panelAudio_audio"] == texts["text_panelOptions_buttonAudio"]
    flag = state["images"]["image_flagIcon"]["sprite"]
    written[code] = (texts, flag)
    if code in codes:
        assert flag == f"flag_{code}", (code, flag)

assert len({texts["text_panelMainMenu_buttonNewGame"] for texts, _ in written.values()}) == 9, "nine different packs"
assert written["ru"] == written["EN"] and written["xx"] == written["EN"], "any other code is English"
assert any(letter in "".join(written["UA"][0].values()) for letter in "іїєґ"), "Ukrainian letters"
assert any(letter in "".join(written["TR"][0].values()) for letter in "ıİğş"), "Turkish letters"
print("languages_journey: ok")
CHECK
