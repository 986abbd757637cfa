#pragma once

#include "Verificacao.h"
#include "DataSet.h"
#include "Database.h"

#include <QString>
#include <QVector>

class Tdme;

// Gift period number: the year's digits followed by the month without a leading zero,
// read as an integer (January 2027 = 20271). The month text may carry a leading zero.
int Periodo(int ano, int mes);
int Periodo(const QString& ano, const QString& mes);
// The inverse, for a four-digit year: 20271 -> {2027, 1}; {0, 0} for a number of no period.
struct AnoMes {
    int ano = 0;
    int mes = 0;
};
AnoMes AnoMesDoPeriodo(int periodo);

// What the representative typed on the registration page.
struct EntradaBrinde {
    QString ano;
    QString mes;
    QString codigo;
    QString produto;  // name shown by the lookup; empty when no gift is loaded
    QString quantidade;
};

// The registration checks in order; the open period is checked by the insert itself.
TVerificacao ValidaBrinde(const EntradaBrinde& e);

// One gift's row of the balance working table.
struct LinhaSaldoBrinde {
    int produto = 0;
    int qt = 0;
    int venda = 0;
    int carteira = 0;
    int saldo() const { return qt - venda - carteira; }
};

// Registration, deletion and the monthly balance of one representative's gift projections,
// on the back-office connection (the ERP). Every write commits; failures throw DbError or
// ErroTexto with the text the screen shows.
class TBrindes {
public:
    TBrindes(Database& db, int representante);
    int representante() const { return m_rep; }

    static const QString sqlGravados;
    static const QString sqlBrindePorCodigo;
    static const QString sqlBrindesPorNome;
    static const QString sqlRegistra;
    static const QString sqlExclui;
    static const QString sqlSomas;
    static const QString sqlLimpaCalculo;
    static const QString sqlInsereCalculo;
    static const QString sqlProjecao;
    // The one-gift-at-a-time statements of the reference computation.
    static const QString sqlProjetadoDoBrinde;
    static const QString sqlUsadoDoBrinde;
    static const QString sqlCarteiraDoBrinde;

    // Registered rows of a period (ViewProjetaCompraBrindeRep).
    Query gravados;
    // Gifts found by name for the search group.
    Query produtos;
    // The last balance shown; kept as it was when a computation fails.
    MemDataSet projecao;

    void ConsultaBrindesGravados(int periodo);
    // The gift's name, or empty when the code is no active gift.
    QString ConsultaProdutoBrinde(int codigo);
    void ConsultaProdutoBrinde(const QString& nome);

    // Appends a projected quantity when `periodo` is the open one; false when it is not
    // (nothing stored). Runs in a transaction, so a reconnect never sends it twice.
    bool GravarBrindes(int periodo, int produto, int quantidade);
    // Deletes the representative's row while it is still pending; false when it is not
    // (processed meanwhile, or not his).
    bool ExcluiBrinde(int id);

    // Rewrites the representative's working rows for `periodo` and opens the balance.
    // One grouped read of all gifts' sums; a deadlock or a duplicate against a concurrent
    // computation reruns it once.
    void ConsultaBrindesRealizados(int periodo);
    // The same balance one gift at a time (three reads and one insert per gift).
    void ConsultaBrindesRealizadosPorBrinde(int periodo);

    // The working rows a computation would write, from the grouped read.
    QVector<LinhaSaldoBrinde> SomasBrindes(int periodo);

    // Statements the last computation sent, for the progress gauge: called after each.
    std::function<void(int feitos, int total)> progresso;

private:
    void calcula(int periodo, bool porBrinde);
    void reescreve(int periodo, const QVector<LinhaSaldoBrinde>& linhas);
    QVector<LinhaSaldoBrinde> somasPorBrinde(int periodo);
    void passo();
    void ConsultaProjecao(int periodo, Query& destino);

    Database& m_db;
    int m_rep;
    int m_feitos = 0;
    int m_total = 0;
};

// The balance screen needs the ERP: a connection another screen left on the old system is
// reconnected first. Throws ErroTexto with TryConnectDB's text when that fails.
void GaranteErp(Tdme& modulo);
