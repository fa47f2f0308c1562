// The Text interface of labels and cells: one line, never editable, no selection.
#include <algorithm>

#include "ui/ClientNumbers.h"
#include "ui/atspi/Interfaces.h"
#include "ui/atspi/TextUnits.h"

namespace ui::atspi {
namespace {

// The count is in code points, the unit that the offsets in this table use, so a client can pass
// it back as an end offset. The append's result is returned as it is, which lets a failure reach
// the bus.
int GetCharacterCount(sd_bus_message* reply, BridgeImpl&, const Target& t) {
  return Sd().sd_bus_message_append(reply, "i", CharacterCount(t.node->text));
}

// The answer does not depend on the node, so this has sd-bus's plain property getter signature and
// goes into the table without the NodeProperty wrapper.
int GetCaretOffset(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                   sd_bus_error*) {
  return Sd().sd_bus_message_append(reply, "i", 0);
}

// A failed read returns its negative error before any reply is made, a pattern the other reading
// handlers share. Substring treats a negative end as the end of the text and clamps the rest, so
// the client's numbers go in unchecked. Its temporary string lives until the whole return
// expression is done, which keeps the c_str() pointer valid during the call.
int GetText(sd_bus_message* m, BridgeImpl&, const Target& t) {
  int start = 0, end = -1;
  if (int r = Sd().sd_bus_message_read(m, "ii", &start, &end); r < 0) return r;
  return Sd().sd_bus_reply_method_return(m, "s", Substring(t.node->text, start, end).c_str());
}

int GetCharacterAtOffset(sd_bus_message* m, BridgeImpl&, const Target& t) {
  int offset = 0;
  if (int r = Sd().sd_bus_message_read(m, "i", &offset); r < 0) return r;
  // The cast fits the "i" of the signature without loss: CharacterAt builds at most 21 bits.
  return Sd().sd_bus_reply_method_return(m, "i",
                                         static_cast<int>(CharacterAt(t.node->text, offset)));
}

int ReplyRange(sd_bus_message* m, const TextRange& range) {
  return Sd().sd_bus_reply_method_return(m, "sii", range.text.c_str(), range.start, range.end);
}

int GetStringAtOffset(sd_bus_message* m, BridgeImpl&, const Target& t) {
  int offset = 0;
  // The variable's type must match the "u" in the format string, because sd-bus writes through the
  // pointer by that letter and the compiler does not check the pair.
  std::uint32_t granularity = 0;
  if (int r = Sd().sd_bus_message_read(m, "iu", &offset, &granularity); r < 0) return r;
  return ReplyRange(m, StringAtOffset(t.node->text, offset, granularity));
}

int GetTextAtOffset(sd_bus_message* m, BridgeImpl&, const Target& t) {
  int offset = 0;
  std::uint32_t boundary = 0;
  if (int r = Sd().sd_bus_message_read(m, "iu", &offset, &boundary); r < 0) return r;
  return ReplyRange(m, TextAtOffset(t.node->text, offset, boundary));
}

// Before and after: the unit that ends where the one at offset starts, or starts where it ends.
int GetTextBeforeOffset(sd_bus_message* m, BridgeImpl&, const Target& t) {
  int offset = 0;
  std::uint32_t boundary = 0;
  if (int r = Sd().sd_bus_message_read(m, "iu", &offset, &boundary); r < 0) return r;
  // For "Found 880 magic squares", offset 7 and boundary 1, the unit at the offset is [6, 10), so
  // the one looked up at 5 is "Found ", [0, 6). An offset outside the text gives an empty range
  // starting at 0, which takes the same branch as the first unit: nothing comes before it.
  const TextRange at = TextAtOffset(t.node->text, offset, boundary);
  return ReplyRange(
      m, at.start > 0 ? TextAtOffset(t.node->text, at.start - 1, boundary) : TextRange{});
}

int GetTextAfterOffset(sd_bus_message* m, BridgeImpl&, const Target& t) {
  int offset = 0;
  std::uint32_t boundary = 0;
  if (int r = Sd().sd_bus_message_read(m, "iu", &offset, &boundary); r < 0) return r;
  const int count = CharacterCount(t.node->text);
  // An offset outside the text has nothing after it, as it has nothing at it.
  if (offset < 0 || offset > count) return ReplyRange(m, TextRange{});
  // With the same text, offset 7 and boundary 1 give [6, 10), and the lookup at 10 gives "magic ",
  // [10, 16). Offset 20 is in the last word, whose end is the count of 23, so the reply is an
  // empty range at 23. The check above is needed because an outside offset would yield end 0 here
  // and so return the first unit.
  const TextRange at = TextAtOffset(t.node->text, offset, boundary);
  return ReplyRange(m, at.end < count ? TextAtOffset(t.node->text, at.end, boundary)
                                      : TextRange{"", count, count});
}

// In sd-bus's append format an array takes its entry count first. The 0 therefore writes an empty
// dictionary, and start and end follow directly as the two integers.
int ReplyNoAttributes(sd_bus_message* m, int start, int end) {
  Reply reply(m);
  reply << Sd().sd_bus_message_append(*reply, "a{ss}ii", 0, start, end);
  return reply.Send();
}

// Serves both GetAttributes and GetAttributeRun, whose inputs differ. It can, because it reads no
// argument: the whole text is a single run without attributes, whatever the offset.
int GetTextAttributes(sd_bus_message* m, BridgeImpl&, const Target& t) {
  return ReplyNoAttributes(m, 0, CharacterCount(t.node->text));
}

int GetDefaultAttributes(sd_bus_message* m, void*, sd_bus_error*) {
  Reply reply(m);
  reply << Sd().sd_bus_message_append(*reply, "a{ss}", 0);
  return reply.Send();
}

int GetAttributeValue(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().sd_bus_reply_method_return(m, "s", "");
}

// Characters share the line's height; across it they share its width evenly, which is exact for
// the digits of the cells and close for the labels' proportional text.
Rect CharacterBox(const Target& t, int start, int end, std::uint32_t coordinates) {
  // Both edges come from the same formula, and the width is their difference, so neighbouring
  // boxes meet without gaps or overlap. A width of 10 over 3 characters puts the edges at 0, 3, 6
  // and 10, giving widths 3, 3 and 4. An empty text returns early, before the divisions by count,
  // with a box of no width but full height.
  const Rect all = Extents(t, coordinates);
  const int count = CharacterCount(t.node->text);
  if (count == 0) return {all.left, all.top, 0, all.height};
  start = std::clamp(start, 0, count);
  // The lower bound is the start already clamped, so a reversed range collapses to zero width
  // instead of a negative one.
  end = std::clamp(end, start, count);
  const int left = all.left + all.width * start / count;
  return {left, all.top, all.left + all.width * end / count - left, all.height};
}

// The offset is tested before offset + 1 is computed, as CharacterBox would otherwise clamp a
// stray offset to an edge of the text, and INT_MAX + 1 would overflow.
int GetCharacterExtents(sd_bus_message* m, BridgeImpl&, const Target& t) {
  int offset = 0;
  std::uint32_t coordinates = 0;
  if (int r = Sd().sd_bus_message_read(m, "iu", &offset, &coordinates); r < 0) return r;
  // An offset that names no character has no box, as it has no character.
  const Rect r = IsCharacterOffset(offset, CharacterCount(t.node->text))
                     ? CharacterBox(t, offset, offset + 1, coordinates)
                     : Rect{};
  return Sd().sd_bus_reply_method_return(m, "iiii", r.left, r.top, r.width, r.height);
}

// Unlike a single character's box, a range is not rejected when it reaches outside the text;
// CharacterBox cuts it to the part inside.
int GetRangeExtents(sd_bus_message* m, BridgeImpl&, const Target& t) {
  int start = 0, end = 0;
  std::uint32_t coordinates = 0;
  if (int r = Sd().sd_bus_message_read(m, "iiu", &start, &end, &coordinates); r < 0) return r;
  const Rect r = CharacterBox(t, start, end, coordinates);
  return Sd().sd_bus_reply_method_return(m, "iiii", r.left, r.top, r.width, r.height);
}

// The inverse of CharacterBox, with the same even widths. In a box 60 wide with 6 characters, a
// point 25 from the left gives 25 * 6 / 60 = 2, and character 2 covers 20 to 30. The reply is -1
// for a point outside the box or an empty text, since 0 would name a character.
int GetOffsetAtPoint(sd_bus_message* m, BridgeImpl&, const Target& t) {
  int x = 0, y = 0;
  std::uint32_t coordinates = 0;
  if (int r = Sd().sd_bus_message_read(m, "iiu", &x, &y, &coordinates); r < 0) return r;
  const Rect all = Extents(t, coordinates);
  const int count = CharacterCount(t.node->text);
  if (!all.Contains({x, y}) || count == 0) return Sd().sd_bus_reply_method_return(m, "i", -1);
  return Sd().sd_bus_reply_method_return(m, "i", (x - all.left) * count / all.width);
}

int GetNSelections(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().sd_bus_reply_method_return(m, "i", 0);
}

int GetSelection(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().sd_bus_reply_method_return(m, "ii", 0, 0);
}

// Replies with an empty array without reading the box, coordinate type or clip arguments.
int GetBoundedRanges(sd_bus_message* m, void*, sd_bus_error*) {
  Reply reply(m);
  reply << Sd().sd_bus_message_append(*reply, "a(iisv)", 0);
  return reply.Send();
}

}  // namespace

// The signature strings must agree with what each handler reads and appends. Handlers that need
// the node go through NodeMethod or NodeProperty, which supply the Target; those with a fixed
// answer are entered directly. Requests to move the caret, change a selection or scroll all go to
// Refuse. The start and end entries must stay first and last, as sd-bus walks the table between
// them.
const sd_bus_vtable kTextTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("CharacterCount", "i", NodeProperty<GetCharacterCount>, 0, 0),
    SD_BUS_PROPERTY("CaretOffset", "i", GetCaretOffset, 0, 0),
    SD_BUS_METHOD("GetStringAtOffset", "iu", "sii", NodeMethod<GetStringAtOffset>, 0),
    SD_BUS_METHOD("GetText", "ii", "s", NodeMethod<GetText>, 0),
    SD_BUS_METHOD("SetCaretOffset", "i", "b", Refuse, 0),
    SD_BUS_METHOD("GetTextBeforeOffset", "iu", "sii", NodeMethod<GetTextBeforeOffset>, 0),
    SD_BUS_METHOD("GetTextAtOffset", "iu", "sii", NodeMethod<GetTextAtOffset>, 0),
    SD_BUS_METHOD("GetTextAfterOffset", "iu", "sii", NodeMethod<GetTextAfterOffset>, 0),
    SD_BUS_METHOD("GetCharacterAtOffset", "i", "i", NodeMethod<GetCharacterAtOffset>, 0),
    SD_BUS_METHOD("GetAttributeValue", "is", "s", GetAttributeValue, 0),
    SD_BUS_METHOD("GetAttributes", "i", "a{ss}ii", NodeMethod<GetTextAttributes>, 0),
    SD_BUS_METHOD("GetDefaultAttributes", "", "a{ss}", GetDefaultAttributes, 0),
    SD_BUS_METHOD("GetCharacterExtents", "iu", "iiii", NodeMethod<GetCharacterExtents>, 0),
    SD_BUS_METHOD("GetOffsetAtPoint", "iiu", "i", NodeMethod<GetOffsetAtPoint>, 0),
    SD_BUS_METHOD("GetNSelections", "", "i", GetNSelections, 0),
    SD_BUS_METHOD("GetSelection", "i", "ii", GetSelection, 0),
    SD_BUS_METHOD("AddSelection", "ii", "b", Refuse, 0),
    SD_BUS_METHOD("RemoveSelection", "i", "b", Refuse, 0),
    SD_BUS_METHOD("SetSelection", "iii", "b", Refuse, 0),
    SD_BUS_METHOD("GetRangeExtents", "iiu", "iiii", NodeMethod<GetRangeExtents>, 0),
    SD_BUS_METHOD("GetBoundedRanges", "iiiiuuu", "a(iisv)", GetBoundedRanges, 0),
    SD_BUS_METHOD("GetAttributeRun", "ib", "a{ss}ii", NodeMethod<GetTextAttributes>, 0),
    SD_BUS_METHOD("GetDefaultAttributeSet", "", "a{ss}", GetDefaultAttributes, 0),
    SD_BUS_METHOD("ScrollSubstringTo", "iiu", "b", Refuse, 0),
    SD_BUS_METHOD("ScrollSubstringToPoint", "iiuii", "b", Refuse, 0),
    SD_BUS_VTABLE_END};

}  // namespace ui::atspi
