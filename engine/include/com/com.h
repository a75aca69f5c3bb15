// The component-object layer: the few types and rules through which a host
// and an in-process server meet, in the shape hosts of such servers expect.
//
// What is here:
//   HRESULT and its codes; GUID; BSTR, a length-prefixed UTF-16 string owned
//   by whoever holds it and freed with SysFreeString; VARIANT with the types
//   the engine's interface uses; IUnknown, IDispatch and IClassFactory.
//
// Ownership follows the usual rules of such interfaces: a BSTR returned
// through an out parameter belongs to the caller; a BSTR passed in stays the
// caller's. Reference counts start at one for an object handed out through
// an out parameter. The layer takes no locks: objects are created and called
// on one thread (apartment threading).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(_WIN32)
#define COM_CALL __stdcall
#define COM_EXPORT extern "C" __declspec(dllexport)
#else
#define COM_CALL
#define COM_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace com {

using HRESULT = std::int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);

inline constexpr bool succeeded(HRESULT hr) { return hr >= 0; }
inline constexpr bool failed(HRESULT hr) { return hr < 0; }

// --- GUID -------------------------------------------------------------------

struct GUID {
  std::uint32_t data1;
  std::uint16_t data2;
  std::uint16_t data3;
  std::uint8_t data4[8];

  friend bool operator==(const GUID& a, const GUID& b) {
    if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.data4[i] != b.data4[i]) return false;
    return true;
  }
};
using IID = GUID;
using CLSID = GUID;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
std::string to_string(const GUID& guid);
// Parses the form to_string writes (braces optional, either letter case).
bool parse_guid(std::string_view text, GUID& out);

extern const IID IID_IUnknown;
extern const IID IID_IDispatch;
extern const IID IID_IClassFactory;
extern const IID IID_NULL;

// --- BSTR -------------------------------------------------------------------

// A BSTR points at the first character of a NUL-terminated UTF-16 string whose
// length in bytes is stored in the four bytes before it; a null BSTR is the
// empty string. Allocation is the C library's, so a string made by one module
// may be freed by another.
using OLECHAR = char16_t;
using BSTR = OLECHAR*;

BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length);
void SysFreeString(BSTR text);
std::uint32_t SysStringLen(BSTR text);

// UTF-8 <-> UTF-16 for hosts that hold text as UTF-8. Ill-formed input
// becomes U+FFFD; nothing throws.
std::u16string utf8_to_utf16(std::string_view text);
std::string utf16_to_utf8(std::u16string_view text);

// Owns one BSTR and frees it on destruction. Movable, not copyable.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::u16string_view text);
  static Bstr from_utf8(std::string_view text);
  // Takes over a BSTR that the caller owns.
  static Bstr adopt(BSTR raw);
  Bstr(Bstr&& other) noexcept : raw_(other.raw_) { other.raw_ = nullptr; }
  Bstr& operator=(Bstr&& other) noexcept;
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(raw_); }

  BSTR get() const { return raw_; }
  // For out parameters: frees what is held and hands out the slot to fill.
  BSTR* out();
  BSTR release();
  std::u16string_view view() const { return {raw_ ? raw_ : u"", SysStringLen(raw_)}; }
  std::string utf8() const { return utf16_to_utf8(view()); }

 private:
  BSTR raw_ = nullptr;
};

// --- VARIANT ----------------------------------------------------------------

using VARTYPE = std::uint16_t;
inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_I2 = 2;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_INT = 22;
inline constexpr VARTYPE VT_BYREF = 0x4000;

using VARIANT_BOOL = std::int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct VARIANT {
  VARTYPE vt;
  union {
    std::int16_t iVal;
    std::int32_t lVal;
    std::int32_t intVal;
    VARIANT_BOOL boolVal;
    BSTR bstrVal;
    BSTR* pbstrVal;  // VT_BSTR | VT_BYREF
  };
};

void VariantInit(VARIANT* v);
// Frees what the variant owns (a by-value BSTR) and empties it.
void VariantClear(VARIANT* v);

// --- IUnknown, IDispatch, IClassFactory ------------------------------------

using DISPID = std::int32_t;
using LCID = std::uint32_t;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

inline constexpr std::uint16_t DISPATCH_METHOD = 1;
inline constexpr std::uint16_t DISPATCH_PROPERTYGET = 2;
inline constexpr std::uint16_t DISPATCH_PROPERTYPUT = 4;

// Arguments of an Invoke, last argument first as the convention has it. A
// property put passes its value as the single named argument
// DISPID_PROPERTYPUT.
struct DISPPARAMS {
  VARIANT* rgvarg;
  DISPID* rgdispidNamedArgs;
  std::uint32_t cArgs;
  std::uint32_t cNamedArgs;
};

struct EXCEPINFO;  // never filled: failures travel as HRESULTs
struct ITypeInfo;  // no type information is served

class IUnknown {
 public:
  virtual HRESULT COM_CALL QueryInterface(const IID& iid, void** object) = 0;
  virtual std::uint32_t COM_CALL AddRef() = 0;
  virtual std::uint32_t COM_CALL Release() = 0;

 protected:
  ~IUnknown() = default;  // objects are destroyed through Release
};

class IDispatch : public IUnknown {
 public:
  virtual HRESULT COM_CALL GetTypeInfoCount(std::uint32_t* count) = 0;
  virtual HRESULT COM_CALL GetTypeInfo(std::uint32_t index, LCID lcid, ITypeInfo** info) = 0;
  virtual HRESULT COM_CALL GetIDsOfNames(const IID& iid, const OLECHAR* const* names, std::uint32_t count,
                                         LCID lcid, DISPID* ids) = 0;
  virtual HRESULT COM_CALL Invoke(DISPID id, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                                  VARIANT* result, EXCEPINFO* exception, std::uint32_t* bad_argument) = 0;

 protected:
  ~IDispatch() = default;
};

class IClassFactory : public IUnknown {
 public:
  virtual HRESULT COM_CALL CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
  virtual HRESULT COM_CALL LockServer(int lock) = 0;

 protected:
  ~IClassFactory() = default;
};

// The four entry points an in-process server exports.
using DllGetClassObjectFn = HRESULT (*)(const CLSID* clsid, const IID* iid, void** object);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

// Holds one interface pointer and releases it on destruction.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(ComPtr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      reset();
      p_ = other.p_;
      other.p_ = nullptr;
    }
    return *this;
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() { reset(); }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }
  // For out parameters of type void**.
  void** out() {
    reset();
    return reinterpret_cast<void**>(&p_);
  }

 private:
  T* p_ = nullptr;
};

}  // namespace com
