/*
 * Computes pane sizes and start offsets along one axis from each pane's ideal and minimum size,
 * the hidden pane and the total length; Offset reads the sizes from the last Layout.
 */
#include "zeb/core/splitter/split_layout.h"

#include <algorithm>

void CSplitLayout::SetSize(int pane, int ideal, int min) {
  if (pane < 0 || pane >= kPanes) return;
  m_panes[pane].ideal = std::max(0, ideal);
  m_panes[pane].min = std::max(0, min);
}

void CSplitLayout::Layout(int length) {
  int left = std::max(0, length);
  int shown = 0;
  for (int i = 0; i < kPanes; ++i) {
    SPaneSize& p = m_panes[i];
    if (i == m_hidden) {
      p.cur = 0;
      continue;
    }
    // With pane 1 hidden, pane 0 is the last shown pane and takes the whole length.
    const bool last = ++shown == ShownCount();
    if (last) {
      p.cur = left;
      break;
    }
    // For a length of 300 with ideal 100 and minimum 10, pane 0 gets 100 and pane 1 gets 300 - 100
    // - 5 = 195; with ideal 5 and minimum 10, pane 0 gets 0 and pane 1 gets 295.
    int size = p.ideal < p.min ? 0 : std::min(p.ideal, left);
    p.cur = size;
    left = std::max(0, left - size - kSplitBarSize);
  }
}

int CSplitLayout::Offset(int pane) const {
  if (pane == m_hidden) return 0;
  int at = 0;
  for (int i = 0; i < pane; ++i)
    if (i != m_hidden) at += m_panes[i].cur + kSplitBarSize;
  return at;
}

void CSplitLayout::DragBarTo(int position, int length) {
  const int maxFirst = std::max(0, length - kSplitBarSize);
  // The bar's start is kept so that the 5-pixel bar still fits within the length.
  m_panes[0].ideal = std::clamp(position, 0, maxFirst);
}
