// UiRegistry: the scene's enabled canvases and world labels, so the UI finds what to draw
// without walking the whole scene every frame. Components add and remove themselves in their
// enable and disable moments.
// Depends on: Scene.
#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/Scene.h"

namespace tt {

class Canvas;
class WorldLabel;

class UiRegistry : public SceneService {
public:
    std::vector<Canvas*> canvases;         // enabled canvases, in the order they were enabled
    std::vector<WorldLabel*> worldLabels;  // enabled world labels

    void Add(Canvas* c) { canvases.push_back(c); }
    void Remove(Canvas* c) { Erase(canvases, c); }
    void Add(WorldLabel* w) { worldLabels.push_back(w); }
    void Remove(WorldLabel* w) { Erase(worldLabels, w); }

private:
    template <class T> static void Erase(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
};

}  // namespace tt
