#pragma once
// The Prompter of a running product: real message boxes and modal loops.

#include "ui/Prompter.h"

namespace kirva::ui {

class QtPrompter : public Prompter {
public:
    Button ask(const Prompt& prompt, QWidget* parent) override;
    int exec(QDialog& dialog) override;
};

}  // namespace kirva::ui
