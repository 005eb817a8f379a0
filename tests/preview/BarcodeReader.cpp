/*
 * Reads a rendered label back through the external zbarimg program and measures where its dark
 * dots lie. readBarcodes looks the program up, writes the framed label to a temporary PNG and
 * splits the program's output into lines; when a step fails it records a test failure and returns
 * an empty list. darkBounds works alone on the pixel bytes, so its image must hold one grey byte
 * per dot.
 */
#include "BarcodeReader.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace kirva::preview::test {

std::string zbarimgPath() { return QStandardPaths::findExecutable(QStringLiteral("zbarimg")).toStdString(); }

std::vector<std::string> readBarcodes(const QImage& image) {
    const std::string zbarimg = zbarimgPath();
    if (zbarimg.empty()) {
        ADD_FAILURE() << "zbarimg is missing: install zbar-tools (scripts/packages.sh)";
        return {};
    }
    QImage framed(image.width() + 80, image.height() + 80, QImage::Format_Grayscale8);
    framed.fill(255);
    // The painter is a temporary, so it has finished drawing when the statement ends and the image
    // can be saved.
    QPainter(&framed).drawImage(40, 40, image);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("label.png"));
    if (!framed.save(file, "PNG")) {
        ADD_FAILURE() << "cannot write " << file.toStdString();
        return {};
    }
    QProcess process;
    process.start(QString::fromStdString(zbarimg), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << "zbarimg did not finish";
        return {};
    }
    std::vector<std::string> found;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
        if (!line.isEmpty()) found.push_back(line.toStdString());
    return found;
}

QRect darkBounds(const QImage& image, const QRect& area) {
    const QRect within = area.intersected(image.rect());
    // The box starts inside out, so the first dark dot sets all four sides; with no dark dot left
    // stays beyond right.
    int left = within.right() + 1, right = within.left() - 1, top = within.bottom() + 1,
        bottom = within.top() - 1;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = within.left(); x <= within.right(); ++x)
            if (line[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return left > right ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace kirva::preview::test
