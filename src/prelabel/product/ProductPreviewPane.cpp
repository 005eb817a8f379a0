// The label preview of the product pre-label screen: the current product's
// label drawn as it would print, beside the list. A row change schedules one
// render (a burst of changes, as "select all" makes, renders once); each
// product's image is kept until the next refresh, so moving back is instant.

#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include "db/Connection.h"
#include "prelabel/product/TF_PreEtiquetaProduto.h"
#include "preview/ZplPreview.h"

namespace kirva::prelabel {

namespace {

constexpr int kPaneWidth = 300;

// "3" gives 24 and "2" gives 12; all other values, an empty one included, fall back to 8.
int dotsPerMm(const std::string& resolution) { return resolution == "3" ? 24 : resolution == "2" ? 12 : 8; }

}  // namespace

void TF_PreEtiquetaProduto::buildPreview() {
    pnlPreview = new QFrame(clientArea());
    pnlPreview->setObjectName("pnlPreview");
    // The 16 extra pixels are the layout's left and right margins of 8, which leave the image
    // about kPaneWidth to fill.
    pnlPreview->setFixedWidth(kPaneWidth + 16);
    pnlPreview->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(pnlPreview);
    column->setContentsMargins(8, 8, 8, 8);
    lblPreview = new QLabel(pnlPreview);
    lblPreview->setObjectName("lblPreview");
    lblPreview->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblPreview->setWordWrap(true);
    column->addWidget(lblPreview, 1);
    // Stays hidden until FormShow restores the user's preference.
    pnlPreview->setVisible(false);

    actPreview = new QAction(this);
    actPreview->setObjectName("actPreview");
    actPreview->setCheckable(true);
    actPreview->setShortcut(QKeySequence(Qt::Key_F7));
    // F7 works while the focus is inside this screen; the action must also be added to the widget
    // for that to hold.
    actPreview->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actPreview);
    btnPreview = new QToolButton(Panel2);
    btnPreview->setObjectName("btnPreview");
    btnPreview->setDefaultAction(actPreview);
    btnPreview->setFocusPolicy(Qt::StrongFocus);
    connect(actPreview, &QAction::toggled, this, [this](bool on) { setPreviewVisible(on); });

    previewTimer_.setSingleShot(true);
    // A zero interval fires once control is back in the event loop. Each further start() restarts
    // the same timer, which is how a burst ends in one render.
    previewTimer_.setInterval(0);
    connect(&previewTimer_, &QTimer::timeout, this, [this] { refreshPreview(); });
}

QString TF_PreEtiquetaProduto::preferencesFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/kirva/preferences.ini";
}

// One key per database user, its name percent-encoded (a name may hold '/' or '=').
QString TF_PreEtiquetaProduto::previewPreferenceKey() const {
    std::string user;
    // The preference is a convenience, so a failed user lookup must not stop the screen from
    // showing; the name then stays empty in the key.
    try {
        user = db::ConnectionRegistry::instance().resolve("Data_Base")->sessionUser();
    } catch (const std::exception&) {
    }
    // QSettings reads '/' as a group separator. A user "a/b" becomes "a%2Fb" and so stays a single
    // key.
    return "ProductLabelPreview/" +
           QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(user)));
}

void TF_PreEtiquetaProduto::setPreviewVisible(bool visible) {
    // When the action is out of step, setting it emits toggled, which calls this method again with
    // the states equal. That second pass does the saving and showing, so they happen once whether
    // the call came from code or from the button.
    if (actPreview->isChecked() != visible) {
        actPreview->setChecked(visible);  // comes back here through toggled
        return;
    }
    QSettings(preferencesFile(), QSettings::IniFormat).setValue(previewPreferenceKey(), visible);
    pnlPreview->setVisible(visible);
    if (visible) schedulePreview();
}

void TF_PreEtiquetaProduto::schedulePreview() {
    if (previewVisible()) previewTimer_.start();
}

void TF_PreEtiquetaProduto::showPreview(const QImage& label, const QString& reason) {
    previewImage_ = label;
    previewReason_ = reason;
    if (label.isNull()) {
        lblPreview->setPixmap(QPixmap());
        lblPreview->setText(reason);
        return;
    }
    // The label is fitted into a box of 300 by 600 with its proportions kept: 800 by 1200 dots
    // shrinks by 0.375 to 300 by 450. Setting the pixmap also replaces a reason shown before.
    lblPreview->setPixmap(QPixmap::fromImage(
        label.scaled(kPaneWidth, kPaneWidth * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TF_PreEtiquetaProduto::refreshPreview() {
    using Problem = ProductPreLabels::LabelPreview::Problem;
    // Tested again because the pane may have been hidden between the timer's start and its firing.
    if (!previewVisible()) return;
    const std::string key = lists_.previewKey();
    // Recorded before the early returns, so it names the product last looked at even when no image
    // came of it.
    previewedKey_ = key;
    if (key.empty()) {
        showPreview({}, tr("Nenhum produto"));
        return;
    }
    // Only rendered labels are put in the cache. A product that met a problem, such as a busy
    // database, is therefore tried again the next time it becomes current.
    if (auto cached = previewCache_.find(key); cached != previewCache_.end()) {
        showPreview(cached->second, {});
        return;
    }
    const ProductPreLabels::LabelPreview label = lists_.previewLabel();
    // Each problem shows its own reason and returns, so only a label without a problem reaches the
    // renderer.
    switch (label.problem) {
        case Problem::None:
            break;
        case Problem::NoProduct:
            showPreview({}, tr("Nenhum produto"));
            return;
        case Problem::NoLayout:
            showPreview({}, tr("A linha não tem layout de pré-etiqueta de produto"));
            return;
        case Problem::InactiveLayout:
            showPreview({}, tr("O layout de pré-etiqueta está inativo"));
            return;
        case Problem::NotATemplate:
            showPreview({}, tr("O layout de pré-etiqueta não é um modelo ZPL: sem visualização"));
            return;
        case Problem::NoRow:
            showPreview({}, tr("O SQL do layout não trouxe nenhuma linha"));
            return;
        case Problem::Busy:
            showPreview({}, tr("Banco de dados ocupado: tente de novo"));
            return;
        case Problem::Failed:
            showPreview({}, tr("Erro ao montar a etiqueta:") + "\n" + QString::fromStdString(label.error));
            return;
    }
    const preview::RenderResult rendered = preview::renderZpl(label.zpl, dotsPerMm(label.resolution));
    // Counts real renders; images taken from the cache leave it unchanged.
    ++previewRenders_;
    previewCache_[key] = rendered.image;
    showPreview(rendered.image, {});
}

}  // namespace kirva::prelabel
