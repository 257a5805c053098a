#pragma once

#include <QString>
#include <QStringList>

namespace ostrel {

// Block kinds (`ComponentType`): the text keys that name a block's picture
// and tell the compiler what a block does. They are stored as text in the
// tables and project files, so they stay plain strings.
namespace ComponentType {
inline const QString START = QStringLiteral("START");
inline const QString END = QStringLiteral("END");
inline const QString FINISH = QStringLiteral("FINISH"); // the end root's kind in the block table
inline const QString DRAGDROP = QStringLiteral("DRAGDROP");
inline const QString VARIABLE = QStringLiteral("VARIABLE");
inline const QString VAROPERATOR = QStringLiteral("VAROPERATOR");
inline const QString COUNTER = QStringLiteral("COUNTER");
inline const QString TIMER = QStringLiteral("TIMER");
inline const QString LED = QStringLiteral("LED");
inline const QString BUZZER = QStringLiteral("BUZZER");
inline const QString MOTOR = QStringLiteral("MOTOR");
inline const QString LCD = QStringLiteral("LCD");
inline const QString UART = QStringLiteral("UART");
inline const QString IFVAR = QStringLiteral("IFVAR");
inline const QString IFCNT = QStringLiteral("IFCNT");
inline const QString IFUART = QStringLiteral("IFUART");
inline const QString IFLDR = QStringLiteral("IFLDR");
inline const QString IFIR = QStringLiteral("IFIR");
inline const QString IFSENSOR = QStringLiteral("IFSENSOR");
inline const QString IFSWITCH = QStringLiteral("IFSWITCH");
inline const QString IFMOTORCNT = QStringLiteral("IFMOTORCNT");
inline const QString ELSIF = QStringLiteral("ELSIF");
inline const QString ELS = QStringLiteral("ELS");
inline const QString ENDIF = QStringLiteral("ENDIF");
inline const QString WHILE1 = QStringLiteral("WHILE1");
inline const QString WHILECNT = QStringLiteral("WHILECNT");
inline const QString ENDWHILE1 = QStringLiteral("ENDWHILE1");
inline const QString ENDWHILECNT = QStringLiteral("ENDWHILECNT");

// The 27 kinds that have a picture in the tree's image lists.
QStringList treeKinds();
// The 20 kinds the user drops from the palette, in palette order.
QStringList paletteKinds();

// IF blocks are the kinds that begin with "IF".
inline bool isIfKind(const QString& kind) { return kind.startsWith(QLatin1String("IF")); }
// Kinds that open a block whose end part closes it (IF and WHILE blocks).
inline bool isOpeningKind(const QString& kind)
{
    return isIfKind(kind) || kind.left(5) == QLatin1String("WHILE");
}
inline bool isEndPartKind(const QString& kind)
{
    return kind == ENDIF || kind == ENDWHILE1 || kind == ENDWHILECNT;
}
} // namespace ComponentType

} // namespace ostrel
