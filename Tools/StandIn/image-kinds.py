#!/usr/bin/env python3
"""Gives every picture of the US catalogue the image kinds that phones and tablets ask for. The
documents were written with one kind per picture (DETAILS_768x432, SERIES_768x432,
FEATURED_1024x576), which a phone does not know; each such record gets siblings of the kinds of the
same picture the devices look for, with the same address, so that the stand-in draws the same
picture for all of them. Records already there are left as they are. Run it after adding a
document, then regional-documents.py:  python3 Tools/StandIn/image-kinds.py
"""
import copy
import json
import pathlib

DATA = pathlib.Path(__file__).resolve().parent / "data"
# The US catalogue (the regions' are written from it) and the viewers' own asset records.
FOLDERS = [DATA / "qx" / "NQV", DATA / "session"]

# Kind of the record -> kinds added beside it, with their descriptions.
SIBLINGS = {
    "DETAILS_768x432": [("DETAILS_640x360", "Details 640x360"), ("THUMB_290x162", "Thumb 290x162"),
                        ("THUMB_230x129", "Thumb 230x129")],
    "SERIES_768x432": [("SERIES_600x338", "Series 600x338"), ("SERIES_354x199", "Series 354x199")],
    "FEATURED_1024x576": [("IPHONE_STAGE_V4", "Stage 600x338"), ("IPAD_STAGE", "Stage 864x348")],
}
# A season's pictures are also its season art.
SEASON_SIBLINGS = {
    "DETAILS_768x432": [("SEASON_640x420", "Season 640x420"), ("SEASON_768x308", "Season 768x308")],
}
SEASON_TYPES = {"bundleResponse"}


def with_siblings(records, owner):
    kinds = {record.get("mediaSubType") for record in records if isinstance(record, dict)}
    result = []
    for record in records:
        result.append(record)
        if not isinstance(record, dict):
            continue
        kind = record.get("mediaSubType")
        wanted = SIBLINGS.get(kind, []) + (SEASON_SIBLINGS.get(kind, []) if owner in SEASON_TYPES else [])
        for sibling, description in wanted:
            if sibling in kinds:
                continue
            added = copy.deepcopy(record)
            added["mediaSubType"] = sibling
            added["mediaSubTypeDescription"] = description
            result.append(added)
            kinds.add(sibling)
    return result


def walk(value, owner=None):
    if isinstance(value, dict):
        owner = value.get("@xsi.type", owner)
        for name, item in value.items():
            if name == "imageResponses" and isinstance(item, list):
                value[name] = with_siblings([walk(record, owner) for record in item], owner)
            else:
                value[name] = walk(item, owner)
    elif isinstance(value, list):
        return [walk(item, owner) for item in value]
    return value


def main():
    for folder in FOLDERS:
        for path in sorted(folder.rglob("*.json")):
            text = path.read_text()
            document = json.loads(text)
            # Each file keeps its own indentation.
            lines = text.splitlines()
            indent = len(lines[1]) - len(lines[1].lstrip(" ")) if len(lines) > 1 else 1
            before = copy.deepcopy(document)
            document = walk(document)
            if document != before:
                path.write_text(json.dumps(document, indent=indent or 1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
