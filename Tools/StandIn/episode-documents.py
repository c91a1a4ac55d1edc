#!/usr/bin/env python3
"""Keeps the US catalogue's episodes consistent with their seasons. The season documents
(catalog/bundle/<season>.json) are the source: every series document that lists a season gets
the season's record as it is there, and every episode's details document
(catalog/productinfo/feature/<episode>.json) names as its previous and next episodes its
neighbours in the season by episode number, as the season lists them (the first has no previous
episode, the last no next). Run it after changing a season or an episode, then
regional-documents.py:  python3 Tools/StandIn/episode-documents.py
"""
import json
import pathlib

CATALOG = pathlib.Path(__file__).resolve().parent / "data" / "qx" / "NQV" / "catalog"


def load(path):
    return json.loads(path.read_text())


def save(path, document):
    path.write_text(json.dumps(document, indent=1, ensure_ascii=False) + "\n")


def bundles_of(document):
    products = document["response"]["body"].get("productResponses")
    return products.get("bundleResponse", []) if isinstance(products, dict) else []


def seasons():
    found = {}
    for path in sorted((CATALOG / "bundle").glob("*.json")):
        for season in bundles_of(load(path)):
            found[season["TKey"]] = season
    return found


def copy_seasons_into_series(known):
    for path in sorted((CATALOG / "productbrowse").rglob("*.json")):
        document = load(path)
        bundles = bundles_of(document)
        changed = False
        for index, season in enumerate(bundles):
            if season["TKey"] in known and season != known[season["TKey"]]:
                bundles[index] = known[season["TKey"]]
                changed = True
        if changed:
            save(path, document)


def write_neighbours(known):
    placed = set()
    for season_key, season in known.items():
        episodes = sorted(season.get("featureResponses", []), key=lambda episode: episode["episodeInSeason"])
        for index, episode in enumerate(episodes):
            path = CATALOG / "productinfo" / "feature" / f"{episode['TKey']}.json"
            if not path.exists():
                raise SystemExit(f"season {season_key} lists {episode['TKey']}, which has no details document")
            document = load(path)
            body = document["response"]["body"]
            if body.get("seasonTkey") != season_key:
                raise SystemExit(f"{episode['TKey']} is listed by season {season_key} but names {body.get('seasonTkey')}")
            for name, neighbour in (("previousEpisodes", index - 1), ("nextEpisodes", index + 1)):
                if 0 <= neighbour < len(episodes):
                    body[name] = [episodes[neighbour]]
                else:
                    body.pop(name, None)
            save(path, document)
            placed.add(episode["TKey"])
    for path in sorted((CATALOG / "productinfo" / "feature").glob("*.json")):
        body = load(path)["response"]["body"]
        if body.get("productType") == "EPISODE" and body["TKey"] not in placed:
            raise SystemExit(f"episode {body['TKey']} is in no season document")


def main():
    known = seasons()
    copy_seasons_into_series(known)
    write_neighbours(known)


if __name__ == "__main__":
    main()
