/*
 * Builds the editor's panels out of canvas objects and turns clicks, typing and the wheel into
 * calls on EditorController. The constructor makes the frames and the toolbar once; rebuild()
 * throws away and remakes the list, the inspector and the problems from the controller's document,
 * selection and problem list. Most buttons just call a controller action, but an inspector edit
 * writes straight into the live component through its hr::Field pointer and then calls
 * fieldsEdited(), so the scene is read back into the document. An edit in progress is shared
 * state: startEdit() or askSaveAs() sets it up, refresh() passes it to typeInto(), and
 * commitEdit() or escape ends it.
 */
#include "content/editor/EditorPanels.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <typeindex>

#include "content/editor/EditorController.h"
#include "content/editor/LevelSettings.h"
#include "content/editor/TrackMap.h"
#include "content/scene/SceneKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/NumberText.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/graphics/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"

using hr::Color;
using hr::Vector2;
using hr::Vector3;
using Kind = EditorSelection::Kind;

namespace {

// The toolbar's buttons take 5 to 29 and the palette's 35 to 59, so both rows fit in 64.
constexpr float kTop = 64.f;  // the toolbar and the palette
// The width of the list, the width of the inspector, the height of the status line and the height
// of one row. The layout and the wheel's hit test in refresh() share them, so a change here moves
// both.
constexpr float kLeft = 270.f, kRight = 340.f, kBottom = 26.f, kRow = 22.f;
const Color kPanel = Color::Hex(0x1f2630, 0.94f);
const Color kPanelLight = Color::Hex(0x2b3440, 0.96f);
const Color kText = Color::Hex(0xe9ecef);
const Color kDim = Color::Hex(0x9aa5b1);
const Color kAccent = Color::Hex(0x339af0);
const Color kButton = Color::Hex(0x3b4654);
const Color kWarn = Color::Hex(0xff8787);

// Six significant digits: 0.1f, which is 0.100000001 as a double, reads "0.1". An edit starts from
// this text, so this is also the precision a field keeps when its text is committed as shown.
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Rounds to hundredths, so 1.23456 reads "1.23". The parts are separated by spaces alone, which
// lets numbers() read the text back when the field is edited.
std::string vec(Vector3 v) { return num(std::round(v.x * 100) / 100) + "  " + num(std::round(v.y * 100) / 100) + "  " + num(std::round(v.z * 100) / 100); }

// Whitespace-separated numbers, exactly `n` of them (any count when n is 0).
bool numbers(const std::string& text, size_t n, std::vector<double>& out) {
  std::istringstream in(text);
  out.clear();
  for (std::string w; in >> w;) {
    double v = 0;
    // One bad word refuses the whole text. `out` may then hold the numbers before it, so callers
    // must not use it after a false.
    if (!hr::ParseReal(w, v) || !std::isfinite(v)) return false;
    out.push_back(v);
  }
  // With n at 0 an empty text is still refused, so at least one number is needed.
  return n == 0 ? !out.empty() : out.size() == n;
}

// The first text is the prop type given to addProp() and PropColor(); the second is only the
// button's caption, which starts with the prop's key.
const std::pair<const char*, const char*> kPalette[] = {
    {"speedPad", "1 pad"},   {"jumpPad", "2 jump"},    {"flipPad", "3 flip"}, {"jumpTrack", "4 gap"},
    {"snowMount", "5 snow"}, {"coins", "6 coins"},     {"stone", "7 stone"},  {"car", "8 car"},
    {"weatherZone", "9 weather"}, {"effectZone", "0 arch"}, {"stopSpawn", "- stop"}};

}  // namespace

// Ends with rebuild(), which reads the controller's document, selection and problems, so the
// controller must have its history before it makes the panels.
EditorPanels::EditorPanels(EditorController& editor) : editor_(editor) {
  hr::GameObject* root = hr::GameObject::Create("EditorCanvas");
  root->AddComponent<hr::RectTransform>();
  root->AddComponent<hr::Canvas>()->sortingOrder = 10;
  auto* scaler = root->AddComponent<hr::CanvasScaler>();
  // One canvas unit is one pixel, so the sizes here can be compared directly with Screen::height()
  // and the mouse position.
  scaler->uiScaleMode = hr::CanvasScaler::ScaleMode::ConstantPixelSize;
  root_ = root;
  hr::Transform* r = root->transform();
  // The panels stretch with the window: the toolbar along the top, the list down the left,
  // the inspector down the right, the status along the foot.
  toolbar_ = SceneKit::UiChild("Toolbar", r, {0, 1}, {1, 1}, {0, -kTop * 0.5f}, {0, kTop});
  // The size is relative to the stretched anchors: the window's height less 90, with the centre
  // moved down by 19. In a window 720 high the panel is 630 high and runs from 26 to 656 above the
  // foot, just between the status line and the toolbar.
  list_ = SceneKit::UiChild("List", r, {0, 0}, {0, 1}, {kLeft * 0.5f, (kBottom - kTop) * 0.5f}, {kLeft, -(kTop + kBottom)});
  inspector_ = SceneKit::UiChild("Inspector", r, {1, 0}, {1, 1}, {-kRight * 0.5f, (kBottom - kTop) * 0.5f},
                                 {kRight, -(kTop + kBottom)});
  status_ = SceneKit::UiChild("Status", r, {0, 0}, {1, 0}, {0, kBottom * 0.5f}, {0, kBottom});
  // Fills the width between the list and the inspector: in a window 1280 wide it runs from 270 to
  // 940. Its height stays 0 until buildProblems() has something to show.
  problems_ = SceneKit::UiChild("Problems", r, {0, 0}, {1, 0}, {(kLeft - kRight) * 0.5f, kBottom}, {-(kLeft + kRight), 0});
  // With the pivot on its lower edge the panel grows upward from the status line when its height
  // is set.
  problems_->set_pivot({0.5f, 0.f});
  // The problems panel is left out, since it draws its own background when it has rows.
  for (hr::RectTransform* p : {toolbar_.get(), list_.get(), inspector_.get(), status_.get()}) {
    auto* img = p->gameObject()->AddComponent<hr::Image>();
    img->color = kPanel;
  }
  // Made once and kept, as nothing on it depends on the level; rebuild() leaves it alone.
  buildToolbar();
  // The status line: what happened last, and the file with a mark while unsaved.
  titleText_ = label(status_.get(), 8, 2, 520, kBottom - 4, "", 13, kDim);
  statusText_ = label(status_.get(), 540, 2, 2000, kBottom - 4, "", 13, kText);
  rebuild();
}

EditorPanels::~EditorPanels() = default;

// --- building blocks, placed by their top-left corner in the parent's top-left frame ---

hr::RectTransform* EditorPanels::box(hr::Transform* parent, float x, float y, float w, float h, Color c, bool catches) {
  // Callers count y downward from the parent's top, while the canvas counts it upward, hence the
  // minus.
  hr::RectTransform* rt = SceneKit::UiChild("Box", parent, {0, 1}, {0, 1}, {x, -y}, {w, h});
  rt->set_pivot({0, 1});
  // Set again after the pivot has moved to the top-left corner, so that the position means that
  // corner and not the point UiChild() placed.
  rt->set_anchoredPosition({x, -y});
  // A fully clear colour makes a bare frame with no Image, which is what label() wants. Rows that
  // should look empty but still take clicks pass an alpha of 0.01 instead, so that button() finds
  // an Image for its targetGraphic.
  if (c.a > 0.f) {
    auto* img = rt->gameObject()->AddComponent<hr::Image>();
    img->color = c;
    img->raycastTarget = catches;
  }
  return rt;
}

hr::Text* EditorPanels::label(hr::Transform* parent, float x, float y, float w, float h, const std::string& text,
                              int size, Color c, bool bold, bool right) {
  hr::RectTransform* rt = box(parent, x, y, w, h, Color::clear());
  auto* t = rt->gameObject()->AddComponent<hr::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = c;
  t->fontStyle = bold ? hr::FontStyle::Bold : hr::FontStyle::Normal;
  t->alignment = right ? hr::TextAnchor::MiddleRight : hr::TextAnchor::MiddleLeft;
  t->horizontalOverflow = hr::HorizontalWrapMode::Overflow;
  // A caption must not catch the pointer, or it would take the click from the button it lies on.
  t->raycastTarget = false;
  return t;
}

hr::Button* EditorPanels::button(hr::Transform* parent, float x, float y, float w, float h, const std::string& text,
                                 std::function<void()> onClick, Color face) {
  hr::RectTransform* rt = box(parent, x, y, w, h, face);
  auto* b = rt->gameObject()->AddComponent<hr::Button>();
  b->targetGraphic = rt->gameObject()->GetComponent<hr::Image>();
  b->colors.highlightedColor = Color(1.25f, 1.25f, 1.3f, 1);
  b->colors.pressedColor = Color(0.7f, 0.7f, 0.75f, 1);
  b->onClick.AddListener(std::move(onClick));
  // The caption is a child Text. Rows pass an empty text and then fetch it with
  // GetComponentInChildren() to set their own words, colour and alignment.
  hr::Text* t = label(rt, 0, 0, w, h, text, 13, kText);
  t->alignment = hr::TextAnchor::MiddleCenter;
  return b;
}

void EditorPanels::clear(hr::Transform* t) {
  // Walks a copy of the child list, because destroying a child changes the original. Destroying at
  // once means the old rows are gone before the caller adds new ones.
  for (hr::Transform* c : std::vector<hr::Transform*>(t->children())) hr::DestroyImmediate(c->gameObject());
}

// True when the UI's own raycast finds something at that point, which tells a press on a panel
// from one on the view behind it.
bool EditorPanels::covers(Vector2 screen) const { return !hr::UiEventSystem::RaycastAll(screen).empty(); }

// --- the toolbar and the palette ---

void EditorPanels::buildToolbar() {
  hr::Transform* t = toolbar_.get();
  // Handlers that capture `e` by reference refer to the controller itself, not to this local name,
  // so they stay valid after the function returns. The controller must outlive the buttons.
  EditorController& e = editor_;
  float x = 8;
  // Places buttons from left to right by moving the shared `x`: Save starts at 8 and is 104 wide,
  // so the next starts at 116.
  auto add = [&](const std::string& text, float w, std::function<void()> f, Color face = kButton) {
    button(t, x, 5, w, 24, text, std::move(f), face);
    x += w + 4;
  };
  add("Save  ctrl+s", 104, [&e] { e.save(); });
  add("Save as  ctrl+shift+s", 160, [this] { askSaveAs(); });
  add("Undo  ctrl+z", 100, [&e] { e.undo(); });
  add("Redo  ctrl+y", 100, [&e] { e.redo(); });
  add("Play  f5", 84, [&e] { e.play(); }, Color::Hex(0x2b8a3e));
  x += 12;
  add("Add point  insert", 136, [&e] { e.addPoint(); });
  add("Remove  delete", 120, [&e] { e.removeSelected(); });
  add("Up  ctrl+up", 96, [&e] { e.moveSelected(-1); });
  add("Down  ctrl+down", 120, [&e] { e.moveSelected(1); });
  add("Fly to  f", 76, [&e] { e.flyToSelection(); });
  // The palette: a prop of each kind, dropped on the road at the middle of the view.
  label(t, 8, 34, 90, 24, "Drop on road:", 13, kDim);
  // Clear of the label, which ends at 98. Eleven buttons at a step of 90 end at 1090.
  x = 104;
  for (const auto& [type, text] : kPalette) {
    const std::string ty = type;
    hr::Button* b = button(t, x, 35, 86, 24, text, [&e, ty] { e.addProp(ty); }, kButton);
    // A stripe of the prop's map colour, so the palette reads like the map.
    box(b->transform(), 0, 20, 86, 4, PropColor(ty), false);
    x += 90;
  }
}

// --- the scene's list ---

void EditorPanels::buildList() {
  hr::Transform* t = list_.get();
  clear(t);
  EditorController& e = editor_;
  const EditorDocument& doc = e.doc();
  const EditorSelection& sel = e.selection();
  // One line of the list: its text, what a click on it selects, and whether it gets the up, down
  // and remove buttons.
  struct Entry {
    std::string text;
    EditorSelection what;
    bool movable = false;
    Color colour = kText;
  };
  std::vector<Entry> rows;
  rows.push_back({"Level: " + (doc.level.name.empty() ? std::string("(no name)") : doc.level.name), {Kind::Level, -1}});
  const auto curve = doc.curve();
  rows.push_back({"WayPoints: " + std::to_string(doc.points.size()) + " points, " + std::to_string(curve.size()) +
                      " on the curve",
                  {Kind::Folder, -1}});
  // Marks the points the curve uses, so the strays can be dimmed. With WP_1, WP_2 and WP_4 the
  // curve stops at WP_2, and WP_4 is drawn dim.
  std::vector<bool> on(doc.points.size(), false);
  for (int i : curve) on[i] = true;
  for (size_t i = 0; i < doc.points.size(); ++i) {
    const Vector3 p = doc.points[i].position;
    rows.push_back({"   " + doc.points[i].name + "   " + num(std::round(p.x)) + ", " + num(std::round(p.y)) + ", " +
                        num(std::round(p.z)),
                    {Kind::Point, static_cast<int>(i)}, true, on[i] ? kText : kDim});
  }
  // Only a heading: Kind::None makes a click on it do nothing and keeps it from being highlighted
  // when nothing is selected.
  rows.push_back({"Props: " + std::to_string(doc.level.props.size()), {Kind::None, -1}});
  for (size_t i = 0; i < doc.level.props.size(); ++i) {
    const LevelProp& p = doc.level.props[i];
    rows.push_back({"   [" + std::to_string(i) + "] " + p.type + " at " + num(std::round(p.at)),
                    {Kind::Prop, static_cast<int>(i)}, true, Color::Lerp(kText, PropColor(p.type), 0.35f)});
  }
  rows.push_back({"ScoreBoards: " + std::to_string(doc.level.scoreBoards.size()) + " boards", {Kind::Boards, -1}});

  // The floor of 100 keeps at least two rows visible, (100 - 56) / 22, however small the window
  // is.
  const float height = std::max(100.f, static_cast<float>(hr::Screen::height()) - kTop - kBottom);
  // In a window 720 high this is (630 - 56) / 22, so 26 rows. They end at 604, which leaves room
  // for the hint below them.
  const int visible = static_cast<int>((height - 56.f) / kRow);  // a line left for the scroll hint
  // Keep the selection in sight.
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].what == sel && sel.kind != Kind::None) {
      if (static_cast<int>(i) < listTop_) listTop_ = static_cast<int>(i);
      // Scrolls just far enough to make the selected row the last one: row 40 with 26 visible
      // gives a top of 15. This runs after a wheel step too, so scrolling stops where the selected
      // row would leave the panel.
      if (static_cast<int>(i) >= listTop_ + visible) listTop_ = static_cast<int>(i) - visible + 1;
    }
  // Needed after the wheel has moved listTop_ freely, and after removals have made the list
  // shorter.
  listTop_ = std::clamp(listTop_, 0, std::max(0, static_cast<int>(rows.size()) - visible));
  label(t, 10, 6, kLeft - 20, 22, "Scene   ([ ] select, tab next kind)", 13, kDim, true);
  float y = 32;
  for (int i = listTop_; i < static_cast<int>(rows.size()) && i < listTop_ + visible; ++i, y += kRow) {
    const Entry& r = rows[static_cast<size_t>(i)];
    const bool selected = r.what == sel && sel.kind != Kind::None;
    // Copied, because `rows` ends with this function while the handlers live as long as the
    // buttons.
    const EditorSelection what = r.what;
    // A movable row's button ends at 194, and its three small buttons take 196 to 266 of the
    // panel's 270.
    hr::Button* b = button(t, 4, y, kLeft - (r.movable ? 80 : 8), kRow - 2, "",
                           [&e, what] {
                             if (what.kind != Kind::None) e.select(what, true);
                           },
                           selected ? kAccent : Color(0, 0, 0, 0.01f));
    hr::Text* text = b->GetComponentInChildren<hr::Text>();
    text->text = r.text;
    text->color = selected ? Color::white() : r.colour;
    text->alignment = hr::TextAnchor::MiddleLeft;
    if (r.movable) {
      const float bx = kLeft - 74;
      // Makes the handler of a small button; a step of 0 stands for removal.
      auto act = [&e, what](int step) {
        return [&e, what, step] {
          // Selects first, because removeSelected() and moveSelected() act on the selection, not
          // on the row that was clicked.
          e.select(what);
          if (step == 0)
            e.removeSelected();
          else
            e.moveSelected(step);
        };
      };
      button(t, bx, y, 22, kRow - 2, "\xE2\x86\x91", act(-1), kButton);                 // up arrow
      button(t, bx + 24, y, 22, kRow - 2, "\xE2\x86\x93", act(1), kButton);             // down arrow
      button(t, bx + 48, y, 22, kRow - 2, "\xC3\x97", act(0), Color::Hex(0x862e2e));     // times
    }
  }
  if (listTop_ > 0 || listTop_ + visible < static_cast<int>(rows.size()))
    label(t, 10, y + 2, kLeft - 20, 18,
          "rows " + std::to_string(listTop_ + 1) + "-" + std::to_string(std::min<int>(listTop_ + visible, rows.size())) +
              " of " + std::to_string(rows.size()) + " (wheel scrolls)",
          12, kDim);
}

// --- the inspector ---

namespace {

// A field's value as the inspector writes it, and whether it can be typed into.
std::string shown(const hr::Field& f, bool& editable) {
  // The types tested down to the list of ints are those startEdit() can write back. One added here
  // needs its own branch in editApply_, or its text will be refused on return.
  editable = true;
  if (f.type == typeid(int)) return std::to_string(*static_cast<int*>(f.ptr));
  if (f.type == typeid(float)) return num(*static_cast<float*>(f.ptr));
  if (f.type == typeid(bool)) return *static_cast<bool*>(f.ptr) ? "on" : "off";
  if (f.type == typeid(std::string)) return *static_cast<std::string*>(f.ptr);
  if (f.type == typeid(Vector3)) return vec(*static_cast<Vector3*>(f.ptr));
  if (f.type == typeid(Vector2)) {
    Vector2 v = *static_cast<Vector2*>(f.ptr);
    return num(v.x) + "  " + num(v.y);
  }
  if (f.type == typeid(Color)) {
    Color c = *static_cast<Color*>(f.ptr);
    return num(c.r) + "  " + num(c.g) + "  " + num(c.b) + "  " + num(c.a);
  }
  // Written as three Euler angles rather than four components; the edit turns them back into a
  // quaternion.
  if (f.type == typeid(hr::Quaternion)) return vec(static_cast<hr::Quaternion*>(f.ptr)->eulerAngles());
  if (f.type == typeid(std::vector<int>)) {
    std::string s;
    for (int v : *static_cast<std::vector<int>*>(f.ptr)) s += (s.empty() ? "" : " ") + std::to_string(v);
    return s;
  }
  editable = false;
  if (f.type == typeid(std::vector<Vector3>))
    return std::to_string(static_cast<std::vector<Vector3>*>(f.ptr)->size()) + " points";
  if (f.forEachRef) {
    int n = 0, live = 0;
    std::string first;
    f.forEachRef(f.ptr, [&](hr::RefBase& r) {
      ++n;
      if (hr::Object* o = r.object()) {
        ++live;
        if (first.empty()) {
          if (auto* go = dynamic_cast<hr::GameObject*>(o))
            first = go->name();
          else if (auto* c = dynamic_cast<hr::Component*>(o))
            first = c->gameObject()->name();
        }
      }
    });
    // A single reference reads as its object's name, or "none" when it has no object. Zero or
    // several read as a count, which includes those without an object.
    if (n == 1) return live ? first : "none";
    return std::to_string(n) + " objects";
  }
  return "-";
}

}  // namespace

// Lays out one component starting at `y` and returns where the next one starts. `y` ignores the
// scroll and advances past rows that are not drawn, so the caller's total is the full height
// wherever the panel is scrolled.
float EditorPanels::componentRows(hr::Transform* parent, hr::Component* c, float y) {
  EditorController& e = editor_;
  // Rows scrolled out of the panel are not made: the canvas does not clip.
  const float top = 58.f, bottom = static_cast<float>(hr::Screen::height()) - kTop - kBottom - 4.f;
  // Gives a row's place in the panel, or nothing unless it fits there whole. With a scroll of 60,
  // a row at 130 is drawn at 70, while one at 110 would land at 50, above the top of 58, and is
  // skipped.
  auto at = [&](float h) -> std::optional<float> {
    const float shownAt = y - inspectorScroll_;
    if (shownAt < top || shownAt + h > bottom) return std::nullopt;
    return shownAt;
  };
  if (auto s = at(22)) {
    box(parent, 6, *s, kRight - 12, 22, kPanelLight, false);
    label(parent, 12, *s, kRight - 24, 22, c->typeName(), 14, kText, true);
  }
  y += 24;
  hr::FieldCollector fields;
  // Each collected field carries a name, a type and a pointer to the live member; edits are
  // written through that pointer.
  c->visit(fields);
  std::vector<std::string> only;
  if (auto* ps = dynamic_cast<PropSettings*>(c)) {
    only = PropSettings::KeysOf(ps->prop.type);
    // Adding "type" also keeps the filter from being empty, which would mean showing every field.
    // The rows keep the order of visit(), not of this list.
    only.insert(only.begin(), "type");
  }
  for (const hr::Field& f : fields.fields) {
    const std::string name = f.name;
    if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
    if (auto s = at(kRow)) {
      bool editable = false;
      const std::string value = shown(f, editable);
      // A prop's type is shown but cannot be typed over.
      const bool fixed = name == "type" && dynamic_cast<PropSettings*>(c);
      label(parent, 14, *s, 130, kRow - 2, name, 13, kDim);
      // Compares the component as well as the name, since another object's component can have a
      // field of the same name.
      const bool active = editing_ == std::string(c->typeName()) + "." + name && editComponent_.object() == c;
      if (editable && !fixed) {
        // The handler needs its own copy, as the collector ends with this call.
        hr::Field field = f;
        hr::Button* b = button(parent, 146, *s, kRight - 156, kRow - 2, "",
                               [this, c, field, name] { startEdit(c, field, name); }, active ? kAccent : kButton);
        hr::Text* t = b->GetComponentInChildren<hr::Text>();
        t->alignment = hr::TextAnchor::MiddleLeft;
        t->text = " " + (active ? editValue_ + "|" : value);
        // Remembered so that refresh() can update this one text at each keystroke without
        // rebuilding the inspector.
        if (active) editText_ = t;
      } else {
        label(parent, 150, *s, kRight - 160, kRow - 2, value, 13, kText);
      }
    }
    y += kRow;
  }
  // The component's tools: a button with its key, and what it does beside it.
  for (const EditorTool* tool : ToolsOn(c->gameObject()))
    if (tool->component == std::string(c->typeName())) {
      const EditorTool* t = tool;
      if (auto s = at(kRow + 16)) {
        button(parent, 14, *s + 2, 200, kRow, std::string(t->name) + "   " + t->key, [&e, t] { e.runTool(*t); },
               Color::Hex(0x364fc7));
        label(parent, 18, *s + kRow + 2, kRight - 30, 15, t->help, 11, kDim);
      }
      y += kRow + 20;
    }
  return y + 6;
}

void EditorPanels::buildInspector() {
  hr::Transform* t = inspector_.get();
  clear(t);
  // clear() has just destroyed the Text this pointed to. componentRows() sets it again if the
  // edited field's row is drawn.
  editText_ = nullptr;
  hr::GameObject* go = editor_.selectedObject();
  // Another object starts at the top; a rebuild for the same object keeps its scroll.
  if (inspected_.object() != go) inspectorScroll_ = 0;
  inspected_ = hr::RefBase(go);
  label(t, 10, 6, kRight - 20, 22, "Inspector", 13, kDim, true);
  if (!go) {
    label(t, 12, 34, kRight - 24, 60,
          "Click a point or a prop in the view\nor in the list, or press tab.\n\nDrag to move it; shift or the green\nknob "
          "moves a point up and down.",
          13, kDim);
    return;
  }
  label(t, 10, 30, kRight - 20, 26, go->name(), 17, Color::white(), true);
  float y = 60;
  const float start = y;
  for (const auto& comp : go->components()) {
    hr::Component* c = comp.get();
    if (!c->alive()) continue;
    const std::string type = c->typeName();
    // What says something to a track maker: a point's place, the level's and the props' keys,
    // and the authoring components.
    const bool point = editor_.selection().kind == Kind::Point;
    if (type == "Transform" && !point) continue;
    if (type == "MeshFilter" || type == "MeshRenderer" || type == "DrawLineToNext") continue;
    y = componentRows(t, c, y);
  }
  // The height of all the rows, drawn or not, which refresh() uses to limit the scroll.
  inspectorHeight_ = y - start;
  if (inspectorScroll_ > 0 || y - inspectorScroll_ > static_cast<float>(hr::Screen::height()) - kTop - kBottom)
    label(t, 120, 6, kRight - 130, 22, "wheel scrolls", 12, kDim, false, true);
}

// A click on a bool flips it at once. Any other field starts a text edit, and nothing is written
// to it until commitEdit() runs editApply_.
void EditorPanels::startEdit(hr::Component* c, const hr::Field& f, const std::string& name) {
  if (f.type == typeid(bool)) {
    bool* b = static_cast<bool*>(f.ptr);
    *b = !*b;
    editor_.fieldsEdited(std::string(c->typeName()) + "." + name + (*b ? " on" : " off"));
    return;
  }
  bool editable = false;
  // Serves both as the key componentRows() matches the active row by and as the field's name in
  // the history.
  editing_ = std::string(c->typeName()) + "." + name;
  editValue_ = shown(f, editable);
  editComponent_ = hr::RefBase(c);
  hr::Field field = f;
  auto* tr = dynamic_cast<hr::Transform*>(c);
  // Returns false for text that does not fit, and does so before writing, so a refused edit leaves
  // the field as it was.
  editApply_ = [field, tr, name](const std::string& text) {
    std::vector<double> v;
    if (field.type == typeid(int)) {
      // "3.0" is accepted and "3.5" is not. The limit of 1e9 keeps the cast within the range of an
      // int.
      if (!numbers(text, 1, v) || v[0] != std::floor(v[0]) || std::fabs(v[0]) > 1e9) return false;
      *static_cast<int*>(field.ptr) = static_cast<int>(v[0]);
    } else if (field.type == typeid(float)) {
      if (!numbers(text, 1, v) || std::fabs(v[0]) > 1e7) return false;
      *static_cast<float*>(field.ptr) = static_cast<float>(v[0]);
    } else if (field.type == typeid(std::string)) {
      *static_cast<std::string*>(field.ptr) = text;
    } else if (field.type == typeid(Vector3) || field.type == typeid(hr::Quaternion)) {
      if (!numbers(text, 3, v)) return false;
      const Vector3 x{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
      // Through the transform's own setters, so what follows it sees the move.
      if (tr && name == "localPosition") tr->set_localPosition(x);
      else if (tr && name == "localScale") tr->set_localScale(x);
      else if (tr && name == "localRotation") tr->set_localEulerAngles(x);
      else if (field.type == typeid(Vector3)) *static_cast<Vector3*>(field.ptr) = x;
      else *static_cast<hr::Quaternion*>(field.ptr) = hr::Quaternion::Euler(x);
    } else if (field.type == typeid(Vector2)) {
      if (!numbers(text, 2, v)) return false;
      *static_cast<Vector2*>(field.ptr) = {static_cast<float>(v[0]), static_cast<float>(v[1])};
    } else if (field.type == typeid(Color)) {
      // Alpha has to be typed too: "1 0 0" is refused.
      if (!numbers(text, 4, v)) return false;
      *static_cast<Color*>(field.ptr) = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                                         static_cast<float>(v[3])};
    } else if (field.type == typeid(std::vector<int>)) {
      if (!numbers(text, 0, v)) return false;
      // Collected aside, so that a bad entry late in the text, as in "1 2 2.5", leaves the field's
      // list untouched.
      std::vector<int> out;
      for (double d : v) {
        if (d != std::floor(d) || std::fabs(d) > 1e9) return false;
        out.push_back(static_cast<int>(d));
      }
      *static_cast<std::vector<int>*>(field.ptr) = out;
    } else {
      return false;
    }
    return true;
  };
  // Redraws the clicked row as active, with the cursor, and sets editText_ for the typing that
  // follows.
  buildInspector();
}

void EditorPanels::askSaveAs() {
  // Borrows the typing of a field edit under a fixed name. refresh() shows the text in the status
  // line, and commitEdit() skips the steps meant for a component.
  editing_ = "save as";
  editValue_ = editor_.path();
  editComponent_ = hr::RefBase();
  editApply_ = [this](const std::string& text) { return !text.empty() && editor_.saveAs(text); };
}

// Takes copies of the edit and ends it before applying, so a rebuild set off by the write finds no
// edit in progress.
void EditorPanels::commitEdit() {
  const std::string what = editing_ == "save as" ? "" : "set " + editing_ + " to " + editValue_;
  const bool saveAs = editing_ == "save as";
  auto apply = editApply_;
  const std::string value = editValue_;
  editing_.clear();
  // The pointer inside `apply` leads into the component, so it must not be used once the component
  // is gone; the typed text is dropped.
  if (!saveAs && !editComponent_.object()) return rebuild();
  if (!apply(value)) {
    // Cuts the field's name back out of `what`: in "set Transform.localScale to abc" the name
    // starts at 4, " to " is found at 24, and so 20 characters are taken.
    if (!saveAs) editor_.say("\"" + value + "\" does not fit " + what.substr(4, what.find(" to ") - 4), true);
    return rebuild();
  }
  // Comes after the write, because it reads the scene back into the document.
  if (!saveAs) editor_.fieldsEdited(what);
}

void EditorPanels::typeInto() {
  auto& in = hr::Engine::current().input();
  for (const std::string& k : in.keysPressed()) {
    // Return and escape leave at once, so any further input from the same call is ignored.
    if (k == "return") return commitEdit();
    if (k == "escape") {
      // There is no old value to restore, since the field has not been written yet.
      editing_.clear();
      editor_.say("not changed");
      return rebuild();
    }
    if (k == "backspace" && !editValue_.empty()) {
      // One character back, whole UTF-8 sequences at a time.
      size_t cut = editValue_.size() - 1;
      while (cut > 0 && (static_cast<unsigned char>(editValue_[cut]) & 0xc0) == 0x80) --cut;
      // For a two-byte letter such as C3 A9, the loop steps back from A9, a continuation byte, to
      // C3, and both are erased.
      editValue_.erase(cut);
    }
  }
  // Control characters are dropped. The cast matters where char is signed: the bytes of a UTF-8
  // letter would otherwise be negative and fail the test. The limit of 200 counts bytes, not
  // letters.
  for (char c : in.inputString())
    if (static_cast<unsigned char>(c) >= 0x20 && editValue_.size() < 200) editValue_ += c;
}

// --- problems and status ---

void EditorPanels::buildProblems() {
  hr::Transform* t = problems_.get();
  clear(t);
  const auto& problems = editor_.problems();
  // Shows five at most, while the heading gives the full count.
  const int shownRows = std::min<int>(static_cast<int>(problems.size()), 5);
  // Three problems give a height of 86, and none gives 0.
  problems_->set_sizeDelta({-(kLeft + kRight), shownRows ? shownRows * 20.f + 26.f : 0.f});
  if (!shownRows) return;
  const float w = std::max(200.f, static_cast<float>(hr::Screen::width()) - kLeft - kRight);
  box(t, 0, 0, w, shownRows * 20.f + 26.f, Color::Hex(0x3b1f24, 0.92f));
  label(t, 10, 2, w - 20, 22, "Problems (" + std::to_string(problems.size()) + ")", 13, kWarn, true);
  EditorController& e = editor_;
  for (int i = 0; i < shownRows; ++i) {
    const LevelProblem p = problems[static_cast<size_t>(i)];
    hr::Button* b = button(t, 6, 24.f + i * 20.f, w - 12, 19, "",
                           [&e, p] {
                             // A problem with a negative prop index belongs to no prop, so a click
                             // on it does nothing.
                             if (p.prop >= 0) e.select({Kind::Prop, p.prop}, true);
                           },
                           Color(0, 0, 0, 0.01f));
    hr::Text* text = b->GetComponentInChildren<hr::Text>();
    text->text = p.text;
    text->color = Color::Hex(0xffc9c9);
    text->alignment = hr::TextAnchor::MiddleLeft;
  }
}

void EditorPanels::rebuild() {
  buildList();
  buildInspector();
  buildProblems();
}

void EditorPanels::refresh() {
  // While an edit is open the wheel is not read, so scrolling cannot rebuild the row being typed
  // into.
  if (typing()) {
    typeInto();
    // Tested after typeInto(), which may have ended the edit or rebuilt the inspector.
    if (editing_ == "save as") statusText_->text = "Save as: " + editValue_ + "|   (return saves, escape cancels)";
    else if (editText_) editText_->text = " " + editValue_ + "|";
  } else {
    statusText_->text = editor_.status();
    statusText_->color = editor_.statusIsProblem() ? kWarn : kText;
    // The wheel over the list or the inspector scrolls it.
    const Vector3 m = hr::Input::mousePosition();
    const float wheel = hr::Input::mouseScrollDelta();
    if (m.x < kLeft && wheel != 0.f) {
      // Three rows for a wheel step of 1. The result may be out of range here; buildList() clamps
      // it.
      listTop_ -= static_cast<int>(wheel * 3.f);
      buildList();
    }
    if (m.x > static_cast<float>(hr::Screen::width()) - kRight && wheel != 0.f) {
      const float room = static_cast<float>(hr::Screen::height()) - kTop - kBottom - 70.f;
      // In a window 720 high `room` is 560, so rows 900 high scroll by at most 340, which brings
      // the last one just inside the panel.
      inspectorScroll_ = std::clamp(inspectorScroll_ - wheel * 60.f, 0.f, std::max(0.f, inspectorHeight_ - room));
      buildInspector();
    }
  }
  // Written on each call, so the mark follows the history: undoing back to the saved state removes
  // it again.
  titleText_->text = std::filesystem::path(editor_.path()).filename().string() +
                     (editor_.history().saved() ? "" : "  (unsaved)");
}
