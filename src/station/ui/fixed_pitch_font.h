#pragma once
// The font of column text on screen and on paper (reports, the log, the schedule, the test results): the
// configured family when it resolves to a fixed-pitch face, else the system's fixed-pitch font. "Courier" is often
// only a fontconfig alias, and a proportional face would break every column.

#include <QFont>
#include <QString>

namespace tribolog {

// `pointSize` is applied when above 0.
QFont FixedPitchFont(const QString& family, qreal pointSize = 0);

}  // namespace tribolog
