#include "Teclado.h"

#include "CaixaData.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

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

// Qt's standard dialogs (files, messages, printing...) keep their own keys: Enter presses
// their default button there.
bool inStandardDialog(QWidget* w)
{
    static const char* const dialogs[] = {"QMessageBox",    "QFileDialog",  "QInputDialog",       "QProgressDialog",
                                          "QColorDialog",   "QFontDialog",  "QErrorMessage",      "QAbstractPrintDialog",
                                          "QPageSetupDialog", "QPrintPreviewDialog", "QWizard"};
    const QWidget* window = w->window();
    return std::any_of(std::begin(dialogs), std::end(dialogs), [window](const char* c) { return window->inherits(c); });
}

// Entered from the keyboard or by the program, a box selects its text so that typing
// replaces it; a click places the cursor instead.
void entering(QWidget* w, Qt::FocusReason reason)
{
    if (auto* date = qobject_cast<QDateTimeEdit*>(w))
        DigitacaoData::entra(date);
    if (reason == Qt::MouseFocusReason)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !qobject_cast<QComboBox*>(w->parentWidget()))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        spin->selectAll();
}

void move(QWidget* from, bool forward)
{
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    // A date box takes Tab for its own day, month and year: its window moves the focus on.
    QCoreApplication::sendEvent(qobject_cast<QDateTimeEdit*>(from) ? from->window() : from, &tab);
}
}  // namespace

void TTeclado::instala() { qApp->installEventFilter(this); }

bool TTeclado::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (!inPopup(w) && !inStandardDialog(w))
            entering(w, static_cast<QFocusEvent*>(event)->reason());
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    QWidget* focus = QApplication::focusWidget();
    // A key that propagates to the parents, or one that a control forwards to its inner
    // editor, is handled once, at the focused control.
    if (!focus || watched != focus || inPopup(focus) || isMemoOrButton(focus) || inStandardDialog(focus))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (auto* date = qobject_cast<QDateTimeEdit*>(focus); date && DigitacaoData::tecla(date, key))
        return true;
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
