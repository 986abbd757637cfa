// An order typed and saved by the program, edited and saved again unchanged.
#include "EdicaoFixture.h"

#include "BrindesTrocas.h"
#include "GravacaoPedido.h"
#include "MessageRecorder.h"

#include <QSqlRecord>

namespace {
// An order typed and saved by the program, for a customer with ST and a bank-slip discount
// (so ST reaches the allowance).
class IdaEVoltaTest : public EdicaoFixture {
public:
    static void SetUpTestSuite()
    {
        EdicaoFixture::SetUpTestSuite();
        // Customer 1007 gets a bank-slip discount of 2 once per suite; the test asserts this value
        // before typing items.
        s_db->run(QStringLiteral("UPDATE cliente SET porc_desconto_boleto = 2 WHERE id = 1007"));
    }

protected:
    void TearDown() override
    {
        // Removes only this test's saves, meaning customer 1007 and representative 7 with a
        // positive total. Child rows go first, for the same reason as in the base teardown.
        for (const char* t : {"itens_pedido", "troca", "brinde"})
            db.execute(QStringLiteral("delete from %1 where id_pedido in (select id from pedido where id_cliente = 1007 "
                                      "and id_representante = 7 and total > 0)")
                           .arg(QString::fromLatin1(t)));
        db.execute(QStringLiteral("delete from pedido where id_cliente = 1007 and id_representante = 7 and total > 0"));
        EdicaoFixture::TearDown();
    }
    // The pieces of the order screen over the customer's list, once the connection is open.
    struct Tela {
        // Holds references to parts of digitacao, so a Tela must not outlive the fixture.
        Tela(IdaEVoltaTest& t)
            : preco(t.digitacao.preco()), entrada(t.digitacao.entrada()), totais(t.digitacao.totais()),
              bt(t.digitacao.brindesTrocas()), gravacao(t.digitacao.gravacao())
        {
        }
        PrecoItem& preco;
        EntradaItem& entrada;
        TotaisPedido& totais;
        BrindesTrocas& bt;
        GravacaoPedido& gravacao;
    };
    // Enters one item as the screen does: code, product load, quantity, level, an optional typed
    // price over the list price, then EntraEdPorc. The quantity ASSERT returns only from this
    // helper, so the test keeps running after a failure there.
    void digita(Tela& t, qint64 codigo, const char* quantidade, int nivel, const char* valor = nullptr)
    {
        e.EdCodigoProduto = QString::number(codigo);
        t.preco.CarregaProduto(codigo, false);
        e.EdQuantidade = QString::fromLatin1(quantidade);
        ASSERT_TRUE(t.entrada.ValidaQuantidade());
        t.preco.MudaNivel(nivel);
        if (valor)
            e.EdValor = QString::fromLatin1(valor);
        t.entrada.EntraEdPorc();
    }
    // Every column of the order and its rows but ids and dates.
    QStringList gravado(qint64 id)
    {
        // Unlike salvo, each value is tagged with its column name, giving "nome=valor" fields. id,
        // id_pedido and data_ columns are skipped because they change between saves. Rows are
        // ordered by product and its key rather than by id, so a resave that inserts rows in
        // another order still matches.
        const QString sqls[] = {
            QStringLiteral("select * from pedido where id = :i"),
            QStringLiteral("select * from itens_pedido where id_pedido = :i order by codigo_produto, codigo_item_tabela"),
            QStringLiteral("select * from troca where id_pedido = :i order by codigo_produto, motivo_troca"),
            QStringLiteral("select * from brinde where id_pedido = :i order by codigo_produto")};
        QStringList out;
        for (const QString& sql : sqls) {
            QSqlQuery q = db.query(sql, {{"i", id}});
            while (q.next()) {
                QStringList campos;
                for (int n = 0; n < q.record().count(); ++n) {
                    const QString nome = q.record().fieldName(n);
                    if (nome == u"id" || nome == u"id_pedido" || nome.startsWith(u"data_"))
                        continue;
                    campos << nome + u'=' + (q.value(n).isNull() ? QStringLiteral("NULL") : q.value(n).toString());
                }
                out << campos.join(u'|');
            }
        }
        return out;
    }
};
}  // namespace

TEST_F(IdaEVoltaTest, AnOrderEditedAndSavedAgainUnchangedIsTheSameOrder)
{
    MessageRecorder recorder;
    cab.CarregaTabelasPrecos();
    cab.AbrirPrazos();
    e.EdCodigo = QStringLiteral("1007");
    // The customer and list 1 are loaded directly; both must succeed before the terms and discount
    // below can hold.
    ASSERT_TRUE(cab.CarregaCliente(e.EdCodigo));
    ASSERT_TRUE(cab.AtribuiTabelaAoCliente(1));
    ASSERT_EQ(e.EdPorcDescBoleto, 2);
    ASSERT_EQ(e.DbJuros, 1.5) << "the customer's term";
    e.MemoObservacao = QStringLiteral("entregar cedo");
    Tela t(*this);
    temp.CarregaTempItensPedido();
    // Three levels, typed prices and a list price, IPI, ST and TTD (501 in RJ).
    digita(t, 501, "10", 2, "41,37");
    digita(t, 503, "7", 1);
    digita(t, 507, "6", 3, "19,90");
    // A positive ST value on 501 ensures the round trip covers ST reaching the allowance.
    ASSERT_GT(db.scalar(QStringLiteral("select VLSubTributaria from temp_itens_pedido where CODIGO = 501")).toDouble(), 0);
    e.EdBrindeCodigo = QStringLiteral("506");
    t.bt.CarregaBrinde();
    e.EdBrindeQuantidade = QStringLiteral("2");
    t.bt.GravaBrinde();
    e.EdTrocaCodigo = QStringLiteral("1201");
    t.bt.CarregaProdutoTroca();
    e.CbTrocaMotivo = 1;
    e.EdTrocaQuantidade = QStringLiteral("3");
    t.bt.InsereTroca();
    e.EdDesconto = QStringLiteral("17,00");
    t.totais.RecalculaPedido();
    ASSERT_TRUE(t.gravacao.Grava()) << recorder.texts().join(u'|').toStdString();
    const qint64 id = e.IdPedidoGravado;
    const QStringList original = gravado(id);
    // One header, three item rows, one exchange and one gift make six rows.
    ASSERT_EQ(original.size(), 6) << "header, three items, an exchange and a gift";

    // Edited as the screen does, then saved again without touching anything.
    ASSERT_TRUE(edicao.EditaPedido(id)) << recorder.texts().join(u'|').toStdString();
    t.totais.SomaItens();
    t.totais.RecalculaPedido();
    ASSERT_TRUE(t.gravacao.Grava()) << recorder.texts().join(u'|').toStdString();
    // Saving an edited order writes a new id, and the old id then has no rows left.
    ASSERT_NE(e.IdPedidoGravado, id);
    EXPECT_TRUE(gravado(id).isEmpty());
    const QStringList depois = gravado(e.IdPedidoGravado);
    ASSERT_EQ(depois.size(), original.size());
    // Field-by-field comparison names the differing column; std::string conversion makes gtest
    // print the values.
    for (int n = 0; n < depois.size(); ++n) {
        const QStringList a = original[n].split(u'|'), b = depois[n].split(u'|');
        ASSERT_EQ(a.size(), b.size());
        for (int c = 0; c < a.size(); ++c)
            EXPECT_EQ(b[c].toStdString(), a[c].toStdString()) << "row " << n;
    }
}
