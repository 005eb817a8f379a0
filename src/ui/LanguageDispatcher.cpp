/*
 * Switches the application's language by replacing two translators, one for the library's texts
 * and one for Qt's own. setActiveLanguage drops the old pair, loads the new one by language code
 * and then emits languageChanged.
 */
#include "ui/LanguageDispatcher.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kirva::ui {

LanguageDispatcher::LanguageDispatcher(QObject* parent) : QObject(parent) {
    setObjectName("siLangDispatcher_Main");
}

LanguageDispatcher::~LanguageDispatcher() { removeTranslators(); }

QString LanguageDispatcher::languageName(int language) {
    switch (language) {
        case Portuguese:
            return "Portuguese";
        case Spanish:
            return "Spanish";
        case English:
            return "English";
        default:
            return {};
    }
}

QString LanguageDispatcher::languageCode(int language) {
    switch (language) {
        case Spanish:
            return "es";
        case English:
            return "en";
        default:
            // Portuguese also ends here: an empty code means no translator, so the texts appear as
            // written in the source.
            return {};
    }
}

void LanguageDispatcher::removeTranslators() {
    // Taken out of the application before being deleted, because it holds only plain pointers to
    // them.
    if (library_) QCoreApplication::removeTranslator(library_.get());
    if (toolkit_) QCoreApplication::removeTranslator(toolkit_.get());
    library_.reset();
    toolkit_.reset();
}

// Installing or removing a translator makes Qt post LanguageChange to every
// window, which hands it on to its children.
void LanguageDispatcher::setActiveLanguage(int language) {
    removeTranslators();
    active_ = language;
    const QString code = languageCode(language);
    if (!code.isEmpty()) {
        auto library = std::make_unique<QTranslator>();
        // Spanish loads ":/i18n/kirva_es.qm" and "qtbase_es". Each is kept only if it loads, and
        // one failing does not stop the other or the signal.
        if (library->load(":/i18n/kirva_" + code + ".qm")) {
            QCoreApplication::installTranslator(library.get());
            library_ = std::move(library);
        }
        auto toolkit = std::make_unique<QTranslator>();
        if (toolkit->load("qtbase_" + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(toolkit.get());
            toolkit_ = std::move(toolkit);
        }
    }
    emit languageChanged(language);
}

}  // namespace kirva::ui
