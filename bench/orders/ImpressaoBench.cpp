// The print page and the open boletos page of the order screen: statements per action and
// time at 20 ms added each way, for an order of 20 items (one product in two rows). The
// print is compared with the three-statement flow it replaces (items, term, CNPJ).
// Needs the server of scripts/db.sh (VORTAN_TEST_DB_* select it); builds its own databases.
#include "BoletosPedido.h"
#include "Database.h"
#include "ImpressaoPedido.h"
#include "LatencyProxy.h"
#include "MedidaPedidos.h"
#include "MessageRecorder.h"
#include "Relatorio.h"
#include "Settings.h"
#include "TestDatabase.h"
#include "Udm.h"
#include "UdmE.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {
// Delay the proxy adds in each direction, so every statement's round trip pays it twice; the
// statement count, not the delay, is what separates the flows compared here.
constexpr int kLatenciaMs = 20;
// Item rows of order 9001: seq 1..19 become products 20001..20019 on list 1, while seq 20 is
// mapped back to product 20001 on list 9, giving 20 rows for 19 products.
constexpr int kItens = 20;
// Runs per action; mede divides both totals by this, so 15 statements over 5 runs print as 3.0.
constexpr int kVezes = 5;

// One table row, with the column widths of the header printed before the first measure.
void linha(const char* acao, const Medida& m) { std::printf("%-44s %10.1f %10.1f\n", acao, m.statements, m.ms); }

// The earlier print: its item statement grouped by product alone, then the term and the CNPJ.
void impressaoAntiga(Database& db, qint64 id, int prazo)
{
    // The report only loads the item rows, as the earlier print did; nothing reads it afterwards.
    TRelatorioImpresso r;
    // GROUP BY codigo_produto folds the two rows of product 20001 into one, so this returns 19
    // rows for the 20 item rows.
    QSqlQuery itens = db.query(QStringLiteral(
        "SELECT a.id, a.data_emissao, b.`razao_social`, a.total, c.desconto, c.`codigo_produto`, d.produto, "
        "c.quantidade, c.valor, (c.quantidade * c.valor) as totalItens, c.IPI, c.VlIpi, c.VlSubTributaria, "
        "((c.quantidade * c.valor)+ c.vlipi + c.VlSubTributaria -c.desconto)as Liquido FROM pedido a INNER JOIN "
        "cliente b ON b.id = a.`id_cliente` INNER JOIN `itens_pedido` c ON c.`id_pedido` = a.id INNER JOIN tabela d "
        "ON d.`codigo_produto` = c.`codigo_produto` WHERE a.id = :i GROUP BY c.`codigo_produto`"),
        {{"i", id}});
    r.carrega(itens);
    // The term's description is discarded; only its statement and round trip count toward the
    // measure.
    db.scalar(QStringLiteral("SELECT descricao FROM prazo a WHERE codigo = :i"), {{"i", prazo}});
    // Third statement of the earlier flow, also discarded once run.
    db.query(QStringLiteral("SELECT a.*, b.cnpj FROM pedido a INNER JOIN cliente b ON b.id = a.id_cliente where "
                            "a.id = :i "),
             {{"i", id}});
}

// Back-office settings with both systems behind the proxy.
void configuraRetaguarda(const QString& arquivo, const TestDatabase& erp, const TestDatabase& legado, quint16 porta)
{
    QSettings s(arquivo, QSettings::IniFormat);
    // Both sections get the same treatment: only host and port are replaced, so each keeps the
    // rest of its own profile while its traffic goes to the proxy.
    for (const auto& [secao, banco] : {std::pair<QString, const TestDatabase*>{"erp", &erp}, {"legacy", &legado}}) {
        ConnectionProfile p = banco->profile();
        p.host = QStringLiteral("127.0.0.1");
        p.port = porta;
        writeProfile(s, secao, p);
        // Both host entries name the loopback address, so neither can reach the server past the
        // proxy.
        s.setValue(secao + "/first_host", p.host);
        s.setValue(secao + "/second_host", p.host);
    }
    // Flushes the values to the file before Settings::load reads it back.
    s.sync();
    Settings::load(arquivo);
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MessageRecorder silencio;
    TestDatabase banco(QStringLiteral("order"));
    CarregaFixturesPedido(banco);
    // Products 20001.. in lists 1 and 9; order 9001 of 20 rows: 19 products, the first in two rows.
    banco.run(QStringLiteral(
                  "INSERT INTO tabela (id, codigo_produto, produto, classificacao_fiscal, un, custo, versao, ativo, "
                  "tipo, familia, sequenciaTabela) SELECT l.id, 20000 + seq, CONCAT('Produto ', seq), '19021900', "
                  "'CX', 10, 12, 1, 1, 'massas', seq FROM seq_1_to_%1 JOIN (SELECT 1 AS id UNION SELECT 9) l;"
                  "INSERT INTO pedido (id, id_cliente, status, id_representante, data_emissao, codigo_prazo, total) "
                  "VALUES (9001, 1001, 'G', 7, '2025-05-10', 3, 1000);"
                  "INSERT INTO itens_pedido (id_pedido, codigo_produto, tabela, quantidade, valor, desconto, vlIpi, "
                  "VlSubTributaria) SELECT 9001, 20000 + IF(seq = %1, 1, seq), IF(seq = %1, 9, 1), seq, 10 + seq, "
                  "0.5, seq MOD 2, 1 FROM seq_1_to_%1;")
                  .arg(kItens));
    // erp only fills the erp section; legacy gets customer 100 and six boletos of representative
    // 7, parcels 1 to 6 of NF 500 with value 100 each.
    TestDatabase erp(QStringLiteral("erp"));
    TestDatabase legado(QStringLiteral("legacy"));
    legado.run(QStringLiteral(
        "INSERT INTO cliente (id, codigo, nome, razao_social, codigo_representante) VALUES (100, 100, 'MERCADO', "
        "'MERCADO LTDA', 7);"
        "INSERT INTO boleto (DATA, venc, codcli, codrep, NF, PARCELA, VALOR, liquido, TIPO_BAIXA, carteira) "
        "SELECT '2025-12-10', '2026-01-10' + INTERVAL seq MONTH, 100, 7, 500, seq, 100, 100, 'A', '2' FROM "
        "seq_1_to_6;"));

    // The proxy forwards to the order database's server, which the erp and legacy sections also
    // reach through it below.
    LatencyProxy proxy(banco.profile().host, quint16(banco.profile().port), kLatenciaMs);
    const ConnectionProfile p = PeloProxy(banco, proxy);
    Database db(QStringLiteral("bench-impressao"));
    db.setProfile(p);
    db.afterConnect = MyConnection1AfterConnect;
    db.open();

    std::printf("Print and open boletos pages at %d ms added each way (%d item rows, mean of %d)\n", kLatenciaMs,
                kItens, kVezes);
    std::printf("%-44s %10s %10s\n", "action", "statements", "ms");
    // 7 is the representative of order 9001.
    ImpressaoPedido impressao(db, 7);
    // The date range covers order 9001's emission date.
    const Medida lista = mede(db, [&] { impressao.ConsultaPedidosImpressao(QDate(2025, 5, 1), QDate(2025, 5, 31)); }, kVezes);
    linha("ConsultaPedidosImpressao (Totais)", lista);
    PedidoImpresso pedido;
    int linhas = 0;
    // linhas is overwritten on each run, so the printed count comes from the last one.
    const Medida imprime = mede(db, [&] {
        impressao.ImprimePedido(9001, pedido);
        linhas = pedido.relatorio.quantidadeLinhas();
    }, kVezes);
    linha("ImprimePedido (Imprimir, Salvar PDF)", imprime);
    // 3 is order 9001's codigo_prazo, the term the earlier flow looks up.
    const Medida antiga = mede(db, [&] { impressaoAntiga(db, 9001, 3); }, kVezes);
    linha("earlier print: items, term, CNPJ", antiga);
    std::printf("printed lines: %d (one per product)\n", linhas);
    // Holds the INI file; the directory is removed when dir is destroyed at the end of main.
    QTemporaryDir dir;

    configuraRetaguarda(dir.filePath(QStringLiteral("vortan.ini")), erp, legado, proxy.port());
    Tdme modulo;
    QString erro;
    // Failure text lands in erro, which is printed with the boletos line instead of stopping the
    // run.
    modulo.TryConnectDB(erro, 1);
    BoletosPedido boletos;
    // Counted on modulo.ConExt, so only back-office statements enter this measure; "100" and 7 are
    // the customer and representative inserted in legacy.
    const Medida abertos = mede(modulo.ConExt, [&] { boletos.ConsultaBoletos(modulo, QStringLiteral("100"), 7, erro); }, kVezes);
    linha("Boletos em Aberto: Consultar (ConExt)", abertos);
    // The error part is appended only when erro is not empty.
    std::printf("open boletos: %d rows, total %.2f%s\n", boletos.boletos.RecordCount(), boletos.total,
                erro.isEmpty() ? "" : qPrintable(QStringLiteral(", error: ") + erro));

    // Each figure repeats a value of the table above, statements rounded to whole numbers.
    std::printf("figure: print list statements = %.0f statements\n", lista.statements);
    std::printf("figure: print statements = %.0f statements\n", imprime.statements);
    std::printf("figure: print time at 20 ms, 20 items = %.1f ms\n", imprime.ms);
    std::printf("figure: earlier print statements = %.0f statements\n", antiga.statements);
    std::printf("figure: earlier print time at 20 ms, 20 items = %.1f ms\n", antiga.ms);
    std::printf("figure: print list time at 20 ms = %.1f ms\n", lista.ms);
    std::printf("figure: open boletos statements on ConExt = %.0f statements\n", abertos.statements);
    std::printf("figure: open boletos time at 20 ms = %.1f ms\n", abertos.ms);
    return 0;
}
