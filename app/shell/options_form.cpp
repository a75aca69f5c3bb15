/*
 * Builds the options dialog, which keeps the matching settings in member fields separate from its
 * controls. Callers set the fields, and FormShow copies them into the controls. Choosing a level
 * in the list updates the caption at once, and RefreshMatchingLevel overwrites the level-driven
 * fields with that level's rule before they are pushed back into the controls. The other switches
 * and the minimum score are read back only by cmd_OKClick, while Cancel reads nothing.
 * Programmatic selections are made with signals blocked so they do not trigger level defaults, and
 * the Company rule runs after the values are put in.
 */
#include "shell/options_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "enginehost/matching_level.h"
#include "services/help_key.h"
#include "shell/level_list.h"

namespace twinsift::shell {

namespace {
// Compared with the list's current text to decide whether the gender box is locked off.
const QString kCompany = QStringLiteral("Company");
}

// Every control is created with the dialog as parent, so Qt deletes them with it.
TOptionsForm::TOptionsForm(QWidget* parent)
    : QDialog(parent),
      cbo_Nationality(new QComboBox(this)),
      cbo_MatchingLevel(new QComboBox(this)),
      chk_MatchGender(new QCheckBox(QStringLiteral("Must have match on gender"), this)),
      chk_MatchPremise(new QCheckBox(QStringLiteral("Must have match on house/building number"), this)),
      chk_NoOneEmptyPremise(new QCheckBox(QStringLiteral("A house/building number on one record only is no match"), this)),
      spn_MinimumScore(new QSpinBox(this)),
      edt_PossibleScore(new QLineEdit(this)),
      chk_OptionsAlways(new QCheckBox(QStringLiteral("Set the Matching Level before EVERY deduplication run"), this)),
      cmd_OK(new QPushButton(QStringLiteral("OK"), this)),
      cmd_Cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
  setWindowTitle(QStringLiteral("Twinsift Options Screen"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setObjectName(QStringLiteral("TOptionsForm"));
  services::AddHelpKey(*this);

  cbo_Nationality->addItem(QStringLiteral("UK"));
  cbo_Nationality->addItem(QStringLiteral("US"));
  cbo_Nationality->setToolTip(QStringLiteral("UK lists have postcodes and counties, US lists zip codes and states"));
  cbo_MatchingLevel->setEditable(false);
  spn_MinimumScore->setRange(0, 1'000'000);
  spn_MinimumScore->setSingleStep(5);
  // Read-only because OK does not read it back; its value comes from the stored value or a level's
  // rule.
  edt_PossibleScore->setReadOnly(true);
  cmd_OK->setDefault(true);

  auto* grid = new QGridLayout;
  int row = 0;
  auto* nationalityLabel = new QLabel(QStringLiteral("Nationality of the data"), this);
  nationalityLabel->setBuddy(cbo_Nationality);
  grid->addWidget(nationalityLabel, row, 0);
  grid->addWidget(cbo_Nationality, row++, 1);
  grid->addWidget(new QLabel(QStringLiteral("Matching Level: One record per"), this), row, 0);
  grid->addWidget(cbo_MatchingLevel, row++, 1, 1, 3);
  grid->addWidget(chk_MatchGender, row++, 0, 1, 4);
  grid->addWidget(chk_MatchPremise, row++, 0, 1, 4);
  chk_NoOneEmptyPremise->setToolTip(
      QStringLiteral("With the house/building number check: a house named but not numbered does not match a numbered one"));
  grid->addWidget(chk_NoOneEmptyPremise, row++, 0, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Minimum score to report"), this), row, 0);
  grid->addWidget(spn_MinimumScore, row, 1);
  grid->addWidget(new QLabel(QStringLiteral("out of a possible"), this), row, 2);
  grid->addWidget(edt_PossibleScore, row++, 3);
  grid->addWidget(chk_OptionsAlways, row++, 0, 1, 4);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmd_OK);
  buttons->addWidget(cmd_Cancel);
  auto* top = new QVBoxLayout(this);
  top->addLayout(grid);
  top->addLayout(buttons);

  // Filled for the default nationality, UK. FormShow refills it for whatever nationality the
  // caller sets later.
  fillLevelList(*cbo_MatchingLevel, nationality_);
  connect(cbo_MatchingLevel, &QComboBox::currentIndexChanged, this, [this] { cbo_MatchingLevelChange(); });
  connect(cbo_Nationality, &QComboBox::currentIndexChanged, this, [this] { cbo_NationalityChange(); });
  connect(cmd_OK, &QPushButton::clicked, this, [this] { cmd_OKClick(); });
  connect(cmd_Cancel, &QPushButton::clicked, this, [this] { cmd_CancelClick(); });
}

void TOptionsForm::SetMatchingLevel(const QString& caption) {
  matchingLevel_ = caption;
  // Blocked so the selection does not fire cbo_MatchingLevelChange, which would replace the
  // caller's values with the level's defaults. The caption is stored even when the list has no
  // item for it.
  const QSignalBlocker quiet(cbo_MatchingLevel);
  cbo_MatchingLevel->setCurrentIndex(levelPosition(caption));
}

void TOptionsForm::RefreshMatchingLevel() {
  // Either Family caption maps to the Family level. Four fields change and the controls are left
  // alone; the no-one-empty-premise and options-always switches are untouched.
  const auto level = level_from_caption(matchingLevel_.toStdString());
  if (!level) return;
  const LevelRule& r = level_rule(*level);
  matchGender_ = r.default_match_gender;
  matchPremise_ = r.default_match_premise;
  minimumScore_ = r.default_minimum_score;
  possibleScore_ = r.base_possible_score;
}

void TOptionsForm::SetNationalityChoice(bool enabled, const QString& why) {
  cbo_Nationality->setEnabled(enabled);
  // An enabled box, or an empty reason, keeps the constructor's tooltip.
  if (!enabled && !why.isEmpty()) cbo_Nationality->setToolTip(why);
}

void TOptionsForm::cbo_NationalityChange() {
  if (cbo_Nationality->currentIndex() < 0) return;
  nationality_ = cbo_Nationality->currentText();
  // The same level under the other nationality's caption.
  const int position = cbo_MatchingLevel->currentIndex();
  fillLevelList(*cbo_MatchingLevel, nationality_);
  const QSignalBlocker quiet(cbo_MatchingLevel);
  cbo_MatchingLevel->setCurrentIndex(position);
  if (position >= 0) matchingLevel_ = cbo_MatchingLevel->currentText();
}

void TOptionsForm::FormShow() {
  {
    const QSignalBlocker quiet(cbo_Nationality);
    // Any nationality but "UK" selects the second item. The block keeps cbo_NationalityChange from
    // refilling the list.
    cbo_Nationality->setCurrentIndex(nationality_ == QLatin1String("UK") ? 0 : 1);
  }
  fillLevelList(*cbo_MatchingLevel, nationality_);
  {
    const QSignalBlocker quiet(cbo_MatchingLevel);
    // A caption the list lacks selects -1, and matchingLevel_ keeps the stored caption.
    cbo_MatchingLevel->setCurrentIndex(cbo_MatchingLevel->findText(matchingLevel_, Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
  putValuesIntoControls();
  // Must follow putValuesIntoControls; otherwise a stored gender of true would be ticked again for
  // Company.
  applyCompanyRule();
}

int TOptionsForm::ShowModal(const services::ModalRunner& run) {
  FormShow();
  services::centreOnScreen(*this);
  return run(*this);
}

void TOptionsForm::cbo_MatchingLevelChange() {
  // Index -1 means no item is selected, so there is no level to apply.
  if (cbo_MatchingLevel->currentIndex() < 0) return;
  SetMatchingLevel(cbo_MatchingLevel->currentText());
  RefreshMatchingLevel();
  putValuesIntoControls();
  applyCompanyRule();
}

void TOptionsForm::cmd_OKClick() {
  // A stored caption the list lacks is kept instead of being replaced by empty text.
  if (cbo_MatchingLevel->currentIndex() >= 0) SetMatchingLevel(cbo_MatchingLevel->currentText());
  matchGender_ = chk_MatchGender->isChecked();
  matchPremise_ = chk_MatchPremise->isChecked();
  noOneEmptyPremise_ = chk_NoOneEmptyPremise->isChecked();
  spn_MinimumScore->interpretText();  // a number typed but not yet committed counts
  minimumScore_ = spn_MinimumScore->value();
  optionsAlways_ = chk_OptionsAlways->isChecked();
  // The result code 1 is what the runner reads back through result().
  done(1);
}

void TOptionsForm::cmd_CancelClick() { done(2); }

void TOptionsForm::putValuesIntoControls() {
  chk_MatchGender->setChecked(matchGender_);
  chk_MatchPremise->setChecked(matchPremise_);
  chk_NoOneEmptyPremise->setChecked(noOneEmptyPremise_);
  // The spin box clamps this to 0..1,000,000.
  spn_MinimumScore->setValue(minimumScore_);
  edt_PossibleScore->setText(QString::number(possibleScore_));
  chk_OptionsAlways->setChecked(optionsAlways_);
}

void TOptionsForm::applyCompanyRule() {
  if (cbo_MatchingLevel->currentText() == kCompany && cbo_MatchingLevel->currentIndex() >= 0) {
    chk_MatchGender->setChecked(false);
    matchGender_ = false;
    chk_MatchGender->setEnabled(false);
  } else {
    // Re-enabling leaves the tick as the values put in beforehand set it.
    chk_MatchGender->setEnabled(true);
  }
}

}  // namespace twinsift::shell
