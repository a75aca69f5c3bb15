#include "shell/statistics_panels.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <algorithm>

namespace twinsift::shell {

void drawBar(QProgressBar& widget, const ProgressBar& bar) {
  const int max = std::max(bar.maxValue, 1);
  widget.setMaximum(max);
  widget.setValue(std::clamp(bar.value, 0, max));
  widget.setTextVisible(bar.captionType == 3);
  widget.setFormat(QStringLiteral("%p%"));
  const QString style = QStringLiteral(
                            "QProgressBar { background: %1; color: %2; border: 1px solid #8a8a8a; border-radius: 2px;"
                            " text-align: center; min-height: 14px; }"
                            " QProgressBar::chunk { background: %3; }")
                            .arg(bar.background.name(), bar.textColour.name(), bar.barColour.name());
  if (widget.styleSheet() != style) widget.setStyleSheet(style);
}

namespace {

QProgressBar* newBar() {
  auto* b = new QProgressBar;
  b->setMinimumWidth(160);
  return b;
}

}  // namespace

StatisticsPanels::StatisticsPanels(QWidget* parent) : QStackedWidget(parent) {
  // Import panel: ten bars in four groups.
  importPanel_ = new QGroupBox(QStringLiteral(" File Statistics "));
  {
    auto* outer = new QVBoxLayout(importPanel_);
    const struct {
      const char* group;
      std::initializer_list<std::pair<ImportBar, const char*>> bars;
    } groups[] = {
        {"Names", {{ImportBar::Forenames, "Found Forenames"}, {ImportBar::Surname, "Found Surname"}}},
        {"Gender", {{ImportBar::Male, "Male"}, {ImportBar::Female, "Female"}, {ImportBar::Unknown, "Unknown"}}},
        {"Address",
         {{ImportBar::Address1, "Address line 1"}, {ImportBar::AddressTruncation, "Address truncation"},
          {ImportBar::Postcode, "Postcode"}}},
        {"Misc. Info", {{ImportBar::Company, "Company"}, {ImportBar::Telephone, "Telephone"}}},
    };
    for (const auto& g : groups) {
      auto* box = new QGroupBox(QString::fromLatin1(g.group));
      auto* form = new QFormLayout(box);
      for (const auto& [bar, caption] : g.bars) {
        const auto i = static_cast<std::size_t>(bar);
        importLabels_[i] = new QLabel(QString::fromLatin1(caption));
        importBars_[i] = newBar();
        form->addRow(importLabels_[i], importBars_[i]);
      }
      outer->addWidget(box);
    }
    outer->addStretch();
  }
  // Matching panel: the score bands, the total, and the job's and step's keys and groups.
  matchingPanel_ = new QGroupBox(QStringLiteral("Matching Statistics"));
  {
    auto* outer = new QVBoxLayout(matchingPanel_);
    auto* bands = new QGroupBox(QStringLiteral("Total scores breakdown:"));
    auto* bandForm = new QFormLayout(bands);
    for (MatchingBar b : {MatchingBar::Band1, MatchingBar::Band2, MatchingBar::Band3, MatchingBar::Band4}) {
      const auto i = static_cast<std::size_t>(b);
      matchingLabels_[i] = new QLabel;
      matchingBars_[i] = newBar();
      bandForm->addRow(matchingLabels_[i], matchingBars_[i]);
    }
    const auto i = static_cast<std::size_t>(MatchingBar::TotalMatches);
    matchingLabels_[i] = new QLabel(QStringLiteral("Total matches so far"));
    matchingBars_[i] = newBar();
    bandForm->addRow(matchingLabels_[i], matchingBars_[i]);
    outer->addWidget(bands);
    const struct {
      const char* group;
      MatchingBar keys, groups;
    } parts[] = {{"Additional Information for this job:", MatchingBar::JobBlankKeys, MatchingBar::JobGroups},
                 {"Statistics for this step:", MatchingBar::StepBlankKeys, MatchingBar::StepGroups}};
    for (const auto& p : parts) {
      auto* box = new QGroupBox(QString::fromLatin1(p.group));
      auto* form = new QFormLayout(box);
      const auto k = static_cast<std::size_t>(p.keys), g = static_cast<std::size_t>(p.groups);
      matchingLabels_[k] = new QLabel(QStringLiteral("Number of blank keys"));
      matchingBars_[k] = newBar();
      matchingLabels_[g] = new QLabel;
      matchingBars_[g] = newBar();
      form->addRow(matchingLabels_[k], matchingBars_[k]);
      form->addRow(matchingLabels_[g], matchingBars_[g]);
      outer->addWidget(box);
    }
    outer->addStretch();
  }
  // Export panel: six bars.
  exportPanel_ = new QGroupBox(QStringLiteral("Export Statistics "));
  {
    auto* form = new QFormLayout(exportPanel_);
    const std::pair<ExportBar, const char*> bars[] = {
        {ExportBar::RecordsOutput, "Records Output"},   {ExportBar::RecordsSkipped, "Records Skipped"},
        {ExportBar::BlankNames, "Blank Names"},         {ExportBar::BlankPostcodes, "Blank Postcodes"},
        {ExportBar::BlankAddress1, "Blank Address line 1"}, {ExportBar::Truncation, "Poss. field truncation"}};
    for (const auto& [bar, caption] : bars) {
      const auto i = static_cast<std::size_t>(bar);
      exportLabels_[i] = new QLabel(QString::fromLatin1(caption));
      exportBars_[i] = newBar();
      form->addRow(exportLabels_[i], exportBars_[i]);
    }
  }
  // One column of captions across the groups, so the bars line up.
  int captionWidth = 0;
  for (QLabel* l : importLabels_) captionWidth = std::max(captionWidth, l->sizeHint().width());
  for (QLabel* l : matchingLabels_) captionWidth = std::max(captionWidth, l->fontMetrics().horizontalAdvance(QStringLiteral("No. of groups > 000000")));
  for (QLabel* l : importLabels_) l->setMinimumWidth(captionWidth);
  for (QLabel* l : matchingLabels_) l->setMinimumWidth(captionWidth);
  for (QLabel* l : exportLabels_) l->setMinimumWidth(captionWidth);

  // Before the first step: how to begin.
  auto* hint = new QLabel(QStringLiteral("<p style='font-size:13pt'><b>No file currently selected</b></p>"
                                         "<p>Open a name-and-address file with <b>File &gt; Open...</b> or the "
                                         "<b>Open</b> button, or drop it on this window.</p>"
                                         "<p>Twinsift reads delimited and fixed-width text, dBase, Access and "
                                         "Excel files.</p>"));
  hint->setWordWrap(true);
  hint->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  hint->setMargin(12);
  emptyPanel_ = hint;
  addWidget(emptyPanel_);
  addWidget(importPanel_);
  addWidget(matchingPanel_);
  addWidget(exportPanel_);
  setMinimumWidth(360);
}

void StatisticsPanels::relabelForUS() {
  importLabels_[static_cast<std::size_t>(ImportBar::Forenames)]->setText(QStringLiteral("Found First Names"));
  importLabels_[static_cast<std::size_t>(ImportBar::Surname)]->setText(QStringLiteral("Found Last Names"));
  importLabels_[static_cast<std::size_t>(ImportBar::Postcode)]->setText(QStringLiteral("Zip"));
  exportLabels_[static_cast<std::size_t>(ExportBar::BlankPostcodes)]->setText(QStringLiteral("Blank Zips"));
}

StatusPanel StatisticsPanels::visiblePanel() const {
  const QWidget* w = currentWidget();
  if (w == importPanel_) return StatusPanel::Import;
  if (w == matchingPanel_) return StatusPanel::Matching;
  if (w == exportPanel_) return StatusPanel::Export;
  return StatusPanel::None;
}

void StatisticsPanels::show(const StatusDisplay& d) {
  switch (d.panel) {
    case StatusPanel::Import: setCurrentWidget(importPanel_); break;
    case StatusPanel::Matching: setCurrentWidget(matchingPanel_); break;
    case StatusPanel::Export: setCurrentWidget(exportPanel_); break;
    case StatusPanel::None: setCurrentWidget(emptyPanel_); break;
  }
  for (std::size_t i = 0; i < importBars_.size(); ++i) drawBar(*importBars_[i], d.importBars[i]);
  for (std::size_t i = 0; i < matchingBars_.size(); ++i) drawBar(*matchingBars_[i], d.matchingBars[i]);
  for (std::size_t i = 0; i < exportBars_.size(); ++i) drawBar(*exportBars_[i], d.exportBars[i]);
  for (std::size_t b = 0; b < d.bandLabels.size(); ++b) matchingLabels_[b]->setText(d.bandLabels[b]);
  matchingLabels_[static_cast<std::size_t>(MatchingBar::JobGroups)]->setText(d.jobGroupsLabel);
  matchingLabels_[static_cast<std::size_t>(MatchingBar::StepGroups)]->setText(d.stepGroupsLabel);
}

}  // namespace twinsift::shell
