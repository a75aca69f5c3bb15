// lorvex._engine: the engine object for Python (wrapped for pandas by
// python/lorvex/__init__.py).
//
// An Engine is one engine object, set up as `lorvex generate` and `lorvex
// compare` set theirs up (engine_session.h): loaded from the given library,
// initialised with a reference data folder, the base settings and the
// nationality, then optionally a matching level (with the application's own
// defaults or the caller's choices) and NAME=VALUE settings.
//
// generate and compare take whole columns and run their loops here, with
// the interpreter's lock released: no Python code runs per record. An
// engine's calls are serialised by its own lock, so one Engine may be shared
// by threads (they then take turns); a thread pool is better served by one
// Engine a thread.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli_error.h"
#include "engine_properties.h"
#include "engine_session.h"
#include "enginehost/apply_matching_level.h"
#include "enginehost/engine_calls.h"
#include "enginehost/matching_level.h"
#include "enginehost/saved_working_copy.h"
#include "enginehost/score_properties.h"

namespace py = pybind11;

namespace {

using lorvex_cli::CliError;

// A failed engine call, with the engine's LastError and the record (0-based
// place in the input) it failed on, when it failed on one.
struct EngineFailure {
  std::string message;
  std::string lastError;
  std::optional<std::size_t> row;
};

py::object& lorvexErrorType() {
  static py::object type;
  return type;
}

// Score and the six part scores, as the matching run stores them.
using twinsift::kScoreProperties;
constexpr std::size_t kScoreCount = twinsift::kStoredScores;

// Records a batch of generate takes between two holds of the interpreter's lock.
constexpr std::size_t kGenerateBatch = 4096;

class Engine {
 public:
  Engine(const std::string& library, const std::string& data, const std::string& nationality,
         const std::optional<std::string>& level, const std::string& postcodeField, std::optional<int> minimumScore,
         std::optional<bool> matchGender, std::optional<bool> matchPremise,
         const std::vector<std::pair<std::string, std::string>>& settings)
      : session_(sessionOptions(library, data, nationality, settings)), copies_(session_.engine()) {
    lorvex::ILorvex2& e = session_.engine();
    if (level) {
      const std::optional<twinsift::MatchingLevel> l = twinsift::level_from_option_name(*level);
      if (!l) throw py::value_error("unknown matching level '" + *level + "': person, family, household or company");
      twinsift::PostcodeField field;
      if (postcodeField == "POSTCODE") {
        field = twinsift::PostcodeField::Postcode;
      } else if (postcodeField == "ZIP") {
        field = twinsift::PostcodeField::Zip;
      } else {
        throw py::value_error("unknown postcode field '" + postcodeField + "': POSTCODE or ZIP");
      }
      const twinsift::LevelRule& rule = twinsift::level_rule(*l);
      const twinsift::BaseSettingChoices choices{minimumScore.value_or(rule.default_minimum_score),
                                                 matchGender.value_or(rule.default_match_gender),
                                                 matchPremise.value_or(rule.default_match_premise)};
      run([&] { twinsift::apply_matching_level(e, *l, field, choices); });
      level_ = *level;
    }
    try {
      session_.apply_settings(settings);
    } catch (const CliError& x) {
      throw py::value_error(x.what());
    }
  }

  // names: the input properties of the columns; columns: one list of str a
  // column, all of one length. Returns the generated fields (every readable
  // text property, in dispatch order) and "WorkingCopy" (bytes), one list each.
  py::dict Generate(const std::vector<std::string>& names, const py::list& columns) {
    std::vector<const lorvex_cli::InputProperty*> inputs;
    for (const std::string& name : names) {
      const lorvex_cli::InputProperty* p = lorvex_cli::find_input_property(name);
      if (!p) throw py::value_error("column '" + name + "' is not an engine input property (" + inputNames() + ")");
      for (const auto* q : inputs)
        if (q == p) throw py::value_error("two columns name the input property " + std::string(p->name));
      inputs.push_back(p);
    }
    if (static_cast<std::size_t>(py::len(columns)) != names.size())
      throw py::value_error("one list of values is needed a column");
    std::size_t rows = 0;
    std::vector<PyObject*> lists;
    for (std::size_t c = 0; c < names.size(); ++c) {
      PyObject* list = columns[c].ptr();
      if (!PyList_Check(list)) throw py::type_error("the values of column '" + names[c] + "' are not a list");
      const auto n = static_cast<std::size_t>(PyList_GET_SIZE(list));
      if (c == 0) rows = n;
      if (n != rows) throw py::value_error("the columns are not of one length");
      lists.push_back(list);
    }
    if (names.empty()) throw py::value_error("no input columns: name at least one engine input property");

    const auto outputs = lorvex_cli::output_properties();
    std::vector<py::list> out;
    for (std::size_t k = 0; k <= outputs.size(); ++k) out.emplace_back(static_cast<py::ssize_t>(rows));

    std::vector<std::string> values;            // a batch's inputs, row by row
    std::vector<std::string> generated;         // a batch's outputs, row by row
    std::vector<std::vector<std::uint8_t>> saved;  // a batch's working copies
    for (std::size_t first = 0; first < rows; first += kGenerateBatch) {
      const std::size_t count = std::min(kGenerateBatch, rows - first);
      values.resize(count * inputs.size());
      for (std::size_t r = 0; r < count; ++r)
        for (std::size_t c = 0; c < inputs.size(); ++c)
          values[r * inputs.size() + c] = text(PyList_GET_ITEM(lists[c], static_cast<py::ssize_t>(first + r)), names[c], first + r);
      generated.resize(count * outputs.size());
      saved.resize(count);
      {
        py::gil_scoped_release unlocked;
        const std::lock_guard lock(mutex_);
        lorvex::ILorvex2& e = session_.engine();
        for (std::size_t r = 0; r < count; ++r) {
          runOn(first + r, [&] {
            twinsift::check(e, e.put_CurrentRecord(1), "CurrentRecord");
            twinsift::check(e, e.WipeInputFields(), "WipeInputFields");
            for (std::size_t c = 0; c < inputs.size(); ++c)
              twinsift::put_text(e, inputs[c]->put, values[r * inputs.size() + c], std::string(inputs[c]->name).c_str());
            twinsift::check(e, e.Generate(), "Generate");
            for (std::size_t k = 0; k < outputs.size(); ++k)
              generated[r * outputs.size() + k] = twinsift::get_text(e, outputs[k].get, std::string(outputs[k].name).c_str());
            copies_.save(saved[r]);
          });
        }
      }
      for (std::size_t r = 0; r < count; ++r) {
        const auto at = static_cast<py::ssize_t>(first + r);
        for (std::size_t k = 0; k < outputs.size(); ++k) {
          const std::string& v = generated[r * outputs.size() + k];
          PyList_SET_ITEM(out[k].ptr(), at, py::str(v.data(), v.size()).release().ptr());
        }
        PyList_SET_ITEM(out[outputs.size()].ptr(), at,
                        py::bytes(reinterpret_cast<const char*>(saved[r].data()), saved[r].size()).release().ptr());
      }
    }
    py::dict result;
    for (std::size_t k = 0; k < outputs.size(); ++k) result[py::str(std::string(outputs[k].name))] = out[k];
    result["WorkingCopy"] = out[outputs.size()];
    return result;
  }

  // a, b: lists of saved working copies (bytes) of one length. Returns the
  // scores of each pair (a[i] in slot 1, b[i] in slot 2) as int32 arrays.
  py::dict Compare(const py::list& a, const py::list& b) {
    const auto rows = static_cast<std::size_t>(py::len(a));
    if (static_cast<std::size_t>(py::len(b)) != rows)
      throw py::value_error("the two sides hold " + std::to_string(rows) + " and " + std::to_string(py::len(b)) +
                            " working copies: they must be of one length");
    // The bytes objects stay alive in the caller's lists while the lock is
    // released; they are immutable, so their buffers may be read meanwhile.
    std::vector<std::string_view> left(rows), right(rows);
    for (std::size_t i = 0; i < rows; ++i) {
      left[i] = bytesOf(a[i].ptr(), "a", i);
      right[i] = bytesOf(b[i].ptr(), "b", i);
    }
    std::vector<py::array_t<std::int32_t>> scores;
    std::vector<std::int32_t*> into;
    for (std::size_t s = 0; s < kScoreCount; ++s) {
      scores.emplace_back(static_cast<py::ssize_t>(rows));
      into.push_back(scores.back().mutable_data());
    }
    {
      py::gil_scoped_release unlocked;
      const std::lock_guard lock(mutex_);
      lorvex::ILorvex2& e = session_.engine();
      for (std::size_t i = 0; i < rows; ++i) {
        runOn(i, [&] {
          twinsift::check(e, e.put_CurrentRecord(1), "CurrentRecord");
          copies_.restore(asBytes(left[i]));
          twinsift::check(e, e.put_CurrentRecord(2), "CurrentRecord");
          copies_.restore(asBytes(right[i]));
          twinsift::check(e, e.Compare(), "Compare");
          for (std::size_t s = 0; s < kScoreCount; ++s) twinsift::check(e, (e.*kScoreProperties[s].get)(&into[s][i]), kScoreProperties[s].name);
        });
      }
    }
    py::dict result;
    for (std::size_t s = 0; s < kScoreCount; ++s) result[kScoreProperties[s].name] = scores[s];
    return result;
  }

  const std::string& level() const { return level_; }

 private:
  static lorvex_cli::SessionOptions sessionOptions(const std::string& library, const std::string& data,
                                                   const std::string& nationality,
                                                   const std::vector<std::pair<std::string, std::string>>& settings) {
    if (nationality != "UK" && nationality != "US")
      throw py::value_error("unknown nationality '" + nationality + "': UK or US");
    lorvex_cli::SessionOptions o;
    o.library = library;
    o.data_folder = data;
    o.nationality = nationality;
    o.settings = settings;
    o.settings_later = true;  // after the level, as `lorvex compare` puts them
    return o;
  }

  static std::string inputNames() {
    std::string all;
    for (const auto& p : lorvex_cli::input_properties()) all += (all.empty() ? "" : ", ") + std::string(p.name);
    return all;
  }

  // A value of an input column: a str, as UTF-8.
  static std::string text(PyObject* value, const std::string& column, std::size_t row) {
    if (!PyUnicode_Check(value))
      throw py::type_error("column '" + column + "' holds a " + std::string(Py_TYPE(value)->tp_name) + " at row " +
                           std::to_string(row) + ": the engine takes text (convert with .astype(str))");
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(value, &size);
    if (!utf8) throw py::error_already_set();
    return std::string(utf8, static_cast<std::size_t>(size));
  }

  static std::string_view bytesOf(PyObject* value, const char* side, std::size_t row) {
    if (!PyBytes_Check(value))
      throw py::type_error(std::string(side) + "[" + std::to_string(row) + "] is a " + Py_TYPE(value)->tp_name +
                           ", not the bytes of a saved working copy");
    return {PyBytes_AS_STRING(value), static_cast<std::size_t>(PyBytes_GET_SIZE(value))};
  }

  static std::span<const std::uint8_t> asBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
  }

  // Runs engine calls, turning an engine's refusal into EngineFailure.
  template <typename Calls>
  void run(Calls&& calls) {
    try {
      calls();
    } catch (const twinsift::EngineError& x) {
      throw EngineFailure{x.what(), twinsift::last_error(session_.engine()), std::nullopt};
    }
  }
  template <typename Calls>
  void runOn(std::size_t row, Calls&& calls) {
    try {
      calls();
    } catch (const twinsift::EngineError& x) {
      throw EngineFailure{x.what(), twinsift::last_error(session_.engine()), row};
    }
  }

  lorvex_cli::EngineSession session_;
  twinsift::SavedWorkingCopy copies_;
  std::mutex mutex_;
  std::string level_;
};

}  // namespace

PYBIND11_MODULE(_engine, m) {
  m.doc() = "The LorvexActiveX engine object; see the lorvex package for its pandas interface.";

  lorvexErrorType() = py::reinterpret_steal<py::object>(
      PyErr_NewException("lorvex.LorvexError", PyExc_RuntimeError, nullptr));
  m.attr("LorvexError") = lorvexErrorType();

  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const EngineFailure& f) {
      py::object error = lorvexErrorType()(f.message);
      error.attr("last_error") = f.lastError;
      error.attr("row") = f.row ? py::cast(*f.row) : py::none();
      PyErr_SetObject(lorvexErrorType().ptr(), error.ptr());
    } catch (const CliError& x) {
      if (x.status() == lorvex_cli::kInputError) {
        PyErr_SetString(PyExc_FileNotFoundError, x.what());
      } else if (x.status() == lorvex_cli::kUsageError) {
        PyErr_SetString(PyExc_ValueError, x.what());
      } else {
        py::object error = lorvexErrorType()(std::string(x.what()));
        error.attr("last_error") = "";
        error.attr("row") = py::none();
        PyErr_SetObject(lorvexErrorType().ptr(), error.ptr());
      }
    } catch (const twinsift::EngineError& x) {
      py::object error = lorvexErrorType()(std::string(x.what()));
      error.attr("last_error") = "";
      error.attr("row") = py::none();
      PyErr_SetObject(lorvexErrorType().ptr(), error.ptr());
    }
  });

  py::list inputs, outputs, scores;
  for (const auto& p : lorvex_cli::input_properties()) inputs.append(std::string(p.name));
  for (const auto& p : lorvex_cli::output_properties()) outputs.append(std::string(p.name));
  for (std::size_t s = 0; s < kScoreCount; ++s) scores.append(kScoreProperties[s].name);
  m.attr("INPUT_PROPERTIES") = py::tuple(inputs);
  m.attr("OUTPUT_PROPERTIES") = py::tuple(outputs);
  m.attr("SCORE_COLUMNS") = py::tuple(scores);

  py::class_<Engine>(m, "Engine")
      .def(py::init<const std::string&, const std::string&, const std::string&, const std::optional<std::string>&,
                    const std::string&, std::optional<int>, std::optional<bool>, std::optional<bool>,
                    const std::vector<std::pair<std::string, std::string>>&>(),
           py::arg("library"), py::arg("data"), py::arg("nationality"), py::arg("level"), py::arg("postcode_field"),
           py::arg("minimum_score"), py::arg("match_gender"), py::arg("match_premise"), py::arg("settings"))
      .def("generate", &Engine::Generate, py::arg("names"), py::arg("columns"))
      .def("compare", &Engine::Compare, py::arg("a"), py::arg("b"))
      .def_property_readonly("level", &Engine::level);
}
