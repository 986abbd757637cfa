/*
 * Keeps a grid's per-owner column layout as INI text in table config_grid_usuarios and moves it
 * between the database, a temporary file and the grid. Each operation reads the row with
 * LoadDefinitions into m_definitions, copies those bytes to the file named by TempFileName through
 * writeTempFile, edits the text with IniFile and saves the file. When it stores, it passes the row
 * count from LoadDefinitions to StoreDefinitions, which updates an existing row or inserts one.
 * The operations that create a TempFileRemover delete the file when they leave scope, also on an
 * exception.
 */
#include "GridLayoutStore.h"

#include "Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QThread>

namespace {
// Steps of the wait for the temporary file and of the deletion retries.
constexpr int kStepMs = 10;
// With kStepMs this bounds each wait and each deletion to 300 × 10 ms, about three seconds.
constexpr int kMaxSteps = 300;

// Retries the deletion while the file exists and gives up silently after kMaxSteps tries. An
// absent file costs no wait.
void removeFile(const QString& fileName)
{
    for (int i = 0; i < kMaxSteps && QFile::exists(fileName); ++i) {
        if (QFile::remove(fileName))
            break;
        QThread::msleep(kStepMs);
    }
}

// The temporary file goes however the operation ends.
struct TempFileRemover {
    // A reference: each caller declares the name as a local before the remover, so the string is
    // destroyed after the destructor has used it.
    const QString& fileName;
    ~TempFileRemover() { removeFile(fileName); }
};

// The keys of one column's layout, from what the grid shows at `position`.
void writeColumn(IniFile& ini, const QString& section, const NDBGridHost& h, int position)
{
    ini.WriteString(section, QStringLiteral("Title.Caption"), h.columnTitle(position));
    ini.WriteBool(section, QStringLiteral("Visible"), h.columnVisible(position));
    ini.WriteInteger(section, QStringLiteral("Width"), h.columnWidth(position));
    // The position passed in is stored as Index; Restore moves the column back to it.
    ini.WriteInteger(section, QStringLiteral("Index"), position);
}
}  // namespace

GridLayoutStore::GridLayoutStore(NDBGridEngine& engine) : m_engine(engine) {}

// UserID unless it is exactly -1, else the person id. For example, UserID -1 and IdPessoa 42 give
// 42. The value is bound in the query and is part of the temporary file name.
int GridLayoutStore::ConfigOwnerId() const { return m_engine.Options.UserID != -1 ? m_engine.Options.UserID : m_engine.Options.IdPessoa; }

QString GridLayoutStore::TempFileName() const
{
    const QString dir = ConfigDir.isEmpty() ? QCoreApplication::applicationDirPath() : ConfigDir;
    // For example, owner 7 and grid "gridA" give "<dir>/UserConfig/7_gridA.ini". The same owner
    // and grid name always give the same path.
    return dir + QStringLiteral("/UserConfig/") + QString::number(ConfigOwnerId()) + u'_' + m_engine.host().gridName()
           + QStringLiteral(".ini");
}

Database& GridLayoutStore::connection() const
{
    Query* q = m_engine.query();
    // Every database step passes through here, so a grid with no query or no connection fails with
    // an error naming the grid.
    if (!q || !q->Connection)
        throw ComponentError(m_engine.host().gridName() + QStringLiteral(": No DataSource assigned"));
    return *q->Connection;
}

int GridLayoutStore::LoadDefinitions()
{
    // The owner column is ID_USUARIO when UserID is zero or more, else ID_PESSOA. The bound value
    // always comes from ConfigOwnerId.
    const QString owner = m_engine.Options.UserID >= 0 ? QStringLiteral("ID_USUARIO") : QStringLiteral("ID_PESSOA");
    QSqlQuery q = connection().query(QStringLiteral("SELECT c.* FROM config_grid_usuarios c WHERE c.") + owner
                                         + QStringLiteral(" = :a AND c.FORMULARIO = :b AND c.GRID = :d"),
                                     {{QStringLiteral("a"), ConfigOwnerId()},
                                      {QStringLiteral("b"), m_engine.host().formName()},
                                      {QStringLiteral("d"), m_engine.host().gridName()}});
    int rows = 0;
    m_definitions.clear();
    // Reset first, so a query with no rows leaves empty definitions marked null.
    m_definitionsNull = true;
    while (q.next()) {
        // Only the first row's DEFINICOES is kept; later rows are only counted, so the result can
        // exceed 1.
        if (rows == 0) {
            const QVariant v = q.value(QStringLiteral("DEFINICOES"));
            m_definitionsNull = v.isNull();
            m_definitions = v.toByteArray();
        }
        ++rows;
    }
    return rows;
}

bool GridLayoutStore::StoreDefinitions(int rowsFound, const QString& fileName)
{
    QFile f(fileName);
    QByteArray content;
    // A file that cannot be opened leaves content empty, and an empty DEFINICOES is written.
    if (f.open(QIODevice::ReadOnly))
        content = f.readAll();
    QStringList sql;
    SqlParams params;
    // A positive count from LoadDefinitions means a row exists and is updated. The owner test
    // matches the column LoadDefinitions used.
    if (rowsFound > 0) {
        sql << QStringLiteral("UPDATE config_grid_usuarios SET   ") << QStringLiteral("  FORMULARIO = :FORMULARIO,       ")
            << QStringLiteral("  GRID = :GRID,                   ") << QStringLiteral("  DEFINICOES = :DEFINICOES        ")
            << QStringLiteral("WHERE                             ") << QStringLiteral("  (FORMULARIO = :FORMULARIO)      ")
            << QStringLiteral("  AND (GRID = :GRID)              ");
        // the same owner the row was read by, so a user who also has a person id finds his row
        if (m_engine.Options.UserID >= 0)
            sql << QStringLiteral(" AND (ID_USUARIO = ") + QString::number(m_engine.Options.UserID) + QStringLiteral(") ");
        else if (m_engine.Options.IdPessoa >= 0)
            sql << QStringLiteral(" AND (ID_PESSOA = ") + QString::number(m_engine.Options.IdPessoa) + QStringLiteral(") ");
    } else {
        // Without a row, a new one is inserted under the owner column LoadDefinitions queried.
        sql << QStringLiteral("INSERT INTO config_grid_usuarios ");
        if (m_engine.Options.UserID >= 0) {
            sql << QStringLiteral("  (ID_USUARIO, FORMULARIO, GRID, DEFINICOES) ") << QStringLiteral("VALUES ")
                << QStringLiteral("  (:ID_USUARIO, :FORMULARIO, :GRID, :DEFINICOES) ");
            params.insert(QStringLiteral("ID_USUARIO"), m_engine.Options.UserID);
        } else {
            sql << QStringLiteral("  (ID_PESSOA, FORMULARIO, GRID, DEFINICOES) ") << QStringLiteral("VALUES ")
                << QStringLiteral("  (:ID_PESSOA, :FORMULARIO, :GRID, :DEFINICOES) ");
            params.insert(QStringLiteral("ID_PESSOA"), m_engine.Options.IdPessoa);
        }
    }
    params.insert(QStringLiteral("FORMULARIO"), m_engine.host().formName());
    params.insert(QStringLiteral("GRID"), m_engine.host().gridName());
    params.insert(QStringLiteral("DEFINICOES"), content);
    // The lines are joined with CRLF. The result is true only when execute reports at least one
    // affected row.
    return connection().execute(sql.join(QStringLiteral("\r\n")), params) >= 1;
}

void GridLayoutStore::writeTempFile(const QString& fileName) const
{
    // The folder may not exist yet on a first run, and the open below would then fail.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ComponentError(QStringLiteral("Cannot create file ") + fileName);
    f.write(m_definitions);
    f.close();
    // Waits up to about three seconds for the closed file to be visible, so the Load that follows
    // finds it.
    for (int i = 0; i < kMaxSteps && !QFile::exists(fileName); ++i)
        QThread::msleep(kStepMs);
}

// For each grid position i this writes Columns i=field, then the field's section with the current
// title, visibility, width and position. With a list, the item whose text equals the column title
// sets ReportFieldSum: a disabled item gives 1 and adds the field to ReportFieldsSum once.
void GridLayoutStore::WriteColumnSections(IniFile& ini, const QList<ChecklistItem>* list)
{
    NDBGridHost& h = m_engine.host();
    for (int i = 0; i < h.columnCount(); ++i) {
        const QString F = h.columnFieldName(i);
        ini.WriteString(QStringLiteral("Columns"), QString::number(i), F);
        writeColumn(ini, F, h, i);
        if (list) {
            bool mark = false;
            for (const ChecklistItem& item : *list)
                if (item.text == h.columnTitle(i)) {
                    mark = !item.enabled;
                    break;
                }
            ini.WriteInteger(F, QStringLiteral("ReportFieldSum"), mark ? 1 : 0);
            if (mark && !m_engine.Options.ReportFieldsSum.contains(F))
                m_engine.Options.ReportFieldsSum << F;
        }
        const QString def = QStringLiteral("Default.") + F;
        // Default.<field> is written only when absent, so it keeps the first layout ever saved for
        // that field; Restore mode 2 returns to it.
        if (!ini.SectionExists(def))
            writeColumn(ini, def, h, i);
    }
}

void GridLayoutStore::Save()
{
    m_engine.CheckConfigPrerequisites();
    SaveColumnConfig(nullptr);
}

void GridLayoutStore::SaveColumnConfig(QList<ChecklistItem>* list)
{
    // The sum list is rebuilt from the list on every save. A grid with no columns leaves it empty
    // and stores nothing.
    m_engine.Options.ReportFieldsSum.clear();
    NDBGridHost& h = m_engine.host();
    if (h.columnCount() == 0)
        return;
    const QString file = TempFileName();
    QDir().mkpath(QFileInfo(file).absolutePath());
    // The stored text is the base the new values are merged into, and n later chooses between
    // UPDATE and INSERT.
    const int n = LoadDefinitions();
    // a file left by an operation that failed must not leak into this one
    removeFile(file);
    const TempFileRemover remover{file};
    // Without a row, or with a null DEFINICOES, no file is written; the failed Load then leaves
    // the INI empty.
    if (n > 0 && !m_definitionsNull)
        writeTempFile(file);
    IniFile ini;
    ini.Load(file);
    WriteColumnSections(ini, list);
    // List item i sets the visibility of column i. The sections are then written again so Visible
    // holds the new state.
    if (list) {
        for (int i = 0; i < h.columnCount() && i < list->size(); ++i)
            h.setColumnVisible(i, (*list)[i].checked);
        WriteColumnSections(ini, list);
    }
    // The remover still deletes the file after this throw, and nothing is stored.
    if (!ini.Save(file))
        throw ComponentError(QStringLiteral("Cannot write file ") + file);
    // The store result is ignored; the layout counts as present either way.
    StoreDefinitions(n, file);
    m_temLayout = true;
}

void GridLayoutStore::Restore(int InternalControl, QList<ChecklistItem>* list)
{
    m_engine.CheckConfigPrerequisites();
    const int n = LoadDefinitions();
    // No stored row leaves the grid and TemLayout unchanged.
    if (n == 0)
        return;
    const QString file = TempFileName();
    const TempFileRemover remover{file};
    writeTempFile(file);
    IniFile ini;
    ini.Load(file);
    NDBGridHost& h = m_engine.host();
    // The pairs come in file order, and each value is a field name.
    const QList<QPair<QString, QString>> columns = ini.ReadSectionValues(QStringLiteral("Columns"));
    if (!columns.isEmpty()) {
        // Mode 1 only reads for the dialog and does not mark the grid as showing a stored layout.
        if (InternalControl != 1)
            m_temLayout = true;
        m_engine.Options.ReportFieldsSum.clear();
        // Only mode 2 falls back to the current title; otherwise a missing title gives an empty
        // string. Visible defaults to true. A missing width is ignored, and so is an index that is
        // missing, out of range or equal to pos. moveColumn shifts other columns, so each field's
        // position is looked up again.
        auto apply = [&](int pos, const QString& section, const QString& fallbackTitle, bool useFallback) {
            const QString title = ini.ReadString(section, QStringLiteral("Title.Caption"),
                                                 useFallback ? fallbackTitle : QString());
            h.setColumnTitle(pos, title);
            h.setColumnVisible(pos, ini.ReadBool(section, QStringLiteral("Visible"), true));
            const int width = ini.ReadInteger(section, QStringLiteral("Width"), -1);
            if (width >= 0)
                h.setColumnWidth(pos, width);
            const int index = ini.ReadInteger(section, QStringLiteral("Index"), -1);
            if (index >= 0 && index < h.columnCount() && index != pos)
                h.moveColumn(pos, index);
        };
        QStringList applied;
        for (const auto& kv : columns) {
            const QString F = kv.second;
            int pos = -1;
            // Fields the grid no longer has are skipped.
            if (!m_engine.GetIndexColumn(F, pos))
                continue;
            // Only the exact value 1 marks a sum column.
            const bool mark = ini.ReadInteger(F, QStringLiteral("ReportFieldSum"), 0) == 1;
            switch (InternalControl) {
            case 0:
                if (mark)
                    m_engine.Options.ReportFieldsSum << F;
                apply(pos, F, QString(), false);
                break;
            case 1:
                // The item is checked when Visible, and enabled unless marked, the reverse of how
                // WriteColumnSections reads a disabled item.
                if (list)
                    list->append({ini.ReadString(F, QStringLiteral("Title.Caption"), QString()),
                                  ini.ReadBool(F, QStringLiteral("Visible"), true), !mark});
                if (mark)
                    m_engine.Options.ReportFieldsSum << F;
                break;
            case 2:
                apply(pos, QStringLiteral("Default.") + F, h.columnTitle(pos), true);
                applied << F;
                break;
            }
        }
        // the values now on screen become the stored layout
        for (const QString& F : std::as_const(applied)) {
            int pos = -1;
            if (!m_engine.GetIndexColumn(F, pos))
                continue;
            writeColumn(ini, F, h, pos);
            ini.WriteString(QStringLiteral("Columns"), QString::number(pos), F);
        }
    }
    // The save result is ignored. In modes 0 and 1 the file is then deleted without being stored.
    ini.Save(file);
    if (InternalControl == 2)
        StoreDefinitions(n, file);
}

// Uses Restore mode 1. When nothing is stored, or no stored field is in the grid, each column gets
// an item that is checked and enabled.
void GridLayoutStore::FillColumnChecklist(QList<ChecklistItem>& list)
{
    list.clear();
    Restore(1, &list);
    if (list.isEmpty()) {
        NDBGridHost& h = m_engine.host();
        for (int i = 0; i < h.columnCount(); ++i)
            list.append({h.columnTitle(i), true, true});
    }
}

// Renumbers Columns without the named field, ignoring case: 0=A, 1=B, 2=C less B gives 0=A, 1=C.
// Default.<field> stays.
void GridLayoutStore::RemoveColumnFromConfig(QList<ChecklistItem>& list, const QString& text)
{
    const int n = LoadDefinitions();
    if (n > 0) {
        const QString file = TempFileName();
        const TempFileRemover remover{file};
        writeTempFile(file);
        IniFile ini;
        ini.Load(file);
        const QList<QPair<QString, QString>> columns = ini.ReadSectionValues(QStringLiteral("Columns"));
        if (!columns.isEmpty()) {
            QStringList kept;
            for (const auto& kv : columns)
                if (kv.second.compare(text, Qt::CaseInsensitive) != 0)
                    kept << kv.second;
            // Erasing first keeps the old higher numbers from surviving the renumbering.
            ini.EraseSection(QStringLiteral("Columns"));
            for (int i = 0; i < kept.size(); ++i)
                ini.WriteString(QStringLiteral("Columns"), QString::number(i), kept[i]);
            ini.EraseSection(text);
        }
        ini.Save(file);
        StoreDefinitions(n, file);
    }
    // Walks backwards, so removeAt does not skip the item after a removed one. This runs even when
    // nothing is stored.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (list[i].text.compare(text, Qt::CaseInsensitive) == 0)
            list.removeAt(i);
}

void GridLayoutStore::DeleteGridConfigurations()
{
    Database& db = connection();
    QSqlQuery adm = db.query(QStringLiteral("select * from usuario where AdmGeral = 1 and id_usuario = :i"),
                             {{QStringLiteral("i"), m_engine.Options.UserID}});
    // Exactly one user row with AdmGeral = 1 is required; otherwise the user gets a warning and
    // nothing is deleted.
    if (adm.size() != 1) {
        Mensagem(QString::fromUtf8(
                     "Usuário não tem permissão como Administrador Geral. Impossível excluir configurações da Grid!"),
                 QString::fromUtf8("Atenção"), MsgIcon::Warning);
        return;
    }
    // Every layout of this grid in one statement.
    const int apagadas = db.execute(
        QStringLiteral("delete from config_grid_usuarios where upper(FORMULARIO) LIKE :f AND grid = :g"),
        {{QStringLiteral("f"), QString(u'%' + m_engine.host().formName() + u'%').toUpper()},
         {QStringLiteral("g"), m_engine.host().gridName()}});
    if (apagadas > 0)
        Mensagem(QString::fromUtf8("Configurações da Grid excluídas com sucesso!"), QString::fromUtf8("Atenção"),
                 MsgIcon::Information);
}

// Exports the stored text without a remover, so the file stays for the caller.
// LoadFileDiskAndSaveDatabase reads it back and deletes it.
bool GridLayoutStore::OpenAndSaveFileOnDisk(QString& FileNameIni)
{
    m_engine.CheckConfigPrerequisites();
    FileNameIni.clear();
    if (LoadDefinitions() == 0)
        return false;
    const QString file = TempFileName();
    writeTempFile(file);
    if (!QFile::exists(file))
        return false;
    FileNameIni = file;
    return true;
}

bool GridLayoutStore::LoadFileDiskAndSaveDatabase(const QString& FileNameIni)
{
    m_engine.CheckConfigPrerequisites();
    const int n = LoadDefinitions();
    // Without an existing row nothing is inserted, so only an update can happen here.
    if (n == 0)
        return false;
    const bool stored = StoreDefinitions(n, FileNameIni);
    // The file is deleted whether the store succeeded or not.
    removeFile(FileNameIni);
    return stored;
}
