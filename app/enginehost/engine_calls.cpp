/*
 * Turns failed engine calls into EngineError and moves UTF-8 text in and out of BSTR properties. A
 * failure's message is built from the call's name, its HRESULT in hex and the engine's LastError
 * when that can be read. put_text and get_text go through check, while put_by_name returns its
 * HRESULT for the caller to judge.
 */
#include "enginehost/engine_calls.h"

#include <cstdio>

namespace twinsift {

namespace {

std::string describe(const std::string& call, com::HRESULT hr, const std::string& last_error) {
  char code[16];
  // 0x, eight hex digits and the terminator fit in the 16 bytes, so the code is never cut short.
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  std::string text = "engine call " + call + " failed (" + code + ")";
  if (!last_error.empty()) text += ": " + last_error;
  return text;
}

}  // namespace

EngineError::EngineError(const std::string& call, com::HRESULT hr, const std::string& last_error)
    : std::runtime_error(describe(call, hr, last_error)), result_(hr) {}

std::string last_error(lorvex::ILorvex2& engine) {
  com::Bstr b;
  // If LastError cannot be read, the result is an empty string, so building the error does not
  // raise a second engine failure; the message just lacks the suffix.
  if (com::failed(engine.get_LastError(b.out()))) return {};
  return b.utf8();
}

void throw_engine_error(lorvex::ILorvex2& engine, com::HRESULT hr, std::string_view call) {
  throw EngineError(std::string(call), hr, last_error(engine));
}

void put_text(lorvex::ILorvex2& engine, com::HRESULT (COM_CALL lorvex::ILorvex2::*put)(com::BSTR),
              const std::string& utf8, const char* name) {
  com::Bstr b = com::Bstr::from_utf8(utf8);
  check(engine, (engine.*put)(b.get()), name);
}

std::string get_text(lorvex::ILorvex2& engine, com::HRESULT (COM_CALL lorvex::ILorvex2::*get)(com::BSTR*),
                     const char* name) {
  com::Bstr b;
  check(engine, (engine.*get)(b.out()), name);
  return b.utf8();
}

com::HRESULT put_by_name(lorvex::ILorvex2& engine, const std::string& name, const std::string& utf8_value) {
  const std::u16string wide = com::utf8_to_utf16(name);
  const com::OLECHAR* names[] = {wide.c_str()};
  com::DISPID id = com::DISPID_UNKNOWN;
  com::HRESULT hr = engine.GetIDsOfNames(com::IID_NULL, names, 1, 0, &id);
  if (com::failed(hr)) return hr;
  com::Bstr value = com::Bstr::from_utf8(utf8_value);
  com::VARIANT arg;
  arg.vt = com::VT_BSTR;
  arg.bstrVal = value.get();
  // A property put through IDispatch needs its single argument named DISPID_PROPERTYPUT. arg
  // borrows the BSTR held by value, which lives until Invoke returns.
  com::DISPID named = com::DISPID_PROPERTYPUT;
  com::DISPPARAMS params{&arg, &named, 1, 1};
  return engine.Invoke(id, com::IID_NULL, 0, com::DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}

}  // namespace twinsift
