#pragma once

#include "ConnectionProfile.h"
#include "DataSet.h"
#include "TabelaPreco.h"
#include "TotaisPedido.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <array>
#include <atomic>
#include <memory>

class Database;

// The working items and their sums, read for the reload count `geracao` of the screen.
struct ItensFundo {
    quint64 geracao = 0;
    ResultadoConsulta itens;
    SomaPedido soma;
    bool lidos = false;
    // One text per failed try, as CarregaTempItensPedido shows them.
    QStringList erros;
};

// The representative's price lists; `codigoUnico` as CabecalhoPedido::RecebeTabelasPrecos takes it.
struct TabelasFundo {
    QList<TabelaRelRep> tabelas;
    int codigoUnico = 0;
    bool lidas = false;
};

class TrabalhadorFundo;

// The order screen's reads that must not hold the screen: a thread of its own with its own
// connection on the order database (statements commit on their own). The screen asks from its
// thread; each answer comes back there by a queued signal. One job of each kind at a time:
// asking again while one is on its way does nothing and returns false.
class AtualizacaoFundo : public QObject {
    Q_OBJECT
public:
    enum Tarefa { Itens, Tabelas, Conexao, kTarefas };

    // `perfil`: the order database; its timeouts become `segundos`.
    AtualizacaoFundo(ConnectionProfile perfil, int segundos, int codigoRep, QObject* parent = nullptr);
    // Waits for the job running, if any (at most the timeout).
    ~AtualizacaoFundo() override;

    bool PedeItens(quint64 geracao);
    bool PedeTabelas();
    // "select id from config": keeps the background connection alive.
    bool PedeConexao();

    bool ocupado(Tarefa t) const { return m_ocupado[t]; }
    // Jobs of a kind the thread has finished, and statements its connection sent.
    quint64 concluidas(Tarefa t) const { return m_concluidas[t].load(); }
    quint64 statements() const { return m_statements.load(); }

signals:
    void ItensLidos(const ItensFundo& r);
    void TabelasLidas(const TabelasFundo& r);
    void ConexaoVerificada(bool ok);

private:
    friend class TrabalhadorFundo;
    bool pede(Tarefa t);

    QThread m_thread;
    TrabalhadorFundo* m_trabalhador = nullptr;
    std::array<bool, kTarefas> m_ocupado{};
    std::array<std::atomic<quint64>, kTarefas> m_concluidas{};
    std::atomic<quint64> m_statements{0};
};

// Lives on the background thread; its connection is made there on the first job.
class TrabalhadorFundo : public QObject {
    Q_OBJECT
public:
    TrabalhadorFundo(ConnectionProfile perfil, int codigoRep, AtualizacaoFundo& dono);
    ~TrabalhadorFundo() override;

    void LeItens(quint64 geracao);
    void LeTabelas();
    void VerificaConexao();
    // On the thread, as it ends: the connection goes where it was made.
    void Encerra();

signals:
    void itensLidos(const ItensFundo& r);
    void tabelasLidas(const TabelasFundo& r);
    void conexaoVerificada(bool ok);

private:
    Database& db();
    void conclui(AtualizacaoFundo::Tarefa t);

    ConnectionProfile m_perfil;
    int m_rep;
    AtualizacaoFundo& m_dono;
    std::unique_ptr<Database> m_db;
};
