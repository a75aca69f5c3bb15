// The two dialogs that change the matching parameters, over TParameters:
// the options dialog and the "Set Matching Level" dialog with its loop.
// They belong to the window; the workers reach them only through the
// callbacks the window gives them (the import wizard's level question).
//
// Each dialog is shown through the ModalRunner (tests script them);
// questions go through the Prompt. User-interface thread only.
#pragma once

#include "enginehost/parameters.h"
#include "services/modal_dialog.h"
#include "services/prompt.h"

namespace twinsift::shell {

// The options dialog; true when confirmed (always when silent). With level
// defaults, the dialog's level resets gender, premise and minimum score
// first. A confirmed choice is applied to the engine and saved. With
// `nationality`, the nationality of the data may be chosen too: it starts
// as the parameters' and holds the choice after OK (the caller applies it);
// without, the box is shown but not offered, with `whyFixed` as its tooltip.
bool ShowOptions(TParameters& parameters, const services::ModalRunner& run, bool silent, bool withLevelDefaults,
                 QString* nationality = nullptr, const QString& whyFixed = QString());

// The "Set Matching Level" dialog and its loop; false when the user
// confirmed the cancellation of the deduplication.
bool AskMatchingLevel(TParameters& parameters, services::Prompt& prompt, const services::ModalRunner& run);

}  // namespace twinsift::shell
