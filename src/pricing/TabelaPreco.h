#pragma once

#include "UCalculaPrecoVerba.h"

#include <QList>
#include <QSqlQuery>
#include <QString>


class Database;
class QSqlRecord;

// One row of a price list (`tabela`): a product's cost and the percentages of its four
// price levels. Level N uses commission c[N-1] and profit l[N-1].
struct TabelaPrecoRow {
    qint64 cod = 0;
    int id = 0;
    qint64 codigo_produto = 0;
    QString produto;
    QString classificacao_fiscal;
    QString un;
    double c[4] = {0, 0, 0, 0};
    double l[4] = {0, 0, 0, 0};
    double custofixo = 0;
    double pis = 0;
    double cofins = 0;
    double ir = 0;
    double csll = 0;
    double verba = 0;
    double frete = 0;
    double icms = 0;
    double alic_credito_icms = 0;
    double ipi = 0;
    double custo = 0;
    double CustoTTD01 = 0;
    double CustoMedioIncGel = 0;
    int tipo = 0;
    int sequenciaTabela = 0;
    int quantidade = 0;
    QString familia;
    int vende_fracao = 0;
    int libera_calculo_verba = 0;
    QString uf;
    int LiberaVendaAbaixoTabela = 0;
    int UsaTTD = 0;
    int versao = 0;
    int TravaPreco = 0;
    int ProdutoIsentaCustoPromotor = 0;
    int ativo = 0;

    static TabelaPrecoRow fromRecord(const QSqlRecord& record);
    // The fiscal classification (NCM digits) as the number the calculation takes; 0 when not a number.
    int classificacaoFiscalNumero() const;
};

// A price list a representative may use (`tabela_RelRep`).
struct TabelaRelRep {
    int ID = 0;
    int CODIGO_REP = 0;
    int CODIGO_TABELA = 0;
    QString DESCRICAO;
};

// The representative's price lists in code order. When exactly one comes back its code is
// written to `codigoTabela` (the preselected list); otherwise `codigoTabela` is left as it is.
QList<TabelaRelRep> CarregaTabelasPrecos(Database& db, int codigoRep, int& codigoTabela);

// Every row a query over `tabela` returns, in its order.
QList<TabelaPrecoRow> LinhasDaConsulta(QSqlQuery q);
// The active row of one product in a price list (none, or more than one when the data is wrong).
QList<TabelaPrecoRow> LinhasProdutoTabela(Database& db, int idTabela, qint64 codigoProduto);
// Every active row of a price list in the list's order.
QList<TabelaPrecoRow> LinhasTabela(Database& db, int idTabela);

// The MVA of every `substituicao_tributaria2` row of a product in a state (the table has no
// unique key): an order takes the first, a price list only a single one.
QList<double> MvasProduto(Database& db, qint64 produto, const QString& uf);

// States where the TTD benefit applies to an order.
bool EstadoComBeneficioTTD(const QString& uf);
