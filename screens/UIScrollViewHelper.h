#pragma once
// A vertical list of any length over a clipped scroll view that keeps only a handful of row views
// and reuses them as the list scrolls. The rows are clones of one template; a callback fills a
// row for the item it is given. The views form a window a few rows taller than the view: when the
// top one has scrolled far enough up it moves below the last (and back the other way), at most one
// move a frame. The scroll range is the window's, so the bar follows the window, not the list.
//
// Heights are compared in the panel's own space, so the list recycles at the same rows however
// the canvas above it is scaled.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <functional>
#include <vector>

namespace engine {
class RectTransform;
class ScrollRect;
class Transform;
class UIPanel;
}  // namespace engine

// The base of every row view of a recycling list: the item the view shows now.
class UIScrollViewHelperUILinker : public engine::Behaviour {
public:
    int itemIndex = 0;
};

class UIScrollViewHelper : public engine::Behaviour {
public:
    using OnSetItem = std::function<void(UIScrollViewHelperUILinker*)>;

    struct ItemBuffer {
        engine::Ref<engine::Transform> t;
        engine::Ref<UIScrollViewHelperUILinker> uiLinker;
    };

    // ---- scene data ----
    // The clipping panel (its clip region is the view) and its scroll view, whose content holds
    // the row template.
    engine::Ref<engine::UIPanel> uiPanel;
    engine::Ref<engine::ScrollRect> uiScrollView;
    // The row template at the first row's place; destroyed by the first Initialize.
    engine::Ref<engine::Transform> itemBase;
    float itemHeight = 0;

    // ---- state ----
    bool _start = false;
    engine::Vector2 _uiPanelPosition, _uiPanelClipOffset, _uiPanelViewSize;
    int _canVisibleItemCount = 0;
    engine::Vector2 _itemBasePosition;
    std::vector<ItemBuffer> _itemBuffers;
    int _itemBufferCount = 0;
    int _itemBufferLastIndex = -1;
    float _itemLimitMinPosition = 0, _itemLimitMaxPosition = 0;
    int _itemCount = 0;
    int _itemIndex = 0;
    int _limitItemIndex = 0;
    OnSetItem _onSetItem;
    float _scrollBar = 0;

    // (Re)builds the list for `count` items, opening at item `viewItemIndex` when it can. A zero
    // item height or view height is refused (logged); the list is then left as it was.
    void Initialize(int count, OnSetItem onSetItem, int viewItemIndex);
    // Fills every visible row again without moving anything.
    void Refresh();
    // Rows that can be seen at once: ceil(view height / item height) + 1.
    int canVisibleItemCount() const;
    bool initialized() const { return _itemBufferCount > 0; }

    void Start() override;
    void Update() override;

private:
    void StartStep();
    // Fits the scroll view's content to the rows in use, then lets the view place its bars.
    void UpdateScrollBars();
    // The row's height in the panel's space.
    float PanelHeightOf(engine::Transform* row) const;
    void MoveRow(engine::Transform* row, float dy) const;
    bool _restartNextFrame = false;
};
