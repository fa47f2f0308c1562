// The part of the UI Automation provider and client API that the backend and its tests use,
// declared here because the cross compiler's headers do not cover it: the provider interfaces,
// the pattern, property, event and control type ids, and the functions of UIAutomationCore.dll
// (linked through the delay-loaded import library made from imports/uiautomationcore.def).
#pragma once

#include "ui/win32/uia/ComHeaders.h"

namespace ui::win32::uia {

using PROPERTYID = int;
using PATTERNID = int;
using EVENTID = int;
using CONTROLTYPEID = int;

// The object id that WM_GETOBJECT carries when UI Automation asks for a window's provider.
constexpr LONG RootObjectId = -25;
// The first element of a runtime id that UI Automation completes with the host window's own.
constexpr int AppendRuntimeId = 3;

// Says that the provider runs in the process that owns the window, and UI Automation carries the
// client's calls over to it.
enum ProviderOptions : int { ProviderOptions_ServerSideProvider = 0x2 };

// The numbers cross the DLL boundary as plain ints, so each must keep its value whatever the order
// of the lines: a client that asks for 3 expects the first child.
enum NavigateDirection : int {
  NavigateDirection_Parent = 0,
  NavigateDirection_NextSibling = 1,
  NavigateDirection_PreviousSibling = 2,
  NavigateDirection_FirstChild = 3,
  NavigateDirection_LastChild = 4,
};

// Tells whether a table is read along its rows or down its columns; the grid answers with the row
// value.
enum RowOrColumnMajor : int {
  RowOrColumnMajor_RowMajor = 0,
  RowOrColumnMajor_ColumnMajor = 1,
  RowOrColumnMajor_Indeterminate = 2,
};

// The value of the property of the same name below: polite lets a screen reader finish what it is
// saying before it speaks the change.
enum LiveSetting : int { LiveSetting_Polite = 1 };

enum TreeScope : int { TreeScope_Element = 1 };

// Screen coordinates in pixels.
struct UiaRect {
  // Doubles, although the elements here compute whole pixels, since UI Automation reads the struct
  // by this exact layout.
  double left;
  double top;
  // Extents, not a right and bottom edge: left 10 with width 30 ends at 40.
  double width;
  double height;
};

namespace pattern {
constexpr PATTERNID Invoke = 10000;
// Value carries text and RangeValue a number with its limits; a node that has a value offers both.
constexpr PATTERNID Value = 10002;
constexpr PATTERNID RangeValue = 10003;
constexpr PATTERNID Grid = 10006;
constexpr PATTERNID GridItem = 10007;
// Adds only headers and reading order; the row and column counts and the cells come from Grid, so
// a table node offers both patterns.
constexpr PATTERNID Table = 10012;
constexpr PATTERNID TableItem = 10013;
}  // namespace pattern

namespace event {
// Raised by id alone, without old and new values, unlike the property ids below.
constexpr EVENTID AutomationFocusChanged = 20005;
constexpr EVENTID LiveRegionChanged = 20024;
}  // namespace event

namespace property {
constexpr PROPERTYID ControlType = 30003;
constexpr PROPERTYID Name = 30005;
constexpr PROPERTYID AcceleratorKey = 30006;
constexpr PROPERTYID HasKeyboardFocus = 30008;
constexpr PROPERTYID IsKeyboardFocusable = 30009;
constexpr PROPERTYID IsEnabled = 30010;
// Negative in sense: true means that the element cannot be seen, so it runs opposite to a visible
// flag.
constexpr PROPERTYID IsOffscreen = 30022;
constexpr PROPERTYID Orientation = 30023;
// The text of the Value pattern, a string variant; RangeValueValue below is the number, a double
// variant.
constexpr PROPERTYID ValueValue = 30045;
constexpr PROPERTYID RangeValueValue = 30047;
// Shares its name with the enum above; the property namespace keeps the two apart.
constexpr PROPERTYID LiveSetting = 30135;
}  // namespace property

namespace control {
// These ids are the values that the ControlType property above carries.
constexpr CONTROLTYPEID Button = 50000;
constexpr CONTROLTYPEID Spinner = 50016;
constexpr CONTROLTYPEID StatusBar = 50017;
constexpr CONTROLTYPEID Text = 50020;
constexpr CONTROLTYPEID DataGrid = 50028;
constexpr CONTROLTYPEID DataItem = 50029;
constexpr CONTROLTYPEID Window = 50032;
constexpr CONTROLTYPEID Pane = 50033;
}  // namespace control

// UiaRaiseNotificationEvent (Windows 10 1709 on, so looked up at run time): what happened, and
// how a screen reader queues it.
constexpr int NotificationKind_ActionCompleted = 2;
// For a message that reports no finished action; the position messages use it.
constexpr int NotificationKind_Other = 4;
// Has every message of its activity spoken, while MostRecent below lets a newer message replace
// those still waiting.
constexpr int NotificationProcessing_ImportantAll = 0;
constexpr int NotificationProcessing_MostRecent = 3;
// A forward declaration is enough here, as the function type below only takes a pointer to the
// interface.
struct IRawElementProviderSimple;
using RaiseNotificationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple* provider, int kind,
                                                int processing, BSTR text, BSTR activityId);

// Orientation values.
constexpr int OrientationType_Horizontal = 1;

// The error a provider returns once the element it stands for is gone.
constexpr HRESULT E_ElementNotAvailable = static_cast<HRESULT>(0x80040201);

// The interface ids must match UI Automation's own bit for bit: QueryInterface compares whole ids,
// and a wrong digit would make the interface look unsupported.
constexpr IID IID_IRawElementProviderSimple = {
    0xd6dd68d1, 0x86fd, 0x4332, {0x86, 0x66, 0x9a, 0xbe, 0xde, 0xa2, 0xd2, 0x4c}};
constexpr IID IID_IRawElementProviderFragment = {
    0xf7063da8, 0x8359, 0x439c, {0x92, 0x97, 0xbb, 0xc5, 0x29, 0x9a, 0x7d, 0x87}};
constexpr IID IID_IRawElementProviderFragmentRoot = {
    0x620ce2a5, 0xab8f, 0x40a9, {0x86, 0xcb, 0xde, 0x3c, 0x75, 0x59, 0x9b, 0x58}};
constexpr IID IID_IInvokeProvider = {
    0x54fcb24b, 0xe18e, 0x47a2, {0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75, 0x99, 0xa2}};
constexpr IID IID_IValueProvider = {
    0xc7935180, 0x6fb3, 0x4201, {0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb, 0xf6, 0x4a}};
constexpr IID IID_IRangeValueProvider = {
    0x36dc7aef, 0x33e6, 0x4691, {0xaf, 0xe1, 0x2b, 0xe7, 0x27, 0x4b, 0x3d, 0x33}};
constexpr IID IID_IGridProvider = {
    0xb17d6187, 0x0907, 0x464b, {0xa1, 0x68, 0x0b, 0xf1, 0x7c, 0x99, 0xdb, 0x6f}};
constexpr IID IID_IGridItemProvider = {
    0xd02541f1, 0xfb81, 0x4d64, {0xae, 0x32, 0xf5, 0x20, 0xf8, 0xa6, 0xdb, 0xd1}};
constexpr IID IID_ITableProvider = {
    0x9c860395, 0x97b3, 0x490a, {0xb5, 0x2a, 0x85, 0x8c, 0xc2, 0x2a, 0xf1, 0x66}};
constexpr IID IID_ITableItemProvider = {
    0xb9734fa6, 0x771f, 0x4d78, {0x9c, 0x90, 0x25, 0x17, 0x99, 0x93, 0x49, 0xcd}};

// Declared ahead because a fragment returns its root, while the root's interface in turn returns
// fragments.
struct IRawElementProviderFragmentRoot;

// In this and the interfaces below, the order of the methods is the binary contract: IUnknown
// takes slots 0 to 2, so get_ProviderOptions is slot 3 and GetPatternProvider slot 4. Moving,
// adding or removing a method would send UI Automation's calls to the wrong function.
struct IRawElementProviderSimple : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* result) = 0;
  // Returns IUnknown, from which the caller queries the pattern's own interface; null with S_OK
  // means that the pattern is not offered.
  virtual HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** result) = 0;
  // An empty variant with S_OK means that the provider has no answer for the property.
  virtual HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE
  get_HostRawElementProvider(IRawElementProviderSimple** result) = 0;
};

// Derives from IUnknown, not from IRawElementProviderSimple, so an element inherits both
// separately, and a pointer to one must not be reinterpreted as the other.
struct IRawElementProviderFragment : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction,
                                             IRawElementProviderFragment** result) = 0;
  // An array of ints that tells elements apart, since two provider objects may stand for the same
  // element.
  virtual HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** result) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** result) = 0;
};

// Only the object for the root of the tree hands this out; it is where UI Automation starts hit
// testing and the search for the focus.
struct IRawElementProviderFragmentRoot : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE
  ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** result) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** result) = 0;
};

// The call is expected to return without waiting for what the press leads to, such as a dialog.
struct IInvokeProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};

struct IValueProvider : IUnknown {
  // Shares its name with IRangeValueProvider's SetValue; the parameter type tells them apart in a
  // class that implements both.
  virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* result) = 0;
};

struct IRangeValueProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetValue(double value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Value(double* result) = 0;
  // Has the same signature as in IValueProvider, so one override in a class that implements both
  // fills both slots.
  virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Maximum(double* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Minimum(double* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_LargeChange(double* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SmallChange(double* result) = 0;
};

struct IGridProvider : IUnknown {
  // Row and column count from 0.
  virtual HRESULT STDMETHODCALLTYPE GetItem(int row, int column,
                                            IRawElementProviderSimple** result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RowCount(int* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ColumnCount(int* result) = 0;
};

// Implemented by the cell, and mirrors IGridProvider on the grid: the cell at get_Row and
// get_Column is the one that GetItem finds there.
struct IGridItemProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Row(int* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Column(int* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RowSpan(int* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ColumnSpan(int* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ContainingGrid(IRawElementProviderSimple** result) = 0;
};

struct ITableProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetRowHeaders(SAFEARRAY** result) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetColumnHeaders(SAFEARRAY** result) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RowOrColumnMajor(RowOrColumnMajor* result) = 0;
};

// The headers that belong to one cell, where ITableProvider gives those of the whole table.
struct ITableItemProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetRowHeaderItems(SAFEARRAY** result) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetColumnHeaderItems(SAFEARRAY** result) = 0;
};

// The client side, which the tests use to read the tree as a screen reader does.
using HUIANODE = struct HUIANODE__*;

enum ConditionType : int { ConditionType_True = 0 };
enum AutomationElementMode : int { AutomationElementMode_Full = 1 };

// Enough for the condition that matches everything, which needs no data beyond its type; other
// kinds extend the struct with fields of their own.
struct UiaCondition {
  ConditionType type;
};

// Says what a client call fetches along with the nodes. The pointers are borrowed: the caller
// keeps the condition and both arrays alive for the call.
struct UiaCacheRequest {
  UiaCondition* viewCondition;
  TreeScope scope;
  PROPERTYID* properties;
  // The number of ids behind the pointer before it, as patternCount is for patterns; the arrays
  // carry no end mark.
  int propertyCount;
  PATTERNID* patterns;
  int patternCount;
  AutomationElementMode mode;
};

extern "C" {
// Provider side.
LRESULT WINAPI UiaReturnRawElementProvider(HWND window, WPARAM wParam, LPARAM lParam,
                                           IRawElementProviderSimple* provider);
// On success the caller owns a reference to the provider.
HRESULT WINAPI UiaHostProviderFromHwnd(HWND window, IRawElementProviderSimple** provider);
HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple* provider, EVENTID id);
// The variants are passed by value but stay the caller's, who clears them afterwards.
HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(IRawElementProviderSimple* provider,
                                                      PROPERTYID id, VARIANT oldValue,
                                                      VARIANT newValue);
BOOL WINAPI UiaClientsAreListening();

// Client side.
HRESULT WINAPI UiaNodeFromHandle(HWND window, HUIANODE* node);
// Ends the use of a node handle that a call such as UiaNodeFromHandle gave out.
BOOL WINAPI UiaNodeRelease(HUIANODE node);
HRESULT WINAPI UiaGetPropertyValue(HUIANODE node, PROPERTYID property, VARIANT* value);
// Moves from node in the given direction to what meets the condition. The array and the string are
// results that the caller frees.
HRESULT WINAPI UiaNavigate(HUIANODE node, NavigateDirection direction, UiaCondition* condition,
                           UiaCacheRequest* request, SAFEARRAY** requestedData,
                           BSTR* treeStructure);
// Turns a variant that holds a node, as found in requested data, back into a handle that needs its
// own UiaNodeRelease.
HRESULT WINAPI UiaHUiaNodeFromVariant(VARIANT* value, HUIANODE* node);
}

}  // namespace ui::win32::uia
