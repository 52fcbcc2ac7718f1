/*
 * Picks a destination by scoring a small set of candidate points and keeping the cheapest. plan
 * goes over the sightings once to count dangers, collect the threats near enough to matter and
 * choose one target and one pickup. It then adds to each candidate's courseCost, which covers hits
 * and crowding, the pull of the pickup or, without one, of the target and the cruising height.
 */
#include "game/autopilot/FlightPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/autopilot/AutopilotTuning.h"

namespace T = AutopilotTuning;

namespace {

float length(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

engine::Vec2 centreOf(const engine::Rect& r) { return {r.midX(), r.midY()}; }

// Where the plane is after `t` seconds flying from p toward `to` at `speed`, as the plane itself steers.
engine::Vec2 flown(engine::Vec2 p, engine::Vec2 to, float speed, float t) {
    const engine::Vec2 d{to.x - p.x, to.y - p.y};
    const float dist = length(d);
    const float step = speed * t;
    // Returning the destination once it is within reach prevents overshooting and keeps a zero
    // distance out of the division below.
    if (dist <= step || dist == 0.f) return to;
    return {p.x + d.x / dist * step, p.y + d.y / dist * step};
}

// Ground units and pickups are no threat, so a course may cross them at no cost.
bool isThreat(const Sighting& s) {
    return s.kind == Sighting::Shot || s.kind == Sighting::Aircraft || s.kind == Sighting::Boss;
}

}  // namespace

engine::Vec2 clampToFlyingBox(engine::Vec2 p) {
    return {std::clamp(p.x, T::kMinX, T::kMaxX), std::clamp(p.y, T::kMinY, T::kMaxY)};
}

float FlightPlanner::courseCost(engine::Vec2 plane, engine::Vec2 to, engine::Size size, float speed,
                                const std::vector<const Sighting*>& threats, bool& hit) const {
    // The plane's path over the horizon, once for every threat.
    constexpr int kSteps = int(T::kHorizon / T::kSimStep + 0.5f);
    // 0.5 s in steps of 1/30 s makes 15 entries; the 0.5 added above rounds, so a quotient just
    // under 15 is not cut to 14.
    engine::Vec2 path[kSteps];
    for (int i = 0; i < kSteps; ++i) path[i] = flown(plane, to, speed, T::kSimStep * float(i + 1));
    const engine::Vec2 end = path[kSteps - 1];
    const float halfW = size.width / 2 + T::kSafetyMargin;
    const float halfH = size.height / 2 + T::kSafetyMargin;
    float cost = 0.f;
    hit = false;
    // The path's box, to pass over threats whose whole sweep lies elsewhere.
    const float pathMinX = std::min(plane.x, end.x) - halfW, pathMaxX = std::max(plane.x, end.x) + halfW;
    const float pathMinY = std::min(plane.y, end.y) - halfH, pathMaxY = std::max(plane.y, end.y) + halfH;
    for (const Sighting* s : threats) {
        const float dx = s->velocity.x * T::kHorizon, dy = s->velocity.y * T::kHorizon;
        // Each threat's box is stretched along its motion: a shot falling at 300 points per second
        // sweeps 150 points below its lower edge. Being apart skips only the step test, not the
        // crowding cost further down.
        const bool apart = s->box.maxX() + std::max(dx, 0.f) < pathMinX || s->box.minX() + std::min(dx, 0.f) > pathMaxX ||
                           s->box.maxY() + std::max(dy, 0.f) < pathMinY || s->box.minY() + std::min(dy, 0.f) > pathMaxY;
        for (int i = 0; i < kSteps && !apart; ++i) {
            const float t = T::kSimStep * float(i + 1);
            const float x = s->box.origin.x + s->velocity.x * t;
            const float y = s->box.origin.y + s->velocity.y * t;
            const engine::Vec2 p = path[i];
            // The two boxes overlap (edges included).
            if (p.x + halfW >= x && x + s->box.size.width >= p.x - halfW && p.y + halfH >= y &&
                y + s->box.size.height >= p.y - halfH) {
                // A hit at the first step costs about 19333, one at the last step 10000. The break
                // counts a threat once, at its earliest contact.
                cost += T::kHitCost * (2.f - t / T::kHorizon);
                hit = true;
                break;
            }
        }
        const engine::Vec2 c = centreOf(s->box);
        const engine::Vec2 later{c.x + s->velocity.x * T::kHorizon, c.y + s->velocity.y * T::kHorizon};
        const float d = length({end.x - later.x, end.y - later.y});
        // Ending 20 points from a threat's centre costs (70 - 20) * 4 = 200.
        if (d < T::kCrowdRadius) cost += (T::kCrowdRadius - d) * T::kCrowdCost;
    }
    return cost;
}

FlightPlan FlightPlanner::plan(engine::Vec2 plane, engine::Size size, float speed, const std::vector<Sighting>& seen) const {
    FlightPlan out;
    // What can matter within the horizon, and what the screen holds.
    std::vector<const Sighting*> threats;
    const float reach = speed * T::kHorizon + T::kThreatReach;
    const Sighting* aim = nullptr;
    float aimScore = std::numeric_limits<float>::max();
    const Sighting* pickup = nullptr;
    float pickupDist = std::numeric_limits<float>::max();
    for (const Sighting& s : seen) {
        const engine::Vec2 c = centreOf(s.box);
        const float d = length({c.x - plane.x, c.y - plane.y});
        if (s.kind == Sighting::Shot && d < T::kDangerRadius) ++out.nearShots;
        if (s.kind == Sighting::Aircraft && s.hittable) ++out.enemiesUp;
        if (s.kind == Sighting::Boss) out.bossUp = true;
        if (isThreat(s)) {
            const float extent = std::max(s.box.size.width, s.box.size.height) / 2;
            // Half the longer side is taken off so that a large boss counts by its edge, not its
            // centre. At a plane speed of 300, reach is 230, and a threat moving at 200 is kept up
            // to 330 points from its edge. The pointers refer into `seen`, which must stay
            // unchanged during the call.
            if (d - extent < reach + length(s.velocity) * T::kHorizon) threats.push_back(&s);
        }
        if (s.kind == Sighting::Pickup && s.scale >= T::kPickupMinScale && d < pickupDist) {
            pickup = &s;
            pickupDist = d;
        }
        if (s.hittable && s.kind != Sighting::Pickup && c.y > plane.y + T::kAimBelow) {
            // Bosses first, then what is nearest across and lowest.
            const float score = (s.kind == Sighting::Boss ? -1000.f : 0.f) + std::fabs(c.x - plane.x) + 0.3f * (c.y - plane.y);
            // The lowest score wins: a target 50 across and 300 up scores 140 and loses to one 100
            // across and 100 up, which scores 130. As a boss, the first would score -860 and win.
            if (score < aimScore) {
                aim = &s;
                aimScore = score;
            }
        }
    }

    // The candidates: stay, then every heading at the full and the half reach.
    std::vector<engine::Vec2> candidates{plane};
    const float full = speed * T::kHorizon;
    for (float r : {full, full / 2}) {
        for (int k = 0; k < T::kHeadings; ++k) {
            const float a = float(k) * 6.2831853f / float(T::kHeadings);
            // Sine goes to x and cosine to y, so heading 0 is straight up and heading 4 is to the
            // right.
            candidates.push_back(clampToFlyingBox({plane.x + std::sin(a) * r, plane.y + std::cos(a) * r}));
        }
    }

    // Without a target the plane's own x is used, so moving sideways only adds cost.
    const float aimX = aim ? centreOf(aim->box).x : plane.x;
    engine::Vec2 pickupAt{};
    if (pickup) {
        const engine::Vec2 c = centreOf(pickup->box);
        // Leads the pickup by the horizon: one falling at 60 points per second is met 30 points
        // lower.
        pickupAt = clampToFlyingBox({c.x + pickup->velocity.x * T::kHorizon, c.y + pickup->velocity.y * T::kHorizon});
        candidates.push_back(pickupAt);
    }
    candidates.push_back(clampToFlyingBox({aimX, T::kCruiseY}));
    float best = std::numeric_limits<float>::max();
    bool bestHit = false;
    for (const engine::Vec2& to : candidates) {
        bool hit = false;
        float cost = courseCost(plane, to, size, speed, threats, hit);
        // The pull is measured from where the plane gets within the horizon, since the pickup and
        // cruising points may lie farther away than that.
        const engine::Vec2 end = flown(plane, to, speed, T::kHorizon);
        if (pickup) {
            // Across the whole flying box, about 709 points corner to corner, this pull comes to
            // some 2130, well under the 10000 of a single hit, so dodging comes first.
            cost += length({end.x - pickupAt.x, end.y - pickupAt.y}) * T::kPickupWeight;
        } else {
            cost += std::fabs(end.x - aimX) * T::kAimWeight;
            cost += std::fabs(end.y - T::kCruiseY) * T::kCruiseWeight;
        }
        // On equal cost the earlier candidate stays, and staying put is the first.
        if (cost < best) {
            best = cost;
            bestHit = hit;
            out.destination = to;
        }
    }
    // True when even the cheapest course is predicted to be hit, not merely when some other
    // candidate is.
    out.threatened = bestHit;
    return out;
}
