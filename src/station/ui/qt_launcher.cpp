#include "station/ui/qt_launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "station/file_util.h"
#include "station/text_codec.h"

namespace tribolog {

namespace {

QString FromCp1252(const std::string& text) {
    return QString::fromStdString(Cp1252ToUtf8(text));
}

// "http://...", "mailto:..." and the like; a Linux path never has a scheme.
bool HasUrlScheme(const QString& text) {
    int colon = text.indexOf(':');
    if (colon < 2) return false;
    for (int i = 0; i < colon; ++i) {
        QChar c = text[i];
        if (!(c.isLetterOrNumber() || c == '+' || c == '-' || c == '.')) return false;
    }
    return text[0].isLetter();
}

}  // namespace

bool QtLauncher::StartProgram(const std::string& program, const std::vector<std::string>& arguments, bool) {
    // A desktop program decides its own window state; there is no portable way to ask for a minimised one.
    QString path = FromCp1252(ResolvePath(program));
    if (path.isEmpty()) return false;
    QStringList args;
    for (const auto& a : arguments) args << FromCp1252(a);
    return QProcess::startDetached(path, args);
}

bool QtLauncher::StartBatchFile(const std::string& path) {
    std::string resolved = ResolvePath(path);
    if (!FileExists(resolved)) return false;
    QString file = FromCp1252(resolved);
    // Batch files run in their own folder, as the site wrote them to.
    return QProcess::startDetached("/bin/sh", {file}, QFileInfo(file).absolutePath());
}

bool QtLauncher::OpenDocument(const std::string& pathOrUrl) {
    QString text = FromCp1252(pathOrUrl).trimmed();
    if (text.isEmpty()) return false;
    if (HasUrlScheme(text)) return QDesktopServices::openUrl(QUrl(text));
    std::string resolved = ResolvePath(Utf8ToCp1252(text.toStdString()));
    if (!FileExists(resolved)) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(FromCp1252(resolved)).absoluteFilePath()));
}

}  // namespace tribolog
