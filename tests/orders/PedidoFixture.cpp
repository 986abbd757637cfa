#include "PedidoFixture.h"

#include "MessageRecorder.h"
#include "SilentAbort.h"
#include "Udm.h"

#include <QSqlQuery>
#include <QSqlRecord>

std::unique_ptr<TestDatabase> OrdersTest::s_db;

void OrdersTest::SetUpTestSuite()
{
    s_db = std::make_unique<TestDatabase>(QStringLiteral("order"));
    s_db->runFile(sourcePath(QStringLiteral("tests/pricing/fixture.sql")));
    s_db->runFile(sourcePath(QStringLiteral("tests/orders/fixture.sql")));
}

void OrdersTest::TearDownTestSuite() { s_db.reset(); }

void OrdersTest::conectaPeloProxy(Database& via, quint16 porta) const
{
    ConnectionProfile perfil = s_db->profile();
    perfil.port = porta;
    perfil.readTimeoutSeconds = 5;
    via.setProfile(perfil);
    via.afterConnect = MyConnection1AfterConnect;
    via.open();
}

void OrdersTest::SetUp()
{
    db.setProfile(s_db->profile());
    db.afterConnect = MyConnection1AfterConnect;
    db.open();
    sessao.codigoRep = 7;
    sessao.LibVendeFracao = QStringLiteral("S");
    sessao.LibPreco = QStringLiteral("S");
    sessao.LibDesconto = QStringLiteral("S");
    sessao.PorcPromotor = 2;
    sessao.PorcComissaoSubordinada = 0.5;
    sessao.ManterPorcentagemFrete = 1.25;
    db.execute(QStringLiteral("delete from temp_itens_pedido"));
}

void OrdersTest::TearDown() { db.execute(QStringLiteral("delete from temp_itens_pedido")); }

EstadoPedido OrdersTest::estadoPara(const Cabecalho& c) const
{
    EstadoPedido e;
    e.EdCodigo = QString::number(c.cliente);
    e.EdEstado = c.estado;
    e.CodigoTabela = c.tabela;
    e.DbJuros = c.juros;
    e.JurosPrazo = c.juros;
    e.EdPorcDescBoleto = c.descBoleto;
    e.cbBonificado = c.bonificado;
    e.CBFreteContaCliente = c.freteConta;
    e.DBLTransportadora = c.freteConta ? 1 : 0;
    e.EdManterCusto = c.freteConta ? 1.25 : 0;
    e.CBEntregaDireta = c.entregaDireta;
    e.CBIsentarCustoPromotorPedido = c.isentaPromotor;
    return e;
}

QList<QVariantList> OrdersTest::linhasTemp()
{
    QList<QVariantList> out;
    QSqlQuery q = db.query(QStringLiteral("select * from temp_itens_pedido where id_representante = :i order by id"),
                           {{"i", sessao.codigoRep}});
    while (q.next()) {
        QVariantList l;
        for (int i = 1; i < q.record().count(); ++i)
            l.append(q.value(i));
        out.append(l);
    }
    return out;
}

PedidoDigitado OrdersTest::digita(const Cabecalho& c, const QList<Digitado>& itens, ContextoPedido& ctx)
{
    db.execute(QStringLiteral("delete from temp_itens_pedido where id_representante = :i"), {{"i", sessao.codigoRep}});
    EstadoPedido e = estadoPara(c);
    PrecoItem preco(e, sessao, ctx);
    ItensTemp temp(db, sessao.codigoRep);
    EntradaItem entrada(e, sessao, preco, temp, db);
    temp.CarregaTempItensPedido();
    PedidoDigitado out;
    const quint64 antes = db.statementCount();
    for (const Digitado& d : itens) {
        MessageRecorder recorder;
        ItemVisto visto;
        try {
            e.EdCodigoProduto = QString::number(d.codigo);
            preco.CarregaProduto(d.codigo, false);
            visto.valorMostrado = e.EdValor;
            e.EdQuantidade = d.quantidade;
            entrada.ValidaQuantidade();
            if (d.nivel > 0)
                preco.MudaNivel(d.nivel);
            if (!d.valor.isEmpty())
                e.EdValor = d.valor;
            visto.comissaoMostrada = e.EdPorc;
            visto.lttd = e.Lttd;
            visto.preco = e.PrecoProduto;
            entrada.EntraEdPorc();
        } catch (const SilentAbort&) {
            visto.mensagens.append(QStringLiteral("<abort>"));
        }
        visto.mensagens += recorder.texts();
        out.itens.append(visto);
    }
    out.statements = db.statementCount() - antes;
    out.linhas = linhasTemp();
    return out;
}
