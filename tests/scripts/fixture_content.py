"""A content tree for runs on test levels: the shipped assets (linked, not copied) with a game
scene whose level table holds only the given levels.
    content = fixture_content.make(out, [("Hoops", "tests/fixtures/hoops/level.json", 100, 10)])
    subprocess.run([tidetail, "--content", content, ...])"""
import json
import os
import shutil

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def strip_comments(text):
    return "\n".join(line for line in text.splitlines() if not line.lstrip().startswith("//"))


def make(out, rows):
    """Builds OUT/content (OUT is emptied first); rows are (name, level file from the repository
    root, winReward, loseReward). Returns the content folder."""
    content = os.path.join(out, "content")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(content, "scenes"))
    os.makedirs(os.path.join(content, "levels"))
    for name in os.listdir(os.path.join(ROOT, "assets")):
        if name not in ("scenes", "build.json"):
            os.symlink(os.path.join(ROOT, "assets", name), os.path.join(content, name))
    table = []
    for name, source, win, lose in rows:
        file = os.path.basename(source)
        shutil.copy(os.path.join(ROOT, source), os.path.join(content, "levels", file))
        table.append({"name": name, "prefab": "levels/" + file, "winReward": win, "loseReward": lose})
    # The shipped layers, which the game scene's objects and cameras name.
    shipped = json.loads(strip_comments(open(os.path.join(ROOT, "assets", "build.json")).read()))
    with open(os.path.join(content, "build.json"), "w") as f:
        json.dump({"scenes": [{"name": "Game", "file": "scenes/Game.json"}], "layers": shipped.get("layers", [])}, f)

    game = json.loads(strip_comments(open(os.path.join(ROOT, "assets", "scenes", "Game.json")).read()))

    def patch(obj):
        for c in obj.get("components", []):
            if c.get("type") == "LevelManager":
                c["Levels"] = table
        for child in obj.get("children", []):
            patch(child)

    for o in game["objects"]:
        patch(o)
    json.dump(game, open(os.path.join(content, "scenes", "Game.json"), "w"))
    return content
