#include "import/source_recognition.h"

#include <QFileInfo>

#include "import/database_source.h"
#include "import/recognition_report.h"
#include "services/status.h"

namespace twinsift::import {

Recognition RecogniseSource(const QString& path, ImportSource& description, const RecognitionContext& ctx) {
  // The hourglass while the file is analysed; every end restores the pointer.
  struct Hourglass {
    services::TStatus* status;
    Qt::CursorShape previous = Qt::ArrowCursor;
    explicit Hourglass(services::TStatus* s) : status(s) {
      if (status) previous = status->SetAppCursor(Qt::WaitCursor);
    }
    ~Hourglass() {
      if (status) status->SetAppCursor(previous);
    }
  } hourglass(ctx.status);

  const QFileInfo info(path);
  const QString name = info.fileName().toUpper();
  // The work table itself (as the desktop database named it, and as it is kept here).
  if (name == QLatin1String("TWTEMP.DBF") || name == QLatin1String("TWTEMP.DB"))
    return RefuseNumbered(ctx, -6, 6, FileDetail(path));

  const QString ext = info.suffix().toUpper();
  if (ext == QLatin1String("DBF")) return RecogniseDBase(path, description, ctx);
  DatabaseSource::Kind kind{};
  if (DatabaseKindOf(path, &kind)) return RecogniseDatabase(path, description, ctx);
  return RecogniseText(path, description, ctx);
}

}  // namespace twinsift::import
