/*
 * Implements a read-only Qt table view that shows a dataset through a DataSource model and hands
 * searching, ordering and layout storage to an NDBGridEngine and a GridLayoutStore, for which it
 * acts as host. The host methods take a position, which is the header's visual index, and turn it
 * into a logical model column and a field name. A model reset drops the header's moves, widths and
 * hidden flags, so captureColumns records them by field name before the reset and restoreColumns
 * reapplies them afterwards. Key presses and header moves and clicks become engine or store calls,
 * most of them run through ExecutaAcao. A small configuration button is placed on the parent
 * widget over the grid's top-left corner.
 */
#include "Unit_NDBGrid.h"

#include "GridColumnConfig.h"
#include "GridSearchDialog.h"
#include "GridWindows.h"
#include "LarguraColunas.h"
#include "OwnerForm.h"
#include "UnitBase.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>

using namespace searchdialog;

// Used both as the selection highlight and as the background of highlighted column titles.
const QColor TNDBGrid::kSkyBlue = QColor(0xA6, 0xCA, 0xF0);

// m_engine is built from *this and m_store from m_engine, so the engine must stay declared before
// the store in the class. The grid's own query and source made here are the fallback that Loaded()
// uses when no other source is set.
TNDBGrid::TNDBGrid(QWidget* parent) : QTableView(parent), m_engine(*this), m_store(m_engine)
{
    m_ownQuery = new Query(this);
    m_ownQuery->setObjectName(QStringLiteral("MyDataSet"));
    m_ownSource = new DataSource(m_ownQuery, this);
    // Cells are read-only, and one cell is selected at a time until setMultiSelect switches to row
    // selection.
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
    // Cutting sectionEntered as well keeps a drag across the titles from extending a column
    // selection.
    disconnect(h, &QHeaderView::sectionEntered, this, nullptr);
    // Moves made by moveColumn or restoreColumns set m_movingColumns, so only a move the user
    // drags saves the layout.
    connect(h, &QHeaderView::sectionMoved, this, &TNDBGrid::onSectionMoved);
    connect(h, &QHeaderView::sectionClicked, this, &TNDBGrid::onSectionClicked);
    // Row height is the font height plus 6, so a 14-pixel font gives 20-pixel rows.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // widths from the data after each load, unless the user's stored layout holds
    LarguraColunas::de(this, false)->layoutDoUsuario = [this] { return m_store.TemLayout() || m_largurasProprias; };
}

// The button's parent is the grid's parent, so it is not deleted with the grid and is deleted
// here. The dataset connection is removed only while the guarded dataset pointer still holds a
// dataset.
TNDBGrid::~TNDBGrid()
{
    if (m_connectedDataSet)
        disconnect(m_currentConn);
    if (m_btnX)
        delete m_btnX;
}

void TNDBGrid::setDataSource(DataSource* ds)
{
    // Signals from the previous model are cut first, so resets of a source that is no longer shown
    // stop capturing and restoring this grid's columns.
    if (QAbstractItemModel* old = model())
        disconnect(old, nullptr, this, nullptr);
    // The engine gets the source before setModel, so the header provider and the host methods
    // already see the new dataset. A null source leaves the grid with no hooks at all.
    m_engine.setDataSource(ds);
    setModel(ds);
    if (!ds)
        return;
    // Lookups go by the upper-cased field name, so a title or highlight set for a field stays with
    // it after the column is moved or the data is reloaded.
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
    // The capture has to run while the old header state still exists, and the restore has to run
    // once the new fields are in place.
    connect(ds, &QAbstractItemModel::modelAboutToBeReset, this, [this] { captureColumns(); });
    connect(ds, &QAbstractItemModel::modelReset, this, [this] { restoreColumns(); });
    // setModel replaces the selection model, so this connection must come after it. Moving the
    // current cell moves the dataset's record to that row.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur, const QModelIndex&) {
                if (DataSet* d = m_engine.dataSet(); d && cur.isValid())
                    d->SetRecNo(cur.row());
            });
    // Only the dataset currently shown may drive the grid's current row.
    if (m_connectedDataSet)
        disconnect(m_currentConn);
    m_connectedDataSet = ds->dataSet();
    if (m_connectedDataSet)
        m_currentConn = connect(m_connectedDataSet, &DataSet::currentChanged, this, [this](int record) {
            const QModelIndex cur = currentIndex();
            if (record >= 0 && (!cur.isValid() || cur.row() != record))
                setCurrentIndex(model()->index(record, cur.isValid() ? cur.column() : logicalAt(0)));
        });
    // A source that already has columns gets the kept layout straight away, without waiting for a
    // reset.
    restoreColumns();
}

void TNDBGrid::Loaded()
{
    // The grid falls back to its own query when no source is set or the source has no dataset.
    if (!dataSource() || !dataSource()->dataSet())
        setDataSource(m_ownSource);
    m_engine.Loaded();
}

// In multi-select, whole rows are selected with extended selection. selectedRecords reports rows
// only in this mode.
void TNDBGrid::setMultiSelect(bool on)
{
    m_multiSelect = on;
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

QString TNDBGrid::FormName() const { return ownerFormName(this); }

// ---- columns: a position is the visual index of the header

int TNDBGrid::logicalAt(int position) const { return horizontalHeader()->logicalIndex(position); }

// Returns an empty name when there is no dataset or the column is out of range, for example the -1
// that logicalAt gives for a position past the last column.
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
    // Without a stored title, the field name itself serves as the title.
    return m_titles.value(name.toUpper(), name);
}

bool TNDBGrid::columnVisible(int position) const { return !isColumnHidden(logicalAt(position)); }

int TNDBGrid::columnWidth(int position) const { return horizontalHeader()->sectionSize(logicalAt(position)); }

// The title is stored by field name, and the source is then told that the header of that logical
// column has changed.
void TNDBGrid::setColumnTitle(int position, const QString& title)
{
    const int logical = logicalAt(position);
    m_titles.insert(fieldNameOfLogical(logical).toUpper(), title);
    if (dataSource())
        dataSource()->headerChanged(logical);
}

void TNDBGrid::setColumnVisible(int position, bool visible) { setColumnHidden(logicalAt(position), !visible); }

// A width set through the grid (keys, a restored layout) is kept across reloads.
void TNDBGrid::setColumnWidth(int position, int width)
{
    // The flag makes the lambda set in the constructor report a user layout, so later reloads
    // restore the captured widths and do not recompute them.
    m_largurasProprias = true;
    horizontalHeader()->resizeSection(logicalAt(position), width);
}

// Both arguments are visual positions. The flag keeps onSectionMoved from saving the layout and
// clearing filters for a move made through the host interface.
void TNDBGrid::moveColumn(int from, int to)
{
    m_movingColumns = true;
    horizontalHeader()->moveSection(from, to);
    m_movingColumns = false;
}

// Gives the visual position of the current cell. With no current cell it gives 0 when there are
// columns and -1 when there are none.
int TNDBGrid::selectedColumn() const
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return columnCount() > 0 ? 0 : -1;
    return horizontalHeader()->visualIndex(cur.column());
}

void TNDBGrid::setSelectedColumn(int position)
{
    // The current row is kept, or row 0 is used when no cell is current. On an empty model nothing
    // changes.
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

// The list is empty unless multi-select is on, and it is sorted ascending: rows selected in the
// order 7, 2, 5 come back as 2, 5, 7.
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

// Each call stacks one CursorOcupado and endWait drops the newest, so nested waits unwind in
// order. An endWait without a matching beginWait is ignored.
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
// keeps them by field name across reloads. Widths are kept only from the user's layout;
// otherwise they come from the rows just loaded.
void TNDBGrid::captureColumns()
{
    // The current field is remembered even when there are no columns, so restoreColumns can return
    // to it.
    const QModelIndex cur = currentIndex();
    if (cur.isValid())
        m_currentField = fieldNameOfLogical(cur.column());
    // With no columns the previous capture is kept, so a reset through an empty model does not
    // lose the layout.
    if (columnCount() == 0)
        return;
    m_columns.clear();
    // Entries are stored in visual order, which restoreColumns relies on to rebuild the order by
    // placing each one at the next position.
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
    // The flag covers the whole loop, so none of these moves saves the layout or clears filters.
    m_movingColumns = true;
    int target = 0;
    // Captured fields are placed in their old order at positions 0, 1, 2 and so on. Fields the
    // dataset no longer has are skipped and take no position, and new fields end up after the
    // rest. For example, a capture of B, A over a dataset A, B, C moves B to 0, which leaves B, A,
    // C.
    for (const ColumnState& c : std::as_const(m_columns)) {
        const int logical = ds->FieldIndex(c.field);
        if (logical < 0 || logical >= columnCount())
            continue;
        const int visual = horizontalHeader()->visualIndex(logical);
        if (visual != target)
            horizontalHeader()->moveSection(visual, target);
        // Captured widths are applied only when the user's layout holds. Otherwise the widths are
        // left to the ajusta call below.
        if (LarguraColunas::de(this)->doUsuario())
            horizontalHeader()->resizeSection(logical, c.width);
        setColumnHidden(logical, c.hidden);
        ++target;
    }
    m_movingColumns = false;
    LarguraColunas::de(this)->ajusta();
    // The dataset's current record is selected again, in the field that was current before the
    // reset. The first visual column is used when that field is gone or no field was current.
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
    // Only plain F1 shows the shortcuts. Ctrl+F1 falls through to the rest of the handling.
    if (key == Qt::Key_F1 && !ctrl) {
        ShowShortcutInfo();
        return;
    }
    // Esc is always consumed, even when there is no search to undo.
    if (key == Qt::Key_Escape) {
        ExecutaAcao([this] { m_engine.ClearLastSearch(); });
        return;
    }
    if (ctrl) {
        switch (key) {
        case Qt::Key_Plus:
        case Qt::Key_Minus:
            // Only the keypad plus and minus keys resize the column, by 10 pixels, so an 80-pixel
            // column becomes 90. Because the width goes through setColumnWidth it is kept across
            // reloads. The main-keyboard plus and minus fall through.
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
            // The refresh runs while a WaitGuard on this grid is in scope.
            ExecutaAcao([this] {
                WaitGuard wait(*this);
                if (Query* q = m_engine.query())
                    q->Refresh();
            });
            return;
        case Qt::Key_A:
            // Ctrl+A selects every row when fewer than two are selected and clears the selection
            // otherwise. In single-select the key is consumed and does nothing.
            if (m_multiSelect) {
                if (selectedRecords().size() < 2)
                    selectAll();
                else
                    clearSelection();
            }
            return;
        case Qt::Key_F:
            // QChar(4) and QChar(2) are markers that KeyPressChar tests for: 4 opens the search
            // dialog with empty text, and 2 runs the hidden search.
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
    // A single letter or digit typed without Ctrl or Alt starts a column search with that
    // character as the dialog's initial text. Every other key gets the default view handling, such
    // as navigation.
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
    // Nothing happens unless the engine reports FiltraDados or Filtered.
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
        // The dialog gets the type of the field under the column, or ftUnknown when that field
        // cannot be found.
        const TFieldType type = fi >= 0 ? ds->Field(fi).DataType : TFieldType::ftUnknown;
        Request r;
        // A cancelled dialog returns before the engine is touched. The column passed on below is a
        // visual position.
        if (!ShowSearchDialog(QStringLiteral("Campo: ") + columnTitle(column), QStringLiteral("Digite o conteúdo"), type,
                              ch == QChar(4) ? QString() : QString(ch), r))
            return;
        m_engine.SearchColumn(column, r.op, r.value, r.otherColumn);
    });
}

bool TNDBGrid::ShowSearchDialog(const QString& caption, const QString& prompt, TFieldType type, const QString& initial,
                                Request& out)
{
    // The dialog is offered every field of the dataset, in dataset order, including fields whose
    // columns are hidden.
    QStringList names;
    if (const DataSet* ds = m_engine.dataSet())
        for (int i = 0; i < ds->FieldCount(); ++i)
            names << ds->Field(i).FieldName;
    return ExecSearchDialog(this, caption, prompt, KindOf(type), names, m_engine.Options.FiltroAvancado, initial, out);
}

void TNDBGrid::mousePressEvent(QMouseEvent* e)
{
    // The handler runs before the default press handling, so it sees the click before the current
    // cell moves.
    if (OnMouseDown)
        OnMouseDown(e);
    QTableView::mousePressEvent(e);
}

void TNDBGrid::onSectionMoved(int, int, int)
{
    // Only a move the user drags gets past this check: it saves the layout and calls CleanFilters
    // with m_btnXVisible and no excepted field.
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
    // The engine orders by visual position, so the clicked logical section is turned into one
    // first.
    const int position = horizontalHeader()->visualIndex(logical);
    ExecutaAcao([&] { m_engine.TitleClickOrder(position); });
}

// ---- configuration button

void TNDBGrid::setUserID(int id)
{
    m_engine.Options.UserID = id;
    // Setting either id creates the button, and only the first call creates it.
    CreateBtnX();
}

void TNDBGrid::setIdPessoa(int id)
{
    m_engine.Options.IdPessoa = id;
    CreateBtnX();
}

void TNDBGrid::CreateBtnX()
{
    // The button needs a parent widget because it sits on the parent over the grid. It is created
    // only once.
    if (m_btnX || !parentWidget())
        return;
    m_btnX = new QPushButton(QStringLiteral("[&X]"), parentWidget());
    m_btnX->setObjectName(QStringLiteral("BotaoX") + objectName());
    m_btnX->setFixedSize(11, 17);
    // The button takes no focus, so clicking it leaves the keyboard focus in the grid.
    m_btnX->setFocusPolicy(Qt::NoFocus);
    connect(m_btnX, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { ShowColumnConfig(); }); });
    RefreshBtnX();
}

void TNDBGrid::RefreshBtnX()
{
    if (!m_btnX)
        return;
    // The button goes 2 pixels inside the grid's top-left corner, in parent coordinates, and is
    // raised so the grid does not cover it. It is shown only while the grid is enabled and
    // visible.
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
    // Every change in size, position, visibility or enabled state places the button again over the
    // grid.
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
    // On the first show the grid loads itself if nothing has called Loaded yet.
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
    // The text is a heading, a line of 50 dashes and a blank line, then each shortcut and its
    // description, with blank lines between entries but none after the last. The five entries give
    // 3 + 10 + 4 = 17 lines.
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
    ShowShortcutWindow(this, ShortcutInfoText());
    focusGrid();
}

void TNDBGrid::ShowColumnSum()
{
    const ColumnSum sum = m_engine.SumColumn(selectedColumn(), m_multiSelect);
    // No window opens for a column the engine does not report as numeric.
    if (!sum.numeric)
        return;
    ShowSumWindow(this, sum.Text());
    focusGrid();
}

void TNDBGrid::ShowColumnConfig()
{
    m_engine.CheckConfigPrerequisites();
    // The dialog opens just under the button, or at the grid's top-left corner when there is no
    // button.
    const QPoint at = m_btnX ? m_btnX->mapToGlobal(QPoint(0, m_btnX->height())) : mapToGlobal(QPoint(0, 0));
    QList<ChecklistItem> chosen;
    switch (ExecColumnConfigDialog(this, at, m_store, m_engine.Options.FiltroAvancado, chosen)) {
    case ColumnConfigChoice::Save:
        m_store.SaveColumnConfig(&chosen);
        break;
    case ColumnConfigChoice::Defaults:
        // Defaults calls Restore with 2, while the public Restore() uses 0.
        m_store.Restore(2, nullptr);
        break;
    case ColumnConfigChoice::ToggleAdvanced:
        // This choice only flips the advanced-filter option, which later search and configuration
        // dialogs receive.
        m_engine.Options.FiltroAvancado = !m_engine.Options.FiltroAvancado;
        break;
    case ColumnConfigChoice::Cancel:
        break;
    }
    focusGrid();
}
