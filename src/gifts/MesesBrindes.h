#pragma once

#include "Database.h"

#include <QString>
#include <QVector>

// One active gift's projected and used quantities in one month.
struct MesBrinde {
    int periodo = 0;
    int produto = 0;
    int projetado = 0;
    int usado = 0;
};

// The bars of one gift, or of all, month by month.
struct BarrasBrindes {
    QVector<int> projetado;
    QVector<int> usado;
};

// The representative's gifts over the twelve months ending with a period: read in one
// statement, then summed for all gifts or for one from memory.
class TMesesBrindes {
public:
    static const QString sqlMeses;

    // The twelve periods ending with `periodo`, oldest first; ordered by year and month,
    // since the numbers are not (20271 < 202612).
    static QVector<int> DozeMeses(int periodo);
    // "MM/AAAA" of a period.
    static QString Rotulo(int periodo);

    void Consulta(Database& db, int representante, int periodo);
    void Limpa();

    const QVector<int>& meses() const { return m_meses; }
    // Every gift when `produto` is 0; months with nothing are 0.
    BarrasBrindes Barras(int produto = 0) const;

private:
    QVector<int> m_meses;
    QVector<MesBrinde> m_linhas;
};
