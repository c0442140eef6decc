#!/usr/bin/env python3
"""Checks Stackfall's language packs (src/content/lang/*.json).

Every pack must be UTF-8 without a byte order mark, one JSON object written with a 2-space indent,
with the same keys in the same order as EN.json, and every text must be a non-empty string that
fits where the game shows it. Prints one line per problem; exits 1 when there is any, 0 otherwise.

usage: tools/check_language_packs.py [PACK_FOLDER]
"""
import json
import re
import sys
import unicodedata
from pathlib import Path

DEFAULT_FOLDER = Path(__file__).resolve().parent.parent / "src" / "content" / "lang"

# The packs the game ships, with each language's own name.
PACK_NAMES = {
    "EN": "English",
    "FR": "Français",
    "IT": "Italiano",
    "DE": "Deutsch",
    "ES": "Español",
    "PT": "Português",
    "TR": "Türkçe",
    "UA": "Українська",
    "RU": "Русский",
}

# Where a text is shown decides how long it may be, in characters. The widths come from the
# 1080 px canvas and DejaVu Sans (about 0.58 of the font size per character, 0.63 in bold).
BUTTON = 17      # menu and options buttons: 612 px at 56 px bold
YES_NO = 8       # the two answers of the exit question
HEADING = 15     # screen headings: 960 px at 96 px bold
SWITCH = 24      # switch labels: 600 px at 48 px
CAPTION = 22     # small captions above a number or a title
NOTICE = 90      # a notice's sentence: up to three lines of 792 px at 36 px

# Every key of a pack, in order, with its longest text (None: checked on its own).
KEY_LIMITS = [
    ("packName", None),
    ("flagIcon", None),
    ("str_panelMainMenu_buttonContinue", BUTTON),
    ("str_panelMainMenu_buttonLoadGame", BUTTON),
    ("str_panelMainMenu_buttonNewGame", BUTTON),
    ("str_panelMainMenu_buttonOptions", HEADING),   # also the options screen's heading
    ("str_panelMainMenu_buttonAbout", BUTTON),
    ("str_panelMainMenu_buttonExit", BUTTON),
    ("str_panelMainMenu_bestResult", CAPTION),
    ("str_panelMainMenu_version", CAPTION),
    ("str_panelOptions_buttonAudio", HEADING),      # also the audio page's heading
    ("str_panelOptions_buttonLanguage", BUTTON),
    ("str_panelOptions_buttonControl", BUTTON),
    ("str_panelOptions_buttonBack", BUTTON),
    ("str_panelOptions_panelAudio_music", SWITCH),
    ("str_panelOptions_panelAudio_sound", SWITCH),
    ("str_panelOptions_panelAudio_vibration", SWITCH),
    ("str_panelOptions_panelAudio_soundtrack", CAPTION),
    ("str_panelOptions_panelLanguage_language", HEADING),
    ("str_panelOptions_panelControl_control", HEADING),
    ("str_panelOptions_panelControl_fixedJoystick", SWITCH),
    ("str_panelOptions_panelControl_floatedJoystick", SWITCH),
    ("str_panelOptions_panelControl_dynamicJoystick", SWITCH),
    ("str_panelAbout_about", HEADING),
    ("str_panelAbout_createdByTarvik", 34),
    ("str_panelAbout_gameDescription", 260),
    ("str_panelAbout_buttonPrivacyPolicy", BUTTON),
    ("str_panelAbout_buttonRateTheGame", BUTTON),
    ("str_panelAbout_buttonShareTheGame", BUTTON),
    ("str_panelAbout_buttonBack", BUTTON),
    ("str_panelExitGame_ExitQuestion", 40),         # may wrap on two lines
    ("str_panelExitGame_buttonYes", YES_NO),
    ("str_panelExitGame_buttonNo", YES_NO),
    ("str_panelGameOver_tapAnywhere", 32),
    ("str_panelGameOver_GameOver", HEADING),
    ("str_notice_linkCopied", NOTICE),
    ("str_notice_linkNotOpened", NOTICE),
    ("str_notice_settingsDamaged", NOTICE),
    ("str_notice_settingsNotKept", NOTICE),
    ("str_notice_settingsNotSaved", NOTICE),
    ("str_notice_settingsInUse", NOTICE),
    ("str_notice_linkRefused", NOTICE),
]
LIMITS = dict(KEY_LIMITS)
DESCRIPTION_KEY = "str_panelAbout_gameDescription"
DESCRIPTION_SENTENCES = (2, 3)

# Letters of one Cyrillic alphabet that never appear in the other's words.
FOREIGN_LETTERS = {
    "UA": ("Russian", set("ыэъёЫЭЪЁ")),
    "RU": ("Ukrainian", set("іїєґІЇЄҐ")),
}
# Spaces the text renderer does not wrap at like a normal one.
ODD_SPACES = {"\u00a0": "no-break space", "\u202f": "narrow no-break space", "\u2007": "figure space"}
MARKUP = re.compile(r"<[^<>]*>|&[A-Za-z]+;|&#[0-9]+;")
SENTENCE_END = re.compile(r"[.!?…](?=\s|$)")


def reject_duplicates(pairs):
    """object_pairs_hook: keeps the order of the keys and refuses one given twice."""
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise ValueError(f"key {key!r} appears twice")
        seen[key] = value
    return seen


def load(path, problems):
    """The pack's object, or None when the file cannot be read as one (problems noted)."""
    name = path.name
    raw = path.read_bytes()
    if raw.startswith(b"\xef\xbb\xbf"):
        problems.append(f"{name}: starts with a byte order mark")
        raw = raw[3:]
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as error:
        problems.append(f"{name}: not valid UTF-8 ({error})")
        return None
    try:
        pack = json.loads(text, object_pairs_hook=reject_duplicates)
    except ValueError as error:
        problems.append(f"{name}: not valid JSON ({error})")
        return None
    if not isinstance(pack, dict):
        problems.append(f"{name}: not one JSON object")
        return None
    if text != json.dumps(pack, ensure_ascii=False, indent=2) + "\n":
        problems.append(f"{name}: not written with a 2-space indent, unescaped UTF-8 and one final newline")
    return pack


def check_text(name, key, value, problems):
    where = f"{name}: {key}"
    if not isinstance(value, str):
        problems.append(f"{where}: not a string")
        return
    if not value.strip():
        problems.append(f"{where}: empty")
        return
    if value != value.strip():
        problems.append(f"{where}: spaces at the start or end")
    if "  " in value:
        problems.append(f"{where}: two spaces in a row")
    for char in sorted(set(value)):
        category = unicodedata.category(char)
        if category in ("Cc", "Cf", "Cs", "Co", "Cn", "Zl", "Zp"):
            problems.append(f"{where}: control or invisible character U+{ord(char):04X}")
        elif char in ODD_SPACES:
            problems.append(f"{where}: {ODD_SPACES[char]} (U+{ord(char):04X}); use a normal space")
        elif char == "\ufffd":
            problems.append(f"{where}: replacement character U+FFFD (text damaged by a wrong encoding)")
    if MARKUP.search(value):
        problems.append(f"{where}: looks like markup: {MARKUP.search(value).group(0)!r}")
    limit = LIMITS.get(key)
    if limit is not None and len(value) > limit:
        problems.append(f"{where}: {len(value)} characters, at most {limit}: {value!r}")


def compare_keys(name, keys, reference_keys, reference_name, problems):
    if keys == reference_keys:
        return
    missing = [key for key in reference_keys if key not in keys]
    extra = [key for key in keys if key not in reference_keys]
    for key in missing:
        problems.append(f"{name}: missing key {key}")
    for key in extra:
        problems.append(f"{name}: key {key} is not in {reference_name}")
    if not missing and not extra:
        first = next(i for i, (a, b) in enumerate(zip(keys, reference_keys)) if a != b)
        problems.append(f"{name}: keys not in {reference_name}'s order, from {keys[first]} "
                        f"({reference_name} has {reference_keys[first]})")


def check_pack(path, reference_keys, reference_name, problems):
    name = path.name
    code = path.stem
    pack = load(path, problems)
    if pack is None:
        return None
    keys = list(pack)
    if reference_keys is not None:
        compare_keys(name, keys, reference_keys, reference_name, problems)
    for key, value in pack.items():
        check_text(name, key, value, problems)

    flag = pack.get("flagIcon")
    if isinstance(flag, str) and flag != f"flag_{code}":
        problems.append(f"{name}: flagIcon is {flag!r}, should be 'flag_{code}'")
    expected_name = PACK_NAMES.get(code)
    if expected_name is None:
        problems.append(f"{name}: not one of the game's languages ({', '.join(PACK_NAMES)})")
    elif isinstance(pack.get("packName"), str) and pack["packName"] != expected_name:
        problems.append(f"{name}: packName is {pack['packName']!r}, should be {expected_name!r}")

    description = pack.get(DESCRIPTION_KEY)
    if isinstance(description, str) and description.strip():
        sentences = len(SENTENCE_END.findall(description.strip()))
        low, high = DESCRIPTION_SENTENCES
        if not low <= sentences <= high:
            plural = "" if sentences == 1 else "s"
            problems.append(f"{name}: {DESCRIPTION_KEY}: {sentences} sentence{plural}, should be {low} to {high}")

    if code in FOREIGN_LETTERS:
        other, letters = FOREIGN_LETTERS[code]
        for key, value in pack.items():
            if isinstance(value, str):
                found = sorted(set(value) & letters)
                if found:
                    problems.append(f"{name}: {key}: {other} letters {''.join(found)!r}")
    return keys


def main(argv):
    folder = Path(argv[1]) if len(argv) > 1 else DEFAULT_FOLDER
    problems = []
    if not folder.is_dir():
        print(f"{folder}: no such folder")
        return 1
    paths = {path.stem: path for path in sorted(folder.glob("*.json"))}
    for code in PACK_NAMES:
        if code not in paths:
            problems.append(f"{code}.json: missing")

    reference_keys = None
    if "EN" in paths:
        reference_keys = check_pack(paths["EN"], [key for key, _ in KEY_LIMITS], "the game's list of texts", problems)
    for code, path in paths.items():
        if code != "EN":
            check_pack(path, reference_keys, "EN.json", problems)

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
