#pragma once
// cxLocalizer: the toolkit's own texts (Qt's menus, buttons and dialogs) from a
// translation file beside the host executable. The file is INI-like: each
// [section] is one language, in file order; each line "source=translation"
// (or "Context::source=translation" for one context only). Inactive until
// activated; while active it is one of the application's translators.

#include <QString>
#include <QStringList>
#include <QTranslator>
#include <map>
#include <vector>

namespace kirva::data {

class ToolkitLocalizer : public QTranslator {
    Q_OBJECT
public:
    explicit ToolkitLocalizer(QObject* parent = nullptr);
    ~ToolkitLocalizer() override;

    // Reads the file; false when it cannot be read.
    bool loadFromFile(const QString& path);
    QStringList languages() const;
    // Index into languages(), clamped to them (-1 when the file defines none).
    void setLanguageIndex(int index);
    int languageIndex() const { return index_; }

    void activate();
    void deactivate();
    bool active() const { return active_; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

private:
    struct Language {
        QString name;
        std::map<QString, QString> texts;
    };
    std::vector<Language> languages_;
    int index_ = -1;
    bool active_ = false;
};

}  // namespace kirva::data
