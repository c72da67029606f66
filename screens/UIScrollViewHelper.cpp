/*
 * Builds a fixed pool of row clones once, then serves lists of different lengths by moving those
 * rows and refilling them through the callback. Initialize measures the template, places the rows
 * and picks the opening window; Update shifts an end row to the other end when scrolling passes a
 * limit. Both keep _itemBuffers in top-to-bottom order, so the row at position i shows item
 * _itemIndex + i, which Refresh relies on.
 */
#include "screens/UIScrollViewHelper.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

using engine::RectTransform;
using engine::Vector2;

namespace {

RectTransform* RectOf(engine::Transform* t) { return t ? t->gameObject()->GetComponent<RectTransform>() : nullptr; }

}  // namespace

// Reads the view size that Initialize stores. A view of 450 with rows of 100 gives ceil(4.5) + 1 =
// 6; the extra row covers a scroll offset that cuts rows at both edges.
int UIScrollViewHelper::canVisibleItemCount() const {
    if (itemHeight <= 0) return 0;
    return static_cast<int>(std::ceil(_uiPanelViewSize.y / itemHeight)) + 1;
}

// Gives a y position, not a size: the row's origin carried into the panel's space, or 0 for a row
// without a rect.
float UIScrollViewHelper::PanelHeightOf(engine::Transform* row) const {
    RectTransform* rect = RectOf(row);
    engine::UIPanel* panel = uiPanel.get();
    RectTransform* panelRect = panel ? panel->GetComponent<RectTransform>() : nullptr;
    if (!rect) return 0;
    return rect->TransformTo(panelRect, Vector2()).y;
}

void UIScrollViewHelper::MoveRow(engine::Transform* row, float dy) const {
    if (RectTransform* rect = RectOf(row)) rect->SetAnchoredPosition(rect->anchoredPosition() + Vector2(0, dy));
}

void UIScrollViewHelper::Initialize(int count, OnSetItem onSetItem, int viewItemIndex) {
    engine::UIPanel* panel = uiPanel.get();
    engine::ScrollRect* scroll = uiScrollView.get();
    RectTransform* content = scroll ? scroll->content.get() : nullptr;
    if (itemHeight <= 0) {
        engine::Debug::LogErrorFormat("[UIScrollViewHelper] error: item height {} on \"{}\"; the list is not built.", itemHeight,
                                      gameObject()->name());
        return;
    }
    if (!panel || !scroll || !content) {
        engine::Debug::LogErrorFormat("[UIScrollViewHelper] error: \"{}\" has no panel, scroll view or content; the list is not built.",
                                      gameObject()->name());
        return;
    }
    if (engine::Transform* base = itemBase.get()) {
        const Vector2 view = panel->viewSize();
        if (view.y <= 0) {
            engine::Debug::LogErrorFormat("[UIScrollViewHelper] error: view height {} on \"{}\"; the list is not built.", view.y,
                                          gameObject()->name());
            return;
        }
        base->gameObject()->SetActive(false);
        // Added before cloning so that each clone carries a linker.
        if (!base->gameObject()->GetComponent<UIScrollViewHelperUILinker>())
            base->gameObject()->AddComponent<UIScrollViewHelperUILinker>();
        _uiPanelPosition = content->anchoredPosition();
        _uiPanelClipOffset = panel->clipOffset;
        _uiPanelViewSize = view;
        _canVisibleItemCount = canVisibleItemCount();
        // Rows are placed by their offset from the content's pivot, which stays put while the
        // content is refitted around the rows in use.
        RectTransform* baseRect = engine::EnsureRect(base->gameObject());
        const Vector2 pivot = content->pivot();
        // The template's place is taken in the content's space before its anchors move onto the
        // pivot; from then on an anchored position is an offset from that pivot.
        _itemBasePosition = baseRect->TransformTo(content, Vector2());
        baseRect->SetAnchors(pivot, pivot);
        baseRect->SetAnchoredPosition(_itemBasePosition);
        _itemBufferCount = _canVisibleItemCount + 2;
        _itemBuffers.clear();
        for (int i = 0; i < _itemBufferCount; ++i) {
            engine::GameObject* go = engine::Object::Instantiate(base->gameObject(), base->parent());
            go->SetName(std::to_string(i));
            RectTransform* rect = engine::EnsureRect(go);
            rect->SetAnchors(pivot, pivot);
            rect->SetAnchoredPosition(_itemBasePosition - Vector2(0, itemHeight * static_cast<float>(i)));
            _itemBuffers.push_back({go->transform(), go->GetComponent<UIScrollViewHelperUILinker>()});
        }
        UpdateScrollBars();
        _scrollBar = 0;
        scroll->SetVerticalNormalizedPosition(1);
        _itemBufferLastIndex = _itemBufferCount - 1;
        // Measured with the view at the top. Rows of 100 in a view of 500 give 6 + 2 = 8 rows and
        // limits of y0 + 250 and y0 - 650. A top row reaching y0 + 250 drops by 800 to y0 - 550, a
        // full row short of the lower limit, so the opposite move does not fire straight back.
        const float y0 = PanelHeightOf(_itemBuffers[0].t.get());
        _itemLimitMinPosition = y0 + 2.5f * itemHeight;
        _itemLimitMaxPosition = y0 - (0.5f + static_cast<float>(_canVisibleItemCount)) * itemHeight;
        engine::Object::Destroy(base->gameObject());
        itemBase = nullptr;
    } else if (_itemBuffers.empty()) {
        engine::Debug::LogErrorFormat("[UIScrollViewHelper] error: \"{}\" has no row template; the list is not built.",
                                      gameObject()->name());
        return;
    } else {
        // Scrolling may have moved the content and reordered the rows, so both return to their
        // starting places; the view size, row count and limits of the first build are kept.
        content->SetAnchoredPosition(_uiPanelPosition);
        panel->clipOffset = _uiPanelClipOffset;
        for (int i = 0; i < _itemBufferCount; ++i)
            if (RectTransform* rect = RectOf(_itemBuffers[static_cast<std::size_t>(i)].t.get()))
                rect->SetAnchoredPosition(_itemBasePosition - Vector2(0, itemHeight * static_cast<float>(i)));
    }

    _itemCount = std::max(0, count);
    viewItemIndex = std::clamp(viewItemIndex, 0, std::max(0, _itemCount - 1));
    // With 20 items and 8 rows the window starts at item 12 at the latest. Opening at item 15
    // starts it there and leaves 3 rows to the scroll position worked out below.
    if (_itemBufferCount < _itemCount) {
        _limitItemIndex = _itemCount - _itemBufferCount;
        _itemIndex = std::min(_limitItemIndex, viewItemIndex);
    } else {
        _limitItemIndex = 0;
        _itemIndex = 0;
    }
    _onSetItem = std::move(onSetItem);

    for (int i = 0; i < _itemBufferCount; ++i) {
        ItemBuffer& buffer = _itemBuffers[static_cast<std::size_t>(i)];
        engine::Transform* t = buffer.t.get();
        if (!t) continue;
        if (i < _itemCount) {
            buffer.uiLinker = t->gameObject()->GetComponent<UIScrollViewHelperUILinker>();
            t->gameObject()->SetActive(true);
            if (UIScrollViewHelperUILinker* linker = buffer.uiLinker.get()) {
                linker->itemIndex = _itemIndex + i;
                if (_onSetItem) _onSetItem(linker);
            }
        } else {
            t->gameObject()->SetActive(false);
        }
    }

    UpdateScrollBars();
    engine::Scrollbar* bar = scroll->verticalScrollbar.get();
    // An exact fit counts as fitting, and so does an empty list. Past this return the list is
    // taller than the view, which keeps the divisor for short lists above zero.
    if (itemHeight * static_cast<float>(_itemCount) / _uiPanelViewSize.y <= 1) {
        scroll->SetVerticalNormalizedPosition(1);
        scroll->SetEnabled(false);
        if (bar) bar->gameObject()->SetActive(false);
        _scrollBar = 0;
        return;
    }
    if (bar) bar->gameObject()->SetActive(true);
    scroll->SetEnabled(true);
    UpdateScrollBars();
    float b = 0;
    if (_itemCount > _itemBufferCount) {
        // The rows past the latest window start, as a share of the hidden height: item 13 with a
        // start of 12 gives 100 / (800 - 500), about 0.33. Otherwise the item is already the top
        // row and 0 fits.
        if (_limitItemIndex < viewItemIndex)
            b = itemHeight * static_cast<float>(viewItemIndex - _limitItemIndex) /
                (itemHeight * static_cast<float>(_itemBufferCount) - _uiPanelViewSize.y);
    } else {
        b = itemHeight * static_cast<float>(viewItemIndex) / (itemHeight * static_cast<float>(_itemCount) - _uiPanelViewSize.y);
    }
    _scrollBar = std::clamp(b, 0.0f, 1.0f);
    // The bar counts from the top; the view's position from the bottom.
    scroll->SetVerticalNormalizedPosition(1 - _scrollBar);
    // Once Start has run, the next Update applies the position again; before that, Start does it.
    if (_start) _restartNextFrame = true;
}

void UIScrollViewHelper::UpdateScrollBars() {
    engine::ScrollRect* scroll = uiScrollView.get();
    RectTransform* content = scroll ? scroll->content.get() : nullptr;
    if (!content) return;
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (const ItemBuffer& buffer : _itemBuffers) {
        engine::Transform* t = buffer.t.get();
        RectTransform* rect = RectOf(t);
        // Hidden rows don't count; with none showing, hi stays below lo and the content keeps its
        // size.
        if (!rect || !t->gameObject()->activeSelf()) continue;
        const engine::Rect r = rect->rect();
        const float y = rect->anchoredPosition().y;
        lo = std::min(lo, y + r.yMin());
        hi = std::max(hi, y + r.yMax());
    }
    if (hi > lo) {
        // The content spans the rows in use; its pivot (and so every row) stays where it is.
        const float size = hi - lo;
        // Rows spanning -750 to 50 give a size of 800 and a pivot of 750 / 800 = 0.9375. Further
        // down the list the pivot can exceed 1, as the zero point then lies above the rows.
        const float pivotY = -lo / size;
        content->SetPivot(Vector2(content->pivot().x, pivotY));
        content->SetSizeDelta(Vector2(content->sizeDelta().x, size));
        // Hidden rows are re-anchored too, so they share the same reference when shown later.
        // Writing the offset back keeps each row's distance from the pivot.
        for (const ItemBuffer& buffer : _itemBuffers)
            if (RectTransform* rect = RectOf(buffer.t.get())) {
                const Vector2 at = rect->anchoredPosition();
                const Vector2 anchor(rect->anchorMin().x, pivotY);
                rect->SetAnchors(anchor, anchor);
                rect->SetAnchoredPosition(at);
            }
    }
    scroll->UpdateScrollbars();
}

void UIScrollViewHelper::Refresh() {
    if (!initialized() || !_onSetItem) return;
    for (int i = 0; _itemIndex + i < _itemCount && i < _itemBufferCount; ++i)
        if (UIScrollViewHelperUILinker* linker = _itemBuffers[static_cast<std::size_t>(i)].uiLinker.get()) _onSetItem(linker);
}

void UIScrollViewHelper::Start() { StartStep(); }

// Applies the opening position, not the current one, as scrolling doesn't update _scrollBar. A
// view disabled for a list that fits is not moved.
void UIScrollViewHelper::StartStep() {
    _start = true;
    _restartNextFrame = false;
    UpdateScrollBars();
    engine::ScrollRect* scroll = uiScrollView.get();
    if (initialized() && scroll && scroll->enabled()) scroll->SetVerticalNormalizedPosition(1 - _scrollBar);
}

void UIScrollViewHelper::Update() {
    if (_restartNextFrame) StartStep();
    if (!initialized() || _itemCount <= _itemBufferCount) return;
    const std::size_t last = static_cast<std::size_t>(_itemBufferLastIndex);
    if (_itemBufferCount + _itemIndex < _itemCount && PanelHeightOf(_itemBuffers.front().t.get()) >= _itemLimitMinPosition) {
        // Moving by the whole window's height puts the top row directly under the last. Rotating
        // by one keeps the buffers in screen order, and the row takes the item after the window: 0
        // + 8 = 8, before _itemIndex goes up.
        MoveRow(_itemBuffers.front().t.get(), -itemHeight * static_cast<float>(_itemBufferCount));
        std::rotate(_itemBuffers.begin(), _itemBuffers.begin() + 1, _itemBuffers.end());
        UpdateScrollBars();
        UIScrollViewHelperUILinker* moved = _itemBuffers[last].uiLinker.get();
        if (moved) moved->itemIndex = _itemIndex + _itemBufferCount;
        ++_itemIndex;
        if (moved && _onSetItem) _onSetItem(moved);
    } else if (_itemIndex > 0 && PanelHeightOf(_itemBuffers[last].t.get()) <= _itemLimitMaxPosition) {
        // The mirror case: _itemIndex drops before it is handed out, because the moved row is now
        // the window's first.
        MoveRow(_itemBuffers[last].t.get(), itemHeight * static_cast<float>(_itemBufferCount));
        std::rotate(_itemBuffers.begin(), _itemBuffers.begin() + static_cast<std::ptrdiff_t>(last), _itemBuffers.end());
        UpdateScrollBars();
        --_itemIndex;
        UIScrollViewHelperUILinker* moved = _itemBuffers.front().uiLinker.get();
        if (moved) moved->itemIndex = _itemIndex;
        if (moved && _onSetItem) _onSetItem(moved);
    }
}
