// CBaseDrawObj: the base of every object that draws itself inside a view
// (analysis pictures, the chart information panel). It owns a rectangle of
// its owner's client area, is laid out whenever the owner gives it a new
// rectangle, and takes received quote packets, keys and commands.
//
// Every such object answers its owner's repaint the same way: it records
// what it changed as the change is made (a packet, a key, a mouse move, a
// command, a dialog, a notice from elsewhere), tells its owner that it did
// (the object that holds it, which passes it on, or the window that
// paints it), and when the owner takes the changes it says where
// (TakeRepaint), or asks to be drawn anew whole, the default. So no
// handler has to remember to take what it changed: the window hears of
// every change and takes them once for a whole burst of them. It draws in
// two layers: the back layer, whole or only where the areas reach, over
// areas its owner has cleared to its background and clipped to; and the
// overlay, drawn over a copy of the back layer as it goes on screen. A
// paint draws what was recorded and taken; it never changes what shows.
#pragma once
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/types.h"
#include "zeb/tables/base/draw_owner.h"
#include "zeb/tables/base/repaint_areas.h"

class CCmdUI;

// Who hears that a drawn object recorded a change: whatever holds it and
// takes its changes (TakeRepaint). It hears of every change, however the
// change was made; it takes them when it chooses, before its next paint.
class CChangeListener {
 public:
  virtual void OnPartChanged() = 0;

 protected:
  ~CChangeListener() = default;
};

class CBaseDrawObj : public CChangeListener {
 public:
  CBaseDrawObj() = default;
  virtual ~CBaseDrawObj() = default;
  CBaseDrawObj(const CBaseDrawObj&) = delete;
  CBaseDrawObj& operator=(const CBaseDrawObj&) = delete;

  // Lays the object's parts out inside its rectangle.
  virtual int RecalcLayout() = 0;
  // Stores the rectangle and lays the object out; returns RecalcLayout's result.
  virtual int SetRect(int left, int top, int right, int bottom);
  // One received quote packet body of length bytes (lent for the call).
  virtual int OnData(const void* body, int length) = 0;
  // Whether the point lies in the object.
  virtual BOOL HitTest(int x, int y) = 0;
  virtual int Draw(CDC* dc) = 0;
  virtual int OnKey(UINT key) = 0;
  // Sub-menu subMenu of menu resource menuId at (x, y); -1 without an owner.
  virtual int TrackMenu(CDrawOwner* owner, int x, int y, int menuId, int subMenu);
  // 0: not handled.
  virtual int OnCommand(UINT id) { return 0; }
  virtual int UpdateCommandUI(CCmdUI* cmdUI) { return 0; }

  // What changed since the owner last took the changes, and where: the
  // back layer's areas to draw anew and where the overlay lay and lies.
  // False (out->whole) when the whole rectangle must be drawn anew. Taken
  // changes are not given again. By default the whole rectangle, once
  // after the object was made or said it changed (MarkChanged).
  virtual bool TakeRepaint(SChartRepaint* out);
  // The back layer, whole (areas null) or where the areas reach; by
  // default Draw.
  virtual void DrawBack(CDC* dc, const std::vector<RECT>* areas = nullptr);
  // What lies over the back layer, everywhere (areas null) or only within
  // the areas; by default nothing.
  virtual void DrawOverlay(CDC* dc, const std::vector<RECT>* areas = nullptr) {}
  virtual bool HasOverlay() const { return false; }

  // Who hears of this object's changes: the object or window that holds
  // it (and so outlives it), set once as it is made; none by default.
  void SetChangeListener(CChangeListener* listener) { m_pListener = listener; }
  // A part this object holds recorded a change: this object's owner hears
  // of it, and takes it with this object's changes.
  void OnPartChanged() override { ChangeRecorded(); }

  const RECT& GetRect() const { return m_rect; }
  const std::string& GetName() const { return m_strName; }
  void SetName(const std::string& name) { m_strName = name; }
  // The owner shows one child object at a time and marks it active.
  void SetActive(int active) { m_nActive = active; }
  int IsActive() const { return m_nActive; }

 protected:
  RECT m_rect{};
  std::string m_strName;
  int m_nActive = 0;

  // Something shown changed that only a whole redraw of the object shows;
  // the owner hears of it.
  void MarkChanged() {
    m_bChangedWhole = true;
    ChangeRecorded();
  }
  // A change that the object's own TakeRepaint names was recorded: the
  // owner hears of it. Every way an object records a change calls this.
  void ChangeRecorded() {
    if (m_pListener) m_pListener->OnPartChanged();
  }

 private:
  bool m_bChangedWhole = true;  // nothing was drawn yet
  CChangeListener* m_pListener = nullptr;
};
