/*
 * Declares a holder of one representative's sales figures. It has counters and totals as public
 * fields, text lines in Linhas, and methods that take product codes, a date and a representative
 * id. It keeps references to two databases, which must outlive it.
 */
#pragma once

#include "Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Figures of the representative's sales of the promoted product line, as lines of text.
class TPromoveProduto {
public:
    TPromoveProduto(Database& principal, Database& externo, int codigoRep);

    int DiasLancamento = 0;
    int ClientesPositivados = 0;
    int PositivadosProdutos = 0;
    double QuantidadeVenda = 0;
    double MediaDiaria = 0;
    double Ranking = 0;
    QString CodigosTexto;

    // Set once when the object is built, so an object kept for a long time keeps the day it was
    // created.
    QDate hoje = QDate::currentDate();
    QStringList Linhas;

    void SetPromoveProduto(const QList<int>& Codigos);
    void RetDiasLancamento(const QDate& d);
    void RetClientePositivados(int idRep);
    void RetQuantidadeVendida();
    void RetRanking();

private:
    Database& m_principal;
    Database& m_externo;
    int m_codigoRep;
};
