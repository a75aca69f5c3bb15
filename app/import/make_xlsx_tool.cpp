// twinsift_make_xlsx SPEC OUT [inline]: writes the .xlsx workbooks the import
// tests read, with libxlsxwriter.
//
// A separate program because libxlsxwriter reaches its zip writer through the
// system minizip, whose entry points QuaZip (linked by the application for
// reading .xlsx) exports too: in one process libxlsxwriter would call QuaZip's.
//
// SPEC, one line each: "S<TAB>name" starts a sheet; "R<TAB>cell<TAB>..." is
// the next row (an "R" alone leaves a row out). A cell is text, or
// "n:number", "b:0|1", "d:YYYY-MM-DD" (a date shown dd/mm/yyyy) or
// "t:YYYY-MM-DD HH:MM:SS" (a date and time, built-in format 22); an empty
// cell is not written. "inline" writes in constant-memory mode, which keeps
// text in the cells instead of the shared string table.
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '\t')) out.push_back(cell);
  if (!line.empty() && line.back() == '\t') out.emplace_back();
  return out;
}

lxw_datetime parseDate(const std::string& s) {
  lxw_datetime d = {};
  std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%lf", &d.year, &d.month, &d.day, &d.hour, &d.min, &d.sec);
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: twinsift_make_xlsx SPEC OUT [inline]\n");
    return 2;
  }
  std::ifstream spec(argv[1]);
  if (!spec) return 2;
  lxw_workbook_options options = {};
  options.constant_memory = (argc > 3 && std::string(argv[3]) == "inline") ? LXW_TRUE : LXW_FALSE;
  lxw_workbook* wb = workbook_new_opt(argv[2], &options);
  if (!wb) return 1;
  lxw_format* day = workbook_add_format(wb);
  format_set_num_format(day, "dd/mm/yyyy");
  lxw_format* stamp = workbook_add_format(wb);
  format_set_num_format_index(stamp, 22);
  lxw_worksheet* ws = nullptr;
  lxw_row_t row = 0;
  std::string line;
  while (std::getline(spec, line)) {
    const std::vector<std::string> parts = splitTabs(line);
    if (parts.empty()) continue;
    if (parts[0] == "S" && parts.size() > 1) {
      ws = workbook_add_worksheet(wb, parts[1].c_str());
      row = 0;
      continue;
    }
    if (parts[0] != "R" || !ws) continue;
    for (std::size_t i = 1; i < parts.size(); ++i) {
      const std::string& c = parts[i];
      const auto col = static_cast<lxw_col_t>(i - 1);
      if (c.empty()) continue;
      const std::string value = c.size() > 2 && c[1] == ':' ? c.substr(2) : c;
      if (c.rfind("n:", 0) == 0) {
        worksheet_write_number(ws, row, col, std::strtod(value.c_str(), nullptr), nullptr);
      } else if (c.rfind("b:", 0) == 0) {
        worksheet_write_boolean(ws, row, col, value == "1", nullptr);
      } else if (c.rfind("d:", 0) == 0 || c.rfind("t:", 0) == 0) {
        lxw_datetime d = parseDate(value);
        worksheet_write_datetime(ws, row, col, &d, c[0] == 'd' ? day : stamp);
      } else {
        worksheet_write_string(ws, row, col, c.c_str(), nullptr);
      }
    }
    ++row;
  }
  return workbook_close(wb) == LXW_NO_ERROR ? 0 : 1;
}
