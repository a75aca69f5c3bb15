/*
 * A modal dialog that asks for the matching level before a run. FormActivate fills the list for
 * the current nationality and selects the stored level. ShowModal centres the dialog and hands it
 * to a modal runner. Each button ends it with its own result code, and Begin also stores the
 * chosen caption.
 */
#include "shell/first_run.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "enginehost/matching_level.h"
#include "services/help_key.h"
#include "shell/level_list.h"

namespace twinsift::shell {

TFirstRun::TFirstRun(QWidget* parent)
    : QDialog(parent),
      cbo_MatchingLevel(new QComboBox(this)),
      cmd_Begin(new QPushButton(QStringLiteral("Begin Deduplication "), this)),
      cmd_Cancel(new QPushButton(QStringLiteral("Cancel Deduplication"), this)),
      cmd_MoreOptions(new QPushButton(QStringLiteral("More Options..."), this)) {
  setWindowTitle(QStringLiteral("Set Matching Level"));
  setObjectName(QStringLiteral("TFirstRun"));
  services::AddHelpKey(*this);
  cbo_MatchingLevel->setEditable(false);
  // As the default button, it is what Enter presses in the dialog.
  cmd_Begin->setDefault(true);

  auto* top = new QVBoxLayout(this);
  top->addWidget(new QLabel(QStringLiteral("Select the Matching Level for this file"), this));
  top->addWidget(cbo_MatchingLevel);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmd_Begin);
  buttons->addWidget(cmd_Cancel);
  buttons->addWidget(cmd_MoreOptions);
  top->addLayout(buttons);

  connect(cmd_Begin, &QPushButton::clicked, this, [this] { cmd_BeginClick(); });
  connect(cmd_Cancel, &QPushButton::clicked, this, [this] { cmd_CancelClick(); });
  connect(cmd_MoreOptions, &QPushButton::clicked, this, [this] { cmd_MoreOptionsClick(); });
}

QString TFirstRun::SelectedLevel() const {
  const int position = cbo_MatchingLevel->currentIndex();
  // The combo position is also the MatchingLevel value, so it is bounded by kLevelCount before the
  // cast; an empty list (position -1) ends up here.
  if (position < 0 || position >= kLevelCount) return QStringLiteral("Level unknown");
  const std::string_view caption = level_caption(static_cast<twinsift::MatchingLevel>(position), nationality_.toStdString());
  return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

void TFirstRun::FormActivate() {
  // Refilled on each activation, so the captions follow the nationality set since the dialog was
  // last shown.
  fillLevelList(*cbo_MatchingLevel, nationality_);
  cbo_MatchingLevel->setCurrentIndex(levelPosition(matchingLevel_));
}

int TFirstRun::ShowModal(const services::ModalRunner& run) {
  FormActivate();
  if (parentWidget()) {
    adjustSize();
    // adjustSize comes first so that rect() has its final size; the centre is taken from the frame
    // of the parent's top-level window.
    move(parentWidget()->window()->frameGeometry().center() - rect().center());
  }
  return run(*this);
}

void TFirstRun::cmd_BeginClick() {
  // With nothing selected the stored level stands: an empty level would
  // leave the engine without weights.
  if (cbo_MatchingLevel->currentIndex() >= 0) matchingLevel_ = cbo_MatchingLevel->currentText();
  done(1);
}

}  // namespace twinsift::shell
