#pragma once

#include "DataSet.h"
#include "Database.h"
#include "UnitBase.h"

#include <QHash>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QTableView;

// Opens the statement into the grid's query: columns fitted to their contents, the first
// row current. Throws DbError.
void AbreNaGrade(QTableView* grade, Query& consulta, Database& db, const QString& sql, const SqlParams& params);

// The screens a lookup hands its choice back to, by the origin tag they ask with.
template <class Destino>
class DestinosConsulta {
public:
    // Only these tags are ever handed anything.
    explicit DestinosConsulta(QStringList tags) : m_tags(std::move(tags)) {}

    void registra(const QString& tag, Destino* destino) { m_destinos.insert(tag, destino); }
    // Every tag of a screen that goes away.
    void remove(Destino* destino) { m_destinos.removeIf([destino](auto it) { return it.value() == destino; }); }
    // Null for an unknown tag or one no screen registered.
    Destino* para(const QString& tag) const { return m_tags.contains(tag) ? m_destinos.value(tag) : nullptr; }

private:
    QStringList m_tags;
    QHash<QString, Destino*> m_destinos;
};

// A lookup dialog, created once at program start: a search box that searches when it is
// left, a grid where Space chooses the current row, and the tag of the screen that asked.
class JanelaConsulta : public TFormBase {
    Q_OBJECT
public:
    // Tag of the asking screen; emptied when a choice is handed back.
    QString origem;

    // Shows the dialog without blocking, above the asking screen: it becomes that
    // screen's own window, so a modal asking screen does not block it. Centred on the desktop.
    void Mostra(QWidget* solicitante);
    QLineEdit* EdConsulta() const { return m_edConsulta; }

protected:
    JanelaConsulta(Database& db, QWidget* parent);
    // After setupUi: the form's search box, grid and closing button.
    void liga(QLineEdit* edConsulta, QTableView* grade, QPushButton* fechar);
    // Closes the result, then opens the statement into the grid. Throws DbError.
    void abre(const QString& sql, const SqlParams& params);
    // The grid's current row; -1 when there is none.
    int linhaAtual() const;
    // The choice is in the asking screen's boxes: the tag is emptied, the dialog closes,
    // and the asking screen's window comes forward with `alvo` focused.
    void entrega(QWidget* alvo);

    bool eventFilter(QObject* watched, QEvent* event) override;

    Database& m_db;
    Query m_resultado;
    DataSource m_fonte{&m_resultado};

private:
    virtual void pesquisa() = 0;  // leaving the search box
    virtual void escolhe() = 0;   // Space in the grid

    QLineEdit* m_edConsulta = nullptr;
    QTableView* m_grade = nullptr;
};
