// AutoplayView: what the playtest bot reads of the run, filled once a frame in one place. The
// rest of the bot works from this record (and from the colliders it looks at ahead), so where
// the run's state lives is this file's business alone.
//   const RunView view = ReadRun();
//   if (view.swimming && view.steerable) ...
// Depends on: the mermaid, the level manager and its Run, the finish step screen and the save
// system, by their Instance.
#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace tt {

class GameObject;
class PathSpline;
struct LifeToken;

struct RunView {
    // --- the mermaid ---
    GameObject* mermaid = nullptr;      // her object (her body collider is on it); null: no mermaid in the scene
    bool swimming = false;              // following the path
    bool steerable = false;             // steering allowed (not in the last jump)
    bool dead = false;
    bool rush = false;                  // rush mode on
    float rushSeconds = 0.0f;           // rush mode left, seconds (0 outside it)
    float tail = 0.0f;                  // tail length now
    float finalTail = 0.0f;             // tail length on arrival
    const PathSpline* path = nullptr;   // the path she follows
    float distance = 0.0f;              // units along it
    glm::vec2 offset{0.0f};             // her sideways and upward offset from it
    float followSpeed = 0.0f;           // her speed along the path now
    float baseSpeed = 0.0f;             // her speed when nothing holds her up
    float closingRate = 0.0f;           // how fast her offset closes on the steering target, per second
    float leftLimit = -9.0f;            // steering limits of her offset
    float rightLimit = 9.0f;
    // --- the run ---
    bool running = false;               // a level manager is in the scene
    std::shared_ptr<LifeToken> runId;   // the level manager's life: tells one scene's run from the next one's,
                                        // even where the next is made at the same address
    int pearls = 0;                     // pearls collected so far
    int score = 0;
    int multiplier = 1;                 // the finish step reached
    int row = 0;                        // the level table's row played, from 1; 0 if unknown
    std::string name;                   // that row's name
    int runningLevel = 1;               // the running level number
    bool finishTapWanted = false;       // the finish step screen waits for its tap
};

RunView ReadRun();

}  // namespace tt
