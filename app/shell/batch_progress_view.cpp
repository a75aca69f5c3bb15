#include "shell/batch_progress_view.h"

namespace twinsift::shell {

BatchProgressView::BatchProgressView(services::TStatus* status, QTextStream* out, QObject* parent)
    : QObject(parent), status_(status), out_(out) {
  connect(status_, &services::TStatus::changed, this, &BatchProgressView::update);
}

void BatchProgressView::update() {
  const services::StatusDisplay& d = status_->display();
  const int max = d.stepBar.maxValue;
  const int percent = max > 0 ? static_cast<int>(static_cast<qint64>(d.stepBar.value) * 100 / max) : 0;
  if (d.stepType == QLatin1String("n/a")) return;
  // A line when the step changes and at every tenth of it, so a long run
  // stays readable.
  if (d.stepType == lastStep_ && percent / 10 == lastPercent_ / 10) return;
  lastStep_ = d.stepType;
  lastPercent_ = percent;
  *out_ << d.stepType << ": " << percent << "%\n";
  out_->flush();
}

}  // namespace twinsift::shell
