/*
 * Shows an unhandled error in a frameless window, with the text the database gives for it in a
 * read-only memo. Translate is the entry point and takes one of two paths by the message. The
 * ordinary path stores the technical text, fills Memo1 from a query and runs the window modally;
 * the accounting path runs the database's inconsistency routines around an optional report and
 * does not show this window. The constructor builds the button and the menu actions without texts,
 * and retranslateUi supplies them, at the start and again when the language changes.
 */
#include "data/dialogs/TF_Erro.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QStringList>

#include "data/DataBase.h"
#include "db/Query.h"
#include "ui/Prompter.h"

namespace kirva::data {

namespace {

// Neutral artwork of the product's sizes: a soft background and a warning sign.
QPixmap backgroundPicture(QSize size) {
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(0xE8, 0xEE, 0xF8));
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QPen(QColor(0x1F, 0x3A, 0x70), 2));
    // Keeps the two-pixel pen inside the pixmap: on a 479 by 208 picture the frame starts at (1,
    // 1) and measures 476 by 205.
    painter.drawRect(picture.rect().adjusted(1, 1, -2, -2));
    return picture;
}

QPixmap iconPicture() {
    QPixmap picture(48, 48);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1F, 0x3A, 0x70));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(2, 2, 44, 44));
    painter.setPen(Qt::white);
    QFont font("Sans", 24, QFont::Bold);
    painter.setFont(font);
    painter.drawText(QRectF(2, 2, 44, 44), Qt::AlignCenter, "!");
    return picture;
}

}  // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("F_Erro");
    setFixedSize(479, 208);
    auto* background = new QLabel(this);
    background->setObjectName("Image1");
    background->setGeometry(rect());
    background->setPixmap(backgroundPicture(size()));
    auto* icon = new QLabel(this);
    icon->setObjectName("Image2");
    icon->setGeometry(14, 12, 48, 48);
    icon->setPixmap(iconPicture());

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setGeometry(76, 16, 388, 136);
    Memo1->setStyleSheet("QPlainTextEdit { color: navy; background: transparent; }");
    // Turns off the memo's built-in edit menu; a right click now only emits
    // customContextMenuRequested, which is connected below to PopupMenu1.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setGeometry(374, 166, 90, 30);
    SpeedButton1->setStyleSheet("QToolButton { color: navy; font-weight: bold; }");
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    Copiarinformaestcnicas1->setObjectName("Copiarinformaestcnicas1");
    connect(Copiarinformaestcnicas1, &QAction::triggered, this, [this] { Copiarinformaestcnicas1Click(); });
    Fechar1 = PopupMenu1->addAction(QString());
    Fechar1->setObjectName("Fechar1");
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // The window gets the action as well as the menu, so Return and Enter close the box without
    // the popup menu being open.
    addAction(Fechar1);
    connect(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
    // Comes last because it writes to the button and to both actions, which must exist by then.
    retranslateUi();
}

void TF_Erro::retranslateUi() {
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
}

void TF_Erro::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(event);
}

void TF_Erro::Translate(QObject*, const std::exception& error) {
    const std::string message = error.what();
    // The marker is searched for anywhere in the text, with exact case. The accounting branch
    // leaves sMensagemTecnica and Memo1 with their earlier contents.
    if (message.find("CTB_ONLINE") == std::string::npos) {
        sMensagemTecnica = QString::fromStdString(message);
        showUserText(message);
    } else {
        processAccountingFailure();
    }
}

// The user's text comes from the database; a failure of that query is not caught here.
void TF_Erro::showUserText(const std::string& technicalMessage) {
    {
        // The enclosing block ends this query before the window opens, so it is not held while the
        // user reads. The technical message travels as a bound value, so quotes in it cannot alter
        // the statement.
        db::Query q(connectionFor(kDataBase));
        q.setSql("select kirva.pkg_erro.mensagem_erro(:1) mensagem from dual");
        q.bindString("1", technicalMessage);
        q.open();
        Memo1->setPlainText(QString::fromStdString(q.field("mensagem").asString()));
    }
    ui::prompter().exec(*this);
}

void TF_Erro::processAccountingFailure() {
    {
        // Stands outside the try below: if this call throws, neither the report nor the clearing
        // runs.
        db::Query store(connectionFor(kDataBase));
        store.setSql("BEGIN  KIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
        store.execute();
    }
    // Shared by the normal and the failing exit, so the table is emptied whether or not the report
    // worked.
    auto clear = [] {
        db::Query q(connectionFor(kDataBase));
        q.setSql(
            "BEGIN  KIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
            "KIRVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
        q.execute();
    };
    try {
        // Without a factory, or when the factory returns null, the report is skipped and the
        // clearing still follows. The report lives inside the try, so it is destroyed before
        // clear() runs on either path.
        std::unique_ptr<AccountingReport> report = reportFactory_ ? reportFactory_() : nullptr;
        if (report) {
            report->reopenList();
            if (!report->listEmpty()) report->showModal();
        }
    } catch (...) {
        clear();
        throw;
    }
    clear();
}

void TF_Erro::SpeedButton1Click() { done(QDialog::Accepted); }

void TF_Erro::Copiarinformaestcnicas1Click() {
    // The clipboard gets the memo's text and the technical text under their headings, with an
    // empty line between them. Each entry ends in a line break, the last one too.
    const QStringList lines{"****** Mensagem Exibida ******", Memo1->toPlainText(), QString(),
                            "****** Mensagem Técnica ******", sMensagemTecnica};
    QString text;
    for (const QString& line : lines) text += line + "\n";
    QApplication::clipboard()->setText(text);
}

}  // namespace kirva::data
