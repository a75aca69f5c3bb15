/*
 * Tests the reporting path from report model to written file, preview and printer. The
 * ReportingTest fixture loads a delimited people list into the work table, fills a results table
 * with generated pairs and connects a TReporting. Its dialog runner and file chooser forward to
 * fields, so a test can script the dialogs after construction. Most tests check model figures
 * first, then the bytes of each written file type. PDF output is also read back through poppler's
 * pdftotext and pdftoppm when those tools are on the PATH.
 */
#include "output/reporting.h"

#include <QFile>
#include <QImage>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "import/import_test_support.h"
#include "matching/results.h"
#include "output/rep_destination.h"
#include "output/report_layout.h"
#include "output/report_model.h"
#include "output/report_writers.h"
#include "support/qt_test_application.h"

namespace twinsift::output {
namespace {

using import::testing::lines;
using import::testing::writeBytes;

// A file that cannot be opened reads as empty, which the emptiness checks then report as a
// failure.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList captions(const PairsReport& r) {
  QStringList out;
  for (const PairsColumn& c : r.columns) out << c.caption;
  return out;
}

// Looks the tool up on the PATH; the PDF checks skip themselves without it.
bool hasTool(const char* name) { return !QStandardPaths::findExecutable(QLatin1String(name)).isEmpty(); }

// Waits up to 60 seconds and returns standard output only, so a failing tool gives empty text.
QString run(const char* tool, const QStringList& args) {
  QProcess p;
  p.start(QLatin1String(tool), args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The share of pixels of an image that are not near white.
double inkShare(const QImage& image) {
  // Counts pixels darker than gray 200; a 100×100 page with 300 such pixels gives 0.03.
  qint64 ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 200) ++ink;
  return static_cast<double>(ink) / (static_cast<double>(image.width()) * image.height());
}

// A work table loaded from a delimited list with the roles given, a results
// table of pairs, and TReporting connected to them.
class ReportingTest : public import::testing::ImportTest {
 protected:
  // results_ keeps its table in the test folder. The lambdas call runner_ and return answer_ at
  // call time, so later changes to those fields take effect, and asked_ records each request for a
  // file.
  void SetUp() override {
    ImportTest::SetUp();
    results_ = std::make_unique<matching::TResults>(dir_.path());
    reporting_ = std::make_unique<TReporting>(prompt_, [this](QDialog& d) { return runner_(d); },
                                              [this](const SaveDialogSettings& s) {
                                                asked_.push_back(s);
                                                return answer_;
                                              });
    // The engine host and parameters are null, so nationality comes from the status object and the
    // scores keep their defaults.
    reporting_->Connect({results_.get(), status_.get(), nullptr, nullptr, work_.get(), nullptr, &source_});
  }

  // Column k (1-based) takes roles[k-1], and columns beyond the list become OTHER. An ASSERT here
  // only returns from this helper; the calling test carries on.
  void loadPeople(const QStringList& roles, const QByteArray& header, const std::function<QByteArray(int)>& line, int count) {
    const QString file = path("people.csv");
    writeBytes(file, header + "\r\n" + lines(count, line));
    ASSERT_EQ(recognise(file).result, 0) << lastShown().toStdString();
    source_.layout.HeaderFlag = true;
    source_.layout.HeaderLines = 1;
    for (int k = 1; k <= source_.layout.FieldCount; ++k) source_.layout.RoleNames[static_cast<std::size_t>(k)] = roles.value(k - 1, QStringLiteral("OTHER"));
    loadAsDescribed(file);
    ASSERT_NE(work_->WorkTable1(), nullptr);
  }

  // A UK list: addressee, two address lines, postcode, company, telephone.
  void loadUkList(int count = 120) {
    loadPeople({"ADDRESSEE", "ADDRESS", "ADDRESS", "POSTCODE", "COMPANY", "TELEPHONE"},
               "Name,Street,Town,Postcode,Company,Phone",
               [](int i) {
                 // Names cycle every five records, postcodes every nine, and phone numbers never
                 // repeat.
                 static const char* names[] = {"Mr John Smith", "Mrs Alice Jones", "Dr Ravi Patel", "Ms Siobhán O'Neill", "Prof Margaret Llewellyn-Davies"};
                 return QByteArray(names[i % 5]) + "," + QByteArray::number(i) + " High Street,Bristol,BS8 " + QByteArray::number(i % 9) +
                        "AB,\"Acme Trading (Bristol & Bath) Ltd\",0117 496 " + QByteArray::number(1000 + i);
               },
               count);
  }

  // Scores are firstScore + (i*7) % 41; since 7 and 41 share no factor, 41 pairs give each score
  // 80..120 exactly once. Reference 1 is 2+i and reference 2 is 60+i, padded to ten digits.
  void addPairs(int count, int firstScore = 80) {
    results_->CreateResultsTable(10);
    results_->OpenForRun();
    for (int i = 0; i < count; ++i) {
      matching::MatchPair p;
      p.ref1 = QStringLiteral("%1").arg(2 + i, 10, 10, QLatin1Char('0'));
      p.ref2 = QStringLiteral("%1").arg(60 + i, 10, 10, QLatin1Char('0'));
      p.matchScore = firstScore + (i * 7) % 41;
      p.indexName = QStringLiteral("postcode");
      results_->AppendPair(p);
    }
    results_->FinishRun();
    // count − 2, floored at 0: 41 gives 39 and 45 gives 43.
    results_->PotentialDeletions = std::max(0, count - 2);
  }

  std::unique_ptr<matching::TResults> results_;
  std::unique_ptr<TReporting> reporting_;
  // By default every dialog is rejected.
  std::function<int(QDialog&)> runner_ = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
  std::vector<SaveDialogSettings> asked_;
  QString answer_;
};

TEST_F(ReportingTest, SummaryCountsRangesAndTheUsLabels) {
  loadUkList(60);
  source_.counters.forenamesFound = 50;
  source_.counters.surnamesFound = 58;
  source_.counters.postcodePresent = 60;
  source_.counters.zipPresent = 3;
  addPairs(41);  // scores 80 .. 120, each once
  ReportSources s;
  s.work = work_.get();
  s.source = &source_;
  s.results = results_.get();
  s.status = status_.get();
  s.minimumScore = 80;
  s.possibleScore = 120;
  const SummaryReport uk = BuildSummaryReport(s);
  EXPECT_EQ(uk.totalRecords, 60);
  EXPECT_EQ(uk.matchingPairs, 41);
  EXPECT_EQ(uk.potentialDeletions, 39);
  // With minimum 80 and possible 120, the three bands hold 11, 20 and 10 of the 41 distinct
  // scores.
  EXPECT_EQ(uk.ranges.low, 11);     // 80 .. 90
  EXPECT_EQ(uk.ranges.medium, 20);  // 91 .. 110
  EXPECT_EQ(uk.ranges.high, 10);    // 111 .. 120
  EXPECT_EQ(uk.rangeBars.bars[1].label, QStringLiteral("91-110 (Medium)"));
  EXPECT_EQ(uk.rangePie.bars[2].label, QStringLiteral("(High) "));
  EXPECT_EQ(uk.names.bars[0].label, QStringLiteral("Found Forenames"));
  EXPECT_EQ(uk.names.bars[0].value, 50);
  EXPECT_EQ(uk.address.bars[2].label, QStringLiteral("Postcode"));
  EXPECT_EQ(uk.address.bars[2].value, 60);
  // The status object's band labels changed too, so building the summary sets them.
  EXPECT_EQ(status_->display().bandLabels[1], QStringLiteral("91 - 100"));  // the status bands were set

  // US changes the name labels and takes the zip counter (3) in place of the postcode counter
  // (60).
  s.nationality = QStringLiteral("US");
  const SummaryReport us = BuildSummaryReport(s);
  EXPECT_EQ(us.names.bars[0].label, QStringLiteral("Found First Names"));
  EXPECT_EQ(us.names.bars[1].label, QStringLiteral("Found Last Names"));
  EXPECT_EQ(us.address.bars[2].label, QStringLiteral("Zipcode"));
  EXPECT_EQ(us.address.bars[2].value, 3);
}

// Two refusals in order: no pairs at all, then pairs but only two usable columns. Through
// WriteMatchingPairs a refusal gives one message and no file.
TEST_F(ReportingTest, PairsReportRecordsAndRefusals) {
  // ADDRESSEE and POSTCODE only: too few columns.
  loadPeople({"ADDRESSEE", "POSTCODE"}, "Name,Postcode", [](int i) { return "Mr John Smith" + QByteArray::number(i) + ",BS8 1AB" + QByteArray(60, ' '); }, 60);
  // Nationality is left at its default here.
  ReportSources s{work_.get(), &source_, results_.get(), status_.get()};
  EXPECT_EQ(BuildPairsReport(s).refusal, QStringLiteral("This database does not contain any matches at this time."));
  addPairs(3);
  EXPECT_EQ(BuildPairsReport(s).refusal,
            QStringLiteral("This database does not contain enough verified fields from which to create a Matching Pairs Report."));
  prompt_.clearShown();
  EXPECT_FALSE(reporting_->WriteMatchingPairs(path("pairs.txt")));
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(lastCaption(), QStringLiteral("Report Error"));
  EXPECT_FALSE(QFileInfo::exists(path("pairs.txt")));

  // A split name with INITIALS in place of FORENAMES, and a US zip.
  loadPeople({"PREFIX", "INITIALS", "SURNAME", "ADDRESS", "POSTCODE", "ZIP"}, "Title,Initials,Surname,Street,Postcode,Zip",
             [](int i) { return "Mr,J R,Smith" + QByteArray::number(i) + ",1 Elm St,BS8 1AB,9021" + QByteArray::number(i % 10) + QByteArray(30, ' '); }, 80);
  addPairs(2);
  s.nationality = QStringLiteral("US");
  const PairsOutcome out = BuildPairsReport(s);
  ASSERT_TRUE(out.report.has_value()) << out.refusal.toStdString();
  const PairsReport& r = *out.report;
  EXPECT_EQ(captions(r), (QStringList{"Name", "Zip", "Address Line 1"}));
  ASSERT_EQ(r.pairs.size(), 2u);
  EXPECT_EQ(r.pairs[0].score, 80);
  EXPECT_EQ(r.pairs[0].first.reference, QStringLiteral("0000000002"));
  // Reference 0000000002 shows the values built with i = 1; the zip is "9021" followed by 1 % 10.
  EXPECT_EQ(r.pairs[0].first.values, (QStringList{"Mr J R Smith1", "90211", "1 Elm St"}));
  EXPECT_EQ(r.pairs[0].second.reference, QStringLiteral("0000000060"));
  // Reference 0000000060 shows the values built with i = 59.
  EXPECT_EQ(r.pairs[0].second.values[0], QStringLiteral("Mr J R Smith59"));
}

// Every report to every file type; the PDF's first page as a picture.
TEST_F(ReportingTest, EachReportToEveryFileType) {
  loadUkList();
  source_.counters = {96, 118, 54, 49, 17, 120, 118, 0, 119, 0, 112};
  addPairs(45);
  // Two reports times four extensions make eight files, and each must produce exactly one message,
  // the success message.
  for (const char* report : {"summary", "pairs"}) {
    const bool summary = QLatin1String(report) == QLatin1String("summary");
    for (const char* ext : {"txt", "htm", "rtf", "pdf"}) {
      SCOPED_TRACE(std::string(report) + "." + ext);
      const QString file = path(report) + QLatin1Char('.') + QLatin1String(ext);
      prompt_.clearShown();
      ASSERT_TRUE(summary ? reporting_->WriteMatchingSummary(file) : reporting_->WriteMatchingPairs(file)) << lastShown().toStdString();
      // Where the report went is said.
      ASSERT_EQ(prompt_.shown().size(), 1u);
      EXPECT_EQ(lastShown(), QStringLiteral("The report has been written to the file:\n%1").arg(file));
      const QByteArray bytes = readAll(file);
      ASSERT_FALSE(bytes.isEmpty());
      const QByteArray title = summary ? "Twinsift Summary Report" : "Twinsift Matching Pairs Report";
      const QString ending = QLatin1String(ext);
      if (ending == QLatin1String("txt")) {
        EXPECT_TRUE(bytes.startsWith(title));
        EXPECT_TRUE(bytes.contains(summary ? "91-110 (Medium)" : "Record Number")) << bytes.left(600).toStdString();
        // 43 is the 45 pairs minus 2, from addPairs.
        EXPECT_TRUE(bytes.contains(summary ? "Potential Deletions:        43" : "Mr John Smith")) << bytes.left(600).toStdString();
        if (!summary) {
          // A second page number shows that the 45 pairs ran past one text page.
          EXPECT_TRUE(bytes.contains("Page: 2 of ")) << bytes.left(600).toStdString();
        }
      } else if (ending == QLatin1String("htm")) {
        EXPECT_TRUE(bytes.contains("<title>" + title + "</title>"));
        EXPECT_TRUE(bytes.contains("data:image/png;base64,"));
        EXPECT_TRUE(bytes.contains("Previous Page") && bytes.contains("Next Page"));
        if (!summary) {
          // The first page links forward to the anchor of page two.
          EXPECT_TRUE(bytes.contains("<a href=\"#page2\">Next Page</a>"));
        }
      } else if (ending == QLatin1String("rtf")) {
        EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
        EXPECT_TRUE(bytes.trimmed().endsWith("}"));
        EXPECT_TRUE(bytes.contains("\\pngblip"));
        EXPECT_TRUE(bytes.contains(summary ? "Number of Matching Pairs:" : "\\trhdr"));
        // Balanced groups.
        int depth = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
          if (bytes[i] == '\\') ++i;
          else if (bytes[i] == '{') ++depth;
          else if (bytes[i] == '}') --depth;
          ASSERT_GE(depth, 0);
        }
        EXPECT_EQ(depth, 0);
      } else {
        EXPECT_TRUE(bytes.startsWith("%PDF-"));
        // GTEST_SKIP returns from the whole test body, so without the tools the later iterations
        // do not run.
        if (!hasTool("pdftoppm") || !hasTool("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
        const QString text = run("pdftotext", {QStringLiteral("-layout"), file, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QString::fromLatin1(title))) << text.left(500).toStdString();
        if (summary) {
          EXPECT_TRUE(text.contains(QStringLiteral("Number of Records:"))) << text.left(800).toStdString();
        } else {
          // 45 pairs take several pages, each numbered "Page: n of N".
          const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page: 1 of (\\d+)")).match(text);
          ASSERT_TRUE(m.hasMatch()) << text.left(800).toStdString();
          const int pages = m.captured(1).toInt();
          EXPECT_GE(pages, 2);
          EXPECT_TRUE(text.contains(QStringLiteral("Page: %1 of %1").arg(pages)));
          // Each page repeats the header band, so the caption appears once per page.
          EXPECT_EQ(text.count(QStringLiteral("Record Number")), pages);  // the header band on every page
        }
        const QString png = path(report);
        // Renders only page 1 at 60 dpi; -singlefile writes exactly png + ".png".
        run("pdftoppm", {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"), QStringLiteral("1"),
                         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), file, png});
        const QImage page(png + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        // More than 2% dark pixels means the page is far from blank.
        EXPECT_GT(inkShare(page), 0.02);  // text, rules and charts: far from blank
        // Setting the environment variable keeps the outputs in that folder for inspection.
        if (const char* keep = std::getenv("TWINSIFT_KEEP_REPORTS")) {
          QFile::copy(file, QLatin1String(keep) + QLatin1Char('/') + QFileInfo(file).fileName());
          QFile::copy(png + QStringLiteral(".png"), QLatin1String(keep) + QLatin1Char('/') + QLatin1String(report) + QStringLiteral(".png"));
        }
      }
      if (const char* keep = std::getenv("TWINSIFT_KEEP_REPORTS")) QFile::copy(file, QLatin1String(keep) + QLatin1Char('/') + QFileInfo(file).fileName());
    }
  }
}

// Needs no fixture: the columns come from a predicate over field names, and the 120-character
// address forces wrapping across 80 pairs.
TEST(PairsLayout, ColumnsWhereTheInchesSayAndPairsNeverSplit) {
  PairsReport r;
  r.columns = ChoosePairsColumns([](const QString& f) { return QStringList{"ADDRESSEE", "POSTCODE", "ADDRESS1"}.contains(f); },
                                 QStringLiteral("UK"));
  for (int i = 0; i < 80; ++i)
    r.pairs.push_back({90, {QStringLiteral("%1").arg(i), {QStringLiteral("Ann Smith"), QStringLiteral("BA1 1AA"), QString(120, QLatin1Char('x'))}},
                       {QStringLiteral("%1").arg(i + 100), {QStringLiteral("Anne Smith"), QStringLiteral("BA1 1AA"), QStringLiteral("1 Low Road")}}});
  const ReportDocument doc = LayoutPairsReport(r);
  ASSERT_GE(doc.pages.size(), 2u);
  EXPECT_TRUE(doc.landscape);
  // The left margin 12.7 mm is 36 pt, and each column is (8.5/3 − 0.1) inch = 196.8 pt wide.
  const double left = 12.7 * 72 / 25.4;
  const double w = (8.5 / 3 - 0.1) * 72;
  for (const ReportPage& page : doc.pages) {
    int captions = 0, firsts = 0, seconds = 0;
    for (const PageItem& item : page.items) {
      if (item.kind != PageItem::Kind::Text) continue;
      const int column = QStringList{"Name", "Postcode", "Address Line 1"}.indexOf(item.text);
      if (column >= 0) {
        ++captions;
        // The columns start at 158.4, 362.4 and 566.4 pt: 1.7 inch past the margin, then one
        // column plus a 0.1-inch gap each.
        EXPECT_NEAR(item.rect.left(), left + (1.7 + column * (w / 72 + 0.1)) * 72, 1e-6);
        EXPECT_NEAR(item.rect.width(), w, 1e-6);
      }
      if (item.text == QLatin1String("Ann Smith")) ++firsts;
      if (item.text == QLatin1String("Anne Smith")) ++seconds;
      // Nothing reaches into the footer band.
      if (!item.text.startsWith(QLatin1String("Printed on")) && !item.text.startsWith(QLatin1String("Page:"))) {
        // The bound is the page height minus the 6.35 mm (18 pt) bottom margin and 14 pt for the
        // footer.
        EXPECT_LT(item.rect.bottom(), doc.pageSize.height() - 6.35 * 72 / 25.4 - 14) << item.text.toStdString();
      }
    }
    EXPECT_EQ(captions, 3);        // the header band on every page
    // Equal counts on every page mean no pair is split across two pages.
    EXPECT_EQ(firsts, seconds);    // both records of a pair on the same page
  }
}

TEST_F(ReportingTest, ASummaryWithoutPairsInUsTerms) {
  loadUkList(60);
  addPairs(0);
  // Without parameters, the nationality that the reports use comes from the bound status object.
  status_->Bind(QStringLiteral("US"));
  const QString file = path("summary-us.pdf");
  ASSERT_TRUE(reporting_->WriteMatchingSummary(file)) << lastShown().toStdString();
  if (!hasTool("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
  const QString text = run("pdftotext", {QStringLiteral("-layout"), file, QStringLiteral("-")});
  // The chart labels are inside the chart pictures; the figures are text.
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Number of Matching Pairs:\\s+0")))) << text.toStdString();
  // The fifth aggregate field gives US nationality directly to the text summary.
  const QByteArray words = SummaryReportText(BuildSummaryReport({work_.get(), &source_, results_.get(), status_.get(), QStringLiteral("US")}));
  for (const char* expected : {"Found First Names", "Found Last Names", "Zipcode"}) EXPECT_TRUE(words.contains(expected)) << expected;
  if (const char* keep = std::getenv("TWINSIFT_KEEP_REPORTS")) QFile::copy(file, QLatin1String(keep) + QStringLiteral("/summary-us.pdf"));
  // No pairs: the pairs report is refused.
  prompt_.clearShown();
  EXPECT_FALSE(reporting_->WriteMatchingPairs(path("pairs.pdf")));
  EXPECT_EQ(lastShown(), QStringLiteral("This database does not contain any matches at this time."));
  EXPECT_EQ(lastCaption(), QStringLiteral("Report Error"));
}

// Three refused names, each with a message that holds both the reason and the file. The source
// bytes must be unchanged afterwards.
TEST_F(ReportingTest, FileNamesTheBatchRunGives) {
  loadUkList(60);
  addPairs(3);
  struct Case {
    QString file;
    const char* reason;
  };
  const Case cases[] = {
      {path("report.doc"), "A report file must end in .txt, .htm, .html, .rtf or .pdf."},
      {source_.SourceFile, "It is the source file, which is never overwritten."},
      {path("missing/report.pdf"), "The report could not be written."},
  };
  const QByteArray source = readAll(source_.SourceFile);
  for (const Case& c : cases) {
    prompt_.clearShown();
    EXPECT_FALSE(reporting_->WriteMatchingSummary(c.file));
    EXPECT_TRUE(lastShown().contains(QLatin1String(c.reason))) << lastShown().toStdString();
    EXPECT_TRUE(lastShown().contains(c.file)) << lastShown().toStdString();
  }
  EXPECT_EQ(readAll(source_.SourceFile), source);
  EXPECT_EQ(TReporting::FileTypeForExtension(QStringLiteral("a.HTML")), QStringLiteral("HTML"));
  EXPECT_TRUE(reporting_->WriteMatchingSummary(path("report.html")));
  // Closed tables are opened for the report.
  work_->CloseWorkTable1();
  results_->CloseTable();
  ASSERT_TRUE(reporting_->WriteMatchingSummary(path("report.txt")));
  EXPECT_TRUE(readAll(path("report.txt")).contains("Number of Matching Pairs:   3"));
  EXPECT_TRUE(readAll(path("report.txt")).contains("Number of Records:   60"));
}

TEST_F(ReportingTest, TheDestinationDialog) {
  // The dialog has its own prompt, so its messages stay apart from the fixture's.
  services::ScriptedPrompt prompt;
  TRepDestination d(prompt, [this](const SaveDialogSettings& s) {
    asked_.push_back(s);
    return answer_;
  });
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Report Destination"));
  EXPECT_EQ(d.grp_Options->title(), QStringLiteral("Reporting Options"));
  EXPECT_EQ(d.cbo_destination->currentText(), QStringLiteral("Screen"));
  // The file's name is chosen with Browse: its box takes no typing, and looks so.
  EXPECT_TRUE(d.edt_Filename->isReadOnly());
  EXPECT_EQ(d.edt_Filename->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(d.edt_Filename->palette().color(QPalette::Base), d.edt_Filename->palette().color(QPalette::Window));
  EXPECT_EQ(d.cbo_Filetype->currentText(), QStringLiteral("ASCII Text"));
  EXPECT_FALSE(d.cbo_Filetype->isEnabled());
  EXPECT_FALSE(d.edt_Filename->isEnabled());
  EXPECT_FALSE(d.cmd_Browse->isEnabled());
  d.cbo_destination->setCurrentText(QStringLiteral("File"));
  EXPECT_TRUE(d.cbo_Filetype->isEnabled() && d.edt_Filename->isEnabled() && d.cmd_Browse->isEnabled());
  EXPECT_EQ(d.edt_Filename->palette().color(QPalette::Base), QColor(Qt::white));

  // OK without a file name insists.
  d.cmd_ok->click();
  // 0 is QDialog::Rejected: the dialog stays open after the message.
  EXPECT_EQ(d.result(), 0);
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("Please specify a valid filename!"));
  EXPECT_EQ(prompt.shown()[0].caption, QStringLiteral("Output File"));

  // The browse dialog by type.
  const std::pair<const char*, std::pair<const char*, const char*>> types[] = {
      {"ASCII Text", {"txt", "Text Files|*.txt|All Files|*.*"}},
      {"HTML", {"htm", "HTML Files|*.htm;*.html|All Files|*.*"}},
      {"RTF", {"rtf", "RTF Files|*.rtf|All Files|*.*"}},
      {"PDF", {"pdf", "PDF Files|*.pdf|All Files|*.*"}},
  };
  answer_.clear();
  // The file type decides the chooser's default extension and filter, written as name|pattern
  // pairs.
  for (const auto& [type, settings] : types) {
    d.cbo_Filetype->setCurrentText(QLatin1String(type));
    asked_.clear();
    d.cmd_BrowseClick();
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].defaultExtension, QLatin1String(settings.first));
    EXPECT_EQ(asked_[0].filter, QLatin1String(settings.second));
    EXPECT_EQ(asked_[0].title, QStringLiteral("Choose Report File"));
    EXPECT_TRUE(asked_[0].overwritePrompt);
  }
  // A long path is shortened in the box; OK takes the whole path.
  answer_ = QStringLiteral("/home/someone/a/very/long/folder/name/that/goes/on/and/on/for/a/while/reports/summary.pdf");
  d.edt_Filename->resize(160, d.edt_Filename->height());
  d.cmd_BrowseClick();
  // The box shows an elided path that still ends with the file name, while ReportFileName keeps
  // the full path.
  EXPECT_NE(d.edt_Filename->text(), answer_);
  EXPECT_TRUE(d.edt_Filename->text().endsWith(QStringLiteral("summary.pdf"))) << d.edt_Filename->text().toStdString();
  d.cmd_ok->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.ReportDestination, QStringLiteral("File"));
  EXPECT_EQ(d.ReportFileType, QStringLiteral("PDF"));
  EXPECT_EQ(d.ReportFileName, answer_);

  // Back to the printer: the file controls go grey.
  d.cbo_destination->setCurrentText(QStringLiteral("Printer"));
  EXPECT_FALSE(d.cbo_Filetype->isEnabled() || d.edt_Filename->isEnabled() || d.cmd_Browse->isEnabled());
}

TEST_F(ReportingTest, ThroughTheDialogToTheScreenThePrinterOrAFile) {
  loadUkList(60);
  addPairs(30);
  // Cancel: nothing happens.
  prompt_.clearShown();
  // Clicking Cancel makes the dialog Rejected, and no message follows.
  runner_ = [](QDialog& d) {
    static_cast<TRepDestination&>(d).cmd_cancel->click();
    return d.result();
  };
  reporting_->PrintMatchingSummary();
  EXPECT_TRUE(prompt_.shown().empty());

  // The screen: a maximised preview at 100% with every page.
  int previewPages = -1;
  bool maximised = false;
  double zoom = 0;
  QSize previewSize;
  // One runner serves both dialogs. It accepts the destination with its defaults (Screen), then
  // records the preview's state and closes it.
  runner_ = [&](QDialog& d) {
    if (auto* dest = qobject_cast<TRepDestination*>(&d)) {
      dest->cmd_ok->click();
      return d.result();
    }
    if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&d)) {
      auto* view = preview->findChild<QPrintPreviewWidget*>();
      // updatePreview paints the pages now, so pageCount reflects the document.
      view->updatePreview();
      previewPages = view->pageCount();
      zoom = view->zoomFactor();
      maximised = preview->windowState() & Qt::WindowMaximized;
      previewSize = preview->size();
    }
    return static_cast<int>(QDialog::Rejected);
  };
  reporting_->PrintMatchingPairs();
  EXPECT_EQ(reporting_->ReportDestination, QStringLiteral("Screen"));
  EXPECT_GE(previewPages, 1);
  EXPECT_TRUE(maximised);
  EXPECT_DOUBLE_EQ(zoom, 1.0);
  // Where nothing maximises it, it is still most of the screen, not a strip.
  const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
  // Uses the same sizes that produce computes for the screen.
  EXPECT_GE(previewSize.height(), std::max(room.height() * 9 / 10, 600));
  EXPECT_GE(previewSize.width(), std::max(room.width() * 4 / 5, 700));

  // A file chosen in the dialog.
  answer_ = path("chosen.htm");
  runner_ = [&](QDialog& d) {
    auto& dest = static_cast<TRepDestination&>(d);
    dest.cbo_destination->setCurrentText(QStringLiteral("File"));
    dest.cbo_Filetype->setCurrentText(QStringLiteral("HTML"));
    dest.cmd_BrowseClick();
    dest.cmd_ok->click();
    return d.result();
  };
  reporting_->PrintMatchingSummary();
  EXPECT_EQ(reporting_->ReportFileType, QStringLiteral("HTML"));
  EXPECT_TRUE(readAll(answer_).contains("Twinsift Summary Report"));

  // The printer, where the system has none.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is set up here";
  runner_ = [&](QDialog& d) {
    auto& dest = static_cast<TRepDestination&>(d);
    dest.cbo_destination->setCurrentText(QStringLiteral("Printer"));
    dest.cmd_ok->click();
    return d.result();
  };
  prompt_.clearShown();
  reporting_->PrintMatchingSummary();
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_TRUE(lastShown().startsWith(QStringLiteral("No printer is set up"))) << lastShown().toStdString();
}

}  // namespace
}  // namespace twinsift::output
