/*
 * Turns a closed loop of control points into a dense list of samples, about half a metre apart or
 * closer, each with position, width, bank and the flat distance travelled so far. The constructor
 * fills the list once; after that At wraps a distance into one lap, finds the two samples around
 * it and blends them. Heading and curvature come from differences between nearby positions, not
 * from the spline itself. Distance ignores height, so a climb does not lengthen the lap.
 */
#include "content/tracks/TrackCentreline.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

namespace {

// The square root of the flat distance, which makes the spline centripetal: points 16 m apart get
// a knot step of 4. The floor keeps coinciding points from giving Mix a zero divisor.
float Knot(Vector3 a, Vector3 b) {
    float dx = b.x - a.x, dz = b.z - a.z;
    return std::max(std::sqrt(std::sqrt(dx * dx + dz * dz)), 1e-3f);
}

Vector3 Mix(Vector3 a, Vector3 b, float ta, float tb, float t) {
    return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
}

}  // namespace

TrackCentreline::TrackCentreline(const TrackDefinition& def) {
    const auto& pts = def.points;
    const size_t n = pts.size();
    if (n < 2) return;
    // The remainder is taken twice because % keeps the sign: with 6 points, index -1 stays -1 at
    // first and then becomes 5.
    auto P = [&](long i) {
        const auto& c = pts[static_cast<size_t>(((i % static_cast<long>(n)) + static_cast<long>(n)) % static_cast<long>(n))];
        return Vector3(c.x, c.height, c.z);
    };
    auto W = [&](long i) {
        const auto& c = pts[static_cast<size_t>(((i % static_cast<long>(n)) + static_cast<long>(n)) % static_cast<long>(n))];
        return c.width > 0 ? c.width : def.width;
    };
    auto B = [&](long i) {
        return pts[static_cast<size_t>(((i % static_cast<long>(n)) + static_cast<long>(n)) % static_cast<long>(n))].bank;
    };
    float s = 0;
    Vector3 last;
    bool first = true;
    for (long i = 0; i < static_cast<long>(n); ++i) {
        Vector3 p0 = P(i - 1), p1 = P(i), p2 = P(i + 1), p3 = P(i + 2);
        float t0 = 0, t1 = t0 + Knot(p0, p1), t2 = t1 + Knot(p1, p2), t3 = t2 + Knot(p2, p3);
        float chord = Vector3::Distance(p1, p2);
        int steps = std::max(8, static_cast<int>(std::ceil(chord / 0.5f)));
        // Stops short of u = 1, since the next segment's first sample is that same point.
        for (int k = 0; k < steps; ++k) {
            float u = static_cast<float>(k) / static_cast<float>(steps);
            float t = t1 + (t2 - t1) * u;
            Vector3 a1 = Mix(p0, p1, t0, t1, t), a2 = Mix(p1, p2, t1, t2, t), a3 = Mix(p2, p3, t2, t3, t);
            Vector3 b1 = Mix(a1, a2, t0, t2, t), b2 = Mix(a2, a3, t1, t3, t);
            Vector3 c = Mix(b1, b2, t1, t2, t);
            float e = u * u * (3 - 2 * u);
            if (!first) {
                float dx = c.x - last.x, dz = c.z - last.z;
                s += std::sqrt(dx * dx + dz * dz);
            }
            first = false;
            dense_.push_back({c, W(i) + (W(i + 1) - W(i)) * e, B(i) + (B(i + 1) - B(i)) * e, s});
            last = c;
        }
    }
    Vector3 p0 = dense_.front().p;
    length_ = s + std::sqrt((p0.x - last.x) * (p0.x - last.x) + (p0.z - last.z) * (p0.z - last.z));
}

float TrackCentreline::Wrap(float s) const {
    if (length_ <= 0) return 0;
    s = std::fmod(s, length_);
    return s < 0 ? s + length_ : s;
}

void TrackCentreline::Interpolate(float s, Vector3& p, float& width, float& bank) const {
    s = Wrap(s);
    auto it = std::upper_bound(dense_.begin(), dense_.end(), s, [](float v, const Dense& d) { return v < d.s; });
    size_t i = it == dense_.begin() ? 0 : static_cast<size_t>(it - dense_.begin()) - 1;
    const Dense& a = dense_[i];
    const Dense& b = dense_[(i + 1) % dense_.size()];
    // The last sample leads back to sample 0, whose s is 0, so its span ends at length_ instead.
    float span = (i + 1 == dense_.size() ? length_ : b.s) - a.s;
    float f = span > 0 ? (s - a.s) / span : 0;
    p = a.p + (b.p - a.p) * f;
    width = a.width + (b.width - a.width) * f;
    bank = a.bank + (b.bank - a.bank) * f;
}

Vector3 TrackCentreline::PositionAt(float s) const {
    Vector3 p;
    float w, b;
    Interpolate(s, p, w, b);
    return p;
}

TrackCentreline::Sample TrackCentreline::At(float s) const {
    Sample out;
    if (dense_.empty()) return out;
    Interpolate(s, out.position, out.width, out.bank);
    auto flat = [](Vector3 v) { return Vector3(v.x, 0, v.z).normalized(); };
    Vector3 f = flat(PositionAt(s + 0.5f) - PositionAt(s - 0.5f));
    out.forward = f;
    out.right = Vector3(f.z, 0, -f.x);
    Vector3 fa = flat(PositionAt(s) - PositionAt(s - 2.0f));
    Vector3 fb = flat(PositionAt(s + 2.0f) - PositionAt(s));
    float turn = std::atan2(Vector3::Dot(Vector3::up(), Vector3::Cross(fa, fb)), Vector3::Dot(fa, fb)) * 57.29578f;
    // fa and fb are centred 1 m behind and 1 m ahead of s, so the turn builds up over 2 m: 6
    // degrees between them is 3 degrees per metre.
    out.curvature = turn / 2.0f;
    return out;
}
