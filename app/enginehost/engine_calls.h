// Small helpers for calling ILorvex2 from C++ hosts with UTF-8 text, and the
// error that carries a failed call's HRESULT and the engine's LastError.
//
// Every helper throws EngineError when the engine returns a failure, so a
// sequence of settings reads as a list and no failure goes unseen.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "com/com.h"
#include "lorvexactivex.h"

namespace twinsift {

class EngineError : public std::runtime_error {
 public:
  EngineError(const std::string& call, com::HRESULT hr, const std::string& last_error);
  com::HRESULT result() const { return result_; }

 private:
  com::HRESULT result_;
};

[[noreturn]] void throw_engine_error(lorvex::ILorvex2& engine, com::HRESULT hr, std::string_view call);

// Throws EngineError naming `call` when `hr` is a failure. Every host's
// engine call goes through it; the error's text is built only on a failure,
// so a call in a hot loop costs a test of the result.
inline void check(lorvex::ILorvex2& engine, com::HRESULT hr, std::string_view call) {
  if (com::failed(hr)) throw_engine_error(engine, hr, call);
}

std::string last_error(lorvex::ILorvex2& engine);

// Puts a text setting or field by member pointer: put_text(e, &ILorvex2::put_Surname, "Smith", "Surname").
void put_text(lorvex::ILorvex2& engine, com::HRESULT (COM_CALL lorvex::ILorvex2::*put)(com::BSTR),
              const std::string& utf8, const char* name);
std::string get_text(lorvex::ILorvex2& engine, com::HRESULT (COM_CALL lorvex::ILorvex2::*get)(com::BSTR*),
                     const char* name);

// Puts any property by its name through IDispatch, the value given as text
// (the engine converts it to the property's type). Returns the HRESULT; the
// engine's DISP_E_UNKNOWNNAME says there is no such property.
com::HRESULT put_by_name(lorvex::ILorvex2& engine, const std::string& name, const std::string& utf8_value);

}  // namespace twinsift
