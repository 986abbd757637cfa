#pragma once

#include "IniFile.h"
#include "NDBGridEngine.h"

#include <QByteArray>
#include <QList>
#include <QString>

// An item of the configuration dialog's check list: a column title, checked when visible;
// a disabled item marks the column for a report sub-total.
struct ChecklistItem {
    QString text;
    bool checked = true;
    bool enabled = true;
};

// Per-user column layout of a grid in table config_grid_usuarios, kept as an INI text.
class GridLayoutStore {
public:
    explicit GridLayoutStore(NDBGridEngine& engine);

    // Folder that holds "UserConfig"; the program's folder unless set.
    QString ConfigDir;

    int ConfigOwnerId() const;
    QString TempFileName() const;

    int LoadDefinitions();
    bool StoreDefinitions(int rowsFound, const QString& fileName);

    void Save();
    void SaveColumnConfig(QList<ChecklistItem>* list);
    // 0 apply, 1 fill the dialog's list, 2 back to the defaults and store them.
    void Restore(int InternalControl = 0, QList<ChecklistItem>* list = nullptr);
    void FillColumnChecklist(QList<ChecklistItem>& list);
    void RemoveColumnFromConfig(QList<ChecklistItem>& list, const QString& text);
    void DeleteGridConfigurations();
    bool OpenAndSaveFileOnDisk(QString& FileNameIni);
    bool LoadFileDiskAndSaveDatabase(const QString& FileNameIni);
    // The grid shows a layout of the user's (restored or saved): its widths are not the data's.
    bool TemLayout() const { return m_temLayout; }

private:
    Database& connection() const;
    void writeTempFile(const QString& fileName) const;
    void WriteColumnSections(IniFile& ini, const QList<ChecklistItem>* list);

    NDBGridEngine& m_engine;
    QByteArray m_definitions;
    bool m_definitionsNull = true;
    bool m_temLayout = false;
};
