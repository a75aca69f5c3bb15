/*
 * Builds the stacked statistics view and paints the status model on it. The constructor makes four
 * pages: an empty hint and the import, matching and export panels. It fills three arrays of
 * captions and progress bars, indexed by the ImportBar, MatchingBar and ExportBar values. show
 * picks the page of the given display, redraws every bar through drawBar and copies the matching
 * captions that change at run time. relabelFor only swaps the wording of four fixed captions.
 */
#include "shell/statistics_panels.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <algorithm>

namespace twinsift::shell {

namespace {

QColor readableChunk(const QColor& colour) {
  // A dark bar (navy, pure blue, maroon, purple: a low luminance) is
  // lightened halfway to white, so that the percentage in the text colour
  // stays readable over it.
  const double luminance = 0.2126 * colour.redF() + 0.7152 * colour.greenF() + 0.0722 * colour.blueF();
  // Pure blue (0, 0, 1) gives 0.0722, below 0.45, and becomes (0.5, 0.5, 1); yellow (1, 1, 0)
  // gives 0.9278 and is kept as it is.
  if (luminance >= 0.45) return colour;
  return QColor::fromRgbF((colour.redF() + 1) / 2, (colour.greenF() + 1) / 2, (colour.blueF() + 1) / 2);
}

}  // namespace

void drawBar(QProgressBar& widget, const services::ProgressBar& bar) {
  // Nothing to count (a gauge of 0 of 0) is drawn empty, whatever the value.
  const bool empty = bar.maxValue <= 0;
  // The maximum is at least 1. A maxValue of 0 gives a range of 0 to 1 at value 0. A maxValue of
  // 50 with a value of 70 shows 50 (100%), and a negative value shows 0.
  const int max = std::max(bar.maxValue, 1);
  widget.setMaximum(max);
  widget.setValue(empty ? 0 : std::clamp(bar.value, 0, max));
  // Only captionType 3 shows the "%p%" percentage text; any other value hides it.
  widget.setTextVisible(bar.captionType == 3);
  widget.setFormat(QStringLiteral("%p%"));
  const QString style = QStringLiteral(
                            "QProgressBar { background: %1; color: %2; border: 1px solid #8a8a8a; border-radius: 2px;"
                            " text-align: center; min-height: 14px; }"
                            " QProgressBar::chunk { background: %3; }")
                            .arg(bar.background.name(), bar.textColour.name(), readableChunk(bar.barColour).name());
  // Setting an unchanged style sheet would still restyle the widget on every refresh; comparing
  // first skips that.
  if (widget.styleSheet() != style) widget.setStyleSheet(style);
}

namespace {

// A bar with a minimum width of 160; its range, value and colours are left to drawBar.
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
      std::initializer_list<std::pair<services::ImportBar, const char*>> bars;
    } groups[] = {
        {"Names", {{services::ImportBar::Forenames, "Found Forenames"}, {services::ImportBar::Surname, "Found Surname"}}},
        {"Gender", {{services::ImportBar::Male, "Male"}, {services::ImportBar::Female, "Female"}, {services::ImportBar::Unknown, "Unknown"}}},
        {"Address",
         {{services::ImportBar::Address1, "Address line 1"}, {services::ImportBar::AddressTruncation, "Address truncation"},
          {services::ImportBar::Postcode, "Postcode"}}},
        {"Misc. Info", {{services::ImportBar::Company, "Company"}, {services::ImportBar::Telephone, "Telephone"}}},
    };
    for (const auto& g : groups) {
      auto* box = new QGroupBox(QString::fromLatin1(g.group));
      auto* form = new QFormLayout(box);
      for (const auto& [bar, caption] : g.bars) {
        // The enum value is the array slot. show and the caption loops below dereference every
        // slot, so the four groups between them must name each of the ten ImportBar values once.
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
    // The band captions stay empty here; show sets them from the display's bandLabels.
    for (services::MatchingBar b : {services::MatchingBar::Band1, services::MatchingBar::Band2, services::MatchingBar::Band3, services::MatchingBar::Band4}) {
      const auto i = static_cast<std::size_t>(b);
      matchingLabels_[i] = new QLabel;
      matchingBars_[i] = newBar();
      bandForm->addRow(matchingLabels_[i], matchingBars_[i]);
    }
    const auto i = static_cast<std::size_t>(services::MatchingBar::TotalMatches);
    matchingLabels_[i] = new QLabel(QStringLiteral("Total matches so far"));
    matchingBars_[i] = newBar();
    bandForm->addRow(matchingLabels_[i], matchingBars_[i]);
    outer->addWidget(bands);
    const struct {
      const char* group;
      services::MatchingBar keys, groups;
    } parts[] = {{"Additional Information for this job:", services::MatchingBar::JobBlankKeys, services::MatchingBar::JobGroups},
                 {"Statistics for this step:", services::MatchingBar::StepBlankKeys, services::MatchingBar::StepGroups}};
    for (const auto& p : parts) {
      auto* box = new QGroupBox(QString::fromLatin1(p.group));
      auto* form = new QFormLayout(box);
      const auto k = static_cast<std::size_t>(p.keys), g = static_cast<std::size_t>(p.groups);
      matchingLabels_[k] = new QLabel(QStringLiteral("Number of blank keys"));
      matchingBars_[k] = newBar();
      // The groups caption is left empty for show to fill from jobGroupsLabel or stepGroupsLabel.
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
    const std::pair<services::ExportBar, const char*> bars[] = {
        {services::ExportBar::RecordsOutput, "Records Output"},   {services::ExportBar::RecordsSkipped, "Records Skipped"},
        {services::ExportBar::BlankNames, "Blank Names"},         {services::ExportBar::BlankPostcodes, "Blank Postcodes"},
        {services::ExportBar::BlankAddress1, "Blank Address line 1"}, {services::ExportBar::Truncation, "Poss. field truncation"}};
    for (const auto& [bar, caption] : bars) {
      const auto i = static_cast<std::size_t>(bar);
      exportLabels_[i] = new QLabel(QString::fromLatin1(caption));
      exportBars_[i] = newBar();
      form->addRow(exportLabels_[i], exportBars_[i]);
    }
  }
  // One column of captions across the groups, so the bars line up.
  int captionWidth = 0;
  // Import captions are measured as they read. Matching captions, mostly set later by show, are
  // sized for the sample text "No. of groups > 000000" instead. Export captions only receive the
  // result.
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
  // The hint page is added first, so it is the page shown until show picks another.
  addWidget(emptyPanel_);
  addWidget(importPanel_);
  addWidget(matchingPanel_);
  addWidget(exportPanel_);
  setMinimumWidth(360);
}

void StatisticsPanels::relabelFor(const QString& nationality) {
  // Any value but exactly "US" (case and spaces count) restores the UK words.
  const bool us = nationality == QLatin1String("US");
  importLabels_[static_cast<std::size_t>(services::ImportBar::Forenames)]->setText(us ? QStringLiteral("Found First Names")
                                                                                      : QStringLiteral("Found Forenames"));
  importLabels_[static_cast<std::size_t>(services::ImportBar::Surname)]->setText(us ? QStringLiteral("Found Last Names")
                                                                                    : QStringLiteral("Found Surname"));
  importLabels_[static_cast<std::size_t>(services::ImportBar::Postcode)]->setText(us ? QStringLiteral("Zip") : QStringLiteral("Postcode"));
  exportLabels_[static_cast<std::size_t>(services::ExportBar::BlankPostcodes)]->setText(us ? QStringLiteral("Blank Zips")
                                                                                          : QStringLiteral("Blank Postcodes"));
}

// Maps the current page back to its panel; the hint page reports None.
services::StatusPanel StatisticsPanels::visiblePanel() const {
  const QWidget* w = currentWidget();
  if (w == importPanel_) return services::StatusPanel::Import;
  if (w == matchingPanel_) return services::StatusPanel::Matching;
  if (w == exportPanel_) return services::StatusPanel::Export;
  return services::StatusPanel::None;
}

void StatisticsPanels::show(const services::StatusDisplay& d) {
  // The bars below are redrawn whichever page is visible, so a hidden panel is already up to date
  // when it is later shown.
  switch (d.panel) {
    case services::StatusPanel::Import: setCurrentWidget(importPanel_); break;
    case services::StatusPanel::Matching: setCurrentWidget(matchingPanel_); break;
    case services::StatusPanel::Export: setCurrentWidget(exportPanel_); break;
    case services::StatusPanel::None: setCurrentWidget(emptyPanel_); break;
  }
  // The display's arrays must hold at least as many bars as the widget arrays: 10, 9 and 6.
  for (std::size_t i = 0; i < importBars_.size(); ++i) drawBar(*importBars_[i], d.importBars[i]);
  for (std::size_t i = 0; i < matchingBars_.size(); ++i) drawBar(*matchingBars_[i], d.matchingBars[i]);
  for (std::size_t i = 0; i < exportBars_.size(); ++i) drawBar(*exportBars_[i], d.exportBars[i]);
  // Label b takes bandLabels[b], so the band captions occupy the first matching slots; the total
  // and blank-key captions keep their fixed text.
  for (std::size_t b = 0; b < d.bandLabels.size(); ++b) matchingLabels_[b]->setText(d.bandLabels[b]);
  matchingLabels_[static_cast<std::size_t>(services::MatchingBar::JobGroups)]->setText(d.jobGroupsLabel);
  matchingLabels_[static_cast<std::size_t>(services::MatchingBar::StepGroups)]->setText(d.stepGroupsLabel);
}

}  // namespace twinsift::shell
