/*
 * Shows a Prompt as a modal QMessageBox, translating the library's icons and buttons to Qt's and
 * the answer back. Dialogs given to exec run their own modal loop.
 */
#include "ui/QtPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace kirva::ui {

namespace {

QMessageBox::Icon toQt(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Critical:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::NoIcon:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton toQt(Button button) {
    switch (button) {
        case Button::Ok:
            return QMessageBox::Ok;
        case Button::Cancel:
            return QMessageBox::Cancel;
        case Button::Yes:
            return QMessageBox::Yes;
        case Button::No:
            return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

}  // namespace

Button QtPrompter::ask(const Prompt& prompt, QWidget* parent) {
    // A prompt without a title carries the application's name. The box starts with no buttons
    // because the loop below adds them.
    QMessageBox box(toQt(prompt.icon),
                    prompt.title.isEmpty() ? QApplication::applicationName() : prompt.title, prompt.text,
                    QMessageBox::NoButton, parent);
    for (Button b : prompt.buttons) box.addButton(toQt(b));
    box.setDefaultButton(toQt(prompt.defaultButton));
    const int chosen = box.exec();
    // exec() returns Qt's button code, so it is matched against the buttons offered:
    // QMessageBox::No gives Button::No.
    for (Button b : prompt.buttons)
        if (chosen == toQt(b)) return b;
    // Reached when the result matches none of the offered buttons.
    return prompt.defaultButton;
}

int QtPrompter::exec(QDialog& dialog) { return dialog.exec(); }

}  // namespace kirva::ui
