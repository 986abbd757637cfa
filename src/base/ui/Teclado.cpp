#include "Teclado.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
bool isMemoOrButton(QWidget* w)
{
    return qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractButton*>(w);
}

// Plain input boxes; everything else draws itself and keeps the arrows.
bool isPlainInput(QWidget* w)
{
    if (qobject_cast<QComboBox*>(w))
        return false;
    if (qobject_cast<QLineEdit*>(w))
        return !qobject_cast<QComboBox*>(w->parentWidget());
    return qobject_cast<QAbstractSpinBox*>(w) != nullptr;
}

// A list popped up by a combo box: its keys choose the item.
bool inPopup(QWidget* w) { return w->window()->windowFlags().testFlag(Qt::Popup); }

void move(QWidget* from, bool forward)
{
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(from, &tab);
}
}  // namespace

void TTeclado::instala() { qApp->installEventFilter(this); }

bool TTeclado::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    QWidget* focus = QApplication::focusWidget();
    // A key that propagates to the parents, or one that a control forwards to its inner
    // editor, is handled once, at the focused control.
    if (!focus || watched != focus || inPopup(focus) || isMemoOrButton(focus))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        move(focus, true);
        return true;
    case Qt::Key_Down:
        if (!isPlainInput(focus))
            return false;
        move(focus, true);
        return true;
    case Qt::Key_Up:
        // A box that opens a lookup with Up says so with this property.
        if (!isPlainInput(focus) || focus->property("teclaAcimaPropria").toBool())
            return false;
        move(focus, false);
        return true;
    default:
        return false;
    }
}
