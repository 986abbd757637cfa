#pragma once

#include "Verificacao.h"
#include "DataSet.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Database;
class Tdme;

// What decides whether one commission instalment is released, as the back office tells it.
struct FatosLiberacao {
    int pagas = 0;            // rows of the instalment among the commissions already paid
    bool devolucao = false;   // the document is a return invoice
    bool cancelada = false;   // the invoice is cancelled (a missing invoice is not)
    int devolucoes = 0;       // returns referring to the invoice
    bool entrada = false;     // the invoice is an entry document
    int recebidas = 0;        // received rows of the instalment's receivable
};

// The release test in its order: paid, return invoice, cancelled, returned once, entry
// document, received exactly once.
bool VerificaLiberacao(const FatosLiberacao& f);

// A customer code typed for "Consulta Código": a positive integer.
TVerificacao ValidaCodigoCliente(const QString& codigo);

// Commissions to receive of one representative on the ERP: the release flags recomputed
// in one transaction (an error leaves them as they were), the instalments due up to a
// date, the previewed and released totals. Statement errors throw DbError.
class TComissoesReceber {
public:
    static const QString sqlLimpa;
    static const QString sqlFatos;
    static const QString sqlLibera;
    static const QString sqlTotais;
    static const QString sqlLista;
    static const QString sqlFatosCliente;
    static const QString sqlMarcaCliente;
    static const QString sqlTotaisCliente;
    static const QString sqlListaCliente;
    // The instalment-at-a-time statements of the reference pass.
    static const QString sqlCandidatas;
    static const QString sqlPaga;
    static const QString sqlCancelada;
    static const QString sqlDevolvida;
    static const QString sqlEntrada;
    static const QString sqlRecebida;
    static const QString sqlLiberaUma;
    static const QString sqlPrevisao;
    static const QString sqlLiberada;

    TComissoesReceber(Database& db, int representante);

    Query lista;
    double previsao = 0;
    double liberada = 0;
    // One "Comissão já foi paga" or "NF Cancelada, comissão não será paga" per instalment
    // met in the last pass, in order.
    QStringList avisos;

    void ConsultaComissoes(const QDate& vencimentoFim);
    // The same pass one instalment at a time, statement by statement (reference).
    void ConsultaComissoesPorParcela(const QDate& vencimentoFim);
    // One customer's open instalments, released when its receivable is settled.
    void ConsultaComissoesCliente(const QString& codigo);

private:
    void liberaIds(const QString& sql, const QList<int>& liberadas, const QList<int>& todas);

    Database& m_db;
    int m_representante;
};
