/*
 * Builds and runs a modal message box with a large red label. MostraMensagemPadrao makes a new box
 * for each message, sets its font, text, sound flag and visible buttons, and only then runs it.
 * Showing the box triggers showEvent, which calls FormShow to start the sound and let the window
 * paint. The flag must therefore be set before the box is shown.
 */
#include "data/dialogs/TF_MensagemPadrao.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <memory>

#include "data/LibrarySettings.h"
#include "data/module/TDataModule_Library.h"
#include "ui/Prompter.h"

namespace kirva::data {

namespace {

// The data module's settings while the library is loaded, else the workstation's.
LibrarySettings currentSettings() {
    if (const TDataModule_Library* module = TDataModule_Library::instance()) return module->settings();
    return LibrarySettings();
}

}  // namespace

// The window flags leave a title bar without a close button. The sound file's name is read from
// the settings once, here, so a box keeps the name that was current when it was built.
TF_MensagemPadrao::TF_MensagemPadrao(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      PlayerErro(QString::fromStdString(currentSettings().errorSoundFile())) {
    setObjectName("F_MensagemPadrao");
    setFixedSize(710, 295);
    pnlMsg = new QFrame(this);
    pnlMsg->setObjectName("pnlMsg");
    pnlMsg->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlMsg->setLineWidth(3);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pnlMsg);

    lblMsg = new QLabel(pnlMsg);
    lblMsg->setObjectName("lblMsg");
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    QPalette palette = lblMsg->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    lblMsg->setPalette(palette);
    QFont font("Verdana");
    font.setBold(true);
    lblMsg->setFont(font);

    btnOk = new QPushButton(pnlMsg);
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    btnSim = new QPushButton(pnlMsg);
    btnSim->setObjectName("btnSim");
    btnNao = new QPushButton(pnlMsg);
    btnNao->setObjectName("btnNao");
    // OK and Sim both end with Accepted, so the result alone does not tell them apart; Não gives
    // Rejected.
    connect(btnOk, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnSim, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnNao, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSim);
    buttons->addWidget(btnNao);
    buttons->addWidget(btnOk);
    buttons->addStretch();
    auto* inner = new QVBoxLayout(pnlMsg);
    inner->setContentsMargins(12, 12, 12, 12);
    inner->addWidget(lblMsg, 1);
    inner->addLayout(buttons);
    retranslateUi();
}

void TF_MensagemPadrao::retranslateUi() {
    setWindowTitle(tr("Mensagem"));
    btnOk->setText(tr("Ok"));
    btnSim->setText(tr("&Sim"));
    btnNao->setText(tr("&Não"));
}

void TF_MensagemPadrao::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(event);
}

void TF_MensagemPadrao::showEvent(QShowEvent* event) {
    // The base class handles the event first, then the form's own step runs. This happens at each
    // showing, so a box shown twice with the flag set sounds twice.
    QDialog::showEvent(event);
    FormShow();
}

// The box is painted at once, before the operator's line goes on.
void TF_MensagemPadrao::FormShow() {
    if (DisparaSomErro) tocarSomErro();
    // Delivers whatever events are pending, not only the paint, so other handlers of this thread
    // can run inside this call.
    QCoreApplication::processEvents();
}

void TF_MensagemPadrao::tocarSomErro() { PlayerErro.play(); }

void MostraMensagemPadrao(const QString& text, int fontSize, bool playSound) {
    auto box = std::make_unique<TF_MensagemPadrao>();
    QFont font = box->lblMsg->font();
    // A point size must be positive, so zero or a negative size keeps the size the label already
    // has.
    font.setPointSize(fontSize > 0 ? fontSize : font.pointSize());
    box->lblMsg->setFont(font);
    // The engine's and the spooler's messages break lines with "\r" (and some
    // with "\r\n"); a label breaks only on "\n". Plain text always: a message
    // holding "<" is no markup.
    QString shown = text.trimmed();
    // The pair has to go first: "A\r\nB" becomes "A\nB", whereas replacing the single "\r" first
    // would give "A\n\nB", with an empty line.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box->lblMsg->setTextFormat(Qt::PlainText);
    box->lblMsg->setText(shown);
    box->DisparaSomErro = playSound;
    // The constructor leaves all three buttons visible, so the two answers of a question are
    // hidden here.
    box->btnSim->hide();
    box->btnNao->hide();
    box->btnOk->show();
    ui::prompter().exec(*box);
}

}  // namespace kirva::data
