/*
 * Provides small modal tool windows for the grid, a read-only help text and a read-only sum box,
 * both centred on the primary screen. KeyCloser lets Esc, and in the sum window Enter as well,
 * close a window by accepting it.
 */
#include "GridWindows.h"

#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Parented to the dialog, so it is deleted with it; it swallows the keys it acts on.
class KeyCloser : public QObject {
public:
    explicit KeyCloser(QDialog* d, bool enterToo) : QObject(d), m_d(d), m_enter(enterToo) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Escape || (m_enter && (k == Qt::Key_Return || k == Qt::Key_Enter))) {
                m_d->accept();
                return true;
            }
        }
        return false;
    }

private:
    QDialog* m_d;
    bool m_enter;
};

}  // namespace

void CentreOnScreen(QWidget* w)
{
    // Centres on the primary screen's available area using the widget's current size, so call it
    // after sizing; with no screen the position stays as it is.
    if (QScreen* s = QGuiApplication::primaryScreen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

void ShowShortcutWindow(QWidget* parent, const QString& text)
{
    QDialog w(parent, Qt::Tool);
    w.setObjectName(QStringLiteral("FormInformacoes"));
    w.setWindowTitle(QString::fromUtf8("Informações"));
    w.resize(400, 500);
    auto* layout = new QVBoxLayout(&w);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* memo = new QPlainTextEdit(&w);
    memo->setObjectName(QStringLiteral("MemoAtalhos"));
    memo->setReadOnly(true);
    memo->setPlainText(text);
    layout->addWidget(memo);
    CentreOnScreen(&w);
    w.exec();
}

void ShowSumWindow(QWidget* parent, const QString& text)
{
    QDialog w(parent, Qt::Tool);
    w.setObjectName(QStringLiteral("FormSoma"));
    w.setWindowTitle(QStringLiteral("Soma"));
    w.resize(200, 120);
    auto* ed = new QLineEdit(&w);
    ed->setObjectName(QStringLiteral("edSoma"));
    ed->setReadOnly(true);
    ed->setGeometry(0, 0, 200, 30);
    ed->setText(text);
    // Installed on the line edit too, since the focused read-only box receives the keys before the
    // window does.
    auto* closer = new KeyCloser(&w, true);
    w.installEventFilter(closer);
    ed->installEventFilter(closer);
    CentreOnScreen(&w);
    ed->setFocus();
    w.exec();
}
