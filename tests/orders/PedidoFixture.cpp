/*
 * Builds one test database per suite from the pricing and order fixture SQL, and gives each test
 * its own connection with the working items table emptied before and after. The helpers turn a
 * `Cabecalho` into the screen's header state and open an order on it through `PedidoAberto`. They
 * then type products the way the items page does and read back the working rows. `digita` records,
 * per item, what was shown, the messages raised and whether it aborted. It also counts the
 * statements the typing itself ran.
 */
#include "PedidoFixture.h"

#include "MessageRecorder.h"
#include "SilentAbort.h"
#include "Udm.h"

#include <QSqlQuery>
#include <QSqlRecord>

std::unique_ptr<TestDatabase> PedidoFixture::s_db;

void PedidoFixture::SetUpTestSuite()
{
    s_db = std::make_unique<TestDatabase>(QStringLiteral("order"));
    // The pricing fixture runs first, then the order fixture, both on the same database.
    s_db->runFile(sourcePath(QStringLiteral("tests/pricing/fixture.sql")));
    s_db->runFile(sourcePath(QStringLiteral("tests/orders/fixture.sql")));
}

// Dropping the shared database here ends it after the suite's last test.
void PedidoFixture::TearDownTestSuite() { s_db.reset(); }

void PedidoFixture::conectaPeloProxy(Database& via, quint16 porta) const
{
    // A local copy of the suite's profile, so only port and timeout change for this connection and
    // the suite's own profile stays as it is.
    ConnectionProfile perfil = s_db->profile();
    perfil.port = porta;
    perfil.readTimeoutSeconds = 5;
    via.setProfile(perfil);
    // Same after-connect hook as `SetUp`, so a proxied connection is prepared like the normal one.
    via.afterConnect = MyConnection1AfterConnect;
    via.open();
}

// Members are bound in declaration order with `pedido` first, so every reference below points into
// a constructed order. `e` is the result of assigning `inicial` to the order's own state, not a
// copy of `inicial`.
PedidoAberto::PedidoAberto(Database& db, const Sessao& s, const EstadoPedido& inicial, PedidoEmDigitacao::Opcoes opcoes)
    : pedido(db, s, opcoes), e((pedido.estado() = inicial)), temp(pedido.itens()), cab(pedido.cabecalho()),
      preco(pedido.preco()), entrada(pedido.entrada()), totais(pedido.totais()), bt(pedido.brindesTrocas()),
      gravacao(pedido.gravacao())
{
    // The working items are loaded only after all parts are bound, on the state just assigned.
    temp.CarregaTempItensPedido();
}

// Unlike `digita`, no quantity check, level or Enter: the boxes are just filled, leaving the
// product loaded for the test to drive the next step.
void PedidoAberto::carrega(qint64 codigo, const QString& quantidade, const QString& valor)
{
    e.EdCodigoProduto = QString::number(codigo);
    preco.CarregaProduto(codigo, false);
    e.EdQuantidade = quantidade;
    if (!valor.isEmpty())
        e.EdValor = valor;
}

void PedidoAberto::digita(qint64 codigo, const QString& quantidade, const QString& valor, int nivel)
{
    e.EdCodigoProduto = QString::number(codigo);
    preco.CarregaProduto(codigo, false);
    e.EdQuantidade = quantidade;
    // `ASSERT_TRUE` in a void function returns on failure, so a rejected quantity skips the level,
    // the price and the Enter.
    ASSERT_TRUE(entrada.ValidaQuantidade());
    // Zero or a negative level leaves the level the product loaded with.
    if (nivel > 0)
        preco.MudaNivel(nivel);
    if (!valor.isEmpty())
        e.EdValor = valor;
    entrada.EntraEdPorc();
}

PedidoFixture::PedidoFixture()
{
    // `linhasTemp` and `digita` filter the working table on this representative code, so rows of
    // other representatives are never read or deleted by them.
    sessao.codigoRep = 7;
    sessao.LibVendeFracao = QStringLiteral("S");
    sessao.LibPreco = QStringLiteral("S");
    sessao.LibDesconto = QStringLiteral("S");
    sessao.PorcPromotor = 2;
    sessao.PorcComissaoSubordinada = 0.5;
    sessao.ManterPorcentagemFrete = 1.25;
}

void PedidoFixture::SetUp()
{
    db.setProfile(s_db->profile());
    db.afterConnect = MyConnection1AfterConnect;
    db.open();
    // Emptying the whole working table before each test keeps rows left by an earlier test out of
    // this one.
    db.execute(QStringLiteral("delete from temp_itens_pedido"));
}

void PedidoFixture::TearDown() { db.execute(QStringLiteral("delete from temp_itens_pedido")); }

// The one interest rate fills both `DbJuros` and `JurosPrazo`. With `freteConta` set, the carrier
// becomes 1 and the kept cost 1.25; without it both are 0.
EstadoPedido PedidoFixture::estadoPara(const Cabecalho& c) const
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

QList<QVariantList> PedidoFixture::linhasTemp()
{
    QList<QVariantList> out;
    QSqlQuery q = db.query(QStringLiteral("select * from temp_itens_pedido where id_representante = :i order by id"),
                           {{"i", sessao.codigoRep}});
    while (q.next()) {
        QVariantList l;
        // The loop starts at column 1, so the first column of each row is dropped; rows come in id
        // order.
        for (int i = 1; i < q.record().count(); ++i)
            l.append(q.value(i));
        out.append(l);
    }
    return out;
}

PedidoDigitado PedidoFixture::digita(const Cabecalho& c, const QList<Digitado>& itens, bool contextoDireto)
{
    // Only this representative's rows are deleted, so each call starts from an empty working list
    // for it.
    db.execute(QStringLiteral("delete from temp_itens_pedido where id_representante = :i"), {{"i", sessao.codigoRep}});
    PedidoAberto p(db, sessao, estadoPara(c), {.contextoDireto = contextoDireto});
    EstadoPedido& e = p.e;
    PrecoItem& preco = p.preco;
    EntradaItem& entrada = p.entrada;
    PedidoDigitado out;
    // Taken after the order is opened, so the initial load of working items is not counted, nor is
    // the read in `linhasTemp` afterwards.
    const quint64 antes = db.statementCount();
    for (const Digitado& d : itens) {
        // A fresh recorder per item ties each message to the item that raised it.
        MessageRecorder recorder;
        ItemVisto visto;
        try {
            e.EdCodigoProduto = QString::number(d.codigo);
            preco.CarregaProduto(d.codigo, false);
            // Read right after the product loads, before a typed price can overwrite the box.
            visto.valorMostrado = e.EdValor;
            e.EdQuantidade = d.quantidade;
            // The result is ignored here, so a rejected quantity still goes on to level, price and
            // Enter unless the check aborts.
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
