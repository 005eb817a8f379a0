#pragma once
// siLangDispatcher_Main: the language every screen follows, numbered from 1
// (1 Portuguese, the source language; 2 Spanish; 3 English). Changing it swaps
// the library's translator (and Qt's own texts when the system has them);
// Qt then sends LanguageChange to every widget and screens retranslate.
// Any number is accepted: one without a translation shows the source texts.

#include <QObject>
#include <QString>
#include <memory>

class QTranslator;

namespace kirva::ui {

class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    enum Language { Portuguese = 1, Spanish = 2, English = 3 };

    explicit LanguageDispatcher(QObject* parent = nullptr);
    ~LanguageDispatcher() override;

    int activeLanguage() const { return active_; }
    void setActiveLanguage(int language);

    // "Portuguese", "Spanish", "English"; empty for other numbers.
    static QString languageName(int language);
    // "es", "en"; empty for Portuguese and unknown numbers.
    static QString languageCode(int language);

signals:
    void languageChanged(int language);

private:
    void removeTranslators();
    int active_ = Portuguese;
    std::unique_ptr<QTranslator> library_;
    std::unique_ptr<QTranslator> toolkit_;
};

}  // namespace kirva::ui
