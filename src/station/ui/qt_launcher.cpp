#include "station/ui/qt_launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QUrl>

#include "base/file_util.h"
#include "base/text_codec.h"
#include "station/site_settings.h"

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

// The station's environment less what only the station may know (the mail password).
QProcessEnvironment ChildEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QString::fromLatin1(kSmtpPasswordVariable));
    return environment;
}

bool StartDetached(const QString& program, const QStringList& arguments, const QString& directory = QString()) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(ChildEnvironment());
    if (!directory.isEmpty()) process.setWorkingDirectory(directory);
    return process.startDetached();
}

// The desktop's handler for a document or address (xdg-open), started like every other program.
bool OpenWithDesktop(const QString& target) {
    return StartDetached(QStringLiteral("xdg-open"), {target});
}

}  // namespace

bool QtLauncher::StartProgram(const std::string& program, const std::vector<std::string>& arguments, bool) {
    // A desktop program decides its own window state; there is no portable way to ask for a minimised one.
    QString path = FromCp1252(ResolvePath(program));
    if (path.isEmpty()) return false;
    QStringList args;
    for (const auto& a : arguments) args << FromCp1252(a);
    return StartDetached(path, args);
}

bool QtLauncher::StartBatchFile(const std::string& path) {
    std::string resolved = ResolvePath(path);
    if (!FileExists(resolved)) return false;
    QString file = FromCp1252(resolved);
    // Batch files run in their own folder, as the site wrote them to.
    return StartDetached("/bin/sh", {file}, QFileInfo(file).absolutePath());
}

bool QtLauncher::OpenDocument(const std::string& pathOrUrl) {
    QString text = FromCp1252(pathOrUrl).trimmed();
    if (text.isEmpty()) return false;
    if (HasUrlScheme(text)) return OpenWithDesktop(QUrl(text).toString());
    std::string resolved = ResolvePath(Utf8ToCp1252(text.toStdString()));
    if (!FileExists(resolved)) return false;
    return OpenWithDesktop(QFileInfo(FromCp1252(resolved)).absoluteFilePath());
}

}  // namespace tribolog
