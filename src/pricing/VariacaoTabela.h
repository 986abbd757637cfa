#pragma once

#include "GeraTabela.h"

#include <QString>

#include <functional>

class Database;
class Progresso;
class Tdme;

// The back office's ERP database, where the versioned lists and the customers' special
// conditions live: a screen before may have left the second connection on the old system.
// A failed reconnect shows why and throws SilentAbort.
Database& ConExtErp(Tdme& modulo);

// One price list, two of its versions and the level compared.
struct OpcoesVariacao {
    int Tabela = 0;
    int VersaoAntiga = 0;
    int VersaoNova = 0;
    int Nivel = 1;  // 1-4
};

// Prices every product of a list's older version and of its newer one with the sale-price
// calculation and writes the new price as a percentage of the old one to temp_variacao,
// a temporary table of the main connection's session. The versioned rows come from the
// back office (`ext`).
class TCalculaVariacao {
public:
    TCalculaVariacao(Database& db, Database& ext, int codigoRep, ModoGeracao modo = ModoGeracao::EmLote);

    Progresso* gauge = nullptr;
    std::function<void()> repinta;

    // Creates and empties temp_variacao; false after showing why it could not.
    bool CriaTabelaTemporaria();
    // False when the table could not be prepared (its message shown); pricing failures show
    // their message and throw SilentAbort with the rows written so far kept.
    bool CalculaVariacao(const OpcoesVariacao& opcoes);

    // The commission and profit columns of a level, from a fixed list.
    static QString ColunaComissao(int nivel);
    static QString ColunaLucro(int nivel);

    static constexpr const char* kMsgErroTabela = "Erro função CriaTabelaTemporaria. ";
    static constexpr const char* kMsgSucesso = "Tabela Variação Preços gerada com sucesso!";

    static constexpr const char* kSqlCria =
        "CREATE TEMPORARY TABLE IF NOT EXISTS temp_variacao ( codigo INT PRIMARY KEY, produto VARCHAR(50), "
        "precoAntigo double(12,2), precoNovo double(12,2), Variacao double(12,2)) ";
    static constexpr const char* kSqlLimpa = "delete from temp_variacao ";
    // Ordered: the first customer must be the same on every run.
    static constexpr const char* kSqlCliente =
        "SELECT * FROM cliente a WHERE a.codigo_representante = :i ORDER BY a.id LIMIT 0,1 ";
    static constexpr const char* kSqlAntigas =
        "SELECT a.*, c.produto, d.ClassificacaoFiscal, b.UsaTTD01 FROM TabelaItens a INNER JOIN TabelaPreco b ON "
        "b.id = a.fk_TabelaPreco_ID INNER JOIN Produto c ON c.ID = a.fk_Produto_ID LEFT JOIN ClassificacaoFiscal d "
        "ON d.ID = c.fk_ClassificacaoFiscal_ID WHERE a.fk_TabelaPreco_ID = :i AND a.fk_TabelaVersao = :v AND a.L1 > "
        "0 order by c.produto";
    static constexpr const char* kSqlNova =
        "SELECT a.*, d.ClassificacaoFiscal, b.UsaTTD01 FROM TabelaItens a INNER JOIN TabelaPreco b ON b.id = "
        "a.fk_TabelaPreco_ID INNER JOIN Produto c ON c.ID = a.fk_Produto_ID LEFT JOIN ClassificacaoFiscal d ON d.ID "
        "= c.fk_ClassificacaoFiscal_ID WHERE a.fk_TabelaPreco_ID = :i AND a.fk_TabelaVersao = :v AND a.L1 > 0  and "
        "a.fk_produto_id = :p";
    // Every row of the new version at once, matched to the old rows in memory.
    static constexpr const char* kSqlNovas =
        "SELECT a.*, d.ClassificacaoFiscal, b.UsaTTD01 FROM TabelaItens a INNER JOIN TabelaPreco b ON b.id = "
        "a.fk_TabelaPreco_ID INNER JOIN Produto c ON c.ID = a.fk_Produto_ID LEFT JOIN ClassificacaoFiscal d ON d.ID "
        "= c.fk_ClassificacaoFiscal_ID WHERE a.fk_TabelaPreco_ID = :i AND a.fk_TabelaVersao = :v AND a.L1 > 0";
    static constexpr const char* kSqlConsulta = "select * from temp_variacao";
    // An empty Variacao (no new price) is a change too.
    static constexpr const char* kSqlFiltrada = "select * from temp_variacao where variacao <> 100 or variacao is null";

private:
    Database& m_db;
    Database& m_ext;
    int m_rep;
    ModoGeracao m_modo;
};
