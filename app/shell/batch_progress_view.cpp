#include "shell/batch_progress_view.h"

namespace twinsift::shell {

BatchProgressView::BatchProgressView(TStatus* status, QTextStream* out, QObject* parent)
    : QObject(parent), status_(status), out_(out) {
  connect(status_, &TStatus::changed, this, &BatchProgressView::update);
}

void BatchProgressView::update() {
  const StatusDisplay& d = status_->display();
  const int max = d.stepBar.maxValue;
  const int percent = max > 0 ? static_cast<int>(static_cast<qint64>(d.stepBar.value) * 100 / max) : 0;
  if (d.stepType == QLatin1String("n/a")) return;
  if (d.stepType == lastStep_ && percent == lastPercent_) return;
  lastStep_ = d.stepType;
  lastPercent_ = percent;
  *out_ << d.stepType << ": " << percent << "%\n";
  out_->flush();
}

}  // namespace twinsift::shell
