#pragma once

#include "UCalculaPrecoVerba.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class Database;
class Progresso;
struct Sessao;

// Special conditions of one customer on a generated price list.
class TCE {
public:
    TCE() { Clear(); }
    double PorcClienteAcrescimoTabela = 0;  // customer's surcharge %
    double ReducaoFrete = 0;                // freight discount %
    double ManterPorcFrete = 0;             // freight % kept on FOB
    void Clear();
};

// The captions the special conditions of a customer put on the price-list screen.
struct TextosCondicoesEspeciais {
    QString LabelAcrescimoTabela;
    QString cbDescontoFrete;
    QString cbFreteFob;
};
// Takes the customer's surcharge into `ce` and returns the captions (numbers in the general format).
TextosCondicoesEspeciais CondicoesEspeciais(TCE& ce, double Acrescimo, double Desconto, double ManterPorcentagemFrete);

// The representative's customers with a surcharge or a freight discount (back office).
extern const char* const kSqlClientesRedFrete;

// What the price-list screen's options say, as one input.
struct OpcoesTabela {
    int Tabela = 0;
    // The list's DESCRICAO: its first two letters are the destination state.
    QString Descricao;
    TCE CE;
    // "Calcula Tabela com condições especiais!" with the customer chosen for it.
    bool CondicoesEspeciais = false;
    qint64 ClienteCondicoesEspeciais = 0;
    bool FreteFob = false;
    bool SemCustoPromotor = false;
    bool ZonaFrancaManaus = false;
    bool Simples = false;
};

// The session values the generation reads.
struct SessaoTabela {
    int codigoRep = 0;
    double PorcPromotor = 0;
    double PorcComissaoSubordinada = 0;
    static SessaoTabela de(const Sessao& s);
};

// How the lookups of the calculations reach the server: one statement per lookup (the
// reference), or loaded once for the whole list with the rows written in bulk, or loaded
// once with the rows kept in memory instead of TempTabela (publishing a list without the screen).
enum class ModoGeracao { PorChamada, EmLote, EmMemoria };

// Builds the representative's rows of TempTabela: four level prices per active product of
// the list, and the ST of a normal and of a simple-regime customer as a share of the price.
// A generation that cannot finish shows its message and throws SilentAbort; the rows built
// so far stay in TempTabela.
class TGeraTabela {
public:
    TGeraTabela(Database& db, const SessaoTabela& sessao, ModoGeracao modo = ModoGeracao::EmLote);

    // Progress per product, and a chance for the window to repaint between statements.
    Progresso* gauge = nullptr;
    std::function<void()> repinta;

    // Chooses the special-conditions customer and flag, then generates.
    void Consulta(const OpcoesTabela& opcoes);
    void GeraTabela(const OpcoesTabela& opcoes, double descontoFrete);

    // EmMemoria: the rows as TempTabela would hold them (column -> value), in list order.
    QList<QVariantMap> Linhas;

    // Version of the list generated last.
    int versao = 0;
    qint64 IdClienteCE = 0;
    TCliCondEspecialTributacao CondEsp = TCliCondEspecialTributacao::tccetSim;

    static constexpr const char* kMsgEstado = "Estado da tabela de preço não foi localizado";

    static constexpr const char* kSqlClienteCE = "select * from ClienteCETributacao where codigoCliente = :i";
    static constexpr const char* kSqlApaga = "delete from TempTabela where IdRep = :i";
    static constexpr const char* kSqlPorProduto = "select * from TempTabela where IdRep = :i order by Produto";
    static constexpr const char* kSqlEstado = "select * from uf where upper(sigla) = :a";
    // Ordered: the first customer must be the same on every run.
    static constexpr const char* kSqlClienteZFM =
        "SELECT a.id FROM cliente a INNER JOIN ClienteCETributacao b ON b.CodigoCliente = a.id "
        "WHERE a.codigo_representante = :i ORDER BY a.id";
    static constexpr const char* kSqlClienteTributacao =
        "SELECT * FROM cliente a WHERE a.codigo_representante = :i AND a.tributacao = :t ORDER BY a.id LIMIT 0,1 ";
    static constexpr const char* kSqlAtualiza =
        "update TempTabela set V%1 = :v, PorcStNormal = :n, PorcStSimples = :s where idRep = :i and id = :id";

private:
    class Fonte;
    class FontePorChamada;
    class FonteEmLote;
    class FonteMemoria;

    Database& m_db;
    SessaoTabela m_sessao;
    ModoGeracao m_modo;
};
