#include "Unit_NDBGrid.h"

#include "Messages.h"
#include "OwnerForm.h"
#include "UnitBase.h"
#include "SqlText.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace searchdialog;

const QColor TNDBGrid::kSkyBlue = QColor(0xA6, 0xCA, 0xF0);

namespace {

void centre(QWidget* w)
{
    if (QScreen* s = QGuiApplication::primaryScreen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

// ------------------------------------------------------------------ search dialog

// The value box keeps the caret after the typed key, whatever the focus reason.
class CaretEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* e) override
    {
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
        const double avg = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
        auto dx = [&](int n) { return int(n * avg / 4.0 + 0.5); };
        auto dy = [&](int n) { return int(n * fm.height() / 8.0 + 0.5); };
        const int left = dx(8), width = dx(164);
        int y = dy(6);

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
        label->setGeometry(left, y, width, label->heightForWidth(width) > 0 ? label->heightForWidth(width) : fm.height());
        y += label->height() + dy(4);

        m_value = new QComboBox(this);
        m_value->setObjectName(QStringLiteral("CbValor"));
        m_value->setProperty("tag", 1);
        m_value->setEditable(true);
        m_value->setLineEdit(new CaretEdit(m_value));
        m_value->setInsertPolicy(QComboBox::NoInsert);
        m_value->setCompleter(nullptr);
        m_value->addItems(fieldNames);
        m_value->setCurrentIndex(-1);
        m_value->setGeometry(left, y, width, m_value->sizeHint().height());
        y += m_value->sizeHint().height() + dy(4);
        m_filter = FilterFor(kind);
        setupValueControl(m_value->lineEdit(), kind, initial);
        m_value->lineEdit()->installEventFilter(this);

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
        ok->setGeometry(dx(90) - bw - dx(2), y + dy(4), bw, bh);
        cancel->setGeometry(dx(90) + dx(2), y + dy(4), bw, bh);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        setFixedSize(dx(180), y + dy(4) + bh + dy(8));
        centre(this);

        if (m_operators)
            connect(m_operators, &QComboBox::currentIndexChanged, this, [this](int) { operatorChanged(); });
    }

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
        in.otherColumnPicked = m_advanced && idx >= 0 && m_value->itemText(idx) == m_value->currentText();
        return in;
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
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
        if (!paste && (text.isEmpty() || text[0].unicode() < 32 || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))))
            return false;
        const bool arrayChosen = m_operators && m_operators->currentIndex() == kArray;
        const KeyDecision d = FilterKey(m_filter, paste ? QChar(22) : text[0], paste, edit->text(), edit == m_second,
                                        arrayChosen);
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

// ------------------------------------------------------------------ small windows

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

constexpr int kSubTotalRole = Qt::UserRole + 1;

void setSubTotalMark(QListWidgetItem* item, bool marked)
{
    item->setData(kSubTotalRole, marked);
    item->setForeground(marked ? QBrush(Qt::gray) : QBrush());
    QFont f = item->font();
    f.setItalic(marked);
    item->setFont(f);
}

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

QList<ChecklistItem> readList(const QListWidget* list)
{
    QList<ChecklistItem> items;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        items.append({item->text(), item->checkState() == Qt::Checked, !item->data(kSubTotalRole).toBool()});
    }
    return items;
}

class ConfigKeys : public QObject {
public:
    ConfigKeys(QDialog* d, QListWidget* list, GridLayoutStore& store) : QObject(d), m_d(d), m_list(list), m_store(store) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Escape:
            m_d->reject();
            return true;
        case Qt::Key_Delete: {
            QListWidgetItem* item = m_list->currentItem();
            if (item && !TrimBlanks(item->text()).isEmpty()) {
                QList<ChecklistItem> items = readList(m_list);
                ExecutaAcao([&] { m_store.RemoveColumnFromConfig(items, item->text()); });
                fillList(m_list, items);
            }
            return true;
        }
        case Qt::Key_F2: {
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
            if (QListWidgetItem* item = m_list->currentItem())
                setSubTotalMark(item, !item->data(kSubTotalRole).toBool());
            return true;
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

// ------------------------------------------------------------------ TNDBGrid

TNDBGrid::TNDBGrid(QWidget* parent) : QTableView(parent), m_engine(*this), m_store(m_engine)
{
    MyDataSet = new Query(this);
    MyDataSet->setObjectName(QStringLiteral("MyDataSet"));
    MyDataSource = new DataSource(this);
    MyDataSource->setDataSet(MyDataSet);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setAlternatingRowColors(false);
    QPalette p = palette();
    p.setColor(QPalette::Highlight, kSkyBlue);
    p.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(p);
    QHeaderView* h = horizontalHeader();
    h->setSectionsMovable(true);
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    // a title click orders; it does not select the column
    disconnect(h, &QHeaderView::sectionPressed, this, nullptr);
    disconnect(h, &QHeaderView::sectionEntered, this, nullptr);
    connect(h, &QHeaderView::sectionMoved, this, &TNDBGrid::onSectionMoved);
    connect(h, &QHeaderView::sectionClicked, this, &TNDBGrid::onSectionClicked);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

TNDBGrid::~TNDBGrid()
{
    if (m_connectedDataSet)
        disconnect(m_currentConn);
    if (m_btnX)
        delete m_btnX;
}

void TNDBGrid::setDataSource(DataSource* ds)
{
    if (QAbstractItemModel* old = model())
        disconnect(old, nullptr, this, nullptr);
    m_engine.setDataSource(ds);
    setModel(ds);
    if (!ds)
        return;
    ds->headerProvider = [this](int field, int role) -> QVariant {
        const QString name = fieldNameOfLogical(field).toUpper();
        switch (role) {
        case Qt::DisplayRole:
            return m_titles.contains(name) ? QVariant(m_titles.value(name)) : QVariant();
        case Qt::FontRole:
            if (m_highlighted.contains(name)) {
                QFont f = font();
                f.setBold(true);
                return f;
            }
            return QVariant();
        case Qt::BackgroundRole:
            return m_highlighted.contains(name) ? QVariant(QBrush(kSkyBlue)) : QVariant();
        default:
            return QVariant();
        }
    };
    connect(ds, &QAbstractItemModel::modelAboutToBeReset, this, [this] { captureColumns(); });
    connect(ds, &QAbstractItemModel::modelReset, this, [this] { restoreColumns(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur, const QModelIndex&) {
                if (DataSet* d = m_engine.dataSet(); d && cur.isValid())
                    d->SetRecNo(cur.row());
            });
    if (m_connectedDataSet)
        disconnect(m_currentConn);
    m_connectedDataSet = ds->dataSet();
    if (m_connectedDataSet)
        m_currentConn = connect(m_connectedDataSet, &DataSet::currentChanged, this, [this](int record) {
            const QModelIndex cur = currentIndex();
            if (record >= 0 && (!cur.isValid() || cur.row() != record))
                setCurrentIndex(model()->index(record, cur.isValid() ? cur.column() : logicalAt(0)));
        });
    restoreColumns();
}

void TNDBGrid::Loaded()
{
    if (!dataSource() || !dataSource()->dataSet())
        setDataSource(MyDataSource);
    m_engine.Loaded();
}

void TNDBGrid::setMultiSelect(bool on)
{
    m_multiSelect = on;
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

QString TNDBGrid::FormName() const { return ownerFormName(this); }

// ---- columns: a position is the visual index of the header

int TNDBGrid::logicalAt(int position) const { return horizontalHeader()->logicalIndex(position); }

QString TNDBGrid::fieldNameOfLogical(int logical) const
{
    const DataSet* ds = m_engine.dataSet();
    return ds && logical >= 0 && logical < ds->FieldCount() ? ds->Field(logical).FieldName : QString();
}

int TNDBGrid::columnCount() const { return model() ? model()->columnCount() : 0; }

QString TNDBGrid::columnFieldName(int position) const { return fieldNameOfLogical(logicalAt(position)); }

QString TNDBGrid::columnTitle(int position) const
{
    const QString name = columnFieldName(position);
    return m_titles.value(name.toUpper(), name);
}

bool TNDBGrid::columnVisible(int position) const { return !isColumnHidden(logicalAt(position)); }

int TNDBGrid::columnWidth(int position) const { return horizontalHeader()->sectionSize(logicalAt(position)); }

void TNDBGrid::setColumnTitle(int position, const QString& title)
{
    const int logical = logicalAt(position);
    m_titles.insert(fieldNameOfLogical(logical).toUpper(), title);
    if (dataSource())
        dataSource()->headerChanged(logical);
}

void TNDBGrid::setColumnVisible(int position, bool visible) { setColumnHidden(logicalAt(position), !visible); }

void TNDBGrid::setColumnWidth(int position, int width) { horizontalHeader()->resizeSection(logicalAt(position), width); }

void TNDBGrid::moveColumn(int from, int to)
{
    m_movingColumns = true;
    horizontalHeader()->moveSection(from, to);
    m_movingColumns = false;
}

int TNDBGrid::selectedColumn() const
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return columnCount() > 0 ? 0 : -1;
    return horizontalHeader()->visualIndex(cur.column());
}

void TNDBGrid::setSelectedColumn(int position)
{
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (model() && model()->rowCount() > 0)
        setCurrentIndex(model()->index(row, logicalAt(position)));
}

void TNDBGrid::setColumnTitleHighlight(int position, bool highlighted)
{
    const int logical = logicalAt(position);
    const QString name = fieldNameOfLogical(logical).toUpper();
    if (highlighted)
        m_highlighted.insert(name);
    else
        m_highlighted.remove(name);
    if (dataSource())
        dataSource()->headerChanged(logical);
}

QList<int> TNDBGrid::selectedRecords() const
{
    QList<int> rows;
    if (!m_multiSelect || !selectionModel())
        return rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TNDBGrid::beginWait() { m_wait.emplace_back(); }

void TNDBGrid::endWait()
{
    if (!m_wait.empty())
        m_wait.pop_back();
}

void TNDBGrid::focusGrid()
{
    if (isEnabled() && isVisible())
        setFocus();
}

// The header forgets moves, widths and hidden columns when the model resets; the grid
// keeps them by field name across reloads.
void TNDBGrid::captureColumns()
{
    const QModelIndex cur = currentIndex();
    if (cur.isValid())
        m_currentField = fieldNameOfLogical(cur.column());
    if (columnCount() == 0)
        return;
    m_columns.clear();
    for (int p = 0; p < columnCount(); ++p) {
        const int logical = logicalAt(p);
        m_columns.append({fieldNameOfLogical(logical), horizontalHeader()->sectionSize(logical), isColumnHidden(logical)});
    }
}

void TNDBGrid::restoreColumns()
{
    const DataSet* ds = m_engine.dataSet();
    if (!ds || columnCount() == 0)
        return;
    m_movingColumns = true;
    int target = 0;
    for (const ColumnState& c : std::as_const(m_columns)) {
        const int logical = ds->FieldIndex(c.field);
        if (logical < 0 || logical >= columnCount())
            continue;
        const int visual = horizontalHeader()->visualIndex(logical);
        if (visual != target)
            horizontalHeader()->moveSection(visual, target);
        horizontalHeader()->resizeSection(logical, c.width);
        setColumnHidden(logical, c.hidden);
        ++target;
    }
    m_movingColumns = false;
    if (ds->RecNo() >= 0) {
        int column = m_currentField.isEmpty() ? -1 : ds->FieldIndex(m_currentField);
        if (column < 0)
            column = logicalAt(0);
        setCurrentIndex(model()->index(ds->RecNo(), column));
    }
}

// ---- behaviour

void TNDBGrid::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    const int key = e->key();
    if (key == Qt::Key_F1 && !ctrl) {
        ShowShortcutInfo();
        return;
    }
    if (key == Qt::Key_Escape) {
        ExecutaAcao([this] { m_engine.ClearLastSearch(); });
        return;
    }
    if (ctrl) {
        switch (key) {
        case Qt::Key_Plus:
        case Qt::Key_Minus:
            if (keypad) {
                const int pos = selectedColumn();
                if (pos >= 0)
                    setColumnWidth(pos, columnWidth(pos) + (key == Qt::Key_Plus ? 10 : -10));
                return;
            }
            break;
        case Qt::Key_F2:
            ShowColumnSum();
            return;
        case Qt::Key_F5:
            ExecutaAcao([this] {
                WaitGuard wait(*this);
                if (Query* q = m_engine.query())
                    q->Refresh();
            });
            return;
        case Qt::Key_A:
            if (m_multiSelect) {
                if (selectedRecords().size() < 2)
                    selectAll();
                else
                    clearSelection();
            }
            return;
        case Qt::Key_F:
            KeyPressChar(QChar(4));
            return;
        case Qt::Key_B:
            KeyPressChar(QChar(2));
            return;
        case Qt::Key_E:
            ExecutaAcao([this] { m_store.DeleteGridConfigurations(); });
            return;
        default:
            break;
        }
    }
    const QString text = e->text();
    if (!ctrl && !(e->modifiers() & Qt::AltModifier) && text.size() == 1) {
        const QChar c = text[0];
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
            KeyPressChar(c);
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

void TNDBGrid::KeyPressChar(QChar ch)
{
    if (!m_engine.FiltraDados() && !m_engine.Filtered())
        return;
    DataSet* ds = m_engine.dataSet();
    if (!ds || !ds->Active())
        return;
    ExecutaAcao([&] {
        if (ch == QChar(2)) {
            m_engine.SearchHidden();
            return;
        }
        const int column = selectedColumn();
        if (column < 0)
            return;
        const int fi = ds->FieldIndex(columnFieldName(column));
        const TFieldType type = fi >= 0 ? ds->Field(fi).DataType : TFieldType::ftUnknown;
        Request r;
        if (!ShowSearchDialog(QStringLiteral("Campo: ") + columnTitle(column), QStringLiteral("Digite o conteúdo"), type,
                              ch == QChar(4) ? QString() : QString(ch), r))
            return;
        m_engine.SearchColumn(column, r.op, r.value, r.otherColumn);
    });
}

bool TNDBGrid::ShowSearchDialog(const QString& caption, const QString& prompt, TFieldType type, const QString& initial,
                                Request& out)
{
    QStringList names;
    if (const DataSet* ds = m_engine.dataSet())
        for (int i = 0; i < ds->FieldCount(); ++i)
            names << ds->Field(i).FieldName;
    SearchDialog dialog(this, caption, prompt, KindOf(type), names, m_engine.FFiltroAvancado, initial);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    out = Result(dialog.input());
    return true;
}

void TNDBGrid::mousePressEvent(QMouseEvent* e)
{
    if (OnMouseDown)
        OnMouseDown(e);
    QTableView::mousePressEvent(e);
}

void TNDBGrid::onSectionMoved(int, int, int)
{
    if (m_movingColumns)
        return;
    ExecutaAcao([this] {
        m_store.Save();
        m_engine.CleanFilters(m_btnXVisible, QString());
    });
    viewport()->update();
}

void TNDBGrid::onSectionClicked(int logical)
{
    const int position = horizontalHeader()->visualIndex(logical);
    ExecutaAcao([&] { m_engine.TitleClickOrder(position); });
}

// ---- configuration button

void TNDBGrid::setUserID(int id)
{
    m_engine.FUserID = id;
    CreateBtnX();
}

void TNDBGrid::setIdPessoa(int id)
{
    m_engine.FIdPessoa = id;
    CreateBtnX();
}

void TNDBGrid::CreateBtnX()
{
    if (m_btnX || !parentWidget())
        return;
    m_btnX = new QPushButton(QStringLiteral("[&X]"), parentWidget());
    m_btnX->setObjectName(QStringLiteral("BotaoX") + objectName());
    m_btnX->setFixedSize(11, 17);
    m_btnX->setFocusPolicy(Qt::NoFocus);
    connect(m_btnX, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { ShowColumnConfig(); }); });
    RefreshBtnX();
}

void TNDBGrid::RefreshBtnX()
{
    if (!m_btnX)
        return;
    m_btnX->move(x() + 2, y() + 2);
    m_btnX->raise();
    m_btnX->setVisible(isEnabled() && isVisible());
}

void TNDBGrid::setBtnXVisible(bool on)
{
    m_btnXVisible = on;
    if (m_btnX)
        m_btnX->setVisible(on);
}

void TNDBGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    RefreshBtnX();
}

void TNDBGrid::moveEvent(QMoveEvent* e)
{
    QTableView::moveEvent(e);
    RefreshBtnX();
}

void TNDBGrid::showEvent(QShowEvent* e)
{
    QTableView::showEvent(e);
    if (!m_engine.IsLoaded())
        Loaded();
    RefreshBtnX();
}

void TNDBGrid::hideEvent(QHideEvent* e)
{
    QTableView::hideEvent(e);
    RefreshBtnX();
}

void TNDBGrid::changeEvent(QEvent* e)
{
    QTableView::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        RefreshBtnX();
}

// ---- windows

QString TNDBGrid::ShortcutInfoText()
{
    const QList<QPair<QString, QString>> shortcuts{
        {QStringLiteral("Control + E"),
         QString::fromUtf8("Exclui as configurações de posicionamento e tamanho das colunas da grade")},
        {QStringLiteral("Control + F"), QStringLiteral("Chama a tela de pesquisa")},
        {QStringLiteral("Control + F2"),
         QString::fromUtf8("Quando posicionado em cima de uma coluna com valores inteiros ou flutuantes irá apresentar a "
                           "soma dos valores desta coluna")},
        {QStringLiteral("Control +"), QStringLiteral("Aumenta o tamanho de uma coluna da grade")},
        {QStringLiteral("Control -"), QStringLiteral("Diminui o tamanho de uma coluna da grade")},
    };
    QStringList lines{QStringLiteral("Descritivo dos atalhos"), QString(50, u'-'), QString()};
    for (int i = 0; i < shortcuts.size(); ++i) {
        lines << shortcuts[i].first << shortcuts[i].second;
        if (i + 1 < shortcuts.size())
            lines << QString();
    }
    return lines.join(u'\n');
}

void TNDBGrid::ShowShortcutInfo()
{
    QDialog w(this, Qt::Tool);
    w.setObjectName(QStringLiteral("FormInformacoes"));
    w.setWindowTitle(QString::fromUtf8("Informações"));
    w.resize(400, 500);
    auto* layout = new QVBoxLayout(&w);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* memo = new QPlainTextEdit(&w);
    memo->setObjectName(QStringLiteral("MemoAtalhos"));
    memo->setReadOnly(true);
    memo->setPlainText(ShortcutInfoText());
    layout->addWidget(memo);
    centre(&w);
    w.exec();
    focusGrid();
}

void TNDBGrid::ShowColumnSum()
{
    const ColumnSum sum = m_engine.SumColumn(selectedColumn(), m_multiSelect);
    if (!sum.numeric)
        return;
    QDialog w(this, Qt::Tool);
    w.setObjectName(QStringLiteral("FormSoma"));
    w.setWindowTitle(QStringLiteral("Soma"));
    w.resize(200, 120);
    auto* ed = new QLineEdit(&w);
    ed->setObjectName(QStringLiteral("edSoma"));
    ed->setReadOnly(true);
    ed->setGeometry(0, 0, 200, 30);
    ed->setText(sum.Text());
    auto* closer = new KeyCloser(&w, true);
    w.installEventFilter(closer);
    ed->installEventFilter(closer);
    centre(&w);
    ed->setFocus();
    w.exec();
    focusGrid();
}

void TNDBGrid::ShowColumnConfig()
{
    m_engine.CheckConfigPrerequisites();
    QDialog w(this, Qt::Tool);
    w.setObjectName(QStringLiteral("FormConfigColunas"));
    w.setWindowTitle(QString::fromUtf8("Configuração de Colunas"));
    w.setSizeGripEnabled(true);
    w.resize(260, 400);
    if (m_btnX)
        w.move(m_btnX->mapToGlobal(QPoint(0, m_btnX->height())));
    else
        w.move(mapToGlobal(QPoint(0, 0)));

    auto* list = new QListWidget(&w);
    list->setObjectName(QStringLiteral("ChkColunas"));
    list->setProperty("tag", 1);
    QFont f = list->font();
    f.setPointSize(10);
    list->setFont(f);
    list->setToolTip(QStringLiteral("F2 - Marcar/Desmarcar todos\r\nF3 - Sub-total (Relatorio)"));
    QList<ChecklistItem> items;
    m_store.FillColumnChecklist(items);
    fillList(list, items);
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
    auto* avancada = new QPushButton(m_engine.FFiltroAvancado ? QString::fromUtf8("Desativar Consulta Avançada")
                                                              : QString::fromUtf8("Ativar Consulta Avançada"),
                                     &w);
    avancada->setObjectName(QStringLiteral("BtnConsultaAvancada"));
    avancada->setProperty("tag", 4);
    avancada->setToolTip(QString::fromUtf8("Clique aqui para acionar a opção de consulta avançada"));
    avancada->setVisible(m_engine.FFiltroAvancado);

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

    connect(padroes, &QPushButton::clicked, &w, [&w] { w.done(2); });
    connect(salvar, &QPushButton::clicked, &w, [&w] { w.done(3); });
    connect(avancada, &QPushButton::clicked, &w, [&w] { w.done(4); });
    auto* keys = new ConfigKeys(&w, list, m_store);
    w.installEventFilter(keys);
    list->installEventFilter(keys);

    const int result = w.exec();
    if (result == 3) {
        QList<ChecklistItem> chosen = readList(list);
        m_store.SaveColumnConfig(&chosen);
    } else if (result == 2) {
        m_store.Restore(2, nullptr);
    } else if (result == 4) {
        m_engine.FFiltroAvancado = !m_engine.FFiltroAvancado;
    }
    focusGrid();
}
