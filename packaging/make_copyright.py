#!/usr/bin/env python3
"""Writes the package's copyright file (Debian's machine-readable format) from content/CREDITS.md.

Usage: make_copyright.py CREDITS_MD MIT_LICENSE_TEXT OUT

Each "## " section of the credits becomes a Files paragraph whose comment is the section's text;
which installed files a section covers and under which licence is known here, and a section this
script does not know stops the build, so that no new credit reaches a package without its notice.
"""
import re
import sys

HEADER = """Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: kidsgame
Comment: The notices below are those of content/CREDITS.md.
"""

OWN = {
    "files": "*",
    "copyright": "2027 kidsgame developers",
    "license": "all-rights-reserved",
}

# Section heading (up to the first colon) -> the files it covers and their licence.
SECTIONS = {
    "Art": {
        "files": "usr/share/games/kidsgame/Resources/* usr/share/games/kidsgame/StreamingAssets/*\n"
                 " usr/share/icons/*",
        "copyright": "Microsoft Corporation\n 2022 Mohammad Abu Mattar",
        "license": "MIT",
        "note": "The bundles hold these pictures together with the game's own tables and sounds.",
    },
    "Font": {
        "files": "usr/share/games/kidsgame/Resources/Fonts/*",
        "copyright": "2008-2009 The WenQuanYi Project Board of Trustees, Qianqian Fang and mozbug\n"
                     " 2006-2008 Google Corporation\n 2006-2008 Steve Matteson, Ascender Corp.",
        "license": "Apache-2.0 or GPL-3+ with Font exception",
        "note": "A link to the font of Debian's fonts-wqy-microhei, which the package depends on.",
    },
    "Sounds": None,  # the project's own, under the first paragraph
}

LICENSES = """License: all-rights-reserved
 The game's own code, tables, window templates and synthesised sounds. No public
 licence has been given for them.

License: Apache-2.0
 On Debian systems the full text of the Apache License 2.0 is in
 /usr/share/common-licenses/Apache-2.0.

License: GPL-3+ with Font exception
 This program is free software: you can redistribute it and/or modify it under the
 terms of the GNU General Public License as published by the Free Software
 Foundation, either version 3 of the License, or (at your option) any later version.
 .
 As a special exception, if you create a document which uses this font, and embed
 this font or unaltered portions of this font into the document, this font does not
 by itself cause the resulting document to be covered by the GNU General Public
 License.
 .
 On Debian systems the full text of the GNU General Public License version 3 is in
 /usr/share/common-licenses/GPL-3.
"""


def field_text(text):
    """Text as the continuation lines of a field: each line indented, blank lines as " ."."""
    lines = [line.rstrip() for line in text.strip().splitlines()]
    return "\n".join(" " + line if line else " ." for line in lines)


def sections(credits):
    found = []
    for match in re.finditer(r"^## (.+?)\n(.*?)(?=^## |\Z)", credits, re.S | re.M):
        found.append((match.group(1).strip(), match.group(2).strip()))
    return found


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    credits_path, mit_path, out_path = sys.argv[1:]
    with open(credits_path, encoding="utf-8") as f:
        credits = f.read()
    with open(mit_path, encoding="utf-8") as f:
        mit = f.read()

    paragraphs = [HEADER, "Files: %(files)s\nCopyright: %(copyright)s\nLicense: %(license)s\n" % OWN]
    for heading, body in sections(credits):
        key = heading.split(":")[0].strip()
        if key not in SECTIONS:
            sys.exit("make_copyright: %s has a section '%s' that the package does not know: "
                     "say in packaging/make_copyright.py which files it covers" % (credits_path, heading))
        entry = SECTIONS[key]
        if entry is None:
            continue
        body = re.sub(r"^> ?", "", body, flags=re.M)
        paragraphs.append("Files: %s\nCopyright: %s\nLicense: %s\nComment: %s\n%s\n" % (
            entry["files"], entry["copyright"], entry["license"], heading,
            field_text(body + "\n\n" + entry["note"])))
    if len(paragraphs) != 2 + sum(1 for v in SECTIONS.values() if v):
        sys.exit("make_copyright: %s lacks one of the sections %s" % (credits_path, sorted(SECTIONS)))
    paragraphs.append("License: MIT\n%s\n" % field_text(mit))
    paragraphs.append(LICENSES)
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(p.rstrip("\n") + "\n" for p in paragraphs))


if __name__ == "__main__":
    main()
