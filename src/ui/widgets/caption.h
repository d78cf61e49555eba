// Writing a caption into a control of whatever kind it is, so that every
// window changes its captions the same way.
#pragma once

#include <QString>

class QObject;

namespace vexo {

// A menu's title, or anything else's text. The caption keeps its place: a
// label sized to its text follows it, one given its own size (a button
// face) keeps that size, and a check box only grows.
void SetCaption(QObject *control, const QString &text);

} // namespace vexo
