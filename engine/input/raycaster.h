#pragma once
// What the UI event system asks to find the nodes under a screen point. The UI layer's
// graphic raycaster (one per canvas) implements it; tests may register their own.

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Node;

struct RaycastHit {
    Node* node = nullptr;
    int sortingOrder = 0;  // canvas sort order: higher is in front
    int depth = 0;         // drawing order within the canvas: higher is in front
};

class Raycaster {
  public:
    virtual ~Raycaster() = default;
    // Appends every hit at `screen` (pixels, y up); the event system sorts front to back.
    virtual void Raycast(Vector2 screen, std::vector<RaycastHit>& hits) = 0;
    // Raycasters run only while this is true (their canvas is active).
    virtual bool IsRaycasterActive() const = 0;
};

// The registry the event system reads; raycasters add themselves while enabled.
class Raycasters {
  public:
    static void Add(Raycaster* raycaster);
    static void Remove(Raycaster* raycaster);
    static const std::vector<Raycaster*>& All();
};

}  // namespace engine
