/*
 * Builds the order statements from two column tables, so the header insert, the header copy, the
 * item insert and the in-memory item map all follow one list of columns. Each header column names
 * its insert value and, optionally, its copy value. Each item column names its SQL source in the
 * working table and a function computing the same value from a loaded row.
 */
#include "SqlPedido.h"

namespace SqlPedido {

// Each working table is cleared only for the given representative.
const QString kLimpaItens = QStringLiteral("delete from temp_itens_pedido where id_representante = :i");
const QString kLimpaBrindes = QStringLiteral("delete from temp_brinde where id_rep = :i");
const QString kLimpaTrocas = QStringLiteral("delete from temp_troca where id_representante = :i");

// Columns with no insert value are left out of the insert; entries without a copy value copy the
// source row's column.
const QList<ColunaPedido>& ColunasPedido()
{
    static const QList<ColunaPedido> colunas{
        {"id_cliente", ":cliente"},
        {"total", ":total"},
        {"desconto", ":desconto"},
        {"liquido", ":liquido"},
        {"tipo_pagamento", ":tipo"},
        {"codigo_prazo", ":prazo"},
        {"verba", ":verba"},
        {"comissao", ":comissao"},
        {"porcentagem_comissao", ":porcentagem"},
        {"observacao", ":observacao"},
        {"codigo_pedido_fornecedor", ":fornecedor"},
        {"calcula_st", "0"},
        {"bonificado", ":bonificado"},
        {"email_nfe", ":email"},
        {"data_emissao", ":emissao"},
        // A copy is saved, not transmitted: head office must receive it through a transmission.
        {"status", "'G'", "'G'"},
        {"id_representante", ":rep"},
        {"i_doc", "0"},
        {"filial", ":filial"},
        {"isentacalverba", nullptr},
        {"EntregaDireta", ":entrega"},
        {"IsentaCustoPromotorPedido", ":isenta"},
        {"FreteContaCliente", ":frete"},
        {"PedidoZFM", ":zfm"},
        {"PedidoCETributacao", ":ce"},
        {"IdTransportadoraFob", ":transportadora"},
        {"TransportadoraFob", ":nome"},
        {"ManterPorcFrete", ":manter"},
        {"VlFreteFob", ":vlfrete"},
        {"ObsCustoDescarga", ":descarga"}};
    return colunas;
}

QString InsereCabecalho()
{
    QStringList colunas;
    QStringList valores;
    for (const ColunaPedido& c : ColunasPedido()) {
        // Only isentacalverba has no insert value, so the insert does not set it.
        if (!c.gravado)
            continue;
        colunas << QString::fromLatin1(c.coluna);
        valores << QString::fromLatin1(c.gravado);
    }
    // For example, "insert into pedido (id_cliente, total, ...) values (:cliente, :total, ...)",
    // with a literal 0 for calcula_st and i_doc.
    return QStringLiteral("insert into pedido (%1) values (%2)").arg(colunas.join(QStringLiteral(", ")),
                                                                      valores.join(QStringLiteral(", ")));
}

QString DuplicaCabecalho()
{
    QStringList colunas;
    QStringList valores;
    for (const ColunaPedido& c : ColunasPedido()) {
        colunas << QString::fromLatin1(c.coluna);
        // Every column is copied from the source row as "a.column" except status, which the copy
        // sets to 'G'; the where clause copies only an order of the same representative.
        valores << (c.copia ? QString::fromLatin1(c.copia) : QStringLiteral("a.") + QString::fromLatin1(c.coluna));
    }
    return QStringLiteral("insert into pedido (%1) select %2 from pedido a where a.id = :id and a.id_representante = :i")
        .arg(colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
}

namespace {
std::function<QVariant(const DataSet&, int)> coluna(const char* nome)
{
    // The field name is converted once, when the column table is built.
    return [campo = QString::fromLatin1(nome)](const DataSet& ds, int r) { return ds.Value(r, campo); };
}

double numero(const DataSet& ds, int r, const char* nome) { return ds.Value(r, QString::fromLatin1(nome)).toDouble(); }
}  // namespace

const QList<ColunaItem>& ColunasItens()
{
    static const QList<ColunaItem> colunas{
        {"codigo_produto", "CODIGO", coluna("CODIGO")},
        {"quantidade", "QUANTIDADE", coluna("QUANTIDADE")},
        {"valor", "VALOR", coluna("VALOR")},
        {"valor_desconto", "VALOR - DESCONTO / QUANTIDADE",
         [](const DataSet& ds, int r) {
             // Division binds first, as in the SQL source: a value of 10, discount of 4 and
             // quantity of 2 give 8, the unit value less the discount per unit.
             return QVariant(numero(ds, r, "VALOR") - numero(ds, r, "DESCONTO") / numero(ds, r, "QUANTIDADE"));
         }},
        {"porcentagem", "P_COMISSAO", coluna("P_COMISSAO")},
        {"p_comissao_subordinada", "P_COMISSAO_SUBORDINADA", coluna("P_COMISSAO_SUBORDINADA")},
        {"verba", "VERBA", coluna("VERBA")},
        {"custo", "CUSTO", coluna("CUSTO")},
        {"icms", "ICMS", coluna("ICMS")},
        {"alic_credito_icms", "ALIC_CREDITO_ICMS", coluna("ALIC_CREDITO_ICMS")},
        {"pis", "PIS", coluna("PIS")},
        {"cofins", "COFINS", coluna("COFINS")},
        {"ir", "IR", coluna("IR")},
        {"csll", "CSLL", coluna("CSLL")},
        {"frete", "FRETE", coluna("FRETE")},
        {"promotor", "PROMOTOR", coluna("PROMOTOR")},
        {"p_desc_boleto", "P_DESC_BOLETO", coluna("P_DESC_BOLETO")},
        {"lucro", "LUCRO", coluna("LUCRO")},
        {"p_lucro", "P_LUCRO", coluna("P_LUCRO")},
        {"desconto", "DESCONTO", coluna("DESCONTO")},
        {"custo_fixo", "CUSTO_FIXO", coluna("CUSTO_FIXO")},
        {"juros", "JUROS", coluna("JUROS")},
        {"codigo_item_tabela", "CODIGO_ITEM_TABELA", coluna("CODIGO_ITEM_TABELA")},
        {"tabela", "CODIGO_TABELA", coluna("CODIGO_TABELA")},
        // A bonus mark "1" or "X" saves 1.
        {"bonificado", "case when BONIFICADO in ('1', 'X') then 1 else 0 end",
         [](const DataSet& ds, int r) {
             const QString marca = ds.Value(r, QStringLiteral("BONIFICADO")).toString();
             // This must agree with the SQL case above, so both paths save the same mark.
             return QVariant(marca == u"1" || marca == u"X" ? 1 : 0);
         }},
        {"BasePisCofins", "BasePisCofins", coluna("BasePisCofins")},
        {"PercRedBCIcms", "PercRedBCIcms", coluna("PercRedBCIcms")},
        {"UsaTTD", "UsaTTD", coluna("UsaTTD")},
        {"classificacaoFiscal", "Classificao_Fiscal",
         [](const DataSet& ds, int r) {
             // The code is trimmed and read as an integer, so a non-numeric code gives 0; the SQL
             // path copies the column as stored.
             return QVariant(ds.Value(r, QStringLiteral("Classificao_Fiscal")).toString().trimmed().toLongLong());
         }},
        {"ipi", "IPI", coluna("IPI")},
        {"vlIpi", "VLIPI", coluna("VLIPI")},
        {"VlSubTributaria", "VLSubTributaria", coluna("VLSubTributaria")}};
    return colunas;
}

QString GravaItens()
{
    QStringList colunas;
    QStringList origens;
    for (const ColunaItem& c : ColunasItens()) {
        colunas << QString::fromLatin1(c.coluna);
        origens << QString::fromLatin1(c.origem);
    }
    // :id is the new order's id and :i the representative; rows are inserted in product code
    // order.
    return QStringLiteral("insert into itens_pedido (id_pedido, %1) select :id, %2 from temp_itens_pedido where "
                          "ID_REPRESENTANTE = :i order by CODIGO")
        .arg(colunas.join(QStringLiteral(", ")), origens.join(QStringLiteral(", ")));
}

QVariantMap ItemDaLinha(const DataSet& itens, int registro)
{
    QVariantMap l;
    // Keys are the destination column names; the map orders them by key, not by the table's order.
    for (const ColunaItem& c : ColunasItens())
        l.insert(QString::fromLatin1(c.coluna), c.valor(itens, registro));
    return l;
}

}  // namespace SqlPedido
