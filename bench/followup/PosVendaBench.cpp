// Statements, connects and time of each action of the slips, portfolio, items sold,
// allowance and commission invoice screens, on representative 1's demo data, directly and
// through a link with 20 ms added each way. Needs the server of scripts/db.sh.
#include "Boletos.h"
#include "ConsultaVerba.h"
#include "ItensVendidos.h"
#include "LatencyProxy.h"
#include "PedidosCarteira.h"
#include "PublicarNFComissao.h"
#include "Settings.h"
#include "TestDatabase.h"
#include "UdmE.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

namespace {
const QDate kHoje(2026, 12, 13);

// Both back-office profiles of TryConnectDB on `porta` of this machine.
void configura(const QTemporaryDir& dir, const TestDatabase& erp, quint16 portaErp, const TestDatabase& legado,
               quint16 portaLegado)
{
    const QString path = dir.filePath(QStringLiteral("vortan.ini"));
    QSettings s(path, QSettings::IniFormat);
    for (const auto& [secao, banco, porta] :
         {std::tuple{QStringLiteral("erp"), &erp, portaErp}, std::tuple{QStringLiteral("legacy"), &legado, portaLegado}}) {
        ConnectionProfile p = banco->profile();
        p.host = QStringLiteral("127.0.0.1");
        p.port = porta;
        writeProfile(s, secao, p);
        s.setValue(secao + QStringLiteral("/first_host"), p.host);
        s.setValue(secao + QStringLiteral("/second_host"), p.host);
    }
    s.sync();
    Settings::load(path);
}

void mede(Tdme& modulo, int latencia, const char* acao, const std::function<void()>& corpo)
{
    const qint64 sessao = modulo.ConExt.isOpen() ? modulo.ConExt.serverConnectionId() : -1;
    const quint64 antes = modulo.ConExt.statementCount();
    QElapsedTimer relogio;
    relogio.start();
    corpo();
    const qint64 ms = relogio.elapsed();
    const quint64 statements = modulo.ConExt.statementCount() - antes;
    // serverConnectionId asks the server: read it after the count
    const int connects = modulo.ConExt.serverConnectionId() == sessao ? 0 : 1;
    std::printf("figure: %s statements = %llu statements\n", acao, static_cast<unsigned long long>(statements));
    std::printf("figure: %s connects = %d connects\n", acao, connects);
    std::printf("figure: %s time, %d ms latency = %lld ms\n", acao, latencia, static_cast<long long>(ms));
}

void roda(const TestDatabase& erp, const TestDatabase& legado, int latencia)
{
    const ConnectionProfile pe = erp.profile();
    const ConnectionProfile pl = legado.profile();
    std::unique_ptr<LatencyProxy> proxyErp, proxyLegado;
    quint16 portaErp = quint16(pe.port), portaLegado = quint16(pl.port);
    if (latencia > 0) {
        proxyErp = std::make_unique<LatencyProxy>(pe.host, portaErp, latencia);
        proxyLegado = std::make_unique<LatencyProxy>(pl.host, portaLegado, latencia);
        portaErp = proxyErp->port();
        portaLegado = proxyLegado->port();
    }
    QTemporaryDir dir;
    configura(dir, erp, portaErp, legado, portaLegado);
    Tdme modulo;
    QString erro;
    TBoletos boletos;
    mede(modulo, latencia, "Boletos Consultar (first action)", [&] { boletos.ConsultaBoletos(modulo, 1, kHoje, erro); });
    mede(modulo, latencia, "Boletos Consultar", [&] { boletos.ConsultaBoletos(modulo, 1, kHoje, erro); });
    TPedidosCarteira carteira;
    mede(modulo, latencia, "Pedidos em Carteira Consultar",
         [&] { carteira.ConsultaPedidosCarteira(modulo, 1, erro); });
    TItensVendidos itens;
    mede(modulo, latencia, "Itens Vendidos groups", [&] { itens.CarregaGrupos(modulo, erro); });
    QString nome;
    mede(modulo, latencia, "Itens Vendidos customer",
         [&] { itens.ConsultaNomeCliente(modulo, 1, QStringLiteral("2"), nome, erro); });
    TItensVendidos::Filtro f;
    f.porCliente = false;
    f.inicio = QDate(2026, 1, 1);
    f.fim = kHoje;
    f.grupo = itens.grupos.RecordCount() > 0 ? itens.grupos.Value(0, QStringLiteral("CODIGO")) : QVariant(0);
    mede(modulo, latencia, "Itens Vendidos items", [&] { itens.ConsultaItensVendidos(modulo, 1, f, erro); });
    TConsultaVerba verba;
    mede(modulo, latencia, "Verbas Vortan",
         [&] { verba.ConsultaVerbas(modulo, 1, QDate(2026, 12, 1), QDate(2026, 12, 31), kHoje, erro); });
    TPublicaNFComissao notas;
    mede(modulo, latencia, "Publicar NF Comissao list", [&] { notas.ConsultaNFComissaoPendente(modulo, 1, erro); });
    int pendente = -1;
    for (int r = 0; r < notas.notas.RecordCount() && pendente < 0; ++r)
        if (notas.notas.Value(r, QStringLiteral("fk_TipoStatusNFComissao_id")).toInt() == 1)
            pendente = r;
    QFile pdf(dir.filePath(QStringLiteral("nf.pdf")));
    pdf.open(QIODevice::WriteOnly);
    pdf.write(QByteArray(200 * 1024, 'x'));
    pdf.close();
    mede(modulo, latencia, "Publicar NF Comissao publish 200 KB (with the list)",
         [&] { notas.PublicaNFComissao(modulo, 1, pendente, [&] { return pdf.fileName(); }); });
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const TestDatabase erp(QStringLiteral("erp"), true);
    const TestDatabase legado(QStringLiteral("legacy"), true);
    for (int latencia : {0, 20})
        roda(erp, legado, latencia);
    return 0;
}
