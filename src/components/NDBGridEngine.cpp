/*
 * Keeps the searchable grid's rules apart from the widget. Search conditions collected in
 * FieldsList become a WHERE clause or a local filter, the query is rewritten and reopened, and the
 * host view is told which titles to highlight and where columns go. THideSearch and
 * TFormataValores hold a reference to the engine and feed it programmatic conditions and display
 * formats. Loaded must run after the data source is set: it records the load-time SQL and wraps
 * the dataset's open hooks, so later opens pass through LimitBeforeOpen and ApplyValueFormats.
 * Column order is snapshotted before each reload and restored after it.
 */
#include "NDBGridEngine.h"

#include "Formato.h"
#include "Messages.h"
#include "SqlText.h"

#include <QDate>
#include <QRegularExpression>


namespace {

// Case-insensitive substring test, so "NOT LIKE" and "like" also count as LIKE operators; the
// BETWEEN test below works the same way.
bool isLikeOperator(const QString& op) { return op.toUpper().contains(QStringLiteral("LIKE")); }
bool isBetweenOperator(const QString& op) { return op.toUpper().contains(QStringLiteral("BETWEEN")); }

}  // namespace

// ------------------------------------------------------------------ THideSearch

THideSearchProp& THideSearch::add(const QString& column, const QString& op)
{
    // Throws when no grid column shows the field, so a condition always carries a valid column
    // position.
    int index = -1;
    if (!m_owner.GetIndexColumn(column, index))
        throw ComponentError(QStringLiteral("Coluna: ") + column + QString::fromUtf8(", não encontrada"));
    auto prop = std::make_unique<THideSearchProp>();
    prop->Coluna = column;
    // A blank operator defaults to LIKE.
    prop->Operador = TrimBlanks(op).isEmpty() ? QStringLiteral("LIKE") : op;
    prop->IndiceColuna = index;
    const DataSet* ds = m_owner.dataSet();
    // Without a dataset, or with a field the dataset lacks, the type stays ftUnknown instead of
    // failing.
    const int fi = ds ? ds->FieldIndex(column) : -1;
    prop->TipoDeDado = fi >= 0 ? ds->Field(fi).DataType : TFieldType::ftUnknown;
    // An IN list is treated as text whatever the column's type, so its value is built as a string
    // list.
    if (prop->Operador.toUpper() == u"IN")
        prop->TipoDeDado = TFieldType::ftString;
    // The reference stays valid after emplace_back even if the vector reallocates, because the
    // object lives behind its unique_ptr.
    THideSearchProp& ref = *prop;
    Lista.emplace_back(column, std::move(prop));
    return ref;
}

void THideSearch::Add(const QString& AColumnBegin, const QString& AOperator, const QString& AColumnEnd, QChar AFindMe)
{
    // Column-to-column condition: the value is cleared, and only the character 'S' counts as yes
    // for the flag.
    THideSearchProp& p = add(AColumnBegin, AOperator);
    p.ColunaFim = AColumnEnd;
    p.TextoPesquisa = QVariant();
    p.MeEncontre = AFindMe == u'S';
}

void THideSearch::Add(const QString& AColumnName, const QString& AOperator, const QVariant& AValue, bool AFindMe)
{
    // AFindMe is later passed to AddSearchParam as its replace flag, so true replaces an earlier
    // condition on the same field instead of adding another.
    THideSearchProp& p = add(AColumnName, AOperator);
    p.TextoPesquisa = AValue;
    p.MeEncontre = AFindMe;
}

void THideSearch::Clear()
{
    FOrderBy.clear();
    Lista.clear();
    // Also drops the engine's conditions on every field, but does not reload the query (RestoreSql
    // is false).
    m_owner.CleanFilters(false, QString());
}

void THideSearch::Execute()
{
    // SearchHidden may still return without searching when searching is switched off or the
    // dataset is closed.
    if (Lista.empty())
        throw ComponentError(QString::fromUtf8("Não existe nenhuma condição a pesquisar"));
    m_owner.SearchHidden();
}

// ------------------------------------------------------------------ formats and sums

void TFormataValores::Add(const QString& FieldName, const QString& Format)
{
    // Duplicate field names are kept; Find returns the first one added.
    auto f = std::make_unique<TFormatField>();
    f->FieldName = FieldName;
    f->Format = Format;
    lista.push_back(std::move(f));
    // Adding any custom format switches value formatting on, otherwise ApplyValueFormats would
    // ignore the list.
    if (!m_owner.Options.FormataValores)
        m_owner.Options.FormataValores = true;
}

// Exact, case-sensitive name match; the found entry is copied into FieldInfo.
bool TFormataValores::Find(const QString& FieldName, TFormatField& FieldInfo) const
{
    for (const auto& f : lista)
        if (f->FieldName == FieldName) {
            FieldInfo = *f;
            return true;
        }
    return false;
}

void TFormataValores::Clear()
{
    while (!lista.empty())
        lista.pop_back();
}

QString ColumnSum::Text() const
{
    // An integer column whose total is 0 falls through to floatTotal, which is still 0, so it
    // prints "0".
    if (integer && intTotal != 0)
        return QString::number(intTotal);
    if (floatTotal != 0)
        return FormatFloat(kMascaraDinheiro, floatTotal);
    return QStringLiteral("0");
}

// ------------------------------------------------------------------ engine

NDBGridEngine::NDBGridEngine(NDBGridHost& host) : HideSearch(*this), FormatosPersonalizados(*this), m_host(host)
{
    Extractor.SetRobustOptions();
}

NDBGridEngine::~NDBGridEngine() = default;

void NDBGridEngine::SetFiltered(bool on)
{
    // The engine's own search still runs in local filter mode, because SearchHidden,
    // ClearLastSearch and TitleClickOrder also proceed when FFiltered is set.
    FFiltered = on;
    if (on)
        Options.FiltraDados = false;
}

void NDBGridEngine::Loaded()
{
    DataSet* ds = dataSet();
    if (!ds)
        return;
    if (Query* q = query()) {
        // Recaptured on every call, with CRLF turned into spaces so later text comparisons ignore
        // line breaks.
        SqlOriginal = q->Text();
        SqlOriginal.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    }
    // Hooks are wrapped only once: a second wrap would save the engine's own lambdas as the
    // previous hooks and make them call themselves.
    if (!m_loaded) {
        EvBeforeOpen = ds->BeforeOpen;
        EvAfterOpen = ds->AfterOpen;
        ds->BeforeOpen = [this](DataSet& d) { LimitBeforeOpen(d); };
        // The previous AfterOpen runs first, then the display formats are applied to the freshly
        // opened fields.
        ds->AfterOpen = [this](DataSet& d) {
            if (EvAfterOpen)
                EvAfterOpen(d);
            ApplyValueFormats(d);
        };
    }
    m_loaded = true;
}

Query& NDBGridEngine::requireQuery() const
{
    Query* q = query();
    if (!q)
        throw ComponentError(m_host.gridName() + QStringLiteral(": Component assigned is not Query"));
    return *q;
}

Database& NDBGridEngine::requireConnection() const
{
    Query& q = requireQuery();
    if (!q.Connection)
        throw ComponentError(m_host.gridName() + QStringLiteral(": No Connection assigned to component Query (")
                             + q.objectName() + u')');
    return *q.Connection;
}

QString NDBGridEngine::literal(const QVariant& v) const { return requireConnection().literal(v); }

void NDBGridEngine::CheckConfigPrerequisites() const
{
    const QString name = m_host.gridName();
    // UserID wins when set; IdPessoa is the fallback, and both left at -1 fail.
    const int owner = Options.UserID != -1 ? Options.UserID : Options.IdPessoa;
    if (owner < 0)
        throw ComponentError(name + QStringLiteral(": UserID is not defined"));
    if (TrimBlanks(m_host.formName()).isEmpty())
        throw ComponentError(name + QStringLiteral(": FFormName is not defined"));
    if (!m_dataSource)
        throw ComponentError(name + QStringLiteral(": No DataSource assigned"));
    if (!m_dataSource->dataSet())
        throw ComponentError(name + QStringLiteral(": No Dataset assigned to DataSource"));
    // Last check, it throws when the dataset is not a Query or the Query has no connection.
    requireConnection();
}

bool NDBGridEngine::GetIndexColumn(const QString& FieldName, int& Index) const
{
    // Case-insensitive; the first column showing the field wins, and Index becomes -1 when none
    // does.
    for (int i = 0; i < m_host.columnCount(); ++i)
        if (m_host.columnFieldName(i).compare(FieldName, Qt::CaseInsensitive) == 0) {
            Index = i;
            return true;
        }
    Index = -1;
    return false;
}

bool NDBGridEngine::FindFieldInFilterList(const QString& TitleName, TSearchParam*& Search) const
{
    Search = nullptr;
    // A blank title never matches, so a column with no field name is never highlighted.
    if (TrimBlanks(TitleName).isEmpty())
        return false;
    for (const auto& p : FieldsList)
        if (p->NomeDoCampo.compare(TitleName, Qt::CaseInsensitive) == 0) {
            Search = p.get();
            return true;
        }
    return false;
}

void NDBGridEngine::AddSearchParam(const QString& fieldName, bool replace, int columnIndex, const QString& op,
                                   const QVariant& value, TFieldType type, const QString& otherColumn,
                                   SearchValueSource source)
{
    const bool otherColumnSearch = !TrimBlanks(otherColumn).isEmpty();
    TSearchParam* existing = nullptr;
    // With replace, the first condition on the same field (case-insensitive) is reused instead of
    // adding a new one.
    if (replace)
        for (const auto& p : FieldsList)
            if (p->NomeDoCampo.compare(fieldName, Qt::CaseInsensitive) == 0) {
                existing = p.get();
                break;
            }
    // Quoting goes through the connection, so it throws only if a value actually needs a literal
    // and no connection exists.
    const LiteralFn lit = [this](const QVariant& v) { return literal(v); };
    if (!existing) {
        auto p = std::make_unique<TSearchParam>();
        p->NomeDoCampo = fieldName;
        p->Operador = op;
        p->DataType = type;
        p->NomeDoCampoFim = otherColumn;
        p->ItemIndex = columnIndex;
        // A comparison with another column needs no value, so none is built.
        if (!otherColumnSearch)
            BuildSearchValue(*p, value, lit, source);
        FieldsList.push_back(std::move(p));
        return;
    }
    // An existing condition asked to compare with another column is left completely unchanged.
    if (otherColumnSearch)
        return;
    existing->Operador = op;
    existing->DataType = type;
    existing->Valores.clear();
    BuildSearchValue(*existing, value, lit, source);
}

QString NDBGridEngine::selectPart(const QString& sql)
{
    // The simple parser answers from the SQL it was last given and ignores the argument; only the
    // extractor parses sql itself.
    return Options.UseNewSQLExtrator ? Extractor.GetSelectAndFromClause(sql) : Clausula.Select();
}

QString NDBGridEngine::statementWhere(const QString& sql)
{
    return Options.UseNewSQLExtrator ? Extractor.GetWhereClause(sql, true) : Clausula.Where();
}

QString NDBGridEngine::statementGroupBy(const QString& sql)
{
    return Options.UseNewSQLExtrator ? Extractor.GetGroupByClause(sql, true) : Clausula.GroupBy();
}

QString NDBGridEngine::statementOrderBy(const QString& sql)
{
    return Options.UseNewSQLExtrator ? Extractor.GetOrderByClause(sql, true) : Clausula.OrderBy();
}

QString NDBGridEngine::BuildWhereClause()
{
    const QString sql = Clausula.SQL();
    QString joined;
    for (const auto& pp : FieldsList) {
        TSearchParam& p = *pp;
        QString prefix;
        QString fieldName = p.NomeDoCampo;
        // The extractor resolves the field through the select list, giving the table alias and the
        // underlying name used in the SQL.
        if (Options.UseNewSQLExtrator) {
            QString alias, name, nick, complete;
            Extractor.FindFieldOnList(sql, p.NomeDoCampo, alias, name, nick, complete);
            if (!alias.isEmpty())
                prefix = alias + u'.';
            fieldName = name;
        } else {
            const QString alias = Clausula.GetAliasFromField(p.NomeDoCampo);
            if (!alias.isEmpty())
                prefix = alias + u'.';
            // With no alias for the field, a statement whose select list is only "*" still gets
            // the table's alias; for example "SELECT * FROM clientes c" yields "c.".
            if (prefix.isEmpty() && !Clausula.Alias().isEmpty()) {
                QString list = sqltext::upperSameLength(Clausula.SelectOnly());
                list.remove(QStringLiteral("SELECT"));
                if (TrimBlanks(list) == u"*")
                    prefix = Clausula.Alias() + u'.';
            }
        }
        QString L;
        QString R;
        // In filter mode the dataset evaluates the conditions locally, so plain field names are
        // used without aliases.
        if (FFiltered) {
            L = p.NomeDoCampo;
            R = !TrimBlanks(p.NomeDoCampoFim).isEmpty() ? p.NomeDoCampoFim : p.TextoPesquisado;
            if (isLikeOperator(p.Operador)) {
                // the local filter knows no pattern escape: a typed backslash is one again
                p.Condicao = u'(' + L + QStringLiteral(" = ")
                             + QString(R).replace(u'%', u'*').replace(QStringLiteral("\\\\\\\\"), QStringLiteral("\\\\"))
                             + u')';
            } else if (isBetweenOperator(p.Operador) && p.Valores.size() == 2) {
                // Both sides are uppercased at equal length, so the range compare ignores case
                // like the rest of the filter.
                p.Condicao = u'(' + sqltext::upperSameLength(L) + QStringLiteral(" >= ")
                             + sqltext::upperSameLength(p.Valores[0]) + QStringLiteral(" AND ") + p.NomeDoCampo
                             + QStringLiteral(" <= ") + sqltext::upperSameLength(p.Valores[1]) + u')';
            } else {
                p.Condicao = u'(' + L + u' ' + p.Operador + u' ' + R + u')';
            }
        } else {
            L = prefix + fieldName;
            R = !TrimBlanks(p.NomeDoCampoFim).isEmpty() ? prefix + p.NomeDoCampoFim : p.TextoPesquisado;
            // A float equality is written against ABS of the field, for example (ABS(t.valor) =
            // 10.5).
            if (p.DataType == TFieldType::ftFloat && p.Operador == u"=")
                L = QStringLiteral("ABS(") + L + u')';
            p.Condicao = u'(' + L + u' ' + p.Operador + u' ' + R + u')';
        }
        // Conditions are joined in the order they were added; two of them give "(nome LIKE 'A%')
        // and (id = 5)".
        joined += (joined.isEmpty() ? QString() : QStringLiteral(" and ")) + p.Condicao;
    }
    if (FFiltered)
        return joined;
    const QString where = statementWhere(sql);
    // The statement's own where clause is kept and the new conditions follow it with "and";
    // without one, " WHERE " starts the clause.
    return !where.isEmpty() ? where + QStringLiteral(" and ") + joined : QStringLiteral(" WHERE ") + joined;
}

QString NDBGridEngine::BuildFilterOrderBy()
{
    // With ordering by searched columns off, or no conditions, the statement's own ORDER BY is
    // kept.
    if (!Options.OrderByColumnSelected || FieldsList.empty())
        return Clausula.OrderBy();
    const QString sql = Clausula.SQL();
    QStringList parts;
    for (const auto& p : FieldsList) {
        if (Options.UseNewSQLExtrator) {
            QString alias, name, nick, complete;
            // A field the extractor cannot find in the select list is skipped; if every one is
            // skipped the result is empty and the query has no ORDER BY.
            if (!Extractor.FindFieldOnList(sql, p->NomeDoCampo, alias, name, nick, complete))
                continue;
            parts << (alias.isEmpty() ? name : alias + u'.' + name);
        } else {
            const QString alias = Clausula.GetAliasFromField(p->NomeDoCampo);
            parts << (alias.isEmpty() ? p->NomeDoCampo : alias + u'.' + p->NomeDoCampo);
        }
    }
    if (parts.isEmpty())
        return QString();
    return QStringLiteral("ORDER BY ") + parts.join(u',');
}

QString NDBGridEngine::GetBaseSQL()
{
    if (Options.OnNewSQL) {
        QString s;
        // The screen may supply its own base statement; an empty answer falls back to the backup
        // below.
        Options.OnNewSQL(requireQuery(), s);
        if (!s.isEmpty()) {
            // Once set, FNewSQL is preferred by BackupSQL from then on.
            FNewSQL = s;
            return s;
        }
    } else {
        // Only the first capture sticks, because SetBackupSQL ignores later values once FBackupSQL
        // is set.
        SetBackupSQL(SqlOriginal);
    }
    return BackupSQL();
}

void NDBGridEngine::RunSearch(bool programmatic)
{
    Query& q = requireQuery();
    // Taken before the reopen, which may rebuild the columns in their default order.
    SnapshotColumnOrder();
    {
        // The wait cursor lasts only for this block; focus and the after-search event come once it
        // is gone.
        WaitGuard wait(m_host);
        const QString base = GetBaseSQL();
        Clausula.SetSQL(base);
        if (FFiltered) {
            q.Close();
            // GetBaseSQL runs again here, so an OnNewSQL handler is called twice for a filtered
            // search.
            q.SetText(GetBaseSQL());
            q.Open();
            q.FilterCaseInsensitive = true;
            q.SetFilter(BuildWhereClause());
            q.SetFiltered(true);
        } else {
            const QString sql = Clausula.SQL();
            q.Close();
            QStringList lines;
            lines << selectPart(sql) << BuildWhereClause() << statementGroupBy(sql);
            // Only a programmatic search with conditions and a non-blank HideSearch order
            // overrides the usual ordering by searched columns.
            if (programmatic && !FieldsList.empty() && !TrimBlanks(HideSearch.OrderBy()).isEmpty())
                lines << QStringLiteral("ORDER BY ") + TrimBlanks(HideSearch.OrderBy());
            else
                lines << BuildFilterOrderBy();
            q.SQL = lines;
            // Parameters are bound after the text is set and before opening, since assigning the
            // SQL lines may reset them.
            if (Options.OnParam)
                Options.OnParam(q.Params);
            q.Open();
        }
        if (!FListColumn.isEmpty())
            RestoreColumnOrder();
        HighlightFilteredTitles();
    }
    m_host.focusGrid();
    if (Options.OnDepoisPesquisar)
        Options.OnDepoisPesquisar();
}

void NDBGridEngine::CleanObjectsFilters(const QString& pFieldName)
{
    const bool all = TrimBlanks(pFieldName).isEmpty();
    // Walked backwards so erasing an entry does not skip the next one.
    for (int i = int(FieldsList.size()) - 1; i >= 0; --i) {
        // An exact, case-sensitive name compare, unlike the case-insensitive lookups elsewhere.
        if (!all && FieldsList[i]->NomeDoCampo != pFieldName)
            continue;
        const int column = FieldsList[i]->ItemIndex;
        if (column >= 0 && column < m_host.columnCount())
            m_host.setColumnTitleHighlight(column, false);
        FieldsList.erase(FieldsList.begin() + i);
    }
}

void NDBGridEngine::CleanFilters(bool RestoreSql, const QString& pExceptFieldName)
{
    // The literal "KEEP_LAST_FILTERS", in any case, keeps every condition; any other name removes
    // that field's conditions, and a blank one removes all of them.
    const bool keep = pExceptFieldName.toUpper() == u"KEEP_LAST_FILTERS";
    if (!keep)
        CleanObjectsFilters(pExceptFieldName);
    if (!RestoreSql)
        return;
    Query& q = requireQuery();
    SnapshotColumnOrder();
    {
        WaitGuard wait(m_host);
        Clausula.setSQL(GetBaseSQL());
        const QString sql = Clausula.SQL();
        q.Close();
        q.SQL.clear();
        if (FFiltered && !keep) {
            q.SetText(GetBaseSQL());
            q.SetFiltered(false);
        } else {
            QStringList lines;
            lines << selectPart(sql);
            // After one field's conditions are removed, the remaining ones are rebuilt and the
            // column of the last remaining one is selected.
            if (!TrimBlanks(pExceptFieldName).isEmpty() && !FieldsList.empty()) {
                lines << BuildWhereClause();
                const int column = FieldsList.back()->ItemIndex;
                if (column >= 0 && column < m_host.columnCount())
                    m_host.setSelectedColumn(column);
            } else {
                // Nothing to rebuild: the statement's own where clause returns.
                lines << statementWhere(sql);
            }
            lines << statementGroupBy(sql) << statementOrderBy(sql);
            q.SQL = lines;
            if (Options.OnParam)
                Options.OnParam(q.Params);
        }
        q.Open();
        HighlightFilteredTitles();
    }
    if (!FListColumn.isEmpty())
        RestoreColumnOrder();
}

void NDBGridEngine::SearchColumn(int column, const QString& op, const QVariant& value, const QString& otherColumn)
{
    CheckConfigPrerequisites();
    DataSet* ds = dataSet();
    const QString field = m_host.columnFieldName(column);
    // CheckConfigPrerequisites has already thrown if there is no dataset, so ds is not null here.
    const int fi = ds->FieldIndex(field);
    const TFieldType type = fi >= 0 ? ds->Field(fi).DataType : TFieldType::ftUnknown;
    // with another column the value is not used
    AddSearchParam(field, true, column, op, value, type, otherColumn, SearchValueSource::User);
    RunSearch(false);
}

void NDBGridEngine::SearchHidden()
{
    // Returns without error when searching is off or the dataset is not open, unlike
    // THideSearch::Execute on an empty list.
    if (!Options.FiltraDados && !FFiltered)
        return;
    DataSet* ds = dataSet();
    if (!ds || !ds->Active())
        return;
    CheckConfigPrerequisites();
    for (const auto& item : HideSearch.Lista) {
        const THideSearchProp& h = *item.second;
        AddSearchParam(h.Coluna, h.MeEncontre, h.IndiceColuna, h.Operador, h.TextoPesquisa, h.TipoDeDado, h.ColunaFim,
                       SearchValueSource::Program);
    }
    // true lets HideSearch's own ORDER BY apply.
    RunSearch(true);
}

void NDBGridEngine::ClearLastSearch()
{
    if (!Options.FiltraDados && !FFiltered)
        return;
    // Removes the conditions on the field searched last; with no conditions the name is blank and
    // the statement's own where clause is restored.
    CleanFilters(true, LastConditionField());
    if (Options.OnAfterClearFilters)
        Options.OnAfterClearFilters();
}

void NDBGridEngine::TitleClickOrder(int column)
{
    if (!Options.FiltraDados && !FFiltered)
        return;
    DataSet* ds = dataSet();
    if (!ds || !ds->Active() || column < 0 || column >= m_host.columnCount())
        return;
    const int fi = ds->FieldIndex(m_host.columnFieldName(column));
    if (fi < 0)
        return;
    const TField field = ds->Field(fi);
    // Raised while the reopen below runs, so LimitKeyCondition, called from the open hook, skips
    // its key-range cut; the guard clears it on every exit, exceptions included.
    FTitleClicked = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FTitleClicked};

    // Lookup fields and filter mode are sorted by the dataset's index instead of a new query.
    if (field.FieldKind == TFieldKind::fkLookup || FFiltered) {
        ds->SetIndexFieldNames(field.FieldName);
        return;
    }
    // The initial value "desc" is not "ASC", so the first click sorts ascending and each later
    // click flips the direction.
    fOrdem = fOrdem == u"ASC" ? QStringLiteral("DESC") : QStringLiteral("ASC");
    if (field.FieldKind != TFieldKind::fkData) {
        // The direction has already flipped when this warning returns.
        Mensagem(QString::fromUtf8("Só consigo indexar uma coluna de propriedade FieldKind=fkData"),
                 QString::fromUtf8("Atenção"), MsgIcon::Warning);
        return;
    }
    Query& q = requireQuery();
    q.SetIndexFieldNames(QString());
    // Built from the current text, not the base SQL, so active search conditions stay in the
    // reordered query.
    const QString current = q.Text();
    Clausula.SetSQL(current);
    q.Close();
    const QString sql = Clausula.SQL();
    QStringList lines{selectPart(sql), statementWhere(sql), statementGroupBy(sql)};
    if (Options.UseNewSQLExtrator) {
        QString alias, name, nick, complete;
        if (Extractor.FindFieldOnList(sql, field.FieldName, alias, name, nick, complete))
            lines << QStringLiteral("ORDER BY ") + (alias.isEmpty() ? name : alias + u'.' + name) + u' ' + fOrdem;
    } else {
        lines << QStringLiteral("ORDER BY ") + field.FieldName + u' ' + fOrdem;
    }
    q.SQL = lines;
    if (Options.OnParam)
        Options.OnParam(q.Params);
    q.Open();
}

void NDBGridEngine::LimitBeforeOpen(DataSet& ds)
{
    // The screen's own BeforeOpen handler runs first and may still change the SQL.
    if (EvBeforeOpen)
        EvBeforeOpen(ds);
    Query* q = qobject_cast<Query*>(&ds);
    // without a connection the open itself reports it
    if (Options.Limit.Value <= 0 || !q || !q->Connection)
        return;
    QString S = q->Text();
    S.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    const Unit_NDBGrid::TSQLStatment st = Clausula.SetSQL(S);

    if (!TrimBlanks(Options.Limit.TableName).isEmpty()) {
        QString C;
        // The key-range condition replaces the LIMIT entirely: the statement is rebuilt with the
        // extra where condition and its order by.
        if (LimitKeyCondition(st.Alias, st.TableName, C, st.Where) && !C.isEmpty()) {
            q->SetText(st.SelectOnly + st.From + C + u' ' + st.OrderBy);
            return;
        }
    }
    const QVariant reg = q->Connection->scalar(QStringLiteral("SELECT COUNT(1) AS reg FROM ") + st.TableName + u' '
                                                   + st.Alias + u' ' + st.Where,
                                               q->Params);
    const qint64 n = reg.toLongLong();
    // only the statement's own closing limit goes: a searched word such as "limite" stays
    static const QRegularExpression closingLimit(QStringLiteral("\\bLIMIT\\s+\\d+(\\s*,\\s*\\d+)?\\s*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // Cut here so that repeated opens do not pile LIMIT on LIMIT.
    const qsizetype cut = S.indexOf(closingLimit);
    if (cut >= 0)
        S = S.left(cut);
    // compared without the blanks a previous limit left at the end
    if (TrimBlanks(S) == TrimBlanks(SqlOriginal))
        q->SetText(S + QStringLiteral(" LIMIT ") + QString::number(qMax<qint64>(n - Options.Limit.Value, 0)) + u','
                   + QString::number(Options.Limit.Value));
    else
        q->SetText(S + QStringLiteral(" LIMIT ") + QString::number(Options.Limit.Value));
}

bool NDBGridEngine::LimitKeyCondition(const QString& alias, const QString& tableName, QString& C,
                                      const QString& whereClause)
{
    C.clear();
    // The result only says a key and table are configured; C can still come back empty, which the
    // caller checks.
    const bool result = !TrimBlanks(Options.Limit.PrimaryKey).isEmpty() && !TrimBlanks(tableName).isEmpty();
    // A title-click reopen keeps the full result ordered by the clicked column.
    if (!result || FTitleClicked)
        return result;
    Query* q = query();
    if (!q || !q->Connection)
        return result;
    QString sql;
    if (!FieldsList.empty()) {
        // With search conditions the inner query reads the statement's own table, alias and where
        // clause; without them it reads Options.Limit.TableName.
        sql = QStringLiteral(
            " SELECT t.#FIELD FROM  (  \tSELECT #FIELD FROM #TABLE #WHERE ORDER BY #FIELD DESC LIMIT 0,#LIMIT  ) AS t  "
            "ORDER BY t.#FIELD LIMIT 1 ");
        sql.replace(QStringLiteral("#TABLE"), alias.isEmpty() ? tableName : tableName + u' ' + alias);
    } else {
        sql = QStringLiteral(
            " SELECT t.#FIELD FROM (SELECT #FIELD FROM #TABLE ORDER BY #FIELD DESC LIMIT #LIMIT) AS t ORDER BY t.#FIELD "
            "LIMIT 1 ");
        sql.replace(QStringLiteral("#TABLE"), Options.Limit.TableName);
    }
    sql.replace(QStringLiteral("#FIELD"), Options.Limit.PrimaryKey);
    sql.replace(QStringLiteral("#LIMIT"), QString::number(Options.Limit.Value));
    sql.remove(u'\t');
    // last, so that a searched value holding "#FIELD", "#LIMIT" or a tab stays as typed
    sql.replace(QStringLiteral("#WHERE"), whereClause);
    // K is the smallest key among the newest ones; for key id, limit 200 and ids 1..1000 it is
    // 801, giving "(id >= 801)".
    const qint64 K = q->Connection->scalar(sql, q->Params).toLongLong();
    // An empty table or a null result leaves C empty, so the caller falls back to the counted
    // LIMIT.
    if (K <= 0)
        return result;
    C = u'(' + Options.Limit.PrimaryKey + QStringLiteral(" >= ") + QString::number(K) + u')';
    C = !whereClause.isEmpty() ? u' ' + whereClause + QStringLiteral(" AND ") + C : QStringLiteral(" WHERE ") + C;
    return result;
}

void NDBGridEngine::ApplyValueFormats(DataSet& ds)
{
    // Nothing to format on an empty result.
    if (!Options.FormataValores || ds.RecordCount() == 0)
        return;
    TFormatField ff;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        TField& f = ds.Field(i);
        switch (f.DataType) {
        case TFieldType::ftFloat:
        case TFieldType::ftCurrency:
        case TFieldType::ftExtended:
            // Every float-like field gets the two-decimal mask, and a custom format for that exact
            // field name takes its place.
            f.DisplayFormat = kMascaraDuasCasas;
            if (FormatosPersonalizados.Count() > 0 && FormatosPersonalizados.Find(f.FieldName, ff))
                f.DisplayFormat = ff.Format;
            break;
        // Integers keep their default display unless a custom format names them.
        case TFieldType::ftInteger:
            if (FormatosPersonalizados.Count() > 0 && FormatosPersonalizados.Find(f.FieldName, ff))
                f.DisplayFormat = ff.Format;
            break;
        default:
            break;
        }
    }
}

ColumnSum NDBGridEngine::SumColumn(int column, bool multiSelect)
{
    ColumnSum sum;
    DataSet* ds = dataSet();
    if (!ds || !ds->Active() || column < 0 || column >= m_host.columnCount())
        return sum;
    const int fi = ds->FieldIndex(m_host.columnFieldName(column));
    if (fi < 0)
        return sum;
    const TFieldType t = ds->Field(fi).DataType;
    // Only integer and float columns are summed; any other type returns a sum with numeric false,
    // whose text is "0".
    if (t != TFieldType::ftInteger && t != TFieldType::ftFloat)
        return sum;
    sum.numeric = true;
    sum.integer = t == TFieldType::ftInteger;
    const int current = ds->RecNo();
    QList<int> records = multiSelect ? m_host.selectedRecords() : QList<int>();
    // A multi-selection of none or one record sums the whole column instead.
    if (records.size() <= 1) {
        records.clear();
        for (int r = 0; r < ds->RecordCount(); ++r)
            records << r;
    }
    for (int r : records) {
        const QVariant v = ds->Value(r, fi);
        if (sum.integer)
            sum.intTotal += v.toLongLong();
        else
            sum.floatTotal += v.toDouble();
    }
    // Puts the current record back.
    ds->SetRecNo(current);
    return sum;
}

void NDBGridEngine::SnapshotColumnOrder()
{
    // Records each position with the field name it shows.
    FListColumn.clear();
    for (int i = 0; i < m_host.columnCount(); ++i)
        FListColumn << TIndexColumn{i, m_host.columnFieldName(i)};
}

void NDBGridEngine::RestoreColumnOrder()
{
    // Skipped when the column count changed, since old positions would no longer fit.
    if (FListColumn.isEmpty() || FListColumn.size() != m_host.columnCount())
        return;
    // Snapshot entries run in ascending position, so with distinct field names each move puts one
    // field back at its old place without disturbing places already restored to its left.
    for (const TIndexColumn& c : std::as_const(FListColumn)) {
        int now = -1;
        if (GetIndexColumn(c.sFieldName, now) && now != c.iIndex)
            m_host.moveColumn(now, c.iIndex);
    }
}

void NDBGridEngine::HighlightFilteredTitles()
{
    // Only switches highlights on; CleanObjectsFilters switches them off when conditions are
    // removed.
    for (int i = 0; i < m_host.columnCount(); ++i) {
        TSearchParam* p = nullptr;
        if (FindFieldInFilterList(m_host.columnFieldName(i), p))
            m_host.setColumnTitleHighlight(i, true);
    }
}
