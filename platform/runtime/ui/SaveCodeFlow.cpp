/*
 * Takes the export and the import of a save code from step to step, leaving all outside work to
 * the hooks. An import goes through Import, Confirm, Importing and Result, and its transitions do
 * nothing when called out of turn, whereas opening and closing work from whatever step the flow is
 * in.
 */
#include "platform/runtime/ui/SaveCodeFlow.h"

namespace spinville::runtime {

void SaveCodeFlow::openExport() {
    step_ = Step::Export;
    // Called without a check, so this hook has to be set; copy and keepExport may be empty.
    code_ = hooks_.exportCode();
    if (hooks_.copy) hooks_.copy(code_);
    note_ = hooks_.copy ? "Copied to the clipboard." : "";
    if (!hooks_.keepExport) return;
    std::string error;
    if (std::optional<std::string> where = hooks_.keepExport(code_, error))
        note_ += " Also saved as " + *where + ".";
    else
        note_ += " It could not be saved as a file (" + error + ").";
}

void SaveCodeFlow::copyAgain() {
    if (step_ == Step::Export && hooks_.copy) hooks_.copy(code_);
}

void SaveCodeFlow::openImport() {
    step_ = Step::Import;
    // Goes through setPasted() so that contents_ is read anew and keeps nothing of an earlier
    // code.
    setPasted("");
    result_.clear();
    imported_ = false;
}

void SaveCodeFlow::setPasted(std::string text) {
    pasted_ = std::move(text);
    contents_ = readSaveCode(pasted_);
}

void SaveCodeFlow::askToConfirm() {
    if (step_ == Step::Import && canImport()) step_ = Step::Confirm;
}

void SaveCodeFlow::confirm() {
    if (step_ == Step::Confirm) step_ = Step::Importing;
}

void SaveCodeFlow::finishImport() {
    if (step_ != Step::Importing) return;
    ImportOutcome outcome = hooks_.import(contents_);
    imported_ = outcome.imported;
    result_ = outcome.message;
    step_ = Step::Result;
}

void SaveCodeFlow::back() {
    if (step_ == Step::Confirm) step_ = Step::Import;
}

void SaveCodeFlow::close() {
    step_ = Step::Closed;
    code_.clear();
    pasted_.clear();
    contents_ = {};
}

}  // namespace spinville::runtime
