#pragma once
// QAbstractItemModelTester for GoogleTest: the tester reports through
// warnings of its logging category, which this checker collects; a test
// asserts there were none.
// (The tester's QtTest mode would fail silently inside a gtest test.)

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QStringList>
#include <cstring>
#include <memory>
#include <vector>

namespace kirva::test {

class ModelChecker {
public:
    ModelChecker() {
        previous_ = qInstallMessageHandler(&ModelChecker::collect);
        previous() = previous_;
    }
    ~ModelChecker() {
        testers_.clear();
        qInstallMessageHandler(previous_);
    }
    ModelChecker(const ModelChecker&) = delete;
    ModelChecker& operator=(const ModelChecker&) = delete;

    void watch(QAbstractItemModel* model) {
        testers_.push_back(std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Warning));
    }
    // Forgets the tester of a model about to be destroyed.
    void forget(QAbstractItemModel* model) {
        std::erase_if(testers_, [model](const auto& t) { return t->model() == model; });
    }
    QStringList problems() const { return messages(); }

private:
    static QStringList& messages() {
        static QStringList list;
        return list;
    }
    // Only the tester's own reports count; other warnings (the platform's) go on as before.
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (context.category != nullptr && std::strcmp(context.category, "qt.modeltest") == 0) {
            if (type != QtDebugMsg && type != QtInfoMsg) messages() << text;
            return;
        }
        if (previous() != nullptr) previous()(type, context, text);
    }
    static QtMessageHandler& previous() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    QtMessageHandler previous_ = nullptr;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers_;

public:
    static void clear() { messages().clear(); }
};

}  // namespace kirva::test
