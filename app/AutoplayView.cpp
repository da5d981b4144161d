// AutoplayView: the one place the bot reads the run's state.
#include "app/AutoplayView.h"

#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/Run.h"
#include "mermaid/MermaidController.h"
#include "platform/animation/TailChainAnimator.h"
#include "platform/path/PathFollower.h"
#include "progress/SaveSystem.h"
#include "screens/FinishStepScreen.h"

namespace tt {

// Gathers the run's state from three singletons and the save system into a fresh RunView on each
// call. A singleton that is not there leaves its fields at the record's defaults, and without a
// mermaid the copy ends early with the run's part already filled. The mermaid and path pointers in
// the record refer to scene objects it does not own.
RunView ReadRun() {
    RunView v;
    LevelManager* manager = LevelManager::Instance.Get();
    if (manager) {
        v.running = true;
        v.runId = manager->Life();
        const Run& run = manager->run();
        v.pearls = run.pearls();
        v.score = run.score();
        v.multiplier = run.multiplier();
        v.rushSeconds = run.rushTimeLeft();
        if (const Level* level = manager->currentLevel) {
            v.name = level->name;
            // The row is found by address, not by name, so currentLevel has to point into Levels
            // itself: index 2 gives row 3, and a level held elsewhere leaves row at 0.
            for (size_t i = 0; i < manager->Levels.size(); ++i)
                if (&manager->Levels[i] == level) v.row = static_cast<int>(i) + 1;
        }
    }
    v.runningLevel = SaveSystem::GetCurrentTempLevel();
    if (FinishStepScreen* steps = FinishStepScreen::Instance.Get()) v.finishTapWanted = !steps->tailCalculated;

    MermaidController* mermaid = MermaidController::Instance.Get();
    if (!mermaid) return v;
    v.mermaid = mermaid->gameObject();
    v.swimming = mermaid->isActive;
    v.steerable = mermaid->isSwerving;
    v.dead = mermaid->isDead;
    v.rush = mermaid->isRushMode;
    v.finalTail = mermaid->finalTailLength;
    if (const TailChainAnimator* tail = mermaid->tailAnimator.Get()) v.tail = tail->LengthMultiplier();
    v.path = mermaid->pathSpline.Get();
    v.baseSpeed = mermaid->speed;
    v.closingRate = mermaid->xSpeed;
    v.leftLimit = mermaid->xOffsetLimit.x;
    v.rightLimit = mermaid->xOffsetLimit.y;
    // Distance and offset exist only with a follower, so a non-null path also tells the reader
    // that these were filled.
    if (const PathFollower* follower = mermaid->pathFollower.Get()) {
        v.distance = follower->distance();
        v.offset = follower->motionOffset;
        v.followSpeed = follower->speed;
    } else {
        v.path = nullptr;  // nothing to steer along
    }
    return v;
}

}  // namespace tt
