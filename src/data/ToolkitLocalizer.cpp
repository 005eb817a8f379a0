/*
 * Serves translations to Qt from a text file with one section per language. loadFromFile() fills
 * the language list, setLanguageIndex() picks the entry that translate() searches, and activate()
 * registers the object with the application. Loading and activation are independent: without a
 * chosen language each lookup simply finds nothing.
 */
#include "data/ToolkitLocalizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <algorithm>

namespace kirva::data {

ToolkitLocalizer::ToolkitLocalizer(QObject* parent) : QTranslator(parent) { setObjectName("cxLocalizer"); }

ToolkitLocalizer::~ToolkitLocalizer() { deactivate(); }

bool ToolkitLocalizer::loadFromFile(const QString& path) {
    QFile file(path);
    // An unreadable file returns before the clear, so languages loaded earlier stay in use.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    languages_.clear();
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            languages_.push_back({line.mid(1, line.size() - 2), {}});
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Skips lines without =, with nothing before it, or ahead of the first section. The first
        // = splits the line, so a source text cannot contain one; a repeated source keeps its last
        // translation.
        if (equals <= 0 || languages_.empty()) continue;
        languages_.back().texts[line.left(equals)] = line.mid(equals + 1);
    }
    // Fits the old index to the new list; the initial -1 becomes 0, which selects the first
    // language.
    setLanguageIndex(index_);
    return true;
}

QStringList ToolkitLocalizer::languages() const {
    QStringList names;
    for (const Language& language : languages_) names << language.name;
    return names;
}

void ToolkitLocalizer::setLanguageIndex(int index) {
    const int count = static_cast<int>(languages_.size());
    // The empty case comes first because std::clamp needs a valid range. With three languages, 7
    // becomes 2.
    index_ = count == 0 ? -1 : std::clamp(index, 0, count - 1);
}

void ToolkitLocalizer::activate() {
    if (active_ || QCoreApplication::instance() == nullptr) return;
    QCoreApplication::installTranslator(this);
    active_ = true;
}

void ToolkitLocalizer::deactivate() {
    if (!active_) return;
    // The application may already be gone at exit; then only the flag is reset.
    if (QCoreApplication::instance() != nullptr) QCoreApplication::removeTranslator(this);
    active_ = false;
}

// An entry for the context wins over the general one. A null string tells Qt to try the next
// translator and finally show the source text. Disambiguation and plural count are ignored.
QString ToolkitLocalizer::translate(const char* context, const char* sourceText, const char*, int) const {
    if (index_ < 0 || sourceText == nullptr) return {};
    const auto& texts = languages_[static_cast<std::size_t>(index_)].texts;
    const QString source = QString::fromUtf8(sourceText);
    if (context != nullptr) {
        const auto specific = texts.find(QString::fromUtf8(context) + "::" + source);
        if (specific != texts.end()) return specific->second;
    }
    const auto general = texts.find(source);
    return general == texts.end() ? QString() : general->second;
}

// The base class would answer for its own message data, which is not used here.
bool ToolkitLocalizer::isEmpty() const { return index_ < 0; }

}  // namespace kirva::data
