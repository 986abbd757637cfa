#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

namespace {
int coresDistintas(const QImage& image)
{
    QSet<QRgb> cores;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            cores.insert(image.pixel(x, y));
    return cores.size();
}

// Pixels dark enough to be text: the style's frames and placeholders are far lighter.
int pixelsDeTexto(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 100;
    return n;
}
}  // namespace

// The program itself, on the demo data: `Vortan --screenshot DIR` renders its screens.
TEST(ScreenshotTest, ProgramRendersLoginAndMenuFromTheDemoData)
{
    TestDatabase order("order", true);
    TestDatabase erp("erp", true);
    QTemporaryDir dir;
    const QString ini = dir.filePath("vortan.ini");
    {
        QSettings s(ini, QSettings::IniFormat);
        writeProgramProfiles(s, order, erp);
    }
    QProcess vortan;
    vortan.setProcessChannelMode(QProcess::MergedChannels);
    vortan.start(VORTAN_EXE, {"--config", ini, "--screenshot", dir.filePath("shots")});
    ASSERT_TRUE(vortan.waitForFinished(60000));
    const QString output = QString::fromUtf8(vortan.readAll());
    ASSERT_EQ(vortan.exitCode(), 0) << output.toStdString();
    const QImage loginShot(dir.filePath("shots/login.png"));
    const QImage menuShot(dir.filePath("shots/menu.png"));
    ASSERT_FALSE(loginShot.isNull());
    ASSERT_FALSE(menuShot.isNull());
    EXPECT_EQ(menuShot.size(), QSize(1280, 800));
    EXPECT_GE(loginShot.width(), 480);
    // A blank render passes the sizes: the menu shows icons, the promotion picture and
    // antialiased text, and the login's captions leave about 700 dark pixels.
    EXPECT_GT(coresDistintas(menuShot), 100);
    EXPECT_GT(pixelsDeTexto(loginShot), 300);
}
