/*
 * Shared setup for tests that edit, delete and duplicate saved orders. Once per suite, it adds
 * product 510, exchange product 1201 and representative 7 to the base data. Before each test it
 * empties the working tables and opens a second connection, outra, on the same profile, so rows
 * can be changed outside the connection under test. Helpers insert a full saved order for customer
 * 1001 and read saved or working rows as '|'-joined text for list comparison. The members wire an
 * order being typed (state, header, items) into the EdicaoPedido under test.
 */
#pragma once

#include "PedidoFixture.h"

#include "EdicaoPedido.h"
#include "EdicaoReferencia.h"

#include <QSqlQuery>
#include <QStringList>

// Exact texts that tests compare with recorded messages: refusals for a transmitted order, the
// generic edit failure, and the delete confirmation question.
inline const QString kRefusaEdicao = QString::fromUtf8("Pedido já foi transmitido, impossível editar!");
inline const QString kRefusaExclusao = QString::fromUtf8("Pedido já foi transmitido, impossível excluir!");
inline const QString kFalhaEdicao = QStringLiteral("Falha ao editar pedido!");
inline const QString kPergunta = QStringLiteral("Deseja excluir este pedido?");
// A product name with both quote characters, and the exchange product also in list 2.
inline const char* const kProduto510 =
    "INSERT IGNORE INTO tabela (cod, id, codigo_produto, produto, classificacao_fiscal, un, custofixo, pis, cofins, "
    "frete, icms, custo, versao, ativo, tipo, familia, sequenciaTabela) VALUES "
    "(40, 1, 510, 'Pão D''Água \"Especial\"', '19021900', 'PC', 3, 1.65, 7.6, 2, 12, 6, 12, 1, 1, 'massas', 40)";
inline const char* const kTroca1201 =
    "INSERT INTO tabela (cod, id, codigo_produto, produto, classificacao_fiscal, un, custofixo, pis, cofins, frete, "
    "icms, custo, versao, ativo, tipo, familia, sequenciaTabela) VALUES "
    "(41, 2, 1201, 'Troca 1201 PR', '19021900', 'CX', 3, 1.65, 7.6, 2, 12, 6, 12, 1, 1, 'massas', 41)";

// Rows as text ("NULL" for an empty value), to compare typed expectations with what the server returns.
inline QStringList texto(const QList<QVariantList>& linhas)
{
    // Each row becomes its values joined by '|', with a null variant written as "NULL" so it
    // differs from an empty string. For example, {1001, null, "x"} becomes "1001|NULL|x".
    QStringList out;
    for (const QVariantList& l : linhas) {
        QStringList campos;
        for (const QVariant& v : l)
            campos << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        out << campos.join(u'|');
    }
    return out;
}

// Saved orders of customer 1001 to edit, delete and duplicate, a second connection that
// changes them meanwhile, and the order being typed that editing fills.
class EdicaoFixture : public PedidoFixture {
public:
    // The base suite setup runs first so the base tables and rows exist; the three inserts are
    // then sent as one ';'-separated batch.
    static void SetUpTestSuite()
    {
        PedidoFixture::SetUpTestSuite();
        s_db->run(QString::fromUtf8(kProduto510) + u';' + QString::fromUtf8(kTroca1201) +
                  QStringLiteral(";INSERT INTO representante (id, nome) VALUES (7, 'Representante 7');"));
    }

protected:
    // Working tables are emptied before each test as well as after, so rows left by a failed
    // earlier test cannot affect the comparisons.
    void SetUp() override
    {
        PedidoFixture::SetUp();
        limpa();
        outra.setProfile(s_db->profile());
        outra.open();
    }
    void TearDown() override
    {
        // The hook is a reference to edicao's member; clearing it first keeps it from firing
        // during cleanup.
        AntesDoPasso = {};
        // Triggers with these names are dropped through the second connection if a test left them,
        // so later tests do not inherit forced failures.
        for (const char* g : {"falha_temp_troca", "falha_itens"})
            outra.execute(QStringLiteral("drop trigger if exists %1").arg(QString::fromLatin1(g)));
        limpa();
        // Child rows go first because they are found through the pedido rows of customer 1001;
        // deleting pedido first would leave them unmatched and orphaned.
        for (const char* t : {"itens_pedido", "troca", "brinde"})
            db.execute(QStringLiteral("delete from %1 where id_pedido in (select id from pedido where id_cliente = 1001)")
                           .arg(QString::fromLatin1(t)));
        db.execute(QStringLiteral("delete from pedido where id_cliente = 1001"));
        PedidoFixture::TearDown();
    }
    void limpa()
    {
        db.execute(QStringLiteral("delete from temp_brinde"));
        db.execute(QStringLiteral("delete from temp_troca"));
        db.execute(QStringLiteral("delete from temp_itens_pedido"));
    }

    // A saved order of customer 1001 on list 1: two rows of product 501 (the second a bonus),
    // the quoted name, a row with empty columns, two exchanges of 1201 and two gifts.
    qint64 pedido(const QString& status = QStringLiteral("G"), int tipoPagamento = 2, int bonificado = 0)
    {
        // Only status, payment type and bonus flag vary. Status "E" is treated as transmitted by
        // the tests, and the default "G" as editable. The fixed values are total 300, discount
        // 6.5, net 293.5 (300 − 6.5), term code 3, representative 7, customer-paid freight on and
        // carrier 14.
        QSqlQuery h = db.query(
            QStringLiteral(
                "insert into pedido (id_cliente, total, desconto, liquido, tipo_pagamento, codigo_prazo, verba, comissao, "
                "porcentagem_comissao, observacao, codigo_pedido_fornecedor, calcula_st, bonificado, email_nfe, "
                "data_emissao, status, id_representante, i_doc, filial, isentacalverba, EntregaDireta, "
                "IsentaCustoPromotorPedido, FreteContaCliente, PedidoZFM, IdTransportadoraFob, TransportadoraFob, "
                "ManterPorcFrete, VlFreteFob, ObsCustoDescarga, versao, data_transmissao) values (1001, 300, 6.5, "
                "293.5, :tipo, 3, 12.25, 9.5, 3.2, 'entregar D''manhã', 'PF-1', 0, :bonificado, "
                "'compras@revenda.com.br', '2026-01-05 00:00:00', :status, 7, 1, 0, 1, 0, 1, 1, 0, 14, "
                "'Transportadora Quatorze', 1.25, 8.4, 'descarga paga', 'D 1.350', '2026-01-06')"),
            {{"tipo", tipoPagamento}, {"bonificado", bonificado}, {"status", status}});
        const qint64 id = h.lastInsertId().toLongLong();
        // All four rows share the new id. 501 is entered twice (quantity 3 with a discount, then
        // quantity 1 as a bonus), 510 uses list item 2, and 503 has NULL in list item, allowance,
        // ICMS credit, bonus flag and fiscal class.
        db.execute(QStringLiteral(
                       "insert into itens_pedido (id_pedido, codigo_produto, tabela, codigo_item_tabela, quantidade, "
                       "valor, valor_desconto, porcentagem, p_comissao_subordinada, verba, custo, custo_fixo, icms, "
                       "alic_credito_icms, pis, cofins, ir, csll, frete, promotor, desconto, p_desc_boleto, lucro, "
                       "p_lucro, juros, bonificado, BasePisCofins, PercRedBCIcms, UsaTTD, classificacaoFiscal, ipi, "
                       "vlIpi, VlSubTributaria) values "
                       "(:id, 501, 1, 1, 3, 30, 29.5, 5, 0.5, 1.25, 10, 3, 12, 0, 1.65, 7.6, 0, 0, 2, 2, 1.5, 1.5, "
                       "4.2, 10, 2.5, 0, 27.6, 0, 1, 21069010, 0, 0, 0), "
                       "(:id, 501, 1, 1, 1, 30, 30, 5, 0.5, 0, 10, 3, 12, 0, 1.65, 7.6, 0, 0, 2, 2, 0, 1.5, 4.2, 10, "
                       "2.5, 1, 27.6, 0, 1, 21069010, 0, 0, 0), "
                       "(:id, 510, 1, 2, 4, 12.75, 12.5, 4, 0.5, 0.8, 6, 3, 12, 0.4, 1.65, 7.6, 1, 1, 2, 2, 1, 0, "
                       "2.1, 8, 2.5, 0, 40.1, 10, 0, 19021900, 5, 2.55, 3.1), "
                       "(:id, 503, 1, NULL, 2, 45.9, 45.9, 6, 0.5, NULL, 20, 3, 12, NULL, 1.65, 7.6, 0, 0, 2, 2, 0, "
                       "0, 8, 10, 2.5, NULL, 91.8, 0, 0, NULL, 10, 9.18, 0)"),
                   {{"id", id}});
        db.execute(QStringLiteral("insert into troca (id_pedido, codigo_produto, motivo_troca, quantidade) values "
                                  "(:id, 1201, 1, 2), (:id, 1201, 2, 3)"),
                   {{"id", id}});
        db.execute(QStringLiteral("insert into brinde (id_pedido, codigo_produto, quantidade, valor, UsaTTD) values "
                                  "(:id, 506, 2, 4.75, 0), (:id, 509, 1, 3.2, 0)"),
                   {{"id", id}});
        return id;
    }
    // The order and all its rows but their ids.
    QStringList salvo(qint64 id)
    {
        // Rows come in id order for a stable comparison. An empty result means the order and all
        // its rows are gone, as the edit and delete tests expect.
        const SqlParams p{{"i", id}};
        QList<QVariantList> out = linhasDe(db, QStringLiteral("select * from pedido where id = :i"), p);
        out += linhasDe(db, QStringLiteral("select * from itens_pedido where id_pedido = :i order by id"), p);
        out += linhasDe(db, QStringLiteral("select * from troca where id_pedido = :i order by id"), p);
        out += linhasDe(db, QStringLiteral("select * from brinde where id_pedido = :i order by id"), p);
        return texto(out);
    }
    // Every working row, without ids.
    QStringList trabalho()
    {
        // Working rows in id order, first from linhasTemp, then the listed exchange and gift
        // columns without their ids.
        QList<QVariantList> out = linhasTemp();
        out += linhasDe(db, QStringLiteral("select codigo, produto, motivo, quantidade, id_representante from temp_troca order by id"));
        out += linhasDe(db, QStringLiteral("select id_rep, codigo_produto, produto, quantidade, valor, UsaTTD from "
                                           "temp_brinde order by id"));
        return texto(out);
    }
    // An order being typed, left in the working tables by this and by another representative.
    void emAndamento()
    {
        // Each working table gets one row for representative 7 and an identical one for
        // representative 8, so tests can tell which representative's work is touched.
        db.execute(QStringLiteral("insert into temp_itens_pedido (CODIGO, PRODUTO, UN, QUANTIDADE, VALOR, "
                                  "ID_REPRESENTANTE, CODIGO_TABELA) values (507, 'Produto 507', 'CX', 1, 20, 7, 1), "
                                  "(507, 'Produto 507', 'CX', 1, 20, 8, 1)"));
        db.execute(QStringLiteral("insert into temp_brinde (id_rep, codigo_produto, produto, quantidade, valor) values "
                                  "(7, 506, 'Brinde 506', 9, 4.75), (8, 506, 'Brinde 506', 9, 4.75)"));
        db.execute(QStringLiteral("insert into temp_troca (codigo, produto, motivo, quantidade, id_representante) "
                                  "values (1201, 'Troca 1201', 3, 9, 7), (1201, 'Troca 1201', 3, 9, 8)"));
    }
    void transmiteNaOutra(qint64 id)
    {
        // The update goes through the second connection, so the code under test sees a
        // transmission it did not make.
        outra.execute(QStringLiteral("update pedido set status = 'E' where id = :i"), {{"i", id}});
    }

    // These members are built in declaration order: digitacao first, then references into it, then
    // edicao, which receives them. Putting edicao above digitacao would hand it objects not yet
    // built.
    PedidoEmDigitacao digitacao{db, sessao};
    EstadoPedido& e = digitacao.estado();
    CabecalhoPedido& cab = digitacao.cabecalho();
    ItensTemp& temp = digitacao.itens();
    EdicaoPedido edicao{e, sessao, cab, temp, db};
    std::function<void(int)>& AntesDoPasso = edicao.AntesDoPasso;
    // A second named connection, opened in SetUp on the shared profile.
    Database outra{QStringLiteral("edicao-outra")};
};
