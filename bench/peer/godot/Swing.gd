# One swinger: turns about z from -30 to 30 degrees and back, one second each way, eased in and
# out, for ever (Tidetail's hook swing: a Yoyo rotation tween with InOutSine).
extends Spatial

func _ready():
	var tween = $Tween
	tween.interpolate_property(self, "rotation_degrees", Vector3(0, 0, -30), Vector3(0, 0, 30), 1.0,
		Tween.TRANS_SINE, Tween.EASE_IN_OUT)
	tween.interpolate_property(self, "rotation_degrees", Vector3(0, 0, 30), Vector3(0, 0, -30), 1.0,
		Tween.TRANS_SINE, Tween.EASE_IN_OUT, 1.0)
	tween.repeat = true
	tween.start()
