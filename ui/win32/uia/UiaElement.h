// The UI Automation provider of one node of a window's accessible tree: node 0 is the fragment
// root, hosted by the window; the controls are its fragments. Each call reads the bridge's newest
// snapshot, so any thread may call; actions go to the window's thread through the bridge.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Accessible.h"
#include "ui/win32/uia/AccessibleBridge.h"
#include "ui/win32/uia/NodeObject.h"
#include "ui/win32/uia/UiaApi.h"

namespace ui::win32 {

class UiaElement final
    : public NodeObject<UiaElement, uia::IRawElementProviderSimple,
                        uia::IRawElementProviderFragment, uia::IRawElementProviderFragmentRoot,
                        uia::IInvokeProvider, uia::IValueProvider, uia::IRangeValueProvider,
                        uia::IGridProvider, uia::ITableProvider, uia::IGridItemProvider,
                        uia::ITableItemProvider> {
 public:
  using NodeObject::NodeObject;
  static constexpr HRESULT Gone = uia::E_ElementNotAvailable;

  // IUnknown: the fragment interfaces, and the patterns that the node's role offers.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override;

  // IRawElementProviderSimple
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(uia::ProviderOptions* result) override;
  HRESULT STDMETHODCALLTYPE GetPatternProvider(uia::PATTERNID pattern, IUnknown** result) override;
  HRESULT STDMETHODCALLTYPE GetPropertyValue(uia::PROPERTYID property, VARIANT* result) override;
  HRESULT STDMETHODCALLTYPE
  get_HostRawElementProvider(uia::IRawElementProviderSimple** result) override;

  // IRawElementProviderFragment
  HRESULT STDMETHODCALLTYPE Navigate(uia::NavigateDirection direction,
                                     uia::IRawElementProviderFragment** result) override;
  HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** result) override;
  HRESULT STDMETHODCALLTYPE get_BoundingRectangle(uia::UiaRect* result) override;
  HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** result) override;
  HRESULT STDMETHODCALLTYPE SetFocus() override;
  HRESULT STDMETHODCALLTYPE
  get_FragmentRoot(uia::IRawElementProviderFragmentRoot** result) override;

  // IRawElementProviderFragmentRoot
  HRESULT STDMETHODCALLTYPE
  ElementProviderFromPoint(double x, double y, uia::IRawElementProviderFragment** result) override;
  HRESULT STDMETHODCALLTYPE GetFocus(uia::IRawElementProviderFragment** result) override;

  // IInvokeProvider
  HRESULT STDMETHODCALLTYPE Invoke() override;

  // IValueProvider: the value as text, as the window shows it ("880" for 879).
  HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_Value(BSTR* result) override;

  // IRangeValueProvider: the value as a number. IsReadOnly serves both patterns.
  HRESULT STDMETHODCALLTYPE SetValue(double value) override;
  HRESULT STDMETHODCALLTYPE get_Value(double* result) override;
  HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* result) override;
  HRESULT STDMETHODCALLTYPE get_Maximum(double* result) override;
  HRESULT STDMETHODCALLTYPE get_Minimum(double* result) override;
  HRESULT STDMETHODCALLTYPE get_LargeChange(double* result) override;
  HRESULT STDMETHODCALLTYPE get_SmallChange(double* result) override;

  // IGridProvider
  HRESULT STDMETHODCALLTYPE GetItem(int row, int column,
                                    uia::IRawElementProviderSimple** result) override;
  HRESULT STDMETHODCALLTYPE get_RowCount(int* result) override;
  HRESULT STDMETHODCALLTYPE get_ColumnCount(int* result) override;

  // ITableProvider
  HRESULT STDMETHODCALLTYPE GetRowHeaders(SAFEARRAY** result) override;
  HRESULT STDMETHODCALLTYPE GetColumnHeaders(SAFEARRAY** result) override;
  HRESULT STDMETHODCALLTYPE get_RowOrColumnMajor(uia::RowOrColumnMajor* result) override;

  // IGridItemProvider
  HRESULT STDMETHODCALLTYPE get_Row(int* result) override;
  HRESULT STDMETHODCALLTYPE get_Column(int* result) override;
  HRESULT STDMETHODCALLTYPE get_RowSpan(int* result) override;
  HRESULT STDMETHODCALLTYPE get_ColumnSpan(int* result) override;
  HRESULT STDMETHODCALLTYPE get_ContainingGrid(uia::IRawElementProviderSimple** result) override;

  // ITableItemProvider
  HRESULT STDMETHODCALLTYPE GetRowHeaderItems(SAFEARRAY** result) override;
  HRESULT STDMETHODCALLTYPE GetColumnHeaderItems(SAFEARRAY** result) override;

 private:
  // Reads one field of the node into *result.
  template <typename Result, typename Field>
  HRESULT Read(Result* result, Field field);
  // A new provider of the node, as one of its interfaces.
  template <typename Interface>
  Interface* Element(int node) const;
};

// Raises the UI Automation events for the update's changes; on the window's thread, only while
// clients listen.
void RaiseAutomationEvents(const std::shared_ptr<AccessibleBridge>& bridge,
                           const AccessibleUpdate& update);
// The system's UiaRaiseNotificationEvent, or nullptr where it has none (before Windows 10 1709,
// and Wine); tests put a recorder in its place.
uia::RaiseNotificationEvent& NotificationRaiser();
// Asks screen readers to say each message at once, as a notification of the window, where the
// system has them: a result with an activity of its own, every one said; a position with
// another, where a newer one replaces one not yet said.
void RaiseNotifications(const std::shared_ptr<AccessibleBridge>& bridge,
                        const std::vector<AccessibleMessage>& messages);

}  // namespace ui::win32
