// Statements, connects and time of each action of the billing, commissions-to-receive and
// commissions-paid screens on representative 1's demo data, directly and through a link with
// 20 ms added each way; then the release pass over 500 due instalments, batched and one
// instalment at a time. Needs the server of scripts/db.sh.
#include "Bancada.h"
#include "ComissoesPagas.h"
#include "ComissoesReceber.h"
#include "Database.h"
#include "Faturamento.h"
#include "Relatorio.h"

#include <QCoreApplication>

#include <cstdio>

namespace {
// A fixed "today" and period start, so every run selects the same demo rows whatever the calendar
// date.
const QDate kHoje(2026, 12, 13);
const QDate kInicioPeriodo(2026, 9, 1);
constexpr int kRepresentante = 1;
constexpr int kParcelasGrandes = 500;

// The name carries the latency, so the `Database` objects of the two passes in `main` get distinct
// connection names.
QString nomeConexao(int latencia) { return QStringLiteral("bench-principal-%1").arg(latencia); }

// The screens' way onto the ERP before a pass on `ConExt`, connected beforehand: the
// connect is reported with the first action.
void garanteErp(Tdme& modulo)
{
    QString erro;
    // A failure is only reported; the run goes on and `ConExt` is opened anyway.
    if (!modulo.GaranteSistema(TVerSistema::vsErpVortan, erro))
        std::fprintf(stderr, "%s\n", qUtf8Printable(erro));
    modulo.ConExt.open();
}

void faturamento(BancadaRetaguarda& b, Database& principal)
{
    TFaturamento f(b.modulo(), principal, kRepresentante);
    TVerificacao falha;
    // The same query runs twice. The first call also carries any connect made on the way, and the
    // second shows the cost of a repeat.
    b.mede("Faturamento Consultar (first action)", [&] { f.ConsultaFaturamento(kInicioPeriodo, kHoje, falha); });
    b.mede("Faturamento Consultar", [&] { f.ConsultaFaturamento(kInicioPeriodo, kHoje, falha); });
    // Only moves the record pointer through every row. Any statements counted here come from the
    // moves themselves.
    b.mede("Faturamento moving through every listed invoice", [&] {
        for (int r = 0; r < f.lista.RecordCount(); ++r)
            f.lista.SetRecNo(r);
    });
    b.mede("Faturamento Gerar Excel", [&] { f.GeraExcelFaturamento(b.dir.filePath(QStringLiteral("f.xlsx"))); });
    b.mede("Faturamento Consultar 2023 (old system)",
           [&] { f.ConsultaFaturamento(QDate(2023, 1, 1), QDate(2023, 12, 31), falha); });
    // `principal` is passed so that the statements this query issues on the order database are
    // printed as well.
    b.mede("Faturamento Consulta customer 1, 2026",
           [&] { f.ConsultaFaturamentoCliente(QStringLiteral("1"), QStringLiteral("2026"), falha); }, &principal);
    TRelatorioImpresso espelho;
    b.mede("Faturamento Imprimir", [&] { f.ImprimeEspelhoNF(true, {}, espelho, falha); });
    std::printf("rows: %d invoices in the period, %d of customer 1 in 2026\n", f.lista.RecordCount(),
                f.cliente.RecordCount());
}

void comissoes(BancadaRetaguarda& b)
{
    garanteErp(b.modulo());
    // Built straight on `ConExt`, which `garanteErp` has just opened.
    TComissoesReceber receber(b.modulo().ConExt, kRepresentante);
    b.mede("Comissoes Receber Consultar", [&] { receber.ConsultaComissoes(kHoje); });
    std::printf("rows: %d instalments due\n", receber.lista.RecordCount());
    b.mede("Comissoes Receber Consulta Codigo", [&] { receber.ConsultaComissoesCliente(QStringLiteral("1")); });
    // Unlike `receber`, this one takes the whole module.
    TComissoesPagas pagas(b.modulo(), kRepresentante);
    QString erro;
    b.mede("Comissoes Pagas Consultar", [&] { pagas.ConsultaComissoesPagas(kInicioPeriodo, kHoje, erro); });
    std::printf("rows: %d instalments paid in the period\n", pagas.lista.RecordCount());
    b.mede("Comissoes Pagas Consulta Codigo", [&] { pagas.ConsultaComissoesPagasCliente(QStringLiteral("1"), erro); });
    b.mede("Comissoes Pagas NF", [&] { pagas.ConsultaNF(QStringLiteral("10218"), erro); });
}

// Old-system instalments of representative 1 due before today, every second one received:
// the instalment-at-a-time pass walks each through all of its tests.
void criaParcelas(const TestDatabase& erp)
{
    // One `run` with two `INSERT … SELECT` statements over `seq_1_to_500`. For example, seq 1
    // gives commission Id 100001 and NF 300001, and seq 500 gives 100500 and NF 300500. The
    // receivable insert keeps only even seq values, so 250 of the 500 instalments are received.
    // "seq % 2" is left alone by `arg`, because a percent sign followed by a space is not a
    // placeholder.
    erp.run(QStringLiteral(
                "INSERT INTO Comissao (Id, fk_Faturamento_id, fk_Filial_id, fk_Representante_id, NF, Serie, Parcela, "
                "Vencimento, ValorParcela, Aliquota, ValorComissao, Status, DataPagamento, Liberada, DocSisAntigo, "
                "PessoaIdSisAntigo, PessoaSisAntigo) SELECT 100000 + seq, NULL, 1, %1, 300000 + seq, 1, 1, '2026-11-30', "
                "100, 3, 3, 0, NULL, 0, 300000 + seq, 1, 'CLIENTE DO SISTEMA ANTIGO' FROM seq_1_to_%2;"
                "INSERT INTO ContasReceber (fk_Filial_id, fk_Pessoa_id, fk_PessoaRepresentante_id, NF, Serie, Parcela, "
                "Data, Vencimento, Valor, ValorRecebido, DataRecebimento, fk_StatusContasReceber_id) SELECT 1, 1, %1, "
                "300000 + seq, 1, 1, '2026-10-31', '2026-11-30', 100, 100, '2026-11-30', 2 FROM seq_1_to_%2 "
                "WHERE seq % 2 = 0;")
                .arg(kRepresentante)
                .arg(kParcelasGrandes));
}

void liberacaoGrande(BancadaRetaguarda& b)
{
    garanteErp(b.modulo());
    TComissoesReceber receber(b.modulo().ConExt, kRepresentante);
    b.mede("Comissoes Receber Consultar, 500 more instalments", [&] { receber.ConsultaComissoes(kHoje); });
    // Keeps the batched pass's released total, so the instalment-at-a-time pass run next on the
    // same object can be checked against it.
    const double liberada = receber.liberada;
    b.mede("Comissoes Receber Consultar, 500 more instalments, one at a time (reference)",
           [&] { receber.ConsultaComissoesPorParcela(kHoje); });
    // A difference is only reported, not treated as a failure.
    if (receber.liberada != liberada)
        std::fprintf(stderr, "the two passes differ: %.2f released against %.2f\n", receber.liberada, liberada);
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const TestDatabase erp(QStringLiteral("erp"), true);
    const TestDatabase legado(QStringLiteral("legacy"), true);
    const TestDatabase pedidos(QStringLiteral("order"), true);
    // A fresh bench per latency. Its proxies and module are destroyed at the end of each pass.
    for (int latencia : {0, 20}) {
        BancadaRetaguarda b(erp, legado, latencia);
        // Points at the order database, which is not part of the bench's settings.
        Database principal(nomeConexao(latencia));
        principal.setProfile(pedidos.profile());
        principal.open();
        faturamento(b, principal);
        comissoes(b);
    }
    // Runs after both passes above, so their figures exclude these rows while both passes below
    // include them.
    criaParcelas(erp);
    for (int latencia : {0, 20}) {
        BancadaRetaguarda b(erp, legado, latencia);
        liberacaoGrande(b);
    }
    return 0;
}
