/*
 * Breaks debug points, lines and rectangles down into coloured segments and stores them in one
 * shared list for a view to draw. Every shape goes through Add, which drops it while the view is
 * off. The current colour is shared as well: a line or rectangle call leaves its colour set, and
 * later points use it.
 */
#include "foundation/GizmosTool.h"

engine::Color GizmosTool::color = GizmosTool::DEFAULT_COLOR;
bool GizmosTool::viewEnabled = false;

std::vector<GizmosTool::Line>& GizmosTool::lines() {
    static std::vector<Line> list;
    return list;
}

void GizmosTool::Add(engine::Vector3 from, engine::Vector3 to) {
    if (viewEnabled) lines().push_back({from, to, color});
}

// The length reaches out to both sides, so a length of 1 gives arms 2 units long.
void GizmosTool::DrawPoint(engine::Vector3 v, float length) {
    Add(v - engine::Vector3(length, 0, 0), v + engine::Vector3(length, 0, 0));
    Add(v - engine::Vector3(0, length, 0), v + engine::Vector3(0, length, 0));
    Add(v - engine::Vector3(0, 0, length), v + engine::Vector3(0, 0, length));
}

// Here the length is the whole side of the cross: 1 reaches 0.5 each way in x and z.
void GizmosTool::DrawPointX(engine::Vector3 v, float length) {
    const float h = length / 2;
    Add({v.x - h, v.y, v.z + h}, {v.x + h, v.y, v.z - h});
    Add({v.x - h, v.y, v.z - h}, {v.x + h, v.y, v.z + h});
}

void GizmosTool::DrawLine(float sx, float sy, float ex, float ey) { DrawLine(sx, sy, ex, ey, DEFAULT_COLOR); }

// The second coordinate of each pair becomes z, which lays the line flat at height 0.
void GizmosTool::DrawLine(float sx, float sy, float ex, float ey, engine::Color c) {
    color = c;
    Add({sx, 0, sy}, {ex, 0, ey});
}

void GizmosTool::DrawRectangle(float xMin, float yMin, float xMax, float yMax) {
    DrawRectangle(xMin, yMin, xMax, yMax, DEFAULT_COLOR);
}

void GizmosTool::DrawRectangle(float xMin, float yMin, float xMax, float yMax, engine::Color c) {
    color = c;
    Add({xMin, 0, yMin}, {xMax, 0, yMin});
    Add({xMax, 0, yMin}, {xMax, 0, yMax});
    Add({xMax, 0, yMax}, {xMin, 0, yMax});
    Add({xMin, 0, yMax}, {xMin, 0, yMin});
}

void GizmosTool::DrawRectangle(const engine::Rect& r) { DrawRectangle(r, DEFAULT_COLOR); }

void GizmosTool::DrawRectangle(const engine::Rect& r, engine::Color c) { DrawRectangle(r.xMin(), r.yMin(), r.xMax(), r.yMax(), c); }
