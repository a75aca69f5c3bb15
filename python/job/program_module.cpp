// twinsift_dask._program: the program's own pieces that the distributed job
// runs (python/twinsift_dask/job.py), so that it imports, keys, compares and
// writes records exactly as `twinsift --batch` does.
//
// Every call takes the job's plan (import/job_plan.h) as the JSON text that
// `twinsift --batch ... --plan FILE` wrote; the heavy loops run with the
// interpreter's lock released. No window system is needed: nothing here
// makes a QApplication.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <QString>

#include <algorithm>
#include <map>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "enginehost/engine_calls.h"
#include "enginehost/lorvex_control.h"
#include "import/file_source_readers.h"
#include "import/job_plan.h"
#include "import/source_error.h"
#include "import/source_format.h"
#include "import/work_table_columns.h"
#include "job/part_import.h"
#include "job/pass_pairs.h"
#include "job/source_parts.h"
#include "matching/results.h"
#include "tables/column.h"
#include "output/file_output.h"
#include "output/output_target.h"
#include "output/record_sink.h"
#include "output/replacing_file.h"
#include "output/table_csv.h"
#include "output/table_output.h"
#include "tables/table_error.h"

namespace py = pybind11;

namespace {

using twinsift::import::JobPlan;
using twinsift::import::SourceRange;

py::object& sourceErrorType() {
  static py::object type;
  return type;
}

JobPlan planOf(const py::bytes& json) { return JobPlan::FromJson(QByteArray::fromStdString(std::string(json))); }

py::list textList(std::vector<std::string>&& values) {
  py::list out(static_cast<py::ssize_t>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i)
    PyList_SET_ITEM(out.ptr(), static_cast<py::ssize_t>(i), py::str(values[i].data(), values[i].size()).release().ptr());
  return out;
}

py::list bytesList(std::vector<std::string>&& values) {
  py::list out(static_cast<py::ssize_t>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i)
    PyList_SET_ITEM(out.ptr(), static_cast<py::ssize_t>(i), py::bytes(values[i].data(), values[i].size()).release().ptr());
  return out;
}

template <typename T>
py::array_t<T> numbers(const std::vector<T>& values) {
  py::array_t<T> out(static_cast<py::ssize_t>(values.size()));
  std::copy(values.begin(), values.end(), out.mutable_data());
  return out;
}

// The parts of the source: (offset, first, last, encoding) each, the
// encoding -1 when the part settles its own (a table's part).
py::dict cutSource(const py::bytes& planJson, int perPart) {
  const JobPlan plan = planOf(planJson);
  twinsift::dask::SourceParts parts;
  {
    py::gil_scoped_release unlocked;
    parts = twinsift::dask::CutSource(plan, perPart);
  }
  py::list list;
  for (const SourceRange& r : parts.parts)
    list.append(py::make_tuple(r.offset, r.first, r.last, r.encoding ? static_cast<int>(*r.encoding) : -1));
  py::dict out;
  out["parts"] = list;
  out["last_number"] = parts.lastNumber;
  return out;
}

// One part imported: "ref" (int64), "values" (a list of str a source
// column), "copy" (bytes), and for each pass "key<n>" (bytes) and "group<n>" (str).
py::dict importPart(const py::bytes& planJson, const py::tuple& part, const std::string& workFolder) {
  const JobPlan plan = planOf(planJson);
  SourceRange range;
  range.offset = part[0].cast<qint64>();
  range.first = part[1].cast<int>();
  range.last = part[2].cast<int>();
  if (const int encoding = part[3].cast<int>(); encoding >= 0) range.encoding = static_cast<twinsift::import::TextEncoding>(encoding);
  twinsift::dask::ImportedPart imported;
  {
    py::gil_scoped_release unlocked;
    imported = twinsift::dask::ImportPart(plan, range, QString::fromStdString(workFolder));
  }
  py::dict out;
  out["ref"] = numbers(imported.refs);
  py::list values;
  for (auto& column : imported.values) values.append(textList(std::move(column)));
  out["values"] = values;
  out["copy"] = bytesList(std::move(imported.copies));
  for (std::size_t p = 0; p < imported.keys.size(); ++p) {
    out[py::str("key" + std::to_string(p + 1))] = bytesList(std::move(imported.keys[p]));
    out[py::str("group" + std::to_string(p + 1))] = textList(std::move(imported.groups[p]));
  }
  return out;
}

// An engine for the matching run of a plan, one a thread, kept for the
// thread's next parts of the same plan.
lorvex::ILorvex2& matchingEngine(const std::string& planJson, const JobPlan& plan) {
  thread_local std::map<std::string, std::unique_ptr<twinsift::TLorvexControl>> engines;
  auto found = engines.find(planJson);
  if (found == engines.end()) {
    auto host = std::make_unique<twinsift::TLorvexControl>(plan.engineLibrary);
    host->InitialiseEngine(plan.dataFolder);
    // As the batch run's engine stands at its matching run: the load's
    // level, then the matching run's over it.
    twinsift::import::ApplyPlanToEngine(host->Engine(), plan, plan.importPostcodeField);
    twinsift::import::ApplyPlanToEngine(host->Engine(), plan, plan.matchPostcodeField);
    if (engines.size() >= 4) engines.clear();
    found = engines.emplace(planJson, std::move(host)).first;
  }
  return found->second->Engine();
}

std::string_view viewOf(PyObject* o, const char* what) {
  if (PyBytes_Check(o)) return {PyBytes_AS_STRING(o), static_cast<std::size_t>(PyBytes_GET_SIZE(o))};
  if (PyUnicode_Check(o)) {
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(o, &size);
    if (!utf8) throw py::error_already_set();
    return {utf8, static_cast<std::size_t>(size)};
  }
  throw py::type_error(std::string(what) + " must be bytes or str");
}

// The pairs one pass finds among the records given (every record of a group
// among them): "Ref1", "Ref2", the seven scores, "anchor" and "partner" (the
// records' places in the input), "partner_rank" (the partner's place in the
// pass's order among them), "Index_Val" (the group key as the results
// table stores it) and "comparisons".
std::vector<std::string_view> viewsOf(const py::list& list, const char* what) {
  std::vector<std::string_view> out;
  out.reserve(static_cast<std::size_t>(py::len(list)));
  for (py::ssize_t i = 0; i < static_cast<py::ssize_t>(py::len(list)); ++i) out.push_back(viewOf(PyList_GET_ITEM(list.ptr(), i), what));
  return out;
}

// The group keys of these records whose keys have more than one prefix:
// [(group, [prefix, ...])], prefixes in order.
py::list variantGroups(const py::list& keys, const py::list& groups) {
  twinsift::dask::PassRecords records;
  records.keys = viewsOf(keys, "a key");
  records.groups = viewsOf(groups, "a group key");
  if (records.keys.size() != records.groups.size()) throw py::value_error("keys and groups must be of one length");
  py::list out;
  for (const twinsift::dask::VariantGroup& v : twinsift::dask::VariantGroups(records)) {
    py::list prefixes;
    for (const std::string_view p : v.prefixes) prefixes.append(py::bytes(p.data(), p.size()));
    out.append(py::make_tuple(py::str(v.group.data(), v.group.size()), prefixes));
  }
  return out;
}

// For each (lows[i], highs[i]), whether a key's prefix lies strictly between.
std::vector<bool> separated(const py::list& lows, const py::list& highs, const py::list& keys) {
  const std::vector<std::string_view> low = viewsOf(lows, "a prefix"), high = viewsOf(highs, "a prefix");
  if (low.size() != high.size()) throw py::value_error("lows and highs must be of one length");
  std::vector<std::pair<std::string_view, std::string_view>> between;
  for (std::size_t i = 0; i < low.size(); ++i) between.emplace_back(low[i], high[i]);
  return twinsift::dask::Separated(between, viewsOf(keys, "a key"));
}

py::dict pairsOfPass(const py::bytes& planJson, int pass, const py::list& keys, const py::list& groups,
                     const py::array_t<std::int64_t>& refs, const py::list& copies, const py::list& restarts) {
  const std::string json(planJson);
  const JobPlan plan = JobPlan::FromJson(QByteArray::fromStdString(json));
  if (pass < 1 || pass > plan.passExpressions.size()) throw py::value_error("no such pass: " + std::to_string(pass));
  const auto n = static_cast<std::size_t>(py::len(keys));
  if (static_cast<std::size_t>(py::len(groups)) != n || static_cast<std::size_t>(refs.size()) != n ||
      static_cast<std::size_t>(py::len(copies)) != n)
    throw py::value_error("keys, groups, refs and copies must be of one length");
  twinsift::dask::PassRecords records;
  records.keys.reserve(n);
  records.groups.reserve(n);
  records.copies.reserve(n);
  const auto r = refs.unchecked<1>();
  for (std::size_t i = 0; i < n; ++i) {
    records.keys.push_back(viewOf(PyList_GET_ITEM(keys.ptr(), static_cast<py::ssize_t>(i)), "a key"));
    records.groups.push_back(viewOf(PyList_GET_ITEM(groups.ptr(), static_cast<py::ssize_t>(i)), "a group key"));
    records.copies.push_back(viewOf(PyList_GET_ITEM(copies.ptr(), static_cast<py::ssize_t>(i)), "a saved record"));
    records.refs.push_back(r(static_cast<py::ssize_t>(i)));
  }
  twinsift::dask::GroupRestarts restartAt;
  for (const py::handle restart : restarts) {
    const py::tuple t = py::reinterpret_borrow<py::tuple>(restart);
    restartAt.emplace_back(viewOf(t[0].ptr(), "a group key"), viewOf(t[1].ptr(), "a prefix"));
  }
  twinsift::dask::PassPairs pairs;
  {
    py::gil_scoped_release unlocked;
    lorvex::ILorvex2& engine = matchingEngine(json, plan);
    pairs = twinsift::dask::PairsOfPass(engine, records, plan.maxGroupSize, plan.minimumScore, restartAt);
  }
  static constexpr const char* kNames[twinsift::dask::kPairScores] = {"MatchScore", "NameScore", "AddrScore", "PostScore",
                                                                      "CoyScore",   "PhoneScore", "RestScore"};
  py::dict out;
  out["Ref1"] = numbers(pairs.ref1);
  out["Ref2"] = numbers(pairs.ref2);
  for (std::size_t k = 0; k < twinsift::dask::kPairScores; ++k) out[kNames[k]] = numbers(pairs.scores[k]);
  // The key value as the results table stores it.
  std::vector<std::string> keyValues;
  keyValues.reserve(pairs.anchor.size());
  for (const std::uint32_t a : pairs.anchor) {
    const std::string_view g = records.groups[a];
    keyValues.push_back(twinsift::tables::storedForm(QString::fromUtf8(g.data(), static_cast<qsizetype>(g.size())),
                                                     twinsift::matching::kIndexValWidth)
                            .toStdString());
  }
  out["Index_Val"] = textList(std::move(keyValues));
  out["anchor"] = numbers(pairs.anchor);
  out["partner"] = numbers(pairs.partner);
  out["partner_rank"] = numbers(pairs.partnerRank);
  out["comparisons"] = pairs.comparisons;
  return out;
}

// Records written back in the source's format, in the order given, as the
// batch run's outputs write them (a temporary file until finish).
class RecordWriter {
 public:
  // widths: for a dBase output, the longest value (UTF-16 units) of each
  // source column among the records to be written (value_widths).
  RecordWriter(const py::bytes& planJson, const std::string& recordType, const std::string& file,
               const std::optional<std::vector<int>>& widths)
      : plan_(planOf(planJson)), source_(plan_.Source()) {
    std::vector<int> columnWidths;
    source_.NameColumns(&columnWidths);  // the columns' names, which a table output takes
    type_ = QString::fromStdString(recordType);
    if (type_ != twinsift::output::kUniqueRecords && type_ != twinsift::output::kDeletedRecords &&
        type_ != twinsift::output::kAllRecords)
      throw py::value_error("unknown record type " + recordType);
    const bool dBase = twinsift::output::WritesDbase(plan_.formatName);
    if (dBase && !widths) throw py::value_error("a dBase output needs the widths of the values it will hold");
    target_ = twinsift::output::OutputTargetFile(plan_.formatName, QString::fromStdString(file), type_);
    if (twinsift::output::SameFile(target_, plan_.sourceFile))
      throw twinsift::output::OutputError(QStringLiteral("%1: the output file cannot be the source file itself").arg(target_));
    bool headerLost = false;
    twinsift::output::OutputLayout layout = twinsift::output::SourceOutputLayout(source_, type_, &headerLost);
    if (dBase) {
      // Each field as wide as the source's or its longest value, whichever is more.
      for (std::size_t k = 0; k < layout.widths.size() && k < widths->size(); ++k)
        layout.widths[k] = std::max(layout.widths[k], (*widths)[k]);
    }
    if (headerLost)
      throw twinsift::output::OutputError(QStringLiteral("%1: the source's header line cannot be read again").arg(plan_.sourceFile));
    excel_ = twinsift::import::SourceFormatNamed(plan_.formatName) == twinsift::import::SourceFormat::Excel;
    sink_ = twinsift::output::CreateOutputSink(plan_.formatName, target_, layout);
  }

  std::string target() const { return target_.toStdString(); }

  // columns: a list of str a source column; deleted: one flag a record.
  // The records of the writer's type among them are written: all, those
  // deleted or those not.
  void write(const py::list& columns, const py::array_t<bool>& deleted) {
    if (!sink_) throw py::value_error("the writer is finished");
    const auto fields = static_cast<std::size_t>(py::len(columns));
    const auto rows = static_cast<std::size_t>(deleted.size());
    std::vector<PyObject*> lists;
    for (std::size_t k = 0; k < fields; ++k) {
      PyObject* list = columns[k].ptr();
      if (!PyList_Check(list) || static_cast<std::size_t>(PyList_GET_SIZE(list)) != rows)
        throw py::value_error("each column must be a list with one value a record");
      lists.push_back(list);
    }
    std::vector<std::string_view> values(fields);
    const auto flags = deleted.unchecked<1>();
    const bool all = type_ == twinsift::output::kAllRecords;
    const bool wantDeleted = type_ == twinsift::output::kDeletedRecords;
    for (std::size_t r = 0; r < rows; ++r) {
      const bool gone = flags(static_cast<py::ssize_t>(r));
      if (!all && gone != wantDeleted) continue;
      if (excel_ && ++written_ + 1 > twinsift::output::kMaxSheetRows)
        throw twinsift::output::OutputError(
            QStringLiteral("The records do not fit on one Excel sheet (at most %1 rows); please output them as another format.")
                .arg(twinsift::output::kMaxSheetRows - 1));
      for (std::size_t k = 0; k < fields; ++k) values[k] = viewOf(PyList_GET_ITEM(lists[k], static_cast<py::ssize_t>(r)), "a value");
      sink_->WriteUtf8(values, gone);
    }
  }

  void finish() {
    if (!sink_) return;
    sink_->Finish();
    sink_.reset();
  }

 private:
  JobPlan plan_;
  twinsift::import::ImportSource source_;
  QString type_;
  QString target_;
  bool excel_ = false;
  qint64 written_ = 0;
  std::unique_ptr<twinsift::output::RecordSink> sink_;
};

// The longest value (in UTF-16 units, as a dBase field's width counts) of
// each column among the records `chosen`.
std::vector<int> valueWidths(const py::list& columns, const py::array_t<bool>& chosen) {
  std::vector<int> out;
  const auto take = chosen.unchecked<1>();
  for (const py::handle column : columns) {
    PyObject* list = column.ptr();
    if (!PyList_Check(list) || PyList_GET_SIZE(list) != chosen.size())
      throw py::value_error("each column must be a list with one value a record");
    int widest = 0;
    for (py::ssize_t r = 0; r < PyList_GET_SIZE(list); ++r) {
      if (!take(r)) continue;
      const std::string_view v = viewOf(PyList_GET_ITEM(list, r), "a value");
      widest = std::max(widest, static_cast<int>(QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size())).size()));
    }
    out.push_back(widest);
  }
  return out;
}

// The pairs as `twinsift --batch --pairs` writes them: the columns in the
// results table's order, each a list of str.
void writePairsCsv(const std::string& file, const std::vector<std::string>& header, const py::list& columns) {
  const auto fields = static_cast<std::size_t>(py::len(columns));
  if (fields != header.size()) throw py::value_error("one column a header name");
  std::vector<PyObject*> lists;
  std::size_t rows = 0;
  for (std::size_t k = 0; k < fields; ++k) {
    PyObject* list = columns[k].ptr();
    if (!PyList_Check(list)) throw py::value_error("each column must be a list");
    if (k == 0) rows = static_cast<std::size_t>(PyList_GET_SIZE(list));
    if (static_cast<std::size_t>(PyList_GET_SIZE(list)) != rows) throw py::value_error("the columns must be of one length");
    lists.push_back(list);
  }
  twinsift::output::ReplacingWriter out(QString::fromStdString(file));
  std::string line;
  for (std::size_t k = 0; k < fields; ++k) line += (k ? "," : "") + header[k];
  line += '\n';
  out.Write(line.data(), static_cast<qsizetype>(line.size()));
  for (std::size_t r = 0; r < rows; ++r) {
    line.clear();
    for (std::size_t k = 0; k < fields; ++k) {
      if (k) line += ',';
      twinsift::output::appendCsvValue(viewOf(PyList_GET_ITEM(lists[k], static_cast<py::ssize_t>(r)), "a value"), &line);
    }
    line += '\n';
    out.Write(line.data(), static_cast<qsizetype>(line.size()));
  }
  out.Commit();
}

}  // namespace

PYBIND11_MODULE(_program, m) {
  m.doc() = "The program's import, keys, group rule and outputs, for the distributed job.";
  sourceErrorType() = py::reinterpret_steal<py::object>(PyErr_NewException("twinsift_dask.SourceError", PyExc_ValueError, nullptr));
  m.attr("SourceError") = sourceErrorType();
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const twinsift::import::SourceError& e) {
      PyErr_SetString(sourceErrorType().ptr(), e.Report().toStdString().c_str());
    } catch (const twinsift::output::OutputError& e) {
      PyErr_SetString(PyExc_OSError, e.reason().toStdString().c_str());
    } catch (const twinsift::tables::TableError& e) {
      PyErr_SetString(PyExc_RuntimeError, e.message().toStdString().c_str());
    }
  });

  m.def("cut_source", &cutSource, py::arg("plan"), py::arg("per_part"),
        "The source's parts of about per_part records: {'parts': [(offset, first, last, encoding)], 'last_number': n}.");
  m.def("import_part", &importPart, py::arg("plan"), py::arg("part"), py::arg("work_folder"),
        "One part imported as the batch run imports: ref, values, copy, key<n>, group<n>.");
  m.def("pairs_of_pass", &pairsOfPass, py::arg("plan"), py::arg("pass_number"), py::arg("keys"), py::arg("groups"),
        py::arg("refs"), py::arg("copies"), py::arg("restarts") = py::list(),
        "The pairs the pass finds among these records, every group whole among them; restarts: [(group, prefix)] "
        "where a group starts again.");
  m.def("variant_groups", &variantGroups, py::arg("keys"), py::arg("groups"),
        "The group keys whose records' keys have more than one prefix: [(group, [prefix, ...])].");
  m.def("separated", &separated, py::arg("lows"), py::arg("highs"), py::arg("keys"),
        "For each (low, high) prefix pair, whether one of the keys' prefixes lies strictly between.");
  m.attr("REFERENCE_WIDTH") = twinsift::import::kUniqueRefWidth;
  m.def("write_pairs_csv", &writePairsCsv, py::arg("file"), py::arg("header"), py::arg("columns"));
  m.def("value_widths", &valueWidths, py::arg("columns"), py::arg("chosen"),
        "The longest value (UTF-16 units) of each column among the records chosen.");
  m.def("writes_dbase", [](const py::bytes& plan) { return twinsift::output::WritesDbase(planOf(plan).formatName); },
        py::arg("plan"), "Whether the source's records are written back as a dBase table.");
  py::class_<RecordWriter>(m, "RecordWriter")
      .def(py::init<const py::bytes&, const std::string&, const std::string&, const std::optional<std::vector<int>>&>(),
           py::arg("plan"), py::arg("record_type"), py::arg("file"), py::arg("widths") = std::nullopt)
      .def_property_readonly("target", &RecordWriter::target)
      .def("write", &RecordWriter::write, py::arg("columns"), py::arg("deleted"))
      .def("finish", &RecordWriter::finish);
}
