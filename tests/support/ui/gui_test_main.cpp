// Entry point of the window test programs: one QApplication for all tests of the program. Unless told otherwise
// it runs offscreen on a screen of 1366 x 768 (a station's usual; TRIBOLOG_TEST_SCREEN=WIDTHxHEIGHT picks another),
// with the fonts the tests bring (DejaVu alone),
// so that no window test depends on the fonts or screen this machine has. tests/fonts runs the window tests again
// under other font sets by setting FONTCONFIG_FILE; tests/display runs them on a real X server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace {

bool WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir settings;
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE") && settings.isValid()) {
        const QString conf = settings.filePath("fonts.conf");
        const QByteArray text =
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>"
            "<dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>" +
            QFile::encodeName(settings.filePath("cache")) +
            "</cachedir><include ignore_missing=\"yes\">/etc/fonts/conf.d</include></fontconfig>\n";
        if (WriteFile(conf, text)) qputenv("FONTCONFIG_FILE", QFile::encodeName(conf));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        QByteArray platform = "offscreen";
        const QString screen = settings.filePath("screen.json");
        int width = 1366, height = 768;
        const QStringList size = qEnvironmentVariable("TRIBOLOG_TEST_SCREEN").split('x');
        if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0) {
            width = size[0].toInt();
            height = size[1].toInt();
        }
        const QByteArray json = QString(R"({"screens": [{"name": "Station", "x": 0, "y": 0, "width": %1, "height": %2,
                                              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                                    .arg(width)
                                    .arg(height)
                                    .toUtf8();
        if (settings.isValid() && WriteFile(screen, json)) {
            platform += ":configfile=" + QFile::encodeName(screen);
        }
        qputenv("QT_QPA_PLATFORM", platform);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
