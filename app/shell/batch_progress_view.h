// The batch mode's progress view: observes TStatus and writes one line to a
// text stream (standard error in the program) whenever the step changes and
// at every further tenth of the step, e.g. "Matching: 40%".
// Does not own the status or the stream. User-interface thread only.
#pragma once

#include <QObject>
#include <QString>
#include <QTextStream>

#include "services/status.h"

namespace twinsift::shell {

class BatchProgressView : public QObject {
  Q_OBJECT

 public:
  BatchProgressView(services::TStatus* status, QTextStream* out, QObject* parent = nullptr);

 private:
  void update();

  services::TStatus* status_;
  QTextStream* out_;
  QString lastStep_;
  int lastPercent_ = -1;
};

}  // namespace twinsift::shell
