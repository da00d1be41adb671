#include "station/ui/fixed_pitch_font.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace tribolog {

QFont FixedPitchFont(const QString& family, qreal pointSize) {
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (family.trimmed().isEmpty() || !QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
    // The face it resolves to by its own name, so the font dialog can preselect it.
    font.setFamily(QFontInfo(font).family());
    if (pointSize > 0) font.setPointSizeF(pointSize);
    return font;
}

}  // namespace tribolog
