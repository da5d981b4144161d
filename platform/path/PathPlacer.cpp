/*
 * Works out places along a spline and puts objects there. Apply finds the path, then places either
 * its own object or its children followed by new copies of the template. PlacementOf turns each
 * item's index into a distance and an offset and samples the spline there. Items beyond an end are
 * counted and reported in one warning per call.
 */
#include "platform/path/PathPlacer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace tt {

void PathPlacer::Reflect(Fields<PathPlacer>& f) {
    const NumberRange units = Between(-PathSpline::kCoordinateLimit, PathSpline::kCoordinateLimit);
    f.Field("path", &PathPlacer::path)
        .Field("distance", &PathPlacer::distance, units)
        .Field("fromEnd", &PathPlacer::fromEnd)
        .Field("offset", &PathPlacer::offset, units)
        .Field("layout", &PathPlacer::layout)
        .Field("spacing", &PathPlacer::spacing, units)
        .Field("offsetStep", &PathPlacer::offsetStep, units)
        .Field("arcHeight", &PathPlacer::arcHeight, units)
        .Field("item", &PathPlacer::item)
        // Checked as the file is read, before a single copy is made.
        .Field("count", &PathPlacer::count, Between(0, kMaxCount))
        .Field("heightMode", &PathPlacer::heightMode)
        .Field("alignToPath", &PathPlacer::alignToPath);
}

// Searches level by level, the object itself before its children, so the nearest path wins and
// siblings are reached through the parent.
PathSpline* PathPlacer::FindPath() const {
    if (path) return path.Get();
    for (const GameObject* at = gameObject(); at; at = at->parent()) {
        if (auto* own = at->GetComponent<PathSpline>()) return own;
        for (size_t i = 0; i < at->childCount(); ++i)
            if (auto* beside = at->GetChild(i)->GetComponent<PathSpline>()) return beside;
    }
    return nullptr;
}

Placement PathPlacer::PlacementOf(const PathSpline& on, int index, int total) const {
    float length = on.Length();
    // Spacing runs forward even when counting from the end: length 100, distance 10 and spacing 3
    // put index 2 at 90 + 6 = 96.
    float along = (fromEnd ? length - distance : distance) + static_cast<float>(index) * spacing;
    glm::vec2 across = offset + static_cast<float>(index) * offsetStep;
    if (layout == PlacementLayout::Arc) {
        // Five items get t = 0, 0.25, 0.5, 0.75, 1, so an arcHeight of 2 adds about 0, 1.41, 2,
        // 1.41, 0. A single item takes the middle, which also avoids dividing by zero.
        float t = total > 1 ? static_cast<float>(index) / static_cast<float>(total - 1) : 0.5f;
        across.y += arcHeight * std::sin(glm::pi<float>() * t);
    }
    PathSample s = on.SampleAt(along);
    Placement p;
    if (heightMode == HeightMode::World) {
        // Level: the heading turned upright, the height taken as it is.
        glm::vec3 up(0.0f, 1.0f, 0.0f);
        glm::vec3 heading(s.tangent.x, 0.0f, s.tangent.z);
        // A vertical stretch of path has no level heading and normalizing it would divide by zero,
        // so world +z stands in.
        heading = glm::dot(heading, heading) > 1e-8f ? glm::normalize(heading) : glm::vec3(0.0f, 0.0f, 1.0f);
        glm::vec3 right = glm::cross(up, heading);
        // The path's own height is dropped, which makes across.y a world height.
        p.position = glm::vec3(s.position.x, 0.0f, s.position.z) + right * across.x + up * across.y;
        p.rotation = glm::quat_cast(glm::mat3(right, up, heading));
    } else {
        p.position = s.position + s.right * across.x + s.up * across.y;
        p.rotation = glm::quat_cast(glm::mat3(s.right, s.up, s.tangent));
    }
    p.distance = std::clamp(along, 0.0f, length);
    constexpr float kSlack = 1e-3f;  // rounding of a place authored exactly at an end
    // Tests the unclamped distance: on a path of 100, a place at 104 reports distance 100 and
    // onPath false.
    p.onPath = along >= -kSlack && along <= length + kSlack;
    return p;
}

void PathPlacer::Put(GameObject& object, const Placement& where) const {
    object.SetPosition(where.position);
    if (alignToPath) object.SetRotation(where.rotation);
}

void PathPlacer::Apply() {
    GameObject* self = gameObject();
    PathSpline* on = FindPath();
    if (!on) {
        Log::Error("PathPlacer on " + self->Path() + ": no path to place on (set \"path\" or put a PathSpline nearby)");
        return;
    }
    int offPath = 0;
    auto place = [&](GameObject& object, int index, int total) {
        Placement where = PlacementOf(*on, index, total);
        if (!where.onPath) ++offPath;
        Put(object, where);
    };

    if (layout == PlacementLayout::Self) {
        if (item) Log::Warning("PathPlacer on " + self->Path() + ": \"item\" is only copied by the Row and Arc layouts");
        place(*self, 0, 1);
    } else {
        int authored = static_cast<int>(self->childCount());
        // No template, a negative count or copies already made all give 0.
        int copies = (item && !copiesMade_) ? std::max(count, 0) : 0;
        // Counts the copies before they exist, so an arc spans authored children and copies
        // together. Two children and three copies give 5 now, and 5 again on a later call, when
        // the copies are children too.
        int total = authored + copies;
        for (int i = 0; i < authored; ++i) place(*self->GetChild(static_cast<size_t>(i)), i, total);
        // Each copy is created where it belongs, so its own creation moments already see its place.
        for (int c = 0; c < copies; ++c) {
            Placement where = PlacementOf(*on, authored + c, total);
            if (!where.onPath) ++offPath;
            Instantiate(*item, where.position, alignToPath ? where.rotation : self->rotation(), self);
        }
        // Stays false while there is no template, so one assigned later still gets its copies.
        copiesMade_ = copiesMade_ || item;
    }
    if (offPath > 0)
        Log::Warning("PathPlacer on " + self->Path() + ": " + std::to_string(offPath) +
                     " placed object(s) fall off the path's ends and were held at the nearest end");
}

}  // namespace tt
