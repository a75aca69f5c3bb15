/*
 * A dialog that splits a field of `width` characters into two and shows how each example value
 * would be cut. The spin box holds the first width. Each change makes the second width the rest,
 * shows it in the read-only box and refills the two-column example grid. Column and grid widths
 * are sized at 8 pixels per character.
 */
#include "import/split_field_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace twinsift::import {
namespace {
constexpr int kPixelsPerCharacter = 8;
constexpr int kLeastCharacters = 22;
}  // namespace

// width is raised to at least 2, so both parts can be 1 or more; the first part gets the smaller
// half, e.g. 7 gives 3 and 4. Examples after the first kMaxExamples are dropped.
TSplitFieldForm::TSplitFieldForm(int width, const QStringList& examples, QWidget* parent)
    : QDialog(parent), width_(std::max(width, 2)), width1_(width_ / 2), width2_(width_ - width_ / 2),
      examples_(examples.mid(0, kMaxExamples)) {
  setWindowTitle(QStringLiteral("Split Field"));
  SplitWidth1 = new QSpinBox(this);
  // A range of 1 to width-1 keeps the second width at 1 or more.
  SplitWidth1->setRange(1, width_ - 1);
  SplitWidth1->setValue(width1_);
  SplitWidth2 = new QLineEdit(QString::number(width2_), this);
  SplitWidth2->setReadOnly(true);
  ExampleGrid = new QTableWidget(static_cast<int>(examples_.size()), 2, this);
  ExampleGrid->horizontalHeader()->hide();
  ExampleGrid->horizontalHeader()->setMinimumSectionSize(kPixelsPerCharacter);
  ExampleGrid->verticalHeader()->hide();
  ExampleGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // 20 pixels plus 8 per character, never counting fewer than 22 characters: width 7 gives 20 + 8
  // * 22 = 196, and the dialog 196 + 47 = 243.
  const int gridWidth = 20 + kPixelsPerCharacter * std::max(kLeastCharacters, width_);
  ExampleGrid->setFixedWidth(gridWidth);
  SplitDialogOK = new QPushButton(QStringLiteral("OK"), this);
  SplitDialogOK->setDefault(true);
  SplitDialogCancel = new QPushButton(QStringLiteral("Cancel"), this);

  auto* widths = new QHBoxLayout;
  widths->addWidget(new QLabel(QStringLiteral("First field width:"), this));
  widths->addWidget(SplitWidth1);
  widths->addWidget(new QLabel(QStringLiteral("Second field width:"), this));
  widths->addWidget(SplitWidth2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SplitDialogOK);
  buttons->addWidget(SplitDialogCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(widths);
  layout->addWidget(ExampleGrid);
  layout->addLayout(buttons);
  setFixedWidth(gridWidth + 47);

  connect(SplitWidth1, &QSpinBox::valueChanged, this, [this] { SplitWidth1Change(); });
  // The box may be emptied while typing: no OK until it holds a number.
  connect(SplitWidth1, &QSpinBox::textChanged, this,
          [this](const QString& text) { SplitDialogOK->setEnabled(!text.trimmed().isEmpty()); });
  connect(SplitDialogOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(SplitDialogCancel, &QPushButton::clicked, this, &QDialog::reject);
  fillExamples();
}

void TSplitFieldForm::SplitWidth1Change() {
  width1_ = SplitWidth1->value();
  width2_ = width_ - width1_;
  SplitWidth2->setText(QString::number(width2_));
  fillExamples();
}

void TSplitFieldForm::fillExamples() {
  // Each column gets at least 8 pixels, one character. Every call replaces all row items with each
  // example cut at width1_: with ABCDEFG and widths 3 and 4, the cells are ABC and DEFG.
  ExampleGrid->setColumnWidth(0, std::max(kPixelsPerCharacter, kPixelsPerCharacter * width1_));
  ExampleGrid->setColumnWidth(1, std::max(kPixelsPerCharacter, kPixelsPerCharacter * width2_));
  for (int r = 0; r < examples_.size(); ++r) {
    const QString& e = examples_[r];
    ExampleGrid->setItem(r, 0, new QTableWidgetItem(e.left(width1_)));
    ExampleGrid->setItem(r, 1, new QTableWidgetItem(e.mid(width1_, width2_)));
  }
}

}  // namespace twinsift::import
