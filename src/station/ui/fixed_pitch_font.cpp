#include "station/ui/fixed_pitch_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QList>

namespace tribolog {

namespace {

// Whether every character the reports and the log use (printable ASCII) has the same advance: what the columns
// need. A face's own fixed-pitch flag is not asked, since fontconfig reports some monospaced faces (Noto Sans
// Mono) as proportional.
bool KeepsColumns(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(QLatin1Char('M'));
    if (width <= 0) return false;
    for (char c = ' '; c <= '~'; ++c) {
        if (qAbs(metrics.horizontalAdvance(QLatin1Char(c)) - width) > 0.01) return false;
    }
    return true;
}

QFont Family(const QString& family) {
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

}  // namespace

QFont FixedPitchFont(const QString& family, qreal pointSize) {
    // The configured face first, then faces that read well on screen, then whatever the system calls fixed.
    QList<QFont> candidates;
    if (!family.trimmed().isEmpty()) candidates << Family(family);
    for (const char* good : {"DejaVu Sans Mono", "Noto Sans Mono", "Liberation Mono"}) {
        candidates << Family(QString::fromLatin1(good));
    }
    candidates << QFontDatabase::systemFont(QFontDatabase::FixedFont) << Family(QStringLiteral("monospace"));
    QFont font = candidates.back();
    for (const QFont& candidate : candidates) {
        if (KeepsColumns(candidate)) {
            font = candidate;
            break;
        }
    }
    // The face it resolves to by its own name, so the font dialog can preselect it.
    font.setFamily(QFontInfo(font).family());
    if (pointSize > 0) font.setPointSizeF(pointSize);
    return font;
}

}  // namespace tribolog
