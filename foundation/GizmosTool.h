#pragma once
// Debug shapes for the developer scene view (it stands in for the editor's scene view). Nothing is
// drawn in the game: shapes are kept only while the developer view is on, and it draws and clears
// them every frame.
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

class GizmosTool {
public:
    static constexpr engine::Color DEFAULT_COLOR{1, 0, 0, 1};

    struct Line {
        engine::Vector3 from, to;
        engine::Color color;
    };

    static void DrawPoint(engine::Vector3 v, float length = 1);
    static void DrawPointX(engine::Vector3 v, float length = 1);
    static void DrawLine(float sx, float sy, float ex, float ey);
    static void DrawLine(float sx, float sy, float ex, float ey, engine::Color color);
    static void DrawRectangle(float xMin, float yMin, float xMax, float yMax);
    static void DrawRectangle(float xMin, float yMin, float xMax, float yMax, engine::Color color);
    static void DrawRectangle(const engine::Rect& rect);
    static void DrawRectangle(const engine::Rect& rect, engine::Color color);
    // An editor label: nothing in this build.
    static void DrawText(float x, float y, const std::string& text) {}
    static void DrawText(float x, float y, const std::string& text, engine::Color color) {}

    static engine::Color color;
    // On while a developer scene view runs.
    static bool viewEnabled;
    static std::vector<Line>& lines();

private:
    static void Add(engine::Vector3 from, engine::Vector3 to);
};
