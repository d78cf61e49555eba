// The Alt+letter keys of a menu's entries, chosen from their captions in the
// language shown, so that each language gets keys of its own words without
// a translator marking them.
#pragma once

#include <QString>
#include <QStringList>

namespace vexo {

// `captions` (plain, in their menu's order) marked for display: the first
// letter or digit of each caption not already taken by an earlier entry
// (case-blind) gets '&'; an entry with no free character gets none. A '&'
// of the caption itself is doubled so that it shows as written.
QStringList WithMnemonics(const QStringList &captions);

// A marked caption as the user reads it: "&&" is one '&', a lone '&' goes.
QString WithoutMnemonic(const QString &marked);

} // namespace vexo
