// The C++ side of the mirror: it works out what the page must change and hands each change to
// the page's side (AriaMirror.js) as one call, so that an update that moves a cell's text
// touches that text alone.
#include "ui/web/aria/AriaMirror.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "ui/AccessibleLookup.h"

using ui::web::AriaMirror;

extern "C" {
// AriaMirror.js
void veltrum_aria_open(AriaMirror* mirror, const char* containerId);
void veltrum_aria_close(AriaMirror* mirror);
void veltrum_aria_clear(AriaMirror* mirror);
void veltrum_aria_create(AriaMirror* mirror, const char* key, const char* parentKey, int node);
void veltrum_aria_attribute(AriaMirror* mirror, const char* key, const char* name,
                            const char* value);
void veltrum_aria_text(AriaMirror* mirror, const char* key, const char* text);
void veltrum_aria_place(AriaMirror* mirror, const char* key, double left, double top, double width,
                        double height);
void veltrum_aria_focus(AriaMirror* mirror, const char* key);
void veltrum_aria_say(AriaMirror* mirror, const char* text);

// The page's side reports an event on the element of node.
EMSCRIPTEN_KEEPALIVE int veltrum_aria_event(AriaMirror* mirror, int node, int event) {
  return mirror->HandleElementEvent(node, static_cast<AriaMirror::ElementEvent>(event)) ? 1 : 0;
}
}

namespace ui::web {
namespace {

const AriaElement* Find(const std::vector<AriaElement>& elements, const std::string& key) {
  const auto at = std::find_if(elements.begin(), elements.end(),
                               [&](const AriaElement& e) { return e.key == key; });
  return at == elements.end() ? nullptr : &*at;
}

bool SameStructure(const std::vector<AriaElement>& a, const std::vector<AriaElement>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const AriaElement& x, const AriaElement& y) {
                      return x.key == y.key && x.parentKey == y.parentKey;
                    });
}

// The attribute's value in a sorted list, or nullptr when it is absent.
const std::string* ValueOf(const std::vector<std::pair<std::string, std::string>>& attributes,
                           const std::string& name) {
  for (const auto& [n, value] : attributes)
    if (n == name) return &value;
  return nullptr;
}

}  // namespace

AriaMirror::AriaMirror(const std::string& containerId, NativeWindow* window,
                       AccessibleRequestQueue& requests, std::function<void()> requested)
    : window_(window), requests_(requests), requested_(std::move(requested)) {
  veltrum_aria_open(this, containerId.c_str());
}

AriaMirror::~AriaMirror() {
  veltrum_aria_close(this);
}

void AriaMirror::Publish(const AccessibleUpdate& update) {
  if (update.tree == nullptr) return;
  tree_ = update.tree;
  const AccessibleTree& tree = *tree_;
  if (tree.focus >= 0) {
    // A cell stands for its table, whose current cell takes the focus when Tab comes back.
    const AccessibleNode& focused = tree.Node(tree.focus);
    lastFocus_ = focused.role == AccessibleRole::TableCell ? focused.parent : tree.focus;
  }
  std::vector<AriaElement> before = std::move(elements_);
  elements_ = AriaElementsOf(tree, TabStop());
  if (update.previous == nullptr || !SameStructure(before, elements_))
    Rebuild();
  else
    Update(before);
  if (tree.focus >= 0) veltrum_aria_focus(this, AriaKeyOf(tree.focus).c_str());
  Say(update.messages);
}

// Where Tab from the page enters: the focused control, else the one focused last, else the
// first that can take the focus; never a hidden one, which Tab would pass over.
int AriaMirror::TabStop() const {
  const AccessibleTree& tree = *tree_;
  const auto canStop = [&](int id) {
    const AccessibleNode* node = NodeOf(tree, id);
    return node != nullptr && (node->states & states::Focusable) &&
           (node->states & states::Visible);
  };
  if (tree.focus >= 0) return tree.focus;
  if (canStop(lastFocus_)) return FocusTargetOf(tree, lastFocus_);
  for (int id = 0; id < static_cast<int>(tree.nodes.size()); ++id)
    if (canStop(id)) return FocusTargetOf(tree, id);
  return -1;
}

void AriaMirror::Rebuild() {
  veltrum_aria_clear(this);
  for (const AriaElement& element : elements_) {
    veltrum_aria_create(this, element.key.c_str(), element.parentKey.c_str(), element.node);
    for (const auto& [name, value] : element.attributes)
      veltrum_aria_attribute(this, element.key.c_str(), name.c_str(), value.c_str());
    if (!element.text.empty()) veltrum_aria_text(this, element.key.c_str(), element.text.c_str());
    Place(element);
  }
}

void AriaMirror::Update(const std::vector<AriaElement>& before) {
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    const AriaElement& now = elements_[i];
    const AriaElement& was = before[i];
    const char* key = now.key.c_str();
    for (const auto& [name, value] : now.attributes) {
      const std::string* old = ValueOf(was.attributes, name);
      if (old == nullptr || *old != value)
        veltrum_aria_attribute(this, key, name.c_str(), value.c_str());
    }
    for (const auto& [name, value] : was.attributes)
      if (ValueOf(now.attributes, name) == nullptr)
        veltrum_aria_attribute(this, key, name.c_str(), nullptr);
    if (now.text != was.text) veltrum_aria_text(this, key, now.text.c_str());
    const AriaElement* parentNow = Find(elements_, now.parentKey);
    const AriaElement* parentWas = Find(before, was.parentKey);
    const bool parentMoved =
        parentNow != nullptr && parentWas != nullptr && parentNow->bounds != parentWas->bounds;
    if (now.bounds != was.bounds || parentMoved) Place(now);
  }
}

// Each element lies at its node's bounds, in CSS pixels from its parent element's corner.
void AriaMirror::Place(const AriaElement& element) {
  const AriaElement* parent = Find(elements_, element.parentKey);
  const Rect origin = parent != nullptr ? parent->bounds : Rect{};
  const Rect& at = element.bounds;
  veltrum_aria_place(this, element.key.c_str(), (at.left - origin.left) / ratio_,
                     (at.top - origin.top) / ratio_, at.width / ratio_, at.height / ratio_);
}

void AriaMirror::SetPixelRatio(double ratio) {
  if (ratio <= 0 || ratio == ratio_) return;
  ratio_ = ratio;
  for (const AriaElement& element : elements_) Place(element);
}

// Every result is said; of the positions, only the last of those that came together, since it
// replaces the ones before it.
void AriaMirror::Say(const std::vector<AccessibleMessage>& messages) {
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const bool replaced = messages[i].kind == AccessibleMessage::Kind::Position &&
                          std::any_of(messages.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                      messages.end(), [](const AccessibleMessage& m) {
                                        return m.kind == AccessibleMessage::Kind::Position;
                                      });
    if (replaced) continue;
    veltrum_aria_say(this, messages[i].text.c_str());
  }
}

bool AriaMirror::HandleElementEvent(int node, ElementEvent event) {
  const AccessibleNode* target = tree_ != nullptr ? NodeOf(*tree_, node) : nullptr;
  if (target == nullptr) return false;
  switch (event) {
    case ElementEvent::Click:
      if (!Offers(*target, AccessibleAction::Press)) return false;
      Request(node, AccessibleAction::Press);
      return true;
    case ElementEvent::Focus:
      // The mirror's own move of the focus to the program's focused control comes back here.
      if (node == tree_->focus || !TakesFocus(*tree_, *target)) return false;
      Request(node, AccessibleAction::Focus);
      return true;
    case ElementEvent::StepUp:
    case ElementEvent::StepDown: {
      const AccessibleAction step =
          event == ElementEvent::StepUp ? AccessibleAction::Increment : AccessibleAction::Decrement;
      if (!Offers(*target, step)) return false;
      Request(node, step);
      return true;
    }
  }
  return false;
}

void AriaMirror::Request(int node, AccessibleAction action) {
  AccessibleRequest request;
  request.node = node;
  request.action = action;
  if (requests_.Absorbs(window_, request, tree_->Node(node))) return;
  requests_.Add(window_, request);
  if (requested_) requested_();
}

}  // namespace ui::web
