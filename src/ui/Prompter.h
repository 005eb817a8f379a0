#pragma once
// Every message box, question and modal dialog of the library goes through the
// process-wide Prompter, so tests can script the answers and see what was shown
// without a modal loop ever blocking. Used on the user-interface thread only.

#include <QString>
#include <memory>
#include <vector>

class QDialog;
class QWidget;

namespace kirva::ui {

enum class MessageIcon { NoIcon, Information, Warning, Critical, Question };
enum class Button { Ok, Cancel, Yes, No };

struct Prompt {
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::Information;
    std::vector<Button> buttons{Button::Ok};
    Button defaultButton = Button::Ok;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // A message box; returns the button chosen.
    virtual Button ask(const Prompt& prompt, QWidget* parent) = 0;
    // Shows a dialog modally and returns its result (QDialog::Accepted, ...).
    virtual int exec(QDialog& dialog) = 0;
};

Prompter& prompter();
// Replaces the process-wide prompter (null restores the Qt one); returns the previous one.
std::shared_ptr<Prompter> setPrompter(std::shared_ptr<Prompter> replacement);

// Conveniences over prompter().
void showMessage(const QString& text, MessageIcon icon = MessageIcon::Information,
                 const QString& title = QString(), QWidget* parent = nullptr);
bool askYesNo(const QString& text, const QString& title = QString(), QWidget* parent = nullptr);

}  // namespace kirva::ui
