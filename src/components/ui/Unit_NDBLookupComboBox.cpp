/*
 * Implements a combo box whose list comes from a query, where the value held is a key and not the
 * text shown. A table view shows the list fields of each row, and m_keyValue is matched to a row
 * through KeyField. While the list is open, typed keys build a search text that is shown in a
 * label over the box and used to reopen the query filtered by that text. Enter, focus entry and
 * Esc reload or clear the list. An optional FFocusControl line edit mirrors the key as text, and
 * FQryLocate is a separate query used only to check whether a key exists.
 */
#include "Unit_NDBLookupComboBox.h"

#include "Messages.h"
#include "OwnerForm.h"
#include "SqlText.h"
#include "Texto.h"
#include "UnitBase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolTip>


TNDBLookupComboBox::TNDBLookupComboBox(QWidget* parent) : QComboBox(parent)
{
    // The label starts as a child of the box. Loaded moves it onto the parent so it can cover the
    // box.
    FLabel = new QLabel(this);
    FLabel->setObjectName(QStringLiteral("LblPesquisa"));
    FLabel->hide();
    FMyQuery = new Query(this);
    FMyQuery->setObjectName(QStringLiteral("tbListSource"));
    FQryLocate = new Query(this);
    FQryLocate->setObjectName(QStringLiteral("QryLocate"));
    FDataSource = new DataSource(this);
    FDataSource->setObjectName(QStringLiteral("DsListSource"));
    FDataSource->setDataSet(FMyQuery);
    // The list is a table with hidden headers and whole-row selection, so several list fields can
    // show side by side.
    auto* list = new QTableView(this);
    list->setObjectName(QStringLiteral("ListaColunas"));
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setWordWrap(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setView(list);
    setListSource(FDataSource);
    setMaxVisibleItems(20);
    FDefaultDropDown = 20;
    setToolTip(QString());
    setMouseTracking(true);
    // The filter on the view catches keys typed while the list is open and turns them into
    // searches.
    view()->installEventFilter(this);
    // Choosing a row takes that row's key when KeyField exists, then Click mirrors the key and
    // clears the search.
    connect(this, &QComboBox::activated, this, [this](int row) {
        const DataSet* ds = m_listSource ? m_listSource->dataSet() : nullptr;
        if (ds && row >= 0 && ds->FieldIndex(KeyField) >= 0)
            setKeyValue(ds->Value(row, KeyField));
        Click();
    });
}

TNDBLookupComboBox::~TNDBLookupComboBox() = default;

void TNDBLookupComboBox::setSelectSQL(const QStringList& lines)
{
    // The original SQL is kept apart because searches replace FMyQuery's SQL, and ReloadListQuery
    // puts it back.
    FSelectSQL = lines;
    FMyQuery->SQL = lines;
}

void TNDBLookupComboBox::setConnection(Database* db)
{
    FMyQuery->Connection = db;
    FQryLocate->Connection = db;
}

void TNDBLookupComboBox::setListSource(DataSource* ds)
{
    if (m_listSource)
        disconnect(m_listSource, nullptr, this, nullptr);
    m_listSource = ds;
    setModel(ds);
    if (ds)
        connect(ds, &QAbstractItemModel::modelReset, this, [this] {
            setModelColumn(listColumn());
            syncCurrentRow();
            layoutListColumns();
        });
    setModelColumn(listColumn());
    syncCurrentRow();
    layoutListColumns();
}

void TNDBLookupComboBox::layoutListColumns()
{
    auto* list = qobject_cast<QTableView*>(view());
    const DataSet* ds = m_listSource ? m_listSource->dataSet() : nullptr;
    const int count = model() ? model()->columnCount() : 0;
    if (!list || count == 0)
        return;
    QList<int> shown;
    // Only the list fields are shown, in ListField order. Names that are missing or repeated are
    // dropped, and when none remain the single list column is shown.
    for (const QString& name : lookupsql::ListFieldNames(ListField)) {
        const int fi = ds ? ds->FieldIndex(name) : -1;
        if (fi >= 0 && fi < count && !shown.contains(fi))
            shown << fi;
    }
    if (shown.isEmpty())
        shown << listColumn();
    QHeaderView* h = list->horizontalHeader();
    for (int c = 0; c < count; ++c)
        list->setColumnHidden(c, !shown.contains(c));
    for (int i = 0; i < shown.size(); ++i)
        if (const int v = h->visualIndex(shown[i]); v != i)
            h->moveSection(v, i);
    list->resizeColumnsToContents();
    // The minimum width is both frames, plus the scroll bar, plus the shown columns. A frame of 1,
    // a 16-pixel scroll bar and columns of 120 and 60 give 2 + 16 + 180 = 198.
    int total = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
    for (int c : std::as_const(shown))
        total += list->columnWidth(c);
    list->setMinimumWidth(total);
}

QString TNDBLookupComboBox::listFieldName() const
{
    const QStringList names = lookupsql::ListFieldNames(ListField);
    if (names.isEmpty())
        return QString();
    // An out-of-range ListFieldIndex falls back to the first name, so index 5 with three names
    // gives names[0].
    return ListFieldIndex >= 0 && ListFieldIndex < names.size() ? names[ListFieldIndex] : names[0];
}

int TNDBLookupComboBox::listColumn() const
{
    const DataSet* ds = m_listSource ? m_listSource->dataSet() : nullptr;
    const QString name = listFieldName();
    if (!ds || name.isEmpty())
        return 0;
    // A list field the dataset lacks falls back to column 0.
    return qMax(ds->FieldIndex(name), 0);
}

int TNDBLookupComboBox::rowOfKey(const QVariant& key) const
{
    const DataSet* ds = m_listSource ? m_listSource->dataSet() : nullptr;
    if (!ds || key.isNull() || !key.isValid())
        return -1;
    const int fi = ds->FieldIndex(KeyField);
    if (fi < 0)
        return -1;
    // Keys are compared as strings, so an integer 7 matches a field holding "7". The first
    // matching row wins, and a key that is not found gives -1.
    for (int r = 0; r < ds->RecordCount(); ++r)
        if (ds->Value(r, fi).toString() == key.toString())
            return r;
    return -1;
}

void TNDBLookupComboBox::syncCurrentRow()
{
    m_syncing = true;
    setModelColumn(listColumn());
    // With a key that is not in the list the index becomes -1, which clears the shown text.
    setCurrentIndex(rowOfKey(m_keyValue));
    m_syncing = false;
}

void TNDBLookupComboBox::setKeyValue(const QVariant& v)
{
    // Two null values, or values with the same string form such as 5 and "5", are not a change.
    // The row is resynced either way, but the signal is emitted only on a change.
    const bool changed = !(v.isNull() && m_keyValue.isNull()) && v.toString() != m_keyValue.toString();
    m_keyValue = v;
    syncCurrentRow();
    if (changed)
        emit keyValueChanged(v);
}

void TNDBLookupComboBox::Loaded()
{
    if (parentWidget()) {
        FLabel->setParent(parentWidget());
        FLabel->setAutoFillBackground(true);
        FLabel->setPalette(palette());
        // The label covers the box but leaves 22 pixels uncovered on the right.
        FLabel->setGeometry(x() + 2, y() + 2, width() - 22, height() - 4);
        FLabel->raise();
        FLabel->hide();
    }
    ReloadListQuery();
    LoadedSQLStatment();
    // A warning is shown when FindReserveWord reports AS in the parsed statement.
    if (SqlStatment.FindReserveWord(1, QStringLiteral("AS")))
        Mensagem(lookupsql::AsWarningText(objectName(), ownerFormName(this)), QString::fromUtf8("Atenção"),
                 MsgIcon::Warning);
}

void TNDBLookupComboBox::LoadedSQLStatment() { SqlStatment = lookupsql::FillSqlStatment(FSelectSQL); }

void TNDBLookupComboBox::ReloadListQuery()
{
    // A reload needs a connection and non-blank SQL. Otherwise the list is left as it is.
    if (!FMyQuery || !FMyQuery->Connection || TrimBlanks(FSelectSQL.join(u' ')).isEmpty())
        return;
    FMyQuery->Close();
    FMyQuery->SQL = FSelectSQL;
    FMyQuery->Open();
}

void TNDBLookupComboBox::ShowSearchLabel()
{
    FLabel->setText(TextSearch);
    // The label is placed again on each key because the box may have moved since Loaded.
    FLabel->setGeometry(x() + 2, y() + 2, width() - 22, height() - 4);
    FLabel->raise();
    FLabel->show();
}

void TNDBLookupComboBox::ResetSearchText()
{
    TextSearch.clear();
    FLabel->clear();
    FLabel->hide();
}

bool TNDBLookupComboBox::SearchKey(QKeyEvent* e)
{
    const QString text = e->text();
    const bool backspace = e->key() == Qt::Key_Backspace;
    QChar c = text.size() == 1 ? text[0] : QChar();
    // Accepted characters are space, '.' through '9' (the dot, the slash and the digits) and the
    // letters. Backspace removes the last character.
    const bool searchChar = !c.isNull()
                            && (c == u' ' || (c >= u'.' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'));
    if (!backspace && !searchChar)
        return false;
    if (backspace)
        TextSearch.chop(1);
    else
        TextSearch += c;
    ShowSearchLabel();
    // From here on the key counts as consumed, even when no query can run.
    if (TrimBlanks(FSelectSQL.join(u' ')).isEmpty() || !FMyQuery->Connection || TrimBlanks(ListField).isEmpty())
        return true;
    const QStringList fields = lookupsql::ListFieldNames(ListField);
    if (fields.isEmpty())
        return true;
    FMyQuery->Close();
    // The list query is reopened with the search SQL, and the text wrapped by PadraoContem is
    // bound as "param".
    FMyQuery->SQL = lookupsql::SearchSql(SqlStatment, fields);
    FMyQuery->Params.insert(QStringLiteral("param"), PadraoContem(TextSearch));
    FMyQuery->Open();
    if (FMyQuery->RecordCount() > 0) {
        view()->setCurrentIndex(model()->index(0, modelColumn()));
        // When fewer rows than the visible limit come back, the limit shrinks to fit and the list
        // reopens. For example, a limit of 20 with 3 rows becomes 3. It grows back only when Esc
        // or DoEnter resets it to FDefaultDropDown.
        if (FMyQuery->RecordCount() < maxVisibleItems()) {
            setMaxVisibleItems(FMyQuery->RecordCount());
            QComboBox::showPopup();
        }
    }
    return true;
}

void TNDBLookupComboBox::keyPressEvent(QKeyEvent* e)
{
    // In read-only mode every key is swallowed.
    if (ReadOnly) {
        e->accept();
        return;
    }
    const int key = e->key();
    bool tratada = false;
    const bool ok = ExecutaAcao([&] {
        if (key == Qt::Key_Escape && !FDropdownAberto) {
            // Esc with the list closed clears a held key. Because the key is then empty, the focus
            // control is cleared whenever it still holds text.
            if (!m_keyValue.isNull() && m_keyValue.isValid()) {
                setKeyValue(QVariant());
                bool associated = false, integrity = false;
                FocusControlIntegrity(associated, integrity);
                if (associated && !integrity && FFocusControl) {
                    FFocusControl->clear();
                    FFocusControl->setModified(true);
                }
            } else {
                // With no key, Esc reloads the full list and restores the default visible limit.
                ReloadListQuery();
                setMaxVisibleItems(FDefaultDropDown);
            }
            e->accept();
            tratada = true;
            return;
        }
        // Enter on an empty result drops the search and goes through DoEnter, opening the list
        // once rows are back.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FMyQuery->RecordCount() == 0) {
            ResetSearchText();
            DoEnter();
            if (FMyQuery->RecordCount() > 0 && !FDropdownAberto)
                showPopup();
            e->accept();
            tratada = true;
            return;
        }
    });
    // When the action fails, or a case above handled the key, the default combo handling is
    // skipped.
    if (!ok || tratada)
        return;
    QComboBox::keyPressEvent(e);
}

bool TNDBLookupComboBox::eventFilter(QObject* watched, QEvent* e)
{
    // Keys are intercepted only while the list is open. Keys that SearchKey does not take, such as
    // arrows, reach the list.
    if (watched == view() && e->type() == QEvent::KeyPress && FDropdownAberto) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ReadOnly)
            return true;
        bool tratada = false;
        if (!ExecutaAcao([&] { tratada = SearchKey(ke); }) || tratada)
            return true;
    }
    return QComboBox::eventFilter(watched, e);
}

void TNDBLookupComboBox::DoEnter()
{
    // With automatic drop-down disabled, entering the box does nothing.
    if (FDisabledAutoDropDown)
        return;
    TextSearch.clear();
    if (!TrimBlanks(FSelectSQL.join(u' ')).isEmpty()) {
        setMaxVisibleItems(FDefaultDropDown);
        ReloadListQuery();
    }
    // Text in the focus control becomes the key before the list opens.
    if (FFocusControl && !FFocusControl->text().isEmpty())
        setKeyValue(FFocusControl->text());
    showPopup();
}

void TNDBLookupComboBox::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    // the list closing or the window coming back is not an entry into the box
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason)
        return;
    // Any other entry, such as Tab or a click, opens the list.
    ExecutaAcao([this] { DoEnter(); });
}

void TNDBLookupComboBox::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason)
        return;
    // The label stays visible when automatic drop-down is disabled.
    if (!FDisabledAutoDropDown)
        FLabel->hide();
}

void TNDBLookupComboBox::showPopup()
{
    // Columns are laid out before opening so the list is at least as wide as the shown fields. The
    // flag lets eventFilter treat keys as searches.
    layoutListColumns();
    FDropdownAberto = true;
    QComboBox::showPopup();
}

void TNDBLookupComboBox::hidePopup()
{
    if (isEnabled()) {
        QComboBox::hidePopup();
        FLabel->hide();
    } else if (view()->isVisible()) {
        // Only an open list needs enabling to close; disabling the box itself lands here
        // too, and toggling again would recurse.
        setEnabled(true);
        QComboBox::hidePopup();
        setEnabled(false);
    }
    // The flag is cleared in every branch, including when neither branch closes anything.
    FDropdownAberto = false;
}

void TNDBLookupComboBox::Click()
{
    // When a search has left exactly one row whose shown text differs from the typed text, the
    // full list is reloaded and that row's key is taken.
    if (FMyQuery->Active() && FMyQuery->RecordCount() == 1 && !TextSearch.isEmpty()) {
        // without list fields the shown text is empty
        if (FMyQuery->Value(0, listFieldName()).toString() != TextSearch) {
            const QVariant key = FMyQuery->Value(0, KeyField);
            if (rowOfKey(key) >= 0) {
                ReloadListQuery();
                setKeyValue(key);
            }
        }
    }
    // The search text is always dropped, and the focus control then mirrors the key, or is cleared
    // when there is none.
    ResetSearchText();
    if (FFocusControl) {
        if (m_keyValue.isNull() || !m_keyValue.isValid())
            FFocusControl->clear();
        else
            FFocusControl->setText(m_keyValue.toString());
    }
}

bool TNDBLookupComboBox::KeyValueIsValid(const QVariant& Value)
{
    // A null, invalid or blank key is never looked up.
    if (Value.isNull() || !Value.isValid() || TrimBlanks(Value.toString()).isEmpty())
        return false;
    // The statement is parsed on demand when Loaded has not filled it yet.
    if (TrimBlanks(SqlStatment.SqlClause).isEmpty())
        LoadedSQLStatment();
    if (!FQryLocate->Connection)
        return false;
    // The key is turned into a literal by the connection before it goes into the SQL.
    const QString sql = lookupsql::KeyValueSql(SqlStatment, KeyField, Value,
                                               [this](const QVariant& v) { return FQryLocate->Connection->literal(v); });
    bool found = false;
    FQryLocate->Close();
    FQryLocate->SetText(sql);
    if (!TrimBlanks(sql).isEmpty()) {
        try {
            FQryLocate->Open();
            found = FQryLocate->RecordCount() > 0;
        } catch (...) {
            FQryLocate->Close();
            throw;
        }
    }
    // The query is closed on every normal path, so only the answer remains.
    FQryLocate->Close();
    return found;
}

TField& TNDBLookupComboBox::FieldByName(const QString& FieldName)
{
    // A blank name and a field the list query lacks both throw ComponentError.
    if (TrimBlanks(FieldName).isEmpty())
        throw ComponentError(QStringLiteral("Field Name is not defined"));
    TField* f = FMyQuery->FindField(FieldName);
    if (!f)
        throw ComponentError(QStringLiteral("Field not found: ") + FieldName);
    return *f;
}

// The two switches of the automatic behaviour share one flag.
void TNDBLookupComboBox::DisableAutoDropDown() { FDisabledAutoDropDown = true; }

void TNDBLookupComboBox::EnabledAutoDropDown() { FDisabledAutoDropDown = false; }

void TNDBLookupComboBox::FocusControlIntegrity(bool& IsAssociated, bool& IsIntegrity) const
{
    IsAssociated = FFocusControl != nullptr;
    IsIntegrity = false;
    if (!FFocusControl)
        return;
    // A null or invalid key expects an empty text, so an empty control with no key counts as
    // matching.
    const QString expected = m_keyValue.isNull() || !m_keyValue.isValid() ? QString() : m_keyValue.toString();
    IsIntegrity = FFocusControl->text() == expected;
}

void TNDBLookupComboBox::mouseMoveEvent(QMouseEvent* e)
{
    QComboBox::mouseMoveEvent(e);
    // The tip shows only inside a right-hand strip as wide as the scroll-bar extent. With an
    // extent of 16 on a 200-pixel box, that is from x = 184.
    const int button = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (e->position().x() >= width() - button) {
        setToolTip(QString::fromUtf8("Clique para abrir a lista ou tecle ESC para anular o conteúdo"));
        QToolTip::showText(e->globalPosition().toPoint(), toolTip(), this);
    } else {
        setToolTip(QString());
        QToolTip::hideText();
    }
}
