#include "import/import_wizard_form.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QLabel>
#include <QKeyEvent>
#include <QTableWidget>

#include "import/engine_record_loader.h"
#include "import/import_wizard_fixture.h"
#include "import/input_information_form.h"
#include "import/split_field_form.h"
#include "import/text_file_viewer.h"
#include "support/qt_test_application.h"

namespace twinsift::import {
namespace {

using testing::Lines;
using testing::People;

// A fixed-width list: name 30, street 30, town 20, postcode 8.
QString FixedWidthList(int n) {
  return Lines(n, [](int i) {
    return QStringLiteral("%1%2%3%4")
        .arg(People::title(i) + QLatin1Char(' ') + People::forename(i) + QLatin1Char(' ') + People::surname(i), -30)
        .arg(People::street(i), -30)
        .arg(People::town(i), -20)
        .arg(People::postcode(i), -8);
  });
}

// A key pressed in `widget`, as the keyboard would press it.
void pressKey(QWidget* widget, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &release);
}

class WizardFormTest : public testing::WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    form_ = std::make_unique<TImportWizard>(prompt_, &messages_, nullptr, [this](QDialog& d) { return act_(d); });
    form_->Connect({nullptr, status_.get(), engine_.get(), parameters_.get(), work_.get(), status_.get(), &source_}, nationality_, nullptr);
    form_->Wizard().SetLevelQuestion(levelQuestion());
  }

  // Readers of every format that run `read`.
  struct ScriptedReaders : SourceReaders {
    std::function<int(RecordSink&)> read;
    int ReadDelimited(const ImportSource&, RecordSink& sink) override { return read(sink); }
    int ReadFixedWidth(const ImportSource&, RecordSink& sink) override { return read(sink); }
    int ReadDBase(const ImportSource&, RecordSink& sink) override { return read(sink); }
    int ReadDatabase(const ImportSource&, RecordSink& sink) override { return read(sink); }
  };
  // The table for one-column records (ADDRESS), and a source file of
  // `bytes` bytes (sparse: only its size matters).
  void defineSource(qint64 bytes) {
    source_.Reset();
    source_.layout.FieldCount = 1;
    source_.layout.RoleNames[1] = QStringLiteral("ADDRESS");
    source_.layout.FieldWidths[1] = 30;
    std::vector<int> widths;
    const SourceColumnNames names = source_.NameColumns(&widths);
    work_->CreateTable(WorkTableColumns(names, widths, nationality_));
    source_.SourceFile = path("list.txt");
    QFile f(source_.SourceFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(f.resize(bytes));
  }
  // One record read, as a reader hands it over: empty, with its position.
  static void take(RecordSink& sink, int record, qint64 bytes) {
    SourceRecord r;
    r.number = record;
    r.bytesRead = bytes;
    sink.Take(r);
  }

  QString role(int k) const { return source_.layout.RoleNames[static_cast<std::size_t>(k)]; }
  int width(int k) const { return source_.layout.FieldWidths[static_cast<std::size_t>(k)]; }
  QString lastShown() const { return prompt_.shown().empty() ? QString() : prompt_.shown().back().text; }
  QString lastCaption() const { return prompt_.shown().empty() ? QString() : prompt_.shown().back().caption; }

  std::function<int(QDialog&)> act_;
  std::unique_ptr<TImportWizard> form_;
};

TEST_F(WizardFormTest, OpenChangeARoleCombineAndSplitThenBegin) {
  testing::WriteText(path("list.sdf"), FixedWidthList(60));
  TImportWizard& f = *form_;
  act_ = [&](QDialog& d) {
    // Opened: the file described, the grid filled, column 1 current.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Import Wizard"));
    EXPECT_EQ(f.txt_Format->text(), QStringLiteral("Fixed Width"));
    EXPECT_EQ(f.txt_NumFields->text(), QStringLiteral("4"));
    EXPECT_EQ(f.edt_FileInfo->toPlainText(),
              QStringLiteral("Fixed Width File Information\n\nField widths in this file will determine field locations.\n"));
    EXPECT_EQ(f.FileDataView->rowCount(), 61);
    EXPECT_EQ(f.FileDataView->columnCount(), 5);
    EXPECT_EQ(f.FileDataView->item(0, 1)->text(), QStringLiteral("ADDRESSEE"));
    EXPECT_EQ(f.FileDataView->item(0, 4)->text(), QStringLiteral("POSTCODE"));
    EXPECT_EQ(f.FileDataView->item(7, 0)->text(), QStringLiteral("7"));
    EXPECT_EQ(f.FileDataView->item(1, 4)->text().trimmed(), People::postcode(0));
    EXPECT_EQ(f.FileDataView->item(2, 1)->background().color(), QColor(0xAA, 0xFF, 0xAA));
    EXPECT_EQ(f.FileDataView->item(1, 1)->background().color(), QColor(Qt::white));
    // The role names and line numbers are the headers, which stay put; a
    // column is as wide as what it shows, not as its field.
    EXPECT_TRUE(f.FileDataView->isRowHidden(0));
    EXPECT_TRUE(f.FileDataView->isColumnHidden(0));
    EXPECT_FALSE(f.FileDataView->isRowHidden(1));  // no header line: line 1 is a record
    EXPECT_EQ(f.FileDataView->horizontalHeaderItem(4)->text(), QStringLiteral("POSTCODE"));
    EXPECT_EQ(f.FileDataView->verticalHeaderItem(7)->text(), QStringLiteral("7"));
    EXPECT_GE(f.FileDataView->columnWidth(4), f.FileDataView->fontMetrics().horizontalAdvance(People::postcode(0)));
    EXPECT_LT(f.FileDataView->columnWidth(4), f.FileDataView->columnWidth(2));
    EXPECT_EQ(f.cbo_FieldName->currentText(), QStringLiteral("ADDRESSEE"));
    EXPECT_EQ(f.spn_FieldWidth->value(), 30);

    // Change a role: click the town column, choose CITY.
    f.FileDataViewMouseDown(3, 3);
    f.FileDataViewClick(3);
    EXPECT_EQ(f.cbo_FieldName->currentText(), QStringLiteral("ADDRESS"));
    EXPECT_EQ(f.spn_FieldWidth->value(), 20);
    f.cbo_FieldName->setCurrentIndex(f.cbo_FieldName->findText(QStringLiteral("CITY")));
    EXPECT_EQ(role(3), QStringLiteral("CITY"));
    EXPECT_EQ(f.FileDataView->item(0, 3)->text(), QStringLiteral("CITY"));

    // Combine the street with the town (right of it): one column of 50 that keeps ADDRESS.
    f.FileDataViewMouseDown(2, 2);
    f.RightMenuPopup();
    EXPECT_TRUE(f.mnu_CombineLeft->isEnabled());
    EXPECT_TRUE(f.mnu_CombineRight->isEnabled());
    EXPECT_TRUE(f.mnu_SplitField->isEnabled());
    f.mnu_CombineRight->trigger();
    EXPECT_EQ(source_.layout.FieldCount, 3);
    EXPECT_EQ(f.txt_NumFields->text(), QStringLiteral("3"));
    EXPECT_EQ(role(2), QStringLiteral("ADDRESS"));
    EXPECT_EQ(width(2), 50);
    EXPECT_EQ(f.FileDataView->columnCount(), 4);
    EXPECT_EQ(f.FileDataView->item(1, 2)->text(), (People::street(0).leftJustified(30) + People::town(0).leftJustified(20)));

    // Split the 30-character name column at 12: 12 and 18, both ADDRESSEE.
    f.FileDataViewMouseDown(5, 1);
    f.SetSplitRunner([&](QDialog& dialog) {
      auto& split = dynamic_cast<TSplitFieldForm&>(dialog);
      EXPECT_EQ(split.windowTitle(), QStringLiteral("Split Field"));
      EXPECT_EQ(split.Width1(), 15);
      EXPECT_EQ(split.SplitWidth1->maximum(), 29);
      EXPECT_EQ(split.ExampleGrid->rowCount(), 50);  // rows 5 to 54 of 60
      split.SplitWidth1->setValue(12);
      EXPECT_EQ(split.SplitWidth2->text(), QStringLiteral("18"));
      const QString example = f.FileDataView->item(5, 1)->text();
      EXPECT_EQ(split.ExampleGrid->item(0, 0)->text(), example.left(12));
      EXPECT_EQ(split.ExampleGrid->item(0, 1)->text(), example.mid(12, 18));
      split.SplitDialogOK->click();
      return split.result();
    });
    f.mnu_SplitField->trigger();
    EXPECT_EQ(source_.layout.FieldCount, 4);
    EXPECT_EQ(f.txt_NumFields->text(), QStringLiteral("4"));
    EXPECT_EQ(width(1), 12);
    EXPECT_EQ(width(2), 18);
    EXPECT_EQ(role(1), QStringLiteral("ADDRESSEE"));
    EXPECT_EQ(role(2), QStringLiteral("ADDRESSEE"));
    EXPECT_EQ(role(3), QStringLiteral("ADDRESS"));

    // Rename through the menu: the column becomes current and takes the role.
    f.FileDataViewMouseDown(1, 2);
    for (QAction* a : f.mnu_RenameField->actions())
      if (a->text() == QStringLiteral("Other")) a->trigger();
    EXPECT_EQ(role(2), QStringLiteral("OTHER"));
    EXPECT_EQ(source_.layout.CurrentColumn, 2);
    EXPECT_EQ(f.cbo_FieldName->currentText(), QStringLiteral("OTHER"));

    f.cmd_Begin->click();
    return d.result();
  };
  EXPECT_EQ(f.Run(path("list.sdf")), 0);
  ASSERT_NE(work_->WorkTable1(), nullptr);
  EXPECT_EQ(work_->WorkTable1()->recordCount(), 60);
  EXPECT_EQ(source_.layout.TableFieldNames[1], QStringLiteral("ADDRESSEE"));
  const auto row = work_->WorkTable1()->find(QStringLiteral("UNIQUE_REF"), {QStringLiteral("0000000001")});
  ASSERT_TRUE(row.has_value());
  const tables::Record r = work_->WorkTable1()->read(*row);
  EXPECT_EQ(r.text(0), (People::title(0) + QLatin1Char(' ') + People::forename(0) + QLatin1Char(' ') + People::surname(0)).left(12).trimmed());
  EXPECT_FALSE(r.text(work_->WorkTable1()->fieldIndex(QStringLiteral("NAME_KEY"))).isEmpty());

  // The input information tells what the import made of the file.
  TInputInformationForm info;
  info.ShowFor(source_);
  const QString text = info.edt_Information->toPlainText();
  EXPECT_TRUE(text.contains(path("list.sdf")));
  EXPECT_TRUE(text.contains(QStringLiteral("Format: Fixed Width")));
  EXPECT_TRUE(text.contains(QStringLiteral("ADDRESSEE    -> ADDRESSEE")));
  EXPECT_TRUE(text.contains(QStringLiteral("Postcode present: 60")));
}

TEST_F(WizardFormTest, TheBoxesFollowTheCurrentColumnMovedByKeyboard) {
  testing::WriteText(path("list.sdf"), FixedWidthList(45));
  TImportWizard& f = *form_;
  act_ = [&](QDialog& d) {
    f.FileDataView->setFocus();
    // Two columns to the right with the arrow key: the town column, whose
    // role and width the boxes show, and to which a role chosen goes.
    pressKey(f.FileDataView, Qt::Key_Right);
    pressKey(f.FileDataView, Qt::Key_Right);
    EXPECT_EQ(f.FileDataView->currentColumn(), 3);
    EXPECT_EQ(source_.layout.CurrentColumn, 3);
    EXPECT_EQ(f.spn_FieldWidth->value(), 20);
    f.cbo_FieldName->setCurrentIndex(f.cbo_FieldName->findText(QStringLiteral("CITY")));
    EXPECT_EQ(role(3), QStringLiteral("CITY"));
    EXPECT_EQ(role(1), QStringLiteral("ADDRESSEE"));
    // The menu key opens the current column's menu.
    pressKey(f.FileDataView, Qt::Key_Left);
    emit f.FileDataView->customContextMenuRequested(QPoint(-1, -1));
    f.RightMenu->hide();
    f.mnu_RenameField->actions().front()->trigger();  // "Address"
    EXPECT_EQ(role(2), QStringLiteral("ADDRESS"));
    EXPECT_EQ(role(3), QStringLiteral("CITY"));
    f.cmd_Cancel->click();
    return d.result();
  };
  EXPECT_EQ(f.Run(path("list.sdf")), 1);
}

TEST_F(WizardFormTest, AHeaderLineIsShownAsTheColumnsNamesAndTheTextFileCanBeViewed) {
  QString text = QStringLiteral("Name,Street,Town,Postcode,Telephone\n");
  for (int i = 0; i < 90; ++i)
    text += QStringLiteral("%1 %2,%3,%4,%5,01632 960%6\n")
                .arg(People::forename(i), People::surname(i), People::street(i), People::town(i), People::postcode(i))
                .arg(100 + i);
  testing::WriteText(path("list.csv"), text);
  TImportWizard& f = *form_;
  bool viewed = false;
  act_ = [&](QDialog& d) {
    if (auto* viewer = dynamic_cast<TextFileViewer*>(&d)) {
      viewed = true;
      EXPECT_TRUE(viewer->Text->isReadOnly());
      EXPECT_TRUE(viewer->Text->toPlainText().startsWith(QStringLiteral("     1  Name,Street,Town,Postcode,Telephone\n")));
      EXPECT_EQ(viewer->Summary->text(), QStringLiteral("All 91 lines of %1 (read only)").arg(path("list.csv")));
      return static_cast<int>(QDialog::Rejected);
    }
    EXPECT_TRUE(source_.layout.HeaderFlag);
    EXPECT_TRUE(f.FileDataView->isRowHidden(1));  // the header line is not among the lines
    EXPECT_EQ(f.FileDataView->currentRow(), 2);
    EXPECT_EQ(f.FileDataView->horizontalHeaderItem(1)->text(), QStringLiteral("ADDRESSEE\nName"));
    EXPECT_EQ(f.FileDataView->horizontalHeaderItem(4)->text(), QStringLiteral("POSTCODE\nPostcode"));
    EXPECT_TRUE(f.lbl_Instructions->text().endsWith(
        QStringLiteral("Line 1 holds the columns' names, shown under their roles; it is not imported.")));
    EXPECT_TRUE(f.cmd_ViewTextFile->isEnabled());
    f.cmd_ViewTextFile->click();
    EXPECT_TRUE(viewed);
    f.cmd_Cancel->click();
    return d.result();
  };
  EXPECT_EQ(f.Run(path("list.csv")), 1) << lastShown().toStdString();
  EXPECT_TRUE(viewed);
}

TEST_F(WizardFormTest, TheLineNumberColumnAndNarrowColumnsAreRefused) {
  testing::WriteText(path("list.sdf"), FixedWidthList(45));
  TImportWizard& f = *form_;
  act_ = [&](QDialog& d) {
    struct Case {
      QAction* item;
      const char* text;
      const char* caption;
    };
    const Case cases[] = {{f.mnu_SplitField, "Cannot split this column!", "Split Column"},
                          {f.mnu_CombineRight, "Cannot combine this column!", "Combine Column"},
                          {f.mnu_CombineLeft, "Cannot combine this column!", "Combine Column"},
                          {f.mnu_RenameField->actions().front(), "Cannot rename this column!", "Rename Column"}};
    for (const Case& c : cases) {
      f.FileDataViewMouseDown(2, 0);
      c.item->setEnabled(true);
      c.item->trigger();
      EXPECT_EQ(lastShown(), QLatin1String(c.text));
      EXPECT_EQ(lastCaption(), QLatin1String(c.caption));
    }
    EXPECT_EQ(source_.layout.FieldCount, 4);
    // A column one character wide cannot be split.
    f.FileDataViewClick(1);
    f.spn_FieldWidth->setValue(1);
    EXPECT_EQ(width(1), 1);
    f.FileDataViewMouseDown(2, 1);
    f.SplitFieldClick();
    EXPECT_EQ(lastShown(), QStringLiteral("You cannot split a column that is only one character wide!"));
    // A width above 254 is capped, in the box too.
    f.spn_FieldWidth->setValue(300);
    EXPECT_EQ(width(1), 254);
    EXPECT_EQ(f.spn_FieldWidth->value(), 254);
    // A press beyond the last column means the last column; the left
    // combine is offered from the second column, the right one before the last.
    f.FileDataViewMouseDown(1, -1);
    f.RightMenuPopup();
    EXPECT_TRUE(f.mnu_CombineLeft->isEnabled());
    EXPECT_FALSE(f.mnu_CombineRight->isEnabled());
    f.FileDataViewMouseDown(1, 1);
    f.RightMenuPopup();
    EXPECT_FALSE(f.mnu_CombineLeft->isEnabled());
    f.cmd_Cancel->click();
    return d.result();
  };
  EXPECT_EQ(f.Run(path("list.sdf")), 1);
  EXPECT_FALSE(QFile::exists(work_->TablePath()));  // nothing created
}

TEST_F(WizardFormTest, BeginWithoutEnoughRolesExplainsAndCancelAbandons) {
  testing::WriteText(path("list.csv"), Lines(120, [](int i) {
                       return QStringList{People::title(i) + QLatin1Char(' ') + People::surname(i), People::street(i),
                                          People::town(i), People::postcode(i), People::telephone(i)}
                           .join(QLatin1Char(','));
                     }));
  TImportWizard& f = *form_;
  prompt_.script(services::Prompt::Answer::Ok);
  prompt_.script(services::Prompt::Answer::Cancel);
  int questions = 0;
  act_ = [&](QDialog& d) {
    EXPECT_EQ(f.txt_Format->text(), QStringLiteral("Delimited"));
    EXPECT_FALSE(f.mnu_SplitField->isEnabled());  // delimited: no split or combine
    f.FileDataViewMouseDown(1, 4);
    f.RightMenuPopup();
    EXPECT_FALSE(f.mnu_CombineLeft->isEnabled());
    // No postcode: Begin explains; OK returns to the wizard.
    f.FileDataViewMouseDown(1, 4);
    for (QAction* a : f.mnu_RenameField->actions())
      if (a->text() == QStringLiteral("Other")) a->trigger();
    f.cmd_Begin->click();
    questions = static_cast<int>(std::count_if(prompt_.shown().begin(), prompt_.shown().end(), [](const auto& s) {
      return s.kind == services::ScriptedPrompt::Kind::Question;
    }));
    EXPECT_EQ(lastShown(), InsufficientRolesMessage());
    EXPECT_EQ(d.result(), 0);
    // Cancel abandons the import.
    f.cmd_Begin->click();
    return d.result();
  };
  EXPECT_EQ(f.Run(path("list.csv")), 1);
  EXPECT_EQ(questions, 1);
  EXPECT_FALSE(QFile::exists(work_->TablePath()));
}

TEST_F(WizardFormTest, AlwaysAskingForTheLevelCancelledLeavesNoTable) {
  testing::WriteText(path("list.sdf"), FixedWidthList(45));
  parameters_->SetOptionsAlways(true);
  int shown = 0;
  levelAnswer_ = [&] {
    ++shown;
    return false;  // the deduplication cancelled in "Set Matching Level"
  };
  act_ = [&](QDialog& d) {
    form_->cmd_Begin->click();
    return d.result();
  };
  EXPECT_EQ(form_->Run(path("list.sdf")), 1);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(QFile::exists(work_->TablePath()));

  levelAnswer_ = [] { return true; };  // confirmed
  EXPECT_EQ(form_->Run(path("list.sdf")), 0);
  EXPECT_EQ(work_->WorkTable1()->recordCount(), 45);
}

TEST_F(WizardFormTest, ProgressShowsTheShareReadAndEstimatesTheRecords) {
  // The loader alone: 2000 records of 5 bytes in a file of 10000 bytes.
  defineSource(10000);
  EngineRecordLoader loader(*work_, *engine_, status_.get());
  loader.SetWorkerThreads(0);  // each record shown as it is taken
  ScriptedReaders readers;
  QStringList estimates;
  readers.read = [&](RecordSink& sink) {
    QString last = status_->display().recordCount;
    for (int r = 1; r <= 2000; ++r) {
      take(sink, r, r * 5);
      if (status_->display().recordCount != last) estimates << (last = status_->display().recordCount);
      if (r == 600) {
        EXPECT_EQ(status_->display().jobGauge, 7);  // 30% read: a quarter of it
        EXPECT_EQ(status_->display().recordsSoFar, QStringLiteral("600"));
      }
    }
    return 2000;
  };
  EXPECT_EQ(loader.Load(source_, readers, true), 2000);
  // Estimated once more than 1000 records were read, at the next percent: 1020 at 51%.
  EXPECT_EQ(estimates, QStringList{QStringLiteral("2000")});
  EXPECT_EQ(status_->display().jobGauge, 25);
  EXPECT_EQ(status_->display().stepBar.value, 10000);
  EXPECT_EQ(status_->display().bar(services::ImportBar::Unknown).maxValue, 2000);
  EXPECT_EQ(source_.counters.sexUnknown, 2000);  // no names at all
  EXPECT_EQ(source_.counters.surnamesFound, 0);
  EXPECT_EQ(work_->WorkTable1()->recordCount(), 2000);

  // A file so large that the share read stays under 1%: no estimate at all.
  defineSource(1'000'000'000);
  readers.read = [&](RecordSink& sink) {
    status_->SetMaxRecords(7);
    for (int r = 1; r <= 1500; ++r) take(sink, r, r * 5);
    EXPECT_EQ(status_->display().recordCount, QStringLiteral("7"));
    return 1500;
  };
  loader.Load(source_, readers, true);
}

TEST_F(WizardFormTest, StepBarIsSetWhenItsTenthOfAPercentChangesAndAtTheEnd) {
  defineSource(100'000);
  EngineRecordLoader loader(*work_, *engine_, status_.get());
  loader.SetWorkerThreads(0);  // each record shown as it is taken
  // Positions are table rows: {record, bytes read, the step bar after it}.
  const struct {
    int record;
    qint64 bytes;
    int shown;
  } cases[] = {
      {1, 40, 40},          // the first record sets it
      {2, 80, 40},          // still 0.0%: left alone
      {3, 99, 40},
      {4, 100, 100},        // 0.1%
      {5, 150, 100},
      {6, 250, 250},        // 0.2%
      {7, 99'990, 99'990},  // 99.9%
      {8, 100'000, 100'000},  // the end of the file is always shown
  };
  ScriptedReaders readers;
  readers.read = [&](RecordSink& sink) {
    for (const auto& c : cases) {
      take(sink, c.record, c.bytes);
      EXPECT_EQ(status_->display().stepBar.value, c.shown) << "record " << c.record;
    }
    return 8;
  };
  loader.Load(source_, readers, true);

  // A reader whose positions stop short of the size: the end of the load
  // shows the last one.
  readers.read = [&](RecordSink& sink) {
    for (int r = 1; r <= 3; ++r) take(sink, r, 1000 + r);
    EXPECT_EQ(status_->display().stepBar.value, 1001);
    return 3;
  };
  loader.Load(source_, readers, true);
  EXPECT_EQ(status_->display().stepBar.value, 1003);
}

class UsWizardFormTest : public WizardFormTest {
 protected:
  void SetUp() override {
    nationality_ = QStringLiteral("US");
    WizardFormTest::SetUp();
  }
};

TEST_F(UsWizardFormTest, TheNameItemsFollowTheNationality) {
  QStringList captions;
  for (QAction* a : form_->mnu_RenameField->actions()) captions << a->text();
  EXPECT_TRUE(captions.contains(QStringLiteral("First names")));
  EXPECT_TRUE(captions.contains(QStringLiteral("Last Name")));
  EXPECT_FALSE(captions.contains(QStringLiteral("Surname")));
  EXPECT_FALSE(captions.contains(QStringLiteral("Forenames")));

  testing::WriteText(path("list.sdf"), FixedWidthList(45));
  act_ = [&](QDialog& d) {
    EXPECT_GE(form_->cbo_FieldName->findText(QStringLiteral("LAST NAME")), 0);
    EXPECT_LT(form_->cbo_FieldName->findText(QStringLiteral("SURNAME")), 0);
    form_->cmd_Cancel->click();
    return d.result();
  };
  EXPECT_EQ(form_->Run(path("list.sdf")), 1);
}

}  // namespace
}  // namespace twinsift::import
