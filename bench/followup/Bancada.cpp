/*
 * Writes a settings file in the temporary directory that points the "erp" and "legacy" sections at
 * the two test databases, either directly or through a local `LatencyProxy` each. It then loads
 * that file and only after that builds the `Tdme` module, which reads the settings as it is made.
 * `mede` runs a callable and prints what it cost on the module's `ConExt`, and optionally on a
 * second connection. The figures are statements, whether a new server connection appeared, and
 * elapsed milliseconds, each printed as a "figure:" line.
 */
#include "Bancada.h"

#include "Settings.h"

#include <QElapsedTimer>
#include <QSettings>

#include <cstdio>
#include <tuple>

BancadaRetaguarda::BancadaRetaguarda(const TestDatabase& erp, const TestDatabase& legado, int latencia_)
    : latencia(latencia_)
{
    const QString path = dir.filePath(QStringLiteral("vortan.ini"));
    QSettings s(path, QSettings::IniFormat);
    // Each tuple holds a section name, a database and the address of the proxy member that serves
    // it, so one body fills both sections and stores each proxy in its own member.
    for (const auto& [secao, banco, proxy] : {std::tuple{QStringLiteral("erp"), &erp, &m_proxyErp},
                                               std::tuple{QStringLiteral("legacy"), &legado, &m_proxyLegado}}) {
        ConnectionProfile p = banco->profile();
        // With `latencia` 0 no proxy is made and the port stays the database's own.
        if (latencia > 0) {
            *proxy = std::make_unique<LatencyProxy>(p.host, quint16(p.port), latencia);
            p.port = (*proxy)->port();
        }
        // Set in both cases, so the direct case also connects to 127.0.0.1.
        p.host = QStringLiteral("127.0.0.1");
        writeProfile(s, secao, p);
        // The three extra host keys all get the same host, so any of them leads to the same server
        // or proxy.
        for (const char* chave : {"/first_host", "/second_host", "/external_host"})
            s.setValue(secao + QLatin1String(chave), p.host);
    }
    // The file must be flushed before `Settings::load` reads it back from disk.
    s.sync();
    Settings::load(path);
    m_modulo = std::make_unique<Tdme>();
}

void BancadaRetaguarda::mede(const char* acao, const std::function<void()>& corpo, Database* principal)
{
    // A closed `ConExt` gives -1, so a connect made inside `corpo` always shows up as a changed id
    // and counts as one connect.
    const qint64 sessao = m_modulo->ConExt.isOpen() ? m_modulo->ConExt.serverConnectionId() : -1;
    const quint64 antes = m_modulo->ConExt.statementCount();
    const quint64 antesPrincipal = principal ? principal->statementCount() : 0;
    QElapsedTimer relogio;
    relogio.start();
    corpo();
    const qint64 ms = relogio.elapsed();
    // Only the difference is reported, so statements issued before this call never enter the
    // figure.
    const quint64 statements = m_modulo->ConExt.statementCount() - antes;
    // serverConnectionId asks the server: read it after the count
    const int connects = m_modulo->ConExt.serverConnectionId() == sessao ? 0 : 1;
    std::printf("figure: %s statements = %llu statements\n", acao, static_cast<unsigned long long>(statements));
    if (principal)
        std::printf("figure: %s main statements = %llu statements\n", acao,
                    static_cast<unsigned long long>(principal->statementCount() - antesPrincipal));
    std::printf("figure: %s connects = %d connects\n", acao, connects);
    std::printf("figure: %s time, %d ms latency = %lld ms\n", acao, latencia, static_cast<long long>(ms));
    std::fflush(stdout);
}
