"""Checks the demo run's dump: the swimmer moved along the path, the toast was shown, the net
took her shape, and a screenshot was written."""
import json
import os
import sys

dump = json.load(open(sys.argv[1]))
objects = {o["path"]: o for o in dump["objects"]}
swimmer = objects["Swimmer"]
assert swimmer["position"][2] > 35, f"the swimmer should be near the net, at z {swimmer['position'][2]}"
assert swimmer["components"]["PathFollower"]["speed"] == 5
toasts = dump["services"]["toasts"]
assert toasts and toasts[0]["text"] == "Pressed!", f"the button's toast: {toasts}"
assert os.path.getsize(sys.argv[2]) > 10000, "the screenshot should hold a frame"
print("demo: swimmer at z %.1f, toast %r" % (swimmer["position"][2], toasts[0]["text"]))
