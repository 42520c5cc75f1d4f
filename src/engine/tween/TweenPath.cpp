// TweenPath.cpp -- building and sampling linear paths.
#include "engine/tween/TweenPath.h"

namespace Engine::TweenDetail {

namespace {
// Turns a list of points into a polyline that is sampled by distance travelled. FinalizePath has
// to run first: it settles the first point and fills Times with each point's share of the length,
// which PathPoint then searches for the segment.
bool Same(const Vector3& a, const Vector3& b) {
    return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y) && Mathf::Approximately(a.z, b.z);
}
}  // namespace

void FinalizePath(PathData& path, const Vector3& start) {
    if (path.Points.empty() || !Same(path.Points.front(), start)) path.Points.insert(path.Points.begin(), start);
    const size_t count = path.Points.size();
    path.Times.assign(count, 0.0f);
    float length = 0;
    for (size_t i = 1; i < count; ++i) length += Vector3::Distance(path.Points[i], path.Points[i - 1]);
    path.Length = length;
    float reached = 0;
    for (size_t i = 1; i < count; ++i) {
        reached += Vector3::Distance(path.Points[i], path.Points[i - 1]);
        // Points at 0, 3 and 4 on a line give Times 0, 0.75 and 1. A path without length gets 1
        // after the first point, which avoids dividing by zero.
        path.Times[i] = length > 0 ? reached / length : 1.0f;
    }
    path.SegmentEnd = count > 1 ? 1 : 0;
}

Vector3 PathPoint(PathData& path, float fraction) {
    const int count = static_cast<int>(path.Points.size());
    if (count == 0) return Vector3::Zero();
    if (count == 1 || fraction <= 0 || path.Length <= 0) {
        path.SegmentEnd = count > 1 ? 1 : 0;
        return fraction >= 1 ? path.Points.back() : path.Points.front();
    }
    if (fraction >= 1) {
        path.SegmentEnd = count - 1;
        return path.Points.back();
    }
    int end = count - 1;
    for (int i = 1; i < count; ++i)
        if (path.Times[i] >= fraction) {
            end = i;
            break;
        }
    path.SegmentEnd = end;
    const Vector3& from = path.Points[end - 1];
    const Vector3& to = path.Points[end];
    const float along = path.Length * (fraction - path.Times[end - 1]);
    // On that path, fraction 0.875 lands in the last segment, 4 * (0.875 - 0.75) = 0.5 past 3. The
    // clamp stops rounding from overshooting `to`.
    return from + Vector3::ClampMagnitude(to - from, along);
}

}  // namespace Engine::TweenDetail
