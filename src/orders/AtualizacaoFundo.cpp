/*
 * Runs the order screen's background reads on a dedicated thread. AtualizacaoFundo lives on the
 * caller's thread: it marks a job kind busy and queues the job onto TrabalhadorFundo, which makes
 * its connection on the worker thread at first use. Each job updates the owner's atomic counters,
 * then emits its answer. The owner's queued slot clears that kind's busy flag and re-emits the
 * answer to the screen. The busy flags are touched only on the owner's thread, while the counters
 * are atomic because the worker writes them.
 */
#include "AtualizacaoFundo.h"

#include "Database.h"
#include "ItensTemp.h"
#include "Udm.h"

#include <QMetaObject>

namespace {
const QString kSqlConexao = QStringLiteral("select id from config");

// Gives each worker connection a distinct name across instances (AtualizacaoFundo-1, -2, ...); it
// is atomic because different threads may increment it.
std::atomic<int> g_conexoes{0};
}  // namespace

AtualizacaoFundo::AtualizacaoFundo(ConnectionProfile perfil, int segundos, int codigoRep, QObject* parent)
    : QObject(parent)
{
    // Registration lets these structs travel through queued connections across threads.
    qRegisterMetaType<ItensFundo>();
    qRegisterMetaType<TabelasFundo>();
    // One value serves as the connect, read and write timeout.
    perfil.connectTimeoutSeconds = perfil.readTimeoutSeconds = perfil.writeTimeoutSeconds = segundos;
    m_trabalhador = new TrabalhadorFundo(std::move(perfil), codigoRep, *this);
    // The worker has no parent, so it can be moved; the destructor deletes it after the thread
    // stops.
    m_trabalhador->moveToThread(&m_thread);
    // A direct connection makes Encerra run on the worker thread as it finishes, where the
    // connection was made.
    connect(&m_thread, &QThread::finished, m_trabalhador, [w = m_trabalhador] { w->Encerra(); }, Qt::DirectConnection);
    // Each answer frees its kind on this thread before the screen sees it.
    connect(m_trabalhador, &TrabalhadorFundo::itensLidos, this, [this](const ItensFundo& r) {
        m_ocupado[Itens] = false;
        emit ItensLidos(r);
    }, Qt::QueuedConnection);
    connect(m_trabalhador, &TrabalhadorFundo::tabelasLidas, this, [this](const TabelasFundo& r) {
        m_ocupado[Tabelas] = false;
        emit TabelasLidas(r);
    }, Qt::QueuedConnection);
    connect(m_trabalhador, &TrabalhadorFundo::conexaoVerificada, this, [this](bool ok) {
        m_ocupado[Conexao] = false;
        emit ConexaoVerificada(ok);
    }, Qt::QueuedConnection);
    m_thread.setObjectName(QStringLiteral("AtualizacaoFundo"));
    m_thread.start();
}

AtualizacaoFundo::~AtualizacaoFundo()
{
    m_thread.quit();
    // Waiting before the delete means no job is still using the worker.
    m_thread.wait();
    delete m_trabalhador;
}

bool AtualizacaoFundo::pede(Tarefa t)
{
    // A busy kind is refused. For example, calling PedeItens twice before the answer arrives
    // returns true, then false.
    if (m_ocupado[t])
        return false;
    m_ocupado[t] = true;
    return true;
}

bool AtualizacaoFundo::PedeItens(quint64 geracao)
{
    if (!pede(Itens))
        return false;
    // Queued, so LeItens runs on the worker thread; geracao is copied in and comes back unchanged
    // in ItensFundo.
    QMetaObject::invokeMethod(m_trabalhador, [w = m_trabalhador, geracao] { w->LeItens(geracao); }, Qt::QueuedConnection);
    return true;
}

bool AtualizacaoFundo::PedeTabelas()
{
    if (!pede(Tabelas))
        return false;
    QMetaObject::invokeMethod(m_trabalhador, [w = m_trabalhador] { w->LeTabelas(); }, Qt::QueuedConnection);
    return true;
}

bool AtualizacaoFundo::PedeConexao()
{
    if (!pede(Conexao))
        return false;
    QMetaObject::invokeMethod(m_trabalhador, [w = m_trabalhador] { w->VerificaConexao(); }, Qt::QueuedConnection);
    return true;
}

TrabalhadorFundo::TrabalhadorFundo(ConnectionProfile perfil, int codigoRep, AtualizacaoFundo& dono)
    : m_perfil(std::move(perfil)), m_rep(codigoRep), m_dono(dono)
{
}

TrabalhadorFundo::~TrabalhadorFundo() = default;

void TrabalhadorFundo::Encerra() { m_db.reset(); }

Database& TrabalhadorFundo::db()
{
    // Qt ties a connection to the thread that made it, so it is made here, not by the screen.
    if (!m_db) {
        // The counter is pre-incremented, so the first connection is named AtualizacaoFundo-1.
        m_db = std::make_unique<Database>(QStringLiteral("AtualizacaoFundo-%1").arg(++g_conexoes));
        m_db->setProfile(m_perfil);
        m_db->afterConnect = MyConnection1AfterConnect;
    }
    return *m_db;
}

// Counted before the answer leaves: whoever sees its signal sees the counts.
void TrabalhadorFundo::conclui(AtualizacaoFundo::Tarefa t)
{
    // Statements are recorded only once a connection exists; a job that failed before making one
    // leaves the count as it was.
    if (m_db)
        m_dono.m_statements.store(m_db->statementCount());
    // Counts rise on failed jobs too, since every job ends here.
    ++m_dono.m_concluidas[t];
}

void TrabalhadorFundo::LeItens(quint64 geracao)
{
    ItensFundo r;
    r.geracao = geracao;
    // Two tries, as the screen's own reload makes.
    for (int tentativa = 0; tentativa < 2 && !r.lidos; ++tentativa) {
        try {
            Database& d = db();
            d.open();
            r.itens = LeTempItensPedido(d, m_rep);
            r.lidos = true;
        } catch (const DbError& e) {
            r.erros.append(e.text());
        }
    }
    // Sums are computed only from rows actually read; a failed read leaves the sums empty with
    // lidos false.
    if (r.lidos) {
        MemDataSet linhas;
        linhas.Definition = r.itens.campos;
        linhas.Records = r.itens.linhas;
        linhas.Open();
        r.soma = SomaLinhas(linhas);
    }
    conclui(AtualizacaoFundo::Itens);
    emit itensLidos(r);
}

void TrabalhadorFundo::LeTabelas()
{
    TabelasFundo r;
    // A single try; on failure lidas stays false and the list stays empty.
    try {
        Database& d = db();
        d.open();
        r.tabelas = CarregaTabelasPrecos(d, m_rep, r.codigoUnico);
        r.lidas = true;
    } catch (const DbError&) {
        // The next tick tries again.
    }
    conclui(AtualizacaoFundo::Tabelas);
    emit tabelasLidas(r);
}

void TrabalhadorFundo::VerificaConexao()
{
    bool ok = false;
    try {
        Database& d = db();
        d.open();
        QSqlQuery q = d.query(kSqlConexao);
        ok = true;
    } catch (const DbError&) {
        // Lost: the next statement reconnects.
    }
    // The answer is sent whether or not the statement succeeded; ok says which.
    conclui(AtualizacaoFundo::Conexao);
    emit conexaoVerificada(ok);
}
