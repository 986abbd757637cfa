#include "Settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// Settings files are edited by hand at head office: values must read back as typed.
TEST(SettingsTest, PasswordsReadBackAsTyped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vortan.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[main]\n"
            "password=ab,cd,ef\n"
            "user=\"rep;1\"\n"
            "[erp]\n"
            "password=\"x,y;z\"\n");
    f.close();
    Settings::load(path);

    const ConnectionProfile main = Settings::mainProfile();
    EXPECT_EQ(main.password, "ab,cd,ef");
    EXPECT_EQ(main.user, "rep;1");
    EXPECT_EQ(main.database, "zovodozavu_") << "a key left out takes its default";
    EXPECT_EQ(Settings::erpProfile().base.password, "x,y;z");
}
