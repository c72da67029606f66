/*
 * Computes the positions and sizes of a node's active children for row, column and grid layouts.
 * In each group Arrange and PreferredSize share one Run, whose flag decides whether it stops after
 * measuring or goes on to move the children. Measuring can recurse, since PreferredSizeOf asks a
 * nested group for its own preferred size. Offsets are worked out from the top left with y growing
 * downwards, and PlaceTopLeft turns them into anchored positions.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Takes direct children only, in sibling order; inactive ones and those without a RectTransform
// take up no room.
std::vector<RectTransform*> ActiveChildren(RectTransform* self) {
    std::vector<RectTransform*> out;
    for (Transform* c : self->transform()->children())
        if (c->gameObject()->activeSelf())
            if (auto* rt = c->gameObject()->GetComponent<RectTransform>()) out.push_back(rt);
    return out;
}

// Puts a child's top left corner at (x, y) of the parent's rectangle measured from its top left.
void PlaceTopLeft(RectTransform* child, float x, float y, Vector2 size) {
    // With both anchors on one point the parent's size adds nothing, so the size delta is the
    // child's size. A 100 by 40 child with a centred pivot placed at (10, 20) gets the anchored
    // position (60, -40).
    child->SetAnchors({0, 1}, {0, 1});
    child->SetSizeDelta(size);
    Vector2 pv = child->pivot();
    // The anchor point is the parent's top left corner.
    child->SetAnchoredPosition({x + size.x * pv.x, -y - size.y * (1 - pv.y)});
}

// Reads the anchor as a cell of a 3 by 3 table, row by row, and gives none, half or all of the
// free space. Value 5 is column 2, row 1: of 60 free units it takes 60 horizontally and 30
// vertically.
float AlignOffset(TextAnchor a, bool horizontalAxis, float free) {
    int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
    int k = horizontalAxis ? col : row;
    return free * static_cast<float>(k) / 2;
}

}  // namespace

// Text is asked first, so a node with both a text and a layout group is measured by its text.
Vector2 PreferredSizeOf(RectTransform* rt) {
    if (auto* t = rt->GetComponent<Text>()) return {t->preferredWidth(), t->preferredHeight()};
    if (auto* g = rt->GetComponent<LayoutGroup>()) return g->PreferredSize(rt);
    return rt->size();
}

Vector2 HorizontalOrVerticalLayoutGroup::Arrange(RectTransform* self) { return Run(self, true); }
Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize(RectTransform* self) { return Run(self, false); }

// Works on main and cross axis indices (0 is x, 1 is y), so one body serves rows and columns.
Vector2 HorizontalOrVerticalLayoutGroup::Run(RectTransform* self, bool place) {
    auto kids = ActiveChildren(self);
    Rect r = self->rect();
    int main = vertical_ ? 1 : 0, cross = 1 - main;
    std::vector<Vector2> sizes;
    float total = 0, crossMax = 0;
    for (auto* k : kids) {
        // The preferred size is asked for when at least one axis is controlled; the two lines
        // below then put the current size back on an axis that is not.
        Vector2 s = (vertical_ ? childControlHeight : childControlWidth) || (vertical_ ? childControlWidth : childControlHeight)
                        ? PreferredSizeOf(k)
                        : k->size();
        if (!(vertical_ ? childControlHeight : childControlWidth)) s[main] = k->size()[main];
        if (!(vertical_ ? childControlWidth : childControlHeight)) s[cross] = k->size()[cross];
        sizes.push_back(s);
        total += s[main];
        crossMax = std::max(crossMax, s[cross]);
    }
    // The guard matters because the count is unsigned: 0 - 1 would wrap to a huge number.
    if (!kids.empty()) total += spacing * static_cast<float>(kids.size() - 1);
    float padMain = vertical_ ? padding.top + padding.bottom : padding.left + padding.right;
    float padCross = vertical_ ? padding.left + padding.right : padding.top + padding.bottom;
    Vector2 need;
    need[main] = total + padMain;
    need[cross] = crossMax + padCross;
    if (!place) return need;
    float innerMain = (vertical_ ? r.height : r.width) - padMain;
    float innerCross = (vertical_ ? r.width : r.height) - padCross;
    bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
    bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    // Room left on the main axis. With 300 inside, three children and a total of 240, each child
    // grows by 20 and nothing is left to align. A negative value shrinks no child; they run past
    // the far edge.
    float extra = innerMain - total;
    if (expandMain && controlMain && extra > 0 && !kids.empty()) {
        for (auto& s : sizes) s[main] += extra / static_cast<float>(kids.size());
        extra = 0;
    }
    float pos = AlignOffset(childAlignment, !vertical_, std::max(0.0f, extra));
    for (size_t i = 0; i < kids.size(); ++i) {
        Vector2 s = sizes[i];
        if (expandCross && controlCross) s[cross] = innerCross;
        // Free space is not clamped here, so a child larger than the inner area sticks out
        // according to the alignment: 140 in 100, centred, starts at -20.
        float crossPos = AlignOffset(childAlignment, vertical_, innerCross - s[cross]);
        float x = vertical_ ? padding.left + crossPos : padding.left + pos;
        float y = vertical_ ? padding.top + pos : padding.top + crossPos;
        PlaceTopLeft(kids[i], x, y, s);
        pos += s[main] + spacing;
    }
    // Still the size measured before any expansion, so the result does not grow with the node.
    return need;
}

Vector2 GridLayoutGroup::Arrange(RectTransform* self) { return Run(self, true); }
Vector2 GridLayoutGroup::PreferredSize(RectTransform* self) { return Run(self, false); }

// Settles the number of columns first and derives the rows from it. Cells are all cellSize,
// whatever size a child asks for.
Vector2 GridLayoutGroup::Run(RectTransform* self, bool place) {
    auto kids = ActiveChildren(self);
    Rect r = self->rect();
    int n = static_cast<int>(kids.size());
    int cols = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        int rows = std::max(1, constraintCount);
        // Rounds up: 7 children in 3 rows need 3 columns.
        cols = std::max(1, (n + rows - 1) / rows);
    } else {
        float inner = r.width - padding.left - padding.right;
        // One spacing is added to the width because the last column has no gap after it: 320
        // inside with cells of 100 and gaps of 10 gives 330 / 110 = 3 columns. The lower bound on
        // the divisor prevents a division by zero.
        cols = std::max(1, static_cast<int>(std::floor((inner + spacing.x) / std::max(1e-3f, cellSize.x + spacing.x))));
    }
    int rows = std::max(1, (n + cols - 1) / cols);
    // Columns that stay empty are not counted in the needed width. An empty grid still asks for
    // one cell.
    int usedCols = std::min(cols, std::max(1, n));
    Vector2 need(padding.left + padding.right + static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x,
                 padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
    if (!place) return need;
    float freeX = r.width - need.x, freeY = r.height - need.y;
    // The used block is aligned as a whole; a short last row is not aligned on its own.
    float ox = padding.left + AlignOffset(childAlignment, true, std::max(0.0f, freeX));
    float oy = padding.top + AlignOffset(childAlignment, false, std::max(0.0f, freeY));
    for (int i = 0; i < n; ++i) {
        // Fills each row from the left before starting the next one below.
        int c = i % cols, row = i / cols;
        PlaceTopLeft(kids[static_cast<size_t>(i)], ox + static_cast<float>(c) * (cellSize.x + spacing.x),
                     oy + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
    }
    return need;
}

}  // namespace engine
