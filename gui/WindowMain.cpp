/*
 * Registers with Qt, for two font families, the replacements to try in the listed order when that
 * family is not installed.
 */
#include "WindowMain.h"

#include <QFont>

void InstallFontStandIns() {
  QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                             {QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("DejaVu Sans Condensed"),
                              QStringLiteral("Liberation Sans")});
  QFont::insertSubstitutions(QStringLiteral("Courier New"),
                             {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
}
