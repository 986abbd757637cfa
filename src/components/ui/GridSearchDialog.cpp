/*
 * Builds a modal search dialog laid out in dialog units, with an optional operator combo, an
 * editable value combo listing column names, a hidden second box for "Entre", and OK and Cancela
 * buttons. Each printable key or paste typed into either box goes through the dialog's event
 * filter, which asks FilterKey to accept, drop or replace it under a filter chosen by the column
 * kind. accept() validates the collected Input and keeps the dialog open on error, moving the
 * focus to the box at fault. ExecSearchDialog turns the Input into a Request only when the dialog
 * is accepted.
 */
#include "GridSearchDialog.h"

#include "GridWindows.h"
#include "Messages.h"

#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace searchdialog;

namespace {

// The value box keeps the caret after the typed key, whatever the focus reason.
class CaretEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        // After the base handling, the selection is dropped and the caret goes to the end, so a
        // typed key appends to the text instead of replacing a selection made on focus.
        QLineEdit::focusInEvent(e);
        deselect();
        end(false);
    }
};

class SearchDialog : public QDialog {
public:
    SearchDialog(QWidget* parent, const QString& caption, const QString& prompt, ColumnKind kind,
                 const QStringList& fieldNames, bool advanced, const QString& initial)
        : QDialog(parent), m_kind(kind), m_advanced(advanced)
    {
        setObjectName(QStringLiteral("DlgPesquisa"));
        setWindowTitle(caption);
        setProperty("tag", int(kind));
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

        // dialog units, as a standard input box measures them
        const QFontMetrics fm(font());
        // The average character width is taken over 52 letters; dx counts 4 units per average
        // width and dy 8 units per font height, both rounded. For example, avg 7.0 gives dx(164) =
        // int(287.0 + 0.5) = 287, and a height of 16 gives dy(6) = int(12.0 + 0.5) = 12.
        const double avg = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
        auto dx = [&](int n) { return int(n * avg / 4.0 + 0.5); };
        auto dy = [&](int n) { return int(n * fm.height() / 8.0 + 0.5); };
        const int left = dx(8), width = dx(164);
        int y = dy(6);

        // Outside advanced mode m_operators stays null, and input(), eventFilter and the connect
        // at the end all test for that.
        if (advanced) {
            m_operators = new QComboBox(this);
            m_operators->setObjectName(QStringLiteral("CbOperador"));
            m_operators->addItems(Operators());
            m_operators->setCurrentIndex(DefaultOperator(kind));
            m_operators->setGeometry(left, y, width, m_operators->sizeHint().height());
            y += m_operators->sizeHint().height() + dy(4);
        }
        auto* label = new QLabel(prompt, this);
        label->setObjectName(QStringLiteral("LbPrompt"));
        label->setWordWrap(true);
        label->setMaximumWidth(width);
        // heightForWidth can be non-positive; in that case the label gets one line of font height.
        label->setGeometry(left, y, width, label->heightForWidth(width) > 0 ? label->heightForWidth(width) : fm.height());
        y += label->height() + dy(4);

        m_value = new QComboBox(this);
        m_value->setObjectName(QStringLiteral("CbValor"));
        m_value->setProperty("tag", 1);
        m_value->setEditable(true);
        // NoInsert keeps Enter from adding the typed text to the column list, and removing the
        // completer stops typing from being completed to a column name.
        m_value->setLineEdit(new CaretEdit(m_value));
        m_value->setInsertPolicy(QComboBox::NoInsert);
        m_value->setCompleter(nullptr);
        m_value->addItems(fieldNames);
        // An index of -1 starts the box empty instead of on the first column name;
        // setupValueControl may then put the initial text in.
        m_value->setCurrentIndex(-1);
        m_value->setGeometry(left, y, width, m_value->sizeHint().height());
        y += m_value->sizeHint().height() + dy(4);
        // One filter, chosen by column kind, serves both boxes.
        m_filter = FilterFor(kind);
        setupValueControl(m_value->lineEdit(), kind, initial);
        m_value->lineEdit()->installEventFilter(this);

        // The second box is always created but starts hidden; its height is reserved only in
        // advanced mode, where operatorChanged can show it.
        m_second = new QLineEdit(this);
        m_second->setObjectName(QStringLiteral("EdValor2"));
        m_second->setProperty("tag", 2);
        m_second->setGeometry(left, y, width, m_second->sizeHint().height());
        m_second->setVisible(false);
        setupValueControl(m_second, kind, QString());
        m_second->installEventFilter(this);
        if (advanced)
            y += m_second->sizeHint().height() + dy(4);

        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("BtnOK"));
        ok->setDefault(true);
        auto* cancel = new QPushButton(QStringLiteral("Cancela"), this);
        cancel->setObjectName(QStringLiteral("BtnCancela"));
        const int bw = dx(50), bh = dy(14);
        // The two buttons are centred on dx(90), half the dialog width of dx(180), with 2 units of
        // gap on each side.
        ok->setGeometry(dx(90) - bw - dx(2), y + dy(4), bw, bh);
        cancel->setGeometry(dx(90) + dx(2), y + dy(4), bw, bh);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        setFixedSize(dx(180), y + dy(4) + bh + dy(8));
        CentreOnScreen(this);

        // Connecting only after every box exists means the setCurrentIndex call above cannot reach
        // operatorChanged while m_value and m_second are still null.
        if (m_operators)
            connect(m_operators, &QComboBox::currentIndexChanged, this, [this](int) { operatorChanged(); });
    }

    // Both the OK button and the default Enter key end up here; Validate reports which box is at
    // fault through inSecond.
    void accept() override
    {
        Input in = input();
        bool inSecond = false;
        const QString error = Validate(in, inSecond);
        if (!error.isEmpty()) {
            Mensagem(error, QString::fromUtf8("Atenção"), MsgIcon::Warning);
            if (inSecond)
                m_second->setFocus();
            else
                m_value->setFocus();
            return;
        }
        QDialog::accept();
    }

    Input input() const
    {
        Input in;
        in.advanced = m_advanced;
        in.operatorIndex = m_operators ? m_operators->currentIndex() : 0;
        in.value = m_value->currentText();
        in.second = m_second->text();
        in.kind = m_kind;
        const int idx = m_value->currentIndex();
        // Counts as a picked column only in advanced mode, when the text equals the selected list
        // entry, so text typed or edited away from a column name is treated as a value.
        in.otherColumnPicked = m_advanced && idx >= 0 && m_value->itemText(idx) == m_value->currentText();
        return in;
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        // The value box takes the focus on show and again on each activation, with the caret at
        // the end.
        focusValue();
    }

    bool event(QEvent* e) override
    {
        const bool r = QDialog::event(e);
        if (e->type() == QEvent::WindowActivate)
            focusValue();
        return r;
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return QDialog::eventFilter(watched, e);
        auto* ke = static_cast<QKeyEvent*>(e);
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit)
            return false;
        const bool paste = ke->matches(QKeySequence::Paste);
        const QString text = ke->text();
        // Pastes always go on; other keys with no text, a control character, Ctrl or Alt are left
        // to the box's normal handling.
        if (!paste && (text.isEmpty() || text[0].unicode() < 32 || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))))
            return false;
        const bool arrayChosen = m_operators && m_operators->currentIndex() == kArray;
        // A paste is handed to FilterKey as a fixed character with the paste flag set, along with
        // the current text, which box is being typed in, and whether the array operator is chosen.
        const KeyDecision d = FilterKey(m_filter, paste ? QChar(22) : text[0], paste, edit->text(), edit == m_second,
                                        arrayChosen);
        // A rejected key is swallowed; a replacement is inserted in its place and the original key
        // is swallowed.
        if (!d.accept)
            return true;
        if (!d.replacement.isNull()) {
            edit->insert(QString(d.replacement));
            return true;
        }
        return false;
    }

private:
    void setupValueControl(QLineEdit* box, ColumnKind kind, const QString& initial)
    {
        // The maximum length depends on the kind; blank initial text clears the box, and non-blank
        // text is shown only when InitialTextShown allows it.
        box->setMaxLength(MaxLengthFor(kind));
        if (TrimBlanks(initial).isEmpty())
            box->clear();
        else if (InitialTextShown(kind, initial))
            box->setText(initial);
    }

    void focusValue()
    {
        m_value->setFocus();
        m_value->lineEdit()->deselect();
        m_value->lineEdit()->end(false);
    }

    void operatorChanged()
    {
        const QString current = m_value->currentText();
        // The value box's limit is raised to 255 for every operator, and the text read beforehand
        // is put back; the second box appears only for kEntre.
        m_value->lineEdit()->setMaxLength(255);
        m_value->setEditText(current);
        m_second->setVisible(m_operators->currentIndex() == kEntre);
    }

    ColumnKind m_kind;
    bool m_advanced;
    KeyFilter m_filter = KeyFilter::None;
    QComboBox* m_operators = nullptr;
    QComboBox* m_value = nullptr;
    QLineEdit* m_second = nullptr;
};

}  // namespace

bool ExecSearchDialog(QWidget* parent, const QString& caption, const QString& prompt, ColumnKind kind,
                      const QStringList& fieldNames, bool advanced, const QString& initial, Request& out)
{
    SearchDialog dialog(parent, caption, prompt, kind, fieldNames, advanced, initial);
    // On cancel `out` is left as it was and false is returned.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    out = Result(dialog.input());
    return true;
}
