/*
 * Maps the system's message calls onto modal QMessageBox dialogs parented to the active window.
 * Button texts are fixed in Portuguese, and line breaks are normalised before display.
 */
#include "MessageBoxSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
QMessageBox::Icon iconOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    // None, and any value outside the switch, give a box without an icon.
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The system's texts break lines with "\r" or "\r\n".
QString linhas(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The pair is replaced first, so "\r\n" becomes one line break rather than two.
    text.replace(u'\r', u'\n');
    return text;
}
}  // namespace

void MessageBoxSink::show(const QString& caption, const QString& text, MsgIcon icon)
{
    QMessageBox box(iconOf(icon), caption, linhas(text), QMessageBox::NoButton, QApplication::activeWindow());
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

bool MessageBoxSink::ask(const QString& caption, const QString& text, MsgDefault defaultButton)
{
    QMessageBox box(QMessageBox::Question, caption, linhas(text), QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    box.setDefaultButton(defaultButton == MsgDefault::Yes ? yes : no);
    // Esc or closing the box counts as Não, so ask returns true only when Sim was chosen, by click
    // or by Enter when Sim is the default.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}
