// IDispatch for ILorvex2: the interface's members as a table by dispatch
// identifier and name, and the calls through it.
//
// A host that knows only names (a script, a generic host) asks
// GetIDsOfNames for the identifier, case-insensitively, then calls Invoke
// with DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT or DISPATCH_METHOD.
// Arguments come last first, as usual; strings are VT_BSTR (or
// VT_BSTR | VT_BYREF), numbers any of VT_I2, VT_I4, VT_INT and VT_BOOL,
// converted to the member's type; a string holding a decimal integer is
// accepted for a number and a number for a string. A property get's result has the member's
// own type. Named arguments other than the put value are not supported.
#pragma once

#include <span>
#include <string_view>

#include "lorvexactivex.h"

namespace lorvex {

struct DispatchMember {
  com::DISPID id;
  std::string_view name;
  com::VARTYPE type;  // of the property's value; VT_EMPTY for a method
  com::HRESULT (*get)(ILorvex2&, com::VARIANT* result);
  com::HRESULT (*put)(ILorvex2&, const com::VARIANT& value);
  com::HRESULT (*call)(ILorvex2&, const com::DISPPARAMS& params);
  std::uint32_t arguments;  // a method's argument count
};

// Every member of ILorvex2 in ascending order of identifier (Enabled, -514, last).
std::span<const DispatchMember> dispatch_members();
const DispatchMember* find_dispatch_member(com::DISPID id);
const DispatchMember* find_dispatch_member(std::u16string_view name);

com::HRESULT dispatch_ids_of_names(const com::OLECHAR* const* names, std::uint32_t count, com::DISPID* ids);
com::HRESULT dispatch_invoke(ILorvex2& target, com::DISPID id, std::uint16_t flags, com::DISPPARAMS* params,
                             com::VARIANT* result, std::uint32_t* bad_argument);

}  // namespace lorvex
