// Fitting the view to a board: the fitted view shows every point of the board inside the area
// and no nearer view does; the fitted pitch is the steepest at which the width still holds the
// board; the fitted field of view is the narrowest that keeps the board within reach.
#include "play/ViewFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// A board's outline as the play screen gives it: the box around `columns` x `rows` cells and the
// corners of the margin ring around it.
std::vector<eng::Vec3> Outline(int columns, int rows) {
    const float stepX = 0.285f, stepZ = 0.345f, height = 0.187f;
    const float halfW = stepX * static_cast<float>(columns) / 2;
    const float halfD = stepZ * static_cast<float>(rows) / 2;
    std::vector<eng::Vec3> points;
    for (float x : {-halfW, halfW})
        for (float z : {-halfD, halfD})
            for (float y : {0.0f, height})
                points.push_back({x, y, z});
    for (float x : {-halfW - stepX / 2, halfW + stepX / 2})
        for (float z : {-halfD - stepZ / 2, halfD + stepZ / 2})
            points.push_back({x, 0.03f, z});
    return points;
}

struct Shape {
    const char* name;
    int w, h;
    viewfit::Area area;  // below a panel, or beside one
};
const Shape kShapes[] = {
    {"9:19.5 upright", 1170, 2532, {18, 420, 1152, 2500}},
    {"9:16 upright", 360, 640, {5, 110, 355, 635}},
    {"3:4 upright", 1536, 2048, {23, 350, 1513, 2025}},
    {"phone sideways", 2532, 1170, {520, 18, 2514, 1152}},
    {"tablet sideways", 2048, 1536, {23, 300, 2025, 1513}},
};

float Farthest(const std::vector<eng::Vec3>& points, eng::Vec3 camera) {
    float far = 0;
    for (eng::Vec3 p : points)
        far = std::max(far, eng::Distance(p, camera));
    return far;
}

bool HeldByTheWidth(const std::vector<eng::Vec3>& points, const viewfit::Pose& v, const Shape& s) {
    const eng::ScreenExtent e = viewfit::Extent(points, v, s.w, s.h);
    return e.width() / s.area.width() >= e.height() / s.area.height();
}

}  // namespace

TEST(ViewFit, TheFittedViewShowsTheBoardAndNoNearerViewDoes) {
    for (const Shape& s : kShapes)
        for (auto [columns, rows] : {std::pair{8, 10}, std::pair{10, 12}})
            for (float pitch : {43.5f, 52.0f, 60.0f})
                for (float fov : {20.0f, 35.0f}) {
                    const std::string where = std::string(s.name) + " " + std::to_string(columns) +
                                              "x" + std::to_string(rows) + " pitch " +
                                              std::to_string(pitch) + " fov " + std::to_string(fov);
                    const std::vector<eng::Vec3> board = Outline(columns, rows);
                    viewfit::Pose lens;
                    lens.fieldOfView = fov;
                    const viewfit::Pose v =
                        viewfit::FitAtPitch(board, lens, pitch, s.w, s.h, s.area);
                    EXPECT_TRUE(viewfit::Shows(board, v, s.w, s.h, s.area)) << where;
                    // A thousandth nearer along the line of sight, one edge of the area is passed.
                    const eng::Vec3 forward = eng::Quat::Euler(pitch, 0, 0).rotate({0, 0, 1});
                    viewfit::Pose nearer = v;
                    nearer.offset += forward * (0.001f * eng::Length(v.offset));
                    EXPECT_FALSE(viewfit::Shows(board, nearer, s.w, s.h, s.area)) << where;
                    // Centred in the area on the axis with room to spare, touching it on the other.
                    const eng::ScreenExtent e = viewfit::Extent(board, v, s.w, s.h);
                    const float across = e.width() / s.area.width(),
                                up = e.height() / s.area.height();
                    EXPECT_NEAR(std::max(across, up), 1.0f, 1e-3f) << where;
                    EXPECT_NEAR(e.left + e.right, s.area.left + s.area.right, 0.5f) << where;
                    EXPECT_NEAR(e.top + e.bottom, s.area.top + s.area.bottom, 0.5f) << where;
                }
}

TEST(ViewFit, ThePitchIsTheSteepestTheWidthHoldsAndTheViewTheNarrowestWithinReach) {
    const float minPitch = 43.5f, maxPitch = 60.0f, pitchStep = (maxPitch - minPitch) / 65536;
    const float narrowest = 20.0f;
    for (const Shape& s : kShapes)
        for (float wide : {27.0f, 44.0f})
            for (float reach : {12.0f, 19.0f, 40.0f}) {
                const std::string where = std::string(s.name) + " wide " + std::to_string(wide) +
                                          " reach " + std::to_string(reach);
                const std::vector<eng::Vec3> board = Outline(10, 12);
                viewfit::Pose lens;
                lens.fieldOfView = wide;
                const viewfit::Pose v = viewfit::FitWithinReach(board, lens, narrowest, minPitch,
                                                                maxPitch, reach, s.w, s.h, s.area);
                ASSERT_GE(v.fieldOfView, narrowest) << where;
                ASSERT_LE(v.fieldOfView, wide) << where;
                // The pitch: steeper than the least only where the width holds the board, and
                // the steepest such to the search's step.
                if (v.pitch > minPitch) {
                    EXPECT_TRUE(HeldByTheWidth(board, v, s)) << where;
                }
                if (v.pitch < maxPitch) {
                    viewfit::Pose l = lens;
                    l.fieldOfView = v.fieldOfView;
                    EXPECT_FALSE(HeldByTheWidth(
                        board,
                        viewfit::FitAtPitch(board, l, v.pitch + 2 * pitchStep, s.w, s.h, s.area),
                        s))
                        << where;
                }
                // The field of view: within reach unless even the widest is not; a view a step
                // narrower would stand out of reach.
                const float far = Farthest(board, v.offset);
                if (v.fieldOfView < wide) {
                    EXPECT_LE(far, reach) << where;
                }
                if (v.fieldOfView > narrowest) {
                    const float narrower = v.fieldOfView - 2 * (wide - narrowest) / 256;
                    viewfit::Pose l = lens;
                    l.fieldOfView = narrower;
                    const viewfit::Pose n =
                        viewfit::Fit(board, l, minPitch, maxPitch, s.w, s.h, s.area);
                    EXPECT_GT(Farthest(board, n.offset), reach) << where;
                }
            }
}
