// LevelPrefab: the root of a level template. Holds the level's path for the mermaid and passes
// the level's path events on to the run: a speed-up stretch begins or ends, the last jump, the
// arrival on the rock.
// Depends on: core, content, path; the run of LevelManager.
#pragma once
#include "platform/core/Component.h"
#include "platform/path/PathSpline.h"

namespace tt {

class LevelPrefab : public Component {
public:
    static inline Handle<LevelPrefab> Instance;  // the level root created last

    Handle<PathSpline> pathSpline;  // the level's path: the first path in the scene, looked up at creation
    bool isBonusLevel = false;      // may be drawn for every sixth level past the table

    void Accelerate();
    void Decelerate();
    void LastJump();
    void HasArrived();

    void Awake() override;
    void Start() override;
    static void Reflect(Fields<LevelPrefab>& f) {
        f.Field("pathSpline", &LevelPrefab::pathSpline).Field("isBonusLevel", &LevelPrefab::isBonusLevel);
    }
};

}  // namespace tt
