/*
 * Turns a follow-path bar's data words into a speed profile and integrates it into a distance
 * along the path, which path_frame then converts into an axis frame. path_motion sanitizes the
 * words (negative phases become 0, oversized phases are shrunk, non-finite speeds become 0), so
 * path_distance can assume that the phases fit the bar.
 */
#include "animation/follow_path.h"

#include "core/model/bar.h"
#include "core/model/object.h"
#include "geometry/path/path_distance.h"

#include <algorithm>
#include <cmath>

PathMotion path_motion(const Bar* bar)
{
    PathMotion motion;
    motion.frames = std::max(int(bar->end) - int(bar->start) + 1, 1);
    // Words 1 and 3 are read as signed, and negative counts become 0.
    motion.accelFrames = std::max<double>(static_cast<int32_t>(bar_word(bar, 1)), 0.0);
    motion.startSpeed = bar_float(bar, 2);
    motion.decelFrames = std::max<double>(static_cast<int32_t>(bar_word(bar, 3)), 0.0);
    motion.endSpeed = bar_float(bar, 4);
    const double phases = motion.accelFrames + motion.decelFrames;
    // Example: 10 frames with a = 8 and b = 4 gives fit = 10/12, so a becomes 6.67 and b becomes
    // 3.33.
    if (phases > motion.frames) {
        const double fit = motion.frames / phases;
        motion.accelFrames *= fit;
        motion.decelFrames *= fit;
    }
    if (!std::isfinite(motion.startSpeed))
        motion.startSpeed = 0.0;
    if (!std::isfinite(motion.endSpeed))
        motion.endSpeed = 0.0;
    return motion;
}

double path_distance(const PathMotion& m, double length, double tau)
{
    const double T = m.frames;
    const double a = m.accelFrames;
    const double b = m.decelFrames;
    tau = std::clamp(tau, 0.0, T);
    double s;
    if (a == 0.0 && b == 0.0) {
        s = length * tau / T;
    } else {
        // The phases fit the bar, so 2T - a - b is at least T.
        const double cruise =
            (2.0 * length - a * m.startSpeed - b * m.endSpeed) / (2.0 * T - a - b);
        if (tau < a) {
            // While accelerating, the speed ramps linearly from vs to the cruise speed, so the
            // distance grows quadratically.
            s = (cruise - m.startSpeed) * tau * tau / (2.0 * a) + m.startSpeed * tau;
        } else if (b > 0.0 && tau > T - b) {
            const double left = T - tau;
            s = length - (cruise - m.endSpeed) * left * left / (2.0 * b) - m.endSpeed * left;
        } else {
            s = (cruise + m.startSpeed) * a / 2.0 + (tau - a) * cruise;
        }
    }
    if (!std::isfinite(s))
        return 0.0;
    // A negative length clamps every distance to 0.
    return std::clamp(s, 0.0, std::max(length, 0.0));
}

double path_length(const Object* path)
{
    return path_total_length(path);
}

void path_frame(AxisFrame* out, const Object* path, double distance)
{
    path_frame_at_distance(out, nullptr, path, float(distance));
}
