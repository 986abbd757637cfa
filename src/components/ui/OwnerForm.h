#pragma once

#include <QString>
#include <QWidget>

// The name of the screen a component sits on: its window, or the nearest TForm* widget on the way.
inline QString ownerFormName(const QWidget* component)
{
    for (const QWidget* w = component->parentWidget(); w; w = w->parentWidget())
        if (w->isWindow() || QString::fromLatin1(w->metaObject()->className()).startsWith(QStringLiteral("TForm")))
            return w->objectName();
    return QString();
}
