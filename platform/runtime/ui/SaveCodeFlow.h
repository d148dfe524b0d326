#pragma once
// What the "Export save" and "Import save" rows of the settings lead to, apart from how it is
// drawn. Export: the code of the save, copied to the clipboard and (on the desktop) written to
// a file. Import: a pasted code, checked as it is pasted; what it brings; a confirmation; then
// the whole save replaced at once and the game started again from it.
#include <functional>
#include <optional>
#include <string>

#include "savecode/SaveTransfer.h"

namespace spinville::runtime {

class SaveCodeFlow {
  public:
    struct Hooks {
        std::function<std::string()> exportCode;            // the code of the save as it is now
        std::function<void(const std::string& code)> copy;  // to the clipboard
        // Keeps an exported code where the player finds it again (a file in the save folder);
        // where, or nullopt with `error` set. Left empty where the platform has no such place.
        std::function<std::optional<std::string>(const std::string& code, std::string& error)>
            keepExport;
        // Replaces the save with the code's and starts the game again from it.
        std::function<ImportOutcome(const SaveCodeContents& code)> import;
    };

    // Importing: confirmed, waiting for the runtime to replace the save between two frames
    // (not in the middle of one, whose scene the restart replaces).
    enum class Step { Closed, Export, Import, Confirm, Importing, Result };

    explicit SaveCodeFlow(Hooks hooks) : hooks_(std::move(hooks)) {}

    void openExport();
    // Puts the exported code on the clipboard once more.
    void copyAgain();
    void openImport();
    // The text in the import box; it is read and checked at once.
    void setPasted(std::string text);
    // Import asks first: the confirmation, when the pasted code can be imported.
    void askToConfirm();
    void confirm();
    // Runs a confirmed import; the runtime calls it before a frame.
    void finishImport();
    // From the confirmation back to the import box.
    void back();
    void close();

    Step step() const { return step_; }
    bool open() const { return step_ != Step::Closed; }
    const std::string& code() const { return code_; }  // the exported code
    const std::string& note() const { return note_; }  // where the exported code went
    const std::string& pasted() const { return pasted_; }
    const SaveCodeContents& contents() const { return contents_; }
    bool canImport() const { return !pasted_.empty() && contents_.ok(); }
    const std::string& result() const { return result_; }
    bool imported() const { return imported_; }

  private:
    Hooks hooks_;
    Step step_ = Step::Closed;
    std::string code_, note_, pasted_, result_;
    SaveCodeContents contents_;
    bool imported_ = false;
};

}  // namespace spinville::runtime
