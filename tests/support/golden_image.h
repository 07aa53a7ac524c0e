// Test helper: compares a picture with its golden PNG in the test data
// folder. Each channel may differ by `tolerance`; up to `allowed_pixels`
// pixels may differ by more (points that fall on a cell's very edge). With
// SOLVANE_UPDATE_GOLDEN set the golden picture is written instead. On a
// mismatch the actual picture is written into the test output folder as
// <name>.actual.png and the message names it.
#pragma once

#include <QImage>
#include <QString>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

inline ::testing::AssertionResult matches_golden_png(const QImage& actual, const std::string& name,
                                                     int tolerance, int allowed_pixels)
{
    const char* data = std::getenv("SOLVANE_TEST_DATA");
    const std::string golden = std::string(data ? data : "tests/data") + "/" + name + ".png";
    if (std::getenv("SOLVANE_UPDATE_GOLDEN")) {
        if (!actual.save(QString::fromStdString(golden)))
            return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess();
    }
    QImage expected(QString::fromStdString(golden));
    if (expected.isNull())
        return ::testing::AssertionFailure() << "missing " << golden;
    expected = expected.convertToFormat(QImage::Format_RGB32);
    const QImage shown = actual.convertToFormat(QImage::Format_RGB32);
    int beyond = 0;
    for (int y = 0; y < shown.height() && expected.size() == shown.size(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y), e = expected.pixel(x, y);
            beyond += std::abs(qRed(a) - qRed(e)) > tolerance ||
                      std::abs(qGreen(a) - qGreen(e)) > tolerance ||
                      std::abs(qBlue(a) - qBlue(e)) > tolerance;
        }
    if (expected.size() == shown.size() && beyond <= allowed_pixels)
        return ::testing::AssertionSuccess();
    const char* output = std::getenv("SOLVANE_TEST_OUTPUT");
    std::string file = name.substr(name.rfind('/') + 1);
    const std::string out = std::string(output ? output : ".") + "/" + file + ".actual.png";
    shown.save(QString::fromStdString(out));
    return ::testing::AssertionFailure()
           << beyond << " pixels differ from " << golden << "; see " << out;
}
