/*
 * Builds and runs the modal column-configuration window: a checkable list filled from the store,
 * three buttons that end the dialog with codes 2, 3 and 4, and one key filter shared by the dialog
 * and the list. Each item's sub-total mark is kept in a custom data role and shown as gray italic
 * text. fillList and readList convert between ChecklistItem and list items, where the mark is the
 * negation of `enabled`. The exec result is mapped to a ColumnConfigChoice, and only Save writes
 * the list back into `chosen`.
 */
#include "GridColumnConfig.h"

#include "Texto.h"
#include "UnitBase.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Data role holding the sub-total mark as a bool; readList reads it back and F3 flips it.
constexpr int kSubTotalRole = Qt::UserRole + 1;

// Stores the mark and mirrors it on screen: gray italic when marked, default brush and upright
// font when not, so toggling twice restores the original look.
void setSubTotalMark(QListWidgetItem* item, bool marked)
{
    item->setData(kSubTotalRole, marked);
    item->setForeground(marked ? QBrush(Qt::gray) : QBrush());
    QFont f = item->font();
    f.setItalic(marked);
    item->setFont(f);
}

// Clears the list before refilling it, so it can be called again after Delete without duplicating
// rows; an item with enabled false comes in marked as sub-total.
void fillList(QListWidget* list, const QList<ChecklistItem>& items)
{
    list->clear();
    for (const ChecklistItem& c : items) {
        auto* item = new QListWidgetItem(c.text, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(c.checked ? Qt::Checked : Qt::Unchecked);
        setSubTotalMark(item, !c.enabled);
    }
}

// Inverse of fillList: enabled is the negation of the mark, so filling and then reading gives back
// the same text, check state and enabled flag.
QList<ChecklistItem> readList(const QListWidget* list)
{
    QList<ChecklistItem> items;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        items.append({item->text(), item->checkState() == Qt::Checked, !item->data(kSubTotalRole).toBool()});
    }
    return items;
}

// Parented to the dialog, so it is destroyed with it; returning true from the filter swallows the
// key.
class ConfigKeys : public QObject {
public:
    ConfigKeys(QDialog* d, QListWidget* list, GridLayoutStore& store) : QObject(d), m_d(d), m_list(list), m_store(store) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Only key presses are handled; every other event passes on untouched.
        if (e->type() != QEvent::KeyPress)
            return false;
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Escape:
            // Rejecting makes exec return a code that none of the cases handle, so Esc ends as
            // Cancel.
            m_d->reject();
            return true;
        case Qt::Key_Delete: {
            QListWidgetItem* item = m_list->currentItem();
            // Items whose text TrimBlanks leaves empty are skipped, but Delete is swallowed either
            // way.
            if (item && !TrimBlanks(item->text()).isEmpty()) {
                // The list is read first so unsaved check and mark changes survive; the list is
                // then rebuilt from `items`, so whatever the store call leaves in it is what is
                // shown.
                QList<ChecklistItem> items = readList(m_list);
                ExecutaAcao([&] { m_store.RemoveColumnFromConfig(items, item->text()); });
                fillList(m_list, items);
            }
            return true;
        }
        case Qt::Key_F2: {
            // Flips all items together: if any item is checked, all become unchecked, otherwise
            // all become checked. For example, three items with one checked all end unchecked, and
            // a second F2 checks all three. Every sub-total mark is cleared as well.
            bool anyChecked = false;
            for (int i = 0; i < m_list->count(); ++i)
                anyChecked = anyChecked || m_list->item(i)->checkState() == Qt::Checked;
            for (int i = 0; i < m_list->count(); ++i) {
                m_list->item(i)->setCheckState(anyChecked ? Qt::Unchecked : Qt::Checked);
                setSubTotalMark(m_list->item(i), false);
            }
            return true;
        }
        case Qt::Key_F3:
            // Only the current item's mark is flipped; with no current item nothing changes, yet
            // the key is still swallowed.
            if (QListWidgetItem* item = m_list->currentItem())
                setSubTotalMark(item, !item->data(kSubTotalRole).toBool());
            return true;
        // Any other key reaches the list or dialog as usual.
        default:
            return false;
        }
    }

private:
    QDialog* m_d;
    QListWidget* m_list;
    GridLayoutStore& m_store;
};

}  // namespace

// The dialog is on the stack and owns every widget created here, so `list` is still alive when
// case 3 reads it after exec returns.
ColumnConfigChoice ExecColumnConfigDialog(QWidget* parent, const QPoint& at, GridLayoutStore& store, bool advanced,
                                          QList<ChecklistItem>& chosen)
{
    QDialog w(parent, Qt::Tool);
    w.setObjectName(QStringLiteral("FormConfigColunas"));
    w.setWindowTitle(QString::fromUtf8("Configuração de Colunas"));
    w.setSizeGripEnabled(true);
    w.resize(260, 400);
    // The window opens at `at` rather than being centred.
    w.move(at);

    auto* list = new QListWidget(&w);
    list->setObjectName(QStringLiteral("ChkColunas"));
    list->setProperty("tag", 1);
    QFont f = list->font();
    f.setPointSize(10);
    list->setFont(f);
    list->setToolTip(QStringLiteral("F2 - Marcar/Desmarcar todos\r\nF3 - Sub-total (Relatorio)"));
    QList<ChecklistItem> items;
    store.FillColumnChecklist(items);
    fillList(list, items);
    // Starting on row 0 gives Delete and F3 an item to act on right away.
    if (list->count() > 0)
        list->setCurrentRow(0);

    auto* padroes = new QPushButton(QStringLiteral("Padroes"), &w);
    padroes->setObjectName(QStringLiteral("BtnPadroes"));
    padroes->setProperty("tag", 2);
    padroes->setToolTip(QString::fromUtf8("Restaurar as configurações padrões"));
    padroes->setFixedSize(100, 25);
    auto* salvar = new QPushButton(QStringLiteral("Salvar"), &w);
    salvar->setObjectName(QStringLiteral("BtnSalvar"));
    salvar->setProperty("tag", 3);
    salvar->setDefault(true);
    salvar->setToolTip(QString::fromUtf8("Clique aqui para salvar suas configurações"));
    salvar->setFixedSize(100, 25);
    auto* avancada = new QPushButton(advanced ? QString::fromUtf8("Desativar Consulta Avançada")
                                              : QString::fromUtf8("Ativar Consulta Avançada"),
                                     &w);
    avancada->setObjectName(QStringLiteral("BtnConsultaAvancada"));
    avancada->setProperty("tag", 4);
    avancada->setToolTip(QString::fromUtf8("Clique aqui para acionar a opção de consulta avançada"));
    // The toggle button is hidden outside advanced mode, so code 4 can only come from advanced
    // mode; its text matches the current state.
    avancada->setVisible(advanced);

    auto* layout = new QVBoxLayout(&w);
    layout->addWidget(list, 1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(padroes);
    row->addWidget(salvar);
    row->addStretch();
    layout->addLayout(row);
    layout->addWidget(avancada);

    // Codes 2 to 4 differ from the standard rejected and accepted results, so closing the window
    // or pressing Esc ends in the default case.
    QObject::connect(padroes, &QPushButton::clicked, &w, [&w] { w.done(2); });
    QObject::connect(salvar, &QPushButton::clicked, &w, [&w] { w.done(3); });
    QObject::connect(avancada, &QPushButton::clicked, &w, [&w] { w.done(4); });
    // The filter goes on both the list and the dialog, so the keys are caught while the list has
    // focus and also when they reach the dialog itself.
    auto* keys = new ConfigKeys(&w, list, store);
    w.installEventFilter(keys);
    list->installEventFilter(keys);

    switch (w.exec()) {
    case 2:
        return ColumnConfigChoice::Defaults;
    case 3:
        // Only Save copies the list out, checks and sub-total marks included; the other results
        // leave `chosen` untouched.
        chosen = readList(list);
        return ColumnConfigChoice::Save;
    case 4:
        return ColumnConfigChoice::ToggleAdvanced;
    default:
        return ColumnConfigChoice::Cancel;
    }
}
