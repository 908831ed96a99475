#!/usr/bin/env python3
"""The installer's own texts, between NSIS and the catalogues.

resources/installer/texts.nsh holds them in English, one LangString a line, each with its comment
for translators above it. With
  template TEXTS.nsh              they are written as PO entries (location and comment), for
                                  po/extract.sh to join into the template;
  langstrings TEXTS.nsh PO OUT    OUT gets, for each language in PO/LINGUAS, Modern UI's language
                                  and a LangString for every text from PO/<language>.po (English
                                  where the catalogue has no translation), in a fixed order: the
                                  same catalogues make the same bytes;
  check TEXTS.nsh PO              the catalogues are only checked.
NSIS reads whatever follows a "$" as a variable, a define or a language string, so a translation
must keep the English text's ($INSTDIR, $0), each as often, and bring no other "$": one that does
not is named and the command fails.
"""
import gettext
import io
import os
import re
import subprocess
import sys
from dataclasses import dataclass

# Modern UI's language file for each language of po/LINGUAS. NSIS names a language's id after its
# file: LANG_PORTUGUESEBR.
NSIS_LANGUAGES = {
    "ar": "Arabic", "de": "German", "es": "Spanish", "fr": "French", "it": "Italian",
    "ja": "Japanese", "ko": "Korean", "nl": "Dutch", "pl": "Polish", "pt_BR": "PortugueseBR",
    "ru": "Russian", "tr": "Turkish", "uk": "Ukrainian", "zh_CN": "SimpChinese",
    "zh_TW": "TradChinese",
}

LANGSTRING = re.compile(r'^LangString\s+(\w+)\s+\$\{LANG_ENGLISH\}\s+"(.*)"\s*$')
# A variable ($INSTDIR, $R0, $0), a define (${NAME}), a language string ($(NAME)), an escape ($\n)
# or a "$" alone.
DOLLAR = re.compile(r"\$(?:\{[^}]*\}|\([^)]*\)|\\.|\w+|)", re.ASCII)
NSIS_ESCAPES = {'$\\"': '"', "$\\n": "\n", "$\\r": "\r", "$\\t": "\t"}


@dataclass
class Text:
    name: str
    english: str
    line: int
    comment: list


def fail(message):
    sys.exit(f"{os.path.basename(sys.argv[0])}: {message}")


def read_texts(path):
    """The texts of TEXTS.nsh in their order, their escapes undone."""
    texts, names, comment = [], set(), []
    with open(path, encoding="utf-8") as file:
        for number, line in enumerate(file, 1):
            line = line.rstrip("\n")
            if line.startswith(";"):
                comment.append(line[1:].strip())
                continue
            match = LANGSTRING.match(line)
            if match:
                name, quoted = match.groups()
                if name in names:
                    fail(f"{path}:{number}: {name} is defined twice")
                names.add(name)
                english = DOLLAR.sub(lambda m: NSIS_ESCAPES.get(m.group(0), m.group(0)), quoted)
                if '"' in DOLLAR.sub("", quoted):
                    fail(f"{path}:{number}: a quotation mark is written $\\\" inside a text")
                tagged = [i for i, text in enumerate(comment) if text.startswith("TRANSLATORS:")]
                texts.append(Text(name, english, number, comment[tagged[0]:] if tagged else []))
            elif line.strip():
                fail(f"{path}:{number}: neither a comment nor LangString NAME ${{LANG_ENGLISH}} \"TEXT\"")
            comment = []
    return texts


def po_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t") + '"'


def nsis_string(text):
    escaped = text
    for escape, character in NSIS_ESCAPES.items():
        escaped = escaped.replace(character, escape)
    return '"' + escaped + '"'


def dollars(text):
    return sorted(m.group(0) for m in DOLLAR.finditer(text) if m.group(0) not in NSIS_ESCAPES)


def write_template(texts_path, texts):
    entries = []
    for text in texts:
        lines = [f"#. {comment}".rstrip() for comment in text.comment]
        lines.append(f"#: {texts_path}:{text.line}")
        lines.append(f"msgid {po_string(text.english)}")
        lines.append('msgstr ""')
        entries.append("\n".join(lines) + "\n")
    sys.stdout.write("\n".join(entries))


def languages(po_folder):
    with open(f"{po_folder}/LINGUAS", encoding="utf-8") as file:
        return [word for line in file if not line.startswith("#") for word in line.split()]


def translations(po_folder, language):
    """The catalogue's translations as msgfmt compiles them: without fuzzy or empty ones."""
    compiled = subprocess.run([os.environ.get("MSGFMT", "msgfmt"), "--output-file=-", f"{po_folder}/{language}.po"],
                              capture_output=True, check=False)
    if compiled.returncode != 0:
        fail(f"po/{language}.po does not compile:\n{compiled.stderr.decode(errors='replace')}")
    return gettext.GNUTranslations(io.BytesIO(compiled.stdout))


def translated_texts(po_folder, texts):
    """(language, NSIS language, [(text, translation)]) for each language; fails on a translation
    whose "$"s differ from the English, naming every one."""
    faults, result = [], []
    for language in languages(po_folder):
        if language not in NSIS_LANGUAGES:
            faults.append(f"po/LINGUAS names {language}, which has no Modern UI language here")
            continue
        catalogue = translations(po_folder, language)
        pairs = []
        for text in texts:
            translation = catalogue.gettext(text.english)
            if dollars(translation) != dollars(text.english):
                faults.append(f"po/{language}.po: the translation of {po_string(text.english)} has "
                              f"{' '.join(dollars(translation)) or 'no $'} where the English has "
                              f"{' '.join(dollars(text.english))}: {po_string(translation)}")
            pairs.append((text, translation))
        result.append((language, NSIS_LANGUAGES[language], pairs))
    if faults:
        fail("\n".join(faults))
    return result


def write_langstrings(po_folder, texts, output):
    lines = ["; Written by scripts/windows/installer-texts.py from the catalogues in po/: each",
             "; language besides English, with Modern UI's texts and the installer's own."]
    for _, nsis_language, pairs in translated_texts(po_folder, texts):
        lines.append("")
        lines.append(f'!insertmacro MUI_LANGUAGE "{nsis_language}"')
        for text, translation in pairs:
            lines.append(f"LangString {text.name} ${{LANG_{nsis_language.upper()}}} {nsis_string(translation)}")
    with open(output, "w", encoding="utf-8", newline="\n") as file:
        file.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    usage = "usage: installer-texts.py template TEXTS.nsh | langstrings TEXTS.nsh PO OUTPUT | check TEXTS.nsh PO"
    command, arguments = (sys.argv[1], sys.argv[2:]) if len(sys.argv) > 1 else ("", [])
    if (command, len(arguments)) not in (("template", 1), ("langstrings", 3), ("check", 2)):
        sys.exit(usage)
    texts = read_texts(arguments[0])
    if command == "template":
        write_template(arguments[0], texts)
    elif command == "langstrings":
        write_langstrings(arguments[1], texts, arguments[2])
    else:
        translated_texts(arguments[1], texts)
