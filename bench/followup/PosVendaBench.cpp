// Statements, connects and time of each action of the slips, portfolio, items sold,
// allowance and commission invoice screens, on representative 1's demo data, directly and
// through a link with 20 ms added each way. Needs the server of scripts/db.sh.
#include "Bancada.h"
#include "Boletos.h"
#include "ConsultaVerba.h"
#include "ItensVendidos.h"
#include "PedidosCarteira.h"
#include "PublicarNFComissao.h"

#include <QCoreApplication>
#include <QFile>

namespace {
// A fixed "today", so the runs select the same demo rows whatever the calendar date.
const QDate kHoje(2026, 12, 13);

void roda(const TestDatabase& erp, const TestDatabase& legado, int latencia)
{
    BancadaRetaguarda bancada(erp, legado, latencia);
    Tdme& modulo = bancada.modulo();
    QTemporaryDir& dir = bancada.dir;
    QString erro;
    TBoletos boletos;
    // The same query twice. The first also carries the connect, and the second shows the cost of a
    // repeat.
    bancada.mede("Boletos Consultar (first action)", [&] { boletos.ConsultaBoletos(modulo, 1, kHoje, erro); });
    bancada.mede("Boletos Consultar", [&] { boletos.ConsultaBoletos(modulo, 1, kHoje, erro); });
    TPedidosCarteira carteira;
    bancada.mede("Pedidos em Carteira Consultar",
         [&] { carteira.ConsultaPedidosCarteira(modulo, 1, erro); });
    TItensVendidos itens;
    bancada.mede("Itens Vendidos groups", [&] { itens.CarregaGrupos(modulo, erro); });
    QString nome;
    bancada.mede("Itens Vendidos customer",
         [&] { itens.ConsultaNomeCliente(modulo, 1, QStringLiteral("2"), nome, erro); });
    TItensVendidos::Filtro f;
    f.porCliente = false;
    f.inicio = QDate(2026, 1, 1);
    f.fim = kHoje;
    // Takes the first group loaded by the `CarregaGrupos` measure above, so that call must come
    // first. With no groups the filter falls back to 0.
    f.grupo = itens.grupos.RecordCount() > 0 ? itens.grupos.Value(0, QStringLiteral("CODIGO")) : QVariant(0);
    bancada.mede("Itens Vendidos items", [&] { itens.ConsultaItensVendidos(modulo, 1, f, erro); });
    TConsultaVerba verba;
    bancada.mede("Verbas Vortan",
         [&] { verba.ConsultaVerbas(modulo, 1, QDate(2026, 12, 1), QDate(2026, 12, 31), kHoje, erro); });
    TPublicaNFComissao notas;
    bancada.mede("Publicar NF Comissao list", [&] { notas.ConsultaNFComissaoPendente(modulo, 1, erro); });
    // Stays -1 when no listed invoice has status 1. The loop stops at the first match.
    int pendente = -1;
    for (int r = 0; r < notas.notas.RecordCount() && pendente < 0; ++r)
        if (notas.notas.Value(r, QStringLiteral("fk_TipoStatusNFComissao_id")).toInt() == 1)
            pendente = r;
    // A 200 KiB file of 'x' bytes. The callable given to `PublicaNFComissao` returns its path.
    QFile pdf(dir.filePath(QStringLiteral("nf.pdf")));
    pdf.open(QIODevice::WriteOnly);
    pdf.write(QByteArray(200 * 1024, 'x'));
    pdf.close();
    bancada.mede("Publicar NF Comissao publish 200 KB (with the list)",
         [&] { notas.PublicaNFComissao(modulo, 1, pendente, [&] { return pdf.fileName(); }); });
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const TestDatabase erp(QStringLiteral("erp"), true);
    const TestDatabase legado(QStringLiteral("legacy"), true);
    // `roda` builds its own bench for each latency, so the two passes share no proxy or module.
    for (int latencia : {0, 20})
        roda(erp, legado, latencia);
    return 0;
}
