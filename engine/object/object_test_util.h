// Helpers for the engine's tests: a fresh object, and calls to its members by
// name through IDispatch, the way a generic host makes them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "com/com.h"
#include "lorvexactivex.h"
#include "object/code_page.h"
#include "object/class_factory.h"
#include "object/lorvex2.h"

namespace lorvex::testing {

// Creates the object through the class factory with no outer object, asking for ILorvex2; a failed
// creation is recorded as a test failure.
inline com::ComPtr<ILorvex2> new_object() {
  com::ComPtr<ILorvex2> p;
  EXPECT_EQ(lorvex2_class_factory().CreateInstance(nullptr, IID_ILorvex2, p.out()), com::S_OK);
  return p;
}

// Looks up a single name after converting it from UTF-8 to UTF-16; an unknown name fails the
// expectation, and the id comes back as DISPID_UNKNOWN.
inline com::DISPID id_of(ILorvex2& o, const std::string& name) {
  const std::u16string wide = com::utf8_to_utf16(name);
  const com::OLECHAR* names[] = {wide.c_str()};
  com::DISPID id = com::DISPID_UNKNOWN;
  EXPECT_EQ(o.GetIDsOfNames(com::IID_NULL, names, 1, 0, &id), com::S_OK) << name;
  return id;
}

// A property put must name its one argument DISPID_PROPERTYPUT, so this passes one argument and
// one named id, and asks for no result or exception info.
inline com::HRESULT put(ILorvex2& o, const std::string& name, com::VARIANT value) {
  com::DISPID named = com::DISPID_PROPERTYPUT;
  com::DISPPARAMS params{&value, &named, 1, 1};
  return o.Invoke(id_of(o, name), com::IID_NULL, 0, com::DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}

// Puts a text given as UTF-8.
inline com::HRESULT put_text(ILorvex2& o, const std::string& name, const std::string& text) {
  // The variant only borrows the Bstr's string, so b must outlive the Invoke inside put, which it
  // does because b is destroyed only after put returns.
  com::Bstr b = com::Bstr::from_utf8(text);
  com::VARIANT v;
  v.vt = com::VT_BSTR;
  v.bstrVal = b.get();
  return put(o, name, v);
}

inline com::HRESULT put_int(ILorvex2& o, const std::string& name, std::int32_t n) {
  com::VARIANT v;
  v.vt = com::VT_I4;
  v.lVal = n;
  return put(o, name, v);
}

// Passes no arguments; the Invoke result is written to hr only when the caller supplies it, so the
// other helpers ignore failures here.
inline com::VARIANT get(ILorvex2& o, const std::string& name, com::HRESULT* hr = nullptr) {
  com::DISPPARAMS none{nullptr, nullptr, 0, 0};
  com::VARIANT result;
  com::VariantInit(&result);
  const com::HRESULT r =
      o.Invoke(id_of(o, name), com::IID_NULL, 0, com::DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
  if (hr) *hr = r;
  return result;
}

// A text property as UTF-8.
inline std::string get_text(ILorvex2& o, const std::string& name) {
  com::VARIANT v = get(o, name);
  EXPECT_EQ(v.vt, com::VT_BSTR) << name;
  // adopt takes ownership of the returned BSTR so it is freed; a non-BSTR result has already
  // failed the expectation and yields an empty string.
  std::string s = v.vt == com::VT_BSTR ? com::Bstr::adopt(v.bstrVal).utf8() : std::string();
  return s;
}

inline std::int32_t get_int(ILorvex2& o, const std::string& name) {
  com::VARIANT v = get(o, name);
  // A VT_I2 result is read from iVal, because only the 16-bit member is valid for that type;
  // otherwise the value must be a 32-bit integer.
  if (v.vt == com::VT_I2) return v.iVal;
  EXPECT_TRUE(v.vt == com::VT_I4 || v.vt == com::VT_INT) << name;
  return v.lVal;
}

// Reads LastError through its direct interface method rather than through Invoke.
inline std::string last_error(ILorvex2& o) {
  com::Bstr b;
  EXPECT_EQ(o.get_LastError(b.out()), com::S_OK);
  return b.utf8();
}

}  // namespace lorvex::testing
