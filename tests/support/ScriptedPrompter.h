#pragma once
// A Prompter for GUI tests: answers come from a script, everything shown is
// recorded, and no modal loop ever runs. A dialog is shown (so its show
// handlers run), handed to the test's onDialog callback, then closed with the
// scripted result. Header-only: the support library itself carries no Qt.

#include <QApplication>
#include <QDialog>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "ui/Prompter.h"

namespace kirva::test {

struct ShownPrompt {
    QString kind;  // "message" or "dialog"
    QString title;
    QString text;  // the message text, or the dialog's objectName
    ui::MessageIcon icon = ui::MessageIcon::NoIcon;
};

class ScriptedPrompter : public ui::Prompter {
public:
    std::vector<ShownPrompt> shown;
    std::deque<ui::Button> answers;  // empty: the prompt's default button
    std::deque<int> dialogResults;   // empty: QDialog::Accepted
    std::function<void(QDialog&)> onDialog;

    ui::Button ask(const ui::Prompt& prompt, QWidget*) override {
        shown.push_back({"message", prompt.title, prompt.text, prompt.icon});
        if (answers.empty()) return prompt.defaultButton;
        const ui::Button answer = answers.front();
        answers.pop_front();
        return answer;
    }

    int exec(QDialog& dialog) override {
        shown.push_back({"dialog", dialog.windowTitle(), dialog.objectName(), ui::MessageIcon::NoIcon});
        dialog.show();
        QApplication::processEvents();
        if (onDialog) onDialog(dialog);
        int result = QDialog::Accepted;
        if (!dialogResults.empty()) {
            result = dialogResults.front();
            dialogResults.pop_front();
        }
        dialog.done(result);
        return result;
    }

    int count(const QString& kind) const {
        int n = 0;
        for (const auto& s : shown) n += s.kind == kind ? 1 : 0;
        return n;
    }
};

// Installs a ScriptedPrompter for one scope.
class ScopedPrompter {
public:
    ScopedPrompter() : prompter(std::make_shared<ScriptedPrompter>()), previous_(ui::setPrompter(prompter)) {}
    ~ScopedPrompter() { ui::setPrompter(previous_); }
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;
    ScriptedPrompter* operator->() { return prompter.get(); }

    std::shared_ptr<ScriptedPrompter> prompter;

private:
    std::shared_ptr<ui::Prompter> previous_;
};

}  // namespace kirva::test
