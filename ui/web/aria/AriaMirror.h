// The screen-reader mirror of a window in the page: each accessible snapshot as ARIA elements in
// a container that lies over the window's canvas, keyboard focus among them following the
// program's, the messages said once each through one polite live region, and what a screen
// reader does to the elements (a press, a focus, a step of the spin button) queued as the same
// accessible requests as on the desktop.
//
// The container (a positioned element, e.g. position: absolute, at the canvas's top left) is the
// backend's; the mirror fills it and listens to it. Its elements take no pointer events, so the
// canvas below gets them all; key events from the focused element bubble up through the
// container to the backend, except Up and Down on the spin button, which step it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Accessible.h"
#include "ui/AccessibleRequests.h"
#include "ui/web/aria/AriaElements.h"

namespace ui::web {

class AriaMirror {
 public:
  // requests is the window's queue; requested is called after each request added to it.
  AriaMirror(const std::string& containerId, NativeWindow* window, AccessibleRequestQueue& requests,
             std::function<void()> requested);
  ~AriaMirror();
  AriaMirror(const AriaMirror&) = delete;
  AriaMirror& operator=(const AriaMirror&) = delete;

  void Publish(const AccessibleUpdate& update);
  // Device pixels per CSS pixel of the layout that the snapshots' bounds are in (the layout's
  // density over 96 dpi); the elements move at once.
  void SetPixelRatio(double ratio);

  // What the page's side reports of an element's node; true when the mirror acted on it.
  enum class ElementEvent { Click, Focus, StepUp, StepDown };
  bool HandleElementEvent(int node, ElementEvent event);

 private:
  int TabStop() const;
  void Rebuild();
  void Update(const std::vector<AriaElement>& before);
  void Place(const AriaElement& element);
  void Say(const std::vector<AccessibleMessage>& messages);
  void Request(int node, AccessibleAction action);

  NativeWindow* window_;
  AccessibleRequestQueue& requests_;
  std::function<void()> requested_;
  double ratio_ = 1;
  std::shared_ptr<const AccessibleTree> tree_;
  std::vector<AriaElement> elements_;
  int lastFocus_ = -1;  // the node whose control last had the focus
};

}  // namespace ui::web
