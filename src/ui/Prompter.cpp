/*
 * Holds the one Prompter the process asks through, and builds plain messages and yes/no questions
 * on it. Replacing it redirects both helpers, because they look it up at each call.
 */
#include "ui/Prompter.h"

#include "ui/QtPrompter.h"

namespace kirva::ui {

namespace {

std::shared_ptr<Prompter>& current() {
    // Created on first use, so no prompter exists before something asks for one.
    static std::shared_ptr<Prompter> prompter = std::make_shared<QtPrompter>();
    return prompter;
}

}  // namespace

Prompter& prompter() { return *current(); }

std::shared_ptr<Prompter> setPrompter(std::shared_ptr<Prompter> replacement) {
    // Held here so the old prompter outlives the swap and the caller can put it back.
    std::shared_ptr<Prompter> previous = current();
    current() = replacement ? std::move(replacement) : std::make_shared<QtPrompter>();
    return previous;
}

void showMessage(const QString& text, MessageIcon icon, const QString& title, QWidget* parent) {
    Prompt prompt;
    prompt.title = title;
    prompt.text = text;
    prompt.icon = icon;
    prompter().ask(prompt, parent);
}

bool askYesNo(const QString& text, const QString& title, QWidget* parent) {
    Prompt prompt;
    prompt.title = title;
    prompt.text = text;
    prompt.icon = MessageIcon::Question;
    prompt.buttons = {Button::Yes, Button::No};
    prompt.defaultButton = Button::Yes;
    return prompter().ask(prompt, parent) == Button::Yes;
}

}  // namespace kirva::ui
