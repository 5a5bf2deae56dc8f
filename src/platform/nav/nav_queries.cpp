// Point, path and random-point queries of the Navigation service.
#include <DetourCommon.h>

#include <cmath>

#include "platform/nav/nav_impl.h"

namespace furrow {

namespace {

constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 256;
constexpr int kRandomTries = 8;

Vec3 vec(const float* v) {
    return {v[0], v[1], v[2]};
}

float horizontalDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Detour asks for random numbers through a plain function; it reads the service's
// source for the duration of one query.
thread_local SeededRandom* tRandom = nullptr;
float nextRandom() {
    return tRandom->unit();
}

}  // namespace

NavHit Navigation::samplePosition(Vec3 p, float maxDistance, int areaMask) {
    NavHit hit;
    if (!(maxDistance >= 0) || !impl_->ensureMesh()) return hit;
    dtQueryFilter f = impl_->filter(areaMask);
    const float at[3] = {p.x, p.y, p.z};
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(impl_->query->findNearestPoly(at, ext, &f, &ref, nearest)) || !ref) return hit;
    float d = distance(p, vec(nearest));
    if (d > maxDistance) return hit;  // inside the search box but outside the sphere
    unsigned char area = 0;
    impl_->mesh->getPolyArea(ref, &area);
    hit.hit = true;
    hit.position = vec(nearest);
    hit.distance = d;
    hit.area = area;
    return hit;
}

NavPath Navigation::findPath(Vec3 from, Vec3 to, int areaMask) {
    NavPath path;
    findPath(from, to, path, areaMask);
    return path;
}

NavPathStatus Navigation::findPath(Vec3 from, Vec3 to, NavPath& out, int areaMask) {
    out.corners.clear();
    out.status = NavPathStatus::Invalid;
    if (!impl_->ensureMesh()) return out.status;
    Impl& n = *impl_;
    dtQueryFilter f = n.filter(areaMask);
    float startPos[3], endPos[3];
    dtPolyRef startRef = n.snap(from, f, startPos);
    dtPolyRef endRef = n.snap(to, f, endPos);
    if (!startRef || !endRef) return out.status;

    n.polys.resize(kMaxPathPolys);
    int count = 0;
    dtStatus st =
        n.query->findPath(startRef, endRef, startPos, endPos, &f, n.polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count == 0) return out.status;
    bool partial = n.polys[static_cast<std::size_t>(count - 1)] != endRef;
    // A partial path ends at the point of its last polygon nearest the destination.
    if (partial)
        n.query->closestPointOnPoly(n.polys[static_cast<std::size_t>(count - 1)], endPos, endPos, nullptr);

    n.straight.resize(kMaxCorners * 3);
    int corners = 0;
    st = n.query->findStraightPath(startPos, endPos, n.polys.data(), count, n.straight.data(), nullptr,
                                   nullptr, &corners, kMaxCorners, 0);
    if (dtStatusFailed(st) || corners == 0) return out.status;
    out.corners.reserve(static_cast<std::size_t>(corners));
    for (int i = 0; i < corners; ++i)
        out.corners.push_back(vec(&n.straight[static_cast<std::size_t>(3 * i)]));
    out.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return out.status;
}

bool Navigation::randomPointAround(Vec3 center, float radius, Vec3& out, int areaMask) {
    if (!impl_->ensureMesh()) return false;
    Impl& n = *impl_;
    radius = std::max(0.0f, radius);
    dtQueryFilter f = n.filter(areaMask);
    float startPos[3];
    dtPolyRef startRef = n.snap(center, f, startPos);
    if (!startRef) return false;

    tRandom = &n.random;
    // Detour picks among the polygons that reach into the circle; a large polygon can
    // yield a point outside it, so try a few times.
    for (int i = 0; i < kRandomTries; ++i) {
        dtPolyRef ref = 0;
        float pt[3];
        if (dtStatusSucceed(
                n.query->findRandomPointAroundCircle(startRef, startPos, radius, &f, nextRandom, &ref, pt)) &&
            ref && horizontalDistance(vec(pt), center) <= radius) {
            tRandom = nullptr;
            out = vec(pt);
            return true;
        }
    }
    tRandom = nullptr;
    // Then walk from the centre toward a random point of the disc, stopping at walls.
    float angle = n.random.range(0.0f, 6.2831853f);
    float r = radius * std::sqrt(n.random.unit());
    const float target[3] = {center.x + r * std::sin(angle), startPos[1], center.z + r * std::cos(angle)};
    float result[3];
    dtPolyRef visited[16];
    int visitedCount = 0;
    if (dtStatusFailed(
            n.query->moveAlongSurface(startRef, startPos, target, &f, result, visited, &visitedCount, 16)) ||
        visitedCount == 0) {
        out = vec(startPos);
        return true;
    }
    float h = result[1];
    n.query->getPolyHeight(visited[visitedCount - 1], result, &h);
    result[1] = h;
    out = horizontalDistance(vec(result), center) <= radius ? vec(result) : vec(startPos);
    return true;
}

}  // namespace furrow
