# The level's root: moves the follower along the path at 18 units a second every frame, counts
# the pickups its body enters, and quits after the frames given as `--frames=N` after `--`
# (default 3600: 60 s at a fixed 60 frames a second), printing the count.
extends Spatial

var frames = 3600
var frame = 0
var picked = 0
onready var follow = $Path/Follow

func _ready():
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--frames="):
			frames = int(arg.substr(9, arg.length() - 9))
	$Path/Follow/Body.connect("area_entered", self, "_on_area_entered")

func _on_area_entered(_area):
	picked += 1

func _process(delta):
	follow.offset += 18.0 * delta
	frame += 1
	if frame >= frames:
		print("peer: picked ", picked, " in ", frame, " frames")
		get_tree().quit()
