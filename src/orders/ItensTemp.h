#pragma once

#include "DataSet.h"
#include "TabelasTrabalho.h"

#include <QList>
#include <QPair>
#include <QString>

class Database;

// One working item as it is appended (columns of temp_itens_pedido).
struct ItemTemp {
    qint64 CODIGO = 0;
    QString PRODUTO;
    QString Classificao_Fiscal;
    QString UN;
    double QUANTIDADE = 0;
    double VALOR = 0;
    double P_COMISSAO = 0;
    double CUSTO = 0;
    double ICMS = 0;
    double PercRedBCIcms = 0;
    double PIS = 0;
    double COFINS = 0;
    double IR = 0;
    double CSLL = 0;
    double FRETE = 0;
    double P_COMISSAO_SUBORDINADA = 0;
    double PROMOTOR = 0;
    double JUROS = 0;
    double P_DESC_BOLETO = 0;
    double P_LUCRO = 0;
    double CUSTO_FIXO = 0;
    int CODIGO_TABELA = 0;
    int CODIGO_ITEM_TABELA = 0;
    int LIBERTA_CALCULO_VERBA = 0;
    QString FAMILIA;
    double IPI = 0;
    double VLIPI = 0;
    QString BONIFICADO = QStringLiteral("0");
    double BasePisCofins = 0;
    double VLSubTributaria = 0;
    int UsaTTD = 0;
};

// The representative's working tables: the order being typed. In memory (`emMemoria`) the
// rows never reach the database, so a run with SELECT rights alone types and prices an order.
class ItensTemp {
public:
    ItensTemp(Database& db, int codigoRep, bool emMemoria = false);
    ~ItensTemp();
    // The tables the rows live in, chosen with `emMemoria`.
    TabelasTrabalho& tabelas() { return *m_tabelas; }

    // Opening the order screen: one statement per table empties this representative's rows.
    void LimpaTemporarias();

    // The working items ordered by id, with the display masks of the item grid.
    DataSet& itens() { return m_tabelas->itens(); }
    // Reopens the working items (a second try after an error, which is shown).
    void CarregaTempItensPedido();
    // Counts the reloads and writes of the working items on this side; a read begun at an
    // older count may miss them.
    quint64 geracao() const { return m_geracao; }
    // Opens the items on rows read elsewhere when nothing was reloaded or written here
    // since `geracao`; false (rows dropped) otherwise.
    bool RecebeLidos(quint64 geracao, ResultadoConsulta lidos);
    // False when no working item exists (reopens the items first when closed).
    bool temItens();
    // Families of the open working items.
    QStringList familias() const;

    // Appends a row and returns its id; throws DbError (a duplicate among them).
    qint64 insere(const ItemTemp& item);
    // The allowance is kept with three decimals.
    void atualizaVerba(qint64 id, double verba);
    void exclui(qint64 id);
    void marcaBonificado(qint64 id, const QString& marca);

    // The spread discount of each item: one UPDATE.
    using Desconto = DescontoItem;
    void gravaDescontos(const QList<Desconto>& ds);
    // Each item's allowance (id, value already rounded): one UPDATE.
    void gravaVerbas(const QList<QPair<qint64, double>>& verbas);
    // Weight and volume of the items from the products; one statement.
    QPair<double, double> pesoVolume();

private:
    std::unique_ptr<TabelasTrabalho> m_tabelas;
    // A row appended since the items were last read.
    bool m_inserido = false;
    quint64 m_geracao = 0;
};

// The representative's working items as CarregaTempItensPedido reads them, on `db`.
ResultadoConsulta LeTempItensPedido(Database& db, int codigoRep);
