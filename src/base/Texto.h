#pragma once

#include <QString>

// Blanks and control characters (everything up to the space) cut from both ends: what the
// users type around codes and numbers, and what SQL lines carry.
QString TrimBlanks(const QString& s);

// Upper-case containment pattern of the searches by part of a name ("%" + text + "%"); a
// backslash in the text is matched as itself.
QString PadraoContem(const QString& texto);
