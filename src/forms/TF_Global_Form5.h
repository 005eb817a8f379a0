#pragma once
// TF_Global_Form5 (C_Global_Form5): the bare house frame every screen starts
// from: a white tool-bar strip at the top of a fixed-size window. No behaviour.
//
// Handlers follow the forms' convention: FormCreate runs once after
// construction (createForm() calls it), FormShow when the window shows; a
// descendant that overrides one calls the base first.

#include <QDialog>
#include <QFrame>
#include <QToolBar>
#include <memory>

namespace kirva::forms {

class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    virtual void FormCreate() {}
    virtual void FormShow() {}

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QToolBar* ToolBar1;
    QFrame* Panel_Separator_1;
    QFrame* Bevel_Panel;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Captions in the active language; descendants call the base first.
    virtual void retranslateUi();
    // The area below the tool bar, where descendants place their components.
    QWidget* clientArea() const { return client_; }

private:
    QWidget* client_;
};

// Constructs a form and runs its FormCreate.
template <class Form, class... Args>
std::unique_ptr<Form> createForm(Args&&... args) {
    auto form = std::make_unique<Form>(std::forward<Args>(args)...);
    form->FormCreate();
    return form;
}

}  // namespace kirva::forms
